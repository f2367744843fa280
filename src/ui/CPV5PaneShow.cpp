// Showing and hiding a pane: at once, through a fading transition over a
// pane inside a parent, or by fading a floating pane's window; modal panes
// on the backdrops' modal stack, closing with a result, and the root's keys,
// presses and messages.
#include "ui/CPV5Pane.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "framework/ErrorReport.h"
#include "framework/WindowGeometry.h"
#include "ui/CModalScope.h"
#include "ui/CPV3PanelStateManager.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CTransitionWidget.h"
#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr uint32_t kKeyReturn = 13, kKeyEscape = 27;

} // namespace

// --- Show ---

int CPV5Pane::Show(int animate, int redraw, int64_t value, gCCmdTarget* target)
{
    // The flag stays set until ShowAtOnce, AdvanceTransition, TargetOpacityReached or Hide clears
    // it, so a second call while a fade or transition runs is dropped.
    if (m_fShowing)
        return kErrNone;
    ForgetGoneRoot();
    if (!m_pRoot || m_fDestroyed)
        return kErrHandled;
    if (target)
        m_pTarget = target;
    if (m_pContent)
        m_pContent->SetActive(1);
    // kErrHandled ends the show quietly as kErrNone; another non-zero code goes to the caller.
    // m_fShowing is still 0 on both ways out, so a later Show can start afresh.
    const int prepared = PrepareForShow(0, redraw, value);
    if (prepared == kErrHandled)
        return kErrNone;
    if (prepared != kErrNone)
        return prepared;
    ApplyInterfaceLook();
    BringToFront();
    if (m_fModal || m_fSoftModal)
        if (CPV3PanelStateManager* states = PanelStates())
            states->AddModalPane(this);
    PlaceForShow();
    m_fShowing = 1;
    if (!m_fPopupDisplay) {
        AnnouncePanel(0);
        if (CPV3PanelStateManager* states = PanelStates())
            states->RemovePanelFromClearCanvasArray(this);
    }
    RunPanelSolo(1);
    // Show and hide run again when a hide overtakes the show under way.
    m_Transition.Remove();
    ZER3AVAzoride* ui = m_pUIManager && m_pUIManager == ZER3AVAzoride::Current() ? m_pUIManager : nullptr;
    // Without a compositor a window's opacity cannot be seen: its fade jumps to the end.
    const bool fadeShows = !m_pPaletteWindow || m_pPaletteWindow->OpacityShown();
    if (!animate || !ui || !ui->AnimatePanes() || !fadeShows)
        return ShowAtOnce(redraw);
    return m_pPaletteWindow ? ShowThroughFade(redraw) : ShowThroughTransition(redraw);
}

// Brings the pane up to date with the present colour and lighting before it is seen. Both calls
// pass redraw 0, since the show that follows makes the root visible.
void CPV5Pane::ApplyInterfaceLook()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return;
    UpdatePanelStyle(ui->StyleColour(), 0);
    UpdatePanelForUILightingModeChange(ui->LightingMode(), 0);
}

void CPV5Pane::BringToFront()
{
    if (m_pPaletteWindow)
        m_pPaletteWindow->BringToFront();
    else if (m_pRoot->Parent())
        m_pRoot->SetMeHighestPriority(0);
}

int CPV5Pane::AnnouncePanel(int hidden)
{
    return SetBackboneData(kDataPanelShown, this, hidden);
}

void CPV5Pane::RunPanelSolo(int on)
{
    if (m_fPanelSolo && (m_fModal || m_fSoftModal) && m_pUIManager && m_pUIManager == ZER3AVAzoride::Current())
        m_pUIManager->ExecuteCommand(kCmdSetPanelSoloMode, on, this, ECommandOrigin::kUser);
}

// The popup flag outweighs m_fModal: a pane with m_fModal 1 and m_fPopupDisplay 1 gets
// DoSoftModal. DoModal is left for m_fModal alone. The widget is the root or the transition
// standing in for it; without a backdrop nothing is pushed.
void CPV5Pane::PushModality(CWidget* widget)
{
    if (!(m_fModal || m_fSoftModal || m_fPopupDisplay))
        return;
    CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr;
    if (!backdrop)
        return;
    if (m_fModal && !m_fSoftModal && !m_fPopupDisplay)
        backdrop->DoModal(widget);
    else
        backdrop->DoSoftModal(widget);
}

