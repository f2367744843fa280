/*
 * Turns a typed name into a file reference and hands that to the dialog's target. PrepareForShow
 * copies the request and builds the widgets. OK arrives in LocalCloseModalPane, which fills m_File
 * and returns kErrNone to let the pane close or kErrHandled to keep it up. A question to the user
 * is answered later through ProcessLocalData, which sets m_fConfirmed and closes again.
 * DoPostHideOperations sends the answer when the result is OK and m_File is valid, so clearing
 * m_File is how the other paths end without one.
 */
#include "ui/CPV4AddToCategoryDialog.h"
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gPathString.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CCategoryCatalogue.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CStringPrompt.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <memory>
#include <string>

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kWidth = 320, kRowHeight = 26, kPromptHeight = 40, kRowGap = 8, kTextSize = 13;

// Works on single UTF-16 units. NameIsSafe and SafeName share it, so what one refuses is what the
// other replaces; the leading "." is tested by each of them separately.
bool UnsafeUnit(uint16_t unit) { return unit < 0x20 || unit == 0x7F || unit == '/' || unit == '\\' || unit == ':'; }

} // namespace

// The order matters: blanks go first, so that forbidden characters behind them are at the ends for
// the second cut. Blank, "?Oak*", blank becomes "?Oak*" and then "Oak", while "a/b" keeps its
// slash and is left for NameIsSafe to refuse.
gCString CPV4AddToCategoryDialog::TrimmedName(const gCString& typed)
{
    gCString name = typed.GetTrim(TextOf(u"\t \n\r"));
    name.Trim(TextOf(u"\\/:*?<>\"|"));
    return name;
}

CPV4AddToCategoryDialog::CPV4AddToCategoryDialog()
{
    m_nPanelID = kPanelID;
    m_fDestroyOnHide = 1;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
}

CPV4AddToCategoryDialog::~CPV4AddToCategoryDialog() { dialogs::LeaveHub(this); }

// The empty test stands before units[0] is read. A dot is refused in first place alone: "a.b"
// passes, ".a" and ".." do not.
bool CPV4AddToCategoryDialog::NameIsSafe(const gCString& name)
{
    const uint16_t* units = name.Units();
    if (name.IsEmpty() || units[0] == '.')
        return false;
    for (int64_t i = 0; i < name.Length(); ++i)
        if (UnsafeUnit(units[i]))
            return false;
    return true;
}

// Replaces unit for unit, so the length stays the same: "..a/b" becomes "_.a_b". An empty name
// stays empty, which NameIsSafe still refuses.
gCString CPV4AddToCategoryDialog::SafeName(const gCString& name)
{
    std::u16string units(name.Units(), name.Units() + name.Length());
    for (size_t i = 0; i < units.size(); ++i)
        if (UnsafeUnit(units[i]) || (i == 0 && units[i] == '.'))
            units[i] = u'_';
    // The assignment from c_str() stops at a zero unit; none is left at this point, because zero
    // lies below 0x20 and was replaced in the loop.
    gCString safe;
    safe = units.c_str();
    return safe;
}

// Joins folder and name, then takes the part of the path below the folder and demands that it be
// exactly the file name. A name that climbs out or adds a level fails this comparison. The file
// argument is written on success alone, so callers may rely on it being unchanged after an error.
int CPV4AddToCategoryDialog::FileInFolder(const gCFolderRef& folder, const gCString& fileName, gCFRef& file)
{
    const gCString path = AddComponentToPath(fileName, folder.Reference());
    gCString rest;
    if (gTextBelowRoot(path, folder.Reference(), rest) != kErrNone || !(rest == fileName))
        return kErrBadParam;
    file = gCFRef(path);
    return kErrNone;
}

int CPV4AddToCategoryDialog::FileForName(const CPV4AddToCategorySetup& request, const gCString& name, gCFRef& file)
{
    const gCString fileName = name + request.m_csExtension;
    // The name with its extension is tested as well, since the extension comes from the caller and
    // could bring in a separator of its own.
    if (!NameIsSafe(name) || !NameIsSafe(fileName))
        return kErrBadParam;
    const gCString category = request.m_csCategory.IsEmpty() ? TextOf(u"Custom") : request.m_csCategory;
    if (!NameIsSafe(category))
        return kErrBadParam;
    // An error from the location lookup is passed on as it is. The category folder is created
    // here, as a side effect of asking for the reference; the file itself is not.
    gCFolderRef root;
    if (const int rc = CPV3FileLocationManager::GetUserFolderForID(request.m_nLocationID, &root, 1))
        return rc;
    gCFolderRef folder;
    root.GetChildFolder(category, folder);
    if (folder.Create() != kErrNone)
        return kErrCreateObject;
    return FileInFolder(folder, fileName, file);
}

