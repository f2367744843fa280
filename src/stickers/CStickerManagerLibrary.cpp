// The sticker library: the sheet files of the sticker collection's
// categories, read as far as their headers, and the files the user adds
// to, renames in and deletes from the collection.
#include "stickers/CStickerManager.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCProgress.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "stickers/IStickerPrompts.h"

#include <algorithm>

namespace {

// A folder of the path, or an unknown folder for an empty path.
gCFolderRef FolderOf(const std::string& path)
{
    gCFolderRef folder;
    gCString text;
    // CopyStringUtf8 returns nonzero on failure, in which case the folder stays unset, just as for
    // an empty path.
    if (!path.empty() && !text.CopyStringUtf8(path))
        (void)folder.SetReference(text);
    return folder;
}

// The sheet header of a file: 0; 16 (reported) when it does not open or is
// no sheet file, unless quiet.
int ReadHeaderOf(gCFRef& file, CStickerSheet::CFileHeaderInfo& header, uint32_t notOpened)
{
    gCFile opened;
    // The caller picks the message for a file that does not open, so showing a sheet and adding
    // one can word it differently.
    if (opened.Open(&file, kOpenReadOnly) != kErrNone) {
        ReportError(kErrFileReadWrite, AppString(notOpened));
        return kErrFileReadWrite;
    }
    const int rc = CStickerSheet::ReadDiskFileHeaderInfo(opened, header);
    // The header hands its thumbnail over as a raw pointer. Taking it here frees it on both
    // returns below, and clearing the field keeps the caller from seeing a freed picture.
    std::unique_ptr<CImage> thumbnail(header.m_pThumbnail);
    header.m_pThumbnail = nullptr;
    if (rc != kErrNone) {
        ReportError(kErrFileReadWrite, AppString(CStickerManager::kStrNotASheet));
        return kErrFileReadWrite;
    }
    return kErrNone;
}

// Linux file names differ by case: only the same text names the same file.
bool SameFile(const gCFRef& a, const gCFRef& b) { return a.FileReference() == b.FileReference(); }

} // namespace

// Can be null even after a scan, because PopulateCategoryLists reports a missing folder but still
// returns kErrNone.
IStickerCollection* CStickerManager::Collection()
{
    EnsureScanned();
    return m_pCollection.get();
}

// Rebuilds the library from the collection's files. Sheets still in a pool are moved to Hold
// first, so pointers to them stay valid, while clear() destroys the others.
int CStickerManager::ScanForStickerSheets()
{
    gCProgress progress(100, gCString(), gCProgress::kBar);
    bool fKept = false;
    for (auto& sheet : m_aLibrary)
        if (InAnyPool(sheet.get())) {
            fKept = true;
            Hold(std::move(sheet));
        }
    m_aLibrary.clear();
    (void)PopulateCategoryLists();
    // Set whether or not a collection could be made, and before the files are read.
    m_fScanned = 1;
    // A file that cannot be read is passed over, so one bad sheet does not end the scan.
    if (IStickerCollection* collection = m_pCollection.get())
        for (int c = 0; c < collection->CategoryCount(); ++c) {
            const int32_t uid = collection->CategoryUID(c);
            for (int i = 0; i < collection->ObjectCount(uid); ++i)
                (void)AddStickerSheetFile(collection->Object(uid, i), collection->ObjectFolder(uid, i));
        }
    // Sent only after the new library is complete, and only when at least one old sheet had to be
    // held.
    if (fKept)
        (void)SetBackboneData(int(kDataSheetsKept), nullptr, 0);
    return kErrNone;
}

