/*
 * Answers one panel ID itself, with null when memory runs out, and forwards the rest.
 */
#include "stencils/CStencilPanesFactory.h"
#include "stencils/CPV3FrisketPane.h"
#include <new>

CPV5Pane* CStencilPanesFactory::NewPane(int32_t panelID)
{
    if (panelID == CPV3FrisketPane::kPanelID)
        return new (std::nothrow) CPV3FrisketPane;
    return m_rOthers.NewPane(panelID);
}
