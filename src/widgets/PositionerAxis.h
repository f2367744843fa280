#pragma once
#include <cstdint>

#include "widgets/CWidget.h"

// One axis of a positioner, laid out against the span it is placed in:
// the widget layout places widgets in their parents with it, the splash
// places itself on the desktop.
struct SPositionerAxis {
    float rPos;
    int32_t fPosFraction, fFromFar;
    float rSize;
    int32_t fSizeFraction, fSizeLess, fPlacesFar, fCentre;
};

SPositionerAxis HorizontalAxis(const CWidget::SPositioner& p);
SPositionerAxis VerticalAxis(const CWidget::SPositioner& p);

// Returns the near edge and sets the size, in the units of the span
// (nFar is the span's far edge). A size below 0 becomes 0 once the near
// edge is placed.
int64_t LayoutAxis(const SPositionerAxis& a, bool hasParent, int64_t nFar, int64_t nSpan, int64_t& nSize);

// No widget reaches this far from its parent's origin; keeping rectangles
// inside it keeps every sum of offsets and sizes inside 32 bits.
constexpr int64_t kMaxCoordinate = int64_t(1) << 28;

inline int32_t ClampCoordinate(int64_t v)
{
    return int32_t(v < -kMaxCoordinate ? -kMaxCoordinate : (v > kMaxCoordinate ? kMaxCoordinate : v));
}
