#pragma once
#include <algorithm>
#include <cstdint>

#include "base/gCGeometry.h"

// Rectangle rules of the layer effects (right and bottom
// exclusive; a rectangle empty in either direction is no area).
namespace EffectRects {

// The "whole layer" rectangle of the updates.
inline bool IsWholeLayer(const gCRect& r)
{
    return r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1;
}

inline gCRect Intersect(const gCRect& a, const gCRect& b)
{
    return gCRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

inline bool Inside(const gCRect& inner, const gCRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

inline gCRect Grow(const gCRect& r, int32_t n)
{
    return gCRect{r.left - n, r.top - n, r.right + n, r.bottom + n};
}

inline gCRect Move(const gCRect& r, const gCPoint& d)
{
    return gCRect{r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y};
}

} // namespace EffectRects
