#include "ui/CPV3MenuManager.h"
#include "base/ErrorCodes.h"
#include "canvas/CUICommandHost.h"
#include "framework/PopupMenus.h"
#include "text/CTextList.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>

namespace {

bool Listed(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

std::vector<platform::PopupMenuItem> CPV3MenuManager::Items(const CPV3MenuInfo& info)
{
    std::vector<platform::PopupMenuItem> items;
    CTextList* list = info.m_pTextList;
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        platform::PopupMenuItem item;
        item.id = uint32_t(list->ID(i));
        item.label = list->GetTextByIndex(i).Utf8();
        item.separator = item.label == "-";
        item.enabled = !Listed(info.m_aDisabled, list->ID(i));
        item.ticked = Listed(info.m_aTicked, list->ID(i));
        items.push_back(std::move(item));
    }
    for (const CPV3MenuInfo& submenu : info.m_aSubmenus) {
        platform::PopupMenuItem item;
        item.id = submenu.m_nMenuID;
        item.label = submenu.m_sTitle.Utf8();
        item.submenu = Items(submenu);
        // An empty submenu would offer nothing to choose.
        item.enabled = !item.submenu.empty();
        items.push_back(std::move(item));
    }
    return items;
}

int CPV3MenuManager::DoPopupMenu(const CPV3MenuInfo* info, CPopupMenuTarget* target)
{
    if (!info || !info->m_pTextList)
        return kErrBadParam;
    const platform::PopupMenuChoice choice = ShowPopupMenuTree(info->m_nMenuID, info->m_ptAt, Items(*info));
    const uint32_t chosen = choice.id;
    if (chosen == 0)
        return kErrNone;
    if (target)
        if (const int rc = target->PopupMenuItemSelected(choice.menuID, chosen))
            return rc == kErrHandled ? int(kErrNone) : rc;
    if (chosen >= cidPV3Commands::kFirstCommandID && chosen < cidPV3Commands::kEndRowID)
        return CUICommandHost::Execute(chosen, nullptr, nullptr);
    return kErrNone;
}
