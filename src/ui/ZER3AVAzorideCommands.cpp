// The file and document commands of the user interface, closing the active
// document and the outcome of the save prompt.
#include "app/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "app/CHFMApp.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"

namespace {

constexpr int kIdCycleDocuments = int(0xFF00121A);

} // namespace

int ZER3AVAzoride::ExecuteCommand(uint32_t command, int64_t argument)
{
    ++m_nCommandCount;
    switch (command) {
    case kCmdFileNew:
        return ShowPanel(kPanelNewFile, 0, nullptr, 0, 1, nullptr);
    case kCmdFileOpen:
        return DoLoadFile(nullptr, 0);
    case kCmdImportImageToLayer:
        return DoLayerImport(nullptr);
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

int ZER3AVAzoride::DoFileClose(int force)
{
    if (!force && DocumentBus::ModifiedAt(0))
        return ShowPanel(kPanelSavePrompt, kFollowClose, nullptr, 0, 1, nullptr);
    return DocumentBus::CloseActive();
}

int ZER3AVAzoride::RequestQuit()
{
    if (DocumentBus::AnyUnsaved())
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
        if (reply == kDataDiscardedLast)
            if (const int rc = DocumentBus::SetModified(0))
                return rc;
        return QuitApplication();
    case kFollowOpen:
        return DoLoadFile(nullptr, 0);
    case kFollowNew:
        return ShowPanel(kPanelNewFile, 0, nullptr, 0, 1, nullptr);
    case kFollowImport:
        return DoLayerImport(nullptr);
    default:
        // Loading a script waits for the script subsystem.
        return kErrNone;
    }
}
