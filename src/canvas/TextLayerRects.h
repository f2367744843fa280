#pragma once
#include <algorithm>

#include "base/gCGeometry.h"
#include "base/gRound.h"

// The rectangle arithmetic the text layer's redraws share.
namespace textrects {

inline gCRRect Grown(const gCRRect& r, float by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

inline gCRRect Union(const gCRRect& a, const gCRRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Each side rounded half away from zero.
inline gCRect Rounded(const gCRRect& r)
{
    return {RoundToInt(r.left), RoundToInt(r.top), RoundToInt(r.right), RoundToInt(r.bottom)};
}

inline gCRRect ToFloat(const gCRect& r) { return {float(r.left), float(r.top), float(r.right), float(r.bottom)}; }

} // namespace textrects
