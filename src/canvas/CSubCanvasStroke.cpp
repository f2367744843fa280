// The sub-canvas panel's stroke on the document canvas, driven by the
// panel's events.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasSnap.h"
#include "canvas/CReferenceWindow.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CSubCanvasReference.h"
#include "canvas/CanvasStrokeSteps.h"
#include "base/CTimer.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

using namespace canvaspress;

// The canvas's own current tool wins; the backbone's is asked only when the canvas has none. The
// result may still be null, and LButtonDown then starts no stroke.
CStrokeTool* CurrentToolOf(CCanvas& canvas)
{
    return canvas.CurrentTool() ? canvas.CurrentTool() : BackboneCurrentTool();
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
gCPoint Rounded(const gCRPoint& p)
{
    return gCPoint{int32_t(std::lround(p.x)), int32_t(std::lround(p.y))};
}

// The panel's points are the stroke's: the tool must not read the pointer
// through the document canvas's own view, which maps it elsewhere.
class CNoPoll {
public:
    // SetStylusPoll hands back the earlier setting, which the destructor restores on every way out
    // of the scope. The tool is held by reference and must outlive the guard.
    explicit CNoPoll(CStrokeTool& tool) : m_Tool(tool), m_nWas(tool.SetStylusPoll(0)) {}
    ~CNoPoll() { (void)m_Tool.SetStylusPoll(m_nWas); }
    CNoPoll(const CNoPoll&) = delete;
    CNoPoll& operator=(const CNoPoll&) = delete;

private:
    CStrokeTool& m_Tool;
    int m_nWas;
};

} // namespace

// Whatever nonzero result Build gives is reported as kPressNoLayer. m_pDocCanvas is used
// unchecked, so callers test it first.
int CSubCanvasReference::BuildNavs(CPressNavs& navs, CLayer& layer)
{
    return navs.Build(*m_pDocCanvas, layer) ? int(CScrapCanvas::kPressNoLayer) : int(kErrNone);
}

int CSubCanvasReference::LButtonDown(const gCRPoint& p)
{
    if (!m_pDocCanvas || EarlyPress() || !Services())
        return kErrNone;
    CQueueFlush flush(Services());
    CCanvas& canvas = *m_pDocCanvas;
    CStrokeTool* tool = CurrentToolOf(canvas);
    if (canvas.Snap())
        canvas.Snap()->ResetCurrentSnapPoint();
    CWidget* capture = nullptr;
    // Only the layer check gets the rounded point; StartStroke receives p itself, so the stroke
    // keeps its fractional position.
    gCPoint at = Rounded(p);
    if (const int rc = canvas.EnsureLayerSafeForTool(tool, capture, at))
        return rc == kErrHandled ? kErrNone : rc;
    // One stroke at a time on the canvas, from the panel or its own widget.
    if (canvas.StrokeInProgress() || !tool)
        return kErrNone;
    // Stays off for the whole stroke. A press that fails below turns it on again here, a started
    // stroke leaves that to EndStroke.
    canvas.SetRightButtonEnabled(0);
    int rc = DecideStrokePress(tool, true, [&canvas] { return canvas.EraserTool(); });
    // A layer refused with its notice ends the press with the notice's answer.
    CLayer* layer = nullptr;
    // From here each step runs only while rc is 0, and every failure falls through to the cleanup
    // at the end.
    if (!rc && !canvas.LayerManager().ActiveLayer())
        rc = CScrapCanvas::kPressNoLayer;
    if (!rc && (layer = canvas.LayerForStroke(*tool, rc))) {
        canvas.SetToolInUse(tool);
        rc = StartStroke(*tool, *layer, p);
        if (!rc) {
            flush.Keep();
            return kErrNone;
        }
    }
    canvas.SetToolInUse(nullptr);
    canvas.SetRightButtonEnabled(1);
    return rc;
}

// Begins the stroke in a fixed order: navs, stroke flags, undo record, ToolDown, then a first move
// at the same point. On an error the caller resets the tool in use and the right button.
int CSubCanvasReference::StartStroke(CStrokeTool& tool, CLayer& layer, const gCRPoint& p)
{
    CCanvas& canvas = *m_pDocCanvas;
    CPressNavs navs;
    // Built before any stroke state changes, so a failure here has nothing to take back.
    if (const int rc = BuildNavs(navs, layer))
        return rc;
    canvas.SetStrokeInProgress(1);
    Services()->SetStrokeFlag(1);
    CTabletPoint point = FirstStrokePoint(canvas, tool, p);
    (void)gCCmdTarget::SetUIData(kIdStrokeStart, &canvas, 0);
    if (CWidget* frame = m_pWindow ? m_pWindow->FrameWidget() : nullptr; frame && frame->Backdrop())
        (void)frame->Backdrop()->DoModal(frame);
    // The undo record must be open before ToolDown can paint. If it cannot be opened, the canvas
    // is released for the next press.
    if (const int rc = canvas.StartProtect(StrokeUndoKind(tool, layer))) {
        canvas.SetStrokeInProgress(0);
        return rc;
    }
    tool.SetSymmetrySegment(0);
    (void)tool.ToolDown(&canvas, navs.Navs(), point);
    // Both pointers must be set before MouseMove, which continues a stroke only when it finds
    // them.
    m_pStrokeTool = &tool;
    m_pStrokeLayer = &layer;
    (void)MouseMove(p);
    // Created after the first move, because a failing MouseMove drops the token. Heartbeat does
    // nothing without it.
    m_pStrokeToken = std::make_unique<uint8_t>(0);
    return kErrNone;
}

