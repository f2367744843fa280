/*
 * Links a window to the application object and to the backdrop it owns. Construction and
 * destruction announce the window to the application, and the event handlers pass input on to the
 * backdrop and send non-zero results to ReportError. Without a backdrop an event reaches no
 * widget. The placement code turns flags, a size and a position into a desktop rectangle and
 * records whether the window is full screen. ReleaseSystem deletes the backdrop and withdraws the
 * main window pointer if it names this window.
 */
#include "framework/CWindowBase.h"
#include "framework/CAppBase.h"
#include "framework/DesktopRects.h"
#include "framework/ErrorReport.h"
#include "framework/WindowGeometry.h"
#include "framework/CBackdropBase.h"
#include <algorithm>

CWindowBase::CWindowBase() {
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->WndChangeState(this, 1);
}

CWindowBase::~CWindowBase() {
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->WndChangeState(this, 0);
    // ReleaseSystem of this class, not of a derived one: those parts are gone.
    CWindowBase::ReleaseSystem();
}

CWindowBase* CWindowBase::AppWindow() {
    return CAppBase::m_pApp ? CAppBase::m_pMainWnd : nullptr;
}

void CWindowBase::AttachBackdrop(CBackdropBase* backdrop, int resize) {
    if (resize && m_pBackdrop) {
        // The size must be read before the old backdrop is deleted; the new one takes it over, so
        // the window keeps its drawing area.
        int width = m_pBackdrop->BackdropWidth(), height = m_pBackdrop->BackdropHeight();
        delete m_pBackdrop;
        m_pBackdrop = backdrop;
        if (backdrop) {
            backdrop->SetWindow(this);
            backdrop->SetSize(width, height, 1);
        }
        return;
    }
    m_pBackdrop = backdrop;
    if (backdrop)
        backdrop->SetWindow(this);
}

// May run more than once, as the destructor calls it again after any earlier release; the nulled
// backdrop pointer makes the second pass skip the deletion.
void CWindowBase::ReleaseSystem() {
    m_fMade = 0;
    if (m_pBackdrop) {
        // The backdrop is told while it is still whole, and the UI module is reset if it points at
        // this backdrop's command target, so that no pointer to a deleted object remains.
        m_pBackdrop->BackdropClosing();
        if (gCCmdTarget::UIModule() == m_pBackdrop->CommandTarget())
            gCCmdTarget::SetUIModule(nullptr);
        delete m_pBackdrop;
        m_pBackdrop = nullptr;
    }
    if (CAppBase::m_pApp && CAppBase::m_pMainWnd == this)
        CAppBase::m_pMainWnd = nullptr;
}

int CWindowBase::Heartbeat() {
    return m_pBackdrop ? m_pBackdrop->PassHeartbeat() : kErrNone;
}

int CWindowBase::OnRolloverTest() {
    if (!m_pBackdrop)
        return kErrNone;
    // A hidden window, or one the mouse has left, clears the rollover so that no widget keeps it.
    if (IsWindowVisible() && IsMouseInWindow())
        m_pBackdrop->PassRolloverTest();
    else
        m_pBackdrop->ClearRollover();
    return kErrNone;
}

void CWindowBase::OnSize(int width, int height) {
    if (!m_pBackdrop)
        return;
    // The back buffer is measured in scaled pixels: 800 x 600 at a backing scale of 2.0 asks for
    // 1600 x 1200. A scaled width below 8 is ignored, and an unchanged size does not reach
    // SetSize.
    float scale = CAppBase::m_pApp ? CAppBase::m_pApp->BackingScale() : 1.0f;
    int w = RoundHalfAway(width * scale), h = RoundHalfAway(height * scale);
    if (w < 8)
        return;
    if (w == m_pBackdrop->BackdropWidth() && h == m_pBackdrop->BackdropHeight())
        return;
    // A back buffer that cannot be grown keeps the old one: quitting here
    // would lose unsaved paintings without asking.
    if (int r = m_pBackdrop->SetSize(w, h, 1)) {
        gCString detail;
        detail = u"Window SetSize failed. Offscreen buffer error.";
        ReportError(r, detail);
    }
}

void CWindowBase::SetOSMenuHidden(int hidden, int second) {
    if (hidden == m_fOSMenuHidden)
        return;
    // Stored before the window is placed again, because GetWindowTargetSizeAndPosition takes its
    // menuHidden answer for a full-screen window from this field.
    m_fOSMenuHidden = hidden;
    PlatformSetOSMenuHidden(hidden, second);
    if (m_fFullScreen)
        SetWindowSizeAndPosition(kWindowFullScreen, gCRPoint{-1, -1}, nullptr, 1);
}

// --- Forwarding to the backdrop.

void CWindowBase::Report(int result) {
    if (result)
        ReportError(result);
}

// Uses the backdrop without a null test, so the caller must check it first. The verdict rests on
// the backdrop's current rollover widget, not on the click's coordinates.
int CWindowBase::ClickGuarded() const {
    CWidget* rollover = m_pBackdrop->Rollover();
    gCArray<CWidget*>& guarded = m_pBackdrop->GuardedWidgets();
    if (!rollover || guarded.GetSize() == 0 || !CAppBase::m_pApp)
        return 0;
    // Push-button clicks restart the application's stopwatch.
    if (CAppBase::m_pApp->Timer().ElapsedMilliSeconds() > 99)
        return 0;
    for (int i = guarded.GetSize() - 1; i >= 0; --i)
        if (guarded[i] == rollover)
            return 1;
    return 0;
}

void CWindowBase::OnKeyDown(unsigned key) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassKeyDown(widget, key));
}

bool CWindowBase::OnTextCommit(const gCString& text) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassCommitText(widget, text));
    // The backdrop fills in the widget that took the text. On false, MainView::Commit sends the
    // text again as single key presses.
    return widget != nullptr;
}

