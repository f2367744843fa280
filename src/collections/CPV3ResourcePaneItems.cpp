// The resource pane's operations on the items of its page: delete, rename,
// move, copy into a category, duplicate and restoring a category's default
// items. Each checks the item, asks the user where needed, lets the
// collection change the file and its list, keeps the favourites in step
// and shows the page again. Items are always acted on by their exact file,
// never by a name that another file of the category could share.
#include "collections/CPV3ResourcePane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "ui/ZER3AVAzoride.h"
#include "collections/CPV3ResourceCollection.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CStringPrompt.h"

namespace {

// Runs the item commands of the pane. Delete, rename, move and copy work in two passes: the first
// call opens a dialog and returns, and the dialog's answer comes back into the same method with
// the confirmed flag, the typed name or the chosen category. Between the passes an item is known
// by its index in m_aItems, so the second pass checks index and file again. What is needed after a
// change, such as the old file reference, is copied first, because the item pointer belongs to
// m_aItems. Failed changes end in ShowFailureDialog, which offers the item's folder.
gCPoint PointerOnDesktop()
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->CursorLoc() : gCPoint{-1, -1};
}

} // namespace

// The pane hears the answer of what the command shows.
int CPV3ResourcePane::RunCommand(uint32_t command, void* record)
{
    // The pane's own manager goes first and the current one stands in for it. With neither, the
    // result is kErrNone although nothing was shown. The record travels as an integer that holds
    // its address.
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(command, int64_t(intptr_t(record)), this, ECommandOrigin::kUser) : int(kErrNone);
}

// The pointer is borrowed from m_aItems. A result that isn't null also proves that Collection()
// exists, which is why callers use the collection without testing it. With fReportMissing a
// missing file is reported but the item still comes back, so callers verify the file themselves
// before they act.
gCFRef* CPV3ResourcePane::CheckedItem(int index, int fReportMissing)
{
    if (!Collection() || index < 0 || index >= int(m_aItems.size()) || !m_aItems[size_t(index)] ||
        !m_aItems[size_t(index)]->IsValid())
        return nullptr;
    gCFRef* item = m_aItems[size_t(index)].get();
    if (fReportMissing && !gCFileIO::Verify(*item))
        ReportError(kErrFileReadWrite, AppString(kStrFileMissing));
    return item;
}

// Translates a tile's item into its index within the displayed category, which is the index the
// collection's methods take. The position in m_aItems is not used for that. The result is -1 when
// there is no collection or no such category.
int CPV3ResourcePane::CategoryIndexOf(const gCFRef& item)
{
    CPV3ResourceCategory* category = Collection() ? Collection()->CategoryByUID(m_nDisplayedGroup) : nullptr;
    return category ? category->ObjectIndexByReference(item.FileReference()) : -1;
}

int CPV3ResourcePane::ShowFailureDialog(int index)
{
    // The text marks its line breaks with @, which the next step turns into real ones.
    gCString text = AppString(kStrFailedText);
    (void)text.Replace(TextOf(u"@"), TextOf(u"\n"));
    CPV3YesNoDialogSetup setup(int32_t(kDialogFailed), gCPoint{-1, -1}, text, gCString(), int32_t(kStrShowFolder),
                               int32_t(kStrCancel), -1, 0);
    // ItemAnswers reads this index back when the user picks the show-folder button and passes it
    // to ShowItemFolder.
    setup.m_aCustomData.push_back({int32_t(kKeyDialogMark), int64_t(index), gCString()});
    (void)RunCommand(kCmdShowYesNoDialog, &setup);
    // The user has been told by now, so callers return this result as a finished command rather
    // than as an error.
    return kErrNone;
}

