/*
 * Builds the category list of a resource library from two folder roots and answers lookups on it.
 * A rescan lists the application root's subfolders, lets the owner's procedure add more, pairs
 * user folders with them by name and makes a CPV3ResourceCategory of each folder that remains.
 * Scanning is lazy: the non-const lookups call EnsureLists first, while the const ones search the
 * list as it stands. The collection owns its categories and a rescan destroys them, so category
 * and object pointers handed out earlier must not be kept across one.
 */
#include "collections/CPV3ResourceCollection.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCFileIO.h"
#include "ui/ZER3AVAzoride.h"
#include "text/CTextList.h"
#include <algorithm>

namespace {

using FolderList = std::vector<std::unique_ptr<gCFolderRef>>;

bool SameName(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) == 0;
}

// The subfolders of a folder in a fixed order: by name ignoring case, then
// exactly. False when the folder cannot be listed.
bool ListSubfolders(gCFolderRef& folder, FolderList& out)
{
    if (!folder.Exists())
        return false;
    gCArray<gCFolderRef*> folders;
    // The listing hands over raw pointers. They go into owning pointers before rc is looked at, so
    // a listing that fails halfway still frees what it delivered.
    const int rc = gCFileIO::GetDirectoryContents(folder, nullptr, &folders);
    FolderList listed;
    for (int i = 0; i < folders.GetSize(); ++i)
        listed.emplace_back(folders[i]);
    if (rc)
        return false;
    // The exact comparison settles names that differ only in case, so "Pens" comes before "pens"
    // whatever order the disk gives. UpdateCategoryLists relies on this: the first of two such
    // twins wins.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        const int order = gCString::CompareStringsNoCase(a->Name(), b->Name());
        return order != 0 ? order < 0 : a->Name().Utf8() < b->Name().Utf8();
    });
    // Appends, so folders already in the caller's list keep their places in front. On failure out
    // is left untouched.
    for (auto& sub : listed)
        out.push_back(std::move(sub));
    return true;
}

std::unique_ptr<gCFolderRef> CopyOf(const gCFolderRef& folder)
{
    return std::make_unique<gCFolderRef>(folder);
}

} // namespace

// The favourites category gets its back pointer here and no folders, which is allowed because it
// was made with the folder flag 0.
CPV3ResourceCollection::CPV3ResourceCollection() : m_nUID(m_nNextUID++)
{
    (void)m_Favourites.InitialiseCategory(this, nullptr, nullptr);
}

CPV3ResourceCollection::~CPV3ResourceCollection() = default;

// The owner's procedures should be set before this is called with fScan, because the scan already
// asks the special category procedure for folders.
int CPV3ResourceCollection::SetupCollection(int32_t nCollectionID, gCCmdTarget* pOwner, const gCFolderRef* pAppFolder,
                                            const gCFolderRef* pUserFolder, int fScan, int32_t nPersistencyID)
{
    if (!pOwner || !pAppFolder || !pUserFolder)
        return kErrBadParam;
    m_nCollectionID = nCollectionID;
    m_pOwner = pOwner;
    m_nPersistencyID = nPersistencyID;
    m_pAppFolder = CopyOf(*pAppFolder);
    m_pUserFolder = CopyOf(*pUserFolder);
    // The application's library is installed content: it is only read.
    if (m_pUserFolder->IsValid() && !m_pUserFolder->Exists())
        (void)m_pUserFolder->Create();
    // Comes after the user root is made, so the scan finds it on disk. Without fScan the first
    // lookup that calls EnsureLists does the scan.
    if (fScan)
        (void)UpdateCategoryLists();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    (void)ReadPersistencyData(ui ? ui->Preferences() : nullptr);
    return kErrNone;
}

// Without a validity procedure the answer is 0, so no file is accepted.
int CPV3ResourceCollection::IsObjectValid(gCFile* pFile, gCFRef* pRef) const
{
    return m_pValidityProc ? m_pValidityProc(pFile, pRef) : 0;
}

// The procedure edits the list itself and may leave null entries, which the rescan skips. Its
// return code is dropped.
int CPV3ResourceCollection::AddSpecialCategories(FolderList& folders)
{
    if (m_pSpecialCategoryProc)
        (void)m_pSpecialCategoryProc(folders);
    return kErrNone;
}

