#include "widgets/GaussianProfile.h"

#include <algorithm>
#include <cmath>

namespace GaussianProfile {

namespace {

float G(float x)
{
    return std::exp(-(x * x) / 2.0f);
}

} // namespace

void FillRadius(float* p, int32_t n, float radius, bool nearEnd, bool farEnd)
{
    std::fill(p, p + n, 1.0f);
    if (!nearEnd && !farEnd)
        return;
    const float R = 3.5f * radius;
    const float s = 3.5f / std::max(0.5f, R);
    const float rounded = R + 0.5f;
    const int32_t M = !(rounded >= 1.0f) ? 0 : rounded >= float(n) ? n : int32_t(rounded);
    const int32_t m = nearEnd && farEnd ? std::min(M, (n + 1) / 2) : std::min(M, n);
    for (int32_t j = 0; j < m; ++j) {
        const float v = G(float(j) * s);
        if (nearEnd)
            p[m - 1 - j] = v;
        if (farEnd)
            p[n - m + j] = v;
    }
}

void FillAutomatic(float* p, int32_t n, bool nearEnd, bool farEnd)
{
    std::fill(p, p + n, 1.0f);
    if (!nearEnd && !farEnd)
        return;
    if (n == 1) {
        p[0] = 0.0f;
        return;
    }
    const float s = 3.5f / float(n - 1);
    for (int32_t i = 0; i < n; ++i) {
        if (nearEnd && farEnd)
            p[i] = G(float(i) * (2 * s) - 3.5f);
        else if (farEnd)
            p[i] = G(float(i) * s);
        else
            p[n - 1 - i] = G(float(i) * s);
    }
}

} // namespace GaussianProfile
