// The resource pane's menus: the edit menu of an item's tile, the title-bar
// menu (restore the category's default items, always collapsed), the
// choices made in them and the answers of the dialogs they open.
#include "collections/CPV3ResourcePane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3ResourceCollection.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CStringPrompt.h"
#include "widgets/CWidget.h"

// Builds the pane's popup menus and turns choices and dialog answers into calls of the item
// operations. The item menu carries the tile's index as custom data; LocalPopupMenuItemSelected
// reads it back and RunItemCommand starts the operation in its asking form. When the dialog is
// answered, ItemAnswers calls the same operation again with the answer. The pane owns both text
// lists, because the menu info holds plain pointers to them: the item menu's list is built anew
// for each use, the title bar's once.
int CPV3ResourcePane::EditMenuForObject(int index, CPV3MenuInfo& info)
{
    info.m_aDisabled.clear();
    info.m_aCustomData = {{kKeyItemIndex, int64_t(index)}};
    info.m_ptAt = m_ptItemMenu;
    if (m_nDisplayMode == kSharedView) {
        info.m_nMenuID = uint32_t(kSharedItemMenu);
    } else {
        CPV3ResourceCollection* collection = Collection();
        // kErrHandled means that there is no menu for this tile; DoEditMenuForObject opens one
        // only on kErrNone.
        if (m_nDisplayedGroup == kGroupFavourites || !GroupSupportsEditMenu(m_nDisplayedGroup) || !collection ||
            index < 0 || index >= int(m_aItems.size()) || !m_aItems[size_t(index)])
            return kErrHandled;
        info.m_nMenuID = uint32_t(m_fToolboxItems ? kToolboxItemMenu : kItemMenu);
        const int editable = ItemCanBeEdited(index);
        if (!editable || !collection->AllowDuplicates())
            info.m_aDisabled.push_back(int32_t(kItemDuplicate));
        // These three change or remove the file itself, so an installed item loses them even when
        // it can be edited. Duplicate is judged separately above and may stay enabled.
        if (!editable || collection->IsInstalledItem(m_aItems[size_t(index)].get()))
            for (uint32_t item : {kItemDelete, kItemRename, kItemMove})
                info.m_aDisabled.push_back(int32_t(item));
    }
    return FillItemMenu(info);
}

// The menu's own entries, and its entry of the contacts' id as the submenu
// of the contacts online, to send the item to one of them.
int CPV3ResourcePane::FillItemMenu(CPV3MenuInfo& info)
{
    CTextList* own = CTextList::CreateSharedFromRes(int32_t(info.m_nMenuID));
    if (!own)
        return kErrHandled;
    // Replacing the list frees the former one, so an info filled by an earlier call must not be
    // used after this.
    m_pItemMenu = std::make_unique<CTextList>(1);
    info.m_pTextList = m_pItemMenu.get();
    info.m_aSubmenus.clear();
    for (int32_t i = 0; i < own->GetCount(); ++i) {
        // The contacts entry becomes a submenu instead of a plain line. Three entries with the
        // contacts in the middle give a list of two and one submenu titled with the middle entry's
        // text.
        if (own->ID(i) != kContactsMenu) {
            (void)m_pItemMenu->Add(own->Text(i), own->ID(i));
            continue;
        }
        CPV3MenuInfo contacts;
        contacts.m_pTextList = CTextList::CreateSharedFromRes(kContactsMenu);
        contacts.m_nMenuID = uint32_t(kContactsMenu);
        contacts.m_sTitle = own->Text(i);
        // The line that stands for an empty contact list can't be chosen.
        contacts.m_aDisabled = {int32_t(kStrNoContacts)};
        // Without a contacts list the entry is left out of the menu altogether.
        if (contacts.m_pTextList)
            info.m_aSubmenus.push_back(std::move(contacts));
    }
    return kErrNone;
}

