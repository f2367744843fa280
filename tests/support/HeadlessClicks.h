#pragma once
#include "framework/CMacWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "widgets/CWidget.h"

// A press or release of a mouse button at a point of a window's content.
inline platform::ButtonEvent ButtonAt(int button, bool down, gCPoint at)
{
    platform::ButtonEvent event;
    event.button = button;
    event.down = down;
    event.x = at.x;
    event.y = at.y;
    return event;
}

// The pointer at a point of a window's content with the buttons held.
inline platform::MotionEvent MotionAt(gCPoint at, uint32_t buttons)
{
    platform::MotionEvent event;
    event.x = at.x;
    event.y = at.y;
    event.buttons = buttons;
    return event;
}

// A press and release of a mouse button at a point of the window's content
// (points), as the desktop hands them over: the release waits in the
// desktop's queue while the press is followed, and comes with the next pump.
inline void ClickInWindow(platform::HeadlessBackend& desktop, CMacWindow* window, gCPoint at,
                          int button = platform::kButtonLeft)
{
    auto* shown = static_cast<platform::HeadlessWindow*>(window->PlatformWindow());
    const platform::ButtonEvent down = ButtonAt(button, true, at);
    const platform::ButtonEvent up = ButtonAt(button, false, at);
    desktop.QueueButton(shown, 0, up);
    shown->InjectButton(down);
    while (desktop.QueuedPointerCount() > 0)
        desktop.PumpOneMouseEvent();
}

// The point of the window's content at the middle of the widget.
inline gCPoint MiddleOfWidget(CWidget* widget, CMacWindow* window)
{
    gCRect rect{0, 0, widget->Width(), widget->Height()};
    widget->LocalToDesktop(rect);
    const gCRect client = window->ClientArea();
    return gCPoint{(rect.left + rect.right) / 2 - client.left, (rect.top + rect.bottom) / 2 - client.top};
}
