#pragma once
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "framework/CGestureData.h"
#include <cstdint>

class CBackdropBase;

// Flags that place a window (SetWindowSizeAndPosition, GetWindowTargetSizeAndPosition, MakeWindow).
enum EWindowFlags : int {
    kWindowFullScreen = 0x01,     // covers the whole screen, without a frame
    kWindowCentreH = 0x02,        // centred horizontally on the screen
    kWindowCentreV = 0x04,        // centred vertically on the screen
    kWindowRelativePos = 0x08,    // the position is a fraction of the screen's size
    kWindowRelativeSize = 0x10,   // the size is a fraction of the screen's size
    kWindowResizable = 0x20,      // the user may resize the window
};

// The platform-neutral part of a framework window: it owns the backdrop at
// the root of the window's widget tree, forwards every input event, the
// timer, the heartbeat and the rollover test to it, and reports what fails.
class CWindowBase {
public:
    CWindowBase();
    virtual ~CWindowBase();
    CWindowBase(const CWindowBase&) = delete;
    CWindowBase& operator=(const CWindowBase&) = delete;

    virtual int MakeWindow(int width, int height, gCString title, int extra) = 0;
    virtual int MakeWindow(int flags, gCRPoint size, gCRPoint position, gCString title, int extra) = 0;
    virtual int SetDisplayMode(int width, int height, int) { return kErrNone; }
    virtual int SetDisplayModeR(float fx, float fy, int) { return kErrNone; }
    virtual void AttachBackdrop(CBackdropBase* backdrop, int resize);
    virtual int ShowWindow(int show) = 0;
    virtual int SetWindowIcon(unsigned) { return kErrNone; }
    virtual int IsWindowVisible() = 0;
    virtual void DestroyWindow() = 0;
    virtual int SetWindowTitle(gCString title) { return kErrNone; }
    virtual gCString WindowTitle() { return gCString(); }
    virtual int SetPosition(int x, int y, int) { return kErrNone; }
    int SetPosition(gCPoint point, int) { return SetPosition(point.x, point.y, 1); }
    virtual int SetPosition(float fx, float fy, int) { return kErrNone; }
    int SetPosition(gCRPoint point, int) { return SetPosition(point.x, point.y, 1); }
    virtual gCPoint Position() { return gCPoint{}; }
    // The window's size as it is made and resized (its content with its
    // own menu bar); (0, 0) without a window on the desktop.
    virtual gCPoint WindowSize() const { return gCPoint{}; }
    virtual gCRect ClientArea() { return gCRect{}; }
    void CenterWindow(int) { CentreWindow(1); }
    virtual void CentreWindow(int) {}
    virtual int SetSizeAndPosition(int x, int y, int width, int height, int) { return kErrNone; }
    virtual int SetSize(int width, int height, int flag) { return SetDisplayMode(width, height, flag); }
    int SetSize(float fx, float fy, int flag) { return SetDisplayModeR(fx, fy, flag); }
    virtual int SetWindowSizeAndPosition(int flags, gCRPoint size, gCRPoint* position, int) { return kErrNone; }
    // Where the flags, the size and the position put the window, in desktop
    // coordinates; sets the full-screen flag and the menu-hidden answer and
    // changes nothing on screen.
    virtual gCRect GetWindowTargetSizeAndPosition(int flags, gCRPoint size, gCRPoint* position, int& menuHidden);
    void SetOSMenuHidden(int hidden, int second);
    virtual void PlatformSetOSMenuHidden(int hidden, int) {}
    virtual void BringToFront() {}
    virtual void SetOpacity(float) {}
    virtual float Opacity() { return 1.0f; }
    virtual void FlashWindow() {}
    virtual int Heartbeat();
    virtual int OnRolloverTest();
    virtual void OnKeyDown(unsigned key);
    // Composed text for the widget with the key focus; whether one took it.
    virtual bool OnTextCommit(const gCString& text);
    virtual void OnKeyUp(unsigned key);
    virtual void OnTimer(unsigned id);
    virtual void OnLButtonDown(gCPoint point);
    virtual void OnLButtonUp(gCPoint point);
    virtual void OnMButtonDown(gCPoint point);
    virtual void OnMButtonUp(gCPoint point);
    virtual void OnMouseWheel(gCPoint delta, gCPoint point, int& handled);
    virtual void OnMouseMove(gCPoint point);
    virtual void OnRButtonDown(gCPoint point);
    virtual void OnRButtonUp(gCPoint point);
    virtual void OnSize(int width, int height);
    virtual void OnPaint() {}
    virtual void OnGesture(const gCPoint& point, const CGestureData& data, unsigned state);
    virtual int IsMouseInWindow() = 0;
    virtual void SetSysKeyOverride(int) {}
    virtual int SysKeyOverride() { return 0; }
    virtual void ReleaseSystem();
    // Copies the changed rectangle of the backdrop's back buffer to the screen.
    virtual void PresentBackBuffer(const gCRect& pixels) = 0;

    CBackdropBase* Backdrop() const { return m_pBackdrop; }
    int IsMade() const { return m_fMade; }
    int OSMenuHidden() const { return m_fOSMenuHidden; }
    void SetOSMenuHiddenFlag(int hidden) { m_fOSMenuHidden = hidden; }
    int IsFullScreen() const { return m_fFullScreen; }
    // The application hides the menu bar only while it is set; the
    // preferences keep it between runs.
    int MenuBarCondition() const { return m_fMenuBarCondition; }
    void SetMenuBarCondition(int condition) { m_fMenuBarCondition = condition; }
    int ClientWidth() const { return m_nClientWidth; }
    int ClientHeight() const { return m_nClientHeight; }

    // The application's main window, or null without an application object.
    static CWindowBase* AppWindow();

protected:
    // 1 when the left click must be dropped: it comes less than 100 ms after
    // a push-button click and lands on a click-guarded widget.
    int ClickGuarded() const;
    // Hands a non-zero result of the backdrop to ReportError.
    static void Report(int result);

    int32_t m_fMade = 0;
    int32_t m_nClientWidth = 0;
    int32_t m_nClientHeight = 0;
    CBackdropBase* m_pBackdrop = nullptr;
    int32_t m_fMenuBarCondition = 0;
    int32_t m_fOSMenuHidden = 0;
    int32_t m_fFullScreen = 1;
};
