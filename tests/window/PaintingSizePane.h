#pragma once
#include "window/WindowSession.h"

#include <optional>

// Edit ▸ Painting Size…, Edit's last item (Up from the menu's top wraps
// round to it): its pane once it has the keyboard; none when it showed no
// pane or the pane did not take the keyboard.
std::optional<WindowInfo> OpenPaintingSizePane(const WindowSession& session);
