#pragma once
// The fluid-flow test host: the whole program, built from its own main,
// whose Layer ▸ Filters ▸ Blur… shows the fluid-flow pane, which no command
// of the program opens. Included ahead of the program's main, it puts this
// factory where main makes the filter panes' factory.
#include "filters/CBlurDlg.h"
#include "filters/CFilterPanesFactory.h"
#include "filters/CNavierStokesDlg.h"
#include <new>

// The fluid-flow pane under the blur pane's panel id, so that the blur
// command shows it.
class CHostedFluidPane : public CNavierStokesDlg {
public:
    CHostedFluidPane() { m_nPanelID = CBlurDlg::kPanelID; }
};

class CFluidHostPanes : public CFilterPanesFactory {
public:
    using CFilterPanesFactory::CFilterPanesFactory;
    CPV5Pane* NewPane(int32_t panelID) override
    {
        if (panelID == CBlurDlg::kPanelID)
            return new (std::nothrow) CHostedFluidPane;
        return CFilterPanesFactory::NewPane(panelID);
    }
};

#define CFilterPanesFactory CFluidHostPanes
