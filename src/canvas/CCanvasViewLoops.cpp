// The move, rotate and zoom tools' loops: while the button is down the
// pointer drags, turns or zooms the view.
#include "canvas/CCanvas.h"
#include "canvas/CViewGesture.h"
#include "canvas/ViewNavigation.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"

// The result tells only whether the loop could run: false means there were no tablet services and
// step was never called. The start point is read once, so step gets the same start each time,
// while pointer and last change.
bool CCanvas::ToolViewLoop(bool hideCursor, const std::function<bool(gCPoint start, gCPoint pointer, gCPoint last)>& step)
{
    CTabletServices* services = CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
    if (!services)
        return false;
    CViewGesture gesture(*this, hideCursor);
    gesture.Begin();
    const gCPoint start = ViewPointer();
    FollowPointer(start, [services] { return services->ButtonDown() != 0; },
                  [&](gCPoint pointer, gCPoint last) { return step(start, pointer, last); });
    return true;
}

int CCanvas::DragCanvas(CStrokeTool*)
{
    // The corner is kept from before the drag, and each step aims at corner plus the whole pointer
    // travel, so errors don't add up. With corner.x 100, the pointer 30 right of start and the
    // view now at 120, the step scrolls by 100 + 30 - 120 = 10.
    const gCPoint corner{m_rcView.left, m_rcView.top};
    bool moved = false;
    const bool ran = ToolViewLoop(true, [&](gCPoint start, gCPoint pointer, gCPoint) {
        // The drag threshold counts only until the first move; afterwards the pointer may come
        // back to the start and the view follows it.
        if (!moved && !ViewNavigation::BeyondDragStart(start, pointer))
            return false;
        gCPoint delta{pointer.x - start.x, pointer.y - start.y};
        if (CAppBase::m_pApp->IsShiftKeyDown())
            delta = ViewNavigation::KeepLargerAxis(delta);
        ScrollViewBy(gCPoint{corner.x + delta.x - m_rcView.left, corner.y + delta.y - m_rcView.top});
        moved = true;
        return true;
    });
    // A press that never became a drag gives kErrHandled; a drag, or a loop that couldn't run,
    // gives kErrNone.
    return !ran || moved ? kErrNone : kErrHandled;
}

int CCanvas::HandleCanvasRotationLoop(CStrokeTool*)
{
    const gCPoint pivot = ViewPivot();
    const float startRotation = m_rRotation;
    ToolViewLoop(false, [&](gCPoint start, gCPoint pointer, gCPoint) {
        TurnViewWithPointer(pointer, pivot, ViewNavigation::AngleToPivot(pivot, start), startRotation);
        return true;
    });
    return kErrNone;
}

int CCanvas::HandleCanvasZoomLoop(CStrokeTool*)
{
    // Zoom works from the last pointer position, not the start, so each step adds only the newest
    // horizontal travel.
    ToolViewLoop(false, [this](gCPoint, gCPoint pointer, gCPoint last) {
        ZoomViewBy(pointer.x - last.x);
        return true;
    });
    return kErrNone;
}
