/*
 * Builds and serves libraries of image files, one manager class for patterns and one for brush
 * bitmaps. InstallLayer registers a maker with the interface; the maker runs SetupManager and
 * publishes the manager through Current() when that succeeds. SetupManager creates the collection
 * that AddImage and ProcessData then work on. IsObjectValid is the shared test for a usable file,
 * both for the collection and for an image being added.
 */
#include "collections/CImageLibraryManager.h"

#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "collections/CategoryImport.h"
#include "formats/gCImageIO.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// Makes and sets up one manager of the kind for the interface's slot.
template <class TManager>
std::unique_ptr<gCCmdTarget> MakeManager(TManager*& current)
{
    auto made = std::make_unique<TManager>();
    if (made->SetupManager() != kErrNone)
        return nullptr;
    // Set after the set-up has succeeded, so a manager that failed is destroyed on return without
    // having been current.
    current = made.get();
    return made;
}

} // namespace

int CImageLibraryManager::SetupManager()
{
    auto collection = std::make_unique<CPV3ResourceCollection>();
    gCFolderRef app;
    gCFolderRef user;
    if (const int rc = CPV3FileLocationManager::GetAppFolderForID(m_Library.nLocation, &app, 0))
        return rc;
    // Without a user folder the library is read only.
    (void)CPV3FileLocationManager::GetUserFolderForID(m_Library.nLocation, &user, 1);
    // The images lie in the category folders, never loose in a root.
    collection->SetRootIsCategory(0);
    collection->SetValidityProc(&IsObjectValid);
    if (const int rc = collection->SetupCollection(0, this, &app, &user, 0, m_Library.nPersistencyID))
        return rc;
    // Handed over last: a failing return above leaves the member null, which ProcessData checks
    // for.
    m_pCollection = std::move(collection);
    return kErrNone;
}

int CImageLibraryManager::IsObjectValid(gCFile* pFile, gCFRef*)
{
    return pFile && gCImageIO::IsImage(*pFile) ? 1 : 0;
}

int CImageLibraryManager::AddImage(int32_t categoryUID)
{
    return ImportIntoCategory(m_pCollection.get(), categoryUID,
                              SCategoryImport{m_Library.nLocation, &IsObjectValid, kStrNotAdded, kStrNotAnImage,
                                              m_Library.nAddedNotice, this});
}

int CImageLibraryManager::ProcessData(int id, const void* data, int64_t, int)
{
    // The data pointer is taken for a gCStream without a check, so a sender must pass exactly
    // that. A failed write is not passed on.
    if (id == ZER3AVAzoride::kDataWritePreferences && m_pCollection && data)
        (void)m_pCollection->WritePersistencyData(static_cast<gCStream*>(const_cast<void*>(data)));
    return kErrNone;
}

CPV4PatternManager::~CPV4PatternManager()
{
    // A manager that never became current, or was replaced since, must not clear the slot of
    // another.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CPV4PatternManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kPatternManager,
                                       [](ZER3AVAzoride&) { return MakeManager<CPV4PatternManager>(s_pCurrent); });
}

CPV5BrushBitmapManager::~CPV5BrushBitmapManager()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CPV5BrushBitmapManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kBrushBitmapManager, [](ZER3AVAzoride&) {
        return MakeManager<CPV5BrushBitmapManager>(s_pCurrent);
    });
}