void CWindowBase::OnKeyUp(unsigned key) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassKeyUp(widget, key));
}

void CWindowBase::OnTimer(unsigned id) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassTimer(widget, id));
}

void CWindowBase::OnMouseMove(gCPoint point) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassMouseMove(widget, point));
}

void CWindowBase::OnLButtonDown(gCPoint point) {
    if (!m_pBackdrop)
        return;
    // Brings the rollover up to date first, since ClickGuarded compares that widget with the
    // guarded ones.
    OnRolloverTest();
    if (ClickGuarded())
        return;
    CWidget* widget = nullptr;
    Report(m_pBackdrop->PassButtonDownL(widget, point));
}

void CWindowBase::OnLButtonUp(gCPoint point) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassButtonUpL(widget, point));
}

void CWindowBase::OnMButtonDown(gCPoint point) {
    CWidget* widget = nullptr;
    if (m_pBackdrop) {
        OnRolloverTest();
        Report(m_pBackdrop->PassButtonDownM(widget, point));
    }
    // Done even without a backdrop, and after the press was passed on. The middle and right
    // buttons do this on press and release; the left button's handlers do not.
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->FlushRTS();
}

void CWindowBase::OnMButtonUp(gCPoint point) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassButtonUpM(widget, point));
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->FlushRTS();
}

void CWindowBase::OnRButtonDown(gCPoint point) {
    CWidget* widget = nullptr;
    if (m_pBackdrop) {
        OnRolloverTest();
        Report(m_pBackdrop->PassButtonDownR(widget, point));
    }
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->FlushRTS();
}

void CWindowBase::OnRButtonUp(gCPoint point) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassButtonUpR(widget, point));
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->FlushRTS();
}

void CWindowBase::OnMouseWheel(gCPoint delta, gCPoint point, int& handled) {
    if (!m_pBackdrop)
        return;
    CWidget* widget = nullptr;
    Report(m_pBackdrop->PassMouseWheel(widget, delta, point));
    // Only ever set to 1, so the caller must start it at 0, as MainView::Scroll does.
    if (widget)
        handled = 1;
}

void CWindowBase::OnGesture(const gCPoint& point, const CGestureData& data, unsigned state) {
    CWidget* widget = nullptr;
    if (m_pBackdrop)
        Report(m_pBackdrop->PassGesture(widget, point, data, EGestureState(state)));
}

// --- Placement.

gCRect CWindowBase::GetWindowTargetSizeAndPosition(int flags, gCRPoint size, gCRPoint* position, int& menuHidden) {
    m_fFullScreen = flags & kWindowFullScreen;
    // Either centring flag drops the position for both axes. With kWindowCentreH alone, the
    // vertical place comes from the backdrop's current origin and not from position->y.
    if (flags & (kWindowCentreH | kWindowCentreV))
        position = nullptr;
    gCRect screen;
    if (position) {
        gDesktopRectForPoint(screen, gCPoint{RoundHalfAway(position->x), RoundHalfAway(position->y)}, 0);
        // An empty frame for the point's screen falls back on the screen of the main window.
        if (RectWidth(screen) == 0 || RectHeight(screen) == 0)
            gDesktopRect(screen, nullptr);
    } else {
        gDesktopRect(screen, this);
    }
    const int sw = RectWidth(screen), sh = RectHeight(screen);
    // The current client size stands unless full screen is asked for or both size components are
    // above -1; a size of (-1, -1) therefore means "keep the size".
    int width = m_nClientWidth, height = m_nClientHeight;
    if (m_fFullScreen) {
        width = sw;
        height = sh;
    } else if (size.x > -1 && size.y > -1) {
        if (flags & kWindowRelativeSize) {
            // Fractions are clamped to 0..1: on a screen 1920 wide, 0.5 gives 960 and 1.5 gives
            // 1920.
            width = RoundHalfAway(sw * std::clamp(size.x, 0.0f, 1.0f));
            height = RoundHalfAway(sh * std::clamp(size.y, 0.0f, 1.0f));
        } else {
            // The desktop draws the frame around the content: the size is the content's.
            width = int(size.x);
            height = int(size.y);
        }
    }
    gCRect result;
    // A size that covers the screen in both directions becomes full screen even without the flag.
    // On a 1920 x 1080 screen, 1920 x 1080 does and 1920 x 1000 does not; the latter also answers
    // 0 for menuHidden.
    if (width >= sw && height >= sh) {
        result = screen;
        m_fFullScreen = 1;
        menuHidden = m_fOSMenuHidden;
    } else {
        menuHidden = m_fFullScreen ? m_fOSMenuHidden : 0;
        result = gCRect{0, 0, width, height};
    }
    if (m_fFullScreen)
        return result;
    gCPoint here;
    // The backdrop's origin on the desktop is the default place, so an axis with neither centring
    // nor a position stays where it is.
    if (m_pBackdrop)
        m_pBackdrop->LocalToDesktop(here);
    int dx = 0, dy = 0;
    if (flags & kWindowCentreH)
        dx = screen.left + sw / 2 - RectWidth(result) / 2;
    else if (position)
        dx = (flags & kWindowRelativePos) ? screen.left + RoundHalfAway(sw * position->x) : RoundHalfAway(position->x);
    else if (m_pBackdrop)
        dx = here.x;
    if (flags & kWindowCentreV)
        dy = screen.top + sh / 2 - RectHeight(result) / 2;
    else if (position)
        dy = (flags & kWindowRelativePos) ? screen.top + RoundHalfAway(sh * position->y) : RoundHalfAway(position->y);
    else if (m_pBackdrop)
        dy = here.y;
    return OffsetRect(result, dx, dy);
}
