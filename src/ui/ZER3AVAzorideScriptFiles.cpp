// Script files chosen, dropped or named at the launch, played in the active painting.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "framework/ErrorReport.h"
#include "ui/CUIScriptHost.h"
#include "ui/ZER3AVAzoride.h"

namespace {

constexpr uint32_t kStrScriptType = 3000000608u, kStrPlayScriptQuestion = 3000000646u;

} // namespace

int ZER3AVAzoride::DoLoadScript(const gCFRef* file, int fAsk)
{
    CUIScriptHost* host = CUIScriptHost::Current();
    if (!host)
        return kErrNotImplemented;
    gCFRef chosen;
    if (file)
        chosen = *file;
    else if (const int rc = ChooseFileAt(CUIScriptHost::kLocationScripts, 1, gCString(), kStrCannotRead, chosen))
        return rc == kErrHandled ? int(kErrNone) : rc;
    // A script replays commands in the painting: one that arrived from
    // outside runs only when the user says so.
    if (fAsk && !GetYesNoBox(AppString(kStrPlayScriptQuestion) + chosen.FileName(), AppString(kStrScriptType)))
        return kErrNone;
    if (const int rc = host->PlayScript(chosen.FileReference())) {
        ShowAppError(rc, kStrCannotRead);
        return kErrHandled;
    }
    return kErrNone;
}
