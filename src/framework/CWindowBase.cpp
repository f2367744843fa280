#include "framework/CWindowBase.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "widgets/CBackdrop.h"
#include <cmath>

CWindowBase::CWindowBase() {
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->WndChangeState(this, 1);
}

CWindowBase::~CWindowBase() {
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->WndChangeState(this, 0);
    // ReleaseSystem of this class, not of a derived one: those parts are gone.
    CWindowBase::ReleaseSystem();
}

CWindowBase* CWindowBase::AppWindow() {
    return CAppBase::m_pApp ? CAppBase::m_pMainWnd : nullptr;
}

void CWindowBase::AttachBackdrop(CBackdrop* backdrop, int resize) {
    if (resize && m_pBackdrop) {
        int width = m_pBackdrop->Width(), height = m_pBackdrop->Height();
        delete m_pBackdrop;
        m_pBackdrop = backdrop;
        if (backdrop) {
            backdrop->SetWindow(this);
            backdrop->SetSize(width, height, 1);
        }
        return;
    }
    m_pBackdrop = backdrop;
    if (backdrop)
        backdrop->SetWindow(this);
}

void CWindowBase::ReleaseSystem() {
    m_fMade = 0;
    if (m_pBackdrop) {
        m_pBackdrop->BackdropClosing();
        if (gCCmdTarget::UIModule() == m_pBackdrop)
            gCCmdTarget::SetUIModule(nullptr);
        delete m_pBackdrop;
        m_pBackdrop = nullptr;
    }
    if (CAppBase::m_pApp && CAppBase::m_pMainWnd == this)
        CAppBase::m_pMainWnd = nullptr;
}

int CWindowBase::Heartbeat() {
    return m_pBackdrop ? m_pBackdrop->PassHeartbeat() : 0;
}

int CWindowBase::OnRolloverTest() {
    if (!m_pBackdrop)
        return 0;
    if (IsWindowVisible() && IsMouseInWindow())
        m_pBackdrop->PassRolloverTest();
    else
        m_pBackdrop->ClearRollover();
    return 0;
}

namespace {
int RoundHalfAway(float v) {
    return int(v > 0 ? v + 0.5f : v - 0.5f);
}
} // namespace

void CWindowBase::OnSize(int width, int height) {
    if (!m_pBackdrop)
        return;
    float scale = CAppBase::m_pApp ? CAppBase::m_pApp->BackingScale() : 1.0f;
    int w = RoundHalfAway(width * scale), h = RoundHalfAway(height * scale);
    if (w < 8)
        return;
    if (w == m_pBackdrop->Width() && h == m_pBackdrop->Height())
        return;
    // A back buffer that cannot be grown keeps the old one: quitting here
    // would lose unsaved paintings without asking.
    if (int r = m_pBackdrop->SetSize(w, h, 1)) {
        gCString detail;
        detail = u"Window SetSize failed. Offscreen buffer error.";
        ReportError(r, detail);
    }
}
