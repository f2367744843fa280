/*
 * Blends table content over one opaque background colour, a pixel at a time; the line loop scales
 * each alpha by k and hands the pixel to the blend.
 */
#include <cstdlib>

#include "text/CTableRow.h"

namespace TableRow {

uint32_t OverOpaquePixel(uint32_t background, uint32_t content)
{
    const uint32_t a = content >> 24;
    if (a == 0)
        return background;
    if (a == 255)
        return content | 0xFF000000u;
    if ((content & 0xFFFFFF) == (background & 0xFFFFFF))
        return background;
    // Alpha 128 gives w = 129, so a channel going from 0 to 255 moves (255 × 129 + 127) >> 8 =
    // 128.
    const uint32_t w = (a * 0x40807Fu) >> 22;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int b = int(background >> shift & 0xFF), c = int(content >> shift & 0xFF);
        const int step = int((uint32_t(std::abs(c - b)) * w + 127) >> 8);
        out |= uint32_t(c >= b ? b + step : b - step) << shift;
    }
    return out;
}

void ScalarOverOpaque(uint32_t* pOut, const uint32_t* pIn, uint32_t background, uint32_t k, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // With k at most 256 the product stays within 32 bits.
        const uint32_t alpha = ((pIn[i] >> 8) * k) >> 24;
        pOut[i] = OverOpaquePixel(background, (alpha << 24) | (pIn[i] & 0xFFFFFF));
    }
}

} // namespace TableRow
