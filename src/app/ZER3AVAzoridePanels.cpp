// The panes of the user interface: made on demand by panel id, found again
// while they live, shown and hidden, and deleted once they have left.
#include "app/AppStrings.h"
#include "app/CUIPanel.h"
#include "app/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <new>

namespace {

// The documents panel is docked in the main window, beside the painting;
// other panes float in windows of their own unless their caller names a parent.
CWidget* DefaultParent(int32_t panelID, CWindowBase& window)
{
    if (panelID != ZER3AVAzoride::kPanelDocuments)
        return nullptr;
    return dynamic_cast<CBackdrop*>(window.Backdrop());
}

} // namespace

CUIPanel* ZER3AVAzoride::CreatePanel(int32_t panelID, gCCmdTarget* target, CWidget* parent)
{
    if (CUIPanel* live = GetPanel(panelID, target, 0, parent))
        return live;
    if (!s_pPanelFactory)
        return nullptr;
    CUIPanel* panel = s_pPanelFactory->NewPanel(panelID, target, parent);
    if (!panel)
        return nullptr;
    try {
        m_aPanels.push_back(panel);
    } catch (const std::bad_alloc&) {
        delete panel;
        return nullptr;
    }
    return panel;
}

CUIPanel* ZER3AVAzoride::GetPanel(int32_t panelID, gCCmdTarget* target, int create, CWidget* parent)
{
    for (CUIPanel* panel : m_aPanels)
        if (panel->PanelID() == panelID)
            return panel;
    return create ? CreatePanel(panelID, target, parent) : nullptr;
}

int ZER3AVAzoride::ShowPanel(int32_t panelID, int64_t value, gCCmdTarget* target, int toggle, int redraw,
                             CWidget* parent)
{
    DeleteRemovedPanels();
    CWindowBase* window = CWindowBase::AppWindow();
    if (!window || !window->Backdrop())
        return kErrNone;
    CUIPanel* panel = GetPanel(panelID, target, 1, parent ? parent : DefaultParent(panelID, *window));
    if (!panel) {
        ShowPaneError(kStrNoPane);
        return kErrNone;
    }
    if (panel->Showing())
        return kErrNone;
    gCCmdTarget* owner = target ? target : this;
    int rc = kErrNone;
    if (!panel->Visible())
        rc = panel->Show(1, redraw, value, owner);
    else if (toggle)
        rc = panel->Hide(1, redraw, value);
    if (rc != kErrNone)
        ShowPaneError(kStrPaneFailed);
    return kErrNone;
}

void ZER3AVAzoride::RemovePanel(CUIPanel* panel)
{
    const auto found = std::find(m_aPanels.begin(), m_aPanels.end(), panel);
    if (found == m_aPanels.end())
        return;
    m_aPanels.erase(found);
    try {
        m_aRemovedPanels.push_back(panel);
    } catch (const std::bad_alloc&) {
        // Kept neither live nor for deleting: a small leak rather than
        // deleting a pane whose call is still under way.
    }
}

void ZER3AVAzoride::DeleteRemovedPanels()
{
    std::vector<CUIPanel*> removed;
    removed.swap(m_aRemovedPanels);
    for (CUIPanel* panel : removed)
        delete panel;
}

int ZER3AVAzoride::RegisterTarget(gCCmdTarget* target)
{
    if (!target)
        return kErrBadParam;
    if (std::find(m_aTargets.begin(), m_aTargets.end(), target) != m_aTargets.end())
        return kErrNone;
    try {
        m_aTargets.push_back(target);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

int ZER3AVAzoride::RemoveTarget(gCCmdTarget* target)
{
    m_aTargets.erase(std::remove(m_aTargets.begin(), m_aTargets.end(), target), m_aTargets.end());
    return kErrNone;
}

int ZER3AVAzoride::PassToTargets(int id, const void* data, int64_t size, int set)
{
    // A target may leave the list (or add to it) while it answers.
    const std::vector<gCCmdTarget*> targets = m_aTargets;
    for (gCCmdTarget* target : targets) {
        if (std::find(m_aTargets.begin(), m_aTargets.end(), target) == m_aTargets.end())
            continue;
        if (const int rc = target->ProcessData(id, data, size, set))
            return rc;
    }
    return kErrNone;
}

void ZER3AVAzoride::ShowPaneError(uint32_t stringID)
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(kErrCreateObject, AppString(stringID));
}
