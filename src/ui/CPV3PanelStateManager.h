#pragma once
#include "framework/gCCmdTarget.h"
#include <memory>
#include <vector>

class CPV5Pane;
class ZER3AVAzoride;

// What the panes need of the panel states so far: the list of the modal
// and soft-modal panes that are up, in the order they came up, and the pane
// shown as the workbench popup. The manager of the user interface owns it.
class CPV3PanelStateManager : public gCCmdTarget {
public:
    // The manager's panel states, made on first use; null without a manager.
    static CPV3PanelStateManager* Of(ZER3AVAzoride* manager);
    // The manager's maker of its panel-state slot.
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);

    // A pane joins the list once, at its end; leaving takes it out wherever it is.
    int AddModalPane(CPV5Pane* pane);
    int RemoveModalPane(CPV5Pane* pane);
    int ModalPaneCount() const { return int(m_aModalPanes.size()); }
    const std::vector<CPV5Pane*>& ModalPanes() const { return m_aModalPanes; }

    CPV5Pane* WorkbenchPopup() const { return m_pWorkbenchPopup; }
    void SetWorkbenchPopup(CPV5Pane* pane) { m_pWorkbenchPopup = pane; }

    // A pane that goes forgets every mention of it.
    void ForgetPane(const CPV5Pane* pane);

private:
    std::vector<CPV5Pane*> m_aModalPanes; // not owned
    CPV5Pane* m_pWorkbenchPopup = nullptr;
};
