/*
 * Holds a sticker's maps, answers hit tests on them, and saves and loads them as one tagged
 * record. Maps enter through SetImage, whether from a caller or from ParseLoadBlock, and the
 * colour maps among them set the sticker's size, on which AlphaTest depends. LoadData checks the
 * record's header, clears the sticker and hands each child block to ParseLoadBlock, which decodes
 * pictures with ReadStickerMap. PrepareHelperMaps builds the pyramids once the maps are in place.
 */
#include "stickers/CSticker.h"

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "base/gRound.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CStretcher.h"
#include "stickers/StickerRecords.h"

#include <algorithm>
#include <cmath>

namespace {

// Any depth other than 32 gives an 8-bit image. The result can lack pixel memory, so callers that
// need pixels test it with HasPixels.
std::unique_ptr<CImageBase> NewImage(int nBits, int32_t width, int32_t height)
{
    std::unique_ptr<CImageBase> image;
    if (nBits == 32)
        image = std::make_unique<CImage>(width, height);
    else
        image = std::make_unique<CImage8>(width, height);
    return image;
}

bool HasPixels(const CImageBase* image) { return image && image->IsValid() && image->Width() > 0 && image->Height() > 0; }

// The width and height a PNG file states in its header, before any pixel
// memory is taken; false for bytes that are not a PNG file.
bool PngSize(const unsigned char* p, int64_t n, int64_t& width, int64_t& height)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes cover the 8-byte signature, the first chunk's length and name, and the two sizes at
    // offsets 16 and 20. The length is tested first, so a shorter buffer is not read.
    if (n < 24 || !std::equal(kSignature, kSignature + 8, p) || !std::equal(p + 12, p + 16, "IHDR"))
        return false;
    const auto be32 = [](const unsigned char* q) {
        return int64_t(q[0]) << 24 | int64_t(q[1]) << 16 | int64_t(q[2]) << 8 | int64_t(q[3]);
    };
    width = be32(p + 16);
    height = be32(p + 20);
    return true;
}

} // namespace

int ReadStickerMap(gCStream& stream, int64_t length, int nBits, std::unique_ptr<CImageBase>& image)
{
    gCMemFile bytes;
    if (const int rc = ReadStickerPayload(stream, length, bytes))
        return rc;
    int64_t width = 0, height = 0;
    // The stated size is checked before decoding, so an oversized picture costs no pixel memory.
    // Both limits count: 8192 by 2048 is exactly the most pixels allowed, while 8192 by 8192
    // passes the side limit but not the pixel limit. Payloads that are not PNG are refused here
    // too.
    if (!PngSize(bytes.Data(), bytes.Length(), width, height) || width < 1 || height < 1 ||
        width > CSticker::kMaxMapSide || height > CSticker::kMaxMapSide || width * height > CSticker::kMaxMapPixels)
        return kErrFileReadWrite;
    std::unique_ptr<CImageBase> read = NewImage(nBits, 0, 0);
    const int rc = nBits == 32 ? gCImageIO::ReadImage(bytes, *static_cast<CImage*>(read.get()), nullptr)
                               : gCImageIO::ReadImage(bytes, *static_cast<CImage8*>(read.get()), nullptr);
    if (rc)
        return rc;
    image = std::move(read);
    return kErrNone;
}

CSticker::CSticker() = default;

CSticker::~CSticker() { Reset(); }

// Returns every field to its initial value, with -1, -1 as the position. LoadData relies on this
// so that old maps do not mix with loaded ones.
void CSticker::Reset()
{
    for (auto& image : m_apImages)
        image.reset();
    for (CGaussianPyramid& pyramid : m_aPyramids)
        pyramid.DestroyPyramid();
    m_fPyramidsPrepared = 0;
    m_szSize = gCPoint{0, 0};
    m_ptPosition = gCRPoint{-1, -1};
}

int CSticker::SlotBits(int slot) { return slot == kUpperColour || slot == kBaseColour ? 32 : 8; }

std::unique_ptr<CImageBase> CSticker::NewSlotImage(int slot, int32_t width, int32_t height)
{
    return NewImage(SlotBits(slot), width, height);
}

int CSticker::SetImage(int slot, CImageBase* pImage)
{
    if (slot < 0 || slot >= kSlots || !HasPixels(pImage))
        return kErrBadParam;
    // The slot's old map is gone from here on, even if the conversion below fails. In that case
    // pImage still belongs to the caller.
    m_apImages[slot].reset();
    if (pImage->BitsPerPixel() == SlotBits(slot)) {
        m_apImages[slot].reset(pImage);
    } else {
        m_apImages[slot] = NewImage(SlotBits(slot), pImage->Width(), pImage->Height());
        if (!HasPixels(m_apImages[slot].get()))
            return kErrOutOfMemory;
        m_apImages[slot]->Zero();
        if (const int rc = CStretcher::Blit(m_apImages[slot].get(), pImage))
            return rc;
        // The converted copy takes its place, so after success the caller must not use pImage
        // again, whichever branch ran.
        delete pImage;
    }
    if (slot == kBaseColour || slot == kUpperColour) {
        // The base colour map decides the size whenever there is one, in whatever order the maps
        // arrive: a 512 base with a 256 upper map gives 512. Other maps leave the size alone.
        const CImageBase* sizer = m_apImages[kBaseColour] ? m_apImages[kBaseColour].get() : m_apImages[slot].get();
        m_szSize = gCPoint{sizer->Width(), sizer->Height()};
    }
    return kErrNone;
}

