#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CCanvas;
class CImage;

// What the canvas asks of its selection's operations and marquee, which a
// higher layer (the tools) implements and installs with
// CCanvas::SetSelectionMarquee.
class CSelectionMarqueeHost {
public:
    virtual ~CSelectionMarqueeHost() = default;
    // The canvas's selection messages (select all, deselect, invert, the
    // layer's alpha, the overlay's colour and opacity): their result, or 0
    // for an id that is not one of them.
    virtual int ProcessSelectionData(CCanvas& canvas, int id, const void* data, int64_t size, int set) = 0;
    // The view changed: the outline is found again in view pixels.
    virtual int ViewChanged(CCanvas& canvas) = 0;
    // A heartbeat of the canvas's widget while no stroke and no view drag runs.
    virtual int Heartbeat(CCanvas& canvas) = 0;
    // Draws over an area of the canvas widget just rendered into the image.
    virtual int Render(CCanvas& canvas, const gCRect& area, CImage* image) = 0;
};