// Looked up on each call instead of being kept in a member. The result is null until BuildContent
// has adopted the field, so callers that can run earlier must test it.
CTxEdWidget* CPV4AddToCategoryDialog::NameEdit() const
{
    auto* field = dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(kNameField)));
    return field ? field->TextEdit() : nullptr;
}

const CTxWidget* CPV4AddToCategoryDialog::PromptLabel() const
{
    return Content() ? dynamic_cast<const CTxWidget*>(Content()->FindByID(kPromptLabel)) : nullptr;
}

CPV3PopupListControl* CPV4AddToCategoryDialog::CategoryPopup() const
{
    return dynamic_cast<CPV3PopupListControl*>(GetControl(int32_t(kCategoryPopup)));
}

std::vector<int32_t> CPV4AddToCategoryDialog::OfferedCategories() const
{
    std::vector<int32_t> uids;
    CTextList* list = CategoryPopup() ? CategoryPopup()->List() : nullptr;
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        uids.push_back(list->ID(i));
    return uids;
}

// Lets the hub's notices reach the stored target pointer. DoPostHideOperations tests m_pTarget
// before it answers, which covers a target that was forgotten in the meantime.
int CPV4AddToCategoryDialog::ProcessData(uint32_t id, const void* data, int64_t, int64_t, int)
{
    dialogs::ForgetTarget(id, data, m_pTarget);
    return kErrNone;
}

// The show value is the address of a CPV4AddToCategorySetup. A null or empty request fails with
// kErrCreateObject, and a request made while the dialog is already up gets kErrHandled and leaves
// the current one untouched.
int CPV4AddToCategoryDialog::PrepareForShow(int, int, int64_t value)
{
    const auto* request = reinterpret_cast<const CPV4AddToCategorySetup*>(intptr_t(value));
    // A request names a library: its catalogue or its file location.
    if (!request || (!request->m_pCategories && !request->m_nLocationID))
        return kErrCreateObject;
    if (m_fShowing)
        return kErrHandled;
    // Copied because the dialog needs the request until after it has hidden, when the caller's
    // record may be gone. The catalogue pointer inside is copied as a pointer, so the catalogue
    // itself must outlive the dialog.
    m_Request = *request;
    m_aCustomData = request->m_aCustomData;
    m_fConfirmed = 0;
    if (const int rc = BuildContent())
        return rc;
    // Joined last, so a failed build leaves no membership behind. DoPostHideOperations and the
    // destructor both leave the hub.
    dialogs::JoinHub(this);
    return kErrNone;
}

// Each entry carries its category's UID as the list ID, because list and catalogue positions part
// once something is excluded: with UIDs 5, 7, 9 and 7 excluded, list index 1 is UID 9. Code that
// needs the category must therefore go through the ID, not the index.
void CPV4AddToCategoryDialog::FillCategoryList()
{
    CPV3PopupListControl* popup = CategoryPopup();
    CTextList* list = popup ? popup->List() : nullptr;
    CCategoryCatalogue* catalogue = m_Request.m_pCategories;
    if (!list || !catalogue)
        return;
    (void)list->Clear();
    for (int i = 0; i < catalogue->CatalogueCount(); ++i) {
        const int32_t uid = catalogue->CatalogueUID(i);
        if (std::find(m_Request.m_aExcluded.begin(), m_Request.m_aExcluded.end(), uid) == m_Request.m_aExcluded.end())
            (void)list->Add(catalogue->CatalogueName(i), uid);
    }
    // The named category, else the last used one, else the first.
    ChooseCategory(m_Request.m_csCategory.IsEmpty() ? catalogue->CatalogueLastCategory() : m_Request.m_csCategory);
}

void CPV4AddToCategoryDialog::ChooseCategory(const gCString& name)
{
    CPV3PopupListControl* popup = CategoryPopup();
    CTextList* list = popup ? popup->List() : nullptr;
    if (!list)
        return;
    // Starting at 0 makes the first entry the fallback for a name that is not in the list; among
    // entries that differ in case alone, the earliest wins.
    int32_t chosen = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (gCString::CompareStringsNoCase(list->Text(i), name) == 0) {
            chosen = i;
            break;
        }
    (void)popup->SetValueByIndex(chosen, 0);
}

