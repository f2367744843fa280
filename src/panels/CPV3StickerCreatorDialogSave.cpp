// The creator's way out: the checks of the name and the target file, the
// questions before a file is replaced or an installed sheet gets a user
// copy, the sheet written and announced; and its title-bar menu, which adds
// a category or loads a sheet to change.
#include "panels/CPV3StickerCreatorDialog.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gUUID.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "stickers/CStickerManager.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

constexpr uint32_t kStrTooSmall = 128697u;

} // namespace

void CPV3StickerCreatorDialog::Refuse(int code, uint32_t text)
{
    m_fApproved = 0;
    ReportError(code, AppString(text));
}

CPV3ResourceCategory* CPV3StickerCreatorDialog::ChosenCategory()
{
    CPV3ResourceCollection* collection = Collection();
    CPV3PopupListControl* popup = CategoryPopup();
    CTextList* list = popup ? popup->List() : nullptr;
    const int32_t index = popup ? popup->CurrentIndex() : -1;
    if (!collection || !list || index < 0 || index >= list->GetCount())
        return nullptr;
    return collection->CategoryByUID(list->ID(index));
}

// A name becomes one plain file name in the category's user folder: it
// never names another folder nor leaves this one.
int CPV3StickerCreatorDialog::UserFileFor(CPV3ResourceCategory& category, const gCString& name, gCFRef& file)
{
    const gCFolderRef* folder = category.CategorySynonym(1);
    if (!folder)
        return kErrBadParam;
    return CPV4AddToCategoryDialog::FileInFolder(*folder, CPV4AddToCategoryDialog::SafeName(name) + AppString(kStrSuffix),
                                                 file);
}

int CPV3StickerCreatorDialog::CheckDataBeforeApply()
{
    m_fApproved = 0;
    if (m_Maker.Empty())
        return kErrNone;
    // The sheet is made once the dialog has gone: its settings are read now.
    float flag = 1.0f;
    if (CPV2Control* toggle = GetControl(int32_t(kStrSheetFlag)))
        (void)toggle->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&flag)), 0);
    m_fSheetFlag = flag == 1.0f ? 1 : 0;
    CPV3ResourceCollection* collection = CStickerManager::Current() ? Collection() : nullptr;
    CPV3ResourceCategory* category = collection ? ChosenCategory() : nullptr;
    const CTxEdWidget* edit = NameEdit();
    if (!category || !edit) {
        Refuse(kErrResourceNotFound, kStrNoCategory);
        return kErrNone;
    }
    const gCString name = CPV4AddToCategoryDialog::TrimmedName(edit->String());
    if (name.IsEmpty()) {
        m_fApproved = 0;
        ReportError(kErrBadParam, AppString(kStrNameEmpty, 0) + name + AppString(kStrNameEmpty, 1));
        return kErrNone;
    }
    m_nCategoryUID = category->UID();
    gCFRef* existing = category->ObjectFileByName(CPV4AddToCategoryDialog::SafeName(name));
    const bool installed = existing && collection->IsInstalledItem(existing);
    if (!existing || installed) {
        if (UserFileFor(*category, name, m_Target) != kErrNone)
            return kErrHandled;
        m_pKeptFile.reset();
    } else {
        m_Target = *existing;
    }
    if (m_Target.Exists()) {
        // A sheet written over a file takes that file's identifier, so
        // stickers placed from it stay valid.
        m_pKeptFile = std::make_unique<gCFRef>(m_Target);
        gCFile file;
        CStickerSheet::CFileHeaderInfo header;
        if (file.Open(&m_Target, kOpenReadOnly) == kErrNone &&
            CStickerSheet::ReadDiskFileHeaderInfo(file, header) == kErrNone)
            m_KeptID = header.m_ID;
        delete header.m_pThumbnail;
        return Ask(kQuestionReplace,
                   AppString(kStrReplaceText, 0) + m_Target.FileName() + AppString(kStrReplaceText, 1), kStrReplace);
    }
    if (installed) {
        m_KeptID = CStickerSheet::SheetID{};
        // String 3000000017 reads "No" here: the yes button says OK.
        return Ask(kQuestionUserCopy, AppString(kStrUserCopyText), kStrOK);
    }
    m_fApproved = 1;
    return kErrNone;
}

