/*
 * Applies a received asset by its kind. UseFile loads the file into memory and passes the bytes to
 * Use, which prefers a registered user for the kind and otherwise handles selections and stencils
 * itself. Sticker sheets take a separate path that works from the file and the sticker library.
 * Errors are passed on as codes, and each step runs only if the one before it succeeded.
 */
#include "collab/CCollabAssetUse.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"
#include "collab/CCollabChatFiles.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "framework/gCCmdTarget.h"
#include "stickers/CStickerManager.h"
#include "stickers/IStickerCollection.h"
#include "tools/CSelectionUtils.h"

namespace {

// UI data: a stencil's block becomes a new stencil (the stream, the block's length).
constexpr int kDataStencilFromStream = int(0xFF0010B5);

} // namespace

int CCollabAssetUse::Load(const gCFRef& file, gCMemFile& bytes)
{
    gCFile opened;
    if (const int rc = opened.Open(const_cast<gCFRef*>(&file), kOpenReadOnly))
        return rc;
    // The length is tested before loading, so an oversized file is never read into memory.
    const int rc = opened.Length() <= kMaxBytes ? gCFileIO::LoadMemFile(bytes, &opened) : int(kErrInvalidFile);
    (void)opened.Close();
    // Readers start at the current position, so the bytes are rewound once loaded.
    return rc ? rc : bytes.Rewind();
}

int CCollabAssetUse::Use(uint32_t kind, gCStream& bytes, const gCFRef& file, int32_t friendID)
{
    // A registered user is asked before the active painting is looked up, so its kinds do not
    // depend on one being open.
    if (const CCollabAsset::UseProc use = CCollabAsset::User(kind))
        return use(bytes, file, friendID);
    CDocument* document = CDocumentManager::RegisteredActive();
    if (kind != CCollabAsset::kSelection && kind != CCollabAsset::kStencil)
        return kErrNotImplemented;
    if (!document)
        return kErrBadParam;
    if (kind == CCollabAsset::kSelection)
        return UseSelection(&document->Canvas(), bytes);
    // Only the bytes from the current position on belong to the stencil; an empty rest is refused
    // before anything is sent.
    const int64_t length = bytes.Length() - bytes.GetFilePos();
    if (length <= 0)
        return kErrInvalidFile;
    const int rc = gCCmdTarget::SetUIData(kDataStencilFromStream, &bytes, length);
    // The receiver reports success as kErrHandled, which callers here expect as kErrNone. Other
    // codes pass through unchanged.
    return rc == kErrHandled ? int(kErrNone) : rc;
}

int CCollabAssetUse::UseFile(uint32_t kind, const gCFRef& file, int32_t friendID)
{
    gCMemFile bytes;
    if (const int rc = Load(file, bytes))
        return rc;
    return Use(kind, bytes, file, friendID);
}

int CCollabAssetUse::UseSelection(CCanvas* canvas, gCStream& bytes)
{
    if (!canvas)
        return kErrBadParam;
    return CSelectionUtils::SetSelectionFromFile(canvas, bytes);
}

gCString CCollabAssetUse::StickerCategoryName(const gCString& friendName)
{
    gCString name = CCollabChatFiles::SafeFileName(friendName.IsEmpty() ? TextOf(u"Unknown") : friendName);
    // The library's own rule for a category's folder.
    (void)name.Replace('.', ' ');
    (void)name.Replace(':', '-');
    return name;
}

int CCollabAssetUse::UseStickerSheet(const gCFRef& file, const gCString& friendName)
{
    CStickerManager* manager = CStickerManager::Current();
    IStickerCollection* library = manager ? manager->Collection() : nullptr;
    if (!library)
        return kErrFileReadWrite;
    {
        gCFile opened;
        CStickerSheet::CFileHeaderInfo header;
        // The header is read before the category is requested, so a file that is no sheet returns
        // without touching the library.
        const int rc = opened.Open(const_cast<gCFRef*>(&file), kOpenReadOnly)
                           ? int(kErrFileReadWrite)
                           : CStickerSheet::ReadDiskFileHeaderInfo(opened, header);
        // The thumbnail belongs to this function once the header is read and is not needed, so it
        // is freed before the result is tested, on success and failure alike.
        delete header.m_pThumbnail;
        if (rc)
            return kErrFileReadWrite;
    }
    const int32_t category = library->CategoryNamed(StickerCategoryName(friendName));
    if (category < 0)
        return kErrFileReadWrite;
    gCFRef copy(file);
    if (const int rc = manager->AddNewStickerSheet(category, copy, 1))
        return rc;
    // Showing looks the sheet up by its file, so the sheet must have been added first.
    return manager->ShowSheetOfFile(file);
}
