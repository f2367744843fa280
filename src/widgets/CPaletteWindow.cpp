#include "widgets/CPaletteWindow.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "framework/WindowGeometry.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformWindow.h"
#include "widgets/BorderlessWindow.h"
#include "widgets/CBackdrop.h"
#include "widgets/WidgetRects.h"
#include <new>

// Desktop coordinates are the platform's screen coordinates here, so
// rectangles pass to the platform window unchanged.

namespace {

void SetHeartbeat(int beating) {
    if (!CAppBase::m_pApp)
        return;
    if (beating)
        CAppBase::m_pApp->StartHeartbeat();
    else
        CAppBase::m_pApp->StopHeartbeat();
}

// Where the pointer was at the input event handled last, which goes with the
// button state the drag polls: the desktop's pointer may already be further
// on, at a press that the program has not handled yet.
gCPoint Cursor() {
    return CAppBase::m_pApp ? CAppBase::m_pApp->EventCursorLoc() : gCPoint{};
}

} // namespace

// The heartbeat stops while the window is made and starts again on every
// path: a refused window must not halt the program.
int CPaletteWindow::MakeWindow(const gCRect& client, int, int shadow) {
    SetHeartbeat(0);
    m_fMade = 0;
    platform::WindowOptions options = BorderlessWindowAt(client);
    options.palette = true;
    // The program sizes the window to its content whenever that changes;
    // without a frame the user cannot resize it.
    options.resizable = true;
    options.shadow = shadow != 0;
    options.passThrough = m_fPassThroughMouse != 0;
    if (auto* main = dynamic_cast<CMacWindow*>(AppWindow()))
        options.owner = main->PlatformWindow();
    auto* backdrop = CreatePlatformWindow(options) ? new (std::nothrow) CBackdrop : nullptr;
    if (!backdrop) {
        gCString detail;
        detail = u"CMacWindow MakeWindow failed.";
        ReportError(kErrCreateObject, detail);
        SetHeartbeat(1);
        return 0;
    }
    backdrop->SetUIScale(m_rUIScale, 0);
    CWindowBase::ReleaseSystem(); // the window owns its backdrop; a new one replaces it
    m_fMade = 1;
    AttachBackdrop(backdrop, 0);
    backdrop->SetTransparentWindow(1);
    SetViewBackbufferSize(options.width, options.height);
    SetHeartbeat(1);
    return 1;
}

void CPaletteWindow::PassKey(int down, unsigned key) {
    CWidget* taker = nullptr;
    if (m_pBackdrop) {
        int r = down ? m_pBackdrop->PassKeyDown(taker, key) : m_pBackdrop->PassKeyUp(taker, key);
        Report(r);
    }
    CWindowBase* main = AppWindow();
    if (taker || !main || main == this)
        return;
    if (down)
        main->OnKeyDown(key);
    else
        main->OnKeyUp(key);
}

void CPaletteWindow::OnKeyDown(unsigned key) {
    PassKey(1, key);
}

void CPaletteWindow::OnKeyUp(unsigned key) {
    PassKey(0, key);
}

void CPaletteWindow::SetMacBounds(const gCRect& client) {
    m_nClientWidth = RectWidth(client);
    m_nClientHeight = RectHeight(client);
    OnSize(m_nClientWidth, m_nClientHeight);
    PlaceWindow(client);
}

void CPaletteWindow::PlaceWindow(const gCRect& client) {
    if (PlatformWindow())
        PlatformWindow()->SetContentRect(client.left, client.top, RectWidth(client), RectHeight(client));
}

void CPaletteWindow::SetPassThroughMouse(int passThrough) {
    m_fPassThroughMouse = passThrough;
    if (PlatformWindow())
        PlatformWindow()->SetPassThrough(passThrough != 0);
}

void CPaletteWindow::SetUIScale(float scale, int recalc) {
    m_rUIScale = scale;
    if (auto* backdrop = dynamic_cast<CBackdrop*>(m_pBackdrop))
        backdrop->SetUIScale(scale, recalc);
}

// --- Dragging

