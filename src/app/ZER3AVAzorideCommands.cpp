// The file and document commands of the user interface, closing the active
// document and the outcome of the save prompt.
#include "app/AppDataIDs.h"
#include "app/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "app/CHFMApp.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"

namespace {

constexpr int kIdCycleDocuments = int(0xFF00121A);

// 1 when the document at the index (or, for -1, the active one) has unsaved changes.
int DocumentModified(int32_t index)
{
    SDocumentAtIndex doc;
    doc.nIndex = index;
    return gCCmdTarget::GetBackboneData(int(kDataDocumentAt), &doc, sizeof doc) == kErrNone && doc.fModified;
}

int AnyDocumentModified()
{
    int32_t count = 0;
    gCCmdTarget::GetBackboneData(int(kDataDocumentCount), &count, sizeof count);
    for (int32_t i = 0; i < count; ++i)
        if (DocumentModified(i))
            return 1;
    return 0;
}

} // namespace

int ZER3AVAzoride::ExecuteCommand(uint32_t command, int64_t argument)
{
    ++m_nCommandCount;
    switch (command) {
    case kCmdFileNew:
        return ShowPanel(kPanelNewFile, 0, nullptr, 0, 1, nullptr);
    case kCmdFileSave:
    case kCmdFileSaveAs:
        return DoFileSave(command == kCmdFileSaveAs);
    case kCmdFileClose:
        return DoFileClose(0);
    case kCmdShowSavePrompt:
        return ShowPanel(kPanelSavePrompt, argument, nullptr, 0, 1, nullptr);
    case kCmdDocumentsPanel:
        return ShowPanel(kPanelDocuments, 0, nullptr, 1, 1, nullptr);
    case kCmdNextDocument:
    case kCmdPreviousDocument: {
        const int32_t backward = command == kCmdPreviousDocument ? 1 : 0;
        return SetBackboneData(kIdCycleDocuments, &backward, sizeof backward);
    }
    case kCmdQuit:
        return RequestQuit();
    default:
        return kErrNone;
    }
}

int ZER3AVAzoride::ActiveDocumentModified()
{
    // Index 0 of the document list is the active document.
    return DocumentModified(0);
}

int ZER3AVAzoride::DoFileClose(int force)
{
    if (!force && ActiveDocumentModified())
        return ShowPanel(kPanelSavePrompt, kFollowClose, nullptr, 0, 1, nullptr);
    return SetBackboneData(int(kDataCloseActiveDocument), nullptr, 0);
}

int ZER3AVAzoride::RequestQuit()
{
    if (AnyDocumentModified())
        return ExecuteCommand(kCmdShowSavePrompt, kFollowQuit);
    return QuitApplication();
}

int ZER3AVAzoride::QuitApplication()
{
    // The loop ends after the current event; the windows go once it has,
    // never from inside a handler of a pane that is still on the stack.
    m_fPrefsWrittenForQuit = 1;
    if (auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp))
        app->WritePreferences();
    platform::PlatformBackend::Get().Quit();
    return kErrNone;
}

int ZER3AVAzoride::HandleSavePromptResponse(int reply, int32_t followUp)
{
    if (reply == kDataSaveCancelled) {
        m_fPrefsWrittenForQuit = 0;
        return kErrNone;
    }
    if (reply != kDataSavedAll && reply != kDataDiscardedLast)
        return kErrNone;
    switch (followUp) {
    case kFollowQuit:
        if (reply == kDataDiscardedLast) {
            const int32_t clean = 0;
            SetBackboneData(int(kDataModifiedFlag), &clean, sizeof clean);
        }
        return QuitApplication();
    case kFollowOpen:
        return ExecuteCommand(kCmdFileOpen, 0);
    case kFollowNew:
        return ShowPanel(kPanelNewFile, 0, nullptr, 0, 1, nullptr);
    default:
        // Importing a file and loading a script have no command here yet.
        return kErrNone;
    }
}
