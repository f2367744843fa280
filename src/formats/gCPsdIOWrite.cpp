// The writing half of the PSD container: whole files from one image, and the
// pieces the document-level export builds its files from.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/CMemBlock.h"
#include "base/gCMemFile.h"
#include "formats/PsdPackBits.h"
#include "formats/PsdStreamSupport.h"
#include "formats/gCImageIO.h"
#include "formats/gCPsdIO.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CStretcher.h"

using namespace psd;

namespace {

constexpr int kThumbSide = 112;
constexpr uint32_t kNorm = 0x6E6F726D;
// The length of this name is built into WriteLayerInfo: its extra data size of 20 is two 32-bit
// zeros, a length byte and these 11 characters. A name of another length needs a new figure there.
constexpr char kBackgroundName[] = "Background ";

// The channel byte that a shift of a CPixel word selects.
int ByteOfShift(int nShift) { return nShift / 8; }

// nByte picks the byte within a pixel: 0 is blue, 1 green, 2 red and 3 alpha in a 32-bit image,
// while an 8-bit image has just byte 0.
CChannelRows ChannelOf(CImNavBase& nav, int nByte)
{
    return CChannelRows(static_cast<const uint8_t*>(nav.RowAddress(0)), size_t(nav.m_nRowBytes), nav.m_nWidth,
                        nav.m_nHeight, nav.m_nBytesPerPixel, nByte);
}

// One channel to write: its rows, their packed lengths and the sum of them.
struct SChannelPlan {
    CChannelRows rows;
    std::vector<uint16_t> table;
    uint64_t nPacked = 0;

    // Measuring up front settles the choice between packed and raw, and fills the row table that
    // goes out ahead of the rows. Its lengths must equal what PackRow later produces.
    explicit SChannelPlan(CChannelRows r) : rows(std::move(r))
    {
        table.reserve(size_t(rows.Height()));
        for (int32_t y = 0; y < rows.Height(); ++y) {
            table.push_back(PackedRowLength(rows, y));
            nPacked += table.back();
        }
    }
    uint64_t RawSize() const { return uint64_t(rows.Width()) * uint64_t(rows.Height()); }
    // The packed form with its row table, as a layer channel stores it.
    uint64_t PackedSize() const { return nPacked + 2 * table.size(); }
};

// The table is big-endian in the file. On a little-endian host 300, or 0x012C, is swapped to
// 0x2C01 and so goes out as the bytes 01 2C.
int WriteRowTable(gCStream& stream, const std::vector<uint16_t>& table)
{
    std::vector<uint16_t> big(table.size());
    std::transform(table.begin(), table.end(), big.begin(), [](uint16_t v) { return uint16_t(v >> 8 | v << 8); });
    return big.empty() ? kErrNone : stream.WriteBlock(big.data(), (long long)(2 * big.size()));
}

// The rows of a channel, packed or raw, gathered into pieces of about a
// mebibyte before they are written.
int WriteRows(gCStream& stream, CChannelRows& c, bool fPack)
{
    constexpr size_t kPiece = size_t(1) << 20;
    // A packed row can be longer than the row: a sample between pairs takes
    // a packet of its own. Two bytes a sample is the most a row takes.
    const size_t nRowMost = 2 * size_t(c.Width()) + 2;
    // The extra nRowMost keeps a row inside the buffer: the piece is written out once n reaches
    // kPiece, so a row starts with n below kPiece and adds at most nRowMost.
    std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[kPiece + nRowMost]);
    if (!piece)
        return kErrOutOfMemory;
    size_t n = 0;
    for (int32_t y = 0; y < c.Height(); ++y) {
        if (fPack) {
            n += size_t(PackRow(c, y, piece.get() + n, int(nRowMost)));
        } else {
            std::memcpy(piece.get() + n, c.Row(y), size_t(c.Width()));
            n += size_t(c.Width());
        }
        if (n >= kPiece || y + 1 == c.Height()) {
            if (const int rc = stream.WriteBlock(piece.get(), (long long)n))
                return rc;
            n = 0;
        }
    }
    return kErrNone;
}

