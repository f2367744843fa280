/*
 * Turns the presses and heartbeats of a bare widget into notices for its owner and into a fading
 * opacity. LocalSetup hooks the static handlers to the root widget, and they find the object again
 * through their user pointer. A left press goes to HandlePress and, with m_fDoubleClick set, on to
 * JudgePress, which can leave a click waiting for a later heartbeat to report. The heartbeat also
 * steers the fade, unless a lock state holds it. An owner may destroy the button while it hears a
 * notice, so the heartbeat and the double-click path test a life token before they touch members
 * again.
 */
#include "ui/CPV5BorderlessButton.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/WindowGeometry.h"
#include "ui/CModalScope.h"
#include "widgets/CBackdrop.h"

namespace {

// At 254 the button gets a fade; at 255 m_pFade stays null, and the lock and reset methods then do
// nothing.
constexpr uint32_t kMaxOpacityFaded = 254;

} // namespace

CPV5BorderlessButton::CPV5BorderlessButton() : CPV3Control(kTypeBorderlessButton) {}

CPV5BorderlessButton::~CPV5BorderlessButton() = default;

int CPV5BorderlessButton::LocalSetup(int64_t)
{
    if (m_pRoot->EventsHandled() & CWidget::kEventLeftButton)
        m_pRoot->SetButtonDownL(&PressLeft, this);
    if (m_pRoot->EventsHandled() & CWidget::kEventRightButton)
        m_pRoot->SetButtonDownR(&PressRight, this);
    if (m_pRoot->Opacity() <= kMaxOpacityFaded) {
        // The widget's own opacity replaces any m_rRestOpacity set before set-up. Both ends of the
        // fade start there, so it stands still until it is aimed elsewhere.
        m_rRestOpacity = float(m_pRoot->Opacity());
        m_pFade = std::make_unique<CTimeStep>(m_rRestOpacity, m_rRestOpacity, m_rStepTime, 1.0f, 1);
        m_pFade->m_nCurveType = 0;
    }
    // Its parents let its presses through, as they do its heartbeat: a
    // title bar's buttons lie in a bar that takes no press itself.
    const uint32_t presses = m_pRoot->EventsHandled() & (CWidget::kEventLeftButton | CWidget::kEventRightButton);
    m_pRoot->EnableEvent(CWidget::kEventHeartbeat | presses, 1);
    m_pRoot->SetHeartbeat(&Heart, this);
    return kErrNone;
}

int CPV5BorderlessButton::PressLeft(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    // The window reports any answer but 0 from a widget's handler as an error.
    static_cast<CPV5BorderlessButton*>(user)->HandlePress(point);
    return kErrNone;
}

int CPV5BorderlessButton::PressRight(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    static_cast<CPV5BorderlessButton*>(user)->RightPressed(point, ETrackPump::kPumpOnly);
    return kErrNone;
}

int CPV5BorderlessButton::HandlePress(gCPoint point)
{
    // A press that comes while this widget is itself the top modal one is dropped before the owner
    // hears of it.
    if (CBackdrop::TopModal() == m_pRoot)
        return kErrNone;
    if (m_fDoubleClick)
        return HandleDoubleClickPress(point);
    // The order matters: the owner hears of the press, then the release is awaited, and only a
    // release over the widget makes the click.
    return AnnouncePress(kDataPress, point) && ReleasedOver(ETrackPump::kPumpOnly) ? ClickOrCommand() : int(kErrNone);
}

// The owner hears of the press first; what it does with the press (a row
// that follows the pointer until the release) may take longer than the
// double-click time, and the heartbeat leaves the waiting click alone
// meanwhile.
int CPV5BorderlessButton::HandleDoubleClickPress(gCPoint point)
{
    // Read before the owner is told, because the owner may keep the call for longer than the
    // double-click time.
    const uint32_t pressed = CAppBase::m_pApp ? CAppBase::m_pApp->PressTime() : 0;
    const std::weak_ptr<int> life = LifeToken();
    m_fAnnouncing = 1;
    const bool announced = AnnouncePress(kDataPress, point);
    // The flag below is a member, so a button destroyed by its owner must return before clearing
    // it.
    if (life.expired())
        return kErrNone;
    m_fAnnouncing = 0;
    return announced ? JudgePress(pressed) : int(kErrNone);
}

