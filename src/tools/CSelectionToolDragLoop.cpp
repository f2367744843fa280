// A press with the selection tool's shapes: the modal drag that draws a box,
// an outline or a wand click, or moves the selection pressed inside; and the
// polygon's rubber band while the pointer hovers between clicks.
#include "tools/CSelectionTool.h"
#include "app/AppStrings.h"
#include "app/CCursorHost.h"
#include "tools/StrokeMaths.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasSnap.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionUtils.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kKeySpace = 143, kKeyEscape = 27;
// A step this far (view pixels) is a drag; a polygon click this near its first corner closes it.
constexpr float kDragPixels = 4;
// A press and release this near each other are a click that may become a double click.
constexpr float kClickPixels = 3;
constexpr uint32_t kDoubleClickMs = 500;
// A mask value below this is selected enough for a press to grab the selection.
constexpr uint32_t kGrabBelow = 0x7f00;
constexpr int kIdStrokeStart = int(0xFF000010), kIdStrokeMoved = int(0xFF00000F), kIdStrokeEnded = int(0xFF000011);

gCRPoint ToView(const CCanvas& canvas, gCRPoint p)
{
    CTabletPoint sample;
    sample.x = p.x, sample.y = p.y;
    canvas.UnTranslate(sample);
    return gCRPoint{sample.x, sample.y};
}

// The pointer's snapped view position; its canvas position before snapping
// goes to canvasPoint.
gCRPoint ReadPoint(CCanvas& canvas, CTabletServices& services, gCRPoint& canvasPoint)
{
    CTabletPoint sample;
    (void)services.GetPoint(sample);
    const gCPoint offset = canvas.WidgetSampleOffset();
    sample.x += float(offset.x);
    sample.y += float(offset.y);
    canvas.Translate(sample);
    canvasPoint = gCRPoint{sample.x, sample.y};
    gCRPoint snapped = canvasPoint;
    if (canvas.Snap())
        canvas.Snap()->GridSnap(snapped);
    return ToView(canvas, snapped);
}

// Shift adds, Alt subtracts, both intersect, while a selection is in force.
int32_t ModeOfModifiers(int32_t toolMode)
{
    const CAppBase& app = *CAppBase::m_pApp;
    const int shift = app.IsShiftKeyDown(), alt = app.IsAltKeyDown();
    if (shift && alt)
        return CSelectionTool::kIntersect;
    if (shift)
        return CSelectionTool::kAdd;
    return alt ? int32_t(CSelectionTool::kSubtract) : toolMode;
}

bool PressInsideSelection(const CCanvas& canvas, gCRPoint canvasPoint)
{
    CImNav16 mask(canvas.MaskImage());
    if (!mask.m_pData)
        return false;
    const long x = std::lround(canvasPoint.x), y = std::lround(canvasPoint.y);
    if (x < 0 || y < 0 || x >= mask.m_nWidth || y >= mask.m_nHeight)
        return false;
    return mask.Row(int32_t(y))[x] < kGrabBelow;
}

// The outline on the screen, which the cursor host keeps and draws.
CCursorHost& Cursor()
{
    return CCursorHost::Get();
}

const gCArray<gCRPoint>& Proxy()
{
    return Cursor().LineProxy();
}

// Appends the point to the outline: 0, or 5 when it cannot be stored.
int AddToOutline(gCRPoint point)
{
    const int count = Proxy().GetSize();
    Cursor().AddLineProxyPoint(point, 1);
    return Proxy().GetSize() > count ? kErrNone : kErrOutOfMemory;
}

bool Cancelled()
{
    return CAppBase::m_pApp->RButtonDown() || CAppBase::m_pApp->IsKeyDown(kKeyEscape);
}

float SignOf(float v)
{
    return v < 0 ? -1.0f : 1.0f;
}

// Puts the tool's mode and the marquee's pan back on every way out.
class CModeRestorer {
public:
    explicit CModeRestorer(CSelectionTool& tool) : m_Tool(tool), m_nMode(tool.m_nAdditionMode) {}
    ~CModeRestorer()
    {
        CSelectionUtils::m_ptPanSelection = gCPoint{0, 0};
        m_Tool.m_nAdditionMode = m_nMode;
    }
    CModeRestorer(const CModeRestorer&) = delete;
    CModeRestorer& operator=(const CModeRestorer&) = delete;

private:
    CSelectionTool& m_Tool;
    int32_t m_nMode;
};

