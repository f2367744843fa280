/*
 * Makes the platform window for a splash and looks after its backdrop. MakeWindow starts with a
 * plain backdrop, which ReplaceBackdrop later swaps for the splash, and ReleaseSystem ends the
 * backdrop and clears the static pointer to the window.
 */
#include "widgets/CSplashWindow.h"

#include <new>

#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "widgets/BorderlessWindow.h"
#include "widgets/CBackdrop.h"
#include "widgets/CSplashScreen.h"

CSplashWindow* CSplashWindow::m_pwndSplashWind = nullptr;

CSplashWindow::~CSplashWindow()
{
    CSplashWindow::ReleaseSystem();
}

int CSplashWindow::MakeWindow(const gCRect& desktop, const gCString& title)
{
    const CStopHeartbeat quiet;
    m_fMade = 0;
    platform::WindowOptions options = BorderlessWindowAt(desktop);
    options.title = title.Utf8();
    options.splash = true;
    options.shadow = false;
    auto* backdrop = CreatePlatformWindow(options) ? new (std::nothrow) CBackdrop : nullptr;
    if (!backdrop) {
        gCString detail;
        detail = u"CMacWindow MakeWindow failed.";
        ReportError(kErrCreateObject, detail);
        return 0;
    }
    ReplaceBackdrop(backdrop);
    backdrop->SetTransparentWindow(1);
    m_nClientWidth = options.width;
    m_nClientHeight = options.height;
    OnSize(m_nClientWidth, m_nClientHeight);
    m_fMade = 1;
    return 1;
}

void CSplashWindow::ReplaceBackdrop(CBackdropBase* backdrop)
{
    const int32_t made = m_fMade;
    // The CWindowBase version, not this class's, so that m_pwndSplashWind survives the swap;
    // m_fMade is carried across by hand.
    CWindowBase::ReleaseSystem();
    m_fMade = made;
    AttachBackdrop(backdrop, 0);
}

void CSplashWindow::OnKeyDown(unsigned key)
{
    // Keys are dropped while the backdrop is still the plain one from MakeWindow.
    auto* splash = dynamic_cast<CSplashScreen*>(m_pBackdrop);
    if (!splash)
        return;
    CWidget* widget = nullptr;
    Report(splash->BackdropPassKeyDown(widget, key));
}

void CSplashWindow::ReleaseSystem()
{
    CAppWindow::ReleaseSystem();
    // Another window may have taken the pointer since, and must keep it.
    if (m_pwndSplashWind == this)
        m_pwndSplashWind = nullptr;
}