// The merged image: PackBits when strictly smaller than raw, else raw.
int WriteMerged(gCStream& stream, std::vector<SChannelPlan*>& plans)
{
    uint64_t nPacked = 0, nRaw = 0, nRows = 0;
    for (const SChannelPlan* p : plans) {
        nPacked += p->nPacked;
        nRaw += p->RawSize();
        nRows += p->table.size();
    }
    // One choice covers all channels, since a single compression word precedes them. Three
    // channels of 100 x 100 have 30000 raw bytes and 600 bytes of tables, so their packed rows
    // must total less than 29400. All tables go before the first row.
    const bool fPack = nPacked + nRows * 2 < nRaw;
    int rc = Write16(stream, fPack ? 1 : 0);
    for (size_t i = 0; rc == kErrNone && fPack && i < plans.size(); ++i)
        rc = WriteRowTable(stream, plans[i]->table);
    for (size_t i = 0; rc == kErrNone && i < plans.size(); ++i)
        rc = WriteRows(stream, plans[i]->rows, fPack);
    return rc;
}

// The four channels of a layer (alpha, red, green, blue), each packed when
// strictly smaller, their length fields patched.
int WriteLayerChannels(gCStream& stream, gCPsdIO::CLayerRecord& record, SChannelPlan* const (&plans)[4])
{
    for (int i = 0; i < 4; ++i) {
        SChannelPlan& p = *plans[i];
        const bool fPack = p.PackedSize() < p.RawSize();
        const long long nEnd = stream.GetFilePos();
        // Goes back to the length field whose position WriteLayerInfo recorded, then returns to
        // the end to append the channel, so the stream must be seekable.
        int rc = stream.SetFilePos(record.m_aChannels[i].m_nLengthPos);
        // The extra 2 is the compression word: 4000 packed bytes with a 200-byte table, against
        // 10000 raw, give 4202.
        record.m_aChannels[i].m_nLength = uint32_t(std::min(p.PackedSize(), p.RawSize()) + 2);
        if (rc || (rc = Write32(stream, record.m_aChannels[i].m_nLength)) || (rc = stream.SetFilePos(nEnd)) ||
            (rc = Write16(stream, fPack ? 1 : 0)) || (fPack && (rc = WriteRowTable(stream, p.table))) ||
            (rc = WriteRows(stream, p.rows, fPack)))
            return rc;
    }
    return kErrNone;
}

int WriteThumbnailData(gCStream& out, CImageBase& image)
{
    // Fits the longer side to 112, enlarging small images as well: 800 x 600 gives a scale of 0.14
    // and 112 x 84, and 56 x 28 becomes 112 x 56.
    const float s = std::min(float(kThumbSide) / float(image.Height()), float(kThumbSide) / float(image.Width()));
    // A very long image keeps a side of at least one pixel.
    const int32_t w = std::max<int32_t>(1, int32_t(float(image.Width()) * s + 0.5f));
    const int32_t h = std::max<int32_t>(1, int32_t(float(image.Height()) * s + 0.5f));
    CImage thumb(w, h);
    if (!thumb.IsValid())
        return kErrOutOfMemory;
    int rc = kErrNone;
    if (image.BitsPerPixel() == 8) {
        CImage8 grey(w, h);
        rc = grey.IsValid() ? CStretcher::StretchBlit(&grey, &image, 1) : kErrOutOfMemory;
        if (rc == kErrNone)
            rc = CStretcher::Blit(&thumb, &grey);
    } else {
        rc = CStretcher::StretchBlit(&thumb, &image, 1);
    }
    gCString jpg;
    gCMemFile jpeg;
    if (rc || (rc = jpg.CopyStringUtf8("JPG")) ||
        (rc = gCImageIO::WriteImage(jpeg, &thumb, jpg, gCImageIO::m_sDefaultSaveParams)))
        return rc;
    // Rows of 24-bit pixels are padded to four bytes: w = 111 gives 333 bytes, rounded up to 336.
    // The JPEG is encoded into memory beforehand because its length is among the fields ahead of
    // it.
    const uint32_t nRowBytes = uint32_t((w * 24 + 31) / 32 * 4);
    const uint32_t fields[] = {1, uint32_t(w), uint32_t(h), nRowBytes, nRowBytes * uint32_t(h),
                               uint32_t(jpeg.Length())};
    for (uint32_t v : fields)
        if ((rc = Write32(out, v)))
            return rc;
    if ((rc = Write16(out, 24)) || (rc = Write16(out, 1)))
        return rc;
    return out.WriteBlock(jpeg.Data(), jpeg.Length());
}

