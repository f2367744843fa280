// Closing the active document, quitting and the outcome of the save prompt.
#include "app/CHFMApp.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"

int ZER3AVAzoride::DoFileClose(int force)
{
    if (!force && DocumentBus::ModifiedAt(0))
        return ShowPanel(PanelID::kSavePrompt, kFollowClose, nullptr, 0, 1, nullptr);
    return DocumentBus::CloseActive();
}

int ZER3AVAzoride::RequestQuit()
{
    if (DocumentBus::AnyUnsaved())
        return ExecuteCommand(cidPV3Commands::kCmdShowSavePrompt, kFollowQuit);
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
        return ShowPanel(PanelID::kNewFile, 0, nullptr, 0, 1, nullptr);
    case kFollowImport:
        return DoLayerImport(nullptr);
    default:
        // Loading a script waits for the script subsystem.
        return kErrNone;
    }
}
