/*
 * Keeps the list of files that make up one category of a collection, drawn from an installed or
 * user folder (m_pFolder) and its counterpart in the user's library (m_pSynonym).
 * InitialiseCategory supplies the collection and folders without reading them; the lookups by
 * index, name or reference read them on first use, guarded by m_fContentsValid. A listing is
 * filtered by the collection's own validity test and then sorted. New files go into the user's
 * counterpart, which is made on demand, and installed files can be copied there too. Pointers
 * handed out stay owned by the category.
 */
#include "collections/CPV3ResourceCategory.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "collections/CPV3ResourceCollection.h"
#include <algorithm>

namespace {

// Both ends are tried, which gives 997 numbered names before GenerateUniqueReference gives up.
constexpr int kFirstUniqueNumber = 2, kLastUniqueNumber = 998;

bool SameFolder(const gCFolderRef& a, const gCFolderRef& b)
{
    return a.Reference() == b.Reference();
}

// The listed files of a folder, as owned references.
std::vector<std::unique_ptr<gCFRef>> FilesOf(gCFolderRef& folder, int* pResult = nullptr)
{
    gCArray<gCFRef*> files;
    gCArray<gCFolderRef*> folders;
    const int rc = gCFileIO::GetDirectoryContents(folder, &files, &folders);
    // The listing hands over its references as plain pointers. The folders are not wanted and are
    // deleted at once; the files pass into unique_ptrs below. This happens whatever the result
    // code, so a partial listing is kept and nothing leaks.
    for (int i = 0; i < folders.GetSize(); ++i)
        delete folders[i];
    std::vector<std::unique_ptr<gCFRef>> owned;
    for (int i = 0; i < files.GetSize(); ++i)
        owned.emplace_back(files[i]);
    if (pResult)
        *pResult = rc;
    return owned;
}

} // namespace

// Takes the next number from the shared counter, so a newly made category has its own UID. Clone
// later replaces it with the source's.
CPV3ResourceCategory::CPV3ResourceCategory(int fIsFolderCategory)
    : m_nUID(m_nNextUID++), m_fIsFolderCategory(fIsFolderCategory ? 1 : 0)
{
}

CPV3ResourceCategory::~CPV3ResourceCategory() = default;

// A folder category needs its folder, while the synonym may be null and be made later by
// CategorySynonym. Both folders are taken over even on refusal, in which case they are destroyed
// and the members stay unchanged.
int CPV3ResourceCategory::InitialiseCategory(CPV3ResourceCollection* pCollection, std::unique_ptr<gCFolderRef> folder,
                                             std::unique_ptr<gCFolderRef> synonym)
{
    if (!pCollection || (!folder && m_fIsFolderCategory))
        return kErrBadParam;
    m_pCollection = pCollection;
    m_pFolder = std::move(folder);
    m_pSynonym = std::move(synonym);
    return kErrNone;
}

// Appends without clearing, filtering or sorting; InitialiseCategoryContents does all three around
// it.
void CPV3ResourceCategory::ListFolderFiles(gCFolderRef& folder)
{
    for (std::unique_ptr<gCFRef>& file : FilesOf(folder))
        m_aObjects.push_back(std::move(file));
}

// Without a collection, a file that exists and can be opened for reading is enough.
bool CPV3ResourceCategory::Acceptable(gCFRef& ref) const
{
    if (!ref.Exists())
        return false;
    gCFile file;
    if (file.Open(&ref, kOpenReadOnly) != kErrNone)
        return false;
    return !m_pCollection || m_pCollection->IsObjectValid(&file, &ref) != 0;
}

