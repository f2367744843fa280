#pragma once
#include <algorithm>
#include <cstdint>

// The transform widget's conversions: trunc cuts toward zero, round rounds
// half away from zero. Both hold the value well inside the int range
// first, so that the outline of a far-off or huge transform stays defined
// (a pixel or two added to it cannot overflow).
namespace XForm {

inline int32_t Trunc(float v)
{
    return int32_t(std::clamp(v, -1.0e9f, 1.0e9f)); // NaN compares false and clamps to the low end
}

inline int32_t Round(float v)
{
    return Trunc(v > 0 ? v + 0.5f : v - 0.5f);
}

} // namespace XForm
