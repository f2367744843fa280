#pragma once
#include "base/gCGeometry.h"
#include "framework/CTabletPoint.h"

class CCanvas;
class CImNav;
class CStrokeTool;
struct CLayerNavs;
struct SCanvasView;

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

    // Paint symmetry's copies of a stroke: called with each point before the
    // tool that paints the stroke gets it. 0, or the error that ends the stroke.
    virtual int StrokeDown(CCanvas&, CLayerNavs*, CStrokeTool&, const CTabletPoint&) { return 0; }
    virtual int StrokeMove(CCanvas&, CLayerNavs*, const CTabletPoint&) { return 0; }
    // A recorded sample of a stroke played back.
    virtual int StrokeMoveScripted(CCanvas&, CLayerNavs*, const CTabletPoint&, int) { return 0; }
    virtual int StrokeUp(CCanvas&, CLayerNavs*, const CTabletPoint&) { return 0; }

    // A press on a handle of the aids drawn over the view (the paint
    // symmetry's centre or an axis) drags the handle instead of painting:
    // true when the press at the widget point took one; each step of the
    // drag then gets the pointer's widget point.
    virtual bool PressOnAids(CCanvas&, gCPoint) { return false; }
    virtual void DragAids(CCanvas&, gCPoint) {}
    // The drag of a handle of the aids ended.
    virtual void ReleaseAids(CCanvas&) {}

    // The aids drawn over a band of the view on the screen updater's
    // threads: they read their settings and write only the band's pixels.
    // The grid's rectangle is relative to the canvas rectangle, the guides'
    // in widget coordinates.
    virtual void RenderGrid(const SCanvasView&, const gCRect&, CImNav&) {}
    virtual void RenderGuides(const SCanvasView&, const gCRect&, CImNav&) {}
};
