#pragma once
#include "app/CCollabContact.h"
#include "base/gCString.h"
#include <cstdint>

class CImage;
class CImageBase;
class gCFRef;
class gCFolderRef;
struct CCollabAsset;

// The files of a friend's chat assets, beside its chat log: under the
// friend's folder, "Files", then "Received" or "Sent", then a folder by the
// asset's kind, each asset's file and its preview "<name>.thumb.jpg". Names
// that came from a peer become one safe path component, so no asset file
// ever lies outside its folder.
class CCollabChatFiles {
public:
    static constexpr int64_t kMaxNameUnits = 200;

    // The name as one path component: no separator, control character or
    // leading dot, at most kMaxNameUnits units; "Asset" for nothing left.
    static gCString SafeFileName(const gCString& name);
    // The file of that name for an asset of the kind, sent or received,
    // in the contact's folders; with `unique`, a name no file has yet in
    // folders that are then made. 0, or the folder's or the lookup's code.
    static int GetAssetFRef(const CCollabContact& contact, int received, const gCString& name, uint32_t kind,
                            gCFRef& file, int unique);
    // The same for an asset record, sent or received as it is, by its
    // name, or by its file's name when it has no name.
    static int GetAssetFRef(const CCollabContact& contact, const CCollabAsset& asset, gCFRef& file, int unique);
    // The folder of the files received from the contact (not made here):
    // 0, or the contact folder's or the path's code.
    static int ReceivedFolder(const CCollabContact& contact, gCFolderRef& folder);
    // The asset's preview file: its file without suffix and ".thumb.jpg".
    static gCString ThumbnailPath(const gCFRef& file);
    // Stores the asset's data (or copies its file) under a new name in the
    // contact's folders, and the preview beside it when given; `file` gets
    // the path used. kErrBadParam for an asset of ours with nothing to
    // store; the lookup's code; else 0.
    static int CopyAssetToContactHistory(const CCollabContact& contact, CCollabAsset& asset, CImageBase* preview,
                                         gCFRef& file);
    // A received asset's file copied where the user chooses (the pictures
    // folder offered with `pictures`, else the documents folder, under its
    // one-component name), never over a file: 0, also when the user
    // cancels; kErrFileReadWrite without that folder or when the chooser
    // fails; else the copy's code.
    static int SaveReceivedAsset(const CCollabAsset& asset, int pictures);
    // Reads a chat log line into the entry, finding an asset entry's file
    // and preview: ParseLogEntry's code, the lookup's code, else 0.
    static int ParseLogEntry(const CCollabContact& contact, CCollabContact::CChatEntry& entry, const gCString& line);
};