// While a modal pane is up the system's cursor stays shown; it counts once.
void CPV5Pane::NoteSystemCursor()
{
    if (m_pShowSystemCursor)
        return;
    // The count follows the object: a failed allocation leaves both as they were, and a later call
    // tries again. A pane adds 1 at most until ReleaseSystemCursor takes it back.
    m_pShowSystemCursor.reset(new (std::nothrow) CShowSystemCursor);
    if (m_pShowSystemCursor)
        ++s_nSystemCursorCount;
}

void CPV5Pane::ReleaseSystemCursor()
{
    if (!m_pShowSystemCursor)
        return;
    m_pShowSystemCursor.reset();
    s_nSystemCursorCount = std::max(0, s_nSystemCursorCount - 1);
}

int CPV5Pane::ShowAtOnce(int redraw)
{
    if (m_pPaletteWindow)
        m_pPaletteWindow->ShowWindow(1);
    m_pRoot->SetVisibility(1, redraw);
    // The opacity jumps to 1 without a fade, which also undoes the 0 that an earlier fade-out left
    // on the window.
    SetTargetOpacity(1.0f, kTagShown, 1, 0);
    ClampToWindow(0);
    UpdatePanelStateData();
    if (m_fModal || m_fSoftModal || m_fPopupDisplay) {
        PushModality(m_pRoot);
        NoteSystemCursor();
    }
    // The main window is raised first, so the pane's own window, raised next, ends up in front of
    // it.
    if (CWindowBase* main = CWindowBase::AppWindow())
        main->BringToFront();
    if (m_pPaletteWindow)
        m_pPaletteWindow->BringToFront();
    m_fShowing = 0;
    return DoPostShowOperations();
}

int CPV5Pane::ShowThroughTransition(int redraw)
{
    CTransitionWidget* transition =
        m_Transition.Start(m_pRoot, 1, kShowMs, &CTransitionWidget::FadeOut, &PanelAnimationHeart, this);
    if (!transition) {
        m_pRoot->SetVisibility(1, redraw);
        PushModality(m_pRoot);
        UpdatePanelStateData();
        m_fShowing = 0;
        return DoPostShowOperations();
    }
    // The transition holds the modality while it runs, and m_fShowing stays 1. AdvanceTransition
    // makes the root visible and modal when the fade is over.
    PushModality(transition);
    return kErrNone;
}

int CPV5Pane::ShowThroughFade(int redraw)
{
    // The opacity goes to 0 before the window is shown, or the pane would flash at its old
    // opacity. kTagNone keeps AdvanceFade idle until the second call aims at 1 with kTagShown.
    SetTargetOpacity(0.0f, kTagNone, 1, 0);
    m_pPaletteWindow->ShowWindow(1);
    m_pRoot->SetVisibility(1, redraw);
    PushModality(m_pRoot);
    SetTargetOpacity(1.0f, kTagShown, 0, 0);
    // The first step is taken now; later ones come from RootHeart. The post-show step below does
    // not wait for the fade to end.
    AdvanceFade();
    ClampToWindow(0);
    UpdatePanelStateData();
    return DoPostShowOperations();
}

// --- Hide ---

int CPV5Pane::Hide(int animate, int redraw, int64_t value)
{
    ForgetGoneRoot();
    if (m_pContent)
        m_pContent->SetActive(0);
    CPV3PanelStateManager* states = PanelStates();
    bool animated = animate != 0;
    if (CAppBase::m_pApp && CAppBase::m_pApp->IsAppClosing())
        m_fAnimate = 0;
    // Two modal panes up: hides never animate again for this pane.
    if (states && states->ModalPaneCount() >= 2) {
        // The count is taken before this pane leaves the list below, so it includes the pane
        // itself: a modal pane over another gives 2, and its hide is done at once.
        m_fAnimate = 0;
        animated = false;
    }
    if (!m_fAnimate)
        animated = false;
    if (m_fDestroyOnHide && !animated)
        m_fAnimate = 0;
    if (!m_pPaletteWindow)
        m_fDestroyOnHide = 1;
    ReleaseSystemCursor();
    m_pHideCursor.reset();
    m_fShowing = 0;
    if ((m_fModal || m_fSoftModal) && states)
        states->RemoveModalPane(this);
    int rc = kErrNone;
    // The order of these cases matters. A hide through a transition has already made the root
    // invisible, so it must be recognised before the test of Visible(), or it would be taken for
    // an unfinished show and cut short.
    if (!m_pRoot) {
        rc = kErrHandled;
    } else if (m_nOpacityTag == kTagHidden || (m_Transition.Widget() && !m_Transition.Showing())) {
        // A hide under way ends by itself.
    } else if (!Visible()) {
        // A show still under way ends here too.
        m_Transition.Remove();
        UpdatePanelStateData();
        BasePanelHideAnimationComplete();
        rc = m_fDestroyOnHide ? DestroyPane() : int(kErrNone);
    } else {
        rc = HideVisible(animated, redraw, value);
    }
    // HideVisible, HidePaletteAndRoot and BasePanelHideAnimationComplete test this flag, so it is
    // cleared after them. The write may follow DestroyPane and therefore relies on the pane object
    // outliving this call.
    m_fPopupDisplay = 0;
    return rc;
}

