// The preset popup menu: the fixed entries, then one submenu per category
// of the tool's presets; a choice runs the entry's command or applies the
// preset.
#include "collections/CPV3PresetManager.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "text/CTextList.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>

namespace {

// A null list holds nothing, so a caller without exclusions can pass null.
bool Holds(const std::vector<int32_t>* ids, int32_t id)
{
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

} // namespace

// Fills the caller's list and info afresh. The entries' ids are the command ids themselves, which
// lets HandlePopupSelection run a choice without a table.
int CPV3PresetManager::ConstructPresetPopupMenu(int64_t tool, CPV3MenuInfo& info, std::vector<int32_t>* pDisabled,
                                                const std::vector<int32_t>* pExcluded)
{
    if (!info.m_pTextList || !pDisabled)
        return kErrBadParam;
    CPV3ResourceCollection* collection = GetCollectionForTool(tool, 1);
    if (!collection)
        return kErrNone;
    CTextList& list = *info.m_pTextList;
    (void)list.Clear();
    info.m_aSubmenus.clear();
    info.m_nMenuID = uint32_t(kPopupList);
    static constexpr uint32_t kFixed[] = {kCmdCreatePreset, kSeparator,      kCmdTogglePanel,
                                          kCmdAddToToolbox, kSeparator,      kCmdResetTool};
    const gCStringTable* names = m_pUIManager ? m_pUIManager->CommandStringTable() : nullptr;
    uint32_t previous = kSeparator;
    for (const uint32_t id : kFixed) {
        const bool repeat = id == kSeparator && previous == kSeparator;
        previous = id;
        if (repeat || Holds(pExcluded, int32_t(id)))
            continue;
        const gCString text = id == kSeparator ? TextOf(u"-") : cidPV3Commands::GetLocalisedStringForCommandID(names, id);
        (void)list.Add(text, int32_t(id));
    }
    // Entries and submenus are counted together because GenerateCollectionMenu may add either.
    // With nothing excluded the count is 6 + 0 before the call; if it is still 6 afterwards, the
    // collection added nothing, and a separator and a disabled notice take its place.
    const size_t before = size_t(list.GetCount()) + info.m_aSubmenus.size();
    if (collection->GenerateCollectionMenu(info) != kErrNone)
        return kErrCreateObject;
    if (size_t(list.GetCount()) + info.m_aSubmenus.size() == before) {
        (void)list.Add(TextOf(u"-"), int32_t(kSeparator));
        (void)list.Add(AppString(kStrNoPresets), int32_t(kStrNoPresets));
        pDisabled->push_back(int32_t(kStrNoPresets));
    }
    // The entry stays in the menu but is disabled while the collection has no last item.
    if (collection->LastItem().IsEmpty())
        pDisabled->push_back(int32_t(kCmdAddToToolbox));
    return kErrNone;
}

int CPV3PresetManager::DoPresetPopupMenu(const gCPoint* pPoint, CPV3ResourceCollection* pCollection)
{
    // Remembered because a choice comes back with only a menu id and an item id;
    // HandlePopupSelection takes the tool from here. Widening through uint32_t keeps ids above
    // 2147483647 positive, where sign extension would turn them negative.
    m_nPopupTool = pCollection ? int64_t(uint32_t(pCollection->CollectionID())) : int64_t(CurrentToolCommand());
    if (!m_pPopupList)
        m_pPopupList = std::make_unique<CTextList>();
    CPV3MenuInfo info;
    // The list belongs to the manager and info only borrows it. The disabled ids, by contrast, are
    // collected in info itself.
    info.m_pTextList = m_pPopupList.get();
    if (ConstructPresetPopupMenu(m_nPopupTool, info, &info.m_aDisabled, nullptr) != kErrNone ||
        m_pPopupList->GetCount() == 0)
        return kErrNone;
    if (pPoint)
        info.m_ptAt = *pPoint;
    else if (CAppBase::m_pApp)
        info.m_ptAt = CAppBase::m_pApp->CursorLoc();
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    // Looked up without creating, and cleared whether or not a choice was made.
    // HandlePopupSelection also clears the menus after a choice.
    if (CPV3ResourceCollection* collection = GetCollectionForTool(m_nPopupTool, 0))
        collection->ClearCollectionMenus();
    return kErrNone;
}

int CPV3PresetManager::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    return HandlePopupSelection(menuID, itemID);
}

// Returns kErrHandled on each path, even when the tool has no collection. A choice from the main
// list is run as a command, and one from another menu is passed to the collection as a preset.
int CPV3PresetManager::HandlePopupSelection(int64_t menuID, int64_t itemID)
{
    // Falls back to the current tool when DoPresetPopupMenu has not yet named one.
    const int64_t tool = m_nPopupTool != -1 ? m_nPopupTool : int64_t(CurrentToolCommand());
    CPV3ResourceCollection* collection = GetCollectionForTool(tool, 1);
    if (!collection)
        return kErrHandled;
    if (menuID == kPopupList) {
        collection->ClearCollectionMenus();
        ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
        // The notice for an empty collection carries a string id in place of a command id, so it
        // must not reach ExecuteCommand.
        if (ui && itemID != int64_t(kStrNoPresets))
            (void)ui->ExecuteCommand(uint32_t(itemID), 0, nullptr, ECommandOrigin::kUser);
        return kErrHandled;
    }
    (void)collection->SelectMenuItem(uint32_t(menuID), uint32_t(itemID));
    // Cleared only after SelectMenuItem, which has to match the ids against the menus the
    // collection generated.
    collection->ClearCollectionMenus();
    return kErrHandled;
}
