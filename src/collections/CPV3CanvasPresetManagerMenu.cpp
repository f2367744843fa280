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

// The popup lists and their own items.
std::vector<int32_t> OwnItems(int listID)
{
    if (listID == CPV3CanvasPresetManager::kNewPaintingList)
        return {CPV3CanvasPresetManager::kItemCanvasSettings};
    return {};
}

} // namespace

int CPV3CanvasPresetManager::DoCanvasPresetPopupMenu(int listID, gCCmdTarget* target, CWidget* anchor)
{
    const std::vector<int32_t> own = OwnItems(listID);
    if (own.empty())
        return kErrCreateObject;
    CTextList list;
    for (int32_t id : own)
        list.Add(AppString(uint32_t(id)), id);
    // The folders may have changed since the last popup.
    ListPresets();
    std::vector<std::unique_ptr<CTextList>> presets;
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = uint32_t(listID);
    for (size_t c = 0; c < m_aCategories.size(); ++c) {
        presets.push_back(std::make_unique<CTextList>());
        const std::vector<gCFRef>& files = m_aCategories[c].m_aFiles;
        for (size_t i = 0; i < files.size(); ++i)
            presets.back()->Add(files[i].FileName(), int32_t(kFirstMenuID + i));
        CPV3MenuInfo submenu;
        submenu.m_pTextList = presets.back().get();
        submenu.m_nMenuID = uint32_t(kFirstMenuID + c);
        submenu.m_sTitle = m_aCategories[c].m_sName;
        info.m_aSubmenus.push_back(std::move(submenu));
    }
    // Below the anchor, wherever the window holding it lies.
    if (anchor)
        info.m_ptAt = CPV5Pane::MenuPointBelow(anchor);
    m_pPopupTarget = target;
    m_nPopupMenuID = listID;
    return CPV3MenuManager::DoPopupMenu(&info, this);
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
    } else if (const gCFRef* file = ItemByUID(menuID, itemID)) {
        gCFRef chosen(*file);
        m_pPopupTarget->ProcessData(kDataPresetChosen, this, int64_t(intptr_t(&chosen)), 1);
    }
    return kErrHandled;
}