int CPV5Pane::HideVisible(bool animated, int redraw, int64_t value)
{
    ZER3AVAzoride* ui = m_pUIManager && m_pUIManager == ZER3AVAzoride::Current() ? m_pUIManager : nullptr;
    const bool fadeShows = !m_pPaletteWindow || m_pPaletteWindow->OpacityShown();
    // A popup goes without a fade, so its hide does not outlast this call and Hide can clear
    // m_fPopupDisplay on return.
    if (m_fPopupDisplay || !ui || !ui->AnimatePanes() || !fadeShows)
        animated = false;
    if (!m_fPopupDisplay)
        AnnouncePanel(1);
    const int prepared = PrepareForHide(animated ? 1 : 0, redraw, value);
    if (prepared == kErrHandled)
        return kErrNone;
    if (prepared != kErrNone)
        return prepared;
    RunPanelSolo(0);
    m_Transition.Remove();
    if (!animated)
        return HideAtOnce(redraw, value);
    return m_pPaletteWindow ? HideThroughFade(redraw, value) : HideThroughTransition(value);
}

int CPV5Pane::HideAtOnce(int redraw, int64_t value)
{
    // Drops a fade under way: with kTagNone AdvanceFade does nothing, so TargetOpacityReached
    // cannot complete this hide a second time.
    m_nOpacityTag = kTagNone;
    HidePaletteAndRoot(redraw);
    UpdatePanelStateData();
    // Any answer but kErrNone stops here, with the pane off screen but neither completed nor
    // destroyed by this method.
    const int post = DoPostHideOperations(value);
    if (post == kErrCompleted)
        return kErrNone;
    if (post != kErrNone)
        return post;
    BasePanelHideAnimationComplete();
    // The widgets go with the pane itself, which the manager deletes once
    // this call (often one of the pane's own handlers) has returned.
    return m_fDestroyOnHide ? DestroyPane() : int(kErrNone);
}

int CPV5Pane::HideThroughTransition(int64_t value)
{
    // A transition that cannot be made leaves the hide to be done at once.
    CTransitionWidget* transition =
        m_Transition.Start(m_pRoot, 0, kHideMs, &CTransitionWidget::FadeOut, &PanelAnimationHeart, this);
    if (!transition)
        return HideAtOnce(1, value);
    if (m_fModal || m_fSoftModal || m_fPopupDisplay)
        if (CBackdrop* backdrop = transition->Backdrop())
            backdrop->DoSoftModal(transition);
    // The transition draws the fade in the root's place, so the root goes at once and without a
    // redraw. Completion and destruction wait for AdvanceTransition.
    m_pRoot->SetVisibility(0, 0);
    UpdatePanelStateData();
    const int post = DoPostHideOperations(value);
    return post == kErrCompleted ? int(kErrNone) : post;
}

int CPV5Pane::HideThroughFade(int redraw, int64_t value)
{
    // The post-hide step decides on the fade: kErrNone starts it, and TargetOpacityReached
    // completes the hide at its end; another answer takes the pane off screen at once.
    const int post = DoPostHideOperations(value);
    if (post == kErrNone) {
        SetTargetOpacity(0.0f, kTagHidden, 0, 0);
        return kErrNone;
    }
    HidePaletteAndRoot(redraw);
    return post == kErrCompleted ? int(kErrNone) : post;
}

