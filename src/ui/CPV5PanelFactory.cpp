#include "ui/CPV5PanelFactory.h"
#include "base/ErrorCodes.h"
#include "ui/CPV5DocumentsPane.h"
#include "ui/CPV5Pane.h"
#include "ui/CPV5SavePrompt.h"
#include <memory>
#include <new>

CPV5Pane* CPV5PanelFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV5DocumentsPane::kPanelID:
        return new (std::nothrow) CPV5DocumentsPane;
    case CPV5SavePrompt::kPanelID:
        return new (std::nothrow) CPV5SavePrompt;
    default:
        return nullptr;
    }
}

CUIPanel* CPV5PanelFactory::NewPanel(int32_t panelID, gCCmdTarget* target, CWidget* parent)
{
    CPV5Pane* pane = NewPane(panelID);
    if (!pane)
        return nullptr;
    if (pane->SetupRoot(target, parent, 0) != kErrNone) {
        delete pane;
        return nullptr;
    }
    return pane;
}

int CPV5PanelFactory::HasPanel(int32_t panelID)
{
    return std::unique_ptr<CPV5Pane>(NewPane(panelID)) ? 1 : 0;
}
