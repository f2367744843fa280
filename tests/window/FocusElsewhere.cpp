/*
 * Moves the X input focus to a small window of its own and back, and reports whether the watched
 * window sent an UnmapNotify meanwhile. Events are selected before the focus moves and stay queued
 * on the connection through the sleep, so the later wait still finds them. UnmappedWhileAway needs
 * Open() to be true.
 */
#include "window/FocusElsewhere.h"

#include <X11/Xlib.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

bool IsUnmapOf(const XEvent& event, Window window)
{
    return event.type == UnmapNotify && event.xunmap.window == window;
}

// The events until one is what `done` waits for, or the time is up.
template <typename Done> void WaitFor(Display* display, Done done, std::chrono::milliseconds limit)
{
    // The limit is checked only between drains of the queue.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (done(event))
                return;
        }
        std::this_thread::sleep_for(5ms);
    }
}

} // namespace

FocusElsewhere::FocusElsewhere(const std::string& display) : m_pDisplay(XOpenDisplay(display.c_str())) {}

FocusElsewhere::~FocusElsewhere()
{
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

bool FocusElsewhere::UnmappedWhileAway(unsigned long watched, unsigned long back, std::chrono::milliseconds away)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window own = XCreateWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 16, 16, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XSelectInput(m_pDisplay, own, StructureNotifyMask);
    XSelectInput(m_pDisplay, watched, StructureNotifyMask);
    XMapWindow(m_pDisplay, own);
    bool unmapped = false;
    // Focus can go only to a viewable window, else the server answers BadMatch, hence the wait for
    // MapNotify. WaitFor takes events off the queue, so an unmap seen here is remembered.
    WaitFor(m_pDisplay, [&](const XEvent& event) {
        unmapped = unmapped || IsUnmapOf(event, watched);
        return event.type == MapNotify && event.xmap.window == own;
    }, 5s);
    XSetInputFocus(m_pDisplay, own, RevertToParent, CurrentTime);
    // Sends the focus request before the sleep starts; False keeps the events already queued.
    XSync(m_pDisplay, False);
    std::this_thread::sleep_for(away);
    XSetInputFocus(m_pDisplay, back, RevertToParent, CurrentTime);
    XSync(m_pDisplay, False);
    // Long enough for a hide that waits out a short gap to have come.
    WaitFor(m_pDisplay, [&](const XEvent& event) { return unmapped = unmapped || IsUnmapOf(event, watched); }, 1s);
    XSelectInput(m_pDisplay, watched, NoEventMask);
    XDestroyWindow(m_pDisplay, own);
    XSync(m_pDisplay, False);
    return unmapped;
}
