/*
 * Drives one desktop window for the framework: the application's calls become calls on the
 * platform window, and the desktop's notifications come back through the OnPlatform methods to the
 * view, the menu bar handler or the application. Until the flags form of MakeWindow succeeds,
 * m_pPlatform is null, so the methods test it before use. A resize goes round in a circle: a
 * method places the content, the desktop reports the new size to the view, and
 * SetViewBackbufferSize then stores the client size that CentreWindow reads.
 */
#include "framework/CMacWindow.h"
#include "framework/CMenuBarHandler.h"
#include "framework/CAppMac.h"
#include "framework/CAppBase.h"
#include "framework/DesktopRects.h"
#include "framework/ErrorReport.h"
#include "framework/WindowGeometry.h"
#include "platform/PlatformBackend.h"
#include "framework/CBackdropBase.h"
#include <algorithm>

// Desktop coordinates grow downwards like the framework's, so rectangles pass
// between the two unchanged. The desktop draws the frame around the content,
// so every size here is the content's.

namespace {

// Asks for the rectangle on every call, so a change of screen size counts from the next call on.
gCRect MainScreen() {
    gCRect screen;
    gDesktopRect(screen, nullptr);
    return screen;
}

} // namespace

CMacWindow::~CMacWindow() {
    // Release the backdrop while the platform window it draws into still
    // exists, and the platform window while the view it reports to does.
    ReleaseSystem();
    // Members are destroyed in reverse order of declaration, so without this reset m_View would go
    // before the platform window that reports to it.
    m_pPlatform.reset();
}

int CMacWindow::MakeWindow(int, int, gCString, int) {
    return 1;
}

// Answers 1 for success and 0 for failure, unlike the methods here that return an error code.
// After a failure m_fMade stays 0 and no platform window is left, not even an earlier one.
int CMacWindow::MakeWindow(int flags, gCRPoint size, gCRPoint position, gCString title, int) {
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->StopHeartbeat(); // the application restarts it when start-up is complete
    int menuHidden = m_fOSMenuHidden;
    gCRect target = GetWindowTargetSizeAndPosition(flags, size, &position, menuHidden);
    gCRect screen;
    gDesktopRectForPoint(screen, gCPoint{RoundHalfAway(position.x), RoundHalfAway(position.y)}, 0);
    PlatformSetOSMenuHidden(menuHidden, 1);
    m_fMade = 0;
    platform::WindowOptions options;
    options.title = title.Utf8();
    options.x = target.left;
    options.y = target.top;
    // Only the size is limited to the screen, not the corner: a target 2000 wide on a screen 1440
    // wide gives 1440 at the same left edge.
    options.width = std::min(RectWidth(target), RectWidth(screen));
    options.height = std::min(RectHeight(target), RectHeight(screen));
    options.resizable = (flags & kWindowResizable) != 0;
    if (!CreatePlatformWindow(options)) {
        gCString detail;
        detail = u"CMacWindow MakeWindow failed.";
        ReportError(kErrCreateObject, detail);
        return 0;
    }
    if (flags & kWindowFullScreen)
        m_pPlatform->SetFullscreen(true);
    // A backdrop attached earlier is kept, so making the window again does not ask the application
    // for a second one.
    if (!m_pBackdrop && CAppBase::m_pApp)
        if (CBackdropBase* backdrop = CAppBase::m_pApp->NewBackdrop())
            AttachBackdrop(backdrop, 0);
    m_fMade = 1;
    m_View.FrameChanged(options.width, options.height);
    return 1;
}

// The old window is gone before the new one is requested, so a refusal leaves m_pPlatform null.
// The new window gets this object as the receiver of its events.
bool CMacWindow::CreatePlatformWindow(const platform::WindowOptions& options) {
    m_pPlatform.reset();
    m_pPlatform = platform::PlatformBackend::Get().CreateWindow(options, this);
    return m_pPlatform != nullptr;
}

int CMacWindow::SetDisplayMode(int width, int height, int) {
    if (width < 1 || height < 1)
        return kErrBadParam;
    gCRect screen = MainScreen();
    int w = std::min(width, RectWidth(screen)), h = std::min(height, RectHeight(screen));
    // Both sides must reach the screen's size to count as covering it; the content then keeps its
    // top left. On a 1440 x 900 screen, 1440 x 800 is not enough and is centred at (0, 50), while
    // 800 x 600 goes to (320, 150).
    if (width >= RectWidth(screen) && height >= RectHeight(screen)) {
        if (auto* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp)) {
            app->SetMBarWasHidden(1);
            app->HideMBar();
        }
        if (m_pPlatform) {
            platform::PixelRect content = m_pPlatform->ContentRect();
            PlaceContent(gCRect{content.left, content.top, content.left + w, content.top + h});
        }
    } else if (m_pPlatform) {
        // Centred on the screen's size; the screen's origin is not added.
        int x = (RectWidth(screen) - w) / 2, y = (RectHeight(screen) - h) / 2;
        PlaceContent(gCRect{x, y, x + w, y + h});
    }
    // The client size is set here directly, so it is right even when there is no platform window
    // to report it.
    m_nClientWidth = w;
    m_nClientHeight = h;
    OnSize(w, h);
    return kErrNone;
}

