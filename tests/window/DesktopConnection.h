#pragma once
#include "window/Screenshot.h"

#include <mutex>
#include <string>
#include <vector>

struct _XDisplay;
struct _XImage;

// A top-level window: its X id, title and where its content lies on the
// screen (without the window manager's frame).
struct WindowInfo {
    unsigned long id = 0;
    std::string title;
    ScreenBox box;
    // A window that the window manager does not frame: a menu or a tooltip.
    bool popup = false;
};

// The window tests' own connection to their X server, over which they read
// what the screen shows: its pixels, the programs' windows, the focus and
// the pointer. A wait asks many times a second, so it takes milliseconds
// where an X tool that is started for each question takes most of a core.
// Cases of two programs may read it from their own threads.
class DesktopConnection {
public:
    DesktopConnection() = default;
    ~DesktopConnection();
    DesktopConnection(const DesktopConnection&) = delete;
    DesktopConnection& operator=(const DesktopConnection&) = delete;

    // Connects to the display (":N") of a screen of that size; false when
    // the server takes no connection.
    bool Open(const std::string& display, int width, int height);

    // A picture of the part of the screen in the box (clipped to the
    // screen); empty when it could not be taken.
    Screenshot Shoot(const ScreenBox& box) const;
    // The shown windows that the process made, in the order the X server
    // stacks them (those the window manager does not frame, menus and
    // tooltips, first), as it has them now.
    std::vector<WindowInfo> ProcessWindows(int pid) const;
    // The window that has the keyboard focus, as the window manager says (0 for none).
    unsigned long ActiveWindow() const;
    // The window's title (empty when it has none or has gone).
    std::string Title(unsigned long id) const;

    // Where the pointer is, and the client window under it (the window a
    // program made, inside the window manager's frame; 0 over none).
    struct Pointer {
        int x = -1, y = -1;
        unsigned long window = 0;
    };
    Pointer PointerNow() const;

private:
    struct SharedImage;
    bool ShareScreenImage();
    _XImage* ReadBox(int left, int top, int width, int height) const;

    _XDisplay* m_pConnection = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
    // The screen's pixels come through memory shared with the server when
    // it offers that (MIT-SHM), a third of the work of sending them.
    SharedImage* m_pShared = nullptr;
    mutable std::mutex m_Lock;
};
