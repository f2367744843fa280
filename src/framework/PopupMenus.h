#pragma once
#include "base/gCGeometry.h"
#include "platform/PlatformPopupMenu.h"
#include <cstdint>
#include <vector>

// A popup menu over the main window at a point of its backdrop (backdrop
// pixels): waits for the user and gives the chosen item's id, 0 when the
// menu was dismissed or there is no main window.
uint32_t ShowPopupMenu(uint32_t menuID, gCPoint backdropPoint, const std::vector<platform::PopupMenuItem>& items);
// The same for a menu with submenus: the chosen entry with the id of the
// menu that holds it.
platform::PopupMenuChoice ShowPopupMenuTree(uint32_t menuID, gCPoint backdropPoint,
                                            const std::vector<platform::PopupMenuItem>& items);
