#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCString.h"
#include "collections/CPV3ResourceCategory.h"
#include "framework/gCCmdTarget.h"
#include "ui/CCategoryCatalogue.h"

struct CPV3MenuInfo;
class CPV3PersistencyManager;
class CTextList;
class gCFile;
class gCStream;

// A library of resource files of one kind, kept by category under two roots:
// the application's library (installed content, read-only: never written)
// and the user's library in the data folder. Categories are the roots'
// subfolders, an application folder and a user folder of the same name
// (ignoring case) being one category; the application root may be a
// category itself. The collection also keeps up to 10 favourites, the last
// category and item picked (written to the preferences), offers its
// categories as popup submenus and carries out the file operations on its
// objects. It knows no file format: the owner's validity procedure accepts
// or refuses each file.
class CPV3ResourceCollection : public gCCmdTarget, public CCategoryCatalogue {
public:
    using ValidityProc = int (*)(gCFile*, gCFRef*);
    using SpecialCategoryProc = int (*)(std::vector<std::unique_ptr<gCFolderRef>>&);
    using SelectItemProc = int (*)(CPV3ResourceCollection*, int, int);
    using CategoryNameValidProc = int (*)(gCString);

    // The next collection's id.
    static inline int32_t m_nNextUID = 1000;
    static constexpr int kMaxFavourites = 10;
    // Announcements: a category to show (value: its UID), a new favourite
    // (value: the favourites' count - 1).
    static constexpr int kDataShowCategory = int(0xFF00115F);
    static constexpr int kDataFavouriteAdded = int(0xFF00115E);
    // Records of the persisted block.
    static constexpr int kTagFavourite = 100, kTagLastItem = 101, kTagLastCategory = 102;
    // The favourites group's title, never a category's name; the notice of
    // an unreadable block.
    static constexpr uint32_t kStrFavourites = 3000000348u, kStrPrefsUnreadable = 3000000227u;
    // The clash notices (rename; duplicate or move), their text and button.
    static constexpr uint32_t kStrRenameClash = 3000000682u, kStrCopyClash = 3000000809u,
                              kStrClashText = 3000000683u, kStrOK = 3000000016u;
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u;
    // Collection submenus take their ids from this range, which no menu
    // list, command or item of the program uses, so a menu id never grows
    // into another menu's; their items are the object indices plus
    // kFirstItemID.
    static constexpr uint32_t kFirstSubmenuID = 0x7F100000u, kLastSubmenuID = 0x7F10FFFFu;
    static constexpr int32_t kFirstItemID = 100;

    CPV3ResourceCollection();
    ~CPV3ResourceCollection() override;
    CPV3ResourceCollection(const CPV3ResourceCollection&) = delete;
    CPV3ResourceCollection& operator=(const CPV3ResourceCollection&) = delete;

    // --- Set-up ---
    // 6 without owner or either root. Copies the roots, makes the user root
    // when missing (the application root is only read), lists the categories
    // when asked and reads the persisted block. 0.
    int SetupCollection(int32_t nCollectionID, gCCmdTarget* pOwner, const gCFolderRef* pAppFolder,
                        const gCFolderRef* pUserFolder, int fScan, int32_t nPersistencyID);
    virtual void SetValidityProc(ValidityProc proc) { m_pValidityProc = proc; }
    virtual void SetSpecialCategoryProc(SpecialCategoryProc proc) { m_pSpecialCategoryProc = proc; }
    virtual void SetSelectItemProc(SelectItemProc proc) { m_pSelectItemProc = proc; }
    virtual void SetCategoryNameValidProc(CategoryNameValidProc proc) { m_pCategoryNameValidProc = proc; }
    void SetRootIsCategory(int flag) { m_fRootIsCategory = flag; }
    void SetAllowDuplicates(int flag) { m_fAllowDuplicates = flag; }
    int IsObjectValid(gCFile* pFile, gCFRef* pRef) const;
    int AddSpecialCategories(std::vector<std::unique_ptr<gCFolderRef>>& folders);
    // Names ignoring case; null entries first.
    static int CategoryAlphaSortProc(const void* pFirst, const void* pSecond, unsigned long long);