// The folder opens in the desktop's file manager, started with an argument
// vector: a folder name taken from a package or a peer never reaches a shell.
int CPV3ResourcePane::ShowItemFolder(int index)
{
    // The call comes from a dialog's answer, when the page may hold other items than before. An
    // index of -1 arrives when the dialog carried no mark, and it is reported like an index past
    // the end.
    if (index < 0 || index >= int(m_aItems.size()) || !m_aItems[size_t(index)]) {
        ReportError(kErrBadParam, AppString(kStrFolderNotShown));
        return kErrNone;
    }
    gCFolderRef folder;
    int rc = m_aItems[size_t(index)]->GetParentDirectory(folder);
    if (rc == kErrNone)
        rc = gCFileIO::OSExecute(folder, gCString());
    if (rc != kErrNone)
        ReportError(rc, AppString(kStrFolderNotShown));
    return kErrNone;
}

// With confirmed 0 the method asks first, unless Shift is held; the answer calls it again with 1.
// Installed items are refused without a message.
int CPV3ResourcePane::DeleteObjectFile(int index, int confirmed)
{
    // The missing file is not reported here, because the branch below reports it and would
    // otherwise do so twice.
    gCFRef* item = CheckedItem(index, 0);
    CPV3ResourceCollection* collection = Collection();
    if (!item || collection->IsInstalledItem(item))
        return kErrNone;
    const int group = m_nDisplayedGroup;
    // A copy, since the item may be gone from m_aItems once the deletion has run, while the
    // favourites and DoLocalItemDeletion still need its reference.
    const gCString reference = item->FileReference();
    // With no file left there is nothing to confirm: the stale entry is dropped from the lists and
    // the page is shown again.
    if (!gCFileIO::Verify(*item)) {
        ReportError(kErrFileReadWrite, AppString(kStrFileMissing));
        (void)DoLocalItemDeletion(group, reference);
        if (CPV3ResourceCategory* category = collection->CategoryByUID(group))
            category->CullInvalidContents();
        (void)SelectGroup(group, 1);
        return kErrNone;
    }
    const int shift = CAppBase::m_pApp ? CAppBase::m_pApp->IsShiftKeyDown() : 0;
    if (!confirmed && !shift) {
        CPV3YesNoDialogSetup setup(int32_t(kItemDelete), gCPoint{-1, -1}, AppString(kStrDeleteQuestion), gCString(),
                                   int32_t(kStrDelete), int32_t(kStrCancel), -1, 0);
        setup.m_aCustomData.push_back({int32_t(kKeyDialogMark), int64_t(index), gCString()});
        return RunCommand(kCmdShowYesNoDialog, &setup);
    }
    // The favourites and the pane's own data follow only after the collection has succeeded, so a
    // failed deletion leaves them as they were.
    if (collection->DeleteResourceObject(group, CategoryIndexOf(*item)) != kErrNone)
        return ShowFailureDialog(index);
    CPV3ResourceCategory& favourites = collection->Favourites();
    const int favourite = favourites.ObjectIndexByReference(reference);
    if (favourite >= 0)
        (void)favourites.DeleteObjectByIndex(favourite);
    (void)DoLocalItemDeletion(group, reference);
    (void)SelectGroup(group, 1);
    return kErrNone;
}

