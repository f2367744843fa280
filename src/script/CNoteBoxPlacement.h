#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

// Where a note box's tail goes and where the box must stand for the tail's
// tip to meet a point (interface pixels). Sides: 0 top, 1 left, 2 bottom,
// 3 right; t runs from 0 at the side's start to 1 at its end.
namespace NoteBoxPlacement {

// The tail image of the side: 2/3 top, 1/0 left, 6/7 bottom, 5/4 right, the
// second of each pair from t = 0.5 on.
int32_t TailImage(int32_t side, float t);
// The tail's place in the pane: box is the box's rectangle, tail the tail's
// size, pane the pane root's size.
gCPoint TailPosition(int32_t side, float t, int32_t image, const gCRect& box, gCPoint tail, gCPoint pane);
// The pane's origin for a tip at point: the tail's offset taken off.
gCPoint PaneOrigin(gCPoint point, int32_t side, float t, const gCRect& box, gCPoint pane);
// The frame moved so that it stays on the desktop (left and top edges win).
gCPoint KeepOnDesktop(gCPoint origin, gCPoint frame, const gCRect& desktop);

} // namespace NoteBoxPlacement