int CPV3ResourcePane::DoEditMenuForObject(int index)
{
    CPV3MenuInfo info;
    if (EditMenuForObject(index, info) == kErrNone)
        (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrNone;
}

int CPV3ResourcePane::TitlebarMenu(CPV3MenuInfo& info)
{
    // The entries are added on first use and kept. What depends on the moment, the disabled and
    // ticked entries, is worked out again below on each call.
    if (!m_pTitlebarMenu) {
        m_pTitlebarMenu = std::make_unique<CTextList>(1);
        (void)AddLocalItemsToTitlebarMenu(*m_pTitlebarMenu);
        const gCString separator = AppString(CPV3MenuManager::kSeparatorItem);
        (void)m_pTitlebarMenu->Add(separator, int32_t(kStrDivider));
        (void)m_pTitlebarMenu->Add(AppString(kItemRestore), int32_t(kItemRestore));
        if (m_nPanelID != kSwatchFilePane) {
            (void)m_pTitlebarMenu->Add(separator, int32_t(kStrDivider));
            (void)m_pTitlebarMenu->Add(AppString(kItemAlwaysCollapsed), int32_t(kItemAlwaysCollapsed));
        }
    }
    info.m_pTextList = m_pTitlebarMenu.get();
    // The panel's id doubles as the menu's id, by which LocalPopupMenuItemSelected knows a
    // title-bar choice.
    info.m_nMenuID = uint32_t(m_nPanelID);
    info.m_aDisabled.clear();
    info.m_aTicked.clear();
    if (!Collection())
        info.m_aDisabled = {int32_t(kItemRestore), int32_t(kCmdAddCategory)};
    if (AlwaysCollapsed())
        info.m_aTicked.push_back(int32_t(kItemAlwaysCollapsed));
    // Called last, so that what it sets is not wiped by the clearing above.
    return SetStateForTitlebarMenuItems(info);
}

int CPV3ResourcePane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    CPV3MenuInfo info;
    (void)TitlebarMenu(info);
    // The menu opens at the top right corner of the clicked control. Without a control the info
    // keeps its default position.
    if (CWidget* widget = control ? control->Widget() : nullptr)
        info.m_ptAt = MenuPointAt(widget, gCPoint{widget->Width(), 0});
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

int CPV3ResourcePane::ToggleAlwaysCollapsed()
{
    // Any value but 0 counts as on and turns to 0.
    m_nPanelStateValue = m_nPanelStateValue ? 0 : 1;
    (void)UpdatePanelStateData();
    // The pane folds at once when the setting goes on. When it goes off, the pane unfolds only if
    // it isn't docked; a docked pane stays as it is.
    if (AlwaysCollapsed() && !m_fCollapsed)
        (void)SetCollapsed(1, 1);
    else if (!AlwaysCollapsed() && m_fCollapsed && !IsDocked())
        (void)SetCollapsed(0, 1);
    return kErrNone;
}

// Returns kErrHandled for a choice it has consumed and kErrNone for a menu that isn't the pane's
// or has no item index. Other title-bar entries get the result of HandleLocalTitlebarMenuItem.
int CPV3ResourcePane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID == m_nPanelID) {
        if (uint32_t(itemID) == kItemAlwaysCollapsed)
            (void)ToggleAlwaysCollapsed();
        else if (uint32_t(itemID) == kItemRestore)
            (void)RestoreDefaultItemsForCategory(-1, 1);
        else
            return HandleLocalTitlebarMenuItem(itemID);
        return kErrHandled;
    }
    const bool itemMenu = menuID == kItemMenu || menuID == kToolboxItemMenu || menuID == kSharedItemMenu;
    if (!itemMenu && menuID != kContactsMenu)
        return kErrNone;
    const CPV3MenuCustomData* data = CPV3MenuManager::GetCustomData(kKeyItemIndex);
    if (!data)
        return kErrNone;
    const int index = int(data->m_nValue);
    // The index was stored when the menu opened, so it is checked against the items the page holds
    // now.
    const bool inside = index >= 0 && index < int(m_aItems.size()) && m_aItems[size_t(index)];
    // In this menu itemID names the contact to send to, not a command, so it must not reach
    // RunItemCommand.
    if (menuID == kContactsMenu) {
        if (inside)
            (void)CPV3ResourceCollection::SendResourceToFriend(AssetType(), m_aItems[size_t(index)].get(),
                                                               uint32_t(itemID), CustomIDForSentAsset(index));
        return kErrHandled;
    }
    RunItemCommand(index, uint32_t(itemID));
    return kErrHandled;
}

