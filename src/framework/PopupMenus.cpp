/*
 * Shows popup menus over the main window by converting a backdrop point to window units and
 * handing the request to the platform backend.
 */
#include "framework/PopupMenus.h"
#include "framework/CAppBase.h"
#include "framework/CBackdropBase.h"
#include "framework/CMacWindow.h"
#include "platform/PlatformBackend.h"
#include <cmath>

uint32_t ShowPopupMenu(uint32_t menuID, gCPoint backdropPoint, const std::vector<platform::PopupMenuItem>& items)
{
    return ShowPopupMenuTree(menuID, backdropPoint, items).id;
}

platform::PopupMenuChoice ShowPopupMenuTree(uint32_t menuID, gCPoint backdropPoint,
                                            const std::vector<platform::PopupMenuItem>& items)
{
    auto* window = dynamic_cast<CMacWindow*>(CAppBase::m_pMainWnd);
    if (!window || !window->PlatformWindow())
        return {};
    const float uiScale = window->Backdrop() ? window->Backdrop()->UIScale() : 1.0f;
    // A scale of zero or less counts as 1, which keeps the divisions below valid. At scale 2, a
    // coordinate of 301 gives 150.5 and is rounded to 151.
    const float scale = uiScale > 0 ? uiScale : 1.0f;
    platform::PopupMenuRequest request;
    request.menuID = menuID;
    request.x = int(std::lround(float(backdropPoint.x) / scale));
    request.y = int(std::lround(float(backdropPoint.y) / scale));
    request.items = items;
    return platform::PlatformBackend::Get().PopupMenu(window->PlatformWindow(), request);
}
