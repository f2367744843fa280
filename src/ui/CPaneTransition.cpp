/*
 * Covers a pane's root with a temporary widget and plays a timed effect on it. Start builds the
 * widget, hands it to the backdrop and sets up the time track; Advance, called from the owner's
 * heartbeat, draws the current time and calls Remove on arrival. Because the backdrop owns the
 * widget and may destroy it first, it is reached through Widget(), which checks the life token.
 */
#include "ui/CPaneTransition.h"
#include "base/ErrorCodes.h"
#include "framework/WindowGeometry.h"
#include "widgets/CBackdrop.h"

namespace {

int SwallowKey(void*, CWidget* widget, CWidget*& taker, uint32_t)
{
    taker = widget;
    return kErrNone;
}

} // namespace

CTransitionWidget* CPaneTransition::Start(CWidget* root, int showing, int milliseconds,
                                          CTransitionWidget::TransitionProc proc, CWidget::HeartbeatProc heart,
                                          void* user)
{
    Remove();
    CBackdrop* backdrop = root ? root->Backdrop() : nullptr;
    if (!backdrop || !root->Parent())
        return nullptr;
    std::unique_ptr<CTransitionWidget> transition(new (std::nothrow) CTransitionWidget);
    if (!transition)
        return nullptr;
    transition->SetKeyDown(&SwallowKey, nullptr);
    transition->EnableEvent(CWidget::kEventKey | CWidget::kEventHeartbeat, 0);
    // The unique_ptr still owns the widget here, so it is taken off without deleting. Once
    // released below, a failure uses RemoveChild instead.
    if (backdrop->AddChild(transition.get(), 0) != kErrNone) {
        backdrop->RemoveChildNoDelete(transition.get(), 0);
        return nullptr;
    }
    CTransitionWidget* added = transition.release();
    // The root's rectangle is in its parent's coordinates, hence the need for a parent. At scale
    // 2, left 100 and right 300 become position 50 - 30 = 20 and width 100 + 60 = 160.
    gCRect area = root->Rect();
    root->Parent()->LocalToBackdrop(area);
    const double scale = backdrop->UIScale() > 0 ? double(backdrop->UIScale()) : 1.0;
    added->SetPosition(RoundHalfAway(area.left / scale) - kMargin, RoundHalfAway(area.top / scale) - kMargin, 0);
    added->SetSize(RoundHalfAway((area.right - area.left) / scale) + 2 * kMargin,
                   RoundHalfAway((area.bottom - area.top) / scale) + 2 * kMargin, 0);
    if (added->Attach(root, 0) != kErrNone) {
        backdrop->RemoveChild(added, 0);
        return nullptr;
    }
    m_pWidget = added;
    m_Life = added->LifeToken();
    m_fShowing = showing;
    added->m_pTransitionProc = proc;
    const float from = showing ? 1.0f : 0.0f;
    // The starting time is set before the widget becomes visible, so it first appears in its
    // opening state.
    added->Transition(from, 0);
    added->SetVisibility(1, 0);
    m_pTrack = std::make_unique<CTimeTrack>(from, 1.0f - from, float(milliseconds), 0.0f, CTimeTrack::kOnce, 1);
    m_pTrack->m_nCurveType = 0;
    added->SetHeartbeat(heart, user);
    return added;
}

bool CPaneTransition::Advance()
{
    CTransitionWidget* widget = Widget();
    if (!widget || !m_pTrack)
        return false;
    // A stopped track yields its exact end value, which guarantees that the arrival test below
    // succeeds.
    const float time = m_pTrack->m_fRunning ? m_pTrack->CalcVal() : m_pTrack->m_rEnd;
    widget->Transition(time, 1);
    if (m_fShowing ? time > 0.0f : time < 1.0f)
        return false;
    Remove();
    return true;
}

void CPaneTransition::Remove()
{
    // This must be read before m_Life is reset, since Widget() returns null afterwards and the
    // widget would be left on the backdrop.
    CTransitionWidget* widget = Widget();
    m_pWidget = nullptr;
    m_Life.reset();
    m_pTrack.reset();
    if (!widget)
        return;
    CBackdrop::RemoveModal(widget);
    widget->m_pTransitionProc = nullptr;
    if (CWidget* parent = widget->Parent())
        parent->RemoveChild(widget, 0);
    else
        delete widget;
}
