// Docking: whether a pane may dock, moving a floating pane into a tray and
// out again as a floating pane, folding a docked pane to its title bar, its
// title-bar drag, and the areas that step aside from a stroke.
#include "ui/CPV5Pane.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3PanelState.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// The expander's icon: frame 1 while the pane is open, 0 while it is folded.
void ShowExpanderFrame(CWidget* titlebar, int open)
{
    if (auto* icon = titlebar ? dynamic_cast<CMaskWidget*>(titlebar->FindByID(CPV5Pane::kTrayExpanderID)) : nullptr)
        icon->SetImage(open, 0, 0);
}

} // namespace

int CPV5Pane::PanelCanDock()
{
    const int local = LocalPanelCanDock();
    if (local != kErrHandled)
        return local == kErrNone ? 1 : 0;
    return m_fCanDock && !m_fModal && !m_fSoftModal ? 1 : 0;
}

int CPV5Pane::AddTrayExpander()
{
    if (m_pPaletteWindow || !m_pTitlebar)
        return kErrHandled;
    if (GetControl(kTrayExpanderID))
        return kErrNone;
    if (!AddButtonToRootControlArea(kAreaTitlebar, kTrayExpanderID, 0, 1, 0, 0))
        return kErrCreateObject;
    ShowExpanderFrame(m_pTitlebar, m_fTrayCollapsed ? 0 : 1);
    return kErrNone;
}

