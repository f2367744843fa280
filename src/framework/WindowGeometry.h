#pragma once
#include "base/gCGeometry.h"

// The conversions that window, view and backdrop code applies to geometry.

// A float to the nearest integer, halves away from zero.
inline int RoundHalfAway(double v) {
    return int(v > 0 ? v + 0.5 : v - 0.5);
}

inline int RectWidth(const gCRect& r) {
    return r.right - r.left;
}

inline int RectHeight(const gCRect& r) {
    return r.bottom - r.top;
}

inline gCRect OffsetRect(const gCRect& r, int dx, int dy) {
    return gCRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
