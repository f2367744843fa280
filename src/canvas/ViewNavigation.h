#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

// The arithmetic of the interactive view changes: zoom steps, drag and
// wheel zoom, wheel pan and the drag thresholds. Every scale that comes out
// lies within the view's limits (0.01 .. 8).
namespace ViewNavigation {

// The next zoom step above (zoomIn 1) or below (0) the scale; the scale
// itself when there is none.
float ZoomStep(float scale, int zoomIn);
// A zoom by dragging: 0.4 % of the scale per pixel moved to the right.
float DragZoomScale(float scale, int32_t dx);
// The wheel moves the view as far as the desktop's own views move: this
// far a notch (platform::kWheelUnitsPerNotch units of wheel delta).
constexpr int32_t kWheelPanPerNotch = 50;
// A zoom by the wheel: one zoom step a notch, turning up (negative notches) zooms in.
float WheelZoomScale(float scale, int32_t notches);
// How far the wheel moves the view: kWheelPanPerNotch pixels a notch, against the scroll.
gCPoint WheelPanOffset(gCPoint delta);
// Whether the pointer went more than limit pixels from the start in x or in y.
bool BeyondSlop(gCPoint start, gCPoint pointer, int32_t limit);
// Whether the pointer is at least 4 pixels from the start.
bool BeyondDragStart(gCPoint start, gCPoint pointer);
// The direction from the pointer to the pivot, in radians.
float AngleToPivot(gCPoint pivot, gCPoint pointer);
// A drag that keeps to one axis: the smaller component (by size; x when
// they are equal) becomes 0.
gCPoint KeepLargerAxis(gCPoint delta);

} // namespace ViewNavigation
