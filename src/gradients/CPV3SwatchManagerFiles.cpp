// The swatch manager's files: loading and saving sets through the user's
// file choices, the library, and the global set kept in the preferences.
#include "gradients/CPV3SwatchManager.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CategoryImport.h"
#include "framework/ErrorReport.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// The file the user picks for the location: 0, kErrHandled when the user
// cancelled, else the failure.
int ChooseFile(int open, gCFRef& chosen)
{
    // Without a location manager the answer is kErrFileNotFound, so callers report a failure
    // instead of treating it as a cancel.
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrFileNotFound;
    return locations->GetFileReferenceForID(CPV3SwatchManager::kLocation, open, &chosen, gCString(), 0);
}

// The whole of a file of bounded size.
int LoadWhole(gCFRef& ref, gCMemFile& bytes)
{
    // The length is tested right after opening, so a file above kMaxFileBytes is turned down
    // before any of it is loaded. The bytes are rewound at the end because callers read them on as
    // a stream from the start.
    gCFile file;
    int rc = file.Open(&ref, kOpenReadOnly);
    if (!rc && file.Length() > CPV3SwatchManager::kMaxFileBytes)
        rc = kErrInvalidFile;
    if (!rc)
        rc = gCFileIO::LoadMemFile(bytes, &file);
    if (!rc)
        rc = bytes.Rewind();
    return rc;
}

// A folder's reference without a closing separator.
gCString FolderText(const gCFolderRef& folder)
{
    gCString text = folder.Reference();
    // Several closing separators go one by one, so "a//" ends as "a". The length test keeps a lone
    // "/" from becoming empty.
    while (text.Length() > 1 && text.GetRight(1) == TextOf(u"/"))
        text = text.GetLeft(text.Length() - 1);
    return text;
}

// The category of the library whose own folder holds the file, or null:
// the folder's name alone could be any folder of that name.
CPV3ResourceCategory* CategoryHolding(CPV3ResourceCollection& library, const gCFRef& file)
{
    gCFolderRef folder;
    if (file.GetParentDirectory(folder) != kErrNone)
        return nullptr;
    CPV3ResourceCategory* named = library.CategoryByName(folder.Name());
    if (!named)
        return nullptr;
    // Either of the category's two folders may match, and a null one is passed over. Both sides go
    // through FolderText, so a closing separator on one of them makes no difference.
    for (const gCFolderRef* own : {named->Synonym(), named->Folder()})
        if (own && FolderText(*own) == FolderText(folder))
            return named;
    return nullptr;
}

} // namespace

// The collection stays local until its setup has succeeded, so m_pCollection never receives a
// half-made one. The global swatches are read even when the library failed, and their result is
// dropped: the answer speaks for the library alone.
int CPV3SwatchManager::SetupManager()
{
    auto collection = std::make_unique<CPV3ResourceCollection>();
    gCFolderRef app;
    gCFolderRef user;
    int rc = CPV3FileLocationManager::GetAppFolderForID(kLocation, &app, 1);
    if (!rc)
        rc = CPV3FileLocationManager::GetUserFolderForID(kLocation, &user, 1);
    if (!rc) {
        collection->SetValidityProc(&IsObjectValid);
        rc = collection->SetupCollection(0, this, &app, &user, 0, kPersistencyID);
    }
    if (!rc)
        m_pCollection = std::move(collection);
    (void)ReadPersistedGlobalSwatches();
    return rc;
}

// The shared last step of a whole-file load. A null target means the manager's own set, which also
// gets pins and change notices; a caller's target gets the swatches and nothing else.
int CPV3SwatchManager::TakeLoaded(int set, SwatchSet& loaded, int replace, SwatchSet* target, int pin)
{
    SwatchSet* into = target ? target : SwatchArray(set);
    if (!into)
        return kErrBadParam;
    // The old size counts only when appending, since replacing discards it. A sum of exactly
    // kMaxSwatches still passes.
    if (into->GetSize() + loaded.GetSize() > kMaxSwatches && !replace)
        return kErrInvalidFile;
    const bool own = !target;
    // Unpinning comes before the copy, while the old document swatches are still in the set.
    if (own && replace && set == kDocument)
        UnpinDocumentSwatches(0, 0);
    // The index of the first loaded swatch. Appending to a set of 5 gives 5, so pinning starts
    // behind the swatches already there; replacing gives 0.
    const int first = replace ? 0 : into->GetSize();
    const int rc = replace ? into->Copy(loaded) : into->Append(loaded);
    if (rc || !own)
        return rc;
    // A block of colours only (version 1) pins nothing.
    if (set == kDocument && pin)
        PinDocumentSwatches(first, 0);
    DocumentChanged(set);
    NotifySetChanged(set);
    return kErrNone;
}