// Off screen, a pane keeps no modality: an invisible modal widget would
// take every press of the program.
void CPV5Pane::HidePaletteAndRoot(int redraw)
{
    if (m_pPaletteWindow)
        m_pPaletteWindow->ShowWindow(0);
    m_pRoot->SetVisibility(0, redraw);
    if (m_fModal || m_fSoftModal || m_fPopupDisplay)
        EndRootModality();
}

int CPV5Pane::CloseModalPane(int result)
{
    // A local answer of kErrHandled or kErrCompleted settles the close, and Hide is not called
    // from here. Otherwise the result travels as the hide's value to PrepareForHide and
    // DoPostHideOperations.
    const int local = LocalCloseModalPane(result);
    if (local == kErrHandled || local == kErrCompleted)
        return kErrNone;
    return Hide(m_fAnimate, 1, result);
}

int CPV5Pane::BasePanelHideAnimationComplete()
{
    // The target and the press are copied and the members reset before anything else is called, so
    // a nested call finds no press to report twice.
    gCCmdTarget* popupTarget = m_pPopupTarget;
    m_pPopupTarget = nullptr;
    const gCPoint dismiss = m_ptDismiss;
    m_ptDismiss = gCPoint{-1, -1};
    const std::weak_ptr<int> life = m_RootLife;
    if (m_fModal || m_fSoftModal || m_fPopupDisplay)
        EndRootModality();
    if (m_fPopupDisplay)
        EndPopupModalDisplay();
    HideAnimationComplete();
    if (m_pDockTarget)
        m_pDockTarget->ProcessData(kDataTrayPaneGone, this, m_nPanelID, 1);
    // HandleRootMessage notes the point of a press outside; {-1, -1} stands for none. A press at
    // (300, 200) is sent as {m_nPanelID, 300, 200}. The record lives on the stack, so the receiver
    // has to copy what it keeps.
    if (dismiss.x != -1 && popupTarget) {
        int32_t record[3] = {m_nPanelID, dismiss.x, dismiss.y};
        popupTarget->ProcessData(kDataPopupDismissed, this, int64_t(reinterpret_cast<intptr_t>(record)), 1);
    }
    return kErrNone;
}

void CPV5Pane::EndRootModality()
{
    if (m_pRoot && !RootGone())
        EndModalitiesDownTo(m_pRoot);
}

// --- The opacity fade of a floating pane ---

int CPV5Pane::SetTargetOpacity(float target, int32_t tag, int immediate, int)
{
    if (!m_pRoot)
        return kErrNone;
    if (!m_pFade) {
        m_pFade = std::make_unique<CTimeStep>(1.0f, 1.0f, kFadeMsPerStep, kFadeStep, 1);
        m_pFade->m_nCurveType = 0;
    }
    m_nOpacityTag = tag;
    target = std::clamp(target, 0.0f, 1.0f);
    m_rTargetOpacity = target;
    // The new run starts at the present value, so a hide that overtakes a show at 0.4 goes from
    // 0.4 to 0 without a jump.
    m_pFade->Aim(m_pFade->Now(), target);
    if (immediate) {
        m_pFade->Jump(target);
        if (m_pPaletteWindow)
            m_pPaletteWindow->SetOpacity(target);
    }
    return kErrNone;
}