// A qsort-style comparison: the arguments point to list elements that are themselves category
// pointers. A null first against a real second gives -1, two nulls give 0. The third argument is
// not used.
int CPV3ResourceCollection::CategoryAlphaSortProc(const void* pFirst, const void* pSecond, unsigned long long)
{
    const auto* first = pFirst ? *static_cast<const CPV3ResourceCategory* const*>(pFirst) : nullptr;
    const auto* second = pSecond ? *static_cast<const CPV3ResourceCategory* const*>(pSecond) : nullptr;
    if (!first || !second)
        return first ? 1 : second ? -1 : 0;
    return gCString::CompareStringsNoCase(first->CategoryName(), second->CategoryName());
}

// Categories are made anew and so take new UIDs; a UID remembered from before a rescan no longer
// finds its category. The resulting order is the application root, its subfolders by name, the
// owner's special folders, then folders found only on the user side.
int CPV3ResourceCollection::UpdateCategoryLists()
{
    ClearCategoryLists();
    // Favourites are not rebuilt by a scan; they only lose the entries whose files are gone.
    m_Favourites.CullInvalidContents();
    FolderList folders;
    if (m_pAppFolder && m_fRootIsCategory)
        folders.push_back(CopyOf(*m_pAppFolder));
    // No installed content at all is an empty application library; one that
    // cannot be listed leaves the collection without categories.
    if (m_pAppFolder && m_pAppFolder->Exists() && !ListSubfolders(*m_pAppFolder, folders))
        return kErrNone;
    (void)AddSpecialCategories(folders);
    // Runs parallel to folders: synonyms[i] is the user twin of folders[i], or null. It is sized
    // after the special categories are in, and from here on both lists must grow together.
    FolderList synonyms(folders.size());
    if (m_pUserFolder && m_pUserFolder->IsValid() && m_pUserFolder->Exists()) {
        // The user root itself is paired only when it bears the name of a listed folder, normally
        // the application root at index 0. Otherwise its own files belong to no category.
        if (m_fRootIsCategory)
            for (size_t i = 0; i < folders.size(); ++i)
                if (folders[i] && SameName(folders[i]->Name(), m_pUserFolder->Name())) {
                    synonyms[i] = CopyOf(*m_pUserFolder);
                    break;
                }
        FolderList user;
        (void)ListSubfolders(*m_pUserFolder, user);
        // A user folder joins the application folder of its name; a second
        // twin of a name, in any case, is ignored.
        const size_t installed = folders.size();
        for (auto& sub : user) {
            const auto twin = std::find_if(folders.begin(), folders.end(),
                                           [&](const auto& f) { return f && SameName(f->Name(), sub->Name()); });
            // Entries from index installed upwards came from the user root and must not get a
            // twin. With three installed folders, a user "Pens" is added at 3; a following "pens"
            // finds index 3, which is not below 3, and is dropped.
            const size_t at = size_t(twin - folders.begin());
            if (twin == folders.end()) {
                folders.push_back(std::move(sub));
                synonyms.emplace_back();
            } else if (at < installed && !synonyms[at]) {
                synonyms[at] = std::move(sub);
            }
        }
    }
    for (size_t i = 0; i < folders.size(); ++i) {
        if (!folders[i])
            continue;
        // A category that refuses its folders is left out, and the others are still listed.
        auto category = std::make_unique<CPV3ResourceCategory>(1);
        if (category->InitialiseCategory(this, std::move(folders[i]), std::move(synonyms[i])) == kErrNone)
            m_aCategories.push_back(std::move(category));
    }
    m_fListsValid = 1;
    return kErrNone;
}

// Leaves m_fListsValid alone, so after a completed scan a cleared list stays empty until
// UpdateCategoryLists is called.
void CPV3ResourceCollection::ClearCategoryLists()
{
    m_aCategories.clear();
}

void CPV3ResourceCollection::EnsureLists()
{
    if (!m_fListsValid)
        (void)UpdateCategoryLists();
}

int CPV3ResourceCollection::CategoryCount()
{
    EnsureLists();
    return int(m_aCategories.size());
}

// The collection keeps ownership; an index outside the list gives null, which CategoryByName uses
// for a name that is not found.
CPV3ResourceCategory* CPV3ResourceCollection::CategoryByIndex(int nIndex)
{
    EnsureLists();
    return nIndex >= 0 && nIndex < int(m_aCategories.size()) ? m_aCategories[size_t(nIndex)].get() : nullptr;
}