// A null stream counts as nothing to load and succeeds, unlike in LoadSwatchBlock. The destination
// is checked before reading, so a bad set number costs no parsing.
int CPV3SwatchManager::LoadSwatchesFromStream(int set, gCStream* stream, int replace, SwatchSet* target)
{
    if (!stream)
        return kErrNone;
    if (!target && !SwatchArray(set))
        return kErrBadParam;
    // The set changes only once the whole file has been read.
    SwatchSet loaded;
    // Starts at 1, so swatches are pinned only if the reader reports version 2 or later.
    int32_t version = 1;
    const int rc = ReadSwatchFile(*stream, set, loaded, &version);
    return rc ? rc : TakeLoaded(set, loaded, replace, target, version >= 2);
}

// Appends in every case and sends no change notice itself, unlike the path through TakeLoaded.
int CPV3SwatchManager::LoadSwatchBlock(int set, gCStream* stream, SwatchSet* target)
{
    if (!stream || (!target && !SwatchArray(set)))
        return kErrBadParam;
    SwatchSet loaded;
    int32_t version = 1;
    const int rc = ReadSwatchBlock(*stream, set, loaded, &version);
    SwatchSet* into = target ? target : SwatchArray(set);
    // A failed read, a caller's target and the global set all end here, since only the manager's
    // document set needs pins.
    if (rc || target || set != kDocument)
        return rc ? rc : into->Append(loaded);
    const int first = into->GetSize();
    if (const int appended = into->Append(loaded))
        return appended;
    if (version >= 2)
        PinDocumentSwatches(first, 0);
    return kErrNone;
}

// Failures are shown to the user here and the result is kErrNone in every case, so a caller cannot
// tell from it whether anything was loaded. A null file makes the user choose one.
int CPV3SwatchManager::LoadSwatches(int set, gCFRef* file, int replace)
{
    gCFRef chosen;
    if (file) {
        if (!gCFileIO::Verify(*file)) {
            ReportError(kErrInvalidFile, AppString(kStrFileMissing));
            return kErrNone;
        }
        chosen = *file;
    } else if (const int rc = ChooseFile(1, chosen)) {
        // A cancelled choice ends quietly; only a real failure brings a message.
        if (rc != kErrHandled)
            ReportError(kErrInvalidFile, AppString(kStrFileMissing));
        return kErrNone;
    }
    gCMemFile bytes;
    int rc = LoadWhole(chosen, bytes);
    if (!rc)
        rc = LoadSwatchesFromStream(set, &bytes, replace, nullptr);
    if (rc)
        ReportError(kErrFileReadWrite, AppString(kStrFileDamaged));
    return kErrNone;
}

int CPV3SwatchManager::SaveSwatchesToStream(int set, gCStream* stream, const SwatchSet* source)
{
    if (!stream)
        return kErrBadParam;
    const SwatchSet* swatches = source ? source : SwatchArray(set);
    if (!swatches)
        return kErrBadParam;
    return WriteSwatchFile(*stream, *swatches);
}

// A null stream succeeds here without writing, while SaveSwatchesToStream answers kErrBadParam for
// it.
int CPV3SwatchManager::SaveSwatchBlock(int set, gCStream* stream, const SwatchSet* source)
{
    if (!stream)
        return kErrNone;
    const SwatchSet* swatches = source ? source : SwatchArray(set);
    return swatches ? WriteSwatchBlock(*stream, *swatches) : int(kErrBadParam);
}

// Unlike LoadSwatches, this returns its failures as well as reporting them, and SaveToLibraryFile
// relies on that to stop before refreshing the category.
int CPV3SwatchManager::SaveSwatches(int set, gCFRef* file)
{
    const SwatchSet* swatches = SwatchArray(set);
    if (!swatches) {
        ReportError(kErrBadParam, AppString(kStrNotSaved));
        return kErrBadParam;
    }
    // An empty set is not written: no file is asked for, and one passed in stays as it was.
    if (swatches->GetSize() == 0)
        return kErrNone;
    gCFRef chosen;
    if (file) {
        chosen = *file;
    } else if (const int rc = ChooseFile(0, chosen)) {
        if (rc != kErrHandled)
            ReportError(kErrInvalidFile, AppString(kStrFileMissing));
        return rc == kErrHandled ? int(kErrNone) : rc;
    }
    // The file is made whole in memory and replaces the old one only once written.
    gCMemFile bytes;
    int rc = WriteSwatchFile(bytes, *swatches);
    if (!rc)
        rc = gCFileIO::SaveMemFile(&bytes, &chosen);
    if (rc)
        ReportError(rc, AppString(kStrFileMissing));
    return rc;
}

