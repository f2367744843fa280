// A stencil's menu: what shows ticked and greyed out, and each choice
// carried out through the stencil manager, which records it for undo and
// masks the stencil's areas anew.
#include "base/ErrorCodes.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuTree.h"
#include "ui/ZER3AVAzoride.h"
#include <array>

namespace {

using W = CFrisketWidget;

// The items of units 0 (pixels), 1 (inches), 2 (millimetres) and 3
// (centimetres) of the first and the second edge.
constexpr std::array<std::array<uint32_t, 4>, 2> kUnitItems{{
    {3000000758u, 3000000755u, 3000000757u, 3000000756u},
    {3000000762u, 3000000759u, 3000000761u, 3000000760u},
}};

// Indexed directly by m_nMode in MenuStates, so the order here must match the numeric values of
// the modes.
constexpr std::array<uint32_t, 3> kModeItems{W::kItemMask, W::kItemMaskAndGuide, W::kItemGuide};

// The unit an item of the edge's submenu stands for, or -1.
int32_t UnitOfItem(size_t edge, int64_t item)
{
    // Widening the unsigned id to 64 bits keeps it positive. For edge 0, item 3000000757 gives
    // unit 2.
    for (size_t unit = 0; unit < kUnitItems[edge].size(); ++unit)
        if (int64_t(kUnitItems[edge][unit]) == item)
            return int32_t(unit);
    return -1;
}

} // namespace

// Returns 0 for an edge or unit out of range, which MenuStates takes as "no item to tick".
// UnitItem(1, 0) gives 3000000762.
uint32_t CFrisketWidget::UnitItem(int32_t edge, int32_t unit)
{
    if (edge < 0 || edge > 1 || unit < 0 || unit > 3)
        return 0;
    return kUnitItems[size_t(edge)][size_t(unit)];
}

// Appends to both lists without clearing them. Ids go in as int32_t, so one above INT32_MAX turns
// negative: 3000000758 is stored as -1294966538 and has to be compared in that same form.
void CFrisketWidget::MenuStates(std::vector<int32_t>& ticked, std::vector<int32_t>& disabled) const
{
    if (!m_fShown)
        ticked.push_back(int32_t(kItemHide));
    // The range check guards the array index; a mode outside the three ticks nothing.
    if (m_nMode >= kModeMask && m_nMode <= kModeGuide)
        ticked.push_back(int32_t(kModeItems[size_t(m_nMode)]));
    // Only rulers have unit ticks and greyed items, so other kinds are finished here.
    if (m_nType != kKindRuler)
        return;
    for (const uint32_t item : {UnitItem(0, m_nUnitA), UnitItem(1, m_nUnitB)})
        if (item)
            ticked.push_back(int32_t(item));
    // HandlePopupSelection also refuses this item for a ruler, so the two places must agree.
    disabled.push_back(int32_t(kItemInvert));
    disabled.push_back(int32_t(kItemAddToLibrary));
}

bool CFrisketWidget::BuildMenu(CPV3MenuTree& tree, CPV3MenuInfo& info) const
{
    if (!tree.Build(CTextList::CreateSharedFromRes(MenuID()), info))
        return false;
    // Reached only after a successful Build, which has to leave info.m_pTextList set, since it is
    // dereferenced here.
    CPV3MenuManager::TakeFriendsSubmenu(*info.m_pTextList, info);
    MenuStates(info.m_aTicked, info.m_aDisabled);
    return true;
}

// Returns kErrHandled for a choice that was dealt with, kErrNone for a menu or item that is not
// dealt with here, and otherwise the manager's own code. Mode, flip and invert only fill in a
// setting and an id, then break to the shared ProcessData call at the end; the other items return
// from their own case.
int CFrisketWidget::HandlePopupSelection(int64_t menuID, int64_t itemID)
{
    CPV3FrisketManager* manager = m_pManager;
    if (!manager)
        return kErrNone;
    if (menuID == CPV3MenuManager::kOnlineFriendsMenu) {
        // The "nobody online" line sends nothing.
        if (itemID > 0 && uint32_t(itemID) != ZER3AVAzoride::kStrNoFriendsOnline)
            (void)CPV3FrisketManager::SendAssetToChatContact(*this, uint32_t(itemID));
        return kErrHandled;
    }
    // The menu id picks the edge and UnitOfItem the unit. An item from the other edge's submenu
    // gives -1 and changes nothing.
    if (menuID == kMenuUnitsA || menuID == kMenuUnitsB) {
        const int32_t unit = UnitOfItem(menuID == kMenuUnitsA ? 0 : 1, itemID);
        return unit >= 0 && m_nType == kKindRuler ? manager->SetRulerUnit(*this, menuID == kMenuUnitsB, unit)
                                                   : int(kErrNone);
    }
    if (menuID != kMenuStencil && menuID != kMenuRuler)
        return kErrNone;
    CPV3FrisketManager::SSetting setting{this, 0};
    int id = 0;
    switch (uint32_t(itemID)) {
    case kItemRemove:
        return manager->RemoveFromMenu(*this);
    case kItemMask:
    case kItemMaskAndGuide:
    case kItemGuide:
        setting.nValue = itemID == kItemMask ? kModeMask : itemID == kItemMaskAndGuide ? kModeMaskAndGuide : kModeGuide;
        // Choosing the mode already ticked counts as handled but sends the manager nothing.
        if (setting.nValue == m_nMode)
            return kErrHandled;
        id = CPV3FrisketManager::kDataMode;
        break;
    case kItemFlipX:
        setting.nValue = !m_fFlipX, id = CPV3FrisketManager::kDataFlipX;
        break;
    case kItemFlipY:
        setting.nValue = !m_fFlipY, id = CPV3FrisketManager::kDataFlipY;
        break;
    case kItemInvert:
        // A ruler has no shape to turn inside out.
        if (m_nType == kKindRuler)
            return kErrHandled;
        setting.nValue = !m_fInvert, id = CPV3FrisketManager::kDataInvert;
        break;
    case kItemHide:
        // Hide works as a toggle: the opposite of the present state is passed on.
        return manager->SetFrisketShown(*this, m_fShown ? 0 : 1);
    case kItemResetScale: {
        CPV3FrisketManager::SRealSetting reset{this, 1.0f};
        const int rc = manager->ProcessData(CPV3FrisketManager::kDataResetScale, &reset, sizeof reset, 1);
        return rc ? rc : int(kErrHandled);
    }
    case kItemCentrePin: {
        // The stencil's address travels in the size argument and data stays null; the manager
        // casts it back for this id.
        const int rc = manager->ProcessData(CPV3FrisketManager::kDataCentrePin, nullptr,
                                            int64_t(reinterpret_cast<intptr_t>(this)), 1);
        return rc ? rc : int(kErrHandled);
    }
    case kItemRotation:
        return manager->AskForRotation(*this);
    case kItemAddToToolbox:
        return manager->AddToToolbox(*this);
    case kItemAddToLibrary:
        return manager->AskForLibraryFile(*this);
    default:
        return kErrNone;
    }
    // The final 1 asks for a set, not a get.
    const int rc = manager->ProcessData(id, &setting, sizeof setting, 1);
    InvalidateClient(1);
    return rc ? rc : int(kErrHandled);
}
