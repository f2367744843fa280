// Showing and hiding a pane, closing a modal pane with a result, and the
// root's keys. With the panel animation setting on, a pane that is not
// modal fades in and out, driven by its root's heartbeat; otherwise panes
// come and go at once. A modal pane sits on the backdrops' modal stack
// while it is up, so that every key and click of the program reaches it
// and nothing below it.
#include "ui/CPV5Pane.h"
#include "base/ErrorCodes.h"
#include "framework/CWindowBase.h"
#include "framework/WindowGeometry.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>

namespace {

constexpr uint32_t kKeyReturn = 13, kKeyEscape = 27;

} // namespace

int CPV5Pane::Visible() const
{
    if (!m_pRoot || RootGone())
        return 0;
    if (m_pPaletteWindow)
        return m_pPaletteWindow->IsWindowVisible() && m_pRoot->Visible() ? 1 : 0;
    return m_pRoot->Visible();
}

int CPV5Pane::Show(int animate, int redraw, int64_t value, gCCmdTarget* target)
{
    if (m_fShowing)
        return kErrNone;
    ForgetGoneRoot();
    if (!m_pRoot || m_fDestroyed)
        return kErrHandled;
    if (target)
        m_pTarget = target;
    m_pContent->SetActive(1);
    const bool fade = Animates(animate);
    const int prepared = PrepareForShow(fade ? 1 : 0, redraw, value);
    if (prepared == kErrHandled)
        return kErrNone;
    if (prepared != kErrNone)
        return prepared;
    m_fShowing = 1;
    if (fade) {
        // A hide fading out is overtaken: the pane stays.
        StartFade(m_pRoot->Visible() ? float(m_pRoot->Opacity()) / 255.0f : 0.0f, 1.0f, kShowFadeMs, 0);
        ShowRootNow(redraw);
        return DoPostShowOperations();
    }
    m_nOpacityTag = -1;
    m_pRoot->SetOpacity(255, 0);
    ShowRootNow(redraw);
    m_fShowing = 0;
    return DoPostShowOperations();
}

int CPV5Pane::Hide(int animate, int redraw, int64_t value)
{
    ForgetGoneRoot();
    if (m_pRoot && m_pContent)
        m_pContent->SetActive(0);
    // Only a pane in a window of its own may outlive its hide.
    if (!m_pPaletteWindow)
        m_fDestroyOnHide = 1;
    m_fShowing = 0;
    if (!m_pRoot)
        return kErrHandled;
    // A hide already fading out ends by itself.
    if (m_nOpacityTag == 1)
        return kErrNone;
    if (!Visible()) {
        HideRootNow(0);
        return FinishHide();
    }
    const bool fade = Animates(animate);
    const int prepared = PrepareForHide(fade ? 1 : 0, redraw, value);
    if (prepared == kErrHandled)
        return kErrNone;
    if (prepared != kErrNone)
        return prepared;
    if (fade)
        StartFade(float(m_pRoot->Opacity()) / 255.0f, 0.0f, kHideFadeMs, 1);
    else
        HideRootNow(redraw);
    const int post = DoPostHideOperations(value);
    if (post != kErrNone && fade) {
        // The pane goes at once after all.
        m_nOpacityTag = -1;
        HideRootNow(redraw);
    }
    if (post == kErrCompleted)
        return kErrNone;
    if (post != kErrNone || fade)
        return post;
    // The widgets go with the pane itself, which the manager deletes once
    // this call (perhaps one of the pane's own handlers) has returned.
    return FinishHide();
}

int CPV5Pane::FinishHide()
{
    BasePanelHideAnimationComplete();
    return m_fDestroyOnHide ? DestroyPane() : int(kErrNone);
}

int CPV5Pane::BasePanelHideAnimationComplete()
{
    HideAnimationComplete();
    return kErrNone;
}

// Modal panes come and go at once: their owner waits for their result.
bool CPV5Pane::Animates(int animate) const
{
    return animate && m_fAnimate && s_fAnimatePanes && !m_fModal;
}

void CPV5Pane::StartFade(float from, float to, int ms, int tag)
{
    m_Fade.Set(from, to, float(ms), 0.0f, CTimeTrack::kOnce, 1);
    m_nOpacityTag = tag;
    m_pRoot->SetOpacity(uint32_t(RoundHalfAway(double(from) * 255.0)), 0);
    m_pRoot->SetHeartbeat(&RootHeart, this);
    m_pRoot->EnableEvent(CWidget::kEventHeartbeat, 1);
}

int CPV5Pane::RootHeart(void* user, CWidget*)
{
    return static_cast<CPV5Pane*>(user)->AdvanceFade();
}

int CPV5Pane::AdvanceFade()
{
    if (m_nOpacityTag == -1 || !m_pRoot)
        return kErrNone;
    const float value = m_Fade.m_fRunning ? m_Fade.CalcVal() : m_Fade.m_rEnd;
    m_pRoot->SetOpacity(uint32_t(RoundHalfAway(double(std::clamp(value, 0.0f, 1.0f)) * 255.0)), 1);
    if (!m_Fade.m_fRunning)
        TargetOpacityReached();
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

int CPV5Pane::TargetOpacityReached()
{
    const int32_t tag = m_nOpacityTag;
    m_nOpacityTag = -1;
    // The fade is over: the root's heartbeat is wanted no longer.
    if (m_pRoot)
        m_pRoot->DisableEvent(CWidget::kEventHeartbeat);
    if (tag == 0) {
        m_fShowing = 0;
        return kErrNone;
    }
    if (tag != 1)
        return kErrNone;
    HideRootNow(1);
    // Shown again (a pane kept on hide), it starts from full opacity.
    m_pRoot->SetOpacity(255, 0);
    return FinishHide();
}

int CPV5Pane::CloseModalPane(int result)
{
    const int local = LocalCloseModalPane(result);
    if (local == kErrHandled || local == kErrCompleted)
        return kErrNone;
    return Hide(m_fAnimate, 1, result);
}

void CPV5Pane::ShowRootNow(int redraw)
{
    if (m_pPaletteWindow) {
        CentreOnAppWindow();
        m_pPaletteWindow->ShowWindow(1);
    } else if (CWidget* parent = m_pRoot->Parent()) {
        parent->SetHighestPriority(parent->GetChildIndex(m_pRoot), 0);
    }
    m_pRoot->SetVisibility(1, redraw);
    if (m_fModal)
        if (CBackdrop* backdrop = m_pRoot->Backdrop())
            backdrop->DoModal(m_pRoot);
    if (m_pPaletteWindow)
        m_pPaletteWindow->BringToFront();
}

void CPV5Pane::HideRootNow(int redraw)
{
    CBackdrop::RemoveModal(m_pRoot);
    m_pRoot->SetVisibility(0, redraw);
    if (m_pPaletteWindow)
        m_pPaletteWindow->ShowWindow(0);
}

void CPV5Pane::CentreOnAppWindow()
{
    CWindowBase* main = CWindowBase::AppWindow();
    if (!main || !m_pPaletteWindow)
        return;
    const gCRect area = main->ClientArea();
    const int width = m_pRoot->Width(), height = m_pRoot->Height();
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    m_pPaletteWindow->SetMacBounds(gCRect{left, top, left + width, top + height});
}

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
    if (!pane->m_fModal || (key != kKeyReturn && key != kKeyEscape))
        return kErrNone;
    taker = root;
    pane->CloseModalPane(key == kKeyReturn ? kResultOK : kResultCancel);
    return kErrNone;
}