int CStickerManager::PopulateCategoryLists()
{
    // The collection is made once; later calls rescan the same object, so pointers to it survive a
    // new scan.
    if (m_pCollection)
        return m_pCollection->Rescan();
    gCFolderRef app = FolderOf(m_sAppFolder), user = FolderOf(m_sUserFolder);
    // With m_fOwnFolders set, the two folders built from the member paths are used as they are and
    // the location manager is not asked.
    if (!m_fOwnFolders && (CPV3FileLocationManager::GetAppFolderForID(kFileLocation, &app, 0) != kErrNone ||
                           CPV3FileLocationManager::GetUserFolderForID(kFileLocation, &user, 1) != kErrNone)) {
        ReportError(kErrCreateObject, AppString(kStrNoFolder));
        return kErrNone;
    }
    IStickerCollection::SSetup setup;
    setup.m_pOwner = this;
    // Both folder pointers refer to locals, so they hold good only while Make runs.
    setup.m_pAppFolder = &app;
    setup.m_pUserFolder = &user;
    setup.m_nPersistencyID = kPersistencyID;
    setup.m_pValidity = &IsObjectValid;
    setup.m_pSelectItem = &SelectCollectionItem;
    m_pCollection = IStickerCollection::Make(setup);
    return kErrNone;
}

// Reads just the header and leaves the stickers themselves to a later LoadSheet. The sheet joins
// the library only after all checks pass, so a failure leaves the library as it was.
int CStickerManager::AddStickerSheetFile(const gCFRef* file, const gCFolderRef* folder)
{
    if (!file || !folder)
        return kErrBadParam;
    auto sheet = std::make_unique<CStickerSheet>();
    sheet->File() = *file;
    gCFile opened;
    if (const int rc = opened.Open(&sheet->File(), kOpenReadOnly))
        return rc;
    CStickerSheet::CFileHeaderInfo info;
    const int rc = CStickerSheet::ReadDiskFileHeaderInfo(opened, info);
    (void)opened.Close();
    // Owned before the checks below, so a rejected file frees its thumbnail as well.
    std::unique_ptr<CImage> thumbnail(info.m_pThumbnail);
    if (rc || info.m_szSize.x < 1 || info.m_szSize.y < 1)
        return kErrFileReadWrite;
    // A second sheet with the same ID is announced but still added, so IDs in the library need not
    // be unique.
    if (std::any_of(m_aLibrary.begin(), m_aLibrary.end(), [&](const auto& s) { return s->ID() == info.m_ID; }))
        (void)SetUIData(int(kDataDuplicateSheet), this, 0);
    sheet->SetCategory(folder->Name());
    sheet->SetFileName(file->FullName());
    sheet->SetID(info.m_ID);
    sheet->SetSize(info.m_szSize);
    sheet->SetThumbnail(thumbnail.release());
    m_aLibrary.push_back(std::move(sheet));
    // The library must own the sheet before its pointer is given out. Later growth of the vector
    // moves the owning pointers, not the sheets, so the address stays good.
    ReplaceInPools(m_aLibrary.back().get());
    return kErrNone;
}

// Handed to the collection as its validity check. It looks only at how the file starts, so a file
// that passes can still fail in AddStickerSheetFile.
int CStickerManager::IsObjectValid(gCFile* file, gCFRef*)
{
    return file && CStickerSheet::StartsWithHeader(*file) ? 1 : 0;
}

// Finds the sheet by the ID in the file's header, not by its path. Without prompts nothing is
// shown, yet the file still becomes a favourite.
int CStickerManager::ShowSheetOfFile(const gCFRef& item)
{
    gCFRef file(item);
    CStickerSheet::CFileHeaderInfo header;
    if (ReadHeaderOf(file, header, kStrNotOpened) != kErrNone)
        return kErrFileReadWrite;
    IStickerPrompts* ui = Prompts();
    if (ui && ui->ShowFloatingSheet(header.m_ID) != kErrNone) {
        // A file added since the library was read: read it again.
        (void)ScanForStickerSheets();
        (void)ui->ShowFloatingSheet(header.m_ID);
    }
    if (m_pCollection)
        (void)m_pCollection->AddFavourite(item);
    return kErrNone;
}

int CStickerManager::SelectCollectionItem(IStickerCollection* collection, int32_t categoryUID, int index)
{
    // ShowSheetOfFile may rescan the collection this pointer comes from, so it is given a copy of
    // the reference below.
    const gCFRef* file = collection ? collection->Object(categoryUID, index) : nullptr;
    // Used as a plain callback without an object, hence the lookup of the current manager.
    CStickerManager* manager = Current();
    if (!file || !manager)
        return kErrBadParam;
    (void)manager->ShowSheetOfFile(gCFRef(*file));
    return kErrNone;
}

