#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "framework/CGestureData.h"

class CWidget;
class gCCmdTarget;
class CWindowBase;

// The root of a window's widget tree as the framework sees it: the back
// buffer the window shows, the entry of the window's events, messages and
// ticks, the rollover widgets and the cursor the backdrop draws. The widget
// toolkit's CBackdrop implements it; the framework passes widgets by pointer
// only and never looks inside them.
class CBackdropBase {
public:
    virtual ~CBackdropBase() = default;

    // --- Size and set-up (user-interface units) ---
    virtual int SetSize(int width, int height, int redraw) = 0;
    virtual int BackdropWidth() const = 0;
    virtual int BackdropHeight() const = 0;
    // The size the backdrop's layout asks of a window made without one.
    virtual gCRPoint PositionerSize() const = 0;
    virtual int SetupInterface() = 0;
    virtual void CreationComplete() = 0;
    virtual void BackdropClosing() = 0;
    virtual float UIScale() const = 0;
    virtual const gCString& Name() const = 0;
    virtual void SetWindow(CWindowBase* window) = 0;
    virtual CWindowBase* Window() const = 0;
    // The backdrop as a target of commands (it may be the UI module).
    virtual gCCmdTarget* CommandTarget() = 0;

    // --- The back buffer the window shows (null before the first SetSize) ---
    virtual const uint32_t* BackBuffer() const = 0;
    virtual int BufferWidth() const = 0;
    virtual int BufferHeight() const = 0;
    // Marks the whole client area for redraw.
    virtual void InvalidateClient(int redraw) = 0;
    // A backdrop point (back-buffer pixels) in desktop coordinates.
    virtual void LocalToDesktop(gCPoint& point) = 0;

    // --- Event entry: points in view points, written back scaled to pixels;
    // the widget pointer receives the widget that took the event ---
    virtual int PassKeyDown(CWidget*& taker, uint32_t key) = 0;
    virtual int PassKeyUp(CWidget*& taker, uint32_t key) = 0;
    // Composed text for the widget with the key focus, which sets taker when it takes it.
    virtual int PassCommitText(CWidget*& taker, const gCString& text) { return 0; }
    virtual int PassTimer(CWidget*& taker, uint32_t id) = 0;
    virtual int PassHeartbeat() = 0;
    virtual int PassMessage(uint32_t id, void* data, uint64_t value) = 0;
    virtual int PassMouseMove(CWidget*& taker, gCPoint& point) = 0;
    virtual int PassButtonDownL(CWidget*& taker, gCPoint& point) = 0;
    virtual int PassButtonUpL(CWidget*& taker, gCPoint& point) = 0;
    virtual int PassButtonDownM(CWidget*& taker, gCPoint& point) = 0;
    virtual int PassButtonUpM(CWidget*& taker, gCPoint& point) = 0;
    virtual int PassButtonDownR(CWidget*& taker, gCPoint& point) = 0;
    virtual int PassButtonUpR(CWidget*& taker, gCPoint& point) = 0;
    virtual int PassMouseWheel(CWidget*& taker, gCPoint delta, gCPoint& point) = 0;
    virtual int PassGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data,
                            EGestureState state) = 0;

    // --- Rollover ---
    virtual void PassRolloverTest() = 0;
    virtual CWidget* Rollover() const = 0;
    virtual void ClearRollover() = 0;
    // The widget of another window (a palette) under the pointer.
    virtual void SetPaletteRollover(CWidget* widget) = 0;
    // Widgets over which the window drops a too-early left press.
    virtual gCArray<CWidget*>& GuardedWidgets() = 0;

    // --- The cursor the backdrop draws ---
    virtual void HideCursor() = 0;
    virtual void ShowCursor() = 0;
    virtual int IsCursorVisible() const = 0;
    // 1 while a cursor widget is current and visible.
    virtual int CurrentCursorVisible() const = 0;
    virtual void UpdateCursorPos() = 0;

    // The stack of modal widgets shared by all backdrops; the top is the last element.
    static gCArray<CWidget*> m_aModality;
};
