#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include <cstdint>

class CBackdrop;

// The platform-neutral part of a framework window: it owns the backdrop at
// the root of the window's widget tree and forwards the heartbeat, the
// rollover test and size changes to it.
class CWindowBase {
public:
    CWindowBase();
    virtual ~CWindowBase();
    CWindowBase(const CWindowBase&) = delete;
    CWindowBase& operator=(const CWindowBase&) = delete;

    virtual int MakeWindow(int width, int height, gCString title, int extra) = 0;
    virtual int MakeWindow(int flags, gCRPoint size, gCRPoint position, gCString title, int extra) = 0;
    virtual void AttachBackdrop(CBackdrop* backdrop, int resize);
    virtual int ShowWindow(int show) = 0;
    virtual int IsWindowVisible() = 0;
    virtual void DestroyWindow() = 0;
    virtual int SetWindowTitle(gCString title) { return 0; }
    virtual gCString WindowTitle() { return gCString(); }
    virtual int Heartbeat();
    virtual int OnRolloverTest();
    virtual void OnSize(int width, int height);
    virtual int IsMouseInWindow() = 0;
    virtual void ReleaseSystem();
    // Copies the changed rectangle of the backdrop's back buffer to the screen.
    virtual void PresentBackBuffer(const gCRect& pixels) = 0;

    CBackdrop* Backdrop() const { return m_pBackdrop; }
    int IsMade() const { return m_fMade; }
    int OSMenuHidden() const { return m_fOSMenuHidden; }
    void SetOSMenuHiddenFlag(int hidden) { m_fOSMenuHidden = hidden; }
    int IsFullScreen() const { return m_fFullScreen; }
    int ClientWidth() const { return m_nClientWidth; }
    int ClientHeight() const { return m_nClientHeight; }

    // The application's main window, or null without an application object.
    static CWindowBase* AppWindow();

protected:
    int32_t m_fMade = 0;
    int32_t m_nClientWidth = 0;
    int32_t m_nClientHeight = 0;
    CBackdrop* m_pBackdrop = nullptr;
    int32_t m_fMenuBarCondition = 0;
    int32_t m_fOSMenuHidden = 0;
    int32_t m_fFullScreen = 1;
};
