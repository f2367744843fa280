// Popup menus and touchpad gestures on the desktop without a display.
#include "platform/headless/HeadlessBackend.h"

namespace platform {

namespace {

// As on the desktop, only an enabled entry can be chosen; submenus are
// searched after the menu's own entries.
bool FindChoice(const std::vector<PopupMenuItem>& items, uint32_t menuID, PopupMenuChoice& wanted) {
    if (wanted.menuID == 0 || wanted.menuID == menuID)
        for (const PopupMenuItem& item : items)
            if (item.id == wanted.id && item.enabled && !item.separator && item.submenu.empty()) {
                wanted.menuID = menuID;
                return true;
            }
    for (const PopupMenuItem& item : items)
        if (!item.submenu.empty() && item.enabled && FindChoice(item.submenu, item.id, wanted))
            return true;
    return false;
}

} // namespace

PopupMenuChoice HeadlessBackend::PopupMenu(PlatformWindow*, const PopupMenuRequest& request) {
    m_aPopupMenus.push_back(request);
    if (m_aPopupChoices.empty())
        return {};
    PopupMenuChoice wanted = m_aPopupChoices.front();
    m_aPopupChoices.pop_front();
    return FindChoice(request.items, request.menuID, wanted) ? wanted : PopupMenuChoice{};
}

void HeadlessBackend::InjectGesture(HeadlessWindow* window, const GestureEvent& event) {
    if (window && window->Events())
        window->Events()->OnPlatformGesture(event);
}

} // namespace platform
