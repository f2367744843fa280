#include "gradients/CGradientPanesFactory.h"
#include "gradients/CPV4GradientPane.h"
#include <new>

CPV5Pane* CGradientPanesFactory::NewPane(int32_t panelID)
{
    if (panelID == CPV4GradientPane::kPanelID)
        return new (std::nothrow) CPV4GradientPane;
    return m_rOthers.NewPane(panelID);
}