// The products are cut to whole pixels, so half of 1365 gives 682. A fraction that ends below one
// pixel makes SetDisplayMode return kErrBadParam.
int CMacWindow::SetDisplayModeR(float fx, float fy, int flag) {
    gCRect screen = MainScreen();
    return SetDisplayMode(int(RectWidth(screen) * fx), int(RectHeight(screen) * fy), flag);
}

int CMacWindow::ShowWindow(int show) {
    if (m_pPlatform) {
        m_pPlatform->Show(show != 0);
        if (show)
            m_pPlatform->Raise();
    }
    return kErrNone;
}

int CMacWindow::IsWindowVisible() {
    return m_pPlatform && m_pPlatform->IsVisible();
}

// The window must have been made with new, and the caller may not touch it afterwards. The cursor
// is shown first, while the object still exists.
void CMacWindow::DestroyWindow() {
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowSystemCursor();
    delete this;
}

int CMacWindow::SetWindowTitle(gCString title) {
    if (m_pPlatform)
        m_pPlatform->SetTitle(title.Utf8());
    return kErrNone;
}

gCString CMacWindow::WindowTitle() {
    gCString title;
    if (m_pPlatform)
        title.CopyStringUtf8(m_pPlatform->Title());
    return title;
}

// Turns edges into a corner and a size: left 100 and right 740 become 100 and a width of 640. It
// does not test m_pPlatform, so callers must.
void CMacWindow::PlaceContent(const gCRect& content) {
    m_pPlatform->SetContentRect(content.left, content.top, RectWidth(content), RectHeight(content));
}

// The content keeps its size; its top left moves to (x, y).
int CMacWindow::SetPosition(int x, int y, int) {
    if (m_pPlatform) {
        platform::PixelRect content = m_pPlatform->ContentRect();
        PlaceContent(gCRect{x, y, x + content.right - content.left, y + content.bottom - content.top});
    }
    return kErrNone;
}

int CMacWindow::SetPosition(float fx, float fy, int flag) {
    gCRect screen = MainScreen();
    return SetPosition(RoundHalfAway(RectWidth(screen) * fx), RoundHalfAway(RectHeight(screen) * fy), flag);
}

// This is the corner of the frame, whereas SetPosition and ClientArea work with the content.
gCPoint CMacWindow::Position() {
    if (!m_pPlatform)
        return gCPoint{};
    platform::PixelRect frame = m_pPlatform->FrameRect();
    return gCPoint{frame.left, frame.top};
}

gCRect CMacWindow::ClientArea() {
    if (!m_pPlatform)
        return gCRect{};
    platform::PixelRect content = m_pPlatform->ContentRect();
    return gCRect{content.left, content.top, content.right, content.bottom};
}

// Uses the last stored client size: 640 x 480 on a 1440 x 900 screen goes to (400, 210). As in
// SetDisplayMode, the screen's origin is not added.
void CMacWindow::CentreWindow(int flag) {
    gCRect screen = MainScreen();
    SetPosition(RectWidth(screen) / 2 - m_nClientWidth / 2, RectHeight(screen) / 2 - m_nClientHeight / 2, flag);
}

// Takes the rectangle as given, without the lower limit of 1 or the cut to the screen's size that
// SetSize applies.
int CMacWindow::SetSizeAndPosition(int x, int y, int width, int height, int) {
    if (!m_pPlatform)
        return kErrNotImplemented;
    PlaceContent(gCRect{x, y, x + width, y + height});
    return kErrNone;
}

// The client size follows when the view reports its new size.
int CMacWindow::SetSize(int width, int height, int) {
    if (width < 1 || height < 1)
        return kErrBadParam;
    if (m_pPlatform) {
        gCRect screen = MainScreen();
        platform::PixelRect content = m_pPlatform->ContentRect();
        PlaceContent(gCRect{content.left, content.top, content.left + std::min(width, RectWidth(screen)),
                            content.top + std::min(height, RectHeight(screen))});
    }
    return kErrNone;
}

// Full screen is the desktop's own: it takes the frame away and covers the
// panels, and gives both back when it ends.
int CMacWindow::SetWindowSizeAndPosition(int flags, gCRPoint size, gCRPoint* position, int) {
    int menuHidden = m_fOSMenuHidden;
    gCRect target = GetWindowTargetSizeAndPosition(flags, size, position, menuHidden);
    SetOSMenuHidden(menuHidden, 1);
    if (m_pPlatform) {
        bool fullScreen = (flags & kWindowFullScreen) != 0;
        // Full screen ends before the content is placed, so that the target rectangle goes to an
        // ordinary window; it begins only after the placing.
        if (!fullScreen && m_pPlatform->IsFullscreen())
            m_pPlatform->SetFullscreen(false);
        PlaceContent(target);
        if (fullScreen)
            m_pPlatform->SetFullscreen(true);
    }
    if (m_pBackdrop)
        m_pBackdrop->InvalidateClient(0);
    return kErrNone;
}

