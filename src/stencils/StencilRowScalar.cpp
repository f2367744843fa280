// The plain reference of the stencils' row loops.
#include "stencils/StencilRow.h"

namespace StencilRow {

void ScalarMaxLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n)
{
    // A pixel is written where the coverage is larger: 0x1240 under coverage 0x80 becomes 0x1280,
    // and under 0x20 it stays.
    for (int32_t i = 0; i < n; ++i)
        if (pCoverage[i] > (pRow[i] & 0xFF))
            pRow[i] = uint16_t((pRow[i] & 0xFF00) | pCoverage[i]);
}

void ScalarSetLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pRow[i] = uint16_t((pRow[i] & 0xFF00) | pCoverage[i]);
}

void ScalarMaxLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // The shift leaves 0..255, so the alpha can be ORed in without reaching the high byte.
        const uint32_t a = pPixels[i] >> 24;
        if (a > (pRow[i] & 0xFFu))
            pRow[i] = uint16_t((pRow[i] & 0xFF00) | a);
    }
}

void ScalarSetLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pRow[i] = uint16_t((pRow[i] & 0xFF00) | (pPixels[i] >> 24));
}

void ScalarTint(uint32_t* pRow, const uint8_t* pCoverage, uint32_t rgb, int32_t n)
{
    // The top byte of rgb is dropped, as it would otherwise mix into the coverage when the two are
    // ORed.
    const uint32_t colour = rgb & 0xFFFFFFu;
    for (int32_t i = 0; i < n; ++i)
        pRow[i] = pCoverage[i] ? (uint32_t(pCoverage[i]) << 24) | colour : 0u;
}

} // namespace StencilRow