// With fromPrompt 0 the prompt opens and newName is ignored; with 1 newName is the typed text and
// is applied.
int CPV3ResourcePane::RenameObjectFile(int index, const gCString& newName, int fromPrompt)
{
    gCFRef* item = CheckedItem(index, 1);
    CPV3ResourceCollection* collection = Collection();
    if (!item || collection->IsInstalledItem(item) || !gCFileIO::Verify(*item))
        return kErrNone;
    if (!fromPrompt) {
        CPV3StringPromptSetup setup(int32_t(kItemRename), PointerOnDesktop(), item->FileName(),
                                    CPV3StringPromptSetup::kText, gCString(), 0, 0);
        // Two values go with the prompt: this mark tells ItemAnswers that the text is for a
        // rename, and kKeyItemIndex tells it and IsResourceNameValid which item is meant.
        setup.m_aCustomData.push_back({int32_t(kKeyDialogMark), int64_t(kItemRename), gCString()});
        setup.m_aCustomData.push_back({int32_t(kKeyItemIndex), int64_t(index), gCString()});
        setup.m_pValidate = &IsResourceNameValid;
        return RunCommand(kCmdShowStringPrompt, &setup);
    }
    // Trimmed in the same way as in IsResourceNameValid, so both judge the same name. An empty or
    // unchanged name passes there and ends here without a change.
    const gCString name = CPV4AddToCategoryDialog::TrimmedName(newName);
    // A typed name is one file name: never a path out of the category.
    if (name.IsEmpty() || name == item->FileName() || !CPV4AddToCategoryDialog::NameIsSafe(name))
        return kErrNone;
    const int group = m_nDisplayedGroup;
    // Taken before the rename, because the favourites and DoLocalItemRename know the item by its
    // old reference.
    const gCString oldReference = item->FileReference();
    if (collection->RenameResourceObject(group, CategoryIndexOf(*item), name) != kErrNone)
        return ShowFailureDialog(index);
    CPV3ResourceCategory& favourites = collection->Favourites();
    if (gCFRef* favourite = favourites.ObjectFileByIndex(favourites.ObjectIndexByReference(oldReference)))
        (void)favourite->SetName(name);
    (void)DoLocalItemRename(group, oldReference, name);
    (void)SelectGroup(group, 1);
    return kErrNone;
}

// Returns 1 to accept the text and 0 to refuse it. A prompt with another target, or without a
// usable item index, is accepted, since there is nothing to compare with.
int CPV3ResourcePane::IsResourceNameValid(CStringPrompt* prompt, const gCString& text, int32_t* messageID,
                                          int32_t* dialogID)
{
    auto* pane = prompt ? dynamic_cast<CPV3ResourcePane*>(prompt->Target()) : nullptr;
    const CPV4DialogCustomData* data = pane ? prompt->GetCustomData(int32_t(kKeyItemIndex)) : nullptr;
    if (!data || data->m_nValue < 0 || data->m_nValue >= int64_t(pane->m_aItems.size()) ||
        !pane->m_aItems[size_t(data->m_nValue)])
        return 1;
    const gCFRef& item = *pane->m_aItems[size_t(data->m_nValue)];
    const gCString name = CPV4AddToCategoryDialog::TrimmedName(text);
    if (name.IsEmpty() || name == item.FileName())
        return 1;
    // The new name is tried on a copy, so the pane's item stays untouched. For an item Dawn,
    // typing Dusk makes the candidate Dusk; if that file exists, the answer is 0 with
    // kStrNameTaken.
    gCFRef candidate(item);
    const bool safe = CPV4AddToCategoryDialog::NameIsSafe(name) && candidate.SetName(name) == kErrNone;
    if (safe && !candidate.Exists())
        return 1;
    // A name that is no plain file name gets the prompt's own refusal.
    if (messageID)
        *messageID = safe ? int32_t(kStrNameTaken) : -1;
    if (dialogID)
        *dialogID = int32_t(kStrNameTakenTitle);
    return 0;
}

// The caller must have checked the item with CheckedItem: neither index nor collection is tested
// here.
int CPV3ResourcePane::AskCategory(int index, uint32_t dialogID)
{
    CPV3ResourceCollection* collection = Collection();
    const gCFRef& item = *m_aItems[size_t(index)];
    CPV4AddToCategorySetup setup;
    setup.m_pCategories = collection;
    // The id has two uses: ItemAnswers compares it to tell a move from a copy, and it is also the
    // string id of the dialog's prompt.
    setup.m_nRequestID = dialogID;
    setup.m_csPrompt = AppString(dialogID);
    setup.m_csName = item.FileName();
    setup.m_csExtension = item.Suffix();
    setup.m_fReplaceAllowed = 0;
    // A move into the displayed category would change nothing, so that category is left out. A
    // copy may still go there.
    if (dialogID == kItemMove)
        setup.m_aExcluded.push_back(m_nDisplayedGroup);
    setup.m_aCustomData.push_back({int32_t(kKeyItemIndex), int64_t(index), gCString()});
    (void)RunCommand(kCmdShowAddToCategory, &setup);
    return kErrNone;
}

