#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "formats/gCImageIO.h"
#include "base/CPixel.h"

class CImage;
class CImage8;
class CImageBase;
class gCStream;

// What the image codecs share: the resolution a file states, the size check
// made before any pixel memory is taken, and the rows an encoder reads.

// The resolution a file states, in dots per inch; known only when the file
// gives both directions.
struct SImageResolution {
    float rX = 0;
    float rY = 0;
    bool fKnown = false;

    // From pixels per metre (PNG, BMP); unknown when either is 0.
    void SetPerMetre(uint32_t nX, uint32_t nY);
};

// A decoded size an image from outside may have: kErrNone, or kErrInvalidFile
// for a side of 0, a side above CImageBase::kMaxSide or more than
// CImageBase::kMaxReadPixels pixels.
int CheckReadSize(uint64_t nWidth, uint64_t nHeight);

// The pixel rows of a 32-bit image being decoded into.
class CDecodeTarget {
public:
    // Checks the size, then gives the image a cleared surface of that size
    // (SetSize: an image already of that size keeps its surface).
    // kErrNone, kErrInvalidFile for a refused size, or kErrOutOfMemory.
    int Create(CImage& image, uint64_t nWidth, uint64_t nHeight);
    CPixel* Row(int32_t y) const { return m_pFirst + size_t(y) * m_nRowPixels; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }

private:
    CPixel* m_pFirst = nullptr;
    size_t m_nRowPixels = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

// The locked rows of a 32-bit or 8-bit image handed to an encoder: CPixel
// words (memory order blue, green, red, alpha) or grey bytes.
struct SEncodeSource {
    const uint8_t* pFirst = nullptr;
    size_t nRowBytes = 0;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    bool fGrey = false;

    const uint8_t* Row(uint32_t y) const { return pFirst + size_t(y) * nRowBytes; }
    const CPixel* PixelRow(uint32_t y) const { return reinterpret_cast<const CPixel*>(Row(y)); }
};

// One codec: its reader (into 32-bit straight-alpha pixels, the resolution
// when the file states it) and its writer (of 32-bit or grey rows, with the
// quality and resolution of the parameters). Both return kErrNone or an
// error code; a reader's failure may leave the image partly written.
using ImageReadProc = int (*)(gCStream& stream, CImage& image, SImageResolution& resolution);
// A reading for a picture the image is to be shown fitted into, whole and in
// proportion, a box of nBoxWidth by nBoxHeight: a codec that can decode at a
// reduced size decodes at the least reduction that still covers the fitted
// size, and tells the file's own size back.
struct SImageFit {
    int32_t nBoxWidth = 0;
    int32_t nBoxHeight = 0;
    uint32_t nFileWidth = 0;
    uint32_t nFileHeight = 0;
};
using ImageFitReadProc = int (*)(gCStream& stream, CImage& image, SImageResolution& resolution, SImageFit& fit);
// A reading into an 8-bit image that gives what ReduceToGrey gives of the
// 32-bit reading, for a codec that can decode grey rows itself.
using ImageGreyReadProc = int (*)(gCStream& stream, CImage8& image, SImageResolution& resolution);
using ImageWriteProc = int (*)(gCStream& stream, const SEncodeSource& source,
                               const gCImageIO::CParamsForWriteImage& params);

// The grey value of a decoded pixel: its luminance laid over black by its
// alpha, as drawing it into a cleared grey surface gives.
uint8_t GreyOverBlack(CPixel px);
// An 8-bit image of the grey values of a decoded 32-bit image.
int ReduceToGrey(CImage& source, CImage8& image);
// Colour channels of premultiplied pixels of alpha 1..254 become c * 255 / a
// (truncated); alpha 0 and 255 stay as they are.
void Unpremultiply(const CDecodeTarget& target);
// Gives the vector n cleared elements: false when memory ran out.
template <class T>
bool Allocate(std::vector<T>& v, size_t n)
{
    try {
        v.assign(n, T{});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A resolution of the parameters as whole dots per inch from 1 to 65535.
uint16_t ClampedDPI(int32_t nDPI);