// Locks just to see whether a pixel address comes back, then lets go again. A null image gives
// false.
bool HasPixels(CImageBase* pImage)
{
    void* p = nullptr;
    const bool fHas = pImage && pImage->Lock(p) == 0 && p;
    if (pImage)
        pImage->Unlock();
    return fHas;
}

// An ID without a case, or 1036 without pixels, leaves data empty and still returns kErrNone, so
// WriteImageResource then writes a header with length 0.
int ResourceData(gCStream& data, unsigned short nID, CImageBase* pImage,
                 const gCPsdIO::CPSDResolutionInfo& r)
{
    switch (nID) {
    case 1005: {
        int rc = Write32(data, r.m_nHRes);
        if (rc || (rc = Write16(data, r.m_nHResUnit)) || (rc = Write16(data, r.m_nWidthUnit)) ||
            (rc = Write32(data, r.m_nVRes)) || (rc = Write16(data, r.m_nVResUnit)))
            return rc;
        return Write16(data, r.m_nHeightUnit);
    }
    case 1011: {
        const int rc = Write32(data, 0);
        return rc ? rc : Write32(data, 0);
    }
    case 1034:
        return data.WriteUint8(0);
    case 1036:
        return HasPixels(pImage) ? WriteThumbnailData(data, *pImage) : kErrNone;
    case 1037:
        return Write32(data, 30);
    case 1044:
        return Write32(data, 0);
    case 10000: {
        int rc = Write16(data, 1);
        if (rc || (rc = data.WriteUint8(0)) || (rc = data.WriteUint8(0)) || (rc = Write32(data, 0)))
            return rc;
        return Write16(data, 2);
    }
    default:
        return kErrNone;
    }
}

// The 32-bit and 16-bit zeros after the version are the six reserved bytes, height comes before
// width, and the closing zero is an empty colour mode section. The bit depth decides between mode
// 3, RGB, and mode 1, greyscale.
int WriteHeader(gCStream& stream, uint16_t nChannels, CImageBase& image)
{
    int rc = Write32(stream, k8BPS);
    if (rc || (rc = Write16(stream, 1)) || (rc = Write32(stream, 0)) || (rc = Write16(stream, 0)) ||
        (rc = Write16(stream, nChannels)) || (rc = Write32(stream, uint32_t(image.Height()))) ||
        (rc = Write32(stream, uint32_t(image.Width()))) || (rc = Write16(stream, 8)) ||
        (rc = Write16(stream, image.BitsPerPixel() == 32 ? 3 : 1)))
        return rc;
    return Write32(stream, 0);
}

int WriteResources(gCStream& stream, CImageBase* pImage, const gCPsdIO::CPSDResolutionInfo& r)
{
    // The resources are gathered in memory because their total length is written before them.
    gCMemFile resources;
    for (unsigned short nID : {1005, 1037, 1034, 1036})
        if (const int rc = gCPsdIO::WriteImageResource(resources, nID, pImage, r))
            return rc;
    const int rc = Write32(stream, uint32_t(resources.Length()));
    return rc ? rc : stream.WriteBlock(resources.Data(), resources.Length());
}

// The layer and mask section holding one "Background " layer with the alpha.
int WriteLayerSection(gCStream& stream, CImage& image, SChannelPlan* const (&plans)[4])
{
    const long long nSection = stream.GetFilePos();
    int rc = Write32(stream, 0);
    const long long nInfo = stream.GetFilePos();
    gCPsdIO::CLayerRecord record;
    // Two lengths are nested. The inner one is patched before the last zero, an empty mask length
    // that lies outside the layer info but inside the section. 0xFFFF is a layer count of -1,
    // which tells readers that the first alpha channel holds the merged image's transparency.
    if (rc || (rc = Write32(stream, 0)) || (rc = Write16(stream, 0xFFFF)) ||
        (rc = gCPsdIO::WriteLayerInfo(stream, &image, record)) ||
        (rc = WriteLayerChannels(stream, record, plans)) || (rc = PatchLength(stream, nInfo)) ||
        (rc = Write32(stream, 0)))
        return rc;
    return PatchLength(stream, nSection);
}

} // namespace