int CPV3ResourcePane::MoveObjectFile(int index, int32_t categoryUID, const gCString& destination)
{
    gCFRef* item = CheckedItem(index, 1);
    CPV3ResourceCollection* collection = Collection();
    if (!item || collection->IsInstalledItem(item) || !gCFileIO::Verify(*item))
        return kErrNone;
    // -1 means that no category has been chosen yet. ItemAnswers calls again with the category's
    // UID and the full destination.
    if (categoryUID == -1)
        return AskCategory(index, kItemMove);
    const int group = m_nDisplayedGroup;
    if (categoryUID == group)
        return kErrNone;
    if (collection->MoveResourceObject(group, CategoryIndexOf(*item), gCFRef(destination), categoryUID) != kErrNone)
        return ShowFailureDialog(index);
    (void)DoLocalItemMove(group, categoryUID, destination);
    (void)SelectGroup(group, 1);
    return kErrNone;
}

// Installed items are not refused here, unlike in delete, rename and move, because the source file
// stays where it is.
int CPV3ResourcePane::CopyAssetToCollection(int index, int32_t categoryUID, const gCString& destination)
{
    gCFRef* item = CheckedItem(index, 1);
    if (!item || !gCFileIO::Verify(*item))
        return kErrNone;
    if (categoryUID == -1)
        return AskCategory(index, kItemCopy);
    if (Collection()->CopyObjectToCollection(item, gCFRef(destination), categoryUID) != kErrNone)
        return ShowFailureDialog(index);
    return kErrNone;
}

int CPV3ResourcePane::DuplicateObjectFile(int index)
{
    gCFRef* item = CheckedItem(index, 1);
    if (!item || !gCFileIO::Verify(*item))
        return kErrNone;
    CPV3ResourceCategory* category = Collection()->CategoryByUID(m_nDisplayedGroup);
    gCFolderRef* folder = category ? category->CategorySynonym(1) : nullptr;
    gCFRef target;
    // The target starts as the item's full name in the category's folder and then gets the copy
    // suffix: Dawn becomes Dawn followed by kStrCopySuffix. The tests run left to right, so a
    // missing folder stops before it is used.
    if (!folder || !folder->IsValid() || !folder->Exists() || folder->GetFileRef(item->FullName(), target) ||
        target.SetName(item->FileName() + AppString(kStrCopySuffix)) != kErrNone) {
        ReportError(kErrFileReadWrite, AppString(kStrFileMissing));
        return kErrNone;
    }
    // The target is changed in place until its name is free. kErrHandled counts as success too;
    // other results are reported as no free name.
    const int unique = CPV3ResourceCategory::GenerateUniqueReference(&target);
    if (unique != kErrNone && unique != kErrHandled) {
        ReportError(kErrFileReadWrite, AppString(kStrNoFreeName));
        return kErrNone;
    }
    const int group = m_nDisplayedGroup;
    const gCString source = item->FileReference();
    if (Collection()->DuplicateResourceObject(group, CategoryIndexOf(*item), target) != kErrNone)
        return ShowFailureDialog(index);
    (void)DoLocalItemDuplication(group, source, target.FileName());
    (void)SelectGroup(group, 1);
    return kErrNone;
}

int CPV3ResourcePane::RestoreDefaultItemsForCategory(int group, int redraw)
{
    // -1 stands for the displayed group. Other values below kFirstCategoryGroup are no categories
    // and are ignored with kErrNone, while an unknown category gives kErrBadParam.
    if (group != -1 && group < kFirstCategoryGroup)
        return kErrNone;
    const int32_t uid = group == -1 ? m_nDisplayedGroup : group;
    CPV3ResourceCategory* category = Collection() ? Collection()->CategoryByUID(uid) : nullptr;
    if (!category)
        return kErrBadParam;
    (void)category->InstallDefaultItems(0);
    (void)SelectGroup(uid, redraw);
    return kErrNone;
}
