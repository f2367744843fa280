/*
 * Makes the pane for each of four panel ids and passes all other ids to the wrapped factory;
 * because allocation uses nothrow, a failed one gives null, so callers must test the result.
 */
#include "guides/CGuidePanesFactory.h"
#include "guides/CPV4SymmetryPuck.h"
#include "guides/CPV5GuideSetManagerPane.h"
#include "guides/CPV5GuidesPane.h"
#include "guides/CPV5PerspectiveToolPanel.h"
#include <new>

CPV5Pane* CGuidePanesFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV4SymmetryPuck::kPanelID: return new (std::nothrow) CPV4SymmetryPuck;
    case CPV5PerspectiveToolPanel::kPanelID: return new (std::nothrow) CPV5PerspectiveToolPanel;
    case CPV5GuidesPane::kPanelID: return new (std::nothrow) CPV5GuidesPane;
    case CPV5GuideSetManagerPane::kPanelID: return new (std::nothrow) CPV5GuideSetManagerPane;
    default: return m_rOthers.NewPane(panelID);
    }
}