// Writes header, resources, layer section and merged image in that order. A 32-bit image with
// transparency gets four channels and a layer; without it, three channels and an empty layer
// section. An 8-bit image has one channel.
int gCPsdIO::WriteImage(gCStream& stream, CImageBase* pImage, const CPSDResolutionInfo& resolution)
{
    // An image without pixels would give a file that reads as nothing.
    if (!HasPixels(pImage) || pImage->Width() < 1 || pImage->Height() < 1 ||
        (pImage->BitsPerPixel() != 32 && pImage->BitsPerPixel() != 8))
        return kErrBadParam;
    const bool fDeep = pImage->BitsPerPixel() == 32;
    std::unique_ptr<CImNavBase> pNav;
    if (fDeep)
        pNav.reset(new (std::nothrow) CImNav(static_cast<CImage*>(pImage)));
    else
        pNav.reset(new (std::nothrow) CImNav8(static_cast<CImage8*>(pImage)));
    if (!pNav || !pNav->RowAddress(0))
        return kErrOutOfMemory;
    const bool fAlpha = fDeep && static_cast<CImNav&>(*pNav).HasTransparency();
    int rc = WriteHeader(stream, uint16_t(fDeep ? (fAlpha ? 4 : 3) : 1), *pImage);
    if (rc || (rc = WriteResources(stream, pImage, resolution)))
        return rc;
    // Each channel is measured once for both the layer and the merged image.
    std::vector<SChannelPlan> channels;
    channels.reserve(4);
    // Red, green, blue, alpha is the order of the merged image. The layer array below relies on it
    // when it takes index 3, the alpha, as its first channel.
    for (int nByte : {2, 1, 0, 3})
        if (fDeep ? nByte != 3 || fAlpha : nByte == 0)
            channels.emplace_back(ChannelOf(*pNav, nByte));
    std::vector<SChannelPlan*> merged;
    for (SChannelPlan& c : channels)
        merged.push_back(&c);
    if (fAlpha) {
        SChannelPlan* const layer[4] = {&channels[3], &channels[0], &channels[1], &channels[2]};
        rc = WriteLayerSection(stream, *static_cast<CImage*>(pImage), layer);
    } else {
        rc = Write32(stream, 0);
    }
    return rc ? rc : WriteMerged(stream, merged);
}

// The data is built first, padded to an even size and then measured, so the length field counts
// the pad byte: 1034 makes one byte and is written with length 2.
int gCPsdIO::WriteImageResource(gCStream& stream, unsigned short nID, CImageBase* pImage,
                                const CPSDResolutionInfo& resolution)
{
    gCMemFile data;
    int rc = ResourceData(data, nID, pImage, resolution);
    const bool fOdd = data.Length() % 2 != 0;
    if (rc || (fOdd && (rc = data.WriteUint8(0))) || (rc = Write32(stream, k8BIM)) || (rc = Write16(stream, nID)) ||
        (rc = Write16(stream, 0)) || (rc = Write32(stream, uint32_t(data.Length()))))
        return rc;
    return data.Length() ? stream.WriteBlock(data.Data(), data.Length()) : kErrNone;
}

// Writes the layer record with zero channel lengths and notes in record where each one sits.
// WriteLayerChannels fills them in later, so the same record must be handed on. The rectangle runs
// top, left, bottom, right from 0, 0.
int gCPsdIO::WriteLayerInfo(gCStream& stream, CImage* pImage, CLayerRecord& record)
{
    if (!pImage)
        return kErrBadParam;
    if (record.m_aChannels.SetSize(4))
        return kErrOutOfMemory;
    int rc = Write32(stream, 0);
    if (rc || (rc = Write32(stream, 0)) || (rc = Write32(stream, uint32_t(pImage->Height()))) ||
        (rc = Write32(stream, uint32_t(pImage->Width()))) || (rc = Write16(stream, 4)))
        return rc;
    for (int i = 0; i < 4; ++i) {
        CChannelLengthInfo& c = record.m_aChannels[i];
        // The IDs run -1, 0, 1, 2 for alpha, red, green and blue, and the pixel data must follow
        // in that order.
        c.m_nChannelID = int16_t(i - 1);
        if ((rc = Write16(stream, uint16_t(c.m_nChannelID))))
            return rc;
        c.m_nLengthPos = stream.GetFilePos();
        if ((rc = Write32(stream, 0)))
            return rc;
    }
    const uint8_t flags[] = {255, 0, 8, 0};
    if ((rc = Write32(stream, k8BIM)) || (rc = Write32(stream, kNorm)) || (rc = stream.WriteBlock(flags, 4)) ||
        (rc = Write32(stream, 20)) || (rc = Write32(stream, 0)) || (rc = Write32(stream, 0)) ||
        (rc = stream.WriteUint8(sizeof kBackgroundName - 1)))
        return rc;
    return stream.WriteBlock(kBackgroundName, sizeof kBackgroundName - 1);
}

