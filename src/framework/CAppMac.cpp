#include "framework/CAppMac.h"
#include "framework/CWindowBase.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformSystem.h"

void CAppMac::ShowSystemCursor() {
    if (m_nSystemCursorHides > 0)
        --m_nSystemCursorHides;
}

int CAppMac::PumpMessage() {
    return platform::PlatformBackend::Get().PumpOneMouseEvent();
}

int CAppMac::AppHeartbeat() {
    if (int r = PumpMessage())
        return r;
    return CAppBase::AppHeartbeat();
}

int CAppMac::CalculateProcessorCount() {
    return platform::ProcessorCount();
}

// Windows are destroyed from the last registered to the first, as later
// windows (palettes, dialogs) may refer to earlier ones.
void CAppMac::DoSystemQuit() {
    CAppBase::DoSystemQuit();
    for (int i = m_awndWindows.GetSize() - 1; i >= 0; --i) {
        if (i < m_awndWindows.GetSize())
            m_awndWindows[i]->DestroyWindow();
    }
    m_fTimerOn = 0;
}

int CAppMac::MacMain(gCString commandLine) {
    int r = InitResFile();
    if (r == 0)
        r = InitServices();
    if (r != 0) {
        ReportError(r);
        m_fTimerOn = 0;
        return r;
    }
    m_nStartState = 1;
    r = Initialize(commandLine);
    if (r == 0) {
        m_nStartState = 2;
        PassMessage(0xF000000E, nullptr, 0);
        return 0;
    }
    ReportError(r);
    m_fTimerOn = 0;
    if (m_pMainWnd) {
        m_pMainWnd->DestroyWindow();
        m_pMainWnd = nullptr;
    }
    int e = ExitInstance();
    if (e != 0)
        ReportError(e);
    return e;
}
