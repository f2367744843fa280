#pragma once
#include "raster/CImNavT.h"
#include "raster/CImage8.h"

// The 8-bit navigator.
class CImNav8 : public CImNavT<CImage8> {
public:
    using CImNavT::CImNavT;

    // Bilinear samples with the rounding lerp at 16.16 or float positions;
    // neighbours outside the rectangle count as 0, more than a pixel out
    // gives 0. The wrapped forms repeat the rectangle; empty gives 0.
    uint8_t SubSample(int32_t x, int32_t y) const;
    uint8_t SubSample(float x, float y) const;
    uint8_t SubSampleWrap(int32_t x, int32_t y) const;
    uint8_t SubSampleWrap(float x, float y) const;

private:
    static uint8_t Blend(const uint8_t* q, const CCell& c);
};
