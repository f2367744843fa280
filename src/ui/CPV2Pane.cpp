// The sliding pane: its root and grip, the slide between the in and out
// positions, and showing and hiding.
#include "ui/CPV2Pane.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "documents/CRedrawHold.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "ui/CModalScope.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"

namespace {

constexpr int kDataPanelShown = int(0xFF00115D);

// An even step of one unit every 1.5 milliseconds, standing at the place.
std::unique_ptr<CTimeStep> NewStep(float at)
{
    auto step = std::make_unique<CTimeStep>(at, at, CPV2Pane::kSlideMsPerUnit, 1.0f, 0);
    step->m_nCurveType = 0;
    return step;
}

CTransitionWidget::TransitionProc ProcFor(int32_t transition)
{
    switch (transition) {
    case 0:
        return &CTransitionWidget::WibbleOut;
    case 1:
        return &CTransitionWidget::SpinOut;
    default:
        return &CTransitionWidget::FadeOut;
    }
}

float Toward(float from, float to, float by)
{
    // An axis whose two positions are equal stays put; from 0 toward -200 by 3 gives -3. The move
    // is not limited to the distance left.
    return to > from ? from + by : to < from ? from - by : from;
}

} // namespace

CPV2Pane::CPV2Pane() : m_nRootType(gFourCC("wdgt")) {}

CPV2Pane::~CPV2Pane() = default;

CWidget* CPV2Pane::BuildRoot()
{
    switch (m_nRootType) {
    case gFourCC("cowg"):
        return CCoWidget::CreateFromRes(m_nRootID, nullptr, nullptr, 1.0f);
    case gFourCC("imwg"):
        return CImWidget::CreateFromRes(m_nRootID, nullptr, nullptr, 1.0f);
    case gFourCC("rrwg"):
        return CRoRectWidget::CreateFromRes(m_nRootID, nullptr, nullptr, 1.0f);
    case gFourCC("wdgt"):
        return CWidget::CreateFromRes(m_nRootID, nullptr, nullptr, 1.0f);
    default:
        // For any other type the root already in m_pRoot is used, so it must be set before
        // SetupRoot runs; a null one makes SetupRoot fail.
        return m_pRoot;
    }
}

int CPV2Pane::SetupRoot(gCCmdTarget* target, CWidget* parent)
{
    m_pTarget = target;
    if (m_nRootID == -1)
        return kErrResourceNotFound;
    m_pRoot = BuildRoot();
    if (!m_pRoot)
        return kErrResourceNotFound;
    if (!parent)
        if (CWindowBase* main = CWindowBase::AppWindow())
            parent = dynamic_cast<CWidget*>(main->Backdrop());
    const int added = parent ? parent->AddChild(m_pRoot, 0) : int(kErrInvalidObject);
    if (added != kErrNone) {
        // The parent lets go of the root before it is deleted, so a failed AddChild leaves no
        // dangling child behind. After a successful add the tree owns the root.
        if (parent)
            parent->RemoveChildNoDelete(m_pRoot, 0);
        delete m_pRoot;
        m_pRoot = nullptr;
        return added;
    }
    if (m_nGripID != -1) {
        m_pGrip = m_pRoot->FindByID(uint32_t(m_nGripID));
        if (!m_pGrip)
            return kErrResourceNotFound;
        m_pGrip->EnableEvent(CWidget::kEventLeftButton, 1);
        m_pGrip->SetButtonDownL(&GripClick, this);
    }
    m_pRoot->EnableEvent(CWidget::kEventHeartbeat, 1);
    m_pRoot->SetHeartbeat(&RootHeart, this);
    const gCRPoint at = StatePosition(m_nSlideState);
    // A step is made only for an axis whose in and out positions differ; a null step tells the
    // methods below that the axis is fixed. With no step at all the root keeps the plain
    // heartbeat.
    if (m_ptSlideIn.x != m_ptSlideOut.x)
        m_pStepX = NewStep(at.x);
    if (m_ptSlideIn.y != m_ptSlideOut.y)
        m_pStepY = NewStep(at.y);
    if (m_pStepX || m_pStepY)
        m_pRoot->SetHeartbeat(&SlideHeart, this);
    return LocalSetup();
}

gCRPoint CPV2Pane::StatePosition(int state) const
{
    return state == 1 ? m_ptSlideOut : m_ptSlideIn;
}

int CPV2Pane::Visible() const
{
    return m_pRoot ? m_pRoot->Visible() : 0;
}

int CPV2Pane::ProcessData(int id, const void* data, int64_t size, int set)
{
    const int local = ProcessLocalData(id, data, size, set);
    // The subclass goes first, and any answer but 0 from it prevents the repositioning. For this
    // id the size argument is the address of the new window size.
    if (local == kErrNone && id == kDataWindowSize && size)
        SetPositionForNewWindowSize(*reinterpret_cast<const gCPoint*>(intptr_t(size)), 1);
    return local;
}

