#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "app/CUIModule.h"
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformBackend.h"
#include <vector>

namespace {

constexpr uint32_t kShutdownTitle = 3000000436u;
constexpr uint32_t kShutdownMessage = 3000000435u;
constexpr uint32_t kButtonSave = 1010, kButtonDontSave = 1011, kButtonCancel = 3000000015u;
constexpr uint32_t kSavePromptFailed = 3000000245u;
// The answers of the shutdown alert, by button position.
enum EShutdownAnswer { kAnswerSave = 0, kAnswerCancel = 1, kAnswerDontSave = 2 };

std::vector<int32_t> ModifiedDocuments() {
    std::vector<int32_t> ids;
    int32_t count = 0;
    gCCmdTarget::GetBackboneData(int(kDataDocumentCount), &count, sizeof count);
    for (int32_t i = 0; i < count; ++i) {
        SDocumentAtIndex doc;
        doc.nIndex = i;
        if (gCCmdTarget::GetBackboneData(int(kDataDocumentAt), &doc, sizeof doc) == kErrNone && doc.fModified)
            ids.push_back(doc.nID);
    }
    return ids;
}

bool AnyUnsaved(int& rc) {
    int32_t unsaved = 0;
    rc = gCCmdTarget::GetBackboneData(int(kDataAnyUnsaved), &unsaved, sizeof unsaved);
    return rc == kErrNone && unsaved != 0;
}

// Raises the count of platform alerts while one is open.
class CModalScope {
public:
    explicit CModalScope(int32_t& count) : m_count(count) { ++m_count; }
    ~CModalScope() { m_count = m_count > 0 ? m_count - 1 : 0; }

private:
    int32_t& m_count;
};

} // namespace

int CHFMApp::ShowErrorMessage(int code, gCString detail) {
    const gCString title = StringTable().GetString(uint32_t(1010000 + code), 0);
    if (IsMissingText(title))
        return kErrNone;
    CShowSystemCursor cursor;
    CStopHeartbeat heartbeat;
    gMessageBox(detail, title);
    return kErrNone;
}

// One modified document: 0 when it was saved or let go (and closed), 4 when
// the user cancels or the save fails.
int CHFMApp::AskAboutModifiedDocument(int32_t id) {
    SetBackboneData(int(kDataActivateDocument), &id, sizeof id);
    int32_t active = 0;
    GetBackboneData(int(kDataActiveDocument), &active, sizeof active);
    CModalScope modal(m_nModalCount);
    CShowSystemCursor cursor;
    AppHeartbeat();
    const std::vector<std::string> buttons = {StringTable().GetString(kButtonSave, 0).Utf8(),
                                              StringTable().GetString(kButtonCancel, 0).Utf8(),
                                              StringTable().GetString(kButtonDontSave, 0).Utf8()};
    const int answer = platform::PlatformBackend::Get().Alert(StringTable().GetString(kShutdownTitle, 0).Utf8(),
                                                              StringTable().GetString(kShutdownMessage, 0).Utf8(),
                                                              buttons);
    if (answer == kAnswerCancel)
        return kErrCancelled;
    if (answer == kAnswerSave) {
        // A document whose save failed is kept open, and the quit stops.
        if (int rc = SaveActiveDocument()) {
            ReportError(rc);
            return kErrCancelled;
        }
    }
    int32_t clean = 0;
    SetBackboneData(int(kDataModifiedFlag), &clean, sizeof clean);
    SetBackboneData(int(kDataCloseActiveDocument), nullptr, 0);
    return kErrNone;
}

int CHFMApp::DoOSShutDown() {
    int rc = kErrNone;
    if (AnyUnsaved(rc) && m_pUIManager && m_pUIManager->CanAskToSave()) {
        // The save prompt asks about each modified painting; its answer
        // quits, or the quit is cancelled.
        m_pUIManager->RequestQuit();
        return kErrCancelled;
    }
    if (AnyUnsaved(rc)) {
        for (int32_t id : ModifiedDocuments())
            if (AskAboutModifiedDocument(id) == kErrCancelled)
                return kErrCancelled;
    }
    WritePreferences();
    DoSystemQuit();
    return kErrNone;
}

void CHFMApp::DoSystemQuit() {
    int rc = kErrNone;
    if (AnyUnsaved(rc)) {
        Show();
        // The save prompt takes over the quit; without it the changes would
        // be lost, so the quit stops and says why.
        ShowErrorMessage(kErrBadParam, StringTable().GetString(kSavePromptFailed, 0));
        return;
    }
    if (m_pBackbone)
        m_pBackbone->Module(CHFMBackbone::kCollab)->SetShuttingDown();
    // The panes leave the screen before the windows they live in close.
    if (m_pUIManager)
        m_pUIManager->DeletePanels();
    CApp::DoSystemQuit();
}

int CHFMApp::ExitApp() {
    int rc = kErrNone;
    if (!AnyUnsaved(rc))
        return kErrHandled;
    Show();
    ShowErrorMessage(kErrBadParam, StringTable().GetString(kSavePromptFailed, 0));
    return kErrNone;
}

void CHFMApp::TriggerAppTermination() {
    if (DoOSShutDown() != kErrCancelled)
        platform::PlatformBackend::Get().Quit();
}
