// A press on the canvas widget: what it does, and the stroke's modal loop.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasPressHook.h"
#include "canvas/CCanvasSnap.h"
#include "canvas/CCanvasTracing.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/CanvasPressSupport.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/CPressNavs.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CXFormOverlayManager.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

using namespace canvaspress;

// The undo kinds of a layer's first use.
constexpr int kLayerUndoPaint = 0, kLayerUndoText = 4, kLayerUndoStickers = 5;

// One press at a time: a press that arrives while another runs is ignored.
int32_t g_fPressBusy = 0;
// Where the press under way landed on the canvas's widget.
gCPoint g_ptPress{0, 0};

CCanvasPressHook* g_pPressHook = nullptr;

class CPressBusy {
public:
    CPressBusy() { g_fPressBusy = 1; }
    ~CPressBusy() { g_fPressBusy = 0; }
    CPressBusy(const CPressBusy&) = delete;
    CPressBusy& operator=(const CPressBusy&) = delete;
};

} // namespace

void CCanvasPressHook::Install(CCanvasPressHook* hook) { g_pPressHook = hook; }

CCanvasPressHook* CCanvasPressHook::Current() { return g_pPressHook; }

int CCanvas::CanvasLDown(void* user, CWidget* widget, CWidget*& capture, gCPoint& point)
{
    return static_cast<CCanvas*>(user)->Press(widget, capture, point);
}

int CCanvas::CanvasLUp(void*, CWidget* widget, CWidget*& capture, gCPoint&)
{
    if (EarlyPress() || Services())
        capture = widget;
    return kErrNone;
}

int CCanvas::Press(CWidget* widget, CWidget*& capture, gCPoint& point)
{
    if (EarlyPress()) {
        capture = widget;
        return kErrNone;
    }
    if (g_fPressBusy)
        return kErrNone;
    // The transform overlay lies over everything else on the view.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current()) {
        CPressBusy busy;
        CWidget* taker = nullptr;
        if (const int rc = overlay->ViewPress(*this, point, taker); rc || taker) {
            capture = widget;
            return rc;
        }
    }
    if (PressTakenByHook(point))
        return kErrNone;
    if (m_pSnap && m_pSnap->PressOnAids(*this, point)) {
        capture = widget;
        ToolViewLoop(false, [this](gCPoint, gCPoint pointer, gCPoint) {
            m_pSnap->DragAids(*this, pointer);
            return true;
        });
        m_pSnap->ReleaseAids(*this);
        return kErrNone;
    }
    CPressBusy busy;
    m_rCurrentPressure = 0.75f;
    CStrokeTool* tool = m_pCurrentTool;
    CTabletServices* services = Services();
    if (!services)
        return kErrNone;
    m_fStopStroke = 0;
    CTabletServices::CTabletQueueFlusher flusher(services);
    if (int rc = EnsureLayerSafeForTool(tool, capture, point))
        return rc == kErrHandled ? kErrNone : rc;
    CLayerBase* startLayer = m_LayerManager.ActiveLayer();
    capture = widget;
    m_fRightButtonEnabled = 0;
    // With the space bar the left button drags the view as the right one does.
    if (CAppBase::m_pApp->IsKeyDown(kKeySpace)) {
        m_fRightButtonEnabled = 1;
        return RightDown(widget, capture);
    }
    // The sampling key samples colour; with Control as well it would call up
    // the floating colour picker, which this program does not have.
    if (CAppBase::m_pApp->IsKeyDown(m_nSampleKey) && tool->Type() != CStrokeTool::kTypeSelection &&
        tool->Type() != CStrokeTool::kTypeClone) {
        const int rc = CAppBase::m_pApp->IsCtrlKeyDown() ? kErrNone : HandleCanvasSampleLoop();
        m_fRightButtonEnabled = 1;
        return rc;
    }
    g_ptPress = point;
    const int rc = PressWithTool(*services, *tool, *startLayer);
    m_pToolInUse = nullptr;
    m_fRightButtonEnabled = 1;
    return rc;
}

