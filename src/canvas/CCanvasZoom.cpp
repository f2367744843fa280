// Zoom steps, the scale message every interactive zoom sends, and views
// replayed from scripts.
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/ViewNavigation.h"
#include <algorithm>
#include <cmath>

namespace {

// How far a replayed view may lie from the widget; the view is held on
// screen afterwards anyway, and whole pixels must stay within int32.
constexpr float kMaxReplayedPosition = 1.0e6f;

int32_t ReplayedCoordinate(float value)
{
    return int32_t(std::lround(std::clamp(value, -kMaxReplayedPosition, kMaxReplayedPosition)));
}

} // namespace

int32_t CCanvas::m_fMouseWheelZoomWithControlKey = 1;

int CCanvas::SendScale(float scale)
{
    return SetBackboneData(int(kCanvasScale), &scale, sizeof scale);
}

void CCanvas::CanvasGeometryChanged()
{
    (void)SetBackboneData(int(kCanvasPerspectiveFollow), this, 0);
    (void)SetBackboneData(int(kCanvasGuidesFollow), this, 0);
}

int CCanvas::DoZoom(int zoomIn)
{
    const float step = ViewNavigation::ZoomStep(m_rScale, zoomIn);
    if (step == m_rScale)
        return kErrNone;
    (void)SetBackboneData(int(kCanvasViewChange), this, 0);
    const int rc = SendScale(step);
    CanvasGeometryChanged();
    (void)SetBackboneData(int(kCanvasViewChange), this, 1);
    return rc;
}

int CCanvas::ScriptProcessXForm(float scale, float rotation, gCRPoint position)
{
    if (!std::isfinite(scale) || !std::isfinite(rotation) || !std::isfinite(position.x) || !std::isfinite(position.y))
        return kErrBadParam;
    (void)SetBackboneData(int(kCanvasViewChange), this, 0);
    SetRotation(rotation, 0);
    SetScaleWithin(scale, kMinScriptScale, kMaxScriptScale, 0);
    SetVirtualCanvasPos(ReplayedCoordinate(position.x), ReplayedCoordinate(position.y), 0);
    ConstrainCanvasToBackdrop(0);
    (void)SetBackboneData(int(kCanvasViewChange), this, 1);
    CanvasGeometryChanged();
    // The panes show the scale the view took, not the one the script asked for.
    (void)SetUIData(int(kCanvasScale), &m_rScale, sizeof m_rScale);
    (void)SetUIData(int(kCanvasRotation), &m_rRotation, sizeof m_rRotation);
    RedrawView(0);
    return kErrNone;
}
