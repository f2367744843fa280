// The main window's menu bar: built from the menu lists, each item shown
// as the rules say when its menu opens and before its shortcut runs, and
// each choice handled like a popup menu's.
#include "ui/CPV3MenuManager.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CMacWindow.h"
#include "framework/CMenuBarHandler.h"
#include "framework/ErrorReport.h"
#include "framework/gCStringTable.h"
#include "framework/CShortcutManagerBase.h"
#include "text/CTextList.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"

namespace {

// The first shortcut of a command, when it is one with Ctrl on a key that
// has a character: the menu item then shows it and runs the command on it.
void AddKeyEquivalent(uint32_t command, platform::MenuBarItem& item)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    gCCmdTarget* shortcuts = ui ? ui->SubManager(ZER3AVAzoride::kShortcutManager) : nullptr;
    if (!shortcuts || command < cidPV3Commands::kFirstPlainCommand || command > cidPV3Commands::kLastPlainCommand)
        return;
    ZER3AVAzoride::SShortcutQuery query{command};
    (void)shortcuts->ProcessData(ZER3AVAzoride::kDataShortcutForCommand, &query, sizeof query, 0);
    const uint32_t key = query.nKey;
    if (!query.fCtrl || key <= 0x20 || key >= 0x7F)
        return;
    item.shortcut = char(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
    item.shift = query.fShift != 0;
    item.alt = query.fAlt != 0;
    query.fInMenu = 1;
    (void)shortcuts->ProcessData(ZER3AVAzoride::kDataShortcutForCommand, &query, sizeof query, 1);
}

int AppendItems(CTextList& list, std::vector<platform::MenuBarItem>& items);

// "Title>List name": a submenu titled Title holding the named list.
int AppendSubmenu(const gCString& text, std::vector<platform::MenuBarItem>& items)
{
    gCString title, name;
    (void)text.SplitString(title, name, TextOf(u">"), 0);
    CTextList* list = CTextList::CreateSharedFromRes(name);
    if (!list) {
        ReportError(kErrCreateObject, AppString(CPV3MenuManager::kStrMenuMissing));
        return kErrResourceNotFound;
    }
    CPV3MenuManager::HandleSpecialCaseConstruction(int32_t(list->ResourceID()), *list);
    platform::MenuBarItem item;
    item.label = title.Utf8();
    item.submenuID = list->ResourceID();
    if (const int rc = AppendItems(*list, item.submenu))
        return rc;
    items.push_back(std::move(item));
    return kErrNone;
}

platform::MenuBarItem Separator()
{
    platform::MenuBarItem item;
    item.separator = true;
    return item;
}

// No menu begins or ends with a separator, and none shows two in a row.
int AppendItems(CTextList& list, std::vector<platform::MenuBarItem>& items)
{
    const int32_t count = list.GetCount();
    for (int32_t j = 0; j < count; ++j) {
        const gCString text = list.GetTextByIndex(j);
        if (CPV3MenuManager::IsSeparator(text, list.ID(j))) {
            if (!items.empty() && !items.back().separator && j != count - 1)
                items.push_back(Separator());
        } else if (text.FindOneOf(TextOf(u">")) >= 0) {
            if (const int rc = AppendSubmenu(text, items))
                return rc;
        } else {
            platform::MenuBarItem item;
            item.command = uint32_t(list.ID(j));
            item.label = text.Utf8();
            item.checkable = CPV3MenuManager::HasTickRule(int32_t(list.ResourceID()), item.command);
            AddKeyEquivalent(item.command, item);
            items.push_back(std::move(item));
        }
    }
    if (!items.empty() && items.back().separator)
        items.pop_back();
    return kErrNone;
}

// Takes the menu bar's choices (with itself as their target) and says how
// its items show.
class CMenuBar : public CMenuBarHandler, public CPopupMenuTarget {
public:
    int MenuItemChosen(uint32_t menuID, uint32_t itemID) override
    {
        return CPV3MenuManager::HandleMenuMessage(int32_t(menuID), itemID, this);
    }
    platform::MenuItemState MenuItemState(uint32_t menuID, uint32_t itemID) override
    {
        return {!CPV3MenuManager::IsItemDisabled(int32_t(menuID), itemID),
                CPV3MenuManager::IsItemTicked(int32_t(menuID), itemID) != 0};
    }
    bool RefillMenu(uint32_t menuID, std::vector<platform::MenuBarItem>& items) override
    {
        return CPV3MenuManager::UpdateMenuBeforeDisplay(int32_t(menuID), items);
    }
    // The bar's commands past the plain ones (showing a picker) run
    // without an argument, as the bar has none to give.
    int PopupMenuItemSelected(uint32_t, uint32_t itemID) override
    {
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        if (!ui || itemID <= cidPV3Commands::kLastPlainCommand || itemID >= cidPV3Commands::kEndRowID ||
            cidPV3Commands::GetCommandStringForCommandID(itemID).IsEmpty())
            return kErrNone;
        const int rc = ui->ExecuteCommand(itemID);
        return rc ? rc : int(kErrHandled);
    }
};

CMenuBar& MenuBar()
{
    static CMenuBar bar;
    return bar;
}

} // namespace

int CPV3MenuManager::BuildMenuBar(CTextList& list, std::vector<platform::MenuBarMenu>& menus)
{
    std::vector<platform::MenuBarItem> items;
    if (const int rc = AppendItems(list, items))
        return rc;
    for (platform::MenuBarItem& item : items)
        if (!item.separator && item.submenuID)
            menus.push_back({item.label, std::move(item.submenu), item.submenuID});
    return kErrNone;
}

gCString CPV3MenuManager::SeparatorText()
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const gCStringTable* names = ui ? ui->CommandStringTable() : nullptr;
    const gCString text = names ? names->GetString(kSeparatorItem, 0) : gCString();
    return names && !IsMissingText(text) ? text : TextOf(u"-");
}

bool CPV3MenuManager::IsSeparator(const gCString& text, int32_t itemID)
{
    const std::string utf8 = text.Utf8();
    return uint32_t(itemID) == kSeparatorItem || utf8 == "-" || utf8 == SeparatorText().Utf8();
}

bool CPV3MenuManager::UpdateMenuBeforeDisplay(int32_t menuID, std::vector<platform::MenuBarItem>& items)
{
    if (menuID != kRecentFilesMenu && menuID != kOnlineFriendsMenu && menuID != kAllFriendsMenu &&
        menuID != kFiltersMenu)
        return false;
    CTextList* list = CTextList::CreateSharedFromRes(menuID);
    if (!list)
        return false;
    HandleSpecialCaseConstruction(menuID, *list);
    items.clear();
    return AppendItems(*list, items) == kErrNone;
}

int CPV3MenuManager::SetupMenuBar()
{
    auto* window = dynamic_cast<CMacWindow*>(CWindowBase::AppWindow());
    if (!window || !window->PlatformWindow())
        return kErrInvalidObject;
    CTextList* list = CTextList::CreateSharedFromRes(kMainMenuList);
    std::vector<platform::MenuBarMenu> menus;
    const int rc = list ? BuildMenuBar(*list, menus) : int(kErrResourceNotFound);
    if (rc) {
        ReportError(kErrResourceNotFound, AppString(kStrMainMenuMissing));
        return rc;
    }
    CMenuBarHandler::Install(&MenuBar());
    window->PlatformWindow()->SetMenuBar(menus);
    return kErrNone;
}
