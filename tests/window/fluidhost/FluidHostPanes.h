#pragma once
// The hidden panes' test host: the whole program, built from its own main,
// whose Layer ▸ Filters ▸ Blur… shows the fluid-flow pane and Layer ▸
// Filters ▸ Add Noise… the warp pane, which no command of the program opens.
// Included ahead of the program's main, it puts this factory where main
// makes the filter panes' factory.
#include "filters/CBlurDlg.h"
#include "filters/CFilterPanesFactory.h"
#include "filters/CNavierStokesDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CWarpDlg.h"
#include <new>

// A hidden pane under the panel id of a pane that a command shows.
template <class TPane, int32_t kShownAs>
class CHostedPane : public TPane {
public:
    CHostedPane() { this->m_nPanelID = kShownAs; }
};

class CFluidHostPanes : public CFilterPanesFactory {
public:
    using CFilterPanesFactory::CFilterPanesFactory;
    CPV5Pane* NewPane(int32_t panelID) override
    {
        if (panelID == CBlurDlg::kPanelID)
            return new (std::nothrow) CHostedPane<CNavierStokesDlg, CBlurDlg::kPanelID>;
        if (panelID == CSimpleNoiseDialog::kPanelID)
            return new (std::nothrow) CHostedPane<CWarpDlg, CSimpleNoiseDialog::kPanelID>;
        return CFilterPanesFactory::NewPane(panelID);
    }
};

#define CFilterPanesFactory CFluidHostPanes
