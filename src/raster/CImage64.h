#pragma once
#include <cstdint>

#include "raster/CImageBase.h"
#include "raster/CPixel64.h"

// The 64-bit image: one CPixel64 (16 bits per channel) per pixel, rows never
// padded (8 bytes per pixel keeps them aligned).
class CImage64 : public CImageBase {
public:
    using Pixel = CPixel64;

    CImage64();
    // Then Create (w, h); a failed allocation leaves an invalid image.
    CImage64(int32_t nWidth, int32_t nHeight);
};
