/*
 * Samples 8-bit pixels through the base's Sample, with Blend as the blend step.
 */
#include "raster/CImNav8.h"

uint8_t CImNav8::Blend(const uint8_t* q, const CCell& c)
{
    // The result stays between the inputs, so the cast loses nothing: 0 and 255 at fraction 128
    // give 127.
    return uint8_t(Bilinear(q[0], q[1], q[2], q[3], c));
}

uint8_t CImNav8::SubSample(int32_t x, int32_t y) const { return Sample<uint8_t>(x, y, false, Blend); }
uint8_t CImNav8::SubSample(float x, float y) const { return Sample<uint8_t>(x, y, false, Blend); }
uint8_t CImNav8::SubSampleWrap(int32_t x, int32_t y) const { return Sample<uint8_t>(x, y, true, Blend); }
uint8_t CImNav8::SubSampleWrap(float x, float y) const { return Sample<uint8_t>(x, y, true, Blend); }
