/*
 * Makes the pane for each of the five adjustment panel ids and asks the wrapped factory for any
 * other id, so these panes win where both know an id.
 */
#include "filters/CFilterPanesFactory.h"
#include "filters/CBlurDlg.h"
#include "filters/CContrastDlg.h"
#include "filters/CNavierStokesDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CUnMatteDlg.h"
#include <new>

CPV5Pane* CFilterPanesFactory::NewPane(int32_t panelID)
{
    // With std::nothrow, failing to allocate the pane gives the caller null.
    if (panelID == CBlurDlg::kPanelID)
        return new (std::nothrow) CBlurDlg;
    if (panelID == CSimpleNoiseDialog::kPanelID)
        return new (std::nothrow) CSimpleNoiseDialog;
    if (panelID == CContrastDlg::kPanelID)
        return new (std::nothrow) CContrastDlg;
    if (panelID == CUnMatteDlg::kPanelID)
        return new (std::nothrow) CUnMatteDlg;
    if (panelID == CNavierStokesDlg::kPanelID)
        return new (std::nothrow) CNavierStokesDlg;
    return m_rOthers.NewPane(panelID);
}