// One press's loop state.
class CDragLoop {
public:
    CDragLoop(CSelectionTool& tool, CCanvas& canvas, CTabletServices& services)
        : m_Tool(tool), m_Canvas(canvas), m_Services(services), m_pBackdrop(CSelectionUtils::BackdropOf(&canvas))
    {
    }
    int Run();

private:
    void Prepare();
    int ClosePolygon(bool putLastOnFirst);
    void Loop();
    bool Step(gCRPoint pv, gCRPoint c);
    void DrawBox(gCRPoint pv);
    void DrawRectangle();
    void Pan(gCRPoint pan);
    int Finish();
    int FinishPolygon();

    CSelectionTool& m_Tool;
    CCanvas& m_Canvas;
    CTabletServices& m_Services;
    CHFMBackdrop* m_pBackdrop;
    gCRPoint m_P0, m_P0c, m_Anchor, m_Last, m_BoxA, m_BoxB;
    int32_t m_nMode = CSelectionTool::kReplace;
    bool m_fHeld = false, m_fMoving = false, m_fStarted = false, m_fDragged = false, m_fCancelled = false;
};

int CDragLoop::Run()
{
    if (m_Canvas.Snap())
        m_Canvas.Snap()->ResetCurrentSnapPoint();
    m_P0 = ReadPoint(m_Canvas, m_Services, m_P0c);
    m_Last = m_Anchor = m_BoxA = m_BoxB = m_P0;
    Prepare();
    const int32_t shape = m_Tool.m_nShape;
    if (shape == CSelectionTool::kPolygon && Proxy().GetSize() >= 3 && Distance(m_P0, m_Tool.m_ptLastCornerClick) < kDragPixels &&
        m_Tool.m_timDoubleClick.ElapsedMilliSeconds() < kDoubleClickMs)
        return ClosePolygon(false);
    if (!m_fMoving && shape == CSelectionTool::kWand)
        return m_Tool.SetSelection(m_P0, m_P0);
    (void)m_Tool.SetUIData(kIdStrokeStart, &m_Tool, 0);
    if (shape != CSelectionTool::kPolygon || Proxy().GetSize() == 0)
        if (int rc = Cursor().PrepareForLineProxy(m_P0))
            return rc;
    m_fStarted = shape == CSelectionTool::kPolygon || shape == CSelectionTool::kWand;
    m_fDragged = shape == CSelectionTool::kPolygon && Proxy().GetSize() >= 2;
    Loop();
    (void)m_Tool.SetBackboneData(kIdStrokeEnded, &m_Tool, -1);
    if (m_Canvas.Snap())
        m_Canvas.Snap()->ResetCurrentSnapPoint();
    return Finish();
}

void CDragLoop::Prepare()
{
    m_nMode = m_Tool.m_nAdditionMode;
    bool inside = false;
    if (m_Canvas.m_fHasSelectionMask) {
        m_nMode = ModeOfModifiers(m_nMode);
        m_fHeld = CAppBase::m_pApp->IsShiftKeyDown() || CAppBase::m_pApp->IsAltKeyDown();
        inside = PressInsideSelection(m_Canvas, m_P0c);
    }
    m_Tool.m_nAdditionMode = m_nMode;
    CSelectionUtils::m_ptPanSelection = gCPoint{0, 0};
    m_fMoving = inside && m_nMode == CSelectionTool::kReplace &&
                !(m_Tool.m_nShape == CSelectionTool::kPolygon && Proxy().GetSize() > 2);
}

// Ends the outline on its first point (exactly), writes it and drops it.
int CDragLoop::ClosePolygon(bool putLastOnFirst)
{
    const gCRPoint first = Proxy()[0];
    int rc = kErrNone;
    if (putLastOnFirst)
        Cursor().ChangeLineProxyPoint(Proxy().GetSize() - 1, first, 1);
    else
        rc = AddToOutline(first);
    if (!rc)
        rc = m_Tool.SetSelection(first, first);
    Cursor().RemoveLineProxy(1);
    return rc;
}

void CDragLoop::Loop()
{
    do {
        if (m_fHeld && !CAppBase::m_pApp->IsShiftKeyDown() && !CAppBase::m_pApp->IsAltKeyDown())
            m_fHeld = false;
        gCRPoint c;
        const gCRPoint pv = ReadPoint(m_Canvas, m_Services, c);
        if (Step(pv, c))
            m_fCancelled = Cancelled();
        CAppBase::m_pApp->LoopHeart(1);
    } while (!m_fCancelled && m_Services.ButtonDown());
}

