#pragma once
#include "ui/CPV5PanelFactory.h"
#include <memory>

class CScriptManager;

// The panes of the script folder by panel id, in front of the factory the
// program installed, which makes every other pane.
class CScriptPanesFactory : public CPV5PanelFactory {
public:
    explicit CScriptPanesFactory(CPanelFactory* next) : m_pNext(next) {}

    CUIPanel* NewPanel(int32_t panelID, gCCmdTarget* target, CWidget* parent) override;
    CUIPanel* NewPanelWithValue(int32_t panelID, gCCmdTarget* target, int64_t value) override;
    int HasPanel(int32_t panelID) override;
    CPV5Pane* NewPane(int32_t panelID) override;
    // The script read for the script player that is made next, which takes
    // it; null takes back one that no player took.
    static void HandOverPlayerScript(std::unique_ptr<CScriptManager> manager);

private:
    static bool IsOwn(int32_t panelID);
    CPanelFactory* m_pNext;
};