// Works in two steps. Without a file the command is remembered and the library is shown; with a
// file the command decides the set and whether to replace or append.
int CPV3SwatchManager::GetFromCollectionForCommand(uint32_t command, gCFRef* file)
{
    if (!file) {
        // These ids lie above the int32_t range, so 3001000185 is stored as -1293967111. Cast back
        // to uint32_t before comparing; -1 stands for no pending command.
        m_nPendingCommand = int32_t(command);
        return ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->ExecuteCommand(kCmdShowLibrary, 0, this,
                                                                                    ECommandOrigin::kUser)
                                        : int(kErrNone);
    }
    m_nPendingCommand = -1;
    // The first pair replaces and the second appends, with the global set first in each. So
    // 3001000188 appends the file to the document set.
    switch (command) {
    case 3001000185u:
    case 3001000186u:
        return LoadSwatches(command == 3001000185u ? kGlobal : kDocument, file, 1);
    case 3001000187u:
    case 3001000188u:
        return LoadSwatches(command == 3001000187u ? kGlobal : kDocument, file, 0);
    default:
        return kErrNone;
    }
}

int CPV3SwatchManager::SaveSwatchesToCollection(int set)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui || !m_pCollection || SwatchCount(set) == 0)
        return kErrNone;
    // The request lives on this stack frame and travels as a number holding its address, so it
    // must not be used after ExecuteCommand returns.
    CPV4AddToCategorySetup request;
    request.m_nLocationID = kLocation;
    // SaveToLibraryFile reads the set number back from this field.
    request.m_nRequestID = uint32_t(set);
    request.m_csPrompt = AppString(kStrSaveToLibrary);
    request.m_csExtension = AppString(kStrSuffix);
    request.m_pCategories = m_pCollection.get();
    return ui->ExecuteCommand(kCmdShowAddToCategory, int64_t(intptr_t(&request)), this, ECommandOrigin::kUser);
}

// A request for another location, an unknown set, or a file outside the library's categories ends
// with kErrNone and nothing written.
int CPV3SwatchManager::SaveToLibraryFile(const CPV4AddToCategorySetup& request, const gCFRef& file)
{
    const int set = int(request.m_nRequestID);
    if (!m_pCollection || request.m_nLocationID != kLocation || !SwatchArray(set))
        return kErrNone;
    CPV3ResourceCategory* category = CategoryHolding(*m_pCollection, file);
    if (!category)
        return kErrNone;
    // SaveSwatches takes a changeable reference, so it gets a copy. Passing null there would open
    // the file choice.
    gCFRef target = file;
    if (const int rc = SaveSwatches(set, &target))
        return rc;
    // The category's contents are set up again only after a successful save, when the file is in
    // place.
    return category->InitialiseCategoryContents(0);
}

int CPV3SwatchManager::AddSwatchFile(int32_t categoryID)
{
    return ImportIntoCategory(m_pCollection.get(), categoryID,
                              SCategoryImport{kLocation, &IsObjectValid, kStrNotAdded, kStrFileDamaged,
                                              kDataCategoryChanged, nullptr});
}

// Reading and persisting both get their path here, so they agree on the file. Without the name
// text there is no path, and the call fails.
int CPV3SwatchManager::GlobalSwatchFile(gCFRef& file)
{
    gCFolderRef prefs;
    if (const int rc = CPV3FileLocationManager::GetPictovaPrefsFolder(&prefs))
        return rc;
    const gCString name = AppString(kStrGlobalFile);
    if (IsMissingText(name))
        return kErrFileNotFound;
    return prefs.GetFileRef(name, file);
}

int CPV3SwatchManager::ReadPersistedGlobalSwatches()
{
    // The older place: a preferences record holding a whole swatch file.
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CPV3PersistencyManager* prefs = ui ? ui->Preferences() : nullptr;
    gCMemFile legacy;
    if (prefs && prefs->GetPersistedData(kPrefLegacyBlock, &legacy) == kErrNone && legacy.Length() > 0)
        return LoadSwatchesFromStream(kGlobal, &legacy, 1, nullptr);
    gCFRef file;
    // A missing file is no error: the global set simply stays as it is.
    if (GlobalSwatchFile(file) != kErrNone || !gCFileIO::Verify(file))
        return kErrNone;
    gCMemFile bytes;
    const int rc = LoadWhole(file, bytes);
    // A file that cannot be read stays as it is: the set is kept empty, and
    // nothing is written over the file until the user changes the set.
    if (rc || LoadSwatchesFromStream(kGlobal, &bytes, 1, nullptr) != kErrNone) {
        // PersistGlobalSwatches looks at this flag, so that an empty set does not delete a file
        // that merely could not be read.
        m_fGlobalFileUnread = 1;
        return rc ? rc : int(kErrInvalidFile);
    }
    return kErrNone;
}

// A filled set is written out. An empty one deletes the file, so that removed swatches do not
// return on the next read.
int CPV3SwatchManager::PersistGlobalSwatches()
{
    gCFRef file;
    if (const int rc = GlobalSwatchFile(file))
        return rc;
    if (m_aGlobal.GetSize() > 0) {
        gCMemFile bytes;
        int rc = WriteSwatchFile(bytes, m_aGlobal);
        if (!rc)
            rc = gCFileIO::SaveMemFile(&bytes, &file);
        return rc;
    }
    if (m_fGlobalFileUnread || !gCFileIO::Verify(file))
        return kErrNone;
    return gCFileIO::FileDelete(file);
}
