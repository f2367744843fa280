// Sketch snapping: a stroke that has run far enough to show its direction is
// taken back and drawn again straight along that direction, and its later
// points keep to it.
#include "documents/CDocument.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "raster/CRegion.h"
#include "tools/CToolBase.h"
#include <algorithm>
#include <cmath>

namespace {

// The stroke length (canvas pixels) at which the direction is taken.
constexpr int32_t kSketchSnapLength = 8;
// More steps than any stroke sample on a canvas can be away from its start.
constexpr double kMostSteps = 4.0 * CCanvas::kMaxSide;
// The lead-in points before the restarted stroke, in quarters of the line.
constexpr int kLeadInQuarters = 4;

// A point on the redrawn line: the start moved by the fraction of the
// difference in position, pressure, tilt and finger wheel.
struct SSketchLine {
    CTabletPoint start;
    gCRPoint delta;
    float rPressure = 0, rTilt = 0, rWheel = 0;

    CTabletPoint At(float f) const
    {
        CTabletPoint pt = start;
        pt.x += f * delta.x;
        pt.y += f * delta.y;
        pt.pressure += f * rPressure;
        pt.tilt += f * rTilt;
        pt.wheel += f * rWheel;
        return pt;
    }
};

} // namespace

int CDocument::SketchSnap(CLayerNavs* navs, CToolBase* tool, CTabletPoint& point)
{
    CSnapAids& aids = *m_pSnapAids;
    if (!tool || !aids.SketchSnapOn())
        return kErrNone;
    const CTabletPoint start = tool->m_ptPress;
    const double length = std::hypot(double(point.x) - start.x, double(point.y) - start.y);
    if (!std::isfinite(length))
        return kErrNone;
    const auto steps = int32_t(std::floor(std::min(length, kMostSteps) + 0.5));
    SPerspectiveSnapState& state = aids.SnapState();
    if (steps < kSketchSnapLength || state.HasDirection()) {
        // Before the direction is known there is nothing to keep to.
        if (state.HasDirection()) {
            const gCRPoint on = aids.SnapToSketchSnapDirection({point.x, point.y});
            point.x = on.x, point.y = on.y;
        }
        return kErrNone;
    }
    aids.SetSketchSnapDirection({point.x - start.x, point.y - start.y}, {start.x, start.y});
    if (const int rc = TakeBackStroke(navs))
        return rc;
    return RedrawAlongSketchDirection(navs, *tool, start, point, steps);
}

// The paint of the stroke so far comes off the layer: the cells it changed
// go back, and what waits in transit tiles is dropped, or it would still be
// merged at pen-up.
int CDocument::TakeBackStroke(CLayerNavs* navs)
{
    CRegion region;
    if (const int rc = m_Undo.RestoreLayerDataFromStrokeBuffer(navs, region))
        return rc;
    if (navs && navs->m_pCellNav && navs->m_pCellNav->Map())
        navs->m_pCellNav->Map()->ZeroTransit();
    gCArray<gCRect> rects;
    if (const int rc = region.GetRects(rects))
        return rc;
    for (int i = 0; i < rects.GetSize(); ++i)
        if (const int rc = m_pCanvas->InvalidateAndRender(rects[i], 0))
            return rc;
    return kErrNone;
}

int CDocument::RedrawAlongSketchDirection(CLayerNavs* navs, CToolBase& tool, const CTabletPoint& start,
                                          CTabletPoint& point, int32_t steps)
{
    CSnapAids& aids = *m_pSnapAids;
    CCanvas* canvas = m_pCanvas.get();
    const gCRPoint from = aids.SnapToSketchSnapDirection({start.x, start.y});
    const gCRPoint to = aids.SnapToSketchSnapDirection({point.x, point.y});
    SSketchLine line{start, {to.x - from.x, to.y - from.y}, point.pressure - start.pressure,
                     point.tilt - start.tilt, point.wheel - start.wheel};
    line.start.x = from.x, line.start.y = from.y;
    if (start.spare == 0)
        line.start.spare = point.spare;
    point.x = to.x, point.y = to.y;

    tool.ResetStrokeForSketchSnap();
    for (int k = kLeadInQuarters; k >= 1; --k) {
        CTabletPoint lead = line.At(-float(k) / kLeadInQuarters);
        if (const int rc = aids.SymmetryMouseMove(canvas, lead))
            return rc;
        if (const int rc = tool.MouseMove(canvas, lead))
            return rc;
    }
    const int32_t segment = aids.SymmetryOn() ? aids.InSegment(from) : 0;
    tool.SetSymmetrySegment(segment);
    CTabletPoint down = line.start;
    if (const int rc = aids.SymmetryToolDown(canvas, navs, down, segment))
        return rc;
    if (const int rc = tool.ToolDown(canvas, navs, down))
        return rc;
    for (int32_t i = 0; i < steps; ++i) {
        CTabletPoint next = line.At(float(i) / float(steps));
        if (const int rc = aids.SymmetryToolMove(canvas, navs, next))
            return rc;
        if (const int rc = tool.ToolMove(canvas, navs, next, 0))
            return rc;
    }
    return kErrNone;
}