// By file name ignoring case, names that differ only in case by their exact
// text; each name is lowered once, not at every comparison.
void CPV3ResourceCategory::SortObjects()
{
    struct SKeyed {
        gCString lowered;
        gCString name;
        std::unique_ptr<gCFRef> ref;
    };
    std::vector<SKeyed> keyed;
    keyed.reserve(m_aObjects.size());
    for (std::unique_ptr<gCFRef>& ref : m_aObjects) {
        // Braces evaluate from left to right, so both names are read before the reference is moved
        // out of the list. The entries must not be null here.
        SKeyed entry{ref->FullName(), ref->FullName(), std::move(ref)};
        entry.lowered.ToLower();
        keyed.push_back(std::move(entry));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const SKeyed& a, const SKeyed& b) {
        const int order = gCString::CompareLowered(a.lowered, b.lowered);
        // "Ink" and "ink" are equal once lowered, so their exact text decides and "Ink" comes
        // first, as capital letters have the smaller codes. This keeps the order independent of
        // how the folder was listed.
        return order != 0 ? order < 0 : a.name.Utf8() < b.name.Utf8();
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_aObjects[i] = std::move(keyed[i].ref);
}

// Throws the old list away and reads the folders again, so pointers and indices obtained earlier
// no longer hold. A category that is not a folder category is left as it is.
int CPV3ResourceCategory::InitialiseCategoryContents(int fAnnounce)
{
    if (!m_fIsFolderCategory)
        return kErrNone;
    ClearCategoryContents();
    const gCFolderRef* user = m_pCollection ? m_pCollection->UserFolder() : nullptr;
    // m_pFolder is listed only while there is no synonym and only if it lies in the user's
    // library. An installed category therefore shows nothing until it has a synonym, and with one
    // it shows the synonym's files alone.
    if (!m_pSynonym && m_pFolder && user && m_pFolder->IsInside(user))
        ListFolderFiles(*m_pFolder);
    if (m_pSynonym)
        ListFolderFiles(*m_pSynonym);
    // Must come before the sort, which dereferences each entry.
    std::erase_if(m_aObjects, [this](const std::unique_ptr<gCFRef>& ref) { return !ref || !Acceptable(*ref); });
    SortObjects();
    // Set before the announcement, so that a receiver asking for the objects gets this list and
    // does not start another reading.
    m_fContentsValid = 1;
    if (fAnnounce)
        (void)gCCmdTarget::SetBackboneData(CPV3ResourceCollection::kDataShowCategory, this, m_nUID);
    return kErrNone;
}

// Leaves m_fContentsValid alone: a list that was valid stays empty until
// InitialiseCategoryContents is called, as EnsureContents will not refill it.
void CPV3ResourceCategory::ClearCategoryContents()
{
    m_aObjects.clear();
}

// Tests only that the files still exist, without opening them again. The remaining order is kept,
// but later indices move down.
void CPV3ResourceCategory::CullInvalidContents()
{
    std::erase_if(m_aObjects, [](const std::unique_ptr<gCFRef>& ref) { return !ref || !ref->Exists(); });
}

void CPV3ResourceCategory::EnsureContents()
{
    if (!m_fContentsValid)
        (void)InitialiseCategoryContents(0);
}

int CPV3ResourceCategory::ObjectCount()
{
    EnsureContents();
    return int(m_aObjects.size());
}

// Any index outside the list gives null, including the -1 of a failed search, which
// ObjectFileByName relies on. The pointer lasts only until its entry is removed or the list is
// rebuilt.
gCFRef* CPV3ResourceCategory::ObjectFileByIndex(int nIndex)
{
    EnsureContents();
    return nIndex >= 0 && nIndex < int(m_aObjects.size()) ? m_aObjects[size_t(nIndex)].get() : nullptr;
}

gCFRef* CPV3ResourceCategory::ObjectFileByName(const gCString& name)
{
    return ObjectFileByIndex(ObjectIndexByName(name));
}

// Ignores case and returns the first match in list order, or -1.
int CPV3ResourceCategory::ObjectIndexByName(const gCString& name)
{
    EnsureContents();
    for (size_t i = 0; i < m_aObjects.size(); ++i)
        if (gCString::CompareStringsNoCase(m_aObjects[i]->FileName(), name) == 0)
            return int(i);
    return -1;
}

int CPV3ResourceCategory::ObjectIndexByReference(const gCString& reference)
{
    EnsureContents();
    for (size_t i = 0; i < m_aObjects.size(); ++i)
        if (m_aObjects[i]->FileReference() == reference)
            return int(i);
    return -1;
}

// Takes the reference over; if it is refused or already listed, it is destroyed. A file already
// listed counts as success and keeps its old place.
int CPV3ResourceCategory::AddObject(std::unique_ptr<gCFRef> ref, int nIndex)
{
    if (!ref)
        return kErrBadParam;
    if (!ref->Exists())
        return kErrBadParam;
    {
        gCFile file;
        if (file.Open(ref.get(), kOpenReadOnly) != kErrNone)
            return kErrBadParam;
        if (m_pCollection && !m_pCollection->IsObjectValid(&file, ref.get()))
            return kErrBadParam;
    }
    // Listed first, so that the new entry goes where it was asked to; a
    // file is never listed twice.
    EnsureContents();
    if (ObjectIndexByReference(ref->FileReference()) >= 0)
        return kErrNone;
    const int count = int(m_aObjects.size());
    // With 5 objects, -1 and 9 both give 5, the end, and -7 gives 0. The list is not sorted again,
    // so the place lasts only until the next full listing.
    const int at = nIndex == -1 ? count : std::clamp(nIndex, 0, count);
    m_aObjects.insert(m_aObjects.begin() + at, std::move(ref));
    return kErrNone;
}

// Fills target with the file's place in the user's folder and copies it there. The category's list
// is not changed, so the caller has to add the file or list the category again.
int CPV3ResourceCategory::CopyFileIn(gCFRef& file, gCFRef& target)
{
    gCFolderRef* folder = CategorySynonym(1);
    if (!folder || !folder->Exists() || folder->GetFileRef(file.FullName(), target) != kErrNone ||
        gCFileIO::FileCopy(file, target, 1) != kErrNone)
        return kErrFileReadWrite;
    return kErrNone;
}

// Removes the entry from the list and leaves the file on disk. It does not read the folders first,
// so the index must come from a list already read.
int CPV3ResourceCategory::DeleteObjectByIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(m_aObjects.size()))
        return kErrBadParam;
    m_aObjects.erase(m_aObjects.begin() + nIndex);
    return kErrNone;
}

