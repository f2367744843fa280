// Gradient files asked for by the gradient panes and the gradient control.
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "ui/CPV4PSGradientImportSetup.h"
#include "ui/IGradientFileReader.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// The program's own gradient files go by their suffix, in any case.
bool IsOwnGradientFile(const gCFRef& file)
{
    // Suffix() may bring the dot or not, so one is put in front where it is absent: "abc" and
    // ".ABC" both end as ".abc". The string from AppString gets no such repair and has to carry
    // its own dot to match.
    gCString suffix = file.Suffix();
    if (suffix.IsEmpty() || suffix.GetLeft(1) != TextOf(u"."))
        suffix = TextOf(u".") + suffix;
    gCString own = AppString(ZER3AVAzoride::kStrGradientSuffix);
    suffix.ToLower();
    own.ToLower();
    return suffix == own;
}

} // namespace

int ZER3AVAzoride::GetGradientFromDiskFile(gCCmdTarget* target, int32_t mode)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!target || !locations)
        return kErrNone;
    CPV4PSGradientImportSetup setup;
    setup.m_nMode = mode;
    // kErrHandled ends the request quietly as success, while other codes go back to the caller
    // with no message shown here.
    if (const int rc = locations->GetFileReferenceForID(kGradientLocation, 1, &setup.m_File, gCString(), 0))
        return rc == kErrHandled ? int(kErrNone) : rc;
    if (!IsOwnGradientFile(setup.m_File))
        return ShowPanel(PanelID::kPSGradientImport, int64_t(intptr_t(&setup)), target, 0, 1, nullptr);
    IGradientFileReader* reader = IGradientFileReader::Installed();
    // With no reader installed the result is kErrNotImplemented, which is shown and returned like
    // a failed delivery.
    const int rc = reader ? reader->Deliver(setup.m_File, target, this) : int(kErrNotImplemented);
    if (rc)
        ShowAppError(rc, kStrGradientNotRead);
    return rc;
}
