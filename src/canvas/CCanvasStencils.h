#pragma once
#include "base/gCGeometry.h"
#include <cstdint>
#include <vector>

class CCanvas;

// How strokes keep out of the guiding stencils over a canvas: the stencils'
// layer installs its manager here; without one every point is free. Points
// are in canvas pixels; slot is the stroke's symmetry copy (0 for the tool).
class CCanvasStencils {
public:
    virtual ~CCanvasStencils() = default;
    // Moves a stroke's first point out of any guide.
    virtual void FirstUnmaskedPoint(CCanvas& canvas, gCRPoint& point, int32_t slot) = 0;
    // Appends the points by which the stroke goes from the slot's last
    // point toward to: 0, or 6 for a slot that no stroke began.
    virtual int PathUnmaskedPoints(CCanvas& canvas, const gCRPoint& to, std::vector<gCRPoint>& out, int32_t slot) = 0;

    static void Install(CCanvasStencils* stencils) { s_pInstalled = stencils; }
    static CCanvasStencils* Installed() { return s_pInstalled; }

private:
    static inline CCanvasStencils* s_pInstalled = nullptr;
};