gCString CPV3ResourceCategory::CategoryName() const
{
    if (m_pFolder)
        return m_pFolder->Name();
    return m_pSynonym ? m_pSynonym->Name() : gCString();
}

// Copies the reference into a folder object of its own, so the caller keeps pFolder, then lists
// the category again from the new place without an announcement.
int CPV3ResourceCategory::SetSynonym(const gCFolderRef* pFolder)
{
    if (!pFolder)
        return kErrBadParam;
    m_pSynonym = std::make_unique<gCFolderRef>();
    (void)m_pSynonym->SetReference(pFolder->Reference());
    return InitialiseCategoryContents(0);
}

// Gives the user's folder for this category. A synonym already set is returned whatever fCreate
// says, and is made again on disk if it has gone; fCreate only governs working out a new one.
gCFolderRef* CPV3ResourceCategory::CategorySynonym(int fCreate)
{
    if (m_pSynonym) {
        if (!m_pSynonym->Exists())
            (void)m_pSynonym->Create();
        return m_pSynonym.get();
    }
    const gCFolderRef* user = m_pCollection ? m_pCollection->UserFolder() : nullptr;
    const gCFolderRef* app = m_pCollection ? m_pCollection->AppFolder() : nullptr;
    if (!fCreate || !user || !m_pFolder)
        return nullptr;
    auto synonym = std::make_unique<gCFolderRef>(*user);
    // The application's folder itself corresponds to the user's folder itself. Any other folder
    // corresponds to the child of the same name, so an installed "Inks" maps to "Inks" in the
    // user's folder.
    if (!(app && SameFolder(*m_pFolder, *app))) {
        user->GetChildFolder(m_pFolder->Name(), *synonym);
        if (!synonym->IsValid())
            return nullptr;
        // m_pSynonym stays null in this case, so InitialiseCategoryContents goes on listing
        // m_pFolder.
        if (SameFolder(*synonym, *m_pFolder)) {
            // The category already lives in the user's library.
            if (!m_pFolder->Exists())
                (void)m_pFolder->Create();
            return m_pFolder.get();
        }
    }
    // Stored only once the folder exists, so after a failure the next call tries again.
    if (!synonym->Exists() && synonym->Create() != kErrNone)
        return nullptr;
    m_pSynonym = std::move(synonym);
    return m_pSynonym.get();
}

