/*
 * Keeps a library of image files that serve as pickers, adds files to its categories and activates
 * a chosen one. InstallLayer registers Make, which builds the manager, sets up its collection from
 * the application's and the user's folders and makes it the current one. Adding runs from a file
 * chooser through an image test and a copy into the category to a notice to the interface;
 * activating decodes the file and hands the image to a command. The collection may be absent after
 * a failed set-up, so the methods that use it test for it first.
 */
#include "collections/CPV3CustomPickerManager.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "canvas/CUICommandHost.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "ui/ZER3AVAzoride.h"

CPV3CustomPickerManager::CPV3CustomPickerManager() = default;

CPV3CustomPickerManager::~CPV3CustomPickerManager()
{
    // The pointer is cleared only if it still names this manager, so destroying an older one does
    // not unset its successor.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CPV3CustomPickerManager::InstallLayer()
{
    // Nothing is built here: the maker is only registered.
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kCustomPickerManager, &Make);
}

std::unique_ptr<gCCmdTarget> CPV3CustomPickerManager::Make(ZER3AVAzoride&)
{
    auto made = std::make_unique<CPV3CustomPickerManager>();
    // A failed set-up keeps the manager without a library: its pane shows no groups.
    (void)made->SetupManager();
    // This pointer does not own the manager. The caller of Make does, and the destructor clears
    // the pointer when the manager goes.
    s_pCurrent = made.get();
    return made;
}

int CPV3CustomPickerManager::SetupManager()
{
    // The collection is built in a local and moved into the member after the last step succeeds,
    // so the member never holds a half-made library.
    auto collection = std::make_unique<CPV3ResourceCollection>();
    gCFolderRef app;
    gCFolderRef user;
    if (const int rc = CPV3FileLocationManager::GetAppFolderForID(kLocation, &app, 1))
        return rc;
    if (const int rc = CPV3FileLocationManager::GetUserFolderForID(kLocation, &user, 1))
        return rc;
    // The test has to be in place before the set-up, which is given the folders whose files it
    // judges.
    collection->SetValidityProc(&IsObjectValid);
    if (const int rc = collection->SetupCollection(0, this, &app, &user, 0, kPersistencyID))
        return rc;
    m_pCollection = std::move(collection);
    return kErrNone;
}

int CPV3CustomPickerManager::IsObjectValid(gCFile* pFile, gCFRef*)
{
    return pFile && gCImageIO::IsImage(*pFile) ? 1 : 0;
}

// The answer is kErrNone in each case: failures are shown to the user or, for a file that has
// gone, handled quietly.
int CPV3CustomPickerManager::ActivatePicker(gCFRef* pFile)
{
    if (!pFile) {
        ReportError(kErrBadParam, AppString(kStrNotActivated));
        return kErrNone;
    }
    // The file may have been removed since it was listed. A rescan brings the library up to date,
    // and no message is shown.
    if (!gCFileIO::Verify(*pFile)) {
        if (m_pCollection)
            (void)m_pCollection->RescanCollection();
        return kErrNone;
    }
    gCFile file;
    // The activating command receives the address of this local image, which is gone once the
    // method returns.
    CImage image;
    gCImageIO::CParamsForReadImage params;
    int rc = file.Open(pFile, kOpenReadOnly);
    if (rc == kErrNone)
        rc = gCImageIO::ReadImage(file, image, &params);
    if (rc != kErrNone) {
        ReportError(rc, AppString(kStrNotActivated));
        return kErrNone;
    }
    (void)CUICommandHost::Execute(kCmdActivatePicker, &image, nullptr);
    return kErrNone;
}

int CPV3CustomPickerManager::AddCustomPicker(int32_t categoryUID)
{
    // The category is checked before the chooser opens, so the user is not asked for a file that
    // has nowhere to go.
    if (!m_pCollection || !m_pCollection->CategoryByUID(categoryUID))
        return kErrCreateObject;
    auto* locations = CPV3FileLocationManager::Current();
    gCFRef chosen;
    const int rc = locations ? locations->GetFileReferenceForID(kLocation, 1, &chosen, gCString(), 0)
                             : int(kErrFileReadWrite);
    // kErrHandled from the chooser ends the call without a message. AddPickerFile shows its own
    // failures, which is why its result is dropped further down.
    if (rc == kErrHandled)
        return kErrNone;
    if (rc != kErrNone) {
        ReportError(kErrFileReadWrite, AppString(kStrNotAdded));
        return kErrNone;
    }
    (void)AddPickerFile(categoryUID, chosen);
    return kErrNone;
}

int CPV3CustomPickerManager::AddPickerFile(int32_t categoryUID, gCFRef& file)
{
    CPV3ResourceCategory* category = m_pCollection ? m_pCollection->CategoryByUID(categoryUID) : nullptr;
    if (!category)
        return kErrCreateObject;
    gCFile opened;
    // Zero means no failure so far; any other value is the text to show.
    uint32_t detail = 0;
    if (opened.Open(&file, kOpenReadOnly) != kErrNone)
        detail = kStrNotAdded;
    else if (!gCImageIO::IsImage(opened))
        detail = kStrNotAnImage;
    gCFRef target;
    // The copy is made only once the file has opened and proved to be an image, so a refused file
    // never reaches the category's folder. After a copy the category is updated before the
    // interface is told of the change.
    if (!detail && category->CopyFileIn(file, target) != kErrNone)
        detail = kStrNotAdded;
    if (detail) {
        ReportError(kErrFileReadWrite, AppString(detail));
        return kErrFileReadWrite;
    }
    (void)category->InitialiseCategoryContents(0);
    (void)SetUIData(kDataCategoryChanged, nullptr, category->UID());
    return kErrNone;
}

int CPV3CustomPickerManager::ProcessData(int id, const void* data, int64_t, int)
{
    // For this message the data is the stream to write the preferences to. Other messages, or a
    // manager without a library, write nothing and answer kErrNone.
    if (id == ZER3AVAzoride::kDataWritePreferences && m_pCollection)
        return m_pCollection->WritePersistencyData(static_cast<gCStream*>(const_cast<void*>(data)));
    return kErrNone;
}
