// Popup menus and touchpad gestures on the desktop without a display.
#include "platform/headless/HeadlessBackend.h"

namespace platform {

uint32_t HeadlessBackend::PopupMenu(PlatformWindow*, const PopupMenuRequest& request) {
    m_aPopupMenus.push_back(request);
    if (m_aPopupChoices.empty())
        return 0;
    const uint32_t id = m_aPopupChoices.front();
    m_aPopupChoices.pop_front();
    // As on the desktop, only an enabled entry can be chosen.
    for (const PopupMenuItem& item : request.items)
        if (item.id == id && item.enabled && !item.separator)
            return id;
    return 0;
}

void HeadlessBackend::InjectGesture(HeadlessWindow* window, const GestureEvent& event) {
    if (window && window->Events())
        window->Events()->OnPlatformGesture(event);
}

} // namespace platform