// A second press that the desktop saw in time is the double click; a later
// one first reports the waiting click, which no heartbeat reported yet, and
// then waits itself.
int CPV5BorderlessButton::JudgePress(uint32_t pressed)
{
    if (!m_pClickTimer)
        m_pClickTimer = std::make_unique<CTimer>();
    const gCPoint at = CursorInWidget();
    // The unsigned difference survives a wrap of the clock: a press at 4294967196 and one at 100
    // are 200 apart. Presses at 1000 and 1500 make a double click, at 1000 and 1501 two single
    // ones.
    if (m_fClickPending && pressed - m_nPressTime <= kDoubleClickMs) {
        m_fClickPending = 0;
        return NotifyPoint(kDataDoubleClick, at);
    }
    const std::weak_ptr<int> life = LifeToken();
    if (m_fClickPending) {
        // Cleared before the notice, so that a heartbeat run by the owner meanwhile doesn't report
        // the same click again.
        m_fClickPending = 0;
        NotifyPoint(kDataClick, m_ptClick);
        if (life.expired())
            return kErrNone;
    }
    m_fClickPending = 1;
    m_ptClick = at;
    m_nPressTime = pressed;
    // The heartbeat's wait counts from here, after the owner has dealt with the press, while
    // m_nPressTime keeps the press's own time for comparison with the next.
    m_pClickTimer->StartTimer();
    return kErrNone;
}

int CPV5BorderlessButton::Heart(void* user, CWidget*)
{
    static_cast<CPV5BorderlessButton*>(user)->DoHeartbeat();
    return kErrNone;
}

int CPV5BorderlessButton::DoHeartbeat()
{
    const std::weak_ptr<int> life = LifeToken();
    DoTipCheck();
    if (life.expired())
        return kErrNone;
    // At exactly 500 milliseconds the click still waits, which matches the limit in JudgePress.
    if (m_fDoubleClick && m_pClickTimer && m_fClickPending && !m_fAnnouncing &&
        m_pClickTimer->ElapsedMilliSeconds() > kDoubleClickMs) {
        m_fClickPending = 0;
        NotifyPoint(kDataClick, m_ptClick);
        if (life.expired())
            return kErrNone;
    }
    if (!m_pFade)
        return kErrNone;
    // FadeTowards answers true only when the target changes, so the owner gets one notice per
    // change and not one per heartbeat.
    if (m_nLockState == 0) {
        const bool over = m_fRollover && CursorOverWidget();
        if (FadeTowards(over ? m_rRolloverOpacity : m_rRestOpacity)) {
            Notify(over ? kDataRolloverIn : kDataRolloverOut, 0);
            if (life.expired())
                return kErrNone;
        }
    }
    m_pFade->Now();
    const uint32_t opacity = uint32_t(RoundHalfAway(double(m_pFade->m_rCurrent)));
    if (m_pRoot->Opacity() != opacity)
        m_pRoot->SetOpacity(opacity, 1);
    return kErrNone;
}

bool CPV5BorderlessButton::FadeTowards(float target)
{
    // Tested against the end, not the current value. A fade from 128 to 240 that stands at 200
    // goes on undisturbed for 240, and turns back for 128 from 200 without a jump.
    if (m_pFade->m_rEnd == target)
        return false;
    m_pFade->Aim(m_pFade->Now(), target);
    return true;
}

int CPV5BorderlessButton::LockState(int lock, int apply, int redraw)
{
    if (!m_pFade)
        return kErrNone;
    // 1 holds the rollover opacity and 2 the rest opacity; either keeps the heartbeat from
    // following the pointer. With apply 0 the widget takes the new opacity at the next heartbeat.
    m_nLockState = lock ? 1 : 2;
    m_pFade->Jump(lock ? m_rRolloverOpacity : m_rRestOpacity);
    if (apply)
        m_pRoot->SetOpacity(uint32_t(RoundHalfAway(double(m_pFade->m_rCurrent))), redraw);
    return kErrNone;
}

int CPV5BorderlessButton::UnlockState()
{
    if (m_pFade)
        m_nLockState = 0;
    return kErrNone;
}

int CPV5BorderlessButton::ResetAnimations()
{
    if (!m_pFade)
        return kErrNone;
    m_nLockState = 0;
    m_pFade->Jump(m_rRestOpacity);
    m_pRoot->SetOpacity(uint32_t(RoundHalfAway(double(m_rRestOpacity))), 0);
    return kErrNone;
}

int CPV5BorderlessButton::SetActive(int active, int apply, int redraw)
{
    return ApplyActive(active, apply, redraw, kLookLocked);
}

int CPV5BorderlessButton::Active()
{
    return WidgetActive();
}

int CPV5BorderlessButton::LocalUpdateControlForLightingStyle(int style)
{
    // -1, the default, means that there is no label to tint.
    if (m_nLabelID == -1)
        return kErrNone;
    TintForStyle(m_pRoot->FindByID(uint32_t(m_nLabelID)), style);
    return kErrNone;
}
