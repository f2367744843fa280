// Resource package files: the install command and packages dropped on the
// program go to the package installer, once the file is known to be one.
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "framework/ErrorReport.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"

bool ZER3AVAzoride::IsPackageFile(const gCString& path)
{
    return s_pPackageFileTest && s_pPackageFileTest(path, nullptr) == 1;
}

int ZER3AVAzoride::InstallPackageFile(const gCFRef* file)
{
    gCFRef chosen;
    if (file) {
        chosen = *file;
    } else {
        CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
        const int rc = locations ? locations->GetFileReferenceForID(kLocationPackages, 1, &chosen, gCString(), 0)
                                 : int(kErrBadParam);
        if (rc == kErrHandled)
            return kErrNone;
        if (rc) {
            ReportError(rc, AppString(kStrNoFileChosen));
            return kErrNone;
        }
    }
    gCFile opened;
    const int rc = chosen.Exists() ? opened.Open(&chosen, kOpenReadOnly) : int(kErrInvalidFile);
    if (rc) {
        ReportError(rc, AppString(kStrPackageNotRead));
        return kErrNone;
    }
    (void)opened.Close(); // only read
    if (!IsPackageFile(chosen.FileReference())) {
        ReportError(kErrInvalidFile, AppString(kStrNotAPackage));
        return kErrNone;
    }
    // The installer copies the reference while it is shown.
    return ShowPanel(PanelID::kPackageInstaller, int64_t(intptr_t(&chosen)), this, 0, 1, nullptr);
}
