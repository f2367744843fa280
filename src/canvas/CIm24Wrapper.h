#pragma once
#include <cstdint>

#include "raster/CImage24.h"

// A 24-bit image (red, green, blue bytes) over pixel memory that somebody
// else owns: rows follow each other directly, 3 bytes a pixel without the
// row padding of other 24-bit images. The image never allocates, resizes or
// frees its pixels; they must outlive it.
class CIm24Wrapper : public CImage24 {
public:
    CIm24Wrapper(int32_t nWidth, int32_t nHeight, int32_t nDepth, int32_t nBytesPerPixel, void* pPixels);
    ~CIm24Wrapper() override;

    int32_t SW() const override;
    void DestroySurface() override;
    int SetSize(int32_t nWidth, int32_t nHeight) override;
    using CImage24::SetSize;
    // Making a surface of its own would leak it at destruction: refused (6).
    int Create(int32_t nWidth, int32_t nHeight) override;
    int CreatePlatformImage(int32_t nWidth, int32_t nHeight) override;
};
