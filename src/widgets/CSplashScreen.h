#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "widgets/CBackdrop.h"

class CImage;
class CSplashWindow;

// The start-up splash ('spls'): a backdrop that shows one content widget in
// a borderless window of its own, placed on the desktop by a positioner.
// CreateSplash makes, places and shows it in one call and pumps the
// platform once so that it is on screen at once. The window owns the
// splash; Destroy ends both.
class CSplashScreen : public CBackdrop {
public:
    CSplashScreen() = default;
    ~CSplashScreen() override = default;

    uint32_t TypeID() const override;

    // The new splash around the content, or null (the content then stays
    // the caller's). The positioner (the content's own when null) places
    // it on the desktop; a null title gives "Splash Screen". With an opaque
    // background the splash gets an opaque background picture first.
    static CSplashScreen* CreateSplash(CWidget* content, const char* title, const CWidget::SPositioner* positioner,
                                       int opaqueBackground, int show);
    // The splash's rectangle on the screen that shows the main window.
    static gCRect CalcArea(CWidget* content, const CWidget::SPositioner* positioner);
    // The picture behind an opaque splash. The screen is not read here: the
    // image's pixels are made opaque. 0, or 5 when they cannot be reached.
    static int CaptureDesktop(CImage* image, const gCRect& rect);

    // Shows or hides the window; 0, and nothing without a window.
    virtual int Show(int show);
    // Destroys the window, and with it this splash; 0.
    virtual int Destroy();
    // A key for the tree, as the window hands it over.
    virtual int BackdropPassKeyDown(CWidget*& widget, uint32_t key);
    // Composites the dirty rectangles into the back buffer and hands them
    // to the window; a failing pre-render notice is reported and ends the
    // redraw with the region kept.
    void PassRedraw() override;

    CSplashWindow* SplashWindow() const { return m_pSplashWindow; }

private:
    // The background of an opaque splash, as large as the splash.
    int MakeOpaqueBackground(int32_t width, int32_t height);
    // The window around the splash at the rectangle; false (no window
    // left) when it cannot be made.
    bool MakeSplashWindow(const gCRect& area, const char* title);
    // Puts the splash into its window and the content into the splash;
    // false (the content left out) on failure.
    bool AttachTo(CWidget* content);

    CSplashWindow* m_pSplashWindow = nullptr;
};
