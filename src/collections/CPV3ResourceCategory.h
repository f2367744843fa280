#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCBaseObject.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gCString.h"

class CPV3ResourceCollection;

// One category of a resource collection: a folder of the application's
// (read-only) library and its twin in the user's library, or a folder of the
// user's library alone. Its objects are the files of the user side that the
// collection accepts, in name order ignoring case. The favourites list of a
// collection is a category without folders. Names are matched ignoring case;
// files are always acted on by their exact paths.
class CPV3ResourceCategory : public gCBaseObject {
public:
    // The next category's id; every category made anywhere takes one.
    static inline int32_t m_nNextUID = 1000;

    explicit CPV3ResourceCategory(int fIsFolderCategory);
    virtual ~CPV3ResourceCategory();
    CPV3ResourceCategory(const CPV3ResourceCategory&) = delete;
    CPV3ResourceCategory& operator=(const CPV3ResourceCategory&) = delete;

    // Takes the folders: 6 without a collection, or without a folder for a
    // folder category.
    int InitialiseCategory(CPV3ResourceCollection* pCollection, std::unique_ptr<gCFolderRef> folder,
                           std::unique_ptr<gCFolderRef> synonym);
    // Lists the user side's accepted files again, sorted; with fAnnounce the
    // panes are asked to show this category. 0.
    int InitialiseCategoryContents(int fAnnounce);
    void ClearCategoryContents();
    // Drops the entries whose files are gone.
    void CullInvalidContents();

    int ObjectCount();
    gCFRef* ObjectFileByIndex(int nIndex);
    // By name without suffix, ignoring case (the first match).
    gCFRef* ObjectFileByName(const gCString& name);
    int ObjectIndexByName(const gCString& name);
    // By the exact full reference; -1 when none.
    int ObjectIndexByReference(const gCString& reference);
    // Takes the reference, also when it is refused (6): it must open for
    // reading and pass the collection's test. -1 appends; other indices are
    // clamped. 0.
    int AddObject(std::unique_ptr<gCFRef> ref, int nIndex);
    // Forgets the entry (the file stays): 0, 6 outside the list.
    int DeleteObjectByIndex(int nIndex);
    // Copies the file into the user side under its own name (a file of that
    // name is replaced); the copy's reference into target: 0, or 16.
    int CopyFileIn(gCFRef& file, gCFRef& target);

    gCString CategoryName() const;
    // The user-side folder becomes that folder (6 for null) and the
    // contents are listed again. 0.
    int SetSynonym(const gCFolderRef* pFolder);
    // The user-side folder, made on disk when missing; with fCreate one is
    // named for an application-only category. Null when there is none.
    gCFolderRef* CategorySynonym(int fCreate);
    // The folder (or synonym) that holds the object, or null.
    gCFolderRef* FolderForObject(int nIndex);
    // Changes the reference to a free name "Name 2", "Name 3" ...: 0 when the
    // file does not exist, 2 when renamed, 24 when 2 to 998 are all taken.
    static int GenerateUniqueReference(gCFRef* pRef);
    // Copies the application folder's files that the user side lacks, never
    // replacing a file: 0, 6 or 24, or the file layer's code.
    int InstallDefaultItems(int fAnnounce);
    // Copies the source's id, folders, objects and flags; the collection
    // becomes the owner.
    int Clone(CPV3ResourceCollection* pCollection, const CPV3ResourceCategory& source);

    int32_t UID() const { return m_nUID; }
    CPV3ResourceCollection* Collection() const { return m_pCollection; }
    gCFolderRef* Folder() const { return m_pFolder.get(); }
    gCFolderRef* Synonym() const { return m_pSynonym.get(); }
    int IsFolderCategory() const { return m_fIsFolderCategory; }
    int ContentsValid() const { return m_fContentsValid; }

private:
    void EnsureContents();
    void ListFolderFiles(gCFolderRef& folder);
    bool Acceptable(gCFRef& ref) const;
    void SortObjects();

    int32_t m_nUID;
    CPV3ResourceCollection* m_pCollection = nullptr; // not owned
    std::unique_ptr<gCFolderRef> m_pFolder;
    std::unique_ptr<gCFolderRef> m_pSynonym;
    std::vector<std::unique_ptr<gCFRef>> m_aObjects;
    int32_t m_fIsFolderCategory;
    int32_t m_fContentsValid = 0;
};
