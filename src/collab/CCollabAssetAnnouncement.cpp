/*
 * Converts an asset announcement between its byte form and a record, and its small preview between
 * packed pixels and a picture. Read takes untrusted bytes through a reader whose failure sticks,
 * so several fields can be read before one check; Write puts the same fields out in the same
 * order. SetColourPreview fills the preview that Write sends, and PreviewImage turns a received
 * one back into a picture. The preview is optional: a record may end right after the name.
 */
#include "collab/CCollabAssetAnnouncement.h"
#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include <algorithm>
#include <cmath>

namespace {

// Reads little-endian fields from the bytes; a read past the end fails
// and leaves everything after it failing too.
class CFieldReader {
public:
    CFieldReader(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
    bool Ok() const { return m_fOk; }
    bool AtEnd() const { return m_nAt == m_nSize; }
    uint32_t Number(size_t bytes)
    {
        // m_nAt never passes m_nSize, so the subtraction cannot wrap, and comparing with what is
        // left avoids an overflow in m_nAt + bytes.
        if (!m_fOk || m_nSize - m_nAt < bytes) {
            m_fOk = false;
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= uint32_t(m_pData[m_nAt + i]) << (8 * i);
        m_nAt += bytes;
        return value;
    }
    // Returns a pointer into the caller's buffer, not a copy, so it is valid only as long as that
    // buffer.
    const uint8_t* Take(size_t bytes)
    {
        if (!m_fOk || m_nSize - m_nAt < bytes) {
            m_fOk = false;
            return nullptr;
        }
        m_nAt += bytes;
        return m_pData + m_nAt - bytes;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nAt = 0;
    bool m_fOk = true;
};

// Appends the low count bytes of the value, lowest first, the order Number reads; higher bytes are
// dropped, so callers keep the value within count bytes.
void PutNumber(std::vector<uint8_t>& bytes, uint32_t value, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

bool SideInRange(int32_t side)
{
    return side >= CCollabAssetAnnouncement::kMinSide && side <= CCollabAssetAnnouncement::kMaxSide;
}

} // namespace

int CCollabAssetAnnouncement::Read(const uint8_t* data, size_t size, CCollabAssetAnnouncement& out)
{
    if (!data || size > kMaxBytes)
        return kErrInvalidFile;
    CFieldReader in(data, size);
    // Clearing the record first keeps an earlier preview from surviving when these bytes carry
    // none.
    out = CCollabAssetAnnouncement();
    out.nTransferID = in.Number(4);
    out.nKind = in.Number(4);
    out.nWidth = int32_t(in.Number(4));
    out.nHeight = int32_t(in.Number(4));
    const uint32_t length = in.Number(1);
    std::vector<uint16_t> units;
    // The length comes from the sender; testing Ok stops the loop at the first unit that is not
    // there.
    for (uint32_t i = 0; i < length && in.Ok(); ++i)
        units.push_back(uint16_t(in.Number(2)));
    // A name never holds a NUL.
    if (!in.Ok() || std::find(units.begin(), units.end(), 0) != units.end())
        return kErrInvalidFile;
    // The name is handed over as a bare pointer, so it needs a terminator. This also makes data()
    // valid for an empty name.
    units.push_back(0);
    out.sName = units.data();
    if (in.AtEnd())
        return kErrNone;
    out.nPreviewWidth = int32_t(in.Number(1));
    out.nPreviewHeight = int32_t(in.Number(1));
    out.nBytesPerPixel = int32_t(in.Number(1));
    if (!in.Ok() || !SideInRange(out.nPreviewWidth) || !SideInRange(out.nPreviewHeight) ||
        (out.nBytesPerPixel != 1 && out.nBytesPerPixel != 2))
        return kErrInvalidFile;
    // With the sides held to 100 and at most 2 bytes a pixel, the count is at most 20000 and
    // cannot overflow. This is why the range check comes first.
    const size_t count = size_t(out.nPreviewWidth) * size_t(out.nPreviewHeight) * size_t(out.nBytesPerPixel);
    const uint8_t* pixels = in.Take(count);
    if (!pixels || !in.AtEnd())
        return kErrInvalidFile;
    out.aPixels.assign(pixels, pixels + count);
    return kErrNone;
}

std::vector<uint8_t> CCollabAssetAnnouncement::Write() const
{
    std::vector<uint8_t> bytes;
    PutNumber(bytes, nTransferID, 4);
    PutNumber(bytes, nKind, 4);
    PutNumber(bytes, uint32_t(nWidth), 4);
    PutNumber(bytes, uint32_t(nHeight), 4);
    // The unit count is sent in one byte, so a longer name is cut to 255 units.
    const size_t units = std::min(size_t(sName.Length()), kMaxNameUnits);
    PutNumber(bytes, uint32_t(units), 1);
    for (size_t i = 0; i < units; ++i)
        PutNumber(bytes, sName.Units()[i], 2);
    // Ending here is how a missing preview is expressed: Read finds itself at the end after the
    // name and leaves nBytesPerPixel at 0.
    if (nBytesPerPixel == 0 || aPixels.empty())
        return bytes;
    PutNumber(bytes, uint32_t(nPreviewWidth), 1);
    PutNumber(bytes, uint32_t(nPreviewHeight), 1);
    PutNumber(bytes, uint32_t(nBytesPerPixel), 1);
    bytes.insert(bytes.end(), aPixels.begin(), aPixels.end());
    return bytes;
}

std::unique_ptr<CImage> CCollabAssetAnnouncement::PreviewImage() const
{
    const size_t count = size_t(nPreviewWidth) * size_t(nPreviewHeight);
    // The loop below steps through aPixels without checking bounds, so the size must match the
    // sides exactly.
    if (nBytesPerPixel < 1 || aPixels.size() != count * size_t(nBytesPerPixel))
        return nullptr;
    auto image = std::make_unique<CImage>();
    if (image->Create(nPreviewWidth, nPreviewHeight) != kErrNone)
        return nullptr;
    CImNav nav(image.get());
    if (!nav.m_fLocked)
        return nullptr;
    const uint8_t* at = aPixels.data();
    for (int32_t y = 0; y < nPreviewHeight; ++y)
        for (int32_t x = 0; x < nPreviewWidth; ++x, at += nBytesPerPixel) {
            const uint32_t grey = at[0];
            // A grey level is repeated in all three channels; a colour is put together low byte
            // first, as SetColourPreview stores it.
            nav.Row(y)[x] = CPixel(nBytesPerPixel == 1 ? 0xFF000000u | grey << 16 | grey << 8 | grey
                                                       : FromRGB565(uint16_t(at[0] | at[1] << 8)));
        }
    return image;
}

int CCollabAssetAnnouncement::SetColourPreview(const CImage& picture)
{
    int32_t w = 0, h = 0;
    PreviewSize(picture.Width(), picture.Height(), w, h);
    CImage small;
    if (small.Create(w, h) != kErrNone ||
        CStretcher::StretchBlit(&small, const_cast<CImage*>(&picture), 1) != kErrNone)
        return kErrOutOfMemory;
    CImNav nav(&small);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    // The record changes only from here on, so a failed stretch or lock leaves the former preview
    // in place.
    nPreviewWidth = w, nPreviewHeight = h, nBytesPerPixel = 2;
    aPixels.clear();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const CPixel pixel = nav.Row(y)[x];
            const auto alpha = uint8_t(pixel.Alpha());
            // RGB565 has no room for alpha, so transparency is resolved against white before
            // packing.
            const uint32_t white = 0xFF000000u | uint32_t(OverWhite(uint8_t(pixel.Red()), alpha)) << 16 |
                                   uint32_t(OverWhite(uint8_t(pixel.Green()), alpha)) << 8 |
                                   OverWhite(uint8_t(pixel.Blue()), alpha);
            PutNumber(aPixels, ToRGB565(white), 2);
        }
    return kErrNone;
}

void CCollabAssetAnnouncement::PreviewSize(int32_t width, int32_t height, int32_t& w, int32_t& h)
{
    const double area = std::max(1.0, double(std::max(width, 1)) * double(std::max(height, 1)));
    // Dividing both sides by s keeps the proportions and brings the area to about 1024. For 1920 x
    // 1080, s is 45, giving 43 x 24. A 10000 x 10 strip comes to 1012 x 1 and is clamped to 100 x
    // 4, losing its proportions.
    const double s = std::sqrt(area / kTargetPixels);
    w = std::clamp(int32_t(std::round(std::max(width, 1) / s)), kMinSide, kMaxSide);
    h = std::clamp(int32_t(std::round(std::max(height, 1) / s)), kMinSide, kMaxSide);
}

uint8_t CCollabAssetAnnouncement::OverWhite(uint8_t channel, uint8_t alpha)
{
    if (alpha == 0)
        return 255;
    if (alpha == 255 || channel == 255)
        return channel;
    // alpha × 4227199 >> 22 is about alpha × 256 / 255.
    const uint32_t weight = (uint32_t(alpha) * 4227199u) >> 22;
    // Works on the distance from white, so white stays 255. Black at alpha 128 has weight 129:
    // (129 * 255 + 127) >> 8 is 128, giving 127.
    return uint8_t(255 - ((weight * (255u - channel) + 127) >> 8));
}

uint16_t CCollabAssetAnnouncement::ToRGB565(uint32_t argb)
{
    return uint16_t(((argb >> 19) & 0x1F) << 11 | ((argb >> 10) & 0x3F) << 5 | ((argb >> 3) & 0x1F));
}

uint32_t CCollabAssetAnnouncement::FromRGB565(uint16_t colour)
{
    const uint32_t red = (colour >> 11) & 0x1F, green = (colour >> 5) & 0x3F, blue = colour & 0x1F;
    // The dropped low bits come back as zeros, so white returns as 0xFFF8FCF8 rather than full
    // white.
    return 0xFF000000u | red << 19 | green << 10 | blue << 3;
}
