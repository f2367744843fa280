#include "script/CScriptPanesFactory.h"
#include "script/CPV3BubbleAnnotationPane.h"
#include "script/CPV3ScriptInputPane.h"
#include <new>

bool CScriptPanesFactory::IsOwn(int32_t panelID)
{
    return panelID == CPV3ScriptInputPane::kPanelID || panelID == CPV3BubbleAnnotationPane::kPanelID;
}

CPV5Pane* CScriptPanesFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV3ScriptInputPane::kPanelID: return new (std::nothrow) CPV3ScriptInputPane;
    case CPV3BubbleAnnotationPane::kPanelID: return new (std::nothrow) CPV3BubbleAnnotationPane;
    default: return nullptr;
    }
}

CUIPanel* CScriptPanesFactory::NewPanel(int32_t panelID, gCCmdTarget* target, CWidget* parent)
{
    if (IsOwn(panelID))
        return CPV5PanelFactory::NewPanel(panelID, target, parent);
    return m_pNext ? m_pNext->NewPanel(panelID, target, parent) : nullptr;
}

CUIPanel* CScriptPanesFactory::NewPanelWithValue(int32_t panelID, gCCmdTarget* target, int64_t value)
{
    if (IsOwn(panelID))
        return CPV5PanelFactory::NewPanelWithValue(panelID, target, value);
    return m_pNext ? m_pNext->NewPanelWithValue(panelID, target, value) : nullptr;
}

int CScriptPanesFactory::HasPanel(int32_t panelID)
{
    if (IsOwn(panelID))
        return 1;
    return m_pNext ? m_pNext->HasPanel(panelID) : 0;
}
