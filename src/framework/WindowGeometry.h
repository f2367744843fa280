#pragma once
#include "base/gCGeometry.h"
#include "base/gRound.h"

// The conversions that window, view and backdrop code applies to geometry;
// floats become whole pixels with RoundHalfAway.

inline int RectWidth(const gCRect& r) {
    return r.right - r.left;
}

inline int RectHeight(const gCRect& r) {
    return r.bottom - r.top;
}

inline gCRect OffsetRect(const gCRect& r, int dx, int dy) {
    return gCRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