int CPV5Pane::RootHeart(void* user, CWidget*)
{
    static_cast<CPV5Pane*>(user)->AdvanceFade();
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

int CPV5Pane::AdvanceFade()
{
    if (!m_pPaletteWindow || m_nOpacityTag == kTagNone || !m_pFade)
        return kErrNone;
    // Now() brings m_rCurrent up to date. An unchanged value ends the step, so the end is reported
    // by the step that puts m_rEnd on the window: in a show, the one that reaches exactly 1.
    m_pFade->Now();
    const float value = m_pFade->m_rCurrent;
    if (m_pPaletteWindow->Opacity() == value)
        return kErrNone;
    m_pPaletteWindow->SetOpacity(value);
    return value == m_pFade->m_rEnd ? TargetOpacityReached() : int(kErrNone);
}

int CPV5Pane::TargetOpacityReached()
{
    const int32_t tag = m_nOpacityTag;
    // The tag is cleared before any hook runs, so a new fade started from one keeps its own tag;
    // the rest of this method goes by the copy.
    m_nOpacityTag = kTagNone;
    if (tag == kTagShown) {
        m_fShowing = 0;
        if (m_pPaletteWindow)
            m_pPaletteWindow->BringToFront();
        if (m_fModal) {
            if (!m_pHideCursor)
                m_pHideCursor.reset(new (std::nothrow) CHideCursor);
            NoteSystemCursor();
        }
    } else if (tag == kTagHidden) {
        if (m_pPaletteWindow)
            m_pPaletteWindow->ShowWindow(0);
        else if (m_pRoot)
            m_pRoot->SetVisibility(0, 1);
        UpdatePanelStateData();
        BasePanelHideAnimationComplete();
    }
    const int local = LocalTargetOpacityReached();
    if (local != kErrNone)
        return local;
    if (tag == kTagHidden && m_fDestroyOnHide)
        DestroyPane();
    if (CWindowBase* main = CWindowBase::AppWindow())
        main->BringToFront();
    return kErrNone;
}

// --- The transition of a pane inside a parent ---

int CPV5Pane::PanelAnimationHeart(void* user, CWidget*)
{
    static_cast<CPV5Pane*>(user)->AdvanceTransition();
    return kErrNone;
}

int CPV5Pane::AdvanceTransition()
{
    // Read before Advance, which may end the transition and with it the answer.
    const bool showing = m_Transition.Showing() != 0;
    if (!m_Transition.Advance())
        return kErrNone;
    if (showing) {
        m_pRoot->SetVisibility(1, 1);
        PushModality(m_pRoot);
        UpdatePanelStateData();
        m_fShowing = 0;
        return DoPostShowOperations();
    }
    m_pRoot->SetVisibility(0, 1);
    UpdatePanelStateData();
    BasePanelHideAnimationComplete();
    return m_fDestroyOnHide ? DestroyPane() : int(kErrNone);
}

// --- The root's keys, presses and messages ---

int CPV5Pane::RootKey(void* user, CWidget*, CWidget*& taker, uint32_t key)
{
    auto* pane = static_cast<CPV5Pane*>(user);
    CWidget* root = pane->m_pRoot;
    const int local = pane->LocalRootKey(user, root, taker, key);
    if (local == kErrHandled || local == kErrCompleted) {
        taker = root;
        return kErrNone;
    }
    if (local != kErrNone)
        return local;
    const bool modal = pane->m_fModal || pane->m_fSoftModal || pane->m_fPopupDisplay;
    if (!modal || (key != kKeyReturn && key != kKeyEscape))
        return kErrNone;
    // The key is claimed before the close, as that may destroy the pane. Key 13 closes with
    // kResultOK, 27 with kResultCancel.
    taker = root;
    pane->CloseModalPane(key == kKeyReturn ? kResultOK : kResultCancel);
    return kErrNone;
}

// A press on the root outside any control ends there: nothing below the pane gets it.
int CPV5Pane::RootLButtonDown(void*, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    TrackLeftButton(widget, ETrackPump::kPumpOnly);
    return kErrNone;
}

int CPV5Pane::RootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value)
{
    auto* pane = static_cast<CPV5Pane*>(user);
    const int local = pane->LocalRootMessage(user, widget, id, data, value);
    // Only kErrCompleted stops the message; after kErrHandled, unlike in RootKey,
    // HandleRootMessage still runs.
    if (local == kErrCompleted)
        return kErrNone;
    return pane->HandleRootMessage(id);
}

// A workbench popup goes at a press outside it; a floating pane whose
// window the desktop asks to close goes as its close button would have it.
int CPV5Pane::HandleRootMessage(uint32_t id)
{
    if (id == kMsgWindowClose) {
        if (m_fModal || m_fSoftModal || m_fPopupDisplay)
            CloseModalPane(kResultCancel);
        else
            Hide(m_fAnimate, 1, 0);
        return kErrHandled;
    }
    // The press ids are tested as a range, so they must stay consecutive, with no other message
    // between them.
    if (!m_fPopupDisplay || id < kMsgPressOutsideLeft || id > kMsgPressOutsideRight)
        return kErrNone;
    // The pointer's place is noted before Hide, because BasePanelHideAnimationComplete reads it
    // during that call.
    if (CAppBase::m_pApp)
        m_ptDismiss = CAppBase::m_pApp->CursorLoc();
    Hide(0, 1, 0);
    return kErrNone;
}
