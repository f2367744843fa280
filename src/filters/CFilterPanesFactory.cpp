#include "filters/CFilterPanesFactory.h"
#include "filters/CBlurDlg.h"
#include <new>

CPV5Pane* CFilterPanesFactory::NewPane(int32_t panelID)
{
    if (panelID == CBlurDlg::kPanelID)
        return new (std::nothrow) CBlurDlg;
    return m_rOthers.NewPane(panelID);
}
