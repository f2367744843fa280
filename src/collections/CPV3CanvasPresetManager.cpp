/*
 * Runs the canvas presets as a manager that the user interface's manager creates through Make.
 * Set-up builds the preset collection, then the optional grain and size preset collections, and
 * last reads the default canvas from the preferences. After that, requests arrive through
 * ProcessData, which writes the preferences, runs commands and supplies the canvas of new
 * paintings. ActivatePreset takes a separate path: it loads a file into a temporary preset and
 * sends its record to the layer.
 */
#include "collections/CPV3CanvasPresetManager.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3SizePreset.h"
#include "formats/gCImageIO.h"
#include "framework/CAppBase.h"
#include <climits>

CPV3CanvasPresetManager::CPV3CanvasPresetManager() = default;

CPV3CanvasPresetManager::~CPV3CanvasPresetManager()
{
    // Only an instance that is still the installed one clears the pointers. One that Make discards
    // after a failed set-up was never installed, so its destruction leaves another manager in
    // place.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    if (CSizePresetLibrary::Current() == this)
        CSizePresetLibrary::Install(nullptr);
}

void CPV3CanvasPresetManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kCanvasPresetManager, &Make);
}

std::unique_ptr<gCCmdTarget> CPV3CanvasPresetManager::Make(ZER3AVAzoride& manager)
{
    auto made = std::make_unique<CPV3CanvasPresetManager>();
    if (made->SetupManager(manager.Preferences()) != kErrNone)
        return nullptr;
    // Published only after set-up has succeeded. Both registrations hold plain pointers while the
    // caller owns the object, so the destructor has to withdraw them.
    s_pCurrent = made.get();
    CSizePresetLibrary::Install(made.get());
    return made;
}

int CPV3CanvasPresetManager::SetupManager(CPV3PersistencyManager* pPrefs)
{
    gCFolderRef app;
    gCFolderRef user;
    (void)CPV3FileLocationManager::GetAppFolderForID(kPresetLocation, &app, 0);
    (void)CPV3FileLocationManager::GetUserFolderForID(kPresetLocation, &user, 1);
    // Presets lie in the category folders, never loose in a root.
    m_Collection.SetRootIsCategory(0);
    m_Collection.SetValidityProc(&IsObjectValid);
    // Only a failure of the preset collection stops the set-up; the default canvas is then not
    // read either.
    if (const int rc = m_Collection.SetupCollection(0, this, &app, &user, 0, kPersistencyID))
        return rc;
    (void)SetupSideCollections();
    ReadDefaultCanvas(pPrefs);
    return kErrNone;
}

// The grains and the size presets; one that cannot be set up is left out
// and the presets work on without it.
int CPV3CanvasPresetManager::SetupSideCollections()
{
    struct SSide {
        std::unique_ptr<CPV3ResourceCollection>* pMember;
        uint32_t nLocation;
        int fRootIsCategory;
        CPV3ResourceCollection::ValidityProc pValid;
        int32_t nPersistencyID;
    };
    // The size presets alone treat their root folder as a category. Their -1 goes with
    // ProcessData, which writes blocks for the preset and grain collections but none for the size
    // presets.
    const SSide sides[] = {{&m_pGrainCollection, kGrainLocation, 0, &IsGrainValid, kGrainPersistencyID},
                           {&m_pSizePresetCollection, kSizePresetLocation, 1, &IsSizePresetValid, -1}};
    int result = kErrNone;
    for (const SSide& side : sides) {
        auto collection = std::make_unique<CPV3ResourceCollection>();
        gCFolderRef app;
        gCFolderRef user;
        int rc = CPV3FileLocationManager::GetAppFolderForID(side.nLocation, &app, 0);
        // The application folder is required, whereas the result of asking for the user folder is
        // ignored.
        if (!rc) {
            (void)CPV3FileLocationManager::GetUserFolderForID(side.nLocation, &user, 1);
            collection->SetRootIsCategory(side.fRootIsCategory);
            collection->SetValidityProc(side.pValid);
            rc = collection->SetupCollection(0, this, &app, &user, 0, side.nPersistencyID);
        }
        // A failed side leaves its member null and the loop goes on. If the grains fail with 24
        // and the size presets succeed, the result is 24 and the size presets are still available.
        if (rc)
            result = rc;
        else
            *side.pMember = std::move(collection);
    }
    return result;
}

int CPV3CanvasPresetManager::IsGrainValid(gCFile* pFile, gCFRef*)
{
    return pFile && gCImageIO::IsImage(*pFile) ? 1 : 0;
}

int CPV3CanvasPresetManager::IsSizePresetValid(gCFile* pFile, gCFRef*)
{
    return pFile ? CPV3SizePreset::IsSizePreset(pFile) : 0;
}

