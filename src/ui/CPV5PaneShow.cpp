// Showing and hiding a pane, closing a modal pane with a result, and the
// root's keys. Panes come and go at once; a modal pane sits on the
// backdrops' modal stack while it is up, so that every key and click of
// the program reaches it and nothing below it.
#include "ui/CPV5Pane.h"
#include "base/ErrorCodes.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"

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

int CPV5Pane::Show(int, int redraw, int64_t value, gCCmdTarget* target)
{
    if (m_fShowing)
        return kErrNone;
    ForgetGoneRoot();
    if (!m_pRoot || m_fDestroyed)
        return kErrHandled;
    if (target)
        m_pTarget = target;
    m_pContent->SetActive(1);
    const int prepared = PrepareForShow(0, redraw, value);
    if (prepared == kErrHandled)
        return kErrNone;
    if (prepared != kErrNone)
        return prepared;
    m_fShowing = 1;
    ShowRootNow(redraw);
    m_fShowing = 0;
    return DoPostShowOperations();
}

int CPV5Pane::Hide(int, int redraw, int64_t value)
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
    if (!Visible()) {
        HideRootNow(0);
        HideAnimationComplete();
        return m_fDestroyOnHide ? DestroyPane() : int(kErrNone);
    }
    const int prepared = PrepareForHide(0, redraw, value);
    if (prepared == kErrHandled)
        return kErrNone;
    if (prepared != kErrNone)
        return prepared;
    HideRootNow(redraw);
    const int post = DoPostHideOperations(value);
    if (post == kErrCompleted)
        return kErrNone;
    if (post != kErrNone)
        return post;
    HideAnimationComplete();
    // The widgets go with the pane itself, which the manager deletes once
    // this call (perhaps one of the pane's own handlers) has returned.
    return m_fDestroyOnHide ? DestroyPane() : int(kErrNone);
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