// Folded, the root is as high as its title bar and the rest is hidden.
int CPV5Pane::ToggleDockTrayExpandedState(CPV3Control*)
{
    if (m_pPaletteWindow || !m_pTitlebar || !m_pRoot)
        return kErrHandled;
    m_fTrayCollapsed = m_fTrayCollapsed ? 0 : 1;
    m_pRoot->InvalidateTotal(0);
    const int shown = m_fTrayCollapsed ? 0 : 1;
    for (CWidget* part : {m_pContent, m_pOKCancelArea, m_pResizer})
        if (part)
            part->SetVisibility(shown, 0);
    if (m_fTrayCollapsed) {
        m_pRoot->SetHeight(m_pTitlebar->UIHeight(), 0);
        if (m_pDockTarget)
            (void)m_pDockTarget->ProcessData(kDataTrayHeight, this, m_pRoot->UIHeight(), 1);
    } else {
        LayoutPanelContents(0, 0);
    }
    ShowExpanderFrame(m_pTitlebar, shown);
    LocalToggleDockTrayExpandedState(m_fTrayCollapsed);
    m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// The tray is asked first: a tray that refuses leaves the pane floating as
// it was, its window and its panel state untouched.
int CPV5Pane::DockPane(gCCmdTarget* tray, CWidget* trayWidget, int redraw)
{
    if (!m_pPaletteWindow || !m_pRoot || !tray || !trayWidget || m_pRoot->Parent() == trayWidget ||
        !(m_fCanDock && !m_fModal && !m_fSoftModal))
        return kErrNone;
    if (tray->ProcessData(kDataPaneDocked, this, m_nPanelID, 1) != kErrNone)
        return kErrNone;
    if (m_pRoot->ReparentWidget(trayWidget, 0) != kErrNone)
        return kErrNone;
    m_pRoot->SetPosition(0, 0, 0);
    m_pPaletteWindow->DestroyWindow();
    m_pPaletteWindow = nullptr;
    if (CPV3PanelStateManager* states = PanelStates(); states && m_nPersistencyID != -1)
        if (CPV3PanelState* state = states->GetStateForPanel(m_nPersistencyID, 1))
            state->m_fDocked = 1;
    LocalDockPane(tray, trayWidget);
    m_fTrayCollapsed = 0;
    if (m_pTitlebar) {
        ShowTitlebarPart(kCloseButtonID, 0);
        AddTrayExpander();
        ShowTitlebarPart(kTrayExpanderID, 1);
        ShowExpanderFrame(m_pTitlebar, 1);
        if (!GetControl(kUndockButtonID))
            AddButtonToRootControlArea(kAreaTitlebar, kUndockButtonID, 0, 0, 0, 1);
        ShowTitlebarPart(kUndockButtonID, 1);
        LayoutRootControlArea(kAreaTitlebar, 0);
    }
    m_pDockTarget = tray;
    UpdateRootForDockStateChange(1);
    if (CBackdrop* backdrop = redraw ? trayWidget->Backdrop() : nullptr)
        backdrop->PassRedraw();
    return UpdatePanelStateData();
}

int CPV5Pane::UndockPane(int, int clearDocked)
{
    if (m_pPaletteWindow || !m_pRoot || !m_pRoot->Parent())
        return kErrNone;
    CPV3PanelStateManager* states = PanelStates();
    CPV3PanelState* state = states && m_nPersistencyID != -1 ? states->GetStateForPanel(m_nPersistencyID, 0) : nullptr;
    if (state && clearDocked)
        state->m_fDocked = 0;
    if (m_fTrayCollapsed)
        ToggleDockTrayExpandedState(nullptr);
    CWidget* oldParent = m_pRoot->Parent();
    CBackdrop* oldBackdrop = oldParent->Backdrop();
    if (oldParent->RemoveChildNoDelete(m_pRoot, 0) != kErrNone)
        return kErrNone;
    SetTrevikShadowForRoot(0, 0);
    if (ConstructPaletteForPane() != kErrNone) {
        // No window for it: the pane stays where it was.
        (void)oldParent->AddChild(m_pRoot, 0);
        return kErrNone;
    }
    if (!state || state->m_fUseDefaultPosition) {
        CPV5PanePositioner positioner;
        if (GetDefaultPositionForPane(&positioner) == kErrNone)
            SetPosition(&positioner, 1);
    } else {
        SetPanelPosition(state->m_nX, state->m_nY, 0, 0, CPV5PanePositioner::kAreaDesktop);
    }
    LocalUndockPane();
    if (m_pDockTarget)
        (void)m_pDockTarget->ProcessData(kDataPaneUndocked, this, m_nPanelID, 1);
    if (m_pTitlebar) {
        ShowTitlebarPart(kCloseButtonID, m_fCloseButton);
        ShowTitlebarPart(kTrayExpanderID, 0);
        ShowTitlebarPart(kUndockButtonID, 0);
        LayoutRootControlArea(kAreaTitlebar, 0);
    }
    UpdateRootForDockStateChange(0);
    m_pRoot->SetVisibility(1, 0);
    m_pPaletteWindow->ShowWindow(1);
    if (m_pDockTarget)
        (void)m_pDockTarget->ProcessData(kDataTrayPaneGone, this, m_nPanelID, 1);
    if (oldBackdrop)
        oldBackdrop->PassRedraw();
    m_pDockTarget = nullptr;
    return UpdatePanelStateData();
}

void CPV5Pane::ShowTitlebarPart(int32_t id, int shown)
{
    if (CWidget* part = m_pTitlebar ? m_pTitlebar->FindByID(uint32_t(id)) : nullptr)
        part->SetVisibility(shown, 0);
}

int CPV5Pane::UpdateRootForDockStateChange(int docked)
{
    const int local = LocalUpdateRootForDockStateChange(docked);
    if (local == kErrHandled || local == kErrCompleted || !m_fFramed || m_fLocalRoot)
        return kErrNone;
    auto* shape = dynamic_cast<CRoRectWidget*>(m_pRoot);
    if (!shape)
        return kErrNone;
    if (docked && m_fShadow)
        SetTrevikShadowForRoot(0, 0);
    shape->SetRadius(docked ? 0.0f : 5.0f, 1, 0);
    shape->SetClientColour(RootColourForDockState(docked), 1, 0);
    return kErrNone;
}

// A floating pane's window follows the pointer while the button stays down
// (the desktop moves it where only it may); a pane inside a parent that is
// not fixed there follows it inside the parent, telling the interface where
// the drag is. Either way the panel state learns the new place.
int CPV5Pane::HandleTitlebarDrag(CPV3Control* control, gCPoint* point)
{
    if (const int local = LocalHandleTitlebarDrag(control, point))
        return local == kErrCompleted ? int(kErrNone) : local;
    if (m_fPopupDisplay || !m_fTitlebarDrag || !control || !control->Widget() || !m_pRoot)
        return kErrNone;
    if (m_pPaletteWindow) {
        if (!DragToDock()) {
            CWidget* taker = nullptr;
            gCPoint at = point ? *point : gCPoint{0, 0};
            CPaletteWindow::DragHandler(nullptr, control->Widget(), taker, at);
        }
    } else if (!m_fFixedInWindow && m_pRoot->Parent() && CAppBase::m_pApp) {
        DragInParent(*m_pRoot->Parent());
    } else {
        return kErrNone;
    }
    UpdatePanelStateData();
    return kErrHandled;
}

// While the workbench takes dropped panes, the window follows the pointer
// here rather than under the desktop, so that it learns where it is let go.
bool CPV5Pane::DragToDock()
{
    CAppBase* app = CAppBase::m_pApp;
    gCCmdTarget* trays = m_pUIManager ? m_pUIManager->Workbench(0) : nullptr;
    if (!app || !trays || !PanelCanDock())
        return false;
    SDragState record;
    record.pPane = this;
    record.nCanDock = 1;
    // Where the handled events put the pointer: a program behind with its
    // events must not take the place the hand went after letting go.
    const gCPoint start = app->EventCursorLoc();
    record.nX = start.x;
    record.nY = start.y;
    if (trays->ProcessData(kDataDragState, &record, sizeof record, 1) != kErrHandled)
        return false;
    const gCRect from = m_pPaletteWindow->ClientArea();
    record.nState = 1;
    (void)CPaletteWindow::FollowHeldPointer([&](int dx, int dy) {
        if (!m_pPaletteWindow)
            return kErrCancelled;
        record.nX = start.x + dx;
        record.nY = start.y + dy;
        (void)m_pPaletteWindow->SetPosition(from.left + dx, from.top + dy, 1);
        return kErrNone;
    });
    record.nState = 2;
    (void)trays->ProcessData(kDataDragState, &record, sizeof record, 1);
    return true;
}

void CPV5Pane::DragInParent(CWidget& parent)
{
    CAppBase& app = *CAppBase::m_pApp;
    SDragState record;
    // The handled events' pointer, as for a drag out of the window.
    record.nX = app.EventCursorLoc().x;
    record.nY = app.EventCursorLoc().y;
    record.nCanDock = m_fCanDock && !m_fModal && !m_fSoftModal ? 1 : 0;
    (void)SetUIData(kDataDragState, &record, sizeof record);
    record.nState = 1;
    gCPoint last = app.EventCursorLoc();
    parent.DesktopToLocal(last);
    const gCPoint grip{last.x - m_pRoot->Rect().left, last.y - m_pRoot->Rect().top};
    TrackLeftButton(m_pRoot, ETrackPump::kHeartbeat, [&] {
        gCPoint at = app.EventCursorLoc();
        record.nX = at.x;
        record.nY = at.y;
        parent.DesktopToLocal(at);
        if (at.x == last.x && at.y == last.y)
            return;
        last = at;
        m_pRoot->SetPosition(at.x - grip.x, at.y - grip.y, 1);
        (void)SetUIData(kDataDragState, &record, sizeof record);
    });
    record.nState = 2;
    (void)SetUIData(kDataDragState, &record, sizeof record);
}

// The pane's area that steps aside while a stroke passes under it, in the
// backdrop's coordinates: a floating pane's window, or a pane inside the
// window that does not dock. Modal and hidden panes stay where they are.
int CPV5Pane::StoreBackdropClientRects(CBackdrop* backdrop)
{
    ZER3AVAzoride* ui = m_pUIManager && m_pUIManager == ZER3AVAzoride::Current() ? m_pUIManager : nullptr;
    if (!ui || !backdrop || !m_pRoot || !Visible() || !m_pRoot->Visible() || m_fModal)
        return kErrNone;
    CPV3PanelHideData data{this, gCRect{}};
    if (m_pPaletteWindow) {
        const gCRect area = m_pPaletteWindow->ClientArea();
        gCPoint corner{area.left, area.top};
        backdrop->DesktopToLocal(corner);
        data.m_rRect = gCRect{corner.x, corner.y, corner.x + m_pRoot->Width(), corner.y + m_pRoot->Height()};
    } else if (PanelCanDock()) {
        return kErrNone;
    } else {
        data.m_rRect = gCRect{0, 0, m_pRoot->Width(), m_pRoot->Height()};
        m_pRoot->LocalToBackdrop(data.m_rRect);
    }
    return ui->AddPanelToDragCheck(data);
}
