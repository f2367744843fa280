/*
 * Shows the brush bitmap collection as tiles and imports the tips of a brush file into the
 * category on the page. The menu command asks for a file, reads its brushes, gives them names and
 * passes the list to ProcessImportedBrushHeads. A list sent by another part of the program as
 * kDataImportedHeads enters at that same method, so both routes write files and refresh the page
 * alike.
 */
#include "collections/CPV5BrushBitmapPane.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "collections/CImageLibraryManager.h"
#include "collections/CPV3ResourceCategory.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"

CPV5BrushBitmapPane::CPV5BrushBitmapPane() : CImageTilePane(kLayout) {}

CPV3ResourceCollection* CPV5BrushBitmapPane::Collection()
{
    CPV5BrushBitmapManager* manager = CPV5BrushBitmapManager::Current();
    return manager ? manager->Collection() : nullptr;
}

int CPV5BrushBitmapPane::AddToCategory(int group)
{
    CPV5BrushBitmapManager* manager = CPV5BrushBitmapManager::Current();
    return manager ? manager->AddBrushBitmap(group) : int(kErrNone);
}

int CPV5BrushBitmapPane::HandleLocalTitlebarMenuItem(int itemID)
{
    // The command id is above INT_MAX and so arrives negative, 3001000294 as -1293967002; the cast
    // restores it. The item counts as handled even if the import fails, since ImportPSBrushFile
    // reports its own errors.
    if (uint32_t(itemID) != kCmdImportPSBrush)
        return kErrNone;
    (void)ImportPSBrushFile();
    return kErrHandled;
}

int CPV5BrushBitmapPane::ImportPSBrushFile()
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    gCFRef chosen;
    const int rc = locations ? locations->GetFileReferenceForID(CPV5BrushBitmapManager::kLibrary.nLocation, 1,
                                                                &chosen, gCString(), 0)
                             : int(kErrFileNotFound);
    // This answer from the file request ends the import quietly, with no error shown.
    if (rc == kErrHandled)
        return kErrNone;
    gCFile file;
    CPSBrushImport::BrushList brushes;
    // rc is tested first, so a reference that was not obtained is never opened. A read that fails
    // part way still counts if it gave some brushes; only a failure with an empty list is
    // reported.
    if (rc || file.Open(&chosen, kOpenReadOnly) != kErrNone ||
        (CPSBrushImport::GetBrushList(file, brushes) != kErrNone && brushes.empty())) {
        ReportError(kErrFileReadWrite, AppString(kStrNotRead));
        return kErrFileReadWrite;
    }
    (void)CPSBrushImport::FixDefaultNames(brushes, chosen.FileName());
    (void)ProcessImportedBrushHeads(brushes);
    return kErrNone;
}

int CPV5BrushBitmapPane::ProcessImportedBrushHeads(const CPSBrushImport::BrushList& brushes)
{
    // The user's side of the category: the application's is only read.
    CPV3ResourceCollection* collection = Collection();
    CPV3ResourceCategory* category = collection ? collection->CategoryByUID(DisplayedGroup()) : nullptr;
    gCFolderRef* synonym = category ? category->CategorySynonym(1) : nullptr;
    // Without an existing folder for the user's side nothing is written and the page is not
    // refreshed.
    if (!synonym || !synonym->Exists())
        return 0;
    gCFolderRef& folder = *synonym;
    int written = 0;
    for (const CPSBrushImport::CPSBrushStruct& brush : brushes) {
        // A brush that has no valid image, or whose file cannot be made, is passed over and the
        // rest go on.
        if (!brush.m_pImage || !brush.m_pImage->IsValid())
            continue;
        gCString name = brush.m_sName.IsEmpty() ? AppString(kStrUntitled) : brush.m_sName;
        name = name + TextOf(u".png");
        gCFRef file;
        if (folder.GetFileRef(name, file) != kErrNone || folder.EnsureUniqueFileRef(&file) != kErrNone)
            continue;
        gCFile out;
        if (out.Open(&file, kOpenWriteNew) != kErrNone ||
            gCImageIO::WriteImage(out, brush.m_pImage.get(), TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams) !=
                kErrNone)
            continue;
        ++written;
    }
    (void)category->InitialiseCategoryContents(1);
    (void)SelectGroup(DisplayedGroup(), 1);
    // The category is read again before its group is selected, so the page is built from the new
    // files. This happens even when nothing was written.
    return written;
}

int CPV5BrushBitmapPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    if (id == kDataImportedHeads) {
        // The list's address comes in the size argument; data is not used.
        if (const auto* brushes = reinterpret_cast<const CPSBrushImport::BrushList*>(intptr_t(size)))
            (void)ProcessImportedBrushHeads(*brushes);
        return kErrNone;
    }
    return CImageTilePane::ProcessLocalData(id, data, size, set);
}
