#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "platform/PlatformPopupMenu.h"
#include <cstdint>
#include <vector>

class CTextList;

// What a popup menu is made of: its texts with their item ids (a "-" text
// is a separator), the menu's id, the items shown ticked and those shown
// disabled, and where it opens (a point of the main window's backdrop).
// Submenus follow the list's items, each titled and with a menu id of its
// own; a choice in one reaches the target with that id.
struct CPV3MenuInfo {
    CTextList* m_pTextList = nullptr; // not owned
    uint32_t m_nMenuID = 0;
    std::vector<int32_t> m_aTicked;
    std::vector<int32_t> m_aDisabled;
    gCPoint m_ptAt;
    gCString m_sTitle;                    // a submenu's title
    std::vector<CPV3MenuInfo> m_aSubmenus;
};

// Whoever pops up a menu hears which item was chosen first.
class CPopupMenuTarget {
public:
    virtual ~CPopupMenuTarget() = default;
    // kErrHandled when the choice was handled here, 0 to leave it to the menu manager.
    virtual int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) = 0;
};

// The popup menus of the panes.
class CPV3MenuManager {
public:
    // Shows the menu and waits for the user's choice, which goes to the
    // target (may be null), else runs as a command when it is the id of a
    // row of the command table: kErrNone, the target's
    // or the command's result, or kErrBadParam without a text list.
    static int DoPopupMenu(const CPV3MenuInfo* info, CPopupMenuTarget* target);
    // The desktop menu's entries for the info's texts.
    static std::vector<platform::PopupMenuItem> Items(const CPV3MenuInfo& info);
};
