// The workbench: the frame of the tray interface and its showing.
#include "guides/CPV4Workbench.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "documents/CSnapAids.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3PanelState.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5MenuBar.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>

namespace {

// The tray interface's command: its manager command carries whether the frame shows.
constexpr uint32_t kCmdTrayMode = 3001000152u;

std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager)
{
    return std::make_unique<CPV4Workbench>(manager);
}

} // namespace

CPV4Workbench::CPV4Workbench(ZER3AVAzoride& manager) : m_rManager(manager) {}

CPV4Workbench::~CPV4Workbench()
{
    // The scroll bars go before the trays they scroll.
    for (std::unique_ptr<CPV3ScrollBar>& bar : m_apScrollBars)
        bar.reset();
    // The panes stay with the manager; the frame's widgets go with the backdrop.
    for (std::vector<CPV5Pane*>& panes : m_aTrayPanes)
        panes.clear();
}

void CPV4Workbench::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kWorkbench, &Make);
}

void CPV4Workbench::RaiseOverCanvas(CWidget* widget)
{
    // A null widget or one without a parent is skipped, so SetupRoot can pass the guide container
    // even when it could not be made.
    if (CWidget* parent = widget ? widget->Parent() : nullptr)
        parent->SetHighestPriority(parent->GetChildIndex(widget), 0);
}

CWidget* CPV4Workbench::MainBackdrop() const
{
    return m_rManager.MainBackdrop();
}

int CPV4Workbench::SetupRoot()
{
    CWidget* backdrop = MainBackdrop();
    if (!backdrop)
        return kErrCreateObject;
    // Each part is guarded by its own pointer, so calling this again makes only what is still
    // absent.
    if (!m_pMenuBarRoot) {
        m_pMenuBarRoot = CPV3PodManager::AddMenuBar(backdrop, 1, m_pMenuBar);
        if (!m_pMenuBarRoot)
            return kErrCreateObject;
        m_pMenuBar->SetOwner(this);
        (void)m_pMenuBar->AddOwnerButton(kWorkbenchButton, AppString(kStrWorkbenchTip));
    }
    // Unlike the bar, the guide buttons are optional: without them setup still succeeds, and each
    // later use tests the pointer.
    if (!m_pGuideContainer)
        m_pGuideContainer = CPV3PodManager::AddGuideButtons(backdrop);
    RaiseOverCanvas(m_pMenuBarRoot);
    RaiseOverCanvas(m_pGuideContainer);
    PositionGuideButtons(0);
    return kErrNone;
}

int CPV4Workbench::Visible() const
{
    return m_pMenuBarRoot && m_pMenuBarRoot->Visible() ? 1 : 0;
}

bool CPV4Workbench::FrameFor(int visible, int& rc)
{
    // Hiding never builds the frame. If none exists, rc is kErrNone and the answer is false, so
    // the caller returns success with nothing to do.
    rc = visible && !m_pMenuBarRoot ? SetupRoot() : int(kErrNone);
    return rc == kErrNone && m_pMenuBarRoot;
}

int CPV4Workbench::SetVisibility(int visible, int redraw)
{
    if (int rc = kErrNone; !FrameFor(visible, rc))
        return rc;
    // The frame comes back in place, not slid away, the next time it shows.
    if (!visible)
        (void)SetRetracted(0, 0);
    (void)m_pMenuBarRoot->SetVisibility(visible, 0);
    if (m_pGuideContainer)
        (void)m_pGuideContainer->SetVisibility(visible, 0);
    if (visible) {
        // Docking comes after the bar is made visible and before the label offset is computed,
        // because UpdateGuideTextOffets returns early while the bar is hidden and the offset
        // includes tray 1's width.
        ShowDockedFromStates();
        (void)m_pMenuBar->PrepareForShow();
        UpdateGuideTextOffets(0);
    } else {
        // The panes go back to floating; their states keep them docked for the next time.
        for (int tray = 2; tray >= 1; --tray) {
            // Iterates over a copy, since a pane leaving its tray can be taken out of m_aTrayPanes
            // during the loop.
            std::vector<CPV5Pane*> panes = m_aTrayPanes[tray - 1];
            for (auto it = panes.rbegin(); it != panes.rend(); ++it)
                (void)(*it)->UndockPane(0, 0);
        }
        RemoveDockTrayRoot(-1, 0);
        SetDockLocationIndicatorState(0, 0);
    }
    // Runs after the trays have been filled or removed, as the buttons' x depends on whether tray
    // 1 is visible.
    PositionGuideButtons(0);
    // The steps above are called with redraw 0, so this single pass covers them all; without
    // redraw the pointer is null and nothing is drawn.
    if (CBackdrop* backdrop = redraw ? m_rManager.MainBackdrop() : nullptr)
        backdrop->PassRedraw();
    return kErrNone;
}

