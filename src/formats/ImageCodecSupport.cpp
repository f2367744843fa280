/*
 * Holds the size check and pixel arithmetic shared by the codecs. CDecodeTarget::Create puts the
 * check before the image's allocation, then keeps the locked surface's address, through which
 * decoders and Unpremultiply write rows directly.
 */
#include "formats/ImageCodecSupport.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

void SImageResolution::SetPerMetre(uint32_t nX, uint32_t nY)
{
    if (nX == 0 || nY == 0)
        return;
    // An inch is 0.0254 metres: 2835 pixels per metre give about 72 dpi.
    rX = float(double(nX) * 0.0254);
    rY = float(double(nY) * 0.0254);
    fKnown = true;
}

int CheckReadSize(uint64_t nWidth, uint64_t nHeight)
{
    // The product comes last, formed only once both sides are within the limit, so huge sides
    // cannot wrap it to a small number.
    if (nWidth == 0 || nHeight == 0 || nWidth > uint64_t(CImageBase::kMaxSide) ||
        nHeight > uint64_t(CImageBase::kMaxSide) || nWidth * nHeight > uint64_t(CImageBase::kMaxReadPixels))
        return kErrInvalidFile;
    return kErrNone;
}

int CDecodeTarget::Create(CImage& image, uint64_t nWidth, uint64_t nHeight)
{
    // An image of that size keeps its surface: a new one costs a first
    // touch of its memory that can exceed the decoding.
    int rc = CheckReadSize(nWidth, nHeight);
    if (rc || (rc = image.SetSize(int32_t(nWidth), int32_t(nHeight))) != kErrNone)
        return rc;
    void* pFirst = nullptr;
    if (image.Lock(pFirst) || !pFirst)
        return kErrOutOfMemory;
    // Row uses this address unchecked, so the image must outlive the target and keep its size
    // meanwhile.
    m_pFirst = static_cast<CPixel*>(pFirst);
    m_nRowPixels = size_t(image.RowPixels());
    m_nWidth = image.Width();
    m_nHeight = image.Height();
    return kErrNone;
}

uint8_t GreyOverBlack(CPixel px)
{
    // The weights add up to 256, so white stays 255; at alpha 128 it becomes (255 * 128 + 127) /
    // 255 = 128.
    const uint32_t nLuma = (77 * px.Red() + 150 * px.Green() + 29 * px.Blue() + 128) >> 8;
    return uint8_t((nLuma * px.Alpha() + 127) / 255);
}

int ReduceToGrey(CImage& source, CImage8& image)
{
    if (const int rc = image.SetSize(source.Width(), source.Height()))
        return rc;
    void* pSource = nullptr;
    void* pDest = nullptr;
    if (source.Lock(pSource) || image.Lock(pDest) || !pSource || !pDest)
        return kErrOutOfMemory;
    const auto* pPixels = static_cast<const CPixel*>(pSource);
    auto* pBytes = static_cast<uint8_t*>(pDest);
    for (int32_t y = 0; y < source.Height(); ++y) {
        // The two strides differ in unit: pixels for the source, bytes for the grey image.
        const CPixel* pRow = pPixels + size_t(y) * size_t(source.RowPixels());
        uint8_t* pOut = pBytes + size_t(y) * size_t(image.RowBytes());
        for (int32_t x = 0; x < source.Width(); ++x)
            pOut[x] = GreyOverBlack(pRow[x]);
    }
    return kErrNone;
}

void Unpremultiply(const CDecodeTarget& target)
{
    for (int32_t y = 0; y < target.Height(); ++y) {
        CPixel* pRow = target.Row(y);
        for (int32_t x = 0; x < target.Width(); ++x) {
            const uint32_t a = pRow[x].Alpha();
            if (a == 0 || a == 255)
                continue;
            // At alpha 128, a channel of 64 becomes 127. The mask keeps a channel above its alpha
            // from spilling into its neighbour.
            auto channel = [a](uint32_t c) { return ((c * 255) / a) & 0xFF; };
            pRow[x] = CPixel(a << 24 | channel(pRow[x].Red()) << 16 | channel(pRow[x].Green()) << 8 |
                             channel(pRow[x].Blue()));
        }
    }
}

uint16_t ClampedDPI(int32_t nDPI) { return uint16_t(std::clamp(nDPI, 1, 65535)); }
