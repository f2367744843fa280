/*
 * Shows popup menus and sends each choice, from a popup or the menu bar, to whatever carries it
 * out. DoPopupMenu copies the request's ticked, disabled and custom data into static members, has
 * Items build the platform entries, waits for the choice and hands it to HandleMenuMessage. That
 * asks the target first and, on 0, goes through menu and item ranges in a fixed order. The ticked
 * and disabled lists stay until another popup or ResetPopupState, while the custom data goes as
 * soon as the menu is done with.
 */
#include "ui/CPV3MenuManager.h"
#include "base/ErrorCodes.h"
#include "canvas/CUICommandHost.h"
#include "framework/PopupMenus.h"
#include "text/CTextList.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>

namespace {

constexpr uint32_t kCmdInkServices = 3001000459u, kCmdNotHere = 3001000510u;
constexpr int32_t kWindowMenu = 100002;

bool Listed(const std::vector<int32_t>& ids, uint32_t id)
{
    // Lists hold signed ids and menus unsigned ones; the cast lets 3000000276 match its stored
    // form, -1294967020.
    return std::find(ids.begin(), ids.end(), int32_t(id)) != ids.end();
}

// The custom data live while their menu is up: whatever way it closes,
// they are gone afterwards, so no later menu or shortcut reads them.
struct CCustomDataScope {
    ~CCustomDataScope() { CPV3MenuManager::ClearCustomData(); }
};

} // namespace

int CPV3MenuManager::PopupListed(const std::vector<int32_t>& ids, uint32_t itemID)
{
    return Listed(ids, itemID) ? 1 : 0;
}

std::vector<platform::PopupMenuItem> CPV3MenuManager::Items(const CPV3MenuInfo& info)
{
    std::vector<platform::PopupMenuItem> items;
    CTextList* list = info.m_pTextList;
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        platform::PopupMenuItem item;
        item.id = uint32_t(list->ID(i));
        const gCString text = list->GetTextByIndex(i);
        item.label = text.Utf8();
        item.separator = IsSeparator(text, list->ID(i));
        // The info's own list is checked as well as the rules, because DoPopupMenu stores only the
        // top menu's lists and a submenu's would otherwise be missed.
        item.enabled = !Listed(info.m_aDisabled, item.id) && !IsItemDisabled(int32_t(info.m_nMenuID), item.id);
        item.ticked = Listed(info.m_aTicked, item.id) || IsItemTicked(int32_t(info.m_nMenuID), item.id);
        items.push_back(std::move(item));
    }
    for (const CPV3MenuInfo& submenu : info.m_aSubmenus) {
        platform::PopupMenuItem item;
        item.id = submenu.m_nMenuID;
        item.label = submenu.m_sTitle.Utf8();
        // Recurses under the submenu's own menu id, so its items' states are looked up by that id
        // and not the parent's.
        item.submenu = Items(submenu);
        // An empty submenu would offer nothing to choose.
        item.enabled = !item.submenu.empty();
        items.push_back(std::move(item));
    }
    return items;
}

bool CPV3MenuManager::FriendsSubmenu(const gCString& title, CPV3MenuInfo& submenu)
{
    submenu.m_pTextList = CTextList::CreateSharedFromRes(kOnlineFriendsMenu);
    submenu.m_nMenuID = uint32_t(kOnlineFriendsMenu);
    submenu.m_sTitle = title;
    submenu.m_aDisabled = {int32_t(ZER3AVAzoride::kStrNoFriendsOnline)};
    return submenu.m_pTextList != nullptr;
}

void CPV3MenuManager::TakeFriendsSubmenu(CTextList& list, CPV3MenuInfo& info)
{
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list.ID(i) != kOnlineFriendsMenu)
            continue;
        CPV3MenuInfo friends;
        // The title must be read before RemoveItem, after which index i is another entry or none.
        const gCString title = list.GetTextByIndex(i);
        (void)list.RemoveItem(i);
        // The entry is already gone, so without a friends list the menu shows neither the item nor
        // a submenu.
        if (FriendsSubmenu(title, friends))
            info.m_aSubmenus.push_back(std::move(friends));
        return;
    }
}

