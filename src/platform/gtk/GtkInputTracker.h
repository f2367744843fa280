#pragma once
#include "platform/PlatformInput.h"
#include <gdk/gdk.h>

namespace platform {

// Brings the backend's input record up to date from one desktop event,
// before GTK dispatches it.
void TrackInputEvent(const GdkEvent* event, InputState& input);

// The modifiers held once the key event has happened (its state excludes
// the change a modifier key's own event makes).
uint32_t KeyModifiers(const GdkEventKey& key);

// True for key presses and releases.
bool IsKeyEvent(const GdkEvent* event);
// True for pointer motion and button presses and releases.
bool IsMouseEvent(const GdkEvent* event);
// True for what the user does: pointer motion, buttons, keys, the wheel,
// touches and touchpad gestures.
bool IsUserInput(const GdkEvent* event);

} // namespace platform
