#pragma once
#include "platform/PlatformWindow.h"
#include <cstdint>
#include <vector>

// Whoever built the main window's menu bar: it says how each item shows
// and handles each choice. Without one, a choice goes to the application
// as CMacWindow::kMsgMenuCommand and every item shows enabled.
class CMenuBarHandler {
public:
    virtual ~CMenuBarHandler();
    virtual int MenuItemChosen(uint32_t menuID, uint32_t itemID) = 0;
    virtual platform::MenuItemState MenuItemState(uint32_t menuID, uint32_t itemID) = 0;
    // Makes a menu's items anew before it opens: true when it did.
    virtual bool RefillMenu(uint32_t menuID, std::vector<platform::MenuBarItem>& items) { return false; }

    static CMenuBarHandler* Current() { return s_pCurrent; }
    // Null takes the handler away; a handler that goes takes itself away.
    static void Install(CMenuBarHandler* handler) { s_pCurrent = handler; }

private:
    static inline CMenuBarHandler* s_pCurrent = nullptr;
};