int CPV4Workbench::SetTemporaryVisibility(int visible, int redraw)
{
    if (int rc = kErrNone; !FrameFor(visible, rc))
        return rc;
    (void)m_pMenuBarRoot->SetVisibility(visible, 0);
    if (visible)
        (void)m_pMenuBar->PrepareForShow();
    // Only visibility changes here. The tray roots and pane lists stay as they are, so showing
    // again needs no rebuilding from the panel states.
    for (CRoRectWidget* tray : m_apTrayRoots)
        if (tray)
            (void)tray->SetVisibility(visible, 0);
    if (m_pGuideContainer)
        (void)m_pGuideContainer->SetVisibility(visible, 0);
    if (CBackdrop* backdrop = redraw ? m_rManager.MainBackdrop() : nullptr)
        backdrop->PassRedraw();
    return kErrNone;
}

void CPV4Workbench::ShowDockedFromStates()
{
    const CPV3PanelStateManager* states = CPV3PanelStateManager::Of(&m_rManager);
    std::vector<gCPoint> order[2];
    // Docks the panes in the order the states are stored and notes the slot of each; the slots can
    // be applied only after all panes are in.
    for (int i = 0; states && i < states->StateCount(); ++i) {
        const CPV3PanelState* state = states->StateAt(i);
        if (!state || !state->m_fDocked || !state->m_fVisible)
            continue;
        const int32_t panel = CPV3PanelStateManager::GetPanelIDForPersistencyID(state->m_nID);
        if (std::ranges::count(kNeverDocked, panel) || !ZER3AVAzoride::HasPanelClass(panel))
            continue;
        // Any stored value other than 1 means tray 2, so the index tray - 1 stays within the
        // two-element arrays.
        const int tray = state->m_nDockTray == 1 ? 1 : 2;
        const int32_t slot = state->m_nDockSlot;
        auto* pane = dynamic_cast<CPV5Pane*>(m_rManager.GetPanel(panel, nullptr, 1, nullptr));
        // A pane already in a tray is skipped, so a second showing or a repeated state does not
        // dock it twice.
        if (!pane || TrayForPanel(panel) != -1)
            continue;
        // The drop point does not matter here, because the order is set below. Only panes that
        // really docked are recorded, as a pair of panel id in x and slot in y.
        if (AddPanelToDockTray(pane, tray, {0, 0}, 0) == kErrNone)
            order[tray - 1].push_back({panel, slot});
    }
    // Panes stored with slots 2, 0 and 1 are put into the order 0, 1, 2 here.
    for (int tray = 1; tray <= 2; ++tray)
        if (!order[tray - 1].empty())
            (void)RearrangeDockedPanels(tray, order[tray - 1], 0);
}

gCPoint CPV4Workbench::PositionForGuideContainer() const
{
    const CWidget* tray1 = m_apTrayRoots[0];
    return {tray1 && tray1->Visible() ? tray1->UIWidth() : 0, 0};
}

void CPV4Workbench::PositionGuideButtons(int redraw)
{
    if (!m_pGuideContainer)
        return;
    // The buttons keep their place under the bar, moved right of tray 1, or
    // the window's corner while the frame is slid away.
    if (m_fRetracted) {
        (void)m_pGuideContainer->SetPosition(kTrayMargin, kTrayMargin, redraw);
        return;
    }
    // With tray 1 visible at its usual width of 210 the buttons start at x 220; without it they
    // start at 10.
    const gCPoint at = PositionForGuideContainer();
    (void)m_pGuideContainer->SetPosition(kTrayMargin + at.x, kTrayTop, redraw);
}

gCPoint CPV4Workbench::GuideTextOffset() const
{
    gCPoint offset{kLabelInset, kLabelInset};
    if (m_pMenuBarRoot && m_pMenuBarRoot->Visible()) {
        const CWidget::SPositioner& bar = m_pMenuBarRoot->Positioner();
        // A bar slid above the window has a negative y and takes no room, so labels may then start
        // at the top inset.
        if (bar.m_rY >= 0)
            offset.y += int32_t(bar.m_rY + bar.m_rHeight);
    }
    // Tray 1's right edge: nothing once it is slid out past the left edge.
    if (const CWidget* tray1 = m_apTrayRoots[0]; tray1 && tray1->Visible())
        offset.x += std::max(0, int32_t(tray1->Positioner().m_rX) + tray1->UIWidth());
    // With tray 1 at x 0 and 210 wide, x is 5 + 210 = 215; with the tray slid to -210 the sum is 0
    // and x stays 5.
    return offset;
}

