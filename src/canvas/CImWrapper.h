#pragma once
#include <cstdint>

#include "raster/CImage.h"

// A 32-bit image over pixel memory that somebody else owns: rows follow each
// other directly (4 bytes a pixel, no padding). The image never allocates,
// resizes or frees its pixels; they must outlive it.
class CImWrapper : public CImage {
public:
    // A valid image when the memory is there and the size is sane, else an
    // empty one.
    CImWrapper(int32_t nWidth, int32_t nHeight, int32_t nDepth, int32_t nBytesPerPixel, void* pPixels);
    ~CImWrapper() override;

    // The borrowed memory stays where it is.
    void DestroySurface() override;
    int SetSize(int32_t nWidth, int32_t nHeight) override;
    using CImage::SetSize;
    int Compress() override;
    // Making a surface of its own would leak it at destruction: refused (6).
    int Create(int32_t nWidth, int32_t nHeight) override;
    int CreatePlatformImage(int32_t nWidth, int32_t nHeight) override;
};