// A hidden window stays hidden: raising it would show it where it was left,
// before its owner has placed it, and the desktop would place it meanwhile.
void CMacWindow::BringToFront() {
    if (m_pPlatform && m_pPlatform->IsVisible())
        m_pPlatform->Raise();
}

void CMacWindow::FlashWindow() {
    if (m_pPlatform)
        m_pPlatform->RequestAttention(true);
}

// Withdraws the request for attention that FlashWindow may have made, then lets the view know.
void CMacWindow::OnPlatformActivate() {
    if (m_pPlatform)
        m_pPlatform->RequestAttention(false);
    m_View.Activated();
}

// The handler gets both numbers, but the application's message carries only the command, so
// without a handler equal commands in two menus cannot be told apart. With neither, the choice is
// dropped.
void CMacWindow::OnPlatformMenuCommand(uint32_t menuID, uint32_t command) {
    if (CMenuBarHandler* handler = CMenuBarHandler::Current())
        (void)handler->MenuItemChosen(menuID, command);
    else if (CAppBase::m_pApp)
        CAppBase::m_pApp->PassMessage(kMsgMenuCommand, nullptr, command);
}

platform::MenuItemState CMacWindow::OnPlatformMenuItemState(uint32_t menuID, uint32_t command) {
    CMenuBarHandler* handler = CMenuBarHandler::Current();
    return handler ? handler->MenuItemState(menuID, command) : platform::MenuItemState{};
}

// False without a handler, and the items are then left as they came.
bool CMacWindow::OnPlatformMenuRefill(uint32_t menuID, std::vector<platform::MenuBarItem>& items) {
    CMenuBarHandler* handler = CMenuBarHandler::Current();
    return handler && handler->RefillMenu(menuID, items);
}

void CMacWindow::SendToBack() {
    if (m_pPlatform)
        m_pPlatform->Lower();
}

void CMacWindow::SetOpacity(float opacity) {
    if (m_pPlatform)
        m_pPlatform->SetOpacity(opacity);
}

// Without a platform window the answer is fully opaque, and a value given to SetOpacity at that
// time is not kept.
float CMacWindow::Opacity() {
    return m_pPlatform ? m_pPlatform->Opacity() : 1.0f;
}

int CMacWindow::OpacityShown() const {
    return m_pPlatform && m_pPlatform->OpacityShown() ? 1 : 0;
}

int CMacWindow::IsMouseInWindow() {
    return m_pPlatform && m_pPlatform->PointerInside();
}

gCPoint CMacWindow::WindowSize() const {
    gCPoint size{0, 0};
    if (m_pPlatform)
        m_pPlatform->WindowSize(size.x, size.y);
    return size;
}

// The size is stored before OnSize runs, so code reached from there already reads the new values.
void CMacWindow::SetViewBackbufferSize(int width, int height) {
    m_nClientWidth = width;
    m_nClientHeight = height;
    OnSize(width, height);
}

void CMacWindow::PresentBackBuffer(const gCRect& r) {
    const CBackdropBase* backdrop = Backdrop();
    // The back buffer is null until the backdrop's first SetSize, so a request to present before
    // that draws nothing.
    if (!m_pPlatform || !backdrop || !backdrop->BackBuffer())
        return;
    platform::PixelRect rect{r.left, r.top, r.right, r.bottom};
    m_pPlatform->Present(backdrop->BackBuffer(), backdrop->BufferWidth(), backdrop->BufferHeight(),
                         backdrop->BufferWidth(), &rect, 1, backdrop->UIScale());
}

// --- What the desktop tells the window's controller.

// Closing the main window quits the application, through the quit request
// so that unsaved paintings are asked about first.
void CMacWindow::OnPlatformClose() {
    if (this == CWindowBase::AppWindow()) {
        platform::PlatformBackend::Get().RequestQuit();
        return;
    }
    CloseRequested();
}

void CMacWindow::OnPlatformResize(int width, int height) {
    m_View.FrameChanged(width, height);
}

// Hiding any window is announced to the application, but the palettes follow the main window
// alone: they hide with it and return when it does.
void CMacWindow::OnPlatformIconify(bool iconified) {
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return;
    if (iconified)
        app->AppWindowWillHide();
    if (this == CWindowBase::AppWindow())
        app->HidePalettes(iconified ? 1 : 0);
}

// The desktop's full screen marks the main window full screen; leaving it
// recomputes the target of a 640 x 480 window centred both ways.
void CMacWindow::OnPlatformFullscreen(bool fullscreen) {
    if (this != CWindowBase::AppWindow())
        return;
    // The rectangles returned below are not used and no content is placed here; position and
    // menuHidden are locals that end with the method.
    int menuHidden = fullscreen ? 1 : 0;
    gCRPoint position{0, 0};
    if (fullscreen)
        GetWindowTargetSizeAndPosition(kWindowFullScreen, gCRPoint{0, 0}, &position, menuHidden);
    else
        GetWindowTargetSizeAndPosition(kWindowCentreH | kWindowCentreV, gCRPoint{640, 480}, &position, menuHidden);
}
