#pragma once
#include <cstdint>

// Float to integer conversions of the drawing code. Out-of-range values
// saturate and NaN gives 0, so that outside coordinates never reach an
// undefined conversion.

inline int32_t SaturateToInt(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v < -2147483648.0f)
        return INT32_MIN;
    return int32_t(v);
}

// Truncation toward zero.
inline int32_t TruncToInt(float v) { return SaturateToInt(v); }

// Rounding half away from zero: 0.5 added to a positive value, else
// subtracted, then truncated.
inline int32_t RoundToInt(float v) { return SaturateToInt(v > 0 ? v + 0.5f : v - 0.5f); }
