#include <algorithm>
#include <cmath>

#include "raster/CPixel.h"
#include "widgets/CGradientRow.h"

namespace GradientRow {

namespace {

uint32_t Entry(const uint32_t* pTable, int32_t index)
{
    return pTable[std::clamp(index, 0, kLastIndex)];
}

} // namespace

void ScalarAngled(uint32_t* pOut, const uint32_t* pTable, int32_t acc, int32_t step, int32_t n)
{
    uint32_t a = uint32_t(acc);
    for (int32_t i = 0; i < n; ++i, a += uint32_t(step))
        pOut[i] = Entry(pTable, int32_t(a) >> 16);
}

void ScalarRadial(uint32_t* pOut, const uint32_t* pTable, int32_t x0, int32_t dy2, float k, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t dx = x0 + i;
        const float d = std::sqrt(float(dx * dx + dy2)) * k;
        pOut[i] = Entry(pTable, int32_t(d + 0.5f));
    }
}

uint32_t BlendOverPixel(uint32_t b, uint32_t g, uint32_t opacity)
{
    const uint32_t e = ((g >> 8) * (opacity + 1)) >> 24;
    if (e == 0)
        return b;
    if (e == 255)
        return g | 0xFF000000u;
    const uint32_t w = (e * 0x40807Fu) >> 22;
    uint32_t r = b & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        r |= CPixel::Step(CPixel::ChannelAt(b, shift), CPixel::ChannelAt(g, shift), w) << shift;
    return r;
}

void ScalarBlendOver(uint32_t* pDest, const uint32_t* pGradient, uint32_t opacity, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pDest[i] = BlendOverPixel(pDest[i], pGradient[i], opacity);
}

} // namespace GradientRow