int CStickerManager::AddNewStickerSheet(int32_t categoryUID)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrNone;
    gCFRef chosen;
    const int rc = locations->GetFileReferenceForID(kFileLocation, 1, &chosen, gCString(), 0);
    // Two results end without a message here: success, whose overload reports its own failures,
    // and kErrHandled.
    if (rc == kErrNone)
        (void)AddNewStickerSheet(categoryUID, chosen, 0);
    else if (rc != kErrHandled)
        ReportError(kErrFileReadWrite, AppString(kStrNotAdded));
    return kErrNone;
}

int CStickerManager::AddNewStickerSheet(int32_t categoryUID, gCFRef& file, int quiet)
{
    CStickerSheet::CFileHeaderInfo header;
    // The header is checked before anything is copied, so a file that is no sheet does not reach
    // the user's folder.
    if (ReadHeaderOf(file, header, kStrNotAdded) != kErrNone)
        return kErrNone;
    IStickerCollection* collection = Collection();
    if (!collection || !collection->HasCategory(categoryUID))
        return kErrCreateObject;
    const int rc = CopyIntoCategory(categoryUID, file);
    // The quiet flag silences only the clash of names: with it set, kErrFileExists passes
    // unreported while a failed copy is still shown. Either way the caller gets kErrNone.
    if (rc != kErrNone && !(quiet && rc == kErrFileExists))
        ReportError(kErrFileReadWrite, AppString(kStrNotAdded));
    return kErrNone;
}

// The copy of a sheet file into the category's folder of the user's
// library, never over a file of its name (kErrFileExists), read into the
// library: 0 or the failure.
int CStickerManager::CopyIntoCategory(int32_t categoryUID, gCFRef& file)
{
    // Uses m_pCollection unchecked, so the caller must have obtained a collection first, as
    // AddNewStickerSheet does.
    gCFolderRef* target = m_pCollection->UserFolder(categoryUID);
    if (!target || !target->Exists())
        return kErrFileReadWrite;
    gCFRef copy(target->Reference() + file.FullName());
    if (copy.Exists())
        return kErrFileExists;
    if (gCFileIO::FileCopy(file, *target, 1) != kErrNone || !gCFileIO::Verify(copy))
        return kErrFileReadWrite;
    // The library takes the sheet first, then the category is read again, and the interface hears
    // of it last, when both already know the file.
    if (const int rc = AddStickerSheetFile(&copy, target))
        return rc;
    (void)m_pCollection->ReadCategoryContents(categoryUID);
    (void)SetUIData(int(kDataCategoryFilled), this, categoryUID);
    return kErrNone;
}

// Gives end() when no sheet has the file. The iterator lasts only until m_aLibrary next changes,
// for instance by a scan.
std::vector<std::unique_ptr<CStickerSheet>>::iterator CStickerManager::LibrarySheetOfFile(const gCFRef& file)
{
    EnsureScanned();
    return std::find_if(m_aLibrary.begin(), m_aLibrary.end(),
                        [&](const auto& sheet) { return SameFile(sheet->File(), file); });
}

int CStickerManager::RenameStickerSheet(const gCFRef* file, const gCString& newName)
{
    if (!file)
        return kErrNone;
    // Every entry with this file is renamed, and the shown name is read back from the reference,
    // so it changes only where SetName succeeded.
    for (auto& sheet : m_aLibrary)
        if (SameFile(sheet->File(), *file) && sheet->File().SetName(newName) == kErrNone)
            sheet->SetFileName(sheet->File().FullName());
    return kErrNone;
}

int CStickerManager::DeleteStickerSheet(const gCFRef* file)
{
    if (!file)
        return kErrNone;
    const auto sheet = LibrarySheetOfFile(*file);
    if (sheet == m_aLibrary.end())
        return kErrNone;
    // A sheet in a pool is moved to Hold, and the erase then removes just the emptied entry; any
    // other sheet is destroyed by the erase. The file on disk is not touched here.
    if (InAnyPool(sheet->get()))
        Hold(std::move(*sheet));
    m_aLibrary.erase(sheet);
    return kErrNone;
}