// One pass: false while the drag is still inside the press zone.
bool CDragLoop::Step(gCRPoint pv, gCRPoint c)
{
    gCRPoint pan{0, 0};
    if (m_fMoving) {
        const gCRPoint to = ToView(m_Canvas, c), from = ToView(m_Canvas, m_P0c);
        pan = gCRPoint{to.x - from.x, to.y - from.y};
    }
    const gCPoint wholePan{int32_t(std::lround(pan.x)), int32_t(std::lround(pan.y))};
    if (pv.x == m_Last.x && pv.y == m_Last.y &&
        (!m_fMoving || (wholePan.x == CSelectionUtils::m_ptPanSelection.x && wholePan.y == CSelectionUtils::m_ptPanSelection.y)))
        return true;
    const bool far = Distance(pv, m_Last) >= kDragPixels;
    if (!m_fStarted) {
        if (!far)
            return false;
        m_fStarted = true;
    }
    m_fDragged = m_fDragged || far;
    switch (m_fMoving ? -1 : m_Tool.m_nShape) {
    case -1: Pan(pan); break;
    case CSelectionTool::kRectangle:
    case CSelectionTool::kEllipse: DrawBox(pv); break;
    case CSelectionTool::kPolygon: Cursor().RenderLineProxy(pv, 1); break;
    default: (void)AddToOutline(pv); break;
    }
    m_Last = pv;
    (void)m_Tool.SetUIData(kIdStrokeMoved, &pv, sizeof pv);
    return true;
}

void CDragLoop::Pan(gCRPoint pan)
{
    (void)CSelectionUtils::InvalidateMarquee(&m_Canvas, m_pBackdrop, 0, 0);
    CSelectionUtils::m_ptPanSelection = gCPoint{int32_t(std::lround(pan.x)), int32_t(std::lround(pan.y))};
    (void)CSelectionUtils::InvalidateMarquee(&m_Canvas, m_pBackdrop, 0, 1);
}

// The box from the anchor to the pointer: the space bar carries the anchor
// along, Shift squares it and Alt centres it unless they chose the mode.
void CDragLoop::DrawBox(gCRPoint pv)
{
    const CAppBase& app = *CAppBase::m_pApp;
    gCRPoint b = pv;
    const gCRPoint a0 = m_Anchor;
    if (app.IsKeyDown(kKeySpace))
        m_Anchor = gCRPoint{m_Anchor.x + pv.x - m_Last.x, m_Anchor.y + pv.y - m_Last.y};
    if (!m_fHeld && app.IsShiftKeyDown()) {
        const float side = std::min(std::fabs(pv.x - a0.x), std::fabs(pv.y - a0.y));
        b = gCRPoint{a0.x + SignOf(pv.x - a0.x) * side, a0.y + SignOf(pv.y - a0.y) * side};
    }
    gCRPoint a = m_Anchor;
    if (!m_fHeld && app.IsAltKeyDown())
        a = gCRPoint{2 * m_Anchor.x - b.x, 2 * m_Anchor.y - b.y};
    m_BoxA = gCRPoint{std::min(a.x, b.x), std::min(a.y, b.y)};
    m_BoxB = gCRPoint{std::max(a.x, b.x), std::max(a.y, b.y)};
    if (m_Tool.m_nShape == CSelectionTool::kRectangle)
        DrawRectangle();
    else
        Cursor().RenderCircleProxy(m_BoxA, m_BoxB, 1);
}

void CDragLoop::DrawRectangle()
{
    if (m_BoxA.x == m_BoxB.x && m_BoxA.y == m_BoxB.y)
        return;
    const gCRPoint corners[5] = {
        m_BoxA, {m_BoxA.x, m_BoxB.y}, m_BoxB, {m_BoxB.x, m_BoxA.y}, m_BoxA};
    Cursor().RemoveLineProxy(0);
    for (int i = 0; i < 5; ++i)
        Cursor().AddLineProxyPoint(corners[i], i == 4);
}