void CPV4Workbench::UpdateGuideTextOffets(int redraw)
{
    // While the bar is hidden no offset is sent, so the last one stored remains in place.
    if (!Visible())
        return;
    const gCPoint offset = GuideTextOffset();
    // Kept at once, so that a painting made after this still has it.
    CSnapAids::SetGuideLabelOffset(offset);
    (void)SetBackboneData(kDataGuideLabelOffset, &offset, sizeof offset);
    if (CBackdrop* backdrop = redraw ? m_rManager.MainBackdrop() : nullptr)
        backdrop->PassRedraw();
}

int CPV4Workbench::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case ZER3AVAzoride::kDataRunManagerCommand: {
        // The const is cast away because the result is written back into the sender's structure;
        // the return value stays kErrNone. The size is compared before any field is read.
        auto* command = static_cast<ZER3AVAzoride::SManagerCommand*>(const_cast<void*>(data));
        if (command && size == int64_t(sizeof *command) && command->nCommand == kCmdTrayMode)
            command->nResult = SetVisibility(command->nArgument != 0, 1);
        // Retracting a hidden frame does nothing and reports success.
        if (command && size == int64_t(sizeof *command) && command->nCommand == kCmdRetract)
            command->nResult = Visible() ? ToggleRetracted() : int(kErrNone);
        // A pane alone on the screen clears the frame away until it goes.
        if (command && size == int64_t(sizeof *command) && command->nCommand == ZER3AVAzoride::kCmdTemporaryClear)
            command->nResult = SetTemporaryVisibility(command->nArgument == 0, 1);
        return kErrNone;
    }
    case ZER3AVAzoride::kDataBetweenEvents:
        // A drop is only noted during the drag and docked here, between events; panel -1 means
        // that none is waiting.
        if (m_Drop.nPanel != -1)
            DockDropped();
        return kErrNone;
    case CPV2Control::kDataPress:
        return HandleButtonDown(static_cast<CPV2Control*>(const_cast<void*>(data)));
    case kDataPromptText: {
        auto* prompt = dynamic_cast<CPV5Pane*>(static_cast<gCCmdTarget*>(const_cast<void*>(data)));
        // For this message size is not a length but carries the address of the typed text.
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(size));
        return prompt && text ? HandlePromptAnswer(prompt, *text) : int(kErrNone);
    }
    case CPV5Pane::kDataDragState:
        if (const auto* drag = size == int64_t(sizeof(CPV5Pane::SDragState))
                                   ? static_cast<const CPV5Pane::SDragState*>(data) : nullptr)
            return HandlePanelDragStateChange(*drag);
        return kErrNone;
    case kDataTrayHeight:
        // The pane's own id is passed so that only the panes after it are laid out again, as those
        // above keep their places.
        if (const auto* pane = static_cast<const CPV5Pane*>(data))
            return DoDockTrayLayout(TrayForPanel(pane->PanelID()), 1, pane->PanelID());
        return kErrNone;
    case kDataTrayPaneGone:
        // Here size carries the panel id itself, and data is not used.
        return RemovePanelFromDockTray(int32_t(size), 1);
    case kDataTrayPlace:
        // This is a query: size carries the address of two int32_t values, which receive the tray
        // and the index within it. It is answered only when set is 0 and a pane is given.
        if (auto* place = reinterpret_cast<int32_t*>(static_cast<intptr_t>(size));
            place && !set && data) {
            const int32_t panel = static_cast<const CPV5Pane*>(data)->PanelID();
            place[0] = TrayForPanel(panel);
            place[1] = IndexOfPanelInTray(-1, panel);
        }
        return kErrNone;
    case kDataWindowSize:
        for (int tray = 1; tray <= 2; ++tray)
            if (m_apTrayRoots[tray - 1]) {
                (void)DoDockTrayLayout(tray, 0, -1);
                // The bar is refreshed after the layout, and only if it is showing, so that it
                // works from the tray's new measurements.
                if (CPV3ScrollBar* bar = TrayScrollBar(tray); bar && bar->Widget()->Visible())
                    (void)bar->UpdateForSizeChange(0);
            }
        return kErrNone;
    case kDataNewPainting:
    case kDataFileLoaded:
    case kDataDocumentChanged:
        // Sends the offset again so that the painting now on the screen has its labels clear of
        // the frame.
        UpdateGuideTextOffets(0);
        return kErrNone;
    case kDataLightingMode:
        RecolourTrays();
        return kErrNone;
    default:
        return kErrNone;
    }
}
