/*
 * Samples 16-bit pixels either as one number or as two independent bytes. The public samplers
 * differ only in the blend function and wrap flag they give to the base's Sample, which skips the
 * blend and returns 0 when there are no neighbours.
 */
#include "raster/CImNav16.h"

void CImNav16::GetBlerpNeighbours(uint16_t& tl, uint16_t& tr, uint16_t& bl, uint16_t& br, int32_t ix,
                                  int32_t iy) const
{
    // EdgeQuad returns false without writing q for a cell more than a pixel out, so this zero fill
    // is what the caller then gets.
    uint16_t q[4] = {};
    EdgeQuad(CCell{ix, iy, 0, 0}, q);
    tl = q[0];
    tr = q[1];
    bl = q[2];
    br = q[3];
}

uint16_t CImNav16::Blend(const uint16_t* q, const CCell& c)
{
    return uint16_t(Bilinear(q[0], q[1], q[2], q[3], c));
}

uint32_t CImNav16::BlendHalf(const uint16_t* q, const CCell& c, int nShift)
{
    auto half = [nShift](uint16_t v) { return uint32_t(v >> nShift) & 0xFF; };
    return Bilinear(half(q[0]), half(q[1]), half(q[2]), half(q[3]), c);
}

uint16_t CImNav16::BlendDual(const uint16_t* q, const CCell& c)
{
    // Each half stays within 0..255, so the low one cannot carry into the high one. Between 0x01FF
    // and 0x0200 at fx 128, fy 0, this gives 0x0180, where Blend gives 0x01FF.
    return uint16_t((BlendHalf(q, c, 8) << 8) | BlendHalf(q, c, 0));
}

uint16_t CImNav16::SubSample(int32_t x, int32_t y) const { return Sample<uint16_t>(x, y, false, Blend); }
uint16_t CImNav16::SubSample(float x, float y) const { return Sample<uint16_t>(x, y, false, Blend); }

template <class TPos>
uint8_t CImNav16::SampleHalf(TPos x, TPos y, int nHigh) const
{
    const int nShift = nHigh ? 8 : 0;
    return Sample<uint16_t>(x, y, false, [nShift](const uint16_t* q, const CCell& c) {
        return uint8_t(BlendHalf(q, c, nShift));
    });
}

uint8_t CImNav16::SubSample(int32_t x, int32_t y, int nHigh) const { return SampleHalf(x, y, nHigh); }
uint8_t CImNav16::SubSample(float x, float y, int nHigh) const { return SampleHalf(x, y, nHigh); }
uint16_t CImNav16::SubSampleDual(int32_t x, int32_t y) const { return Sample<uint16_t>(x, y, false, BlendDual); }
uint16_t CImNav16::SubSampleDual(float x, float y) const { return Sample<uint16_t>(x, y, false, BlendDual); }
uint16_t CImNav16::SubSampleWrap(int32_t x, int32_t y) const { return Sample<uint16_t>(x, y, true, Blend); }
uint16_t CImNav16::SubSampleWrap(float x, float y) const { return Sample<uint16_t>(x, y, true, Blend); }
