/*
 * Overwrites the top 16 bits of each pixel in place.
 */
#include "raster/CImNav64.h"

void CImNav64::SetAlpha(uint64_t a)
{
    if (!m_pData)
        return;
    constexpr uint64_t kColour = 0x0000FFFFFFFFFFFFull;
    // Higher bits of a are shifted out: 0x18000 gives alpha 0x8000.
    const uint64_t nAlpha = a << 48;
    for (int32_t y = 0; y < m_nHeight; ++y) {
        CPixel64* pRow = Row(y);
        for (int32_t x = 0; x < m_nWidth; ++x)
            pRow[x].m_nValue = nAlpha | (pRow[x].m_nValue & kColour);
    }
}
