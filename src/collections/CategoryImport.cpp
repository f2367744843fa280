/*
 * Carries one import through in a fixed order, each step relying on the one before it. Once the
 * category is found, failures go through Refuse, which shows the message and turns the error into
 * 0, so the caller cannot tell a refused import from a finished one by the code.
 */
#include "collections/CategoryImport.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3ResourceCategory.h"
#include "framework/ErrorReport.h"
#include "framework/gCCmdTarget.h"

namespace {

int Refuse(uint32_t text)
{
    ReportError(kErrFileReadWrite, AppString(text));
    return kErrNone;
}

} // namespace

int ImportIntoCategory(CPV3ResourceCollection* collection, int32_t categoryUID, const SCategoryImport& how)
{
    CPV3ResourceCategory* category = collection ? collection->CategoryByUID(categoryUID) : nullptr;
    if (!category)
        return kErrCreateObject;
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    gCFRef chosen;
    const int rc = locations ? locations->GetFileReferenceForID(how.nLocation, 1, &chosen, gCString(), 0)
                             : int(kErrFileNotFound);
    // Tested before the general case, which would show an error message for it.
    if (rc == kErrHandled)
        return kErrNone;
    if (rc)
        return Refuse(how.nStrFailed);
    {
        // The block ends the file object's life before the copy begins.
        gCFile file;
        if (file.Open(&chosen, kOpenReadOnly) != kErrNone)
            return Refuse(how.nStrFailed);
        // Without a test procedure every file counts as the wrong kind, so pValid must be set.
        if (!how.pValid || !how.pValid(&file, &chosen))
            return Refuse(how.nStrWrongKind);
    }
    gCFolderRef* folder = category->CategorySynonym(1);
    if (!folder || !folder->Exists() || gCFileIO::FileCopy(chosen, *folder, 1) != kErrNone)
        return Refuse(how.nStrFailed);
    (void)category->InitialiseCategoryContents(0);
    (void)gCCmdTarget::SetUIData(how.nNotice, how.pSender, categoryUID);
    return kErrNone;
}