    // --- Categories ---
    int UpdateCategoryLists();
    int RescanCollection() { return UpdateCategoryLists(); }
    void ClearCategoryLists();
    int CategoryCount();
    CPV3ResourceCategory* CategoryByIndex(int nIndex);
    gCString CategoryNameByIndex(int nIndex);
    CPV3ResourceCategory* CategoryByName(const gCString& name);
    gCFRef* ItemByUID(int32_t nCategoryUID, int nIndex);
    // Appends every category's object whose name matches (not owned).
    int FindItemsWithName(const gCString& name, std::vector<gCFRef*>& found);
    int ObjectCount();
    // These search the list as it stands.
    int CategoryIndexByName(const gCString& name) const;
    int32_t CategoryUIDByName(const gCString& name) const;
    int CategoryIndexByUID(int32_t nUID) const;
    CPV3ResourceCategory* CategoryByUID(int32_t nUID) const;
    CPV3ResourceCategory* CategoryContainingItem(const gCString& reference);
    int IsFolderInCollection(const gCFolderRef* pFolder);
    // Adds a category folder in the user root. A name holding a path
    // separator, or that is "." or "..", is refused (6); otherwise full
    // stops become blanks and colons hyphens. 0 also when the name is
    // refused by the owner or the folder exists.
    int AddCategory(gCString name, int fAnnounce);
    int IsCategoryNameValid(const gCString& name) const;
    // Copies installed items into the user side: one category by UID, every
    // category for a negative UID.
    int InstallDefaultItems(int32_t nCategoryUID, int fAnnounce);
    int Clone(const CPV3ResourceCollection* pSource);

    // --- Favourites and the last selection ---
    int AddFavourite(const gCFRef* pRef, int fAnnounce);
    CPV3ResourceCategory& Favourites() { return m_Favourites; }
    int SelectItem(int32_t nCategoryUID, int nIndex);
    int UpdateSelectedItemData(int32_t nCategoryUID, int nIndex);
    int UpdateSelectedItemData(int32_t nCategoryUID, const gCFRef* pRef);
    void ClearSelectedItemData(int fKeepCategory);
    void SetLastCategoryByUID(int32_t nUID);
    void SetLastCategoryByName(const gCString& name);
    const gCString& LastCategory() const { return m_sLastCategory; }
    const gCString& LastItem() const { return m_sLastItem; }

    // --- Popup menu ---
    // Appends a separator when the menu's list has items and does not end
    // with one, then one submenu per category that has objects: 0, or 6
    // without a list.
    int GenerateCollectionMenu(CPV3MenuInfo& info);
    void ClearCollectionMenus();
    // A choice in one of the submenus: SelectItem's answer, or 6 when the
    // menu is not one of them. The submenus stay until cleared.
    int SelectMenuItem(uint32_t menuID, uint32_t itemID);
    // The category UID a submenu stands for, or -1.
    int32_t CategoryUIDForMenu(uint32_t menuID) const;

    // --- Preferences ---
    int WritePersistencyData(gCStream* pStream);
    int ReadPersistencyData(CPV3PersistencyManager* pPrefs);
    // The records of a block read back (exposed for the preferences reader's
    // fuzzing): 0, or 2 when the block is damaged.
    int ReadPersistencyBlock(gCStream& block);

    // --- File operations ---
    int IsInstalledItem(const gCFRef* pRef) const;
    int DeleteResourceObject(int32_t nCategoryUID, int nIndex);
    int RenameResourceObject(int32_t nCategoryUID, int nIndex, const gCString& newName);
    int DuplicateResourceObject(int32_t nCategoryUID, int nIndex, gCFRef target);
    int MoveResourceObject(int32_t nSourceUID, int nIndex, gCFRef target, int32_t nDestinationUID);
    int CopyObjectToCollection(const gCFRef* pSource, gCFRef target, int32_t nCategoryUID);

    // --- The categories as the add-to-category dialog offers them ---
    int CatalogueCount() override { return CategoryCount(); }
    int32_t CatalogueUID(int index) override;
    gCString CatalogueName(int index) override { return CategoryNameByIndex(index); }
    int CatalogueFolder(int32_t uid, gCFolderRef& folder) override;
    int CatalogueHasItem(int32_t uid, const gCString& name) override;
    gCString CatalogueLastCategory() override { return m_sLastCategory; }
    void CatalogueSetLastCategory(const gCString& name) override { SetLastCategoryByName(name); }
    int CatalogueAddCategory(const gCString& name) override { return AddCategory(name, 1); }