int CPV3StickerCreatorDialog::Ask(int32_t title, const gCString& message, uint32_t yes)
{
    gCString text = message;
    (void)text.Replace(TextOf(u"@"), TextOf(u"\r"));
    CPV3YesNoDialogSetup setup(title, gCPoint{-1, -1}, text, gCString(), int32_t(yes), int32_t(kStrCancel), -1, 0);
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    if (ui)
        (void)ui->ExecuteCommand(kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
    return kErrHandled;
}

// OK, Return and Enter run the checks; a question answered yes closes the
// dialog without checking again.
int CPV3StickerCreatorDialog::LocalCloseModalPane(int result)
{
    if (result != kResultOK) {
        m_fApproved = 0;
        return kErrNone;
    }
    return m_fApproved ? int(kErrNone) : CheckDataBeforeApply();
}

int CPV3StickerCreatorDialog::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    // A category named through the interface's prompt, which the dialog
    // adds while it is up (the first to take it answers).
    if (id == ZER3AVAzoride::kDataAddCategory) {
        auto* request = static_cast<ZER3AVAzoride::SCategoryRequest*>(const_cast<void*>(data));
        if (request && request->nCommand == uint32_t(kItemAddCategory) && request->pName &&
            request->nResult == kErrHandled)
            request->nResult = AddCategory(*request->pName);
        return kErrNone;
    }
    const auto* question = id == CPV3YesNoDialog::kDataAnswer && data
                               ? dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data))
                               : nullptr;
    if (!question || (question->DialogID() != kQuestionReplace && question->DialogID() != kQuestionUserCopy))
        return kErrNone;
    if (size == 1) {
        m_fApproved = 1;
        (void)CloseModalPane(kResultOK);
    }
    return kErrNone;
}

int CPV3StickerCreatorDialog::DoPostHideOperations(int64_t value)
{
    dialogs::LeaveHub(this);
    if (value == kResultOK && m_fApproved)
        (void)CreateStickerSheet();
    m_fApproved = 0;
    return kErrNone;
}

int CPV3StickerCreatorDialog::CreateStickerSheet()
{
    if (!m_Target.IsValid()) {
        Refuse(kErrBadParam, kStrNoCategory);
        return kErrBadParam;
    }
    CStickerSheet sheet;
    if (const int rc = m_Maker.Convert(sheet)) {
        // Pictures smaller than two pixels a cell make no sheet: say so.
        ReportError(rc == kErrHandled ? kErrBadParam : rc, AppString(kStrTooSmall));
        return rc;
    }
    sheet.SetSheetFlag(m_fSheetFlag);
    m_KeptID = CStickerSheetMaker::IdentifierFor(m_pKeptFile.get(), m_Target, m_KeptID);
    sheet.SetID(m_KeptID);
    gCFile file;
    int rc = file.Open(&m_Target, kOpenWriteNew);
    if (rc == kErrNone)
        rc = sheet.SaveData(file, 1);
    if (const int closed = file.Close(); rc == kErrNone)
        rc = closed;
    if (rc != kErrNone) {
        ReportError(rc, AppString(kStrNotSaved));
        return rc;
    }
    Announce(m_KeptID);
    return kErrNone;
}