int CPV4AddToCategoryDialog::BuildCategoryPopup(float y)
{
    CRoRectWidget* box =
        PlaceRoundedBox(Content(), kCategoryPopup, kMargin, y, kWidth, kRowHeight, 6.0f, CPixel(0xFFFFFFFF), 0xFF787878);
    if (!box || !PlaceTextLabel(box, CPV3PopupListControl::kLabelID, gCString(), 8, 0, kWidth - 16, kRowHeight,
                                kTextSize))
        return kErrCreateObject;
    auto popup = std::make_unique<CPV3PopupListControl>();
    if (popup->SetupRoot(box, this, kCategoryList, int32_t(kCategoryPopup)) != kErrNone || !Adopt(std::move(popup)))
        return kErrCreateObject;
    // Has to follow Adopt, because FillCategoryList finds the popup through GetControl.
    FillCategoryList();
    return kErrNone;
}

int CPV4AddToCategoryDialog::BuildContent()
{
    if (!Content())
        return kErrCreateObject;
    // The name field is the sign that the content exists already; in that case the widgets and
    // their text are left as they are.
    if (GetControl(int32_t(kNameField)))
        return kErrNone;
    PlaceTextLabel(Content(), kPromptLabel, m_Request.m_csPrompt, kMargin, kMargin, kWidth, kPromptHeight, kTextSize,
                   1);
    // The running top of the next row. It starts at 12 + 40 = 52, and a category row moves it by
    // 26 + 8 to 86. The content is then 344 wide and 52 + 26 + 12 = 90 high, or 124 with the
    // category row.
    float y = kMargin + kPromptHeight;
    if (m_Request.m_pCategories) {
        if (const int rc = BuildCategoryPopup(y))
            return rc;
        y += kRowHeight + kRowGap;
    }
    CWidget* field = PlaceTextField(Content(), kNameField, kMargin, y, kWidth, kRowHeight, kTextSize);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Return in the field reaches the dialog, which takes it for OK.
    edit->m_fSendKeys = 1;
    if (!field || edit->SetupRoot(field, this, 0, int32_t(kNameField)) != kErrNone || !Adopt(std::move(edit)))
        return kErrCreateObject;
    // Without a catalogue the field starts empty and m_csName is not used.
    if (m_Request.m_pCategories)
        (void)NameEdit()->SetText(m_Request.m_csName.IsEmpty() ? AppString(kStrUntitled) : m_Request.m_csName, 0, 0);
    return SetContentSize(int(kWidth + 2 * kMargin), int(y + kRowHeight + kMargin), 0, 0);
}

int CPV4AddToCategoryDialog::DoPostShowOperations()
{
    if (CTxEdWidget* edit = NameEdit()) {
        edit->SetFocus(0);
        (void)edit->SelectText(0);
    }
    return kErrNone;
}

// The reason takes the place of the prompt in the same label. Callers return kErrHandled after it,
// so that the user can read it and correct the name.
void CPV4AddToCategoryDialog::RefuseName()
{
    if (auto* label = Content() ? dynamic_cast<CTxWidget*>(Content()->FindByID(kPromptLabel)) : nullptr)
        label->SetText(TextOf(u"A name may not start with \".\" nor hold \"/\", \"\\\", \":\" or control characters."),
                       0, 1);
}

