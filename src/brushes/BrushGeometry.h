#pragma once
// The rounding, clamping and rectangle arithmetic of the brushes' dabs,
// sprays and flakes.
#include "base/gCGeometry.h"
#include "base/gRound.h"
#include "widgets/WidgetRects.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

// Clamped to 0..1; what is no number gives 0.
inline float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

// The smallest rectangle holding the points (there is at least one).
template <class TPoints> gCRRect BoundsOf(const TPoints& points)
{
    gCRRect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const gCRPoint& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Each edge rounded half away from zero.
inline gCRect RoundedRect(const gCRRect& r)
{
    return gCRect{RoundToInt(r.left), RoundToInt(r.top), RoundToInt(r.right), RoundToInt(r.bottom)};
}

// The rectangle cut to 0..nWidth x 0..nHeight (empty when it lies outside).
inline gCRect ClippedTo(const gCRect& r, int32_t nWidth, int32_t nHeight)
{
    return IntersectRects(r, gCRect{0, 0, nWidth, nHeight});
}