// Must come after WriteLayerInfo with the same record, which supplies the positions of the length
// fields. A record with fewer than four channels is refused.
int gCPsdIO::WriteLayerPixelData(gCStream& stream, CImage* pImage, CLayerRecord& record)
{
    if (!pImage || record.m_aChannels.GetSize() < 4)
        return kErrBadParam;
    CImNav nav(pImage);
    if (!nav.RowAddress(0))
        return kErrOutOfMemory;
    SChannelPlan a(ChannelOf(nav, 3)), r(ChannelOf(nav, 2)), g(ChannelOf(nav, 1)), b(ChannelOf(nav, 0));
    SChannelPlan* const plans[4] = {&a, &r, &g, &b};
    return WriteLayerChannels(stream, record, plans);
}

// nChannel 0 to 3 means alpha, red, green, blue: 1 gives shift 16 and byte 2, the red. The result
// includes two bytes a row for the table, and each call measures the whole channel anew.
uint64_t gCPsdIO::CalcCompressedSize(CImNav& nav, int nChannel)
{
    return SChannelPlan(ChannelOf(nav, ByteOfShift(24 - 8 * nChannel))).PackedSize();
}

uint64_t gCPsdIO::CalcCompressedSize(CImNav8& nav) { return SChannelPlan(ChannelOf(nav, 0)).PackedSize(); }

// No compression word is written here, so the caller has to put it ahead of the data. The limit of
// 3 keeps the shift from going negative.
int gCPsdIO::WriteChannel(gCStream& stream, CImNav& nav, unsigned int nChannel, int fCompress)
{
    if (nChannel > 3)
        return kErrBadParam;
    if (fCompress && nav.m_nHeight == 0)
        return kErrOutOfMemory;
    CChannelRows rows = ChannelOf(nav, ByteOfShift(24 - 8 * int(nChannel)));
    if (!fCompress)
        return WriteRows(stream, rows, false);
    SChannelPlan p(std::move(rows));
    const int rc = WriteRowTable(stream, p.table);
    return rc ? rc : WriteRows(stream, p.rows, true);
}

unsigned short gCPsdIO::CalcRLERowLength(const unsigned char* pRow, int nWidth)
{
    return PackedRowLength(pRow, nWidth);
}

// Views the pixels as a single row: the stride can be 0 because just row 0 is asked for, and 4 is
// the size of a pixel.
unsigned short gCPsdIO::CalcRLERowLength(const CPixel* pRow, int nWidth, int nShift)
{
    CChannelRows c(reinterpret_cast<const uint8_t*>(pRow), 0, nWidth, 1, 4, ByteOfShift(nShift));
    return PackedRowLength(c.Row(0), nWidth);
}

// Returns the number of bytes packed into pBuffer. WriteRows allows 2 * width + 2 bytes for the
// worst row.
int gCPsdIO::WriteCompressedRowToBuffer(const unsigned char* pRow, int nWidth, unsigned char* pBuffer,
                                        int nBufferSize)
{
    return PackRow(pRow, nWidth, pBuffer, nBufferSize);
}

int gCPsdIO::WriteCompressedRowToBuffer(const CPixel* pRow, int nWidth, int nShift, unsigned char* pBuffer,
                                        int nBufferSize)
{
    CChannelRows c(reinterpret_cast<const uint8_t*>(pRow), 0, nWidth, 1, 4, ByteOfShift(nShift));
    return PackRow(c.Row(0), nWidth, pBuffer, nBufferSize);
}

// The count includes the closing zero: "ab" gives 3, then two units and a zero, 10 bytes in all.
int gCPsdIO::WriteUniString(gCStream& stream, const gCString& s)
{
    int rc = Write32(stream, uint32_t(s.Length() + 1));
    for (int64_t i = 0; rc == kErrNone && i < s.Length(); ++i)
        rc = Write16(stream, s.Units()[i]);
    return rc ? rc : Write16(stream, 0);
}
