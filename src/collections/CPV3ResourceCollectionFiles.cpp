// Deleting, renaming, duplicating, moving and copying a category's files: the
// file on disk and the category's list change together. Installed items
// (the application's library) are never deleted or moved, and no operation
// replaces an existing file.
#include "collections/CPV3ResourceCollection.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "canvas/CUICommandHost.h"
#include "ui/CPV3YesNoDialogSetup.h"

// Carries out the file operations on a category's items and keeps disk and list in step. ObjectOf
// turns a category UID and an index into the category and its stored reference; the disk is
// changed first, and the list follows only if that worked, so a failed operation leaves the entry
// as it was. Rename, duplicate and move show a notice when the target exists. This check guards
// delete and move; it answers 0 when the application folder or the item's parent folder is
// unknown.
int CPV3ResourceCollection::IsInstalledItem(const gCFRef* pRef) const
{
    gCFolderRef parent;
    if (!pRef || !m_pAppFolder || !m_pAppFolder->IsValid() || pRef->GetParentDirectory(parent) != kErrNone ||
        !parent.IsValid())
        return 0;
    return parent.IsInside(m_pAppFolder.get());
}

CPV3ResourceCategory* CPV3ResourceCollection::ObjectOf(int32_t nCategoryUID, int nIndex, gCFRef*& pRef)
{
    // The lists must be filled before a UID or index means anything.
    EnsureLists();
    CPV3ResourceCategory* category = CategoryByUID(nCategoryUID);
    // pRef points at the category's own entry, not a copy: assigning through it changes the list,
    // as renaming does. It is null whenever the result is null.
    pRef = category ? category->ObjectFileByIndex(nIndex) : nullptr;
    return pRef ? category : nullptr;
}

int CPV3ResourceCollection::ShowClashNotice(uint32_t questionID)
{
    // The text marks its line breaks with @.
    gCString text = AppString(kStrClashText);
    (void)text.Replace(TextOf(u"@"), TextOf(u"\n"));
    CPV3YesNoDialogSetup setup(int32_t(questionID), gCPoint{-1, -1}, text, gCString(), int32_t(kStrOK), -1, -1, 1);
    (void)CUICommandHost::Execute(kCmdShowYesNoDialog, &setup, this);
    // Callers pass this on as their own result, so a clash the user was told about comes back as
    // kErrNone with nothing changed.
    return kErrNone;
}

int CPV3ResourceCollection::DeleteResourceObject(int32_t nCategoryUID, int nIndex)
{
    gCFRef* object = nullptr;
    CPV3ResourceCategory* category = ObjectOf(nCategoryUID, nIndex, object);
    if (!category || IsInstalledItem(object))
        return kErrBadParam;
    // If the file cannot be deleted, its entry stays in the list.
    if (gCFileIO::FileDelete(*object) != kErrNone)
        return kErrGeneric;
    return category->DeleteObjectByIndex(nIndex);
}

int CPV3ResourceCollection::RenameResourceObject(int32_t nCategoryUID, int nIndex, const gCString& newName)
{
    gCFRef* object = nullptr;
    if (!ObjectOf(nCategoryUID, nIndex, object))
        return kErrBadParam;
    // Works on a copy, so a refused name or a failed move leaves the listed reference untouched.
    gCFRef target(*object);
    // A name is one file name in the same folder, never a path.
    if (newName.FindOneOf(TextOf(u"/\\")) >= 0 || target.SetName(newName) != kErrNone)
        return kErrBadParam;
    // Giving an item the name it already has ends here too, since its own file exists.
    if (target.Exists())
        return ShowClashNotice(kStrRenameClash);
    if (const int rc = gCFileIO::FileMove(*object, target))
        return rc;
    *object = target;
    return kErrNone;
}

int CPV3ResourceCollection::DuplicateResourceObject(int32_t nCategoryUID, int nIndex, gCFRef target)
{
    // With duplicates switched off this does nothing and still reports success.
    if (!m_fAllowDuplicates)
        return kErrNone;
    gCFRef* object = nullptr;
    CPV3ResourceCategory* category = ObjectOf(nCategoryUID, nIndex, object);
    if (!category)
        return kErrBadParam;
    if (target.Exists())
        return ShowClashNotice(kStrCopyClash);
    if (const int rc = gCFileIO::FileCopy(*object, target, 1))
        return rc;
    return category->AddObject(std::make_unique<gCFRef>(target), -1);
}

// Both categories are looked up before anything is touched, so an unknown destination cannot leave
// a file moved but unlisted.
int CPV3ResourceCollection::MoveResourceObject(int32_t nSourceUID, int nIndex, gCFRef target, int32_t nDestinationUID)
{
    gCFRef* object = nullptr;
    CPV3ResourceCategory* source = ObjectOf(nSourceUID, nIndex, object);
    CPV3ResourceCategory* destination = CategoryByUID(nDestinationUID);
    if (!source || !destination)
        return kErrBadParam;
    // Answered with kErrHandled, unlike deletion's kErrBadParam, so the caller can tell an
    // installed item from a bad index.
    if (IsInstalledItem(object))
        return kErrHandled;
    (void)destination->ObjectCount(); // listed before the file arrives
    if (target.Exists())
        return ShowClashNotice(kStrCopyClash);
    if (const int rc = gCFileIO::FileMove(*object, target))
        return rc;
    // Appending never moves the source entry: its index still holds.
    (void)destination->AddObject(std::make_unique<gCFRef>(target), -1);
    // This also holds within one category: with 5 entries, moving index 2 appends the new one at
    // 5, then removes 2, leaving 5 again.
    return source->DeleteObjectByIndex(nIndex);
}

// The source may come from outside the collection; only the receiving category has to be known.
// Once the copy has succeeded the result is kErrNone, whatever the list answers.
int CPV3ResourceCollection::CopyObjectToCollection(const gCFRef* pSource, gCFRef target, int32_t nCategoryUID)
{
    EnsureLists();
    CPV3ResourceCategory* category = CategoryByUID(nCategoryUID);
    if (!pSource || !category)
        return kErrBadParam;
    gCFRef source(*pSource);
    if (const int rc = gCFileIO::FileCopy(source, target, 1))
        return rc;
    (void)category->AddObject(std::make_unique<gCFRef>(target), -1);
    return kErrNone;
}

// Turns a position in the category list into the UID that the other catalogue calls take; -1 means
// there is no such position.
int32_t CPV3ResourceCollection::CatalogueUID(int index)
{
    const CPV3ResourceCategory* category = CategoryByIndex(index);
    return category ? category->UID() : -1;
}

int CPV3ResourceCollection::CatalogueFolder(int32_t uid, gCFolderRef& folder)
{
    EnsureLists();
    CPV3ResourceCategory* category = CategoryByUID(uid);
    const gCFolderRef* synonym = category ? category->CategorySynonym(1) : nullptr;
    // On failure the caller's folder is left unchanged.
    if (!synonym)
        return kErrBadParam;
    folder = *synonym;
    return kErrNone;
}

// An unknown category answers 0, just like a missing item.
int CPV3ResourceCollection::CatalogueHasItem(int32_t uid, const gCString& name)
{
    EnsureLists();
    CPV3ResourceCategory* category = CategoryByUID(uid);
    return category && category->ObjectFileByName(name) ? 1 : 0;
}
