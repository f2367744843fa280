/*
 * Builds a start-up splash around one content widget and draws it into its own window.
 * CreateSplash works out the area, sizes the splash, makes the window, attaches splash and
 * content, and then draws once through PassRedraw. Ownership changes on the way: up to
 * MakeSplashWindow a failure is undone by deleting the splash, but once AttachTo has made it the
 * window's backdrop, it must be ended by destroying the window.
 */
#include "widgets/CSplashScreen.h"

#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "framework/CAppBase.h"
#include "framework/DesktopRects.h"
#include "framework/ErrorReport.h"
#include "framework/WindowGeometry.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "widgets/CSplashWindow.h"
#include "widgets/PositionerAxis.h"
#include "widgets/WidgetRects.h"

uint32_t CSplashScreen::TypeID() const
{
    return gFourCC("spls");
}

// Placed against the screen as a widget against its parent, the screen's
// origin added, so that a splash centred on a second screen lies on it.
gCRect CSplashScreen::CalcArea(CWidget* content, const CWidget::SPositioner* positioner)
{
    gCRect desktop;
    gDesktopRect(desktop, nullptr);
    // With nothing to place, the result is an empty rectangle at the desktop's corner.
    if (!positioner && !content)
        return gCRect{desktop.left, desktop.top, desktop.left, desktop.top};
    const CWidget::SPositioner& p = positioner ? *positioner : content->Positioner();
    const int64_t spanX = RectWidth(desktop), spanY = RectHeight(desktop);
    int64_t w = 0, h = 0;
    // Summed in 64 bits and clamped at the end, so that a far offset cannot wrap; LayoutAxis also
    // hands back the length in w.
    const int64_t x = desktop.left + LayoutAxis(HorizontalAxis(p), true, spanX, spanX, w);
    const int64_t y = desktop.top + LayoutAxis(VerticalAxis(p), true, spanY, spanY, h);
    return gCRect{ClampCoordinate(x), ClampCoordinate(y), ClampCoordinate(x + w), ClampCoordinate(y + h)};
}

int CSplashScreen::CaptureDesktop(CImage* image, const gCRect&)
{
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    nav.SetAlpha(255);
    return kErrNone;
}

CSplashScreen* CSplashScreen::CreateSplash(CWidget* content, const char* title,
                                           const CWidget::SPositioner* positioner, int opaqueBackground, int show)
{
    if (!content)
        return nullptr;
    const gCRect area = CalcArea(content, positioner);
    auto* splash = new (std::nothrow) CSplashScreen;
    if (!splash)
        return nullptr;
    // The order counts: the background is made for a splash that already has its size, and the
    // window comes last, so a failure here leaves no window that owns the splash.
    if (splash->SetSize(RectWidth(area), RectHeight(area), 0) != kErrNone ||
        (opaqueBackground && splash->MakeOpaqueBackground(RectWidth(area), RectHeight(area)) != kErrNone) ||
        !splash->MakeSplashWindow(area, title)) {
        delete splash;
        return nullptr;
    }
    // From here the window owns the splash: destroying it ends both.
    if (!splash->AttachTo(content)) {
        splash->Destroy();
        return nullptr;
    }
    if (show)
        splash->Show(1);
    splash->PassRedraw();
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->PumpMessage();
    return splash;
}

int CSplashScreen::MakeOpaqueBackground(int32_t width, int32_t height)
{
    std::unique_ptr<CImage> background(new (std::nothrow) CImage(width, height));
    std::unique_ptr<CImage> desktop(new (std::nothrow) CImage(width, height));
    // A CImage can be allocated and still not be valid, so both the pointer and IsValid are
    // tested.
    if (!background || !desktop || !background->IsValid() || !desktop->IsValid())
        return kErrOutOfMemory;
    if (const int rc = CaptureDesktop(desktop.get(), gCRect{0, 0, width, height}))
        return rc;
    if (const int rc = CStretcher::Blit(background.get(), desktop.get()))
        return rc;
    // The background is handed over to the splash, while the desktop picture is freed on return.
    SetBackgroundImage(background.release());
    InvalidateClient(0);
    return kErrNone;
}

bool CSplashScreen::MakeSplashWindow(const gCRect& area, const char* title)
{
    auto* window = new (std::nothrow) CSplashWindow;
    if (!window)
        return false;
    CSplashWindow::m_pwndSplashWind = window;
    m_pSplashWindow = window;
    gCString name;
    name.CopyStringUtf8(title ? title : "Splash Screen");
    if (window->MakeWindow(area, name))
        return true;
    window->DestroyWindow();
    // CSplashWindow::ReleaseSystem looks after the static pointer, so only the member is reset
    // here.
    m_pSplashWindow = nullptr;
    return false;
}

bool CSplashScreen::AttachTo(CWidget* content)
{
    m_pSplashWindow->ReplaceBackdrop(this);
    CreationComplete();
    if (AddChild(content, 0) == kErrNone)
        return true;
    // AddChild can fail with the content already in the list; it is then taken out undeleted and
    // its parent cleared, so that the end of the splash does not take the caller's widget along.
    if (GetChildIndex(content) >= 0) {
        RemoveChildNoDelete(content, 0);
        content->SetParent(nullptr);
    }
    return false;
}

int CSplashScreen::Show(int show)
{
    if (m_pSplashWindow)
        m_pSplashWindow->ShowWindow(show);
    return kErrNone;
}

int CSplashScreen::Destroy()
{
    if (m_pSplashWindow)
        m_pSplashWindow->DestroyWindow();
    return kErrNone;
}

int CSplashScreen::BackdropPassKeyDown(CWidget*& widget, uint32_t key)
{
    return PassKeyDown(widget, key);
}

// The window shows only what it is handed, so each composited rectangle is
// handed over once the whole region is drawn.
void CSplashScreen::PassRedraw()
{
    // Nothing is drawn before AttachTo has called CreationComplete.
    if (!IsCreationComplete())
        return;
    // A list of its own, because the region is reset before the rectangles are presented.
    gCArray<gCRect> rects;
    if (const int rc = DirtyRegion().GetRects(rects)) {
        ReportError(rc);
        return;
    }
    for (int i = 0; i < rects.GetSize(); ++i) {
        int rc = PassPreRenderNotification(rects[i], BackBufferImage(), 255);
        if (rc == kErrNone)
            rc = CompositeArea(rects[i]);
        if (rc) {
            ReportError(rc);
            return;
        }
    }
    ResetInvalidationRegion();
    CountRenderCycle();
    if (CWindowBase* window = Window())
        for (int i = 0; i < rects.GetSize(); ++i)
            window->PresentBackBuffer(rects[i]);
}
