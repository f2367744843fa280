// The in-window bar: its tool button and the panel it opens as the popup.
#include "ui/CPV5MenuBar.h"
#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "raster/gCImageList.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Pane.h"
#include "ui/CPV5ToolPicker.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidget.h"
#include <new>

namespace {

// The bar's buttons dim a little while the pointer rests on them.
constexpr float kHoverOpacity = 180.0f;

} // namespace

CPV5MenuBar::CPV5MenuBar() = default;

CPV5MenuBar::~CPV5MenuBar() = default;

int CPV5MenuBar::SetupRoot(CWidget* root, int)
{
    if (!root)
        return kErrBadParam;
    m_pRoot = root;
    CWidget* widget = root->FindByID(kButtonTemplate);
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    if (!widget || !button || button->SetupRoot(widget, this, 0, kToolButton) != kErrNone)
        return kErrCreateObject;
    button->m_rRolloverOpacity = kHoverOpacity;
    m_pToolButton = std::move(button);
    m_pToolIcon = widget->ChildCount() > 0 ? dynamic_cast<CImWidget*>(widget->Child(0)) : nullptr;
    return UpdateToolButton(-1, 0);
}

int CPV5MenuBar::PrepareForShow()
{
    return UpdateToolButton(-1, 0);
}

int32_t CPV5MenuBar::PanelIDForPodButtonID(int32_t buttonID)
{
    return buttonID == kToolButton ? CPV5ToolPicker::kPanelID : -1;
}

int CPV5MenuBar::UpdateToolButton(int32_t toolID, int redraw)
{
    if (!m_pToolIcon || !m_pToolButton)
        return kErrNone;
    if (toolID == -1)
        (void)GetBackboneData(CPV3ToolPod::kDataToolType, &toolID, sizeof toolID);
    gCImageList* icons =
        gCImageList::CreateSharedFromRes(int(kToolIcons), nullptr, nullptr, m_pToolIcon->UIScale());
    if (!icons)
        return kErrNone;
    const int64_t command = int64_t(cidPV3Commands::GetToolCommandFromToolID(toolID));
    // Command ids are kept as 32-bit patterns; the tip is the command's name.
    m_pToolButton->SetTipID(int32_t(command));
    for (int i = 0; i < icons->GetCount(); ++i) {
        if (CPV5ToolPicker::ToolCommandForToolIcon(int32_t(icons->GetImage(i)->ResourceID())) != command)
            continue;
        m_pToolIcon->SetImageList(icons);
        return m_pToolIcon->SetImage(i, 0, redraw);
    }
    return kErrNone;
}

// The popup hangs from the bar's bottom edge, centred on the button.
int CPV5MenuBar::ShowPopupPanel(int32_t buttonID)
{
    const int32_t panelID = PanelIDForPodButtonID(buttonID);
    ZER3AVAzoride* ui = m_pUIManager;
    CWidget* button = m_pToolButton ? m_pToolButton->Widget() : nullptr;
    if (panelID == -1 || !ui || !button || !m_pRoot)
        return kErrNone;
    ui->EndToolTip(1, 0);
    auto* pane = dynamic_cast<CPV5Pane*>(ui->GetPanel(panelID, this, 1, nullptr));
    if (!pane)
        return ReportError(kErrCreateObject, AppString(kStrNoPane)), kErrCreateObject;
    int rc = kErrNone;
    if (CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown()) {
        if (pane->Visible() && pane->PopupDisplay())
            rc = pane->Hide(0, 1, 0);
        if (rc == kErrNone && !pane->Visible())
            rc = pane->Show(1, 1, 0, this);
    } else {
        gCRect buttonRect{0, 0, button->Width(), button->Height()};
        button->LocalToDesktop(buttonRect);
        gCRect bar{0, 0, m_pRoot->Width(), m_pRoot->Height()};
        m_pRoot->LocalToDesktop(bar);
        rc = pane->DoPopupModalDisplay(gCPoint{(buttonRect.left + buttonRect.right) / 2, bar.bottom + 1}, 1, 0, this);
    }
    if (rc != kErrNone)
        ReportError(kErrCreateObject, AppString(kStrPaneFailed));
    return rc;
}

int CPV5MenuBar::ProcessData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case CPV2Control::kDataClick: {
        const auto* control = static_cast<const CPV2Control*>(data);
        return control ? ShowPopupPanel(control->ControlID()) : int(kErrNone);
    }
    case ZER3AVAzoride::kDataToolSelected: {
        // Data of the buses comes as the address and size of its record.
        int32_t tool = -1;
        CHFMBackbone::SArg{data, size}.Read(tool);
        return UpdateToolButton(tool, 1);
    }
    default:
        return kErrNone;
    }
}
