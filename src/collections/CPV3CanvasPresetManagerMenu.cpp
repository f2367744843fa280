// The canvas preset popup: a list's own items, then one submenu per
// category with its presets.
#include "collections/CPV3CanvasPresetManager.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV5Pane.h"
#include "widgets/CWidget.h"
#include <cstdint>

namespace {

// The popup list's own items: the new painting pane's are made here,
// other lists come from the resources.
bool OwnItems(int listID, CTextList& list)
{
    if (listID == CPV3CanvasPresetManager::kNewPaintingList) {
        const int32_t id = CPV3CanvasPresetManager::kItemCanvasSettings;
        return list.Add(AppString(uint32_t(id)), id) == kErrNone;
    }
    CTextList* own = CTextList::CreateSharedFromRes(listID);
    for (int32_t i = 0; own && i < own->GetCount(); ++i)
        (void)list.Add(own->Text(i), own->ID(i));
    return own != nullptr;
}

} // namespace

int CPV3CanvasPresetManager::DoCanvasPresetPopupMenu(int listID, gCCmdTarget* target, CWidget* anchor)
{
    CTextList list;
    if (!OwnItems(listID, list))
        return kErrCreateObject;
    // The folders may have changed since the last popup.
    (void)m_Collection.RescanCollection();
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = uint32_t(listID);
    if (!m_pDefaultCanvas)
        info.m_aDisabled.push_back(int32_t(kItemClearDefault));
    if (const int rc = m_Collection.GenerateCollectionMenu(info))
        return rc;
    // Below the anchor, wherever the window holding it lies.
    if (anchor)
        info.m_ptAt = CPV5Pane::MenuPointBelow(anchor);
    m_pPopupTarget = target;
    m_nPopupMenuID = listID;
    const int rc = CPV3MenuManager::DoPopupMenu(&info, this);
    m_Collection.ClearCollectionMenus();
    return rc;
}

int CPV3CanvasPresetManager::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    return HandlePopupSelection(menuID, itemID);
}

int CPV3CanvasPresetManager::HandlePopupSelection(long long menuID, long long itemID)
{
    if (!m_pPopupTarget)
        return kErrHandled;
    if (menuID == m_nPopupMenuID) {
        // The list's own items are the pane's to handle.
        if (auto* target = dynamic_cast<CPopupMenuTarget*>(m_pPopupTarget))
            target->PopupMenuItemSelected(uint32_t(menuID), uint32_t(itemID));
        else
            m_pPopupTarget->ProcessData(kDataPopupChoice, reinterpret_cast<const void*>(intptr_t(menuID)), itemID, 1);
    } else if (const int32_t category = m_Collection.CategoryUIDForMenu(uint32_t(menuID)); category >= 0) {
        const int index = int(itemID - CPV3ResourceCollection::kFirstItemID);
        if (const gCFRef* file = m_Collection.ItemByUID(category, index)) {
            gCFRef chosen(*file);
            (void)m_Collection.UpdateSelectedItemData(category, index);
            m_pPopupTarget->ProcessData(kDataPresetChosen, this, int64_t(intptr_t(&chosen)), 1);
        }
    }
    return kErrHandled;
}
