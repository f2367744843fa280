/*
 * Makes a new pane for three panel ids and passes other ids to the wrapped factory; a failed
 * allocation gives null instead of an exception.
 */
#include "toolbox/CToolboxPanesFactory.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3RefsPane.h"
#include "toolbox/CPV4ToolboxPanel.h"
#include <new>

CPV5Pane* CToolboxPanesFactory::NewPane(int32_t panelID)
{
    if (panelID == CPV2Reference::kPanelID)
        return new (std::nothrow) CPV2Reference;
    if (panelID == CPV3RefsPane::kPanelID)
        return new (std::nothrow) CPV3RefsPane;
    if (panelID == CPV4ToolboxPanel::kPanelID)
        return new (std::nothrow) CPV4ToolboxPanel;
    return m_rOthers.NewPane(panelID);
}
