// Script files chosen, dropped or named at the launch, played in the active painting.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "framework/ErrorReport.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV5Pane.h"
#include "ui/CStringPrompt.h"
#include "ui/CUIScriptHost.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"

namespace {

// Plays script files through the current script host and turns away commands that cannot run
// during a recording. DoLoadScript takes its file from the caller or the file chooser, asks first
// when told to, then hands it to the host. RefusedWhileRecording checks the host's state and shows
// its notice through PromptForRecordCancellation.
constexpr uint32_t kStrScriptType = 3000000608u, kStrPlayScriptQuestion = 3000000646u, kStrRecordingBlocksFile = 3000000610u;

} // namespace

int ZER3AVAzoride::DoLoadScript(const gCFRef* file, int fAsk)
{
    CUIScriptHost* host = CUIScriptHost::Current();
    if (!host)
        return kErrNotImplemented;
    gCFRef chosen;
    // Without a given file the user picks one; kErrHandled from the chooser becomes kErrNone,
    // other codes pass through.
    if (file)
        chosen = *file;
    else if (const int rc = ChooseFileAt(CUIScriptHost::kLocationScripts, 1, gCString(), kStrCannotRead, chosen))
        return rc == kErrHandled ? int(kErrNone) : rc;
    // A script replays commands in the painting: one that arrived from
    // outside runs only when the user says so.
    if (fAsk && !GetYesNoBox(AppString(kStrPlayScriptQuestion) + chosen.FileName(), AppString(kStrScriptType)))
        return kErrNone;
    // The error box is shown here, so kErrHandled replaces the code.
    if (const int rc = host->PlayScript(chosen.FileReference())) {
        ShowAppError(rc, kStrCannotRead);
        return kErrHandled;
    }
    return kErrNone;
}

int ZER3AVAzoride::PromptForRecordCancellation(const gCString& title)
{
    // The command gets the address of this local, which ends with the function.
    CPV3YesNoDialogSetup setup(-1, gCPoint{-1, -1}, AppString(kStrRecordingBlocksFile), title, int(CPV5Pane::kStrOK), -1, -1, 1);
    (void)ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(setup), this, ECommandOrigin::kUser);
    return kErrNone;
}

// True means the notice was already shown and the caller should drop the command; no host counts
// as not recording.
bool ZER3AVAzoride::RefusedWhileRecording(uint32_t command)
{
    const CUIScriptHost* host = CUIScriptHost::Current();
    if (!host || !host->IsRecording())
        return false;
    (void)PromptForRecordCancellation(cidPV3Commands::GetLocalisedStringForCommandID(CommandStringTable(), command));
    return true;
}