int CDragLoop::Finish()
{
    const int32_t shape = m_Tool.m_nShape;
    if (m_fCancelled && m_fMoving && m_fDragged && m_fStarted) {
        Cursor().RemoveLineProxy(1);
        Pan(gCRPoint{0, 0});
        return kErrNone;
    }
    if (!m_fDragged || !m_fStarted || m_fCancelled) {
        if (shape == CSelectionTool::kEllipse)
            Cursor().RemoveCircleProxy(m_BoxA, m_BoxB, 1);
        else if (!m_fStarted)
            Cursor().RemoveLineProxy(1);
        // A click without a drag in replace mode clears the selection, which
        // a recording keeps as the command that does the same.
        if (!m_fDragged && m_nMode == CSelectionTool::kReplace) {
            const bool had = m_Canvas.m_fHasSelectionMask != 0;
            const int rc = CSelectionUtils::DeselectAll(&m_Canvas);
            if (rc == kErrNone && had && m_Tool.m_pRecorder && m_Tool.m_pRecorder->Recording())
                (void)m_Tool.m_pRecorder->ScriptCommandFields(TextOf(u"\tCommandID: Deselect All"));
            return rc;
        }
        return kErrNone;
    }
    if (m_fMoving) {
        Cursor().RemoveLineProxy(1);
        const gCRPoint pan{float(CSelectionUtils::m_ptPanSelection.x), float(CSelectionUtils::m_ptPanSelection.y)};
        const gCRPoint move = CSelectionUtils::CanvasMove(m_Canvas, pan);
        const int rc = CSelectionUtils::PanSelection(&m_Canvas, m_pBackdrop, pan, 0, 1);
        // A recording keeps the move in canvas pixels, whatever the view.
        if (rc == kErrNone && (move.x != 0 || move.y != 0) && m_Tool.m_pRecorder && m_Tool.m_pRecorder->Recording())
            (void)m_Tool.m_pRecorder->ScriptSelectionPan(move);
        return rc;
    }
    int rc = kErrNone;
    switch (shape) {
    case CSelectionTool::kPolygon: return FinishPolygon();
    case CSelectionTool::kFreehand: return ClosePolygon(false);
    case CSelectionTool::kEllipse:
        Cursor().RemoveCircleProxy(m_BoxA, m_BoxB, 1);
        return m_Tool.SetSelection(m_BoxA, m_BoxB);
    default: rc = m_Tool.SetSelection(m_BoxA, m_BoxB); break;
    }
    Cursor().RemoveLineProxy(1);
    return rc;
}

// A click near the first corner closes the polygon; any other fixes a corner.
int CDragLoop::FinishPolygon()
{
    m_Tool.m_ptLastCornerClick = gCRPoint{-1e23f, -1e23f};
    if (Proxy().GetSize() >= 3 && Distance(m_Last, Proxy()[0]) < kDragPixels)
        return ClosePolygon(true);
    if (int rc = AddToOutline(m_Last))
        return rc;
    if (Distance(m_Last, m_Anchor) < kClickPixels) {
        m_Tool.m_ptLastCornerClick = m_Anchor;
        m_Tool.m_timDoubleClick.StartTimer();
    }
    return kErrNone;
}

} // namespace

int CSelectionTool::HandleCanvasDragLoop(CCanvas* pCanvas)
{
    if (m_nShape == kBrush)
        return kErrNotImplemented;
    if (SilentCopy())
        return kErrNone;
    if (!pCanvas)
        pCanvas = ActiveCanvas();
    CTabletServices* services = CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
    if (!pCanvas || !services)
        return kErrBadParam;
    m_pCanvas = pCanvas;
    CModeRestorer restore(*this);
    return CDragLoop(*this, *pCanvas, *services).Run();
}

int CSelectionTool::HandleCanvasMoveLoop(CCanvas* pCanvas)
{
    if (m_nShape != kPolygon || SilentCopy() || !pCanvas || Proxy().GetSize() == 0)
        return kErrNone;
    CTabletServices* services = CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
    if (CAppBase::m_pApp && CAppBase::m_pApp->RButtonDown()) {
        Cursor().RemoveLineProxy(1);
        return kErrNone;
    }
    if (!services)
        return kErrNone;
    gCRPoint canvasPoint;
    const gCRPoint pv = ReadPoint(*pCanvas, *services, canvasPoint);
    if (pCanvas->Snap())
        pCanvas->Snap()->ResetCurrentSnapPoint();
    Cursor().RenderLineProxy(pv, 1);
    return kErrHandled;
}
