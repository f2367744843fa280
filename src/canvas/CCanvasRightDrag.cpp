// The right button on the canvas: a drag pans, turns or zooms the view; a
// click opens the canvas's context menu.
#include "canvas/CCanvas.h"
#include "app/CCursorHost.h"
#include "canvas/CViewGesture.h"
#include "canvas/ViewNavigation.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CStickerInstanceProp.h"
#include "canvas/CXFormOverlayManager.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
// A right-button press becomes a drag once the pointer leaves this square.
constexpr int32_t kRightDragSlop = 8;
// The space bar's key number: with it the left button drags as the right does.
constexpr uint32_t kKeySpace = 143;

bool ViewDragButtonDown(const CAppBase& app)
{
    return app.RButtonStillDown() || (app.LButtonStillDown() && app.IsKeyDown(kKeySpace));
}

} // namespace

uint32_t CCanvas::m_nRotateViewKey = 131;

int CCanvas::CanvasRDown(void* user, CWidget* widget, CWidget*& capture, gCPoint& point)
{
    auto* canvas = static_cast<CCanvas*>(user);
    // Over the transform overlay the right button opens the transform's menu.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current()) {
        CWidget* taker = nullptr;
        if (const int rc = overlay->ViewRightPress(*canvas, point, taker); rc || taker) {
            capture = widget;
            return rc;
        }
    }
    return canvas->RightDown(widget, capture);
}

int CCanvas::RightDown(CWidget* widget, CWidget*& capture)
{
    if (!m_fRightButtonEnabled)
        return kErrNone;
    capture = widget;
    CTabletServices* services = CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
    if (!services || !m_pCanvasWidget)
        return kErrNone;
    if (int rc = 0; RightClickOnSticker(rc))
        return rc;
    if (RightDrag())
        return kErrNone;
    // A click: the menu opens when the pointer is still over the canvas widget.
    gCPoint at = ViewPointer();
    if (at.x >= 0 && at.y >= 0 && at.x < m_pCanvasWidget->Width() && at.y < m_pCanvasWidget->Height()) {
        m_pCanvasWidget->LocalToBackdrop(at);
        CCursorHost::Get().Rollover(nullptr, nullptr, 1);
        ShowContextMenu(at);
    }
    return kErrNone;
}

// A right press over a placed sticker of the active sticker layer opens
// that sticker's menu (the sticker manager's) in place of a view drag.
bool CCanvas::RightClickOnSticker(int& rc)
{
    CLayerBase* layer = m_LayerManager.ActiveLayer();
    if (!layer || layer->LayerType() != CLayerBase::kSticker)
        return false;
    if (layer->MoveRefused() || !layer->IsOwnedHere()) {
        rc = CLayerBase::SendLayerLockedNotice();
        return true;
    }
    CStickerInstanceProp prop;
    prop.m_nStickerIndex = layer->StickerAtPoint(CanvasPointAt(ViewPointer()));
    if (prop.m_nStickerIndex < 0)
        return false;
    prop.m_nLayerIndex = m_LayerManager.ClampedActiveIndex();
    (void)layer->ProcessData(int(kStickerPropertiesData), &prop, sizeof prop, 0);
    rc = SetBackboneData(int(kStickerRightClickData), &prop, sizeof prop);
    return true;
}

// The pointer as the input event handled last put it: a drag begins at its
// press and ends at its release even when the program is behind with its
// events and the hand has gone on.
gCRPoint CCanvas::CursorOnCanvas() const
{
    gCPoint at = CAppBase::m_pApp->EventCursorLoc();
    if (m_pCanvasWidget)
        if (CBackdrop* backdrop = m_pCanvasWidget->Backdrop())
            backdrop->DesktopToLocal(at);
    return CanvasPointAt(at);
}

bool CCanvas::RightDrag()
{
    CViewGesture gesture(*this, true);
    const gCPoint start = ViewPointer();
    const gCPoint pivot = ViewPivot();
    const float startAngle = ViewNavigation::AngleToPivot(pivot, start);
    const float startRotation = m_rRotation;
    const CAppBase& app = *CAppBase::m_pApp;
    FollowPointer(start, [&app] { return ViewDragButtonDown(app); },
                  [&](gCPoint pointer, gCPoint last) {
                      if (!gesture.Begun()) {
                          if (!ViewNavigation::BeyondSlop(start, pointer, kRightDragSlop))
                              return false;
                          gesture.Begin();
                      }
                      if (app.IsKeyDown(m_nRotateViewKey))
                          TurnViewWithPointer(pointer, pivot, startAngle, startRotation);
                      else if (app.IsCtrlKeyDown() || app.IsShiftKeyDown())
                          ZoomViewBy(pointer.x - last.x);
                      else
                          ScrollViewBy(gCPoint{pointer.x - last.x, pointer.y - last.y});
                      return true;
                  });
    return gesture.Begun();
}

void CCanvas::FollowPointer(gCPoint start, const std::function<bool()>& held,
                            const std::function<bool(gCPoint pointer, gCPoint last)>& step)
{
    gCPoint last = start;
    while (held()) {
        CAppBase::m_pApp->LoopHeart(1);
        const gCPoint pointer = ViewPointer();
        if ((pointer.x != last.x || pointer.y != last.y) && step(pointer, last))
            last = pointer;
    }
}

void CCanvas::TurnViewWithPointer(gCPoint pointer, gCPoint pivot, float startAngle, float startRotation)
{
    SetRotation((ViewNavigation::AngleToPivot(pivot, pointer) - startAngle) / kTwoPi + startRotation, 0);
    (void)SetBackboneData(int(kCanvasRotation), &m_rRotation, sizeof m_rRotation);
    RedrawView(1);
}

void CCanvas::ZoomViewBy(int32_t dx)
{
    const float scale = ViewNavigation::DragZoomScale(m_rScale, dx);
    if (scale != m_rScale)
        (void)SendScale(scale);
}

void CCanvas::ScrollViewBy(gCPoint delta)
{
    const gCRect& canvas = RenderView().View().m_rcCanvas;
    RenderView().Updater().DirectBlitCanvasTo(gCPoint{canvas.left + delta.x, canvas.top + delta.y});
}

gCPoint CCanvas::ViewPointer() const
{
    gCPoint p = CAppBase::m_pApp->EventCursorLoc();
    if (CBackdrop* backdrop = m_pCanvasWidget ? m_pCanvasWidget->Backdrop() : nullptr) {
        backdrop->DesktopToLocal(p);
        m_pCanvasWidget->BackdropToLocal(p);
    }
    return p;
}

gCPoint CCanvas::ViewPivot() const
{
    const gCRect& v = m_rcView;
    if (const CWidget* parent = m_pCanvasWidget ? m_pCanvasWidget->Parent() : nullptr) {
        const int32_t vw = v.right - v.left, vh = v.bottom - v.top;
        if (parent->Width() < vw * 10 / 9 || parent->Height() < vh * 10 / 9)
            return gCPoint{parent->Width() >> 1, parent->Height() >> 1};
    }
    return gCPoint{(v.left + v.right) >> 1, (v.top + v.bottom) >> 1};
}
