/*
 * Forwards the foundation's requests to the error and message boxes, the platform backend and the
 * current application object. The application pointer is read afresh on each call that needs it,
 * and without an application those calls skip its part.
 */
#include "framework/CAppBaseServices.h"
#include "framework/CAppBase.h"
#include "framework/DesktopRects.h"
#include "platform/PlatformBackend.h"

// The leading :: is needed: a plain ReportError would find this method and recurse without end.
void CAppBaseServices::ReportError(int nCode, const gCString& detail) {
    ::ReportError(nCode, detail);
}

int CAppBaseServices::ShowMessageBox(const gCString& message, const gCString& title) {
    return gMessageBox(message, title);
}

int CAppBaseServices::PassProgress(EProgress nMessage, gCProgress* pProgress, uint64_t nValue) {
    // Indexed by nMessage, so the order must match EProgress.
    static constexpr EFrameworkMessage kIDs[] = {kMsgProgressCreated, kMsgProgressShown, kMsgProgressUpdate,
                                                 kMsgProgressEnded};
    if (nMessage == kProgressCreated || nMessage == kProgressEnded)
        platform::PlatformBackend::Get().HoldUserInput(nMessage == kProgressCreated);
    CAppBase* app = CAppBase::m_pApp;
    return app ? app->PassMessage(kIDs[nMessage], pProgress, nValue) : 0;
}

void CAppBaseServices::DoSystemCursorTemp() {
    if (CAppBase* app = CAppBase::m_pApp)
        app->DoSystemCursorTemp();
}

void CAppBaseServices::EndSystemCursorTemp() {
    if (CAppBase* app = CAppBase::m_pApp)
        app->EndSystemCursorTemp();
}

// Remembers whether this call hid the cursor, so that EndChooser shows it again only in that case.
// Calls must be paired and not nested, as a second BeginChooser overwrites the flag.
void CAppBaseServices::BeginChooser() {
    CAppBase* app = CAppBase::m_pApp;
    m_fChooserHidTrevik = app && app->IsTrevikCursorVisible();
    if (m_fChooserHidTrevik)
        app->HideTrevikCursor();
    m_ChooserArrow.emplace();
}

void CAppBaseServices::EndChooser() {
    m_ChooserArrow.reset();
    if (m_fChooserHidTrevik && CAppBase::m_pApp)
        CAppBase::m_pApp->ShowTrevikCursor();
    m_fChooserHidTrevik = 0;
}

gCString CAppBaseServices::ApplicationRoot() {
    gCString root;
    gGetApplicationRoot(root);
    return root;
}

gCString CAppBaseServices::SupportRoot() {
    gCString root;
    gGetSupportRoot(root);
    return root;
}
