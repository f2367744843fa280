// Control-drag: a straight stroke from the press to the release. The drag
// only follows the pointer; the tool paints the line after the release, as
// evenly spaced points with a denser run at the end.
#include "canvas/CCanvas.h"
#include "app/CCursorHost.h"
#include "canvas/CCanvasSnap.h"
#include "canvas/CPressNavs.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CanvasPressSupport.h"
#include <cmath>

using namespace canvaspress;

namespace {

// The undo kinds of the line's record.
constexpr int kUndoPaint = 0, kUndoSelection = 600, kUndoStickersPlaced = 700;
// The line's first part is painted in this many even steps.
constexpr int kLineSteps = 20;
// The last step is painted again with a point every this many pixels.
constexpr int kTailSpacing = 5;
// Shift turns the line to the nearest of this many directions.
constexpr float kSnapDirections = 24.0f;
constexpr float kTwoPi = 6.2831853071795864f;

int LineUndoKind(const CStrokeTool& tool)
{
    if (tool.Type() == CStrokeTool::kTypeSelection)
        return kUndoSelection;
    return tool.Type() == CStrokeTool::kTypeStickerSpray && tool.PlacesStickers() ? kUndoStickersPlaced : kUndoPaint;
}

// The start point with the position moved f of the way to the end.
CTabletPoint Along(const CTabletPoint& start, const CTabletPoint& end, float f)
{
    CTabletPoint point = start;
    point.x = start.x + f * (end.x - start.x);
    point.y = start.y + f * (end.y - start.y);
    return point;
}

bool EscapeHeld() { return CAppBase::m_pApp->IsKeyDown(kKeyEscape) != 0; }

} // namespace

void CCanvas::SnapLineAngle(const CTabletPoint& start, CTabletPoint& point)
{
    const float dx = point.x - start.x, dy = point.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float step = kTwoPi / kSnapDirections;
    const float angle = std::round(std::atan2(dy, dx) / step) * step;
    point.x = start.x + length * std::cos(angle);
    point.y = start.y + length * std::sin(angle);
}

int CCanvas::HandleLineDrawLoop(CStrokeTool* tool, CLayer* layer)
{
    if (!tool || !layer || (layer->LayerType() != CLayerBase::kPaint && layer->LayerType() != CLayerBase::kSticker))
        return kErrBadParam;
    if (!layer->CanBeChanged())
        return Notice(kIdNoticeLocked);
    CPressNavs navs;
    if (int rc = navs.Build(*this, *layer))
        return rc;
    CTabletServices* services = Services();
    if (!services)
        return kErrNone;
    CTabletServices::CTabletQueueFlusher flusher(services);
    services->SetStrokeFlag(1);
    CTabletPoint start;
    ReadSample(*services, start, WidgetSampleOffset());
    start.pressure = Pressure(tool->Type(), 1);
    Translate(start);
    if (m_pSnap)
        m_pSnap->GridSnapPoint(start);
    m_fStrokeInProgress = 1;
    if (tool->Type() == CStrokeTool::kTypePencil)
        tool->SetReversed(0);
    int rc = SetUIData(kIdStrokeStart, this, 0);
    rc = rc ? rc : StartProtect(LineUndoKind(*tool));
    if (rc) {
        m_fStrokeInProgress = 0;
        return rc;
    }
    CTabletPoint last = start;
    // The rubber band from the start follows the pointer until the release.
    CTabletPoint startView = start;
    UnTranslate(startView);
    CCursorHost& cursor = CCursorHost::Get();
    (void)cursor.PrepareForLineProxy(gCRPoint{startView.x, startView.y});
    rc = FollowLine(*services, *tool, *navs.Navs(), start, last);
    cursor.RemoveLineProxy(1);
    if (rc)
        return EndStroke(rc);
    // The release keeps where the line ends; everything else is the start's.
    CTabletPoint end = start;
    end.x = last.x, end.y = last.y;
    return PaintLine(*tool, *navs.Navs(), start, end);
}

int CCanvas::FollowLine(CTabletServices& services, CStrokeTool& tool, CLayerNavs& navs, CTabletPoint& start,
                        CTabletPoint& last)
{
    const gCPoint offset = WidgetSampleOffset();
    do {
        CTabletPoint point;
        if (ReadSample(services, point, offset))
            point.pressure = Pressure(tool.Type(), 0);
        Translate(point);
        if (CAppBase::m_pApp->IsShiftKeyDown())
            SnapLineAngle(start, point);
        if (m_pSnap) {
            m_pSnap->GridSnapPoint(point);
            if (int rc = m_pSnap->SketchSnap(&navs, &tool, point))
                return rc;
        }
        CTabletPoint view = point;
        UnTranslate(view);
        CCursorHost::Get().RenderLineProxy(gCRPoint{view.x, view.y}, 1);
        SetUIData(kIdStrokePoint, &view, sizeof view);
        m_rCurrentPressure = point.pressure;
        last = point;
        CAppBase::m_pApp->LoopHeart(1);
    } while (services.ButtonDown());
    return kErrNone;
}

int CCanvas::PaintLine(CStrokeTool& tool, CLayerNavs& navs, const CTabletPoint& start, const CTabletPoint& end)
{
    tool.SetSymmetrySegment(0);
    CTabletPoint point = start;
    int rc = tool.ToolDown(this, &navs, point);
    bool stopped = rc != kErrNone;
    for (int i = 1; i < kLineSteps && !stopped; ++i) {
        point = Along(start, end, float(i) / float(kLineSteps));
        rc = tool.ToolMove(this, &navs, point, 0);
        stopped = rc != kErrNone || EscapeHeld();
    }
    const CTabletPoint tailStart = Along(start, end, float(kLineSteps - 1) / float(kLineSteps));
    const float tail = std::hypot(end.x - tailStart.x, end.y - tailStart.y);
    const int n = int(tail) / kTailSpacing + 2;
    for (int k = 1; k < n && !stopped; ++k) {
        point = Along(tailStart, end, float(k) / float(n));
        rc = tool.ToolMove(this, &navs, point, 0);
        stopped = rc != kErrNone || EscapeHeld();
    }
    if (rc)
        return EndStroke(rc);
    point = end;
    rc = tool.ToolUp(this, &navs, point);
    CAppBase::m_pApp->LoopHeart(1);
    const int closed = EndProtect();
    SetBackboneData(kIdLayerChanged, nullptr, -1);
    m_fStrokeInProgress = 0;
    if (rc)
        return rc;
    if (m_pSnap)
        m_pSnap->ResetCurrentSnapPoint();
    return closed;
}
