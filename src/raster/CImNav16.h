#pragma once
#include "raster/CImNavT.h"
#include "raster/CImage16.h"

// The 16-bit navigator. Some users keep two 8-bit values in the halves of a
// 16-bit value; the byte and dual samples filter the halves separately.
// Positions are 16.16 (int) or float; neighbours outside the rectangle count
// as 0 and more than a pixel out gives 0, except in the wrapped form, which
// repeats the rectangle (an empty navigator gives 0).
class CImNav16 : public CImNavT<CImage16> {
public:
    using CImNavT::CImNavT;

    // TL, TR, BL, BR of the cell at (ix, iy) by the edge rule.
    void GetBlerpNeighbours(uint16_t& tl, uint16_t& tr, uint16_t& bl, uint16_t& br, int32_t ix,
                            int32_t iy) const;

    // Bilinear of the 16-bit values.
    uint16_t SubSample(int32_t x, int32_t y) const;
    uint16_t SubSample(float x, float y) const;
    // Bilinear of the high bytes (nHigh != 0) or of the low bytes.
    uint8_t SubSample(int32_t x, int32_t y, int nHigh) const;
    uint8_t SubSample(float x, float y, int nHigh) const;
    // High byte: bilinear of the high bytes; low byte: of the low bytes.
    uint16_t SubSampleDual(int32_t x, int32_t y) const;
    uint16_t SubSampleDual(float x, float y) const;
    uint16_t SubSampleWrap(int32_t x, int32_t y) const;
    uint16_t SubSampleWrap(float x, float y) const;

private:
    template <class TPos>
    uint8_t SampleHalf(TPos x, TPos y, int nHigh) const;
    static uint16_t Blend(const uint16_t* q, const CCell& c);
    static uint32_t BlendHalf(const uint16_t* q, const CCell& c, int nShift);
    static uint16_t BlendDual(const uint16_t* q, const CCell& c);
};
