#pragma once
#include "platform/PlatformInput.h"
#include <gdk/gdk.h>
#include <cstdint>
#include <functional>

namespace platform {

// Brings the backend's input record up to date from one desktop event,
// before GTK dispatches it. When the keyboard goes to another window, the
// buttons are read from the pointer as it is now, except those whose
// release `releasesWaiting` (asked only then) says is still to be handled:
// a drag the program is behind with keeps its button until its release.
void TrackInputEvent(const GdkEvent* event, InputState& input,
                     const std::function<uint32_t()>& releasesWaiting = {});

// The button bit (kInputPrimary ...) a release event lets go, else 0.
uint32_t ReleasedButton(const GdkEvent* event);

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
