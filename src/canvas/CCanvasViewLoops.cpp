// The move, rotate and zoom tools' loops: while the button is down the
// pointer drags, turns or zooms the view.
#include "canvas/CCanvas.h"
#include "canvas/CViewGesture.h"
#include "canvas/ViewNavigation.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"

namespace {

CTabletServices* Services()
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
}

} // namespace

int CCanvas::DragCanvas(CStrokeTool*)
{
    CTabletServices* services = Services();
    if (!services)
        return kErrNone;
    CViewGesture gesture(*this, true);
    gesture.Begin();
    const gCPoint start = ViewPointer();
    const gCPoint startCorner{m_rcView.left, m_rcView.top};
    bool moved = false;
    FollowPointer(start, [services] { return services->ButtonDown() != 0; },
                  [&](gCPoint pointer, gCPoint) {
                      if (!moved && !ViewNavigation::BeyondDragStart(start, pointer))
                          return false;
                      gCPoint delta{pointer.x - start.x, pointer.y - start.y};
                      if (CAppBase::m_pApp->IsShiftKeyDown())
                          delta = ViewNavigation::KeepLargerAxis(delta);
                      ScrollViewBy(gCPoint{startCorner.x + delta.x - m_rcView.left, startCorner.y + delta.y - m_rcView.top});
                      moved = true;
                      return true;
                  });
    return moved ? kErrNone : kErrHandled;
}

int CCanvas::HandleCanvasRotationLoop(CStrokeTool*)
{
    CTabletServices* services = Services();
    if (!services)
        return kErrNone;
    CViewGesture gesture(*this, false);
    gesture.Begin();
    const gCPoint start = ViewPointer();
    const gCPoint pivot = ViewPivot();
    const float startAngle = ViewNavigation::AngleToPivot(pivot, start);
    const float startRotation = m_rRotation;
    FollowPointer(start, [services] { return services->ButtonDown() != 0; },
                  [&](gCPoint pointer, gCPoint) {
                      TurnViewWithPointer(pointer, pivot, startAngle, startRotation);
                      return true;
                  });
    return kErrNone;
}

int CCanvas::HandleCanvasZoomLoop(CStrokeTool*)
{
    CTabletServices* services = Services();
    if (!services)
        return kErrNone;
    CViewGesture gesture(*this, false);
    gesture.Begin();
    FollowPointer(ViewPointer(), [services] { return services->ButtonDown() != 0; },
                  [this](gCPoint pointer, gCPoint last) {
                      ZoomViewBy(pointer.x - last.x);
                      return true;
                  });
    return kErrNone;
}
