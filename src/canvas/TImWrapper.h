#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "raster/CImage.h"
#include "raster/CImage24.h"

// An image over pixel memory that somebody else owns: rows follow each other
// directly, kBytes a pixel without padding. The image never allocates,
// resizes or frees its pixels; they must outlive it. TImage is the image
// class of that pixel size.
template <class TImage, int32_t kBytes>
class TImWrapper : public TImage {
public:
    // A valid image when the memory is there, the size lies within the
    // images' limits and depth and bytes per pixel are the class's; else an
    // empty one.
    TImWrapper(int32_t nWidth, int32_t nHeight, int32_t nDepth, int32_t nBytesPerPixel, void* pPixels)
    {
        if (!pPixels || nWidth < 0 || nHeight < 0 || nWidth > CImageBase::kMaxSide ||
            nHeight > CImageBase::kMaxSide || nBytesPerPixel != kBytes || nDepth != 8 * kBytes)
            return;
        this->m_nWidth = nWidth;
        this->m_nHeight = nHeight;
        this->m_nBitsPerPixel = nDepth;
        this->m_nBytesPerPixel = nBytesPerPixel;
        this->m_pSurface = static_cast<uint8_t*>(pPixels);
        this->m_fValid = 1;
    }
    // The borrowed memory is not the image's to free.
    ~TImWrapper() override { this->m_pSurface = nullptr; }

    int32_t SW() const override { return this->m_nBytesPerPixel * this->m_nWidth; }
    // The borrowed memory stays where it is.
    void DestroySurface() override {}
    int SetSize(int32_t, int32_t) override { return kErrNone; }
    using TImage::SetSize;
    int Compress() override { return kErrNone; }
    // Making a surface of its own would leak it at destruction: refused (6).
    int Create(int32_t, int32_t) override { return kErrBadParam; }
    int CreatePlatformImage(int32_t, int32_t) override { return kErrBadParam; }
};

// The filter's 32-bit working image (4 bytes a pixel).
using CImWrapper = TImWrapper<CImage, 4>;
// The filter's colour-only working image (red, green, blue bytes).
using CIm24Wrapper = TImWrapper<CImage24, 3>;
