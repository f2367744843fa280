// The canvas's widget: finding it, its callbacks, and fitting the view to it.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "framework/CAppBase.h"
#include "framework/CBackdropBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CWidget.h"

namespace {

// The id of the canvas widget in the main window's layout.
constexpr uint32_t kCanvasWidgetID = 5;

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

void CCanvas::FitView(const CWidget& parent)
{
    const float fit = FitScale(m_pCanvasWidget->Width(), m_pCanvasWidget->Height(), m_nWidth, m_nHeight);
    SetRotation(0, 0);
    // The unscaled canvas centred in the parent's area; the scale then keeps
    // the point under the area's centre, so the scaled canvas stays centred.
    const gCRect& area = parent.Rect();
    const int32_t left = ((area.left + area.right) >> 1) - area.left - m_nWidth / 2;
    const int32_t top = ((area.top + area.bottom) >> 1) - area.top - m_nHeight / 2;
    m_fMirrorH = 0;
    m_fMirrorV = 0;
    m_rcView = gCRect{left, top, left + m_nWidth, top + m_nHeight};
    SetScale(fit, 0);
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
    RenderView().Attach(*widget);
}
