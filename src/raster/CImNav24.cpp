/*
 * Samples 24-bit pixels by blending red, green and blue separately through the base's Sample.
 */
#include "raster/CImNav24.h"

uint32_t CImNav24::Blend(const CPixel24* q, const CCell& c)
{
    const uint32_t nRed = Bilinear(q[0].m_nRed, q[1].m_nRed, q[2].m_nRed, q[3].m_nRed, c);
    const uint32_t nGreen = Bilinear(q[0].m_nGreen, q[1].m_nGreen, q[2].m_nGreen, q[3].m_nGreen, c);
    const uint32_t nBlue = Bilinear(q[0].m_nBlue, q[1].m_nBlue, q[2].m_nBlue, q[3].m_nBlue, c);
    // A lerp stays between its two inputs, so no channel exceeds 255 and spills into its
    // neighbour.
    return (nRed << 16) | (nGreen << 8) | nBlue;
}

uint32_t CImNav24::SubSample(int32_t x, int32_t y) const { return Sample<CPixel24>(x, y, false, Blend); }
uint32_t CImNav24::SubSampleWrap(int32_t x, int32_t y) const { return Sample<CPixel24>(x, y, true, Blend); }
