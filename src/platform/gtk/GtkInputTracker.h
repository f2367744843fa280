#pragma once
#include <gdk/gdk.h>

namespace platform {

// Brings the platform's input record (PlatformInput.h) up to date from one
// desktop event, before GTK dispatches it.
void TrackInputEvent(const GdkEvent* event);

// True for key presses and releases.
bool IsKeyEvent(const GdkEvent* event);

} // namespace platform