// The library reads its folders again; a floating sheet of the identifier
// shows it anew; the browser shows the category the sheet went into.
void CPV3StickerCreatorDialog::Announce(const CStickerSheet::SheetID& id)
{
    (void)SetBackboneData(int(CStickerManager::kDataRescan), nullptr, 0);
    (void)SetBackboneData(kDataSheetRewritten, this, int64_t(intptr_t(&id)));
    CPV3ResourceCollection* collection = CStickerManager::Current() ? Collection() : nullptr;
    gCFolderRef folder;
    CPV3ResourceCategory* category =
        collection && m_Target.GetParentDirectory(folder) == kErrNone ? collection->CategoryByName(folder.Name())
                                                                      : nullptr;
    if (category) {
        (void)category->InitialiseCategoryContents(1);
        // The rescan gave every category a new UID: the popup lists them anew.
        (void)UpdateCategoryList(category->UID());
    }
    (void)SetUIData(kDataCategoryFilled, this, category ? category->UID() : -1);
}

int CPV3StickerCreatorDialog::UpdateCategoryList(int32_t uid)
{
    CPV3ResourceCollection* collection = CStickerManager::Current() ? Collection() : nullptr;
    CPV3PopupListControl* popup = CategoryPopup();
    CTextList* list = popup ? popup->List() : nullptr;
    if (!collection || !list)
        return kErrBadParam;
    (void)list->Clear();
    int32_t chosen = 0;
    for (int i = 0; i < collection->CategoryCount(); ++i) {
        CPV3ResourceCategory* category = collection->CategoryByIndex(i);
        if (!category)
            continue;
        if (category->UID() == uid)
            chosen = list->GetCount();
        (void)list->Add(category->CategoryName(), category->UID());
    }
    const bool empty = list->GetCount() == 0;
    if (empty)
        (void)list->Add(AppString(kStrNoCategories), int32_t(kStrNoCategories));
    (void)popup->SetActive(empty ? 0 : 1, 1, 0);
    (void)popup->SetValueByIndex(empty ? 0 : chosen, 0);
    return kErrNone;
}

int CPV3StickerCreatorDialog::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    return PopTitlebarMenu(control, uint32_t(kTitlebarMenu));
}

int CPV3StickerCreatorDialog::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kTitlebarMenu)
        return kErrNone;
    if (itemID == kItemLoadSheet)
        (void)LoadSheet();
    else if (itemID == kItemAddCategory && (m_pUIManager || ZER3AVAzoride::Current()))
        (void)(m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current())
            ->ExecuteCommand(uint32_t(kItemAddCategory), 0, this, ECommandOrigin::kUser);
    else
        return kErrNone;
    return kErrHandled;
}

int CPV3StickerCreatorDialog::LoadSheet()
{
    auto* locations = CPV3FileLocationManager::Current();
    gCFRef chosen;
    if (!locations ||
        locations->GetFileReferenceForID(CStickerManager::kFileLocation, 1, &chosen, gCString(), 0) != kErrNone)
        return kErrNone;
    gCFile file;
    CStickerSheet sheet;
    int rc = file.Open(&chosen, kOpenReadOnly);
    if (rc == kErrNone)
        rc = sheet.LoadData(file);
    if (rc == kErrNone)
        rc = ImportSticker(sheet, &chosen);
    if (rc != kErrNone) {
        ReportError(rc, AppString(kStrNotOpened));
        return kErrNone;
    }
    if (CTxEdWidget* edit = NameEdit())
        (void)edit->SetText(chosen.FileName(), 0, 0);
    gCFolderRef folder;
    CPV3ResourceCollection* collection = Collection();
    if (collection && chosen.GetParentDirectory(folder) == kErrNone && collection->IsFolderInCollection(&folder))
        if (CPV3PopupListControl* popup = CategoryPopup())
            (void)popup->SelectItemByName(folder.Name(), 0);
    if (Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}

// A category is a folder of the user's library: the interface has made its
// name safe as a folder name.
int CPV3StickerCreatorDialog::AddCategory(const gCString& name)
{
    CPV3ResourceCollection* collection = Collection();
    const int rc = collection ? collection->AddCategory(name, 1) : int(kErrBadParam);
    if (rc != kErrNone)
        return rc;
    CPV3ResourceCategory* added = collection->CategoryByName(name);
    (void)UpdateCategoryList(added ? added->UID() : -1);
    if (Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}