void CPV3CanvasPresetManager::ReadDefaultCanvas(CPV3PersistencyManager* pPrefs)
{
    // A record that cannot be read leaves no default canvas.
    gCMemFile record;
    if (!pPrefs || pPrefs->GetPersistedData(kPrefDefaultCanvas, &record) != kErrNone || record.Length() <= 0)
        return;
    // Read into a separate object, so that a failed reading never becomes the default canvas.
    auto preset = std::make_unique<CPV3CanvasPreset>();
    if (preset->InitialiseFromPresetFile(&record, gCString()) == kErrNone)
        m_pDefaultCanvas = std::move(preset);
}

int CPV3CanvasPresetManager::SetDefaultCanvas(CPV3CanvasPreset* pPreset)
{
    if (!pPreset) {
        m_pDefaultCanvas.reset();
        return kErrNone;
    }
    // Needed because copying a preset onto itself would clear its paper texture pointer before the
    // grain is copied, and the grain would be lost.
    if (pPreset == m_pDefaultCanvas.get())
        return kErrNone;
    // An existing object is refilled rather than replaced, so a pointer from CurrentPreset()
    // outlives a change of default; passing null destroys the object.
    if (!m_pDefaultCanvas)
        m_pDefaultCanvas = std::make_unique<CPV3CanvasPreset>();
    return m_pDefaultCanvas->InitialiseFromPreset(pPreset);
}

int CPV3CanvasPresetManager::PersistCanvasPresetInfo(gCStream* pStream)
{
    if (!pStream || !m_pDefaultCanvas)
        return kErrNone;
    // Built in memory first because the block writer takes the data together with its length.
    gCMemFile preset;
    const int rc = CPV3CanvasPreset::WritePersistencyData(&preset, m_pDefaultCanvas->CanvasInfo(),
                                                          m_pDefaultCanvas->ColouredPaperInfo());
    // The block length is an int, so a preset of more than INT_MAX bytes is refused with
    // kErrCreateObject instead of having its length cut by the cast.
    if (rc || preset.Length() > INT_MAX)
        return rc ? rc : kErrCreateObject;
    return gCPersistencyUtils::WritePersistencyBlock(pStream, int(kPrefDefaultCanvas), preset.Data(),
                                                     int(preset.Length()));
}

int CPV3CanvasPresetManager::ProcessData(int id, const void* data, int64_t size, int)
{
    // Only the preferences and the canvas of new paintings: the popup's
    // choices come through the menu manager, so that no other pane's data
    // is taken here.
    if (id == ZER3AVAzoride::kDataWritePreferences) {
        // The results of the separate writes are dropped, so one that fails does not keep the
        // others from being tried.
        auto* stream = static_cast<gCStream*>(const_cast<void*>(data));
        (void)PersistCanvasPresetInfo(stream);
        (void)m_Collection.WritePersistencyData(stream);
        if (m_pGrainCollection)
            (void)m_pGrainCollection->WritePersistencyData(stream);
        return kErrNone;
    }
    if (id == ZER3AVAzoride::kDataRunManagerCommand && data) {
        auto* record = static_cast<ZER3AVAzoride::SManagerCommand*>(const_cast<void*>(data));
        // The command's own result goes back inside the record; the return value stays kErrNone
        // even when the command fails.
        record->nResult = RunCommand(record->nCommand, record->nArgument);
        return kErrNone;
    }
    if (id == ZER3AVAzoride::kDataNewPaintingCanvas && m_pDefaultCanvas && size >= int64_t(sizeof(ZER3AVAzoride::SCanvasQuery))) {
        auto* query = static_cast<ZER3AVAzoride::SCanvasQuery*>(const_cast<void*>(data));
        // Without a record to fill, fFound stays untouched and the query does not count as
        // handled.
        if (!query->pInfo)
            return kErrNone;
        *query->pInfo = *m_pDefaultCanvas->CanvasInfo();
        query->fFound = 1;
        return kErrHandled;
    }
    return kErrNone;
}

int CPV3CanvasPresetManager::ActivatePreset(gCFRef* pRef, int layer)
{
    // The settings reach the canvas only once the whole file was read.
    CPV3CanvasPreset preset;
    // A null reference skips loading and joins the common error path below.
    int rc = pRef ? preset.LoadPreset(pRef) : int(kErrBadParam);
    if (!rc) {
        // The record belongs to the local preset, so it and its images are valid only until this
        // function returns.
        CCanvasInfo* info = preset.CanvasInfo();
        info->m_sPresetPath = pRef->FileReference();
        rc = gCCmdTarget::SetBackboneData(kDataCanvasInfo, info, layer);
    }
    if (!rc)
        return kErrNone;
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(kErrBadParam, AppString(kStrNotApplied));
    // Every failure comes back as this one code. A damaged record that loads with 17, for example,
    // is returned as 6, after a message if the application object exists.
    return kErrBadParam;
}
