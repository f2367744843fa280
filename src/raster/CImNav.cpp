/*
 * Rewrites or scans the alpha of a locked 32-bit rectangle, and samples it bilinearly. Each
 * sampler passes Blend to the base's Sample, which splits the position into a cell, gathers four
 * neighbours by the edge or wrap rule and calls Blend only if that succeeds; otherwise it returns
 * a value-initialised CPixel.
 */
#include "raster/CImNav.h"

#include "base/gBlerp.h"

void CImNav::SetAlpha(unsigned a)
{
    if (!m_pData)
        return;
    // Only the low 8 bits of a survive the shift: 0x180 gives 0x80000000.
    const uint32_t nAlpha = uint32_t(a) << 24;
    for (int32_t y = 0; y < m_nHeight; ++y) {
        CPixel* pRow = Row(y);
        for (int32_t x = 0; x < m_nWidth; ++x)
            pRow[x].m_nValue = nAlpha | (pRow[x].m_nValue & 0xFFFFFF);
    }
}

int CImNav::HasTransparency() const
{
    if (!m_pData)
        return 0;
    for (int32_t y = 0; y < m_nHeight; ++y) {
        const CPixel* pRow = Row(y);
        for (int32_t x = 0; x < m_nWidth; ++x) {
            if (pRow[x].Alpha() < 255)
                return 1;
        }
    }
    return 0;
}

CPixel CImNav::Blend(const CPixel* q, const CCell& c)
{
    return CPixel(SafeBlerp(q[0].m_nValue, q[1].m_nValue, q[2].m_nValue, q[3].m_nValue, c.fx, c.fy));
}

CPixel CImNav::SubSample(int32_t x, int32_t y) const { return Sample<CPixel>(x, y, false, Blend); }
CPixel CImNav::SubSample(float x, float y) const { return Sample<CPixel>(x, y, false, Blend); }
CPixel CImNav::SubSampleWrap(int32_t x, int32_t y) const { return Sample<CPixel>(x, y, true, Blend); }
CPixel CImNav::SubSampleWrap(float x, float y) const { return Sample<CPixel>(x, y, true, Blend); }
