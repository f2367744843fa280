#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CCanvas;
class CImage;
class CWidget;

// A widget's render procedure for a canvas shown on it: the canvas's
// composite image over the area, through the widget's own image as a mask
// when it is an image widget (the composite's colour with the mask's alpha).
// The widget's own drawing stands in while the canvas has no image.
int DrawCanvasComposite(CCanvas& canvas, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity);
