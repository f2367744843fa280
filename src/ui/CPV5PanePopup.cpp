// A floating pane shown as the workbench popup: anchored under a point,
// soft-modal, gone at a press outside it, and torn off into an ordinary
// floating pane by its tear-off button.
#include "ui/CPV5Pane.h"
#include "base/ErrorCodes.h"
#include "ui/CModalScope.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV5PanePositioner.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidget.h"

namespace {

// Backbone data: end a transform in progress (the value: 1 applies it).
constexpr int kDataEndTransform = int(0xFF00114F);
// A popup hangs from its anchor: its top corners stay square.
constexpr uint32_t kPopupCorners = CRoRectWidget::kBottomLeft | CRoRectWidget::kBottomRight;
constexpr uint32_t kAllCorners = kPopupCorners | CRoRectWidget::kTopLeft | CRoRectWidget::kTopRight;
// A torn-off pane hangs from the pointer by its title bar, this far down.
constexpr int kTearOffGrip = 15;

} // namespace

int CPV5Pane::DoPopupModalDisplay(gCPoint anchor, int animate, int64_t value, gCCmdTarget* popupTarget)
{
    if (!m_pPaletteWindow || !m_pRoot || Visible() || m_fPopupDisplay)
        return kErrNone;
    (void)SetBackboneData(kDataEndTransform, this, 1);
    m_pPopupTarget = popupTarget;
    m_fPopupDisplay = 1;
    UpdateRootForPopupModalDisplay(1);
    // The window is the root's own size: its top edge is centred on the anchor.
    SetPanelPosition(anchor.x, anchor.y, 0, CPV5PanePositioner::kAlignHCentre, CPV5PanePositioner::kAreaDesktop);
    if (CPV3PanelStateManager* states = PanelStates())
        states->SetWorkbenchPopup(this);
    LocalDoWorkbenchModalDisplay();
    const int shown = Show(animate, 1, value, popupTarget);
    // A show that did not happen leaves no popup behind, which would keep
    // the pane from ever popping up again.
    if (m_fPopupDisplay && !Visible() && !m_fShowing)
        EndPopupModalDisplay();
    return shown;
}

int CPV5Pane::UpdateRootForPopupModalDisplay(int on)
{
    const int local = LocalUpdateRootForPopupModalDisplay(on);
    if (local == kErrHandled || local == kErrCompleted)
        return kErrNone;
    const bool dark = m_nLightingMode != 0;
    if (auto* shape = dynamic_cast<CRoRectWidget*>(m_pRoot)) {
        shape->SetCornerFlags(on ? kPopupCorners : kAllCorners, 1, 0);
        const uint32_t border = on ? (dark ? 0xFE303030u : 0xFEFFFFFFu) : (dark ? 0xFF404040u : 0xFFF2F2F2u);
        shape->SetBorderColour(CPixel(border), 1, 0);
    }
    if (!m_pTitlebar)
        return kErrNone;
    if (m_fCloseButton)
        ShowTitlebarPart(kCloseButtonID, on ? 0 : 1);
    if (on && !GetControl(kUndockButtonID))
        AddButtonToRootControlArea(kAreaTitlebar, kUndockButtonID, 0, 0, 0, 0);
    ShowTitlebarPart(kUndockButtonID, on);
    LayoutRootControlArea(kAreaTitlebar, 0);
    if (m_pRoot)
        m_pRoot->InvalidateTotal(0);
    return kErrNone;
}

int CPV5Pane::EndPopupModalDisplay()
{
    if (CPV3PanelStateManager* states = PanelStates(); states && states->WorkbenchPopup() == this)
        states->SetWorkbenchPopup(nullptr);
    m_fPopupDisplay = 0;
    if (!m_fDestroyOnHide)
        UpdateRootForPopupModalDisplay(0);
    return LocalEndWorkbenchModalDisplay();
}

// The pane stays where the user has it, as an ordinary floating pane under
// the pointer: no longer modal, no longer gone at a press outside it.
int CPV5Pane::TearOffPopupModalPanel()
{
    if (!m_fPopupDisplay || !m_pRoot)
        return kErrNone;
    EndRootModality();
    ReleaseSystemCursor();
    EndPopupModalDisplay();
    m_pPopupTarget = nullptr;
    CPV5PanePositioner positioner;
    positioner.m_nX = CPV5PanePositioner::kCursorInset;
    positioner.m_nY = CPV5PanePositioner::kCursorInset - kTearOffGrip;
    positioner.m_nArea = CPV5PanePositioner::kAreaCursor;
    positioner.m_nAlign = CPV5PanePositioner::kAlignHCentre;
    SetPosition(&positioner, 0);
    UpdateRootForPopupModalDisplay(0);
    if (CBackdrop* backdrop = m_pRoot->Backdrop())
        backdrop->InvalidateTotal(1);
    return AnnouncePanel(0);
}
