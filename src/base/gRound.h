#pragma once
#include <cstdint>

// Floating-point values to 32-bit integers, defined for every value: values
// beyond the int32 range saturate and NaN gives nNaN (0 unless told). A
// float read from outside (files, records, resources, peers, scripts) and
// whatever is computed from it becomes an integer only through these, so
// that no stored value reaches an undefined conversion.

template <class F>
constexpr int32_t SaturateToInt(F v, int32_t nNaN = 0)
{
    if (!(v == v))
        return nNaN;
    if (v >= F(2147483648.0))
        return INT32_MAX;
    if (v < F(-2147483648.0))
        return INT32_MIN;
    return int32_t(v);
}

// Truncation toward zero.
constexpr int32_t TruncToInt(float v) { return SaturateToInt(v); }

// Half away from zero in single precision, as the drawing code rounds: 0.5
// added to a positive value, else subtracted, then truncated.
constexpr int32_t RoundToInt(float v) { return SaturateToInt(v > 0 ? v + 0.5f : v - 0.5f); }

// The same in double precision, as text, window and widget measures round.
constexpr int32_t RoundHalfAway(double v, int32_t nNaN = 0)
{
    return SaturateToInt(v > 0 ? v + 0.5 : v - 0.5, nNaN);
}
