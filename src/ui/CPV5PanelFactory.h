#pragma once
#include "app/CUIPanel.h"

class CPV5Pane;

// The panes of this folder by panel id: each id that has a pane is one entry
// of NewPane. Folders above derive from it to add their own panes; the
// program installs the topmost factory in the manager.
class CPV5PanelFactory : public CPanelFactory {
public:
    // The pane of the id, set up, or null for an id without a pane or a
    // failed set-up (the half-made pane is deleted).
    CUIPanel* NewPanel(int32_t panelID, gCCmdTarget* target, CWidget* parent) override;
    CUIPanel* NewPanelWithValue(int32_t panelID, gCCmdTarget* target, int64_t value) override;
    // Whether NewPane has a pane for the id (one is made, not set up, and deleted).
    int HasPanel(int32_t panelID) override;
    // The pane of the id, not set up; null for an id without a pane.
    virtual CPV5Pane* NewPane(int32_t panelID);

private:
    CUIPanel* MakePane(int32_t panelID, gCCmdTarget* target, CWidget* parent, int64_t value);
};
