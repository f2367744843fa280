#include "tools/CGaussLut.h"

#include <cmath>

void FillGaussLut(float* pLut)
{
    // The bell is lowered by its value at the rim and stretched back to 1 at
    // the centre, so that it meets 0 at the radius instead of trailing off.
    constexpr float kRimValue = 0.0021888309f;
    constexpr float kScale = 0.9978112f;
    for (int32_t i = 0; i < kGaussLutSize; ++i) {
        const float r = 0.035f * std::sqrt(float(i));
        pLut[i] = (std::exp(-0.5f * r * r) - kRimValue) / kScale;
    }
}
