// The mouse wheel over the canvas: it pans the view, or zooms it with
// Control (or always, when the wheel is set to zoom), a notch by the
// desktop's usual step.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CRedrawHold.h"
#include "canvas/CXFormOverlayManager.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/ViewNavigation.h"
#include "framework/CAppBase.h"
#include "platform/PlatformWindow.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

int CCanvas::MouseWheelProc(void* user, CWidget* widget, CWidget*& capture, gCPoint& point, gCPoint delta)
{
    auto* canvas = static_cast<CCanvas*>(user);
    // Over the transform overlay's outline the wheel moves or scales its object.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current()) {
        CWidget* taker = nullptr;
        if (const int rc = overlay->ViewWheel(*canvas, point, delta, taker); rc || taker) {
            capture = widget;
            return rc;
        }
    }
    (void)SetBackboneData(int(kCanvasCancelEdit), nullptr, 0);
    canvas->RenderView().Updater().InvalidateVCanvasTotal(0);
    const bool zoom = !m_fMouseWheelZoomWithControlKey || (CAppBase::m_pApp && CAppBase::m_pApp->IsCtrlKeyDown());
    int rc = kErrNone;
    if (zoom)
        rc = canvas->WheelZoom(delta.y);
    else
        canvas->WheelPan(delta);
    capture = widget;
    return rc;
}

int CCanvas::WheelZoom(int32_t dy)
{
    // A touchpad scrolls in points: they add up to notches.
    m_nWheelZoomRest += dy;
    const int32_t notches = m_nWheelZoomRest / platform::kWheelUnitsPerNotch;
    m_nWheelZoomRest -= notches * platform::kWheelUnitsPerNotch;
    const float scale = ViewNavigation::WheelZoomScale(m_rScale, notches);
    if (scale == m_rScale)
        return kErrNone;
    int rc;
    {
        CRedrawHold hold(m_pCanvasWidget ? m_pCanvasWidget->Backdrop() : nullptr);
        (void)SetBackboneData(int(kCanvasViewChange), this, 0);
        rc = SendScale(scale);
        (void)SetBackboneData(int(kCanvasViewChange), this, 1);
        CanvasGeometryChanged();
    }
    // The tool's hover follows the canvas point now under the pointer.
    if (int hover = Hover(m_pCanvasWidget); hover && !rc)
        rc = hover;
    RenderView().PassRedraw(1);
    return rc;
}

void CCanvas::WheelPan(gCPoint delta)
{
    {
        CRedrawHold hold(m_pCanvasWidget ? m_pCanvasWidget->Backdrop() : nullptr);
        (void)SetBackboneData(int(kCanvasViewChange), this, 0);
        const gCPoint offset = ViewNavigation::WheelPanOffset(delta);
        SetVirtualCanvasPos(m_rcView.left + offset.x, m_rcView.top + offset.y, 0);
        ConstrainCanvasToBackdrop(0);
        (void)SetBackboneData(int(kCanvasViewChange), this, 1);
        CanvasGeometryChanged();
    }
    RedrawView(1);
}
