#pragma once
#include "base/gCGeometry.h"
#include "framework/CTabletPoint.h"

class CStrokeTool;
struct CLayerNavs;

// The snapping of a stroke's points to the drawing aids of the painting a
// canvas shows. The document implements it; the canvas clears it when a
// stroke begins and snaps the stroke's first point, the tool snaps every
// further one.
class CCanvasSnap {
public:
    virtual ~CCanvasSnap() = default;
    // Forgets the snap of the last stroke, its sketch-snap direction too.
    virtual void ResetCurrentSnapPoint() = 0;
    // The point moved onto the grid, guides or perspective when they snap.
    virtual void GridSnap(gCRPoint& point) = 0;
    // A stroke point's position snapped as above.
    void GridSnapPoint(CTabletPoint& point)
    {
        gCRPoint at{point.x, point.y};
        GridSnap(at);
        point.x = at.x, point.y = at.y;
    }
    // The point straightened along the stroke's first direction; once the
    // stroke is long enough to set that direction, the tool's stroke so far
    // is taken back and drawn again along it. 0, or the tool's error.
    virtual int SketchSnap(CLayerNavs* navs, CStrokeTool* tool, CTabletPoint& point) = 0;
};
