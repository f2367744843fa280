/*
 * Makes the tracing pane for its own panel ID and leaves others to m_rOthers.
 */
#include "stencils/CTracingPanesFactory.h"
#include "stencils/CPV3TracingPane.h"
#include <new>

CPV5Pane* CTracingPanesFactory::NewPane(int32_t panelID)
{
    if (panelID == CPV3TracingPane::kPanelID)
        return new (std::nothrow) CPV3TracingPane;
    return m_rOthers.NewPane(panelID);
}