    // --- Kinds, and exchange with the contacts of live collaboration ---
    // The kind of nothing; the records of an asset stream; the backbone data
    // that hands a CCollabAsset to the collaboration module.
    static constexpr uint32_t kNoKind = 0x2D2D2D2Du;
    static constexpr int kTagType = 0x74797065, kTagFile = 0x66696C65, kTagCustomID = 0x5F636964,
                         kTagData = 0x64617461;
    static constexpr int kDataSendAsset = int(0xFF001287);
    // The most bytes a resource file travels with, the longest name it may
    // arrive under, and the custom ids (the tools' commands) that may place
    // a received tool preset.
    static constexpr long long kMaxAssetBytes = 64ll << 20;
    static constexpr int64_t kMaxReceivedNameLength = 255;
    static constexpr int64_t kFirstToolCommand = 3001000054, kLastToolCommand = 3001000078;
    static uint32_t AssetTypeFromResourceType(uint32_t kind);
    static uint32_t ResourceTypeFromAssetType(uint32_t assetType);
    static int32_t PanelIDForResourceType(uint32_t kind);
    static int32_t PanelIDForCoreAssetType(uint32_t assetType);
    // The kind's folder name among a contact's received files; empty for no kind.
    static gCString RootFolderForResourceType(uint32_t kind);
    // 1 when a received name is one plain file name (no separator, colon,
    // control character, leading dot) with a suffix of the kind's files.
    static int IsReceivedNameAcceptable(uint32_t kind, const gCString& name);
    // 0 and nothing for contact 0; 6 without a file or when no contact of
    // that id is known (no live collaboration); else the write's or the
    // collaboration module's answer.
    static int SendResourceToFriend(uint32_t kind, const gCFRef* file, uint32_t contactID, int64_t customID);
    // The records 'type', 'file', '_cid' (not for -1) and 'data' from the
    // stream's start: 0, 6 without file or stream, or the first failure.
    static int WriteResourceObjectToAssetStream(uint32_t kind, const gCFRef* file, gCStream* stream,
                                                int64_t customID);
    // The kind, name (trimmed of blanks) and custom id (-1 when absent):
    // 0, 6 without a stream, 16 for a record header or length that does not
    // fit, 24 for a value that cannot be read.
    static int ReadBaseObjectDataFromAssetStream(gCStream* stream, uint32_t& kind, gCString& name,
                                                 int64_t& customID);
    // The 'data' record's bytes become the new file target (never replacing
    // one: kErrFileExists): 0 also without a 'data' record.
    static int CreateObjectFileFromAssetStream(gCStream* stream, const gCFRef& target);
    // Files a received stream among the contact's received files, in its
    // kind's folder (a tool preset in its tool's folder) under a free name.
    static int ResourceArrivedFromFriend(uint32_t contactID, gCStream* stream);
    // A resource a friend sent is filed among the friend's when the user
    // takes it from the chat, never on arrival.
    static void InstallLayer();

    // --- Fields ---
    int32_t CollectionID() const { return m_nCollectionID; }
    int32_t UID() const { return m_nUID; }
    gCCmdTarget* Owner() const { return m_pOwner; }
    gCFolderRef* AppFolder() const { return m_pAppFolder.get(); }
    gCFolderRef* UserFolder() const { return m_pUserFolder.get(); }
    int RootIsCategory() const { return m_fRootIsCategory; }
    int ListsValid() const { return m_fListsValid; }
    int32_t PersistencyID() const { return m_nPersistencyID; }
    int AllowDuplicates() const { return m_fAllowDuplicates; }
    ValidityProc Validity() const { return m_pValidityProc; }

private:
    static int ReceivedFileFolder(uint32_t contactID, uint32_t kind, int64_t customID, gCFolderRef& folder);
    void EnsureLists();
    void Announce(int32_t nUID);
    int ShowClashNotice(uint32_t questionID);
    CPV3ResourceCategory* ObjectOf(int32_t nCategoryUID, int nIndex, gCFRef*& pRef);

    struct SRegisteredMenu {
        uint32_t nMenuID;
        int32_t nCategoryUID;
        std::unique_ptr<CTextList> pList;
    };

    int32_t m_nCollectionID = -1;
    int32_t m_nUID;
    gCCmdTarget* m_pOwner = nullptr; // not owned
    std::unique_ptr<gCFolderRef> m_pAppFolder;
    std::unique_ptr<gCFolderRef> m_pUserFolder;
    int32_t m_fRootIsCategory = 1;
    int32_t m_fListsValid = 0;
    std::vector<std::unique_ptr<CPV3ResourceCategory>> m_aCategories;
    CPV3ResourceCategory m_Favourites{0};
    int32_t m_nPersistencyID = -1;
    ValidityProc m_pValidityProc = nullptr;
    SpecialCategoryProc m_pSpecialCategoryProc = nullptr;
    SelectItemProc m_pSelectItemProc = nullptr;
    CategoryNameValidProc m_pCategoryNameValidProc = nullptr;
    std::vector<SRegisteredMenu> m_aCollectionMenus;
    gCString m_sLastCategory;
    gCString m_sLastItem;
    int32_t m_fAllowDuplicates = 1;
};