int CPV3MenuManager::DoPopupMenu(const CPV3MenuInfo* info, CPopupMenuTarget* target)
{
    if (!info || !info->m_pTextList)
        return kErrBadParam;
    // The lists must be stored before Items runs, since the tick and disabled rules it asks depend
    // on the current popup's lists.
    s_aPopupTicked = info->m_aTicked;
    s_aPopupDisabled = info->m_aDisabled;
    s_aCustomData = info->m_aCustomData;
    // Also covers a menu closed without a choice, when HandleMenuMessage and its own scope are not
    // reached.
    CCustomDataScope scope;
    const platform::PopupMenuChoice choice = ShowPopupMenuTree(info->m_nMenuID, info->m_ptAt, Items(*info));
    if (choice.id == 0)
        return kErrNone;
    const int rc = HandleMenuMessage(int32_t(choice.menuID), choice.id, target);
    // Handled only matters between target and manager; the caller sees it as success, and other
    // results pass through.
    return rc == kErrHandled ? int(kErrNone) : rc;
}

int CPV3MenuManager::DoPopupList(int32_t listID, gCPoint at, CPopupMenuTarget* target, std::vector<int32_t> disabled)
{
    CTextList* list = CTextList::CreateSharedFromRes(listID);
    // A missing list counts as nothing to show, where DoPopupMenu would answer kErrBadParam.
    if (!list)
        return kErrNone;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(listID);
    info.m_aDisabled = std::move(disabled);
    info.m_ptAt = at;
    return DoPopupMenu(&info, target);
}

int CPV3MenuManager::HandleMenuMessage(int32_t menuID, uint32_t itemID, CPopupMenuTarget* target)
{
    // Cleared only after the return value is worked out, so the target and the handlers below can
    // still use GetCustomData.
    CCustomDataScope scope;
    if (target)
        if (const int rc = target->PopupMenuItemSelected(uint32_t(menuID), itemID))
            return rc;
    // Tested before the command range, so a filter id that falls within that range still means a
    // filter.
    if (menuID >= kFirstFilterCategoryMenu && menuID <= kLastFilterCategoryMenu)
        return ApplyFilter(int32_t(itemID));
    if (menuID == kFiltersMenu && itemID == kRepeatFilterItem)
        return ApplyFilter(-1);
    // From here the item id decides whatever the menu, so the menus below get only ids outside
    // this range.
    if (itemID >= cidPV3Commands::kFirstPlainCommand && itemID <= cidPV3Commands::kLastPlainCommand)
        return CUICommandHost::Execute(itemID, nullptr, nullptr);
    if (menuID == kLanguagesMenu)
        return ChooseLanguage(itemID);
    if (menuID == kRecentFilesMenu)
        return OpenRecentFile(itemID);
    if (menuID >= kFirstBlendMenu && menuID <= kLastBlendMenu)
        return SetBlendMode(menuID, itemID);
    if (menuID == kOnlineFriendsMenu || menuID == kAllFriendsMenu)
        return ChooseFriend(menuID, itemID);
    // The collaboration pane, which no command shows, has its own item.
    if (menuID == kWindowMenu && itemID == uint32_t(PanelID::kCollab))
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            return ui->ShowCommandPanel(PanelID::kCollab, 0, ui, 1);
    return kErrNone;
}

int CPV3MenuManager::IsItemValidForThisOS(uint32_t commandID)
{
    // Quitting is File ▸ Quit here, so "Close Application" stays.
    return commandID == kCmdInkServices || commandID == kCmdNotHere ? 0 : 1;
}

// The pointer leads into s_aCustomData itself and is void once that is cleared or refilled; copy
// the value to keep it past the menu.
const CPV3MenuCustomData* CPV3MenuManager::GetCustomData(uint32_t key)
{
    for (const CPV3MenuCustomData& data : s_aCustomData)
        if (data.m_nKey == key)
            return &data;
    return nullptr;
}

void CPV3MenuManager::ClearCustomData()
{
    s_aCustomData.clear();
}

void CPV3MenuManager::ResetPopupState()
{
    // Closing a menu drops only the custom data, so the ticked and disabled lists must be cleared
    // here too.
    s_aPopupTicked.clear();
    s_aPopupDisabled.clear();
    s_aCustomData.clear();
}
