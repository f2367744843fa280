/*
 * Walks a menu by keyboard and picks out the window that this adds.
 */
#include "window/PaintingSizePane.h"

#include <vector>

std::optional<WindowInfo> OpenPaintingSizePane(const WindowSession& session)
{
    constexpr int kEditMenu = 1;
    // Listed before Return, or the pane could already be among the known windows.
    const std::vector<WindowInfo> known = session.Windows();
    session.OpenMenu(kEditMenu);
    session.MenuKey("Up");
    session.Key("Return");
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    return pane && session.WaitForFocus(pane->id) ? pane : std::nullopt;
}
