#pragma once
#include <cstdint>

#include "raster/CImageBase.h"
#include "raster/CPixelCMYK.h"

// The CMYK images: 5 bytes (CPixelCMYK) or 10 bytes (CPixelCMYK80) per pixel,
// rows never padded.
class CImageCMYK : public CImageBase {
public:
    using Pixel = CPixelCMYK;

    CImageCMYK();
    // Then Create (w, h); a failed allocation leaves an invalid image.
    CImageCMYK(int32_t nWidth, int32_t nHeight);
};

class CImageCMYK80 : public CImageBase {
public:
    using Pixel = CPixelCMYK80;

    CImageCMYK80();
    // Then Create (w, h); a failed allocation leaves an invalid image.
    CImageCMYK80(int32_t nWidth, int32_t nHeight);
};
