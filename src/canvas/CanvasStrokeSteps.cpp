/*
 * Turns pointer positions into tablet points and hands them to the stroke tool for the start,
 * move, hover and release of a stroke. Each step reads the tablet sample first, then replaces the
 * pressure where the mouse supplied it. The canvas's current pressure links the steps: a move
 * records it and the release reuses it.
 */
#include "canvas/CanvasStrokeSteps.h"

#include "canvas/CCanvasSnap.h"

namespace canvaspress {

int ReadStrokePoint(const CCanvas& canvas, CTabletPoint& point, const gCRPoint& p)
{
    point = CTabletPoint{};
    point.pressure = 1.0f;
    const int mouse = Services()->GetPoint(point);
    // The pen's direction is made relative to the turned canvas, and the position comes from p
    // instead of the sample.
    point.direction -= canvas.Rotation();
    point.x = p.x;
    point.y = p.y;
    return mouse;
}

CTabletPoint FirstStrokePoint(CCanvas& canvas, CStrokeTool& tool, const gCRPoint& p)
{
    CTabletPoint point;
    if (ReadStrokePoint(canvas, point, p))
        point.pressure = Pressure(tool.Type(), 1);
    if (canvas.Snap())
        canvas.Snap()->GridSnapPoint(point);
    if (tool.Type() == CStrokeTool::kTypePencil)
        tool.SetReversed(0);
    return point;
}

int MoveStroke(CCanvas& canvas, CStrokeTool& tool, CPressNavs& navs, const gCRPoint& p)
{
    CTabletPoint point;
    if (ReadStrokePoint(canvas, point, p))
        point.pressure = Pressure(tool.Type(), 0);
    // The current snap point is cleared before and after, so none carries over between this move
    // and the next.
    if (CCanvasSnap* snap = canvas.Snap()) {
        snap->ResetCurrentSnapPoint();
        snap->GridSnapPoint(point);
        snap->ResetCurrentSnapPoint();
    }
    canvas.SetCurrentPressure(point.pressure);
    return tool.ToolMove(&canvas, navs.Navs(), point, 1);
}

int HoverStroke(CCanvas& canvas, CStrokeTool& tool, const gCRPoint& p)
{
    CTabletPoint point;
    // A hovering mouse presses nothing; a tablet sample keeps its own pressure.
    if (ReadStrokePoint(canvas, point, p))
        point.pressure = 0;
    return tool.MouseMove(&canvas, point);
}

int ReleaseStroke(CCanvas& canvas, CStrokeTool& tool, CPressNavs& navs, const gCRPoint& p)
{
    CTabletPoint point;
    // A mouse or pencil stroke ends with the last recorded pressure, so its end does not jump to
    // the release sample's value.
    if (ReadStrokePoint(canvas, point, p) || tool.Type() == CStrokeTool::kTypePencil)
        point.pressure = canvas.CurrentPressure();
    if (canvas.Snap())
        canvas.Snap()->GridSnapPoint(point);
    canvas.SetCurrentPressure(point.pressure);
    return tool.ToolUp(&canvas, navs.Navs(), point);
}

} // namespace canvaspress
