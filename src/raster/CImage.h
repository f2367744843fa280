#pragma once
#include "raster/CImageBase.h"
#include "raster/CPixel.h"

// The 32-bit image: one native CPixel word per pixel.
class CImage : public CImageBase {
public:
    using Pixel = CPixel;

    // An empty image (no surface, not valid) with that platform flag.
    explicit CImage(int fPlatform = 0);
    // Then Create (w, h), which clears the platform flag; a failed allocation
    // leaves an invalid image.
    CImage(int32_t nWidth, int32_t nHeight, int fPlatform = 0);
};
