// The panes of the user interface: made on demand by panel id, found again
// while they live, shown and hidden, and deleted once they have left.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CUIPanel.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <new>

namespace {

// The documents panel is docked in the main window, beside the painting;
// other panes float in windows of their own unless their caller names a parent.
CWidget* DefaultParent(int32_t panelID, CWindowBase& window)
{
    if (panelID != PanelID::kDocuments)
        return nullptr;
    return dynamic_cast<CBackdrop*>(window.Backdrop());
}

} // namespace

CUIPanel* ZER3AVAzoride::CreatePanel(int32_t panelID, gCCmdTarget* target, CWidget* parent)
{
    if (CUIPanel* live = GetPanel(panelID, target, 0, parent))
        return live;
    // The panes of live painting exist only while the feature is switched on.
    if (!s_pPanelFactory || (PanelID::IsCollaboration(panelID) && !CHFMApp::PaintLinkEnabled()))
        return nullptr;
    CUIPanel* panel = s_pPanelFactory->NewPanel(panelID, target, parent);
    return panel && KeepLivePanel(panel) ? panel : nullptr;
}

bool ZER3AVAzoride::KeepLivePanel(CUIPanel* panel)
{
    try {
        m_aPanels.push_back(panel);
    } catch (const std::bad_alloc&) {
        delete panel;
        return false;
    }
    return true;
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
    // Panes removed meanwhile are deleted by the heartbeat, never here: a
    // pane's own handler may have asked for this one.
    CWindowBase* window = CWindowBase::AppWindow();
    if (!window || !window->Backdrop())
        return kErrNone;
    CUIPanel* panel = GetPanel(panelID, target, 1, parent ? parent : DefaultParent(panelID, *window));
    if (!panel) {
        ShowAppError(kErrCreateObject, kStrNoPane);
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
        ShowAppError(kErrCreateObject, kStrPaneFailed);
    return kErrNone;
}

int ZER3AVAzoride::ShowAdditionalPanel(int32_t panelID, int64_t value)
{
    CUIPanel* panel = s_pPanelFactory ? s_pPanelFactory->NewPanelWithValue(panelID, this, value) : nullptr;
    if (!panel || !KeepLivePanel(panel))
        return kErrCreateObject;
    return panel->Show(0, 1, value, this);
}

bool ZER3AVAzoride::HasPanelClass(int32_t panelID)
{
    return s_pPanelFactory && s_pPanelFactory->HasPanel(panelID);
}

int ZER3AVAzoride::ShowCommandPanel(int32_t panelID, int64_t value, gCCmdTarget* target, int toggle, CWidget* parent)
{
    if (!HasPanelClass(panelID))
        return kErrNone;
    if (PanelID::IsCollaboration(panelID) && !CHFMApp::PaintLinkEnabled())
        return kErrNone;
    return ShowPanel(panelID, value, target, toggle, 1, parent);
}

void ZER3AVAzoride::RemovePanel(CUIPanel* panel)
{
    const auto kept = std::remove(m_aPanels.begin(), m_aPanels.end(), panel);
    if (kept == m_aPanels.end())
        return;
    m_aPanels.erase(kept, m_aPanels.end());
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
