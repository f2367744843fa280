/*
 * Builds, shows and answers the set menu for whichever kind of set the SKind describes. Pop fills
 * a list through Fill, adds the friends' submenu and runs the popup; Chosen later turns the picked
 * item back into a default, a set or a friend. Fill and Chosen must agree on the item numbers:
 * defaults keep their string ids, and saved sets are their id plus kSetItemOffset.
 */
#include "guides/GuideSetMenu.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "panels/FriendsMenu.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV5Pane.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/cidPV3Commands.h"

namespace GuideSetMenu {

namespace {

constexpr uint32_t kSeparator = 3000000026u;
constexpr int kDataDefaultPerspective = int(0xFF0011E1);
// Sets by id answer a step of three ids before sets by index.
constexpr int kByIDOffset = 3;

int32_t CountOf(const SKind& kind)
{
    return commands::GetInt(kind.nCount);
}

} // namespace

int Fill(CTextList& list, const SKind& kind)
{
    const auto add = [&list](const gCString& text, uint32_t id) { (void)list.Add(text, int32_t(id)); };
    add(cidPV3Commands::GetCommandStringForCommandID(kind.nSaveCmd), kind.nSaveCmd);
    add(cidPV3Commands::GetCommandStringForCommandID(kind.nManageCmd), kind.nManageCmd);
    // The defaults are listed as 873, 875, separator, 874, 876 by their last three digits, so the
    // order shown differs from the index that Chosen derives from the id.
    if (kind.fDefaults)
        for (uint32_t item : {kSeparator, kFirstDefaultItem, kFirstDefaultItem + 2, kSeparator, kFirstDefaultItem + 1,
                              kLastDefaultItem})
            add(item == kSeparator ? TextOf(u"-") : AppString(item), item);
    const int32_t count = CountOf(kind);
    // The separator waits for the first set that is really listed, so a menu without named sets
    // does not end in a stray line.
    bool separated = false;
    for (int32_t i = 0; i < count; ++i) {
        SDrawingAidSetRecord record;
        record.nID = i;
        if (commands::GetRecord(kind.nSetAtIndex, record) || !record.pSet || record.sName.IsEmpty())
            continue;
        if (!separated)
            add(TextOf(u"-"), kSeparator), separated = true;
        (void)list.Add(record.sName, int32_t(record.pSet->ID()) + kSetItemOffset);
    }
    return kErrNone;
}

int Pop(CPV5Pane& pane, uint32_t button, int32_t menuID, const SKind& kind, bool fDisableManage)
{
    CTextList list;
    if (const int rc = Fill(list, kind))
        return rc;
    CPV3MenuInfo info;
    // The menu info points at the local list, so the separator added further down still reaches
    // the menu, and the list must outlive the popup call.
    info.m_pTextList = &list;
    info.m_nMenuID = uint32_t(menuID);
    if (fDisableManage && CountOf(kind) == 0)
        info.m_aDisabled.push_back(int32_t(kind.nManageCmd));
    if (CPV3MenuInfo friends; kind.nAssetKind && FriendsMenu::FriendsSubmenu(AppString(kStrSendTo), friends)) {
        (void)list.Add(TextOf(u"-"), int32_t(kSeparator));
        info.m_aSubmenus.push_back(std::move(friends));
    }
    CPV3Control* control = pane.GetControl(int32_t(button));
    info.m_ptAt = control && control->Widget() ? CPV5Pane::MenuPointBelow(control->Widget()) : gCPoint{0, 0};
    // The result is kept first, so that the popup state is reset whether or not the menu
    // succeeded.
    const int rc = CPV3MenuManager::DoPopupMenu(&info, &pane);
    CPV3MenuManager::ResetPopupState();
    return rc;
}

int Chosen(int32_t menuID, int32_t setMenuID, int itemID, const SKind& kind)
{
    // The submenu has a menu id of its own and must be tested before the comparison with
    // setMenuID, which would turn it away.
    if (menuID == int32_t(FriendsMenu::kFriendsMenu) && kind.nAssetKind) {
        (void)FriendsMenu::SendToFriend(itemID, kind.nAssetKind);
        return kErrHandled;
    }
    if (menuID != setMenuID)
        return kErrNone;
    // The default items exceed the int32_t range and arrive as negative numbers; the unsigned cast
    // restores them for the range test. Item 3000000875 then gives index 2.
    const auto item = uint32_t(itemID);
    if (kind.fDefaults && item >= kFirstDefaultItem && item <= kLastDefaultItem) {
        (void)commands::SetRecord(kDataDefaultPerspective, int32_t(item - kFirstDefaultItem));
        return kErrHandled;
    }
    // A command item finds no set and goes on to run as a command.
    const int32_t setID = itemID - kSetItemOffset;
    // Item 107 means set 7. The found set must carry the same id, or the item is left alone.
    SDrawingAidSetRecord record;
    record.nID = setID;
    if (setID < 0 || commands::GetRecord(kind.nSetAtIndex - kByIDOffset, record) || !record.pSet ||
        int32_t(record.pSet->ID()) != setID)
        return kErrNone;
    (void)commands::SetRecord(kind.nActivate, setID);
    return kErrHandled;
}

} // namespace GuideSetMenu
