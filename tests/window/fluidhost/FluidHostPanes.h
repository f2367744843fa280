#pragma once
// The hidden panes' test host: the whole program, built from its own main,
// whose Layer ▸ Filters ▸ Blur… shows the fluid-flow pane, Layer ▸ Filters ▸
// Add Noise… the warp pane and Layer ▸ Filters ▸ UnMatte… the auto-painter's
// panel, which no command of the program opens. Included ahead of the
// program's main, it puts this factory where main makes the filter panes'
// factory.
#include "filters/CBlurDlg.h"
#include "filters/CFilterPanesFactory.h"
#include "filters/CNavierStokesDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CUnMatteDlg.h"
#include "filters/CVevazOvido2000.h"
#include "filters/CWarpDlg.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include <new>

// A hidden pane under the panel id of a pane that a command shows.
template <class TPane, int32_t kShownAs>
class CHostedPane : public TPane {
public:
    CHostedPane() { this->m_nPanelID = kShownAs; }
};

// Shown, it puts the auto-painter's panel on the main window, kept going by
// the panel root's heartbeat, and stays hidden itself.
class CHostedAutoPainter : public CPV5Pane {
public:
    CHostedAutoPainter()
    {
        m_nPanelID = CUnMatteDlg::kPanelID;
        m_fDestroyOnHide = 0;
    }
    int PrepareForShow(int, int, int64_t) override
    {
        CWindowBase* window = CWindowBase::AppWindow();
        auto* backdrop = window ? dynamic_cast<CBackdrop*>(window->Backdrop()) : nullptr;
        if (backdrop && !m_Panel.Root() && m_Panel.CreateTestUI(backdrop) == 0 && m_Panel.Root()) {
            m_Panel.Root()->SetHeartbeat(&Heart, this);
            m_Panel.Root()->EnableEvent(CWidget::kEventHeartbeat, 0);
            backdrop->PassRedraw();
        }
        return 2;
    }

private:
    static int Heart(void* user, CWidget*)
    {
        (void)static_cast<CHostedAutoPainter*>(user)->m_Panel.Heartbeat();
        return 0;
    }
    CVevazOvido2000 m_Panel;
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
        if (panelID == CUnMatteDlg::kPanelID)
            return new (std::nothrow) CHostedAutoPainter;
        return CFilterPanesFactory::NewPane(panelID);
    }
};

#define CFilterPanesFactory CFluidHostPanes