gCString CPV3ResourceCollection::CategoryNameByIndex(int nIndex)
{
    const CPV3ResourceCategory* category = CategoryByIndex(nIndex);
    return category ? category->CategoryName() : gCString();
}

CPV3ResourceCategory* CPV3ResourceCollection::CategoryByName(const gCString& name)
{
    EnsureLists();
    return CategoryByIndex(CategoryIndexByName(name));
}

gCFRef* CPV3ResourceCollection::ItemByUID(int32_t nCategoryUID, int nIndex)
{
    // Needed here because CategoryByUID searches without scanning.
    EnsureLists();
    CPV3ResourceCategory* category = CategoryByUID(nCategoryUID);
    return category ? category->ObjectFileByIndex(nIndex) : nullptr;
}

// Adds at most one object per category, the first match there, and does not empty found
// beforehand.
int CPV3ResourceCollection::FindItemsWithName(const gCString& name, std::vector<gCFRef*>& found)
{
    EnsureLists();
    for (auto& category : m_aCategories)
        if (gCFRef* object = category->ObjectFileByName(name))
            found.push_back(object);
    return kErrNone;
}

int CPV3ResourceCollection::ObjectCount()
{
    EnsureLists();
    int count = 0;
    for (auto& category : m_aCategories)
        count += category->ObjectCount();
    return count;
}

// Does not scan, so a caller that may come before the first scan must call EnsureLists itself.
int CPV3ResourceCollection::CategoryIndexByName(const gCString& name) const
{
    for (size_t i = 0; i < m_aCategories.size(); ++i)
        if (SameName(m_aCategories[i]->CategoryName(), name))
            return int(i);
    return -1;
}

int32_t CPV3ResourceCollection::CategoryUIDByName(const gCString& name) const
{
    const int index = CategoryIndexByName(name);
    return index < 0 ? -1 : m_aCategories[size_t(index)]->UID();
}

int CPV3ResourceCollection::CategoryIndexByUID(int32_t nUID) const
{
    for (size_t i = 0; i < m_aCategories.size(); ++i)
        if (m_aCategories[i]->UID() == nUID)
            return int(i);
    return -1;
}

CPV3ResourceCategory* CPV3ResourceCollection::CategoryByUID(int32_t nUID) const
{
    const int index = CategoryIndexByUID(nUID);
    return index < 0 ? nullptr : m_aCategories[size_t(index)].get();
}

// Judges by the file's parent folder alone and does not check that the file is listed. An exact
// match with either folder of a category comes first; failing that, a category with the parent's
// name is taken, so a file in some other "Inks" folder still leads to category "Inks".
CPV3ResourceCategory* CPV3ResourceCollection::CategoryContainingItem(const gCString& reference)
{
    gCFRef file(reference);
    gCFolderRef parent;
    if (!file.IsValid() || file.GetParentDirectory(parent) != kErrNone || !parent.IsValid())
        return nullptr;
    EnsureLists();
    for (auto& category : m_aCategories)
        for (const gCFolderRef* folder : {category->Folder(), category->Synonym()})
            if (folder && folder->Reference() == parent.Reference())
                return category.get();
    return CategoryByName(parent.Name());
}

int CPV3ResourceCollection::IsFolderInCollection(const gCFolderRef* pFolder)
{
    if (!pFolder)
        return 0;
    EnsureLists();
    for (auto& category : m_aCategories) {
        // The 0 keeps a mere question from naming a user folder for an application-only category.
        const gCFolderRef* synonym = category->CategorySynonym(0);
        if ((category->Folder() && category->Folder()->Reference() == pFolder->Reference()) ||
            (synonym && synonym->Reference() == pFolder->Reference()))
            return 1;
    }
    return 0;
}

// The favourites title is refused before the owner is asked; without a procedure every other name
// passes.
int CPV3ResourceCollection::IsCategoryNameValid(const gCString& name) const
{
    if (SameName(name, AppString(kStrFavourites)))
        return 0;
    return m_pCategoryNameValidProc ? m_pCategoryNameValidProc(name) : 1;
}

