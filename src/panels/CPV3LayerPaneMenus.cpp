// The layer panel's menus: a layer row's (its menu button, a right click on
// the row) and a group's (its menu button, a right click on its header).
// Each carries its layer or group, which the layer commands chosen from it
// act on instead of the active layer.
#include "panels/CPV3LayerPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CPV5TransformPaneSetup.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "framework/CAppBase.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3MenuTree.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"

namespace {

enum : uint32_t {
    kCmdToggleVisibility = 3001000041u, kCmdSetName = 3001000038u, kCmdSetOpacity = 3001000037u,
    kCmdToggleGroupOpen = 3001000381u, kCmdDeleteSpecific = 3001000383u, kCmdMergeGroup = 3001000389u,
    kCmdDuplicateWithOp = 3001000391u, kCmdTransformSpecific = 3001000379u,
};
constexpr uint32_t kStrAddFailed = 3000000248u;

// The menu's layer or group, which the menu manager holds while its choice
// is handled; -1 without one.
int32_t MenuTarget()
{
    const CPV3MenuCustomData* data = CPV3MenuManager::GetCustomData(CPV3MenuManager::kKeyMenuLayer);
    return data ? int32_t(data->m_nValue) : -1;
}

} // namespace

// A row's menu ends with the Lock and Blend Mode submenus; only a paint
// layer has locks.
int CPV3LayerPane::ShowMenuFor(int32_t menu, int32_t index, CWidget* widget, std::vector<int32_t> ticked)
{
    CPV3MenuTree tree;
    CPV3MenuInfo info;
    if (!widget || !tree.Build(CTextList::CreateSharedFromRes(menu), info))
        return kErrNone;
    if (menu == kRowMenu && !IsPaintLayer(index))
        std::erase_if(info.m_aSubmenus, [](const CPV3MenuInfo& sub) { return sub.m_nMenuID == kLockMenu; });
    info.m_aTicked = std::move(ticked);
    info.m_aCustomData.push_back({CPV3MenuManager::kKeyMenuLayer, index});
    info.m_ptAt = MenuPointAt(widget, gCPoint{widget->Width(), 0});
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

bool CPV3LayerPane::IsPaintLayer(int32_t index)
{
    CLayerGroupProperties info;
    info.m_nUnused = index;
    return commands::GetRecord(int(kLayerMsgGroupProps), info) == kErrNone && info.m_nLayerType == CLayerBase::kPaint;
}

int CPV3LayerPane::ShowLockMenu(int32_t index, CWidget* widget)
{
    return IsPaintLayer(index) ? ShowMenuFor(kLockMenu, index, widget, {}) : int(kErrNone);
}

// Ticked: the group shown (its value exactly 1) and the group open.
int CPV3LayerPane::ShowGroupMenu(int32_t group, CWidget* widget)
{
    std::vector<int32_t> ticked;
    SLayerProp shown(group, 0);
    if (commands::GetRecord(int(kLayerMsgVisible), shown) == kErrNone && shown.m_rValue == 1.0f)
        ticked.push_back(int32_t(kItemGroupShown));
    SLayerProp open(group, 0);
    if (commands::GetRecord(int(kLayerMsgGroupOpen), open) == kErrNone && open.m_nValue == CLayerBase::kGroupOpen)
        ticked.push_back(int32_t(kItemGroupOpen));
    return ShowMenuFor(kGroupMenu, group, widget, std::move(ticked));
}

int CPV3LayerPane::LocalButtonRightClicked(CPV3Control* control, gCPoint*)
{
    if (EndedTransform())
        return kErrHandled;
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    switch (widget->ResourceID()) {
    case kEntry:
        (void)ShowLayerMenu(control->ControlID(), widget);
        return kErrNone;
    case kHeader:
    case kHeaderMenu:
        (void)ShowGroupMenu(control->ControlID(), widget);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV3LayerPane::GroupEndOf(int32_t group, int32_t& end)
{
    end = -1;
    for (int32_t i = 0; i < group && end < 0; ++i) {
        CLayerGroupProperties info;
        info.m_nUnused = i;
        if (const int rc = commands::GetRecord(int(kLayerMsgGroupProps), info))
            return rc;
        if (info.m_nLayerType == CLayerBase::kGroupEnd && info.m_nGroupStartIndex == group)
            end = i;
    }
    return kErrNone;
}

// The new layer is made where layers are added, then moved into the group
// (it lands just under the group's header) and chosen.
int CPV3LayerPane::AddLayerIntoGroup(int32_t group)
{
    CBackdrop* backdrop = m_pRoot ? m_pRoot->Backdrop() : nullptr;
    if (backdrop)
        backdrop->SetRedrawPrevented(1);
    int rc = RunCommand(kCmdAddLayer, 0, nullptr);
    if (rc == kErrNone) {
        SLayerProp move(commands::GetInt(int(kLayerMsgActive)), group);
        rc = RunCommand(kCmdMoveLayer, commands::AddressOf(move), this);
        (void)RunCommand(kCmdSelectLayer, group, this);
        (void)ConstructThumbnails(0, 0);
        (void)EnsureLayerVisible(group, 0, 0);
    }
    if (backdrop)
        backdrop->SetRedrawPrevented(0);
    if (m_pRoot)
        m_pRoot->InvalidateTotal(1);
    if (rc != kErrNone && CAppBase::m_pApp)
        (void)CAppBase::m_pApp->ShowErrorMessage(kErrCreateObject, AppString(kStrAddFailed));
    return rc == kErrNone ? int(kErrHandled) : int(kErrNone);
}

// The copy goes just above the group, its header and its end marker with it.
int CPV3LayerPane::DuplicateGroup(int32_t group)
{
    int32_t end = -1;
    if (const int rc = GroupEndOf(group, end))
        return rc;
    const int32_t to = end >= 0 ? group + (group - end + 1) : group;
    SLayerProp pair(group, to);
    (void)RunCommand(kCmdDuplicateWithOp, commands::AddressOf(pair), nullptr);
    return kErrHandled;
}

int CPV3LayerPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    const int32_t group = MenuTarget();
    if (menuID != kGroupMenu || group < 0)
        return kErrNone;
    CPV5TransformPaneSetup transform(group);
    switch (uint32_t(itemID)) {
    case kItemGroupShown: (void)RunCommand(kCmdToggleVisibility, 0, this); break;
    case kItemGroupOpen: (void)RunCommand(kCmdToggleGroupOpen, group, this); break;
    case kItemGroupName: (void)RunCommand(kCmdSetName, 0, this); break;
    case kItemGroupOpacity: (void)RunCommand(kCmdSetOpacity, 0, this); break;
    case kItemGroupAddLayer: return AddLayerIntoGroup(group);
    case kItemGroupDelete: (void)RunCommand(kCmdDeleteSpecific, group, nullptr); break;
    case kItemGroupDuplicate: return DuplicateGroup(group);
    case kItemGroupMerge: (void)RunCommand(kCmdMergeGroup, group, nullptr); break;
    case kItemGroupTransform: (void)RunCommand(kCmdTransformSpecific, commands::AddressOf(transform), nullptr); break;
    default: return kErrNone;
    }
    return kErrHandled;
}