void CPV3ResourcePane::RunItemCommand(int index, uint32_t itemID)
{
    // The arguments 0, -1 and the empty string select the asking form of the operations. They
    // check the index themselves; the toolbox case uses the item directly and has to check here.
    switch (itemID) {
    case kItemDelete:
        (void)DeleteObjectFile(index, 0);
        break;
    case kItemRename:
        (void)RenameObjectFile(index, gCString(), 0);
        break;
    case kItemToToolbox:
        if (index >= 0 && index < int(m_aItems.size()) && m_aItems[size_t(index)]) {
            gCFolderRef folder;
            (void)m_aItems[size_t(index)]->GetParentDirectory(folder);
            (void)AddToToolbox(folder.Name(), m_aItems[size_t(index)]->FileName());
        }
        break;
    case kItemMove:
        (void)MoveObjectFile(index, -1, gCString());
        break;
    case kItemDuplicate:
        (void)DuplicateObjectFile(index);
        break;
    case kItemCopy:
        (void)CopyAssetToCollection(index, -1, gCString());
        break;
    default:
        break;
    }
}

// The answers of the dialogs the item operations opened.
int CPV3ResourcePane::ItemAnswers(int id, const void* data, int64_t size)
{
    // Only these answers come with their dialog as the sender.
    const bool fromDialog = id == CPV3YesNoDialog::kDataAnswer || id == CStringPrompt::kDataText;
    // The sender was passed as a gCCmdTarget, so the void pointer must go back to that type before
    // the dynamic cast. Casting it straight to the pane class could give a wrong address.
    const auto* dialog = fromDialog && data ? dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(data))
                                            : nullptr;
    if (id == CPV3YesNoDialog::kDataAnswer && dialog) {
        const auto* question = dynamic_cast<const CPV3YesNoDialog*>(dialog);
        const CPV4DialogCustomData* mark = const_cast<CPV5Pane*>(dialog)->GetCustomData(int32_t(kKeyDialogMark));
        // For the yes/no dialog, size is the answer, and 1 is the first button: Delete in the
        // question, Show folder in the failure dialog.
        if (!question || size != 1)
            return kErrNone;
        if (question->DialogID() == int32_t(kDialogFailed))
            return ShowItemFolder(mark ? int(mark->m_nValue) : -1);
        if (question->DialogID() == int32_t(kItemDelete) && mark)
            return DeleteObjectFile(int(mark->m_nValue), 1);
        return kErrNone;
    }
    if (id == CStringPrompt::kDataText && dialog) {
        auto* prompt = const_cast<CPV5Pane*>(dialog);
        const CPV4DialogCustomData* mark = prompt->GetCustomData(int32_t(kKeyDialogMark));
        const CPV4DialogCustomData* index = prompt->GetCustomData(int32_t(kKeyItemIndex));
        // Here size holds the address of the typed text, not a length. Zero becomes a null pointer
        // and is refused below.
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(size));
        if (mark && mark->m_nValue == int64_t(kItemRename) && index && text)
            return RenameObjectFile(int(index->m_nValue), *text, 1);
        return kErrNone;
    }
    // This answer's data is the setup record itself and not a dialog, which is why fromDialog
    // leaves it out and a static cast is used.
    if (id == CPV4AddToCategorySetup::kDataAnswer && data && size) {
        const auto* request = static_cast<const CPV4AddToCategorySetup*>(data);
        const auto* target = reinterpret_cast<const gCFRef*>(intptr_t(size));
        CPV3ResourceCollection* collection = Collection();
        gCFolderRef parent;
        if (!collection || target->GetParentDirectory(parent) != kErrNone)
            return kErrNone;
        // The answer holds just the target file, so the category is found by the name of its
        // folder: a target inside a folder Stars goes to the category Stars.
        const int32_t uid = collection->CategoryUIDByName(parent.Name());
        int index = -1;
        for (const CPV4DialogCustomData& item : request->m_aCustomData)
            if (item.m_nKey == int32_t(kKeyItemIndex))
                index = int(item.m_nValue);
        // A negative UID must stop here. Passed on as -1, it would make the copy or move ask for a
        // category again.
        if (index < 0 || uid < 0)
            return kErrNone;
        if (request->m_nRequestID == kItemCopy)
            return CopyAssetToCollection(index, uid, target->FileReference());
        if (request->m_nRequestID == kItemMove)
            return MoveObjectFile(index, uid, target->FileReference());
    }
    return kErrNone;
}
