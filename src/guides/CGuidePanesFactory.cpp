#include "guides/CGuidePanesFactory.h"
#include "guides/CPV4SymmetryPuck.h"
#include <new>

CPV5Pane* CGuidePanesFactory::NewPane(int32_t panelID)
{
    if (panelID == CPV4SymmetryPuck::kPanelID)
        return new (std::nothrow) CPV4SymmetryPuck;
    return m_rOthers.NewPane(panelID);
}
