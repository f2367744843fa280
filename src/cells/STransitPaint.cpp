/*
 * Turns a colour and a metallicity into paint, counting a metallicity that is not finite as 0.
 */
#include "cells/CRenderCanvas.h"
#include <algorithm>
#include <cmath>

STransitPaint STransitPaint::Of(CPixel colour, float metallicity)
{
    const float m = std::isfinite(metallicity) ? std::clamp(metallicity, 0.0f, 1.0f) : 0.0f;
    const uint32_t metal = uint32_t(std::lround(m * 254.0f));
    // Metal 0 gives 150; metal 254 gives (26670 >> 8) + 150 = 254.
    return STransitPaint{colour, ((metal * 105) >> 8) + 150, metal};
}