// --- Sliding ---

int CPV2Pane::SlidePane(int state, int animate)
{
    // The state is stored before the hook runs, so LocalSlidePane already sees the new one. An
    // answer of kErrHandled means that the hook did the slide itself, and counts as success.
    m_nSlideState = state;
    const int local = LocalSlidePane(state, animate);
    if (local == kErrHandled)
        return kErrNone;
    if (local != kErrNone)
        return local;
    if (!m_pRoot || (!m_pStepX && !m_pStepY))
        return kErrNone;
    PaneAboutToSlide(state);
    const gCRPoint target = StatePosition(state);
    const CWidget::SPositioner& place = m_pRoot->Positioner();
    // Aim starts from the root's present place and not from the other end, so a slide reversed
    // halfway turns round without a jump.
    if (m_pStepX)
        animate ? m_pStepX->Aim(place.m_rX, target.x) : m_pStepX->Jump(target.x);
    if (m_pStepY)
        animate ? m_pStepY->Aim(place.m_rY, target.y) : m_pStepY->Jump(target.y);
    // Jump has moved the steps, and the root is put at the same target here; if the two differed,
    // the next AdvanceSlide would move the root to the steps' value.
    if (!animate)
        PlaceRoot(target.x, target.y, 0);
    return kErrNone;
}

void CPV2Pane::PlaceRoot(float x, float y, int redraw)
{
    CWidget::SPositioner& place = m_pRoot->Positioner();
    if (m_pStepX)
        place.m_rX = x;
    if (m_pStepY)
        place.m_rY = y;
    m_pRoot->RecalcSizePosition(redraw);
}

int CPV2Pane::RootHeart(void*, CWidget*)
{
    // The cursor of a modal pane is the cursor manager's, which this
    // program does not have yet.
    return kErrNone;
}

int CPV2Pane::SlideHeart(void* user, CWidget* widget)
{
    RootHeart(user, widget);
    static_cast<CPV2Pane*>(user)->AdvanceSlide();
    return kErrNone;
}

int CPV2Pane::AdvanceSlide()
{
    const CWidget::SPositioner& place = m_pRoot->Positioner();
    // The steps move evenly by whole units: their stepped values are the places.
    for (CTimeStep* step : {m_pStepX.get(), m_pStepY.get()})
        if (step)
            step->Now();
    const float x = m_pStepX ? m_pStepX->m_rCurrent : place.m_rX;
    const float y = m_pStepY ? m_pStepY->m_rCurrent : place.m_rY;
    // Leaving here when nothing moved spares idle heartbeats the layout and keeps them from
    // reporting an arrival again.
    if (x == place.m_rX && y == place.m_rY)
        return kErrNone;
    PlaceRoot(x, y, 1);
    // An axis without a step counts as arrived; with both axes sliding, PaneFinishedSlide waits
    // for the one that takes longer.
    const bool arrived = (!m_pStepX || !m_pStepX->m_fRunning) && (!m_pStepY || !m_pStepY->m_fRunning);
    return arrived ? PaneFinishedSlide() : int(kErrNone);
}

int CPV2Pane::GripClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    static_cast<CPV2Pane*>(user)->HandleGripPress();
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

// A release over the grip (within 4 units) slides the pane; one elsewhere
// puts it back where it was.
int CPV2Pane::HandleGripPress()
{
    if (!m_pGrip)
        return kErrNone;
    DoGripInitialEvent();
    if (!TrackLeftButton(m_pGrip, ETrackPump::kHeartbeat) || !CAppBase::m_pApp)
        return kErrNone;
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    // The grip's rectangle is in its parent's pixels, so the pointer is converted through the
    // parent and the slack is scaled: 4 units at a scale of 1.5 become 6.
    m_pGrip->Parent()->DesktopToLocal(at);
    const int slack = int(float(kGripSlack) * m_pGrip->UIScale() + 0.5f);
    const gCRect grip = m_pGrip->Rect();
    // Right and bottom are exclusive: a grip from 100 to 120 with a slack of 6 accepts x from 94
    // to 125.
    const bool over = at.x >= grip.left - slack && at.x < grip.right + slack && at.y >= grip.top - slack &&
                      at.y < grip.bottom + slack;
    return over ? SlidePane(m_nSlideState ? 0 : 1, 1) : UndoGripInitialEvent();
}

int CPV2Pane::DoGripInitialEvent()
{
    const gCRPoint from = StatePosition(m_nSlideState), to = StatePosition(m_nSlideState ? 0 : 1);
    PlaceRoot(Toward(from.x, to.x, float(kGripNudge)), Toward(from.y, to.y, float(kGripNudge)), 1);
    return kErrNone;
}