// Compares the object's parent folder with the two folders of the category and gives the one that
// matches, or null when the file lies somewhere else.
gCFolderRef* CPV3ResourceCategory::FolderForObject(int nIndex)
{
    const gCFRef* object = ObjectFileByIndex(nIndex);
    if (!object)
        return nullptr;
    gCFolderRef parent;
    (void)object->GetParentDirectory(parent);
    for (gCFolderRef* folder : {m_pFolder.get(), m_pSynonym.get()})
        if (folder && SameFolder(*folder, parent))
            return folder;
    return nullptr;
}

// Returns kErrNone when the name is free as it stands, kErrHandled when pRef was changed to a free
// name, and kErrCreateObject when none was found, leaving pRef unchanged.
int CPV3ResourceCategory::GenerateUniqueReference(gCFRef* pRef)
{
    if (!pRef || !pRef->Exists())
        return kErrNone;
    const gCString name = pRef->FileName();
    for (int number = kFirstUniqueNumber; number <= kLastUniqueNumber; ++number) {
        gCFRef candidate(*pRef);
        // Each try starts from the original name, so "Pen" becomes "Pen 2", then "Pen 3", and not
        // "Pen 2 3".
        if (candidate.SetName(name + TextOf(u" ") + number) != kErrNone)
            return kErrCreateObject;
        if (!candidate.Exists()) {
            *pRef = candidate;
            return kErrHandled;
        }
    }
    return kErrCreateObject;
}

// Copies installed files into the user's folder, first working out and setting that folder if
// there is none. A category without a synonym that lies outside the application's folder has
// nothing to install and returns kErrNone.
int CPV3ResourceCategory::InstallDefaultItems(int fAnnounce)
{
    const gCFolderRef* app = m_pCollection ? m_pCollection->AppFolder() : nullptr;
    const gCFolderRef* user = m_pCollection ? m_pCollection->UserFolder() : nullptr;
    if (!m_pSynonym) {
        if (!m_pFolder)
            return kErrBadParam;
        if (!app || !m_pFolder->IsInside(app))
            return kErrNone;
        if (!user)
            return kErrCreateObject;
        gCFolderRef synonym;
        user->GetChildFolder(m_pFolder->Name(), synonym);
        if (SameFolder(*m_pFolder, *app))
            synonym = *user;
        if (!synonym.IsValid() || (!synonym.Exists() && synonym.Create() != kErrNone))
            return kErrCreateObject;
        (void)SetSynonym(&synonym);
    }
    if (!m_pSynonym->Exists())
        (void)m_pSynonym->Create();
    if (!m_pFolder || !m_pSynonym->Exists())
        return kErrBadParam;
    int rc = kErrNone;
    // The listing sets rc before the first pass, but it is tested only after the loop, so files
    // that were listed are copied even if the listing failed part of the way.
    for (std::unique_ptr<gCFRef>& file : FilesOf(*m_pFolder, &rc)) {
        gCFRef target;
        // A file already in the user's folder is kept, so installing again does not overwrite the
        // user's version.
        if (m_pSynonym->GetFileRef(file->FullName(), target) == kErrNone && !target.Exists())
            (void)gCFileIO::FileCopy(*file, target, 1);
    }
    // An installed folder that is not there has nothing to install.
    if (rc != kErrNone && rc != kErrFileNotFound)
        return rc;
    // Needed even after SetSynonym, which listed the folder before these files were copied in.
    return InitialiseCategoryContents(fAnnounce);
}

// Makes separate copies of the folders and file references, so neither category depends on the
// other's lifetime. The UID is shared on purpose of lookup: the same number finds this category in
// pCollection as finds the source in its own.
int CPV3ResourceCategory::Clone(CPV3ResourceCollection* pCollection, const CPV3ResourceCategory& source)
{
    m_nUID = source.m_nUID;
    m_pCollection = pCollection;
    m_pFolder = source.m_pFolder ? std::make_unique<gCFolderRef>(*source.m_pFolder) : nullptr;
    m_pSynonym = source.m_pSynonym ? std::make_unique<gCFolderRef>(*source.m_pSynonym) : nullptr;
    m_aObjects.clear();
    for (const std::unique_ptr<gCFRef>& object : source.m_aObjects)
        m_aObjects.push_back(std::make_unique<gCFRef>(*object));
    m_fIsFolderCategory = source.m_fIsFolderCategory;
    // Copied along with the objects, so a source not yet read gives a copy that reads its folders
    // on first use.
    m_fContentsValid = source.m_fContentsValid;
    return kErrNone;
}
