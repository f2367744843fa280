#pragma once
#include <cstdint>
#include <functional>

#include "base/gCGeometry.h"
#include "framework/CMacWindow.h"
#include "widgets/CWidget.h"

// A borderless floating window of its own, transparent where its widgets
// leave it clear: it floats above the main window, hides while the program
// is inactive and holds a plain backdrop whose widgets draw everything,
// the window's shape included. Floating panes, peeled-off sticker sheets and
// the splash picture live in palette windows.
class CPaletteWindow : public CAppWindow {
public:
    // UI data sent while a palette window is dragged; the value is the
    // address of a gCRect (desktop coordinates). A non-zero answer ends the drag.
    enum EDragData : int {
        kDataDragMoved = int(0xF0000280),
        kDataDragBegin = int(0xF0000281),
        kDataDragEnd = int(0xF0000282),
    };

    CPaletteWindow() = default;
    ~CPaletteWindow() override = default;

    using CMacWindow::MakeWindow;
    // Makes the platform window around a new backdrop for the client
    // rectangle (desktop coordinates): 1 when made, 0 when the desktop refused.
    virtual int MakeWindow(const gCRect& client, int unused, int shadow);
    int ShowWindow(int show) override { return CMacWindow::ShowWindow(show); }
    // The desktop asks to close the window: its widgets hear it
    // (kMsgWindowCloseAsked); when none answers, the window hides.
    void CloseRequested() override;
    // Keys that no widget of the palette claims go to the main window.
    void OnKeyDown(unsigned key) override;
    void OnKeyUp(unsigned key) override;

    // Moves the palette window that holds the widget while a button stays
    // down; 0 or the code of the UI module that ended the drag.
    static int DragHandler(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    // The same move one mouse-gesture event at a time (point in backdrop pixels).
    static int DragHandler(void* user, CWidget* widget, CWidget*& taker, gCPoint& point, CWidget::EGestureState state);
    // Follows a held button from the press to the first release, where the
    // handled events put the pointer: each new place goes to `moved` with its
    // offset from the press; 0 or the first non-zero answer of `moved`.
    static int FollowHeldPointer(const std::function<int(int dx, int dy)>& moved);
    // The same, calling still() on every pass that found the pointer where it was.
    static int FollowHeldPointer(const std::function<int(int dx, int dy)>& moved, const std::function<int()>& still);

    // Sizes the window's content to the rectangle and moves it there.
    void SetMacBounds(const gCRect& client);
    void SetPassThroughMouse(int passThrough);
    int PassThroughMouse() const { return m_fPassThroughMouse; }
    // The scale the backdrop gets; with a backdrop, passed on with the flag.
    void SetUIScale(float scale, int recalc);
    float UIScale() const { return m_rUIScale; }

private:
    void PlaceWindow(const gCRect& client);
    // The window moved to the client rectangle, announced with kDataDragMoved.
    int MoveTo(const gCRect& client);
    static CPaletteWindow* HolderOf(CWidget* widget);
    static int SendRect(int id, gCRect rect);
    void PassKey(int down, unsigned key);

    int32_t m_fPassThroughMouse = 0;
    float m_rUIScale = 1.0f;
};