// Continues the stroke when tool, layer and a stroke in progress are all present; with a tool
// alone it hovers. The navs are built again for each move.
int CSubCanvasReference::MouseMove(const gCRPoint& p)
{
    if (!m_pDocCanvas)
        return kErrNone;
    CCanvas& canvas = *m_pDocCanvas;
    canvas.SetCurrentPressure(0.75f);
    if (!Services())
        return kErrNone;
    CQueueFlush flush(Services());
    int rc = kErrNone;
    if (m_pStrokeLayer && m_pStrokeTool && canvas.StrokeInProgress()) {
        CPressNavs navs;
        rc = BuildNavs(navs, *m_pStrokeLayer);
        if (!rc) {
            CNoPoll own(*m_pStrokeTool);
            rc = MoveStroke(canvas, *m_pStrokeTool, navs, p);
        }
        if (!rc) {
            flush.Keep();
            return kErrNone;
        }
    } else if (m_pStrokeTool) {
        rc = HoverStroke(canvas, *m_pStrokeTool, p);
    }
    // Reached by hovering and by a failed stroke move. Dropping the token stops the heartbeat's
    // repeats, but a stroke in progress stays open until LButtonUp ends it.
    m_pStrokeToken.reset();
    return rc;
}

int CSubCanvasReference::LButtonUp(const gCRPoint& p)
{
    // Ends the modal state StartStroke began, before any early return, and only if this frame is
    // the topmost modal one.
    if (CWidget* frame = m_pWindow ? m_pWindow->FrameWidget() : nullptr;
        frame && frame->Backdrop() && CBackdrop::TopModal() == frame)
        (void)frame->Backdrop()->EndModal();
    CQueueFlush flush(Services());
    m_pStrokeToken.reset();
    if (!m_pDocCanvas || !Services() || !m_pStrokeTool || !m_pStrokeLayer || !m_pDocCanvas->StrokeInProgress())
        return kErrNone;
    CCanvas& canvas = *m_pDocCanvas;
    CPressNavs navs;
    int rc = BuildNavs(navs, *m_pStrokeLayer);
    if (!rc) {
        CNoPoll own(*m_pStrokeTool);
        rc = ReleaseStroke(canvas, *m_pStrokeTool, navs, p);
    }
    // The stroke ends even when its last point cannot be painted: the
    // record is closed and the next press is free to start.
    const int end = EndStroke();
    // A painting error takes precedence over an error from closing the undo record.
    return rc ? rc : end;
}

int CSubCanvasReference::EndStroke()
{
    CCanvas& canvas = *m_pDocCanvas;
    canvas.SetStrokeInProgress(0);
    // Closes the record StartProtect opened. Its result is held back so the remaining cleanup runs
    // even when closing fails.
    const int rc = canvas.EndProtect();
    gCCmdTarget::SetBackboneData(kIdLayerChanged, &canvas, -1);
    m_pStrokeTool = nullptr;
    m_pStrokeLayer = nullptr;
    canvas.SetToolInUse(nullptr);
    canvas.SetRightButtonEnabled(1);
    if (canvas.Snap())
        canvas.Snap()->ResetCurrentSnapPoint();
    return rc;
}

int CSubCanvasReference::ButtonDown(gCPoint point)
{
    return FramePress(point, [this](const gCRPoint& p) { return LButtonDown(p); });
}

int CSubCanvasReference::ButtonUp(gCPoint point)
{
    // Capture is given up before the stroke check, so a release without a stroke lets go of it
    // too.
    m_fCaptured = 0;
    if (CAppBase::m_pApp)
        (void)CAppBase::m_pApp->LoopHeart(1);
    if (!m_pDocCanvas || !m_pDocCanvas->StrokeInProgress())
        return kErrNone;
    return LButtonUp(GetTranslatedLocation(point));
}

int CSubCanvasReference::MouseMove(gCPoint point)
{
    return MouseMove(GetTranslatedLocation(point));
}

// Repeats the move at the given point while a stroke is held. The flag keeps a beat that arrives
// during MouseMove from starting another.
int CSubCanvasReference::Heartbeat(gCPoint point)
{
    if (m_fInHeartbeat || !m_pStrokeToken || !m_pDocCanvas || !m_pDocCanvas->StrokeInProgress() || !m_pStrokeTool)
        return kErrNone;
    const uint64_t now = CTimer::MilliSeconds();
    if (now - m_nLastBeatMs <= kHeartbeatMs)
        return kErrNone;
    m_fInHeartbeat = 1;
    const int rc = MouseMove(GetTranslatedLocation(point));
    m_fInHeartbeat = 0;
    // The clock is read again after the move, so slow painting does not eat into the pause: a beat
    // begun at 1000 that takes 80 ms counts from 1080.
    m_nLastBeatMs = CTimer::MilliSeconds();
    return rc;
}
