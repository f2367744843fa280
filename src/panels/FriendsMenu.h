#pragma once
#include "ui/CPV3MenuManager.h"
#include <cstdint>

class CPV3Control;
class CPV5Pane;
class gCString;

// The title-bar menus of the panes that send something to an online friend.
namespace FriendsMenu {

// The online friends' menu and the item it shows when nobody is online.
constexpr uint32_t kFriendsMenu = 160132, kStrNoFriends = 3000000973u;

// The pane's title-bar menu from its text list, opened at the button's
// top-right corner with the pane as target; its friends item becomes the
// submenu of the online friends. 0, also when nothing could be shown.
int PopTitlebarMenu(CPV5Pane& pane, CPV3Control* button, uint32_t menuID);

// The online friends as a submenu under the title; false without their list.
bool FriendsSubmenu(const gCString& title, CPV3MenuInfo& submenu);

// Asks the live collaboration to send the painting's asset of the kind (a
// four-character code) to the friend chosen in the friends menu; `extra`
// names which one where the kind has several (a tool's type).
int SendToFriend(int32_t friendItem, uint32_t kind, int32_t extra = 0);

} // namespace FriendsMenu