// Starts a question and returns at once with kErrHandled, which its callers pass on to keep this
// dialog up. The answer comes back through ProcessLocalData, told apart by dialogID.
int CPV4AddToCategoryDialog::Ask(int32_t dialogID, const gCString& message, uint32_t firstButton,
                                 uint32_t secondButton, int hideSecond)
{
    // An "@" in the message text marks a line break. The replacement is done on a copy because
    // message is const.
    gCString text = message;
    (void)text.Replace(TextOf(u"@"), TextOf(u"\r"));
    CPV3YesNoDialogSetup setup(dialogID, gCPoint{-1, -1}, text, gCString(), int32_t(firstButton),
                               int32_t(secondButton), -1, hideSecond);
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    if (ui)
        (void)ui->ExecuteCommand(kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
    return kErrHandled;
}

// Looks for the file first and for an item of that name in the catalogue second, so the override
// question comes up just when no file is in the way. Returning kErrNone with an empty m_File
// closes the dialog without an answer; the paths without a usable list entry or folder end that
// way.
int CPV4AddToCategoryDialog::CheckInCategory(const gCString& name)
{
    CCategoryCatalogue* catalogue = m_Request.m_pCategories;
    CPV3PopupListControl* popup = CategoryPopup();
    CTextList* list = popup ? popup->List() : nullptr;
    const int32_t index = popup ? popup->CurrentIndex() : -1;
    if (!list || index < 0 || index >= list->GetCount())
        return kErrNone;
    // Kept for DoPostHideOperations, which needs the category again to remember it as the last one
    // used.
    m_nCategoryUID = list->ID(index);
    gCFolderRef folder;
    if (catalogue->CatalogueFolder(m_nCategoryUID, folder) != kErrNone ||
        FileInFolder(folder, name + m_Request.m_csExtension, m_File) != kErrNone) {
        ReportError(kErrResourceNotFound, AppString(kStrNoFolder));
        return kErrNone;
    }
    const bool exists = m_File.Exists() != 0;
    // m_File stays set while the question is open, since a yes closes with this very reference.
    if (exists && m_Request.m_fReplaceAllowed)
        return Ask(kQuestionReplace, AppString(kStrReplaceText, 0) + m_File.FullName() + AppString(kStrReplaceText, 1),
                   kStrReplace, kStrCancel, 0);
    if (exists) {
        // ProcessLocalData takes no action on the notice's answer, so the file is dropped here and
        // the user has to choose another name or cancel.
        m_File = gCFRef();
        return Ask(kNoticeNameInUse, AppString(kStrNameInUseText), kStrOK, kStrCancel, 1);
    }
    if (catalogue->CatalogueHasItem(m_nCategoryUID, name))
        return Ask(kQuestionOverride, AppString(kStrOverrideText), kStrYes, kStrCancel, 0);
    return kErrNone;
}

// OK: an empty name is reported and closes without an answer; one that
// cannot be a file keeps the dialog up and says why.
int CPV4AddToCategoryDialog::LocalCloseModalPane(int result)
{
    // Results other than OK close freely. After a question answered yes, the check is skipped so
    // that m_File survives and the question is not asked a second time.
    if (result != kResultOK || m_fConfirmed)
        return kErrNone;
    // Forgets the file of an earlier attempt, for instance one whose question was closed with
    // Escape and so brought no answer.
    m_File = gCFRef();
    const CTxEdWidget* edit = NameEdit();
    const gCString name = edit ? TrimmedName(edit->String()) : gCString();
    if (name.IsEmpty()) {
        ReportError(kErrBadParam, AppString(kStrEmptyName, 0) + AppString(kStrEmptyName, 1));
        return kErrNone;
    }
    if (!NameIsSafe(name) || !NameIsSafe(name + m_Request.m_csExtension)) {
        RefuseName();
        return kErrHandled;
    }
    if (m_Request.m_pCategories)
        return CheckInCategory(name);
    // No question about an existing file is asked on this path; the target gets the reference
    // whether or not the file exists.
    if (FileForName(m_Request, name, m_File) == kErrNone)
        return kErrNone;
    RefuseName();
    return kErrHandled;
}

// The name of a category to add; the answer to a question about an
// existing file: yes closes with OK.
int CPV4AddToCategoryDialog::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    // Here size is not a length but the address of the typed gCString, and data is the sending
    // prompt. The prompt is recognised by the custom data that AskCategoryName attached to it, so
    // text from another prompt is ignored.
    if (id == CStringPrompt::kDataText && data && size) {
        auto* prompt = const_cast<CPV5Pane*>(dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(data)));
        const CPV4DialogCustomData* mark = prompt ? prompt->GetCustomData(int32_t(kKeyPrompt)) : nullptr;
        if (mark && mark->m_nValue == int64_t(kStrCategoryName))
            return AddCategory(*reinterpret_cast<const gCString*>(intptr_t(size)));
        return kErrNone;
    }
    const auto* question =
        id == CPV3YesNoDialog::kDataAnswer && data
            ? dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data))
            : nullptr;
    if (!question || (question->DialogID() != kQuestionReplace && question->DialogID() != kQuestionOverride))
        return kErrNone;
    // An answer other than 1 drops the file and leaves the dialog open for another name.
    if (size != 1) {
        m_File = gCFRef();
        return kErrNone;
    }
    // Must be set before CloseModalPane, or LocalCloseModalPane would clear m_File and start its
    // checks again.
    m_fConfirmed = 1;
    return CloseModalPane(kResultOK);
}