int CSticker::PrepareHelperMaps()
{
    // Once set, the flag makes later calls return at once until Reset clears it, so the maps must
    // be set before the first call.
    if (m_fPyramidsPrepared)
        return kErrNone;
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_apImages[slot])
            (void)m_aPyramids[slot].BuildPyramid(m_apImages[slot].get());
    m_fPyramidsPrepared = 1;
    return kErrNone;
}

int CSticker::AlphaTest(gCPoint point, unsigned threshold) const
{
    // The point is in pixels of the sticker's size. That size is 0, 0 until a colour map is set,
    // so until then every point misses.
    if (point.x < 0 || point.y < 0 || point.x >= m_szSize.x || point.y >= m_szSize.y)
        return 0;
    // Maps may differ in size, so the point becomes a fraction from first to last pixel: x = 50 in
    // a width of 101 is 0.5, which is pixel 25 of a map 51 wide. A side of one pixel would divide
    // by zero.
    const float fx = m_szSize.x > 1 ? float(point.x) / float(m_szSize.x - 1) : 0.0f;
    const float fy = m_szSize.y > 1 ? float(point.y) / float(m_szSize.y - 1) : 0.0f;
    const auto sample = [&](int slot) -> int64_t {
        CImageBase* image = m_apImages[slot].get();
        if (!image)
            return -1;
        const int32_t x = RoundHalfAway(double(image->Width() - 1) * fx);
        const int32_t y = RoundHalfAway(double(image->Height() - 1) * fy);
        const gCRect one{x, y, x + 1, y + 1};
        if (slot == kUpperColour || slot == kBaseColour) {
            CImNav nav(static_cast<CImage*>(image), &one);
            return nav.m_pData ? int64_t(nav.Row(0)->Alpha()) : -1;
        }
        CImNav8 nav(static_cast<CImage8*>(image), &one);
        return nav.m_pData ? int64_t(*nav.Row(0)) : -1;
    };
    // The comparison is signed so that the -1 of an absent map stays below every threshold, even
    // 0. Colour maps hit at the threshold itself, gloss maps only above it.
    if (sample(kUpperColour) >= int64_t(threshold) || sample(kBaseColour) >= int64_t(threshold))
        return 1;
    return sample(kUpperGloss) > int64_t(threshold) || sample(kBaseGloss) > int64_t(threshold);
}

int CSticker::HasColourMap() const
{
    const auto usable = [](const CImageBase* image) {
        return HasPixels(image) && image->Width() >= 2 && image->Height() >= 2;
    };
    return usable(m_apImages[kUpperColour].get()) || usable(m_apImages[kBaseColour].get());
}

int CSticker::SaveData(gCStream& stream) const
{
    long long nPayload = 0;
    int rc = gCPersistencyUtils::BeginRecord(stream, int(kTagRecord), nPayload);
    // The slot number is carried by the tag, so empty slots are simply left out. The eight image
    // tags end just before kTagPosition; another slot would collide with it.
    for (int slot = 0; slot < kSlots && !rc; ++slot)
        if (m_apImages[slot])
            rc = WriteStickerPng(stream, kTagFirstImage + uint32_t(slot), m_apImages[slot].get());
    rc = rc ? rc : gCPersistencyUtils::WritePersistencyData(&stream, int(kTagPosition), m_ptPosition);
    return rc ? rc : gCPersistencyUtils::EndRecord(stream, nPayload);
}

int CSticker::LoadData(gCStream& stream, int64_t total)
{
    const int64_t start = stream.GetFilePos();
    const int64_t end = start + total;
    unsigned int tag = 0;
    long long length = 0;
    // 12 is the record's own header, a 4-byte tag and an 8-byte length. A refused record puts the
    // stream back at its start and leaves the sticker as it was, because Reset comes later.
    if (total < 12 || stream.Length() - start < total || stream.ReadUint32(tag) || tag != kTagRecord ||
        stream.ReadInt64(length) || length != total - 12) {
        (void)stream.SetFilePos(start);
        return kErrFileReadWrite;
    }
    Reset();
    return WalkStickerBlocks(stream, end, [this](gCStream& s, uint32_t child, int64_t n) {
        return ParseLoadBlock(s, child, n);
    });
}

int CSticker::ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    if (tag >= kTagFirstImage && tag < kTagFirstImage + kSlots) {
        const int slot = int(tag - kTagFirstImage);
        std::unique_ptr<CImageBase> image;
        if (const int rc = ReadStickerMap(stream, length, SlotBits(slot), image))
            return rc;
        // The local pointer keeps ownership until SetImage succeeds, so a refused image is freed
        // here and an accepted one is not freed twice.
        const int rc = SetImage(slot, image.get());
        if (!rc)
            (void)image.release();
        return rc;
    }
    if (tag == kTagPosition) {
        float xy[2] = {};
        if (length < 8 || stream.ReadReal(xy[0]) || stream.ReadReal(xy[1]))
            return kErrFileReadWrite;
        // NaN is tested separately because clamp would let it through. A position of -1, as in a
        // sticker that was not placed, loads as 0.
        for (float& v : xy)
            v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
        m_ptPosition = gCRPoint{xy[0], xy[1]};
    }
    // A block with an unknown tag is not an error; it leaves the sticker unchanged.
    return kErrNone;
}