int CPV3ResourceCollection::AddCategory(gCString name, int fAnnounce)
{
    // A typed name names one folder in the user's library, never a path.
    if (name.FindOneOf(TextOf(u"/\\")) >= 0 || name == TextOf(u".") || name == TextOf(u".."))
        return kErrBadParam;
    (void)name.Replace('.', ' ');
    (void)name.Replace(':', '-');
    EnsureLists();
    // Looks up the cleaned name, the one the folder will bear: "Ink 1.5" is searched as "Ink 1 5".
    CPV3ResourceCategory* existing = CategoryByName(name);
    if (!m_pUserFolder || !m_pUserFolder->IsValid())
        return kErrNone;
    // Catches names that cleaning has emptied: "..." passes the path test above but is now three
    // blanks.
    if (name.GetTrim(TextOf(u" ")).IsEmpty())
        return kErrBadParam;
    // A refused name still returns 0, so callers cannot take 0 as proof that a category was made.
    if (!IsCategoryNameValid(name)) {
        if (fAnnounce && existing)
            Announce(existing->UID());
        return kErrNone;
    }
    gCFolderRef folder;
    m_pUserFolder->GetChildFolder(name, folder);
    if (!folder.IsValid())
        return kErrBadParam;
    // A folder already on disk is not added to the list here; if no category has its name, it
    // appears with the next rescan.
    if (folder.Exists()) {
        if (fAnnounce && existing)
            Announce(existing->UID());
        return kErrNone;
    }
    if (const int rc = folder.Create())
        return rc;
    // An application category of this name takes the new folder as its user side, which keeps one
    // category per name.
    if (existing) {
        (void)existing->SetSynonym(&folder);
    } else {
        auto category = std::make_unique<CPV3ResourceCategory>(1);
        (void)category->InitialiseCategory(this, CopyOf(folder), nullptr);
        // The plain pointer is taken before the move and stays good, since moving the owning
        // pointer does not move the category.
        existing = category.get();
        // Goes to the end of the list; its place by name comes with the next rescan.
        m_aCategories.push_back(std::move(category));
    }
    if (fAnnounce)
        Announce(existing->UID());
    return kErrNone;
}

void CPV3ResourceCollection::Announce(int32_t nUID)
{
    (void)gCCmdTarget::SetBackboneData(kDataShowCategory, this, nUID);
}

// For one category the caller gets its result and announcement. For all of them nothing is
// announced and single failures do not stop the rest or show in the result.
int CPV3ResourceCollection::InstallDefaultItems(int32_t nCategoryUID, int fAnnounce)
{
    EnsureLists();
    if (nCategoryUID >= 0) {
        CPV3ResourceCategory* category = CategoryByUID(nCategoryUID);
        return category ? category->InstallDefaultItems(fAnnounce) : int(kErrBadParam);
    }
    for (auto& category : m_aCategories)
        (void)category->InstallDefaultItems(0);
    return kErrNone;
}

// The clone takes over the source's UID, and its categories keep theirs, so a UID taken from the
// source finds the counterpart here. A null source changes nothing and returns 0.
int CPV3ResourceCollection::Clone(const CPV3ResourceCollection* pSource)
{
    if (!pSource)
        return kErrNone;
    m_nCollectionID = pSource->m_nCollectionID;
    m_nUID = pSource->m_nUID;
    m_pOwner = pSource->m_pOwner;
    m_pAppFolder = pSource->m_pAppFolder ? CopyOf(*pSource->m_pAppFolder) : nullptr;
    m_pUserFolder = pSource->m_pUserFolder ? CopyOf(*pSource->m_pUserFolder) : nullptr;
    m_fRootIsCategory = pSource->m_fRootIsCategory;
    // Copied along with the categories, so a clone of a scanned collection does not rescan and
    // lose the shared UIDs.
    m_fListsValid = pSource->m_fListsValid;
    (void)m_Favourites.Clone(this, pSource->m_Favourites);
    m_nPersistencyID = pSource->m_nPersistencyID;
    m_aCategories.clear();
    for (const auto& source : pSource->m_aCategories) {
        auto category = std::make_unique<CPV3ResourceCategory>(1);
        (void)category->Clone(this, *source);
        m_aCategories.push_back(std::move(category));
    }
    m_pValidityProc = pSource->m_pValidityProc;
    m_pSpecialCategoryProc = pSource->m_pSpecialCategoryProc;
    m_pSelectItemProc = pSource->m_pSelectItemProc;
    m_pCategoryNameValidProc = pSource->m_pCategoryNameValidProc;
    // The source's submenus stay the source's: a clone registers its own.
    m_sLastCategory = pSource->m_sLastCategory;
    m_sLastItem = pSource->m_sLastItem;
    m_fAllowDuplicates = pSource->m_fAllowDuplicates;
    return kErrNone;
}