int CPV2Pane::UndoGripInitialEvent()
{
    // The place is worked out from the state, which changes only in SlidePane, so no earlier
    // position has to be saved.
    const gCRPoint at = StatePosition(m_nSlideState);
    PlaceRoot(at.x, at.y, 1);
    return kErrNone;
}

// --- Showing and hiding ---

bool CPV2Pane::Animates(int animate) const
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return animate && ui && ui->AnimatePanes();
}

int CPV2Pane::Show(int animate, int redraw, int64_t value, gCCmdTarget* target)
{
    if (!m_pRoot)
        return kErrHandled;
    if (m_pRoot->Visible())
        return kErrNone;
    if (target)
        m_pTarget = target;
    // PrepareForShow can stop the show: kErrHandled ends it as a success with the pane still
    // hidden, and any other failure is passed on.
    const int prepared = PrepareForShow(0, redraw, value);
    if (prepared == kErrHandled)
        return kErrNone;
    if (prepared != kErrNone)
        return prepared;
    m_pRoot->SetMeHighestPriority(0);
    CTransitionWidget* transition = nullptr;
    if (Animates(animate)) {
        // The hold lasts to the end of this block, covering the set-up of the transition.
        CRedrawHold hold(m_pRoot->Backdrop());
        transition = m_Transition.Start(m_pRoot, 1, int(m_rShowSeconds * 1000.0f), ProcFor(m_nTransition),
                                        &AnimationHeart, this);
    }
    // A null transition means that no animation was wanted or that Start gave none; either way the
    // pane shows at once.
    if (!transition) {
        m_pRoot->SetVisibility(1, redraw);
        if (m_fModal)
            if (CBackdrop* backdrop = m_pRoot->Backdrop())
                backdrop->DoModal(m_pRoot);
        return DoPostShowOperations();
    }
    // While the animation runs, the transition widget is the modal one; FinishTransition later
    // makes the root modal and runs DoPostShowOperations.
    if (m_fModal)
        if (CBackdrop* backdrop = transition->Backdrop())
            backdrop->DoSoftModal(transition);
    return kErrNone;
}

int CPV2Pane::Hide(int animate, int redraw, int64_t value)
{
    if (!m_pRoot)
        return kErrHandled;
    // Hiding a hidden pane still runs HideAnimationComplete, so an override must not assume that
    // PrepareForHide ran just before.
    if (!m_pRoot->Visible())
        return HideAnimationComplete();
    const bool animated = Animates(animate);
    SetBackboneData(kDataPanelShown, this, 1);
    const int prepared = PrepareForHide(animated ? 1 : 0, redraw, value);
    if (prepared == kErrHandled)
        return kErrNone;
    if (prepared != kErrNone)
        return prepared;
    if (m_fModal)
        EndModalitiesDownTo(m_pRoot);
    CTransitionWidget* transition =
        animated ? m_Transition.Start(m_pRoot, 0, int(m_rHideSeconds * 1000.0f), ProcFor(m_nTransition),
                                      &AnimationHeart, this)
                 : nullptr;
    if (transition && m_fModal)
        if (CBackdrop* backdrop = transition->Backdrop())
            backdrop->DoSoftModal(transition);
    // With a transition running the root is hidden without a redraw; FinishTransition asks for one
    // at the end.
    m_pRoot->SetVisibility(0, transition ? 0 : redraw);
    const int post = DoPostHideOperations(value);
    // kErrCompleted from the hook counts as success, but like any other non-zero answer it ends
    // Hide before the call of HideAnimationComplete below.
    if (post != kErrNone)
        return post == kErrCompleted ? int(kErrNone) : post;
    // Without a transition the hide is complete now; otherwise FinishTransition makes this call
    // once the animation is over.
    return transition ? int(kErrNone) : HideAnimationComplete();
}

int CPV2Pane::AnimationHeart(void* user, CWidget*)
{
    static_cast<CPV2Pane*>(user)->FinishTransition();
    return kErrNone;
}

int CPV2Pane::FinishTransition()
{
    // The direction is read before Advance, which can end the transition. While Advance answers 0
    // the animation goes on and the steps below wait for a later heartbeat.
    const bool showing = m_Transition.Showing() != 0;
    if (!m_Transition.Advance())
        return kErrNone;
    if (!showing) {
        m_pRoot->SetVisibility(0, 1);
        return HideAnimationComplete();
    }
    m_pRoot->SetVisibility(1, 1);
    if (m_fModal)
        if (CBackdrop* backdrop = m_pRoot->Backdrop())
            backdrop->DoModal(m_pRoot);
    return DoPostShowOperations();
}
