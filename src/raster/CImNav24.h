#pragma once
#include "raster/CImNavT.h"
#include "raster/CImage24.h"

// The 24-bit navigator. Rows are padded to 4 bytes, so rows are stepped by
// m_nRowBytes and pixels by 3 bytes (m_nRowPixels is not exact here).
class CImNav24 : public CImNavT<CImage24> {
public:
    using CImNavT::CImNavT;

    // Bilinear samples at 16.16 positions, each colour channel with the
    // rounding lerp, as 0x00RRGGBB. Edge and wrap rules as for the other
    // depths (an empty navigator gives 0 when wrapping).
    uint32_t SubSample(int32_t x, int32_t y) const;
    uint32_t SubSampleWrap(int32_t x, int32_t y) const;

private:
    static uint32_t Blend(const CPixel24* q, const CCell& c);
};
