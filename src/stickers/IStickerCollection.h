#pragma once
#include <cstdint>
#include <memory>

#include "base/gCString.h"

class gCCmdTarget;
class gCFile;
class gCFRef;
class gCFolderRef;
class gCStream;

// The sticker library's resource collection as the sticker manager uses it:
// categories (the sticker folders' subfolders, one UID each) holding sheet
// files. The resource collections above implement it and install its maker;
// without a maker the manager has no collection and its library stays empty.
class IStickerCollection {
public:
    // Whether a file belongs in the collection; what choosing an item of the
    // collection's menus does (the collection, a category UID, an index).
    using ValidityProc = int (*)(gCFile*, gCFRef*);
    using SelectItemProc = int (*)(IStickerCollection*, int32_t, int);
    struct SSetup {
        gCCmdTarget* m_pOwner = nullptr;
        const gCFolderRef* m_pAppFolder = nullptr;
        const gCFolderRef* m_pUserFolder = nullptr;
        int32_t m_nPersistencyID = 0;
        ValidityProc m_pValidity = nullptr;
        SelectItemProc m_pSelectItem = nullptr;
    };
    // A collection set up and listed, or null when its set-up failed.
    using Maker = std::unique_ptr<IStickerCollection> (*)(const SSetup& setup);
    static void InstallMaker(Maker maker);
    // The installed maker's collection; null without a maker.
    static std::unique_ptr<IStickerCollection> Make(const SSetup& setup);

    virtual ~IStickerCollection() = default;
    // Lists the categories and their files again (each category gets a new UID).
    virtual int Rescan() = 0;
    virtual int CategoryCount() = 0;
    virtual int32_t CategoryUID(int index) = 0;
    virtual bool HasCategory(int32_t categoryUID) = 0;
    // The category's name; empty when no category has the UID.
    virtual gCString CategoryName(int32_t categoryUID) = 0;
    virtual int ObjectCount(int32_t categoryUID) = 0;
    // The category's file at the index and the folder holding it; null when
    // there is none.
    virtual gCFRef* Object(int32_t categoryUID, int index) = 0;
    virtual gCFolderRef* ObjectFolder(int32_t categoryUID, int index) = 0;
    // The category's folder in the user's library, made when missing; null
    // when no category has the UID or no folder can be had.
    virtual gCFolderRef* UserFolder(int32_t categoryUID) = 0;
    // The category lists its files again.
    virtual int ReadCategoryContents(int32_t categoryUID) = 0;
    // The UID of the user's category of that name (one folder name), made
    // when there is none; -1 when it cannot be had.
    virtual int32_t CategoryNamed(const gCString& /*name*/) { return -1; }
    virtual int AddFavourite(const gCFRef& file) = 0;
    // The favourites and last choices into the preferences' records.
    virtual int WritePersistencyData(gCStream* stream) = 0;
};
