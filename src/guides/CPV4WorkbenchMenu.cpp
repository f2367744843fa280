// The workbench's own button on the bar and its menu, and the size and zoom
// typed into the bar's prompts.
#include "guides/CPV4Workbench.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3MenuTree.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV5MenuBar.h"
#include "ui/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

constexpr int kDataZoom = int(0xFF00106D), kDataToolSetting = int(0xFF001078);
// The frame's edges, in the order the menu lists them (left, right, top,
// bottom); the frame stands round the painting and docks to none of them.
constexpr uint32_t kEdgeItems[] = {3000000721u, 3000000722u, 3000000723u, 3000000724u};
constexpr uint32_t kDivider = 3000000026u;
// The pods' own commands, which the tray interface has no use for.
constexpr uint32_t kPodCommands[] = {3001000147u, 3001000148u, 3001000557u, 3001000285u, 3001000286u, 3001000287u,
                                     3001000288u, 3001000292u, 3001000291u, 3001000290u, 3001000289u};

} // namespace

float CPV4Workbench::TypedZoom(int32_t percent)
{
    return float(std::clamp(percent, kMinZoomPercent, kMaxZoomPercent)) / 100.0f;
}

int CPV4Workbench::FillWorkbenchMenu(CTextList& list, const CTextList& menus)
{
    list.Clear();
    // This popup lists plain entries before submenus: the edges, a divider,
    // then the program's menus.
    for (uint32_t edge : kEdgeItems)
        if (const int rc = list.Add(AppString(edge), int32_t(edge)))
            return rc;
    if (const int rc = list.Add(TextOf(u"-"), int32_t(kDivider)))
        return rc;
    for (int32_t i = 0; i < menus.GetCount(); ++i)
        if (const int rc = list.Add(menus.GetTextByIndex(i), menus.ID(i)))
            return rc;
    return kErrNone;
}

std::vector<int32_t> CPV4Workbench::DisabledMenuItems()
{
    std::vector<int32_t> disabled;
    for (uint32_t command : kPodCommands)
        disabled.push_back(int32_t(command));
    for (uint32_t edge : kEdgeItems)
        disabled.push_back(int32_t(edge));
    return disabled;
}

int CPV4Workbench::HandleButtonDown(CPV2Control* control)
{
    if (!control || control->ControlID() != kWorkbenchButton)
        return kErrNone;
    CTextList* list = CTextList::CreateSharedFromRes(kWorkbenchMenu);
    const CTextList* menus = CTextList::CreateSharedFromRes(CPV3MenuManager::kMainMenuList);
    if (!list || !menus)
        return kErrNone;
    // The list holds its one placeholder until it is first filled.
    if (list->GetCount() == 1)
        if (const int rc = FillWorkbenchMenu(*list, *menus))
            return rc;
    CPV3MenuTree tree;
    CPV3MenuInfo info;
    if (!tree.Build(list, info))
        return kErrNone;
    info.m_aDisabled = DisabledMenuItems();
    info.m_ptAt = CPV5Pane::MenuPointBelow(control->Widget());
    // A choice runs as the command it names.
    (void)CPV3MenuManager::DoPopupMenu(&info, nullptr);
    CPV3MenuManager::ResetPopupState();
    return kErrHandled;
}

int CPV4Workbench::HandlePromptAnswer(CPV5Pane* prompt, const gCString& text)
{
    const CPV4DialogCustomData* asked = prompt ? prompt->GetCustomData(int32_t(CPV5MenuBar::kKeyPrompt)) : nullptr;
    int32_t typed = 0;
    if (!asked || !CPV5MenuBar::TypedInteger(text, typed))
        return kErrNone;
    if (asked->m_nValue == int64_t(CPV5MenuBar::kStrZoomPrompt)) {
        if (!DocumentBus::ActiveCanvas())
            return kErrNone;
        float zoom = TypedZoom(typed);
        const int rc = m_rManager.ChangeView([&] { return SetBackboneData(kDataZoom, &zoom, sizeof zoom); });
        if (m_pMenuBar)
            (void)m_pMenuBar->UpdateZoomLevel(-1.0f, 1);
        return rc;
    }
    if (asked->m_nValue == int64_t(CPV5MenuBar::kStrSizePrompt)) {
        const CPV3PodManager::SToolSetting setting{CPV3PodManager::kPropToolSize, CPV5MenuBar::TypedSize(typed)};
        if (const int rc = SetBackboneData(kDataToolSetting, &setting, sizeof setting))
            return rc;
        if (m_pMenuBar)
            (void)m_pMenuBar->UpdateToolSize(setting.rValue, 1);
    }
    return kErrNone;
}
