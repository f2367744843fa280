/*
 * Works out where a chat asset's file and preview lie, and moves bytes in and out of those places.
 * Paths are built in steps: the contact's folder, the fixed parts, the kind's folder, then the
 * cleaned name. Storing an asset and reading its log line back share these steps, so a change to
 * the folder or name rules also changes where files stored earlier are looked for. Nothing is kept
 * between calls.
 */
#include "collab/CCollabChatFiles.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "collab/CCollabContactList.h"
#include "collab/CollabText.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include <memory>

namespace {

bool UnsafeUnit(uint16_t unit)
{
    return unit < 0x20 || unit == 0x7F || unit == u'/' || unit == u'\\' || unit == u':';
}

// The contact's folder of the asset kind, made when missing if `make`.
int FilesFolder(const CCollabContact& contact, int received, gCFolderRef& folder)
{
    if (const int rc = CCollabContactList::ContactFolderOf(contact, folder))
        return rc;
    for (const gCString& part : {CollabText("Files"), CollabText(received ? "Received" : "Sent")})
        if (const int rc = folder.AddFolderToPath(part))
            return rc;
    return kErrNone;
}

int KindFolder(const CCollabContact& contact, int received, uint32_t kind, gCFolderRef& folder, bool make)
{
    if (const int rc = FilesFolder(contact, received, folder))
        return rc;
    if (const int rc = folder.AddFolderToPath(CCollabChatFiles::SafeFileName(CCollabAsset::KindText(kind))))
        return rc;
    // Folders are made just for callers about to write; a plain lookup leaves the disk as it is.
    return make ? gCFileIO::MakeFolder(folder) : int(kErrNone);
}

} // namespace

int CCollabChatFiles::ReceivedFolder(const CCollabContact& contact, gCFolderRef& folder)
{
    return FilesFolder(contact, 1, folder);
}

gCString CCollabChatFiles::SafeFileName(const gCString& name)
{
    gCString safe = name.GetLeft(kMaxNameUnits);
    // Each unit is replaced one for one, so the length holds while the loop runs. This comes
    // before the trimming: "../x" turns into ".._x" and then "_x", while ".." trims to nothing and
    // becomes "Asset".
    for (int64_t i = 0; i < safe.Length(); ++i)
        if (UnsafeUnit(safe.Units()[i]))
            (void)safe.Replace(i, 1, CollabText("_"));
    safe.TrimLeft(CollabText(". \t"));
    safe.TrimRight(CollabText(" \t"));
    return safe.IsEmpty() ? CollabText("Asset") : safe;
}

int CCollabChatFiles::GetAssetFRef(const CCollabContact& contact, int received, const gCString& name, uint32_t kind,
                                   gCFRef& file, int unique)
{
    gCFolderRef folder;
    if (const int rc = KindFolder(contact, received, kind, folder, unique != 0))
        return rc;
    if (const int rc = folder.GetFileRef(SafeFileName(name), file))
        return rc;
    // Without `unique` the path is merely computed, and no file need exist there.
    return unique ? folder.EnsureUniqueFileRef(&file) : int(kErrNone);
}

int CCollabChatFiles::GetAssetFRef(const CCollabContact& contact, const CCollabAsset& asset, gCFRef& file, int unique)
{
    // A received file lies under a name of our own making until it is filed:
    // the asset's name is the one it is known by.
    const gCString name = asset.m_sName.IsEmpty() ? asset.m_cFile.FullName() : asset.m_sName;
    return GetAssetFRef(contact, asset.m_fReceived, name, asset.m_nType, file, unique);
}

gCString CCollabChatFiles::ThumbnailPath(const gCFRef& file)
{
    const gCString path = file.Reference();
    const gCString suffix = file.Suffix();
    // The writer and the reader of previews both take the path from here, which is how a stored
    // preview is found again.
    return path.GetLeft(path.Length() - suffix.Length()) + CollabText(".thumb.jpg");
}

int CCollabChatFiles::CopyAssetToContactHistory(const CCollabContact& contact, CCollabAsset& asset,
                                                CImageBase* preview, gCFRef& file)
{
    if (const int rc = GetAssetFRef(contact, asset, file, 1))
        return rc;
    // Data held in memory goes before the file. A received asset with neither still gets its path
    // and preview, while one of ours is refused.
    if (asset.m_cData.Length() > 0) {
        (void)asset.m_cData.Rewind();
        (void)gCFileIO::SaveMemFile(&asset.m_cData, &file);
    } else if (!asset.m_cFile.Reference().IsEmpty() && asset.m_cFile.Exists()) {
        (void)gCFileIO::FileCopy(asset.m_cFile.Reference(), file.Reference(), 0);
    } else if (!asset.m_fReceived) {
        return kErrBadParam;
    }
    gCMemFile thumb;
    // The preview is encoded in memory first, so a failed encoding leaves no preview file behind.
    if (preview && gCImageIO::WriteImage(thumb, preview, CollabText("JPG"), gCImageIO::m_sDefaultSaveParams) == kErrNone) {
        gCFRef thumbRef(ThumbnailPath(file));
        (void)gCFileIO::SaveMemFile(&thumb, &thumbRef);
    }
    return kErrNone;
}

int CCollabChatFiles::ParseLogEntry(const CCollabContact& contact, CCollabContact::CChatEntry& entry,
                                    const gCString& line)
{
    if (const int rc = entry.ParseLogEntry(line))
        return rc;
    CCollabAsset* asset = entry.m_pAsset.get();
    if (entry.m_nType != CCollabContact::CChatEntry::kAsset || !asset)
        return kErrNone;
    // The log tells outgoing entries and the folders tell received ones, so the flag is turned
    // round here.
    if (const int rc = GetAssetFRef(contact, entry.m_fOutgoing ? 0 : 1, entry.m_sText, asset->m_nType, asset->m_cFile, 0))
        return rc;
    gCFile thumb;
    gCFRef thumbRef(ThumbnailPath(asset->m_cFile));
    // A missing or unreadable preview is no error: the entry stays valid without a picture.
    if (thumb.Open(&thumbRef, kOpenReadOnly) != kErrNone)
        return kErrNone;
    auto preview = std::make_unique<CImage>();
    if (gCImageIO::ReadImage(thumb, *preview, nullptr) == kErrNone) {
        asset->HoldPreview(std::move(preview));
        asset->m_sName = entry.m_sText;
    }
    return kErrNone;
}

int CCollabChatFiles::SaveReceivedAsset(const CCollabAsset& asset, int pictures)
{
    gCFolderRef documents;
    if (const int rc = pictures ? gCFileIO::GetOSUserImagesFolder(&documents)
                                : gCFileIO::GetOSUserDocumentsFolder(&documents))
        return rc;
    if (!documents.Exists())
        return kErrFileReadWrite;
    gCFRef target;
    if (const int rc = documents.GetFileRef(SafeFileName(asset.m_sName), target))
        return rc;
    // The user picks the place; a file that is there already stays as it is.
    const int chosen = gCFileIO::InitSaveFRef(&target, nullptr);
    // Both codes mean the chooser ended without a place to save to, which counts as success.
    if (chosen == kErrHandled || chosen == kErrCancelled)
        return kErrNone;
    if (chosen)
        return kErrFileReadWrite;
    return gCFileIO::FileCopy(asset.m_cFile.Reference(), target.Reference(), 1);
}