int CPV4AddToCategoryDialog::DoPostHideOperations(int64_t value)
{
    dialogs::LeaveHub(this);
    if (value != kResultOK || !m_pTarget || !m_File.IsValid())
        return kErrNone;
    // The last used category is stored by its name, which is what FillCategoryList later looks up,
    // and is recorded on this successful path alone.
    if (m_Request.m_pCategories) {
        CTextList* list = CategoryPopup() ? CategoryPopup()->List() : nullptr;
        const int32_t index = list ? list->IndexForItemWithID(m_nCategoryUID) : -1;
        if (index >= 0)
            m_Request.m_pCategories->CatalogueSetLastCategory(list->Text(index));
    }
    // Both addresses point to members of this dialog, which is destroyed on hide, so a target that
    // needs the request or the file later has to copy them during the call.
    return m_pTarget->ProcessData(CPV4AddToCategorySetup::kDataAnswer, &m_Request, int64_t(intptr_t(&m_File)), 1);
}

int CPV4AddToCategoryDialog::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    // Categories belong to a library the user chooses from.
    std::vector<int32_t> disabled;
    if (!m_Request.m_pCategories)
        disabled.push_back(kItemAddCategory);
    return PopTitlebarMenu(control, uint32_t(kTitlebarMenu), disabled);
}

int CPV4AddToCategoryDialog::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kTitlebarMenu || itemID != kItemAddCategory || !m_Request.m_pCategories)
        return kErrNone;
    (void)AskCategoryName();
    return kErrHandled;
}

// Starts the prompt and does not wait for the name, which arrives in ProcessLocalData. The
// position is the cursor's, or (-1, -1) without an application object.
int CPV4AddToCategoryDialog::AskCategoryName()
{
    const gCPoint mouse = CAppBase::m_pApp ? CAppBase::m_pApp->CursorLoc() : gCPoint{-1, -1};
    CPV3StringPromptSetup setup(int32_t(kStrCategoryName), mouse, gCString(), CPV3StringPromptSetup::kText,
                                gCString(), 0, 0);
    setup.m_aCustomData.push_back({int32_t(kKeyPrompt), int64_t(kStrCategoryName), gCString()});
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(kCmdShowStringPrompt, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser)
              : int(kErrNone);
}

// The category is a folder of the user's library: its name is held to the
// rules of an item's name, so it never leaves the library nor hides.
int CPV4AddToCategoryDialog::AddCategory(const gCString& typed)
{
    CCategoryCatalogue* catalogue = m_Request.m_pCategories;
    if (!catalogue)
        return kErrNone;
    const gCString name = TrimmedName(typed);
    // Taken before the catalogue changes, so that ChooseAddedCategory can tell the new UID from
    // the old ones.
    const std::vector<int32_t> before = CatalogueUIDs();
    const int rc = NameIsSafe(name) ? catalogue->CatalogueAddCategory(name) : int(kErrBadParam);
    if (rc != kErrNone) {
        ReportError(rc, AppString(kStrCategoryNotAdded));
        return kErrNone;
    }
    // Refilling also chooses the requested or last used category, so the added one must be chosen
    // after it.
    FillCategoryList();
    ChooseAddedCategory(before, name);
    if (Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}

// Reads the catalogue and not the popup's list, so excluded categories are included, unlike in
// OfferedCategories.
std::vector<int32_t> CPV4AddToCategoryDialog::CatalogueUIDs() const
{
    std::vector<int32_t> uids;
    for (int i = 0; m_Request.m_pCategories && i < m_Request.m_pCategories->CatalogueCount(); ++i)
        uids.push_back(m_Request.m_pCategories->CatalogueUID(i));
    return uids;
}

// The library may adjust a name for its folder: the category it made is the
// one new to it; a name already in use finds its category by name.
void CPV4AddToCategoryDialog::ChooseAddedCategory(const std::vector<int32_t>& before, const gCString& name)
{
    // The choice by name is the fallback and the loop may replace it. With UIDs 3 and 5 before and
    // 3, 5 and 8 now, 8 is chosen even if its name was adjusted; with no new UID the choice by
    // name stands.
    ChooseCategory(name);
    CTextList* list = CategoryPopup() ? CategoryPopup()->List() : nullptr;
    for (const int32_t uid : CatalogueUIDs()) {
        const int32_t index = list ? list->IndexForItemWithID(uid) : -1;
        if (index >= 0 && std::find(before.begin(), before.end(), uid) == before.end())
            (void)CategoryPopup()->SetValueByIndex(index, 0);
    }
}
