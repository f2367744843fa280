#pragma once
#include "raster/CImNavT.h"
#include "raster/CImage.h"

// The 32-bit navigator. Samples use the alpha-weighted bilinear blend, so a
// transparent neighbour lends no colour.
class CImNav : public CImNavT<CImage> {
public:
    using CImNavT::CImNavT;

    // Every pixel's alpha byte becomes a; colours are kept.
    void SetAlpha(unsigned a);
    // 1 as soon as a pixel has alpha below 255, else 0 (also when empty).
    int HasTransparency() const;

    // Bilinear samples at 16.16 or float positions; neighbours outside the
    // rectangle are transparent black, and more than a pixel out gives 0.
    CPixel SubSample(int32_t x, int32_t y) const;
    CPixel SubSample(float x, float y) const;
    // The same with the rectangle repeated in both directions; an empty
    // navigator gives 0.
    CPixel SubSampleWrap(int32_t x, int32_t y) const;
    CPixel SubSampleWrap(float x, float y) const;

private:
    static CPixel Blend(const CPixel* q, const CCell& c);
};
