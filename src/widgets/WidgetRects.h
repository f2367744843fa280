#pragma once
#include "base/gCGeometry.h"

// Rectangle arithmetic of the widget tree. Rectangles keep their right and
// bottom edges outside; one is empty when it has no width or no height.

inline bool IsEmptyArea(const gCRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// Left and top by maximum, right and bottom by minimum.
inline gCRect IntersectRects(const gCRect& a, const gCRect& b)
{
    return gCRect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                  a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

// The smallest rectangle holding both.
inline gCRect UniteRects(const gCRect& a, const gCRect& b)
{
    return gCRect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                  a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

inline gCRect MovedRect(const gCRect& r, int32_t dx, int32_t dy)
{
    return gCRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline bool SameRect(const gCRect& a, const gCRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Where an image of w x h pixels whose origin is at `origin` lies in the
// drawing coordinates of the navigators (which add the origin).
inline gCRect DrawingArea(const gCPoint& origin, int32_t w, int32_t h)
{
    return gCRect{-origin.x, -origin.y, w - origin.x, h - origin.y};
}
