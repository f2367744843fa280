#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CCanvas;

// What the stroke code asks of the canvas, answered sensibly without one.

// The view scale; 1 without a canvas.
float CanvasZoom(const CCanvas* pCanvas);
// A document's canvas (type 0).
bool IsMainCanvas(const CCanvas* pCanvas);
// Adds the rectangle to the canvas's pending render range.
void AddCanvasInvalidation(CCanvas* pCanvas, const gCRect& rect);
