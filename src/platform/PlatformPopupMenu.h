#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One entry of a popup menu: the id a choice of it gives back (never 0) and
// its text (UTF-8); a disabled entry cannot be chosen, a ticked one shows a
// check mark, and a separator is a line with neither text nor choice.
struct PopupMenuItem {
    uint32_t id = 0;
    std::string label;
    bool enabled = true;
    bool ticked = false;
    bool separator = false;
    // The entries of the submenu this entry opens: the entry's id is then
    // the submenu's menu id, and the entry itself is never chosen.
    std::vector<PopupMenuItem> submenu;
};

// The entry chosen in a popup menu: the id of the menu (or submenu) that
// holds it and its own id; 0, 0 when nothing was chosen.
struct PopupMenuChoice {
    uint32_t menuID = 0;
    uint32_t id = 0;
};

// A menu popped up over a window at a point of its content (view points),
// which the framework knows by its id.
struct PopupMenuRequest {
    uint32_t menuID = 0;
    int x = 0, y = 0;
    std::vector<PopupMenuItem> items;
};

} // namespace platform
