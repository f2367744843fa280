#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "framework/CMacWindow.h"

// The borderless, shadowless window of a splash screen, placed on the
// desktop where its rectangle says. It owns its backdrop (the splash once
// CSplashScreen::CreateSplash attached it) and passes the keys pressed on
// it into the splash's widget tree. Its size follows the splash, never the
// desktop.
class CSplashWindow : public CAppWindow {
public:
    CSplashWindow() = default;
    ~CSplashWindow() override;

    using CMacWindow::MakeWindow;
    // Makes the platform window for the desktop rectangle, with a plain
    // backdrop: 1 when made, 0 (reported) when the desktop refused. The
    // heartbeat stands still meanwhile and is left as it was found.
    virtual int MakeWindow(const gCRect& desktop, const gCString& title);
    // The backdrop takes the place of the one the window has, which is deleted.
    void ReplaceBackdrop(CBackdropBase* backdrop);
    void OnKeyDown(unsigned key) override;
    void OnSize(int, int) override {}
    // The backdrop is told it closes and deleted; no splash window is left.
    void ReleaseSystem() override;

    // The one splash window in existence, or null.
    static CSplashWindow* m_pwndSplashWind;
};
