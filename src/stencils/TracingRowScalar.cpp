// The plain reference of the tracing veil.
#include "stencils/TracingRow.h"

namespace TracingRow {

namespace {

// With f = 256 the result is exactly t, which is how a full opacity puts down the paper itself.
uint32_t Toward(uint32_t d, uint32_t t, uint32_t f)
{
    return t >= d ? d + (((t - d) * f + 127) >> 8) : d - (((d - t) * f + 127) >> 8);
}

} // namespace

uint32_t Paper(uint32_t sample)
{
    // Red and green act as a fraction of the alpha: 0x02FFFF00 gives k = 1, but 0x02000000 gives
    // 0. An alpha of 255 gives 120, which stays 120 in f, so black becomes 255 - 120 = 135.
    const uint32_t k = ((sample >> 8) * 121u) >> 24;
    const uint32_t f = (k * 0x40807Fu) >> 22;
    uint32_t paper = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (sample >> shift) & 0xFF;
        paper |= (255 - (((255 - c) * f + 127) >> 8)) << shift;
    }
    return paper;
}

void ScalarVeil(uint32_t* pView, const uint32_t* pSamples, int32_t opacity, int32_t n)
{
    if (opacity <= 0)
        return;
    const uint32_t f = Scaled(opacity);
    const uint32_t alpha = opacity >= 255 ? 0xFF000000u : 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t t = Paper(pSamples[i]), d = pView[i];
        uint32_t out = (d & 0xFF000000u) | alpha;
        for (int shift = 0; shift < 24; shift += 8)
            out |= Toward((d >> shift) & 0xFF, (t >> shift) & 0xFF, f) << shift;
        pView[i] = out;
    }
}

} // namespace TracingRow