int CCanvas::PressWithTool(CTabletServices& services, CStrokeTool& current, CLayerBase& startLayer)
{
    switch (current.Type()) {
    case CStrokeTool::kTypeSampler:
        return HandleCanvasSampleLoop();
    case CStrokeTool::kTypeMove: {
        if (startLayer.m_fPreservePosition || startLayer.m_fLockAll)
            return Notice(kIdNoticeLocked);
        const int rc = DragCanvas(&current);
        return rc == kErrHandled ? kErrNone : rc;
    }
    case CStrokeTool::kTypeRotate:
        return HandleCanvasRotationLoop(&current);
    case CStrokeTool::kTypeZoom:
        return HandleCanvasZoomLoop(&current);
    case CStrokeTool::kTypeSelection:
        // The selection's shapes run their own drag; its brush paints as a stroke.
        if (const int rc = current.HandleCanvasDragLoop(this); rc != kErrNotImplemented)
            return rc;
        break;
    default:
        break;
    }
    CStrokeTool* tool = &current;
    if (tool->Type() != CStrokeTool::kTypeSelection && tool->Type() != CStrokeTool::kTypeWarp) {
        // The eraser end of the stylus erases, for this stroke only.
        if (CTabletPoint::m_fInverted && m_pEraserTool)
            tool = m_pEraserTool;
        CTabletServices::m_rLocalWeight = std::clamp(tool->ToolWeight(), 0.0f, 1.0f);
    }
    m_pToolInUse = tool;
    int rc = kErrNone;
    CLayer* layer = LayerForStroke(*tool, rc);
    if (!layer)
        return rc;
    if (!startLayer.CanBeChanged())
        return Notice(kIdNoticeLocked);
    // Control (or a tool that always drags a line) draws a straight line, Shift sizes the tool.
    if (CAppBase::m_pApp->IsCtrlKeyDown() || tool->DrawsLineOnPress())
        return HandleLineDrawLoop(tool, layer);
    if (CAppBase::m_pApp->IsShiftKeyDown())
        return HandleBrushScaleLoop();
    CPressNavs navs;
    if ((rc = navs.Build(*this, *layer)))
        return rc;
    // A tracing image that lends its colours gives the stroke its colour under the press.
    if (const CCanvasTracing* tracing = TracingManager())
        if ((rc = tracing->CheckForCloneColour(g_ptPress)))
            return rc;
    return RunStroke(services, *tool, *navs.Navs());
}

CLayer* CCanvas::LayerForStroke(const CStrokeTool& tool, int& rc)
{
    CLayerBase* active = m_LayerManager.ActiveLayer();
    if (!active)
        return nullptr;
    const int32_t type = tool.Type(), kind = active->LayerType();
    if ((kind == CLayerBase::kSticker && type == CStrokeTool::kTypePaletteKnife) ||
        (kind == CLayerBase::kText && (type == CStrokeTool::kTypePaletteKnife || type == CStrokeTool::kTypeEraser))) {
        rc = Notice(kIdNoticeWrongLayer);
        return nullptr;
    }
    const bool usable = kind == CLayerBase::kPaint ||
                        (kind == CLayerBase::kSticker && ((type == CStrokeTool::kTypeStickerSpray && tool.PlacesStickers()) ||
                                                          type == CStrokeTool::kTypeEraser));
    if (!usable) {
        if ((rc = m_LayerManager.AddPaintLayerAboveActive()))
            return nullptr;
        if (m_pUndo && (rc = m_pUndo->LayerAutoAdded(m_LayerManager.ClampedActiveIndex(), CLayerBase::kPaint)))
            return nullptr;
        active = m_LayerManager.ActiveLayer();
    }
    if (!active->m_fEffectivelyVisible)
        rc = Notice(kIdNoticeHidden);
    else if (m_fSelectionEmpty)
        rc = Notice(kIdNoticeBlocked);
    else if (!active->CanBeChanged())
        rc = Notice(kIdNoticeLocked);
    else if (CLayer* layer = dynamic_cast<CLayer*>(active); layer && m_LayerManager.TemporaryMaskLayer() &&
             layer->m_Cells.Width() == m_nWidth && layer->m_Cells.Height() == m_nHeight)
        return layer;
    return nullptr;
}

int CCanvas::ReadSample(CTabletServices& services, CTabletPoint& point, gCPoint offset) const
{
    point = CTabletPoint{};
    point.pressure = 1.0f;
    const int mouse = services.GetPoint(point);
    point.direction -= m_rRotation;
    point.x += float(offset.x);
    point.y += float(offset.y);
    return mouse;
}

bool CCanvas::PressTakenByHook(gCPoint widgetPoint)
{
    if (!g_pPressHook)
        return false;
    // The pen's pressure and tilt as the tablet has them, at the pressed point.
    CTabletPoint point;
    point.pressure = 1.0f;
    if (CTabletServices* services = Services(); services && ReadSample(*services, point, gCPoint{0, 0}))
        point.pressure = 1.0f;
    point.x = float(widgetPoint.x);
    point.y = float(widgetPoint.y);
    Translate(point);
    return g_pPressHook->CanvasPressed(*this, point);
}

int CCanvas::EndStroke(int rc)
{
    const int end = EndProtect();
    m_fStrokeInProgress = 0;
    // A live paint session sends the painted blocks on.
    if (!rc)
        (void)SetBackboneData(int(kCanvasLayerPainted), nullptr, 0);
    return rc ? rc : end;
}

