#pragma once
#include <cstdint>

#include "raster/CImageBase.h"

// The 16-bit image: one 16-bit value per pixel; some users keep two 8-bit
// values in it. Rows are padded to 4 bytes only for platform images.
class CImage16 : public CImageBase {
public:
    using Pixel = uint16_t;

    explicit CImage16(int fPlatform = 0);
    // The flag is stored, then cleared by Create (w, h); a failed allocation
    // leaves an invalid image.
    CImage16(int32_t nWidth, int32_t nHeight, int fPlatform = 0);
};
