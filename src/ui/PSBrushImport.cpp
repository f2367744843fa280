// Choosing a brush file for the import pane.
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "ui/CPV6PSBrushImportPaneSetupData.h"
#include "ui/ZER3AVAzoride.h"

namespace {

constexpr uint32_t kBrushFileLocation = 0xFF004113u, kStrNotRead = 3000000243u;
constexpr int32_t kImportPane = 128800;

} // namespace

// Only the mode and the target come from the template; the file always comes from the location
// manager. Without a location manager or an interface the call does nothing and still answers
// success.
int DoPSBrushImport(const CPV6PSBrushImportPaneSetupData* templ)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!locations || !ui)
        return kErrNone;
    // The pane gets this local record's address as an integer, so the address is good only until
    // this function returns.
    CPV6PSBrushImportPaneSetupData setup;
    if (templ) {
        setup.m_nMode = templ->m_nMode;
        setup.m_pTarget = templ->m_pTarget;
    }
    const int rc = locations->GetFileReferenceForID(kBrushFileLocation, 1, &setup.m_File, gCString(), 0);
    // kErrHandled ends the import quietly as success, with no pane and no report.
    if (rc == kErrHandled)
        return kErrNone;
    if (rc) {
        ReportError(rc, AppString(kStrNotRead));
        return rc;
    }
    return ui->ShowPanel(kImportPane, int64_t(intptr_t(&setup)), setup.m_pTarget, 0, 1, nullptr);
}
