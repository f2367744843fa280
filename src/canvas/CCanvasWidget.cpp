// The canvas's widget: finding it, its callbacks, and fitting the view to it.
#include "canvas/CCanvas.h"
#include "base/gRound.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CXFormOverlayManager.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CAppBase.h"
#include "framework/CBackdropBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// The id of the canvas widget in the main window's layout.
constexpr uint32_t kCanvasWidgetID = 5;

// A key while the canvas widget holds the keyboard: the transform overlay's,
// when it edits something on this canvas; else the window's.
int CanvasKeyDown(void* user, CWidget*, CWidget*& taker, uint32_t key)
{
    CXFormOverlayManager* overlay = CXFormOverlayManager::Current();
    return overlay ? overlay->ViewKey(*static_cast<CCanvas*>(user), key, taker) : kErrNone;
}

CWidget* CanvasWidgetOfMainWindow()
{
    CBackdropBase* backdrop = CAppBase::m_pMainWnd ? CAppBase::m_pMainWnd->Backdrop() : nullptr;
    CWidget* root = dynamic_cast<CWidget*>(backdrop);
    return root ? root->FindByID(kCanvasWidgetID) : nullptr;
}

} // namespace

int CCanvas::SetupCanvasWidget(CWidget* widget)
{
    if (!m_pCanvasWidget) {
        if (!widget)
            widget = CanvasWidgetOfMainWindow();
        if (!widget)
            return kErrBadParam;
        m_fViewDragging = 0;
        m_pCanvasWidget = widget;
        SetCanvasEventHandlers(widget);
        widget->SetVisibility(1, 0);
        return kErrNone;
    }
    if (CWidget* parent = m_pCanvasWidget->Parent(); parent && m_nWidth > 0 && m_nHeight > 0)
        FitView(*parent);
    return kErrNone;
}

gCRect CCanvas::FreeArea(CWidget& parent)
{
    // The interface may keep part of the parent (a bar along the top): the
    // area it leaves comes in backdrop coordinates, the parent's own
    // rectangle when nobody answers.
    const gCRect whole{0, 0, parent.Width(), parent.Height()};
    gCRect free{0, 0, 0, 0};
    (void)GetUIData(int(kCanvasFreeArea), &free, sizeof free);
    gCPoint origin{0, 0};
    parent.LocalToBackdrop(origin);
    const gCRect local{std::max(free.left - origin.x, whole.left), std::max(free.top - origin.y, whole.top),
                       std::min(free.right - origin.x, whole.right), std::min(free.bottom - origin.y, whole.bottom)};
    return local.left < local.right && local.top < local.bottom ? local : whole;
}

void CCanvas::FitView(CWidget& parent)
{
    // The canvas fits what the widget shows of the free area, centred on that area.
    const gCRect area = FreeArea(parent);
    const gCRect& widget = m_pCanvasWidget->Rect();
    const int32_t fitWidth = std::min(area.right, widget.right) - std::max(area.left, widget.left);
    const int32_t fitHeight = std::min(area.bottom, widget.bottom) - std::max(area.top, widget.top);
    const float fit = FitScale(std::max(fitWidth, 0), std::max(fitHeight, 0), m_nWidth, m_nHeight);
    SetRotation(0, 0);
    m_fMirrorH = 0;
    m_fMirrorV = 0;
    SetScale(fit, 0);
    // The scaled canvas centred in the free area, which need not share its
    // centre with the parent.
    const int32_t w = m_rcView.right - m_rcView.left, h = m_rcView.bottom - m_rcView.top;
    const int32_t left = ((area.left + area.right) >> 1) - RoundToInt(float(m_nWidth) * m_rScale * 0.5f);
    const int32_t top = ((area.top + area.bottom) >> 1) - RoundToInt(float(m_nHeight) * m_rScale * 0.5f);
    m_rcView = gCRect{left, top, left + w, top + h};
}

void CCanvas::SetCanvasEventHandlers(CWidget* widget)
{
    widget->SetButtonDownL(CanvasLDown, this);
    widget->SetButtonUpL(CanvasLUp, this);
    widget->SetMouseMove(CanvasMouseMove, this);
    widget->SetButtonDownR(CanvasRDown, this);
    widget->SetButtonDownM(CanvasMDown, this);
    widget->SetMouseWheel(MouseWheelProc, this);
    widget->SetGesture(GestureProc, this);
    // Touchpad gestures reach only widgets that ask for them, up to the backdrop.
    widget->EnableEvent(CWidget::kEventGesture, 1);
    // The heartbeat moves the selection's ants.
    widget->SetHeartbeat(CanvasHeartbeat, this);
    widget->EnableEvent(CWidget::kEventHeartbeat, 1);
    widget->SetKeyDown(CanvasKeyDown, this);
    RenderView().Attach(*widget);
}
