// The plain reference of the grid's line blending.
#include "guides/GridRow.h"

namespace GridRow {

namespace {

uint32_t Channel(uint32_t d, uint32_t s, int32_t w)
{
    return d > s ? d - (((d - s) * uint32_t(w) + 127) >> 8) : d + (((s - d) * uint32_t(w) + 127) >> 8);
}

} // namespace

uint32_t BlendPixel(uint32_t pixel, uint32_t colour, int32_t alpha)
{
    if (alpha <= 0)
        return pixel;
    if (alpha >= 255)
        return colour | 0xFF000000u;
    const int32_t w = Weight(alpha);
    uint32_t out = pixel & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= Channel((pixel >> shift) & 0xFF, (colour >> shift) & 0xFF, w) << shift;
    return out;
}

void ScalarBlend(uint32_t* pRow, uint32_t colour, int32_t alpha, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pRow[i] = BlendPixel(pRow[i], colour, alpha);
}

void MakeTable(uint32_t colour, int32_t alpha, SBlendTable& table)
{
    // Each entry is the blend of a pixel holding that value in that channel
    // alone: the channels move on their own, so the three ORed give the pixel.
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = 8 * channel;
        for (uint32_t value = 0; value < 256; ++value)
            table.aChannel[channel][value] = BlendPixel(value << shift, colour, alpha) & (0xFFu << shift);
    }
    const bool full = alpha >= 255;
    table.nKeptAlpha = full ? 0 : 0xFF000000u;
    table.nSetAlpha = full ? 0xFF000000u : 0;
}

} // namespace GridRow
