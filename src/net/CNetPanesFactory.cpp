#include "net/CNetPanesFactory.h"
#include "net/CPV3News.h"
#include <new>

CPV5Pane* CNetPanesFactory::NewPane(int32_t panelID)
{
    if (panelID == CPV3News::kPanelID)
        return new (std::nothrow) CPV3News;
    return m_rOthers.NewPane(panelID);
}
