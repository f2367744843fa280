#pragma once
#include <cstdint>

#include "raster/CImageBase.h"

// The 8-bit image: one byte per pixel (masks, alpha maps, grains, brush
// heads). Rows are padded to 4 bytes only for platform images.
class CImage8 : public CImageBase {
public:
    using Pixel = uint8_t;

    CImage8();
    // Then Create (w, h); a failed allocation leaves an invalid image.
    CImage8(int32_t nWidth, int32_t nHeight);
};