int CCanvas::RunStroke(CTabletServices& services, CStrokeTool& tool, CLayerNavs& navs)
{
    const int32_t type = tool.Type();
    m_fStrokeInProgress = 1;
    services.SetStrokeFlag(1);
    CTabletPoint point;
    if (ReadSample(services, point, WidgetSampleOffset()))
        point.pressure = Pressure(type, 1);
    Translate(point);
    if (type == CStrokeTool::kTypePencil)
        tool.SetReversed(0);
    int rc = SetUIData(kIdStrokeStart, this, 0);
    if (!rc)
        rc = StartProtect(StrokeUndoKind(tool, *navs.m_pLayer));
    if (rc) {
        m_fStrokeInProgress = 0;
        return rc;
    }
    tool.SetSymmetrySegment(0);
    // A new stroke forgets the last one's snap; its first point snaps too.
    if (m_pSnap) {
        m_pSnap->ResetCurrentSnapPoint();
        m_pSnap->GridSnapPoint(point);
    }
    if (m_pSnap && (rc = m_pSnap->StrokeDown(*this, &navs, tool, point)))
        return EndStroke(rc);
    if ((rc = tool.ToolDown(this, &navs, point)))
        return EndStroke(rc);

    const gCPoint offset = WidgetSampleOffset();
    do {
        if (ReadSample(services, point, offset))
            point.pressure = Pressure(type, 0);
        SetUIData(kIdStrokePoint, &point, sizeof point);
        Translate(point);
        m_rCurrentPressure = point.pressure;
        if (m_pSnap && (rc = m_pSnap->StrokeMove(*this, &navs, point)))
            return EndStroke(rc);
        if ((rc = tool.ToolMove(this, &navs, point, 1)))
            return EndStroke(rc);
        CAppBase::m_pApp->LoopHeart(1);
    } while (services.ButtonDown() && !m_fStopStroke);

    if (ReadSample(services, point, WidgetSampleOffset()) || type == CStrokeTool::kTypePencil)
        point.pressure = m_rCurrentPressure;
    Translate(point);
    m_rCurrentPressure = point.pressure;
    rc = m_pSnap ? m_pSnap->StrokeUp(*this, &navs, point) : kErrNone;
    const int up = tool.ToolUp(this, &navs, point);
    rc = rc ? rc : up;
    const int end = EndProtect();
    SetBackboneData(kIdLayerChanged, nullptr, -1);
    m_fStrokeInProgress = 0;
    return rc ? rc : end;
}

int CCanvas::EnsureLayerSafeForTool(CStrokeTool* tool, CWidget*& capture, gCPoint& point)
{
    CLayerBase* layer = m_LayerManager.ActiveLayer();
    if (!tool || !layer)
        return kErrHandled;
    if (int rc = EnsureFreshLayerSafe(*tool, *layer))
        return rc;
    const int32_t type = tool->Type();
    const bool viewTool =
        type == CStrokeTool::kTypeMove || type == CStrokeTool::kTypeRotate || type == CStrokeTool::kTypeZoom;
    // On a sticker layer these tools drag the sticker under the press, else the view.
    if (viewTool && layer->LayerType() == CLayerBase::kSticker && tool->ActsOnView())
        return layer->Translation(uint32_t(type));
    if (type == CStrokeTool::kTypeMove)
        if (int rc = MoveToolPress(*tool, point))
            return rc;
    // The sticker spray keeps its stickers as objects on a sticker layer;
    // another kind of layer gets one above it.
    if (type == CStrokeTool::kTypeStickerSpray && tool->PlacesStickers() && layer->LayerType() != CLayerBase::kSticker) {
        if (!layer->CanBeChanged()) {
            Notice(kIdNoticeLocked);
            return kErrHandled;
        }
        return m_LayerManager.ProcessData(int(kLayerMsgAddAutomatic), this, CLayerBase::kSticker, 1);
    }
    // A text layer takes the press first; the text tool makes one.
    if (layer->LayerType() == CLayerBase::kText) {
        if (!layer->CanBeChanged()) {
            Notice(kIdNoticeLocked);
            return kErrHandled;
        }
        return HandleTextToolLoop(layer, capture, point);
    }
    return tool->Type() == CStrokeTool::kTypeText ? HandleTextToolLoop(nullptr, capture, point) : kErrNone;
}

int CCanvas::EnsureFreshLayerSafe(const CStrokeTool& tool, CLayerBase& layer)
{
    if (!layer.m_fFreshLayer)
        return kErrNone;
    if (!layer.CanBeChanged()) {
        Notice(kIdNoticeLocked);
        return kErrHandled;
    }
    const int32_t type = tool.Type();
    if (type == CStrokeTool::kTypeMove || type == CStrokeTool::kTypeSelection || type == CStrokeTool::kTypeSampler ||
        type == CStrokeTool::kTypeEraser)
        return kErrNone;
    // A sticker layer is added above a fresh layer of another kind for the
    // spray's stickers; the fresh layer stays fresh.
    if (type == CStrokeTool::kTypeStickerSpray && tool.PlacesStickers() && layer.LayerType() != CLayerBase::kSticker)
        return kErrNone;
    const int kind = type == CStrokeTool::kTypeStickerSpray && tool.PlacesStickers() ? kLayerUndoStickers
                     : type == CStrokeTool::kTypeText                                 ? kLayerUndoText
                                                                                      : kLayerUndoPaint;
    if (m_pUndo)
        if (int rc = m_pUndo->ProtectLayer(m_LayerManager.ClampedActiveIndex(), kind))
            return rc;
    layer.m_fFreshLayer = 0;
    return kErrNone;
}

gCPoint CCanvas::WidgetSampleOffset() const
{
    gCPoint offset;
    if (m_pCanvasWidget)
        m_pCanvasWidget->BackdropToLocal(offset);
    return offset;
}