CPaletteWindow* CPaletteWindow::HolderOf(CWidget* widget) {
    CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr;
    return backdrop ? dynamic_cast<CPaletteWindow*>(backdrop->Window()) : nullptr;
}

int CPaletteWindow::SendRect(int id, gCRect rect) {
    return gCCmdTarget::SetUIData(id, &rect, sizeof rect);
}

int CPaletteWindow::MoveTo(const gCRect& client) {
    PlaceWindow(client);
    return SendRect(kDataDragMoved, client);
}

// Where only the desktop may move windows it moves this one itself, and
// the drag ends at once. Otherwise the window follows the held pointer.
int CPaletteWindow::DragHandler(void*, CWidget* widget, CWidget*& taker, gCPoint&) {
    CPaletteWindow* window = HolderOf(widget);
    if (!window)
        return 0;
    const gCRect from = window->ClientArea();
    if (int r = SendRect(kDataDragBegin, from))
        return r;
    const bool desktopMoves = window->PlatformWindow() && window->PlatformWindow()->BeginMoveDrag();
    if (!desktopMoves)
        if (int r = FollowHeldPointer([&](int dx, int dy) { return window->MoveTo(MovedRect(from, dx, dy)); }))
            return r;
    int r = SendRect(kDataDragEnd, window->ClientArea());
    if (r == 0)
        taker = widget;
    return r;
}

// The pointer is followed as the handled events place it, up to the first
// release, even when a new press (a stroke begun at once) holds the button
// again: a program that is behind with its events neither misses the start
// of the drag nor follows what the pointer does after the release.
int CPaletteWindow::FollowHeldPointer(const std::function<int(int dx, int dy)>& moved) {
    return FollowHeldPointer(moved, [] { return 0; });
}

int CPaletteWindow::FollowHeldPointer(const std::function<int(int dx, int dy)>& moved,
                                      const std::function<int()>& still) {
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return 0;
    const gCPoint start = Cursor();
    gCPoint last = start;
    const uint32_t releases = app->ButtonReleases();
    while (app->AnyButtonStillDown() && app->ButtonReleases() == releases) {
        const gCPoint p = Cursor();
        if (p.x != last.x || p.y != last.y) {
            if (int r = moved(p.x - start.x, p.y - start.y))
                return r;
            last = p;
        } else if (int r = still()) {
            return r;
        }
        app->LoopHeart(1);
    }
    return 0;
}

// The positions are kept once for the whole program: one such drag at a time.
int CPaletteWindow::DragHandler(void*, CWidget* widget, CWidget*& taker, gCPoint& point,
                                CWidget::EGestureState state) {
    static gCPoint ptRefPoint, ptMouseDown;
    static gCRect rcWindowStartLoc;
    CPaletteWindow* window = HolderOf(widget);
    if (!window)
        return 0;
    CBackdrop* backdrop = widget->Backdrop();
    gCPoint p = point;
    switch (state) {
    case CWidget::kGestureBegan:
        backdrop->LocalToDesktop(p);
        ptRefPoint = ptMouseDown = p;
        rcWindowStartLoc = window->ClientArea();
        if (int r = SendRect(kDataDragBegin, rcWindowStartLoc))
            return r;
        break;
    case CWidget::kGestureChanged:
        backdrop->LocalToDesktop(p);
        if (p.x == ptRefPoint.x && p.y == ptRefPoint.y)
            break;
        if (int r = window->MoveTo(MovedRect(rcWindowStartLoc, p.x - ptMouseDown.x, p.y - ptMouseDown.y)))
            return r;
        ptRefPoint = p;
        break;
    case CWidget::kGestureEnded:
        if (int r = SendRect(kDataDragEnd, window->ClientArea()))
            return r;
        break;
    default:
        break;
    }
    taker = widget;
    return 0;
}

void CPaletteWindow::CloseRequested() {
    CWidget* backdrop = dynamic_cast<CWidget*>(Backdrop());
    if (backdrop && backdrop->CWidget::PassMessage(kMsgWindowCloseAsked, this, 0) != 0)
        return;
    ShowWindow(0);
}
