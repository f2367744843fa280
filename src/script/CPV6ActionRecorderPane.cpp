/*
 * Builds the modal form, checks its input on OK and starts the recording. LocalSetup places the
 * widgets and wraps them in controls that the pane adopts; later code finds these again by id
 * through GetControl, so the class keeps no pointers of its own. OK runs from LocalCloseModalPane
 * through CheckDataBeforeApply to StartRecording, which sets up the strip before the script
 * manager starts. The return code travels back the same way and decides whether the pane may
 * close.
 */
#include "script/CPV6ActionRecorderPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3ResourceCollection.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "script/CPV3ScriptRecordControls.h"
#include "script/CPV6RecordActionData.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/CScriptPaths.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Label.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// The layout, in interface units.
constexpr float kWidth = 320, kMargin = 12, kLabelWidth = 60, kRowHeight = 26, kGap = 8, kTextSize = 13;
// Fields start at 12 + 60 = 72 and are 320 - 72 - 12 = 236 wide, which leaves the same margin of
// 12 on the right as on the left.
constexpr float kFieldX = kMargin + kLabelWidth, kFieldWidth = kWidth - kFieldX - kMargin;

} // namespace

CPV6ActionRecorderPane::CPV6ActionRecorderPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
    m_fCanDock = 0;
    m_fDestroyOnHide = 1;
}

CPV6ActionRecorderPane::~CPV6ActionRecorderPane() = default;

// Null until LocalSetup has adopted the name field, because the lookup goes through the pane's
// controls.
CTxEdWidget* CPV6ActionRecorderPane::NameEdit() const
{
    auto* field = dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(kNameField)));
    return field ? field->TextEdit() : nullptr;
}

CPV3PopupListControl* CPV6ActionRecorderPane::GroupPopup() const
{
    return dynamic_cast<CPV3PopupListControl*>(GetControl(int32_t(kGroupPopup)));
}

// A toggle that cannot be found counts as off.
int32_t CPV6ActionRecorderPane::ToggleState(uint32_t id) const
{
    const auto* toggle = dynamic_cast<const CPV4ToggleControl*>(GetControl(int32_t(id)));
    return toggle ? toggle->State() : 0;
}

// One number serves as widget id, control id and caption string id, so ToggleState can find the
// control by the id that was passed here.
int CPV6ActionRecorderPane::BuildToggle(uint32_t id, float y)
{
    CWidget* row = CPV4ToggleControl::PlaceRow(Content(), id, AppString(id), kMargin, y, kWidth - 2 * kMargin,
                                               kRowHeight, kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (!row || toggle->SetupRoot(row, this, 0, int32_t(id)) != kErrNone)
        return kErrCreateObject;
    toggle->SetString(AppString(id), 0, 0);
    toggle->SetIndicatorState(1, 0);
    return Adopt(std::move(toggle)) ? kErrNone : int(kErrCreateObject);
}

int CPV6ActionRecorderPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // y stays at 12 while both labels are placed: their tops are 12 and 12 + 26 + 8 = 46. It moves
    // to 46 only after the name field, so the popup lines up with the second label.
    float y = kMargin;
    for (auto [id, top] : {std::pair{kNameLabel, y}, std::pair{kGroupLabel, y + kRowHeight + kGap}})
        if (CTxWidget* label = PlaceTextLabel(content, id, AppString(id), kMargin, top, kLabelWidth, kRowHeight, kTextSize)) {
            CPV5Label::UpdateForLightingMode(label, m_nLightingMode, 0);
            m_aStyledWidgets.Add(label);
        }
    CWidget* field = PlaceTextField(content, kNameField, kFieldX, y, kFieldWidth, kRowHeight, kTextSize);
    // Adoption has to come before the default name is set, since NameEdit() finds the field only
    // among the adopted controls.
    auto edit = std::make_unique<CPV3TextEdit>();
    if (!field || edit->SetupRoot(field, this, 0, int32_t(kNameField)) != kErrNone || !Adopt(std::move(edit)))
        return kErrCreateObject;
    (void)NameEdit()->SetText(AppString(kStrUntitled), 0, 0);
    y += kRowHeight + kGap;
    CRoRectWidget* box = PlaceRoundedBox(content, kGroupPopup, kFieldX, y, kFieldWidth, kRowHeight, 6.0f,
                                         CPixel(0xFFFFFFFF), 0xFF787878);
    if (!box || !PlaceTextLabel(box, CPV3PopupListControl::kLabelID, gCString(), 8, 0, kFieldWidth - 16, kRowHeight,
                                kTextSize))
        return kErrCreateObject;
    auto popup = std::make_unique<CPV3PopupListControl>();
    if (popup->SetupRoot(box, this, kGroupList, int32_t(kGroupPopup)) != kErrNone || !Adopt(std::move(popup)))
        return kErrCreateObject;
    (void)PopulateGroupPopupList();
    // The list can still be empty here, for instance without an active script manager. The popup
    // is then switched off, and CheckDataBeforeApply falls back to the "Untitled" group name.
    CTextList* list = GroupPopup()->List();
    if (!list || list->GetCount() == 0)
        (void)GroupPopup()->SetActive(0, 1, 0);
    else
        (void)GroupPopup()->SetValueByIndex(0, 0);
    // From 46 this gives 46 + 26 + 16 = 88 for the first toggle; the second goes to 114, the loop
    // ends at 140, and the bottom margin makes the content 152 high.
    y += kRowHeight + 2 * kGap;
    for (uint32_t id : {kAddLayer, kPlainFlags}) {
        if (const int rc = BuildToggle(id, y))
            return rc;
        y += kRowHeight;
    }
    y += kMargin;
    if (auto* ok = dynamic_cast<CPV3PushButton*>(GetControl(kOKButtonID)))
        ok->SetText(AppString(kStrRecord), 0);
    return SetContentSize(int(kWidth), int(y), 0, 0);
}

// Passes each category's catalogue UID to the list along with its name. Without an actions
// collection it returns before Clear, so the list keeps what it had and the result is still
// kErrNone.
int CPV6ActionRecorderPane::PopulateGroupPopupList()
{
    CTextList* list = GroupPopup() ? GroupPopup()->List() : nullptr;
    if (!list)
        return kErrBadParam;
    CScriptManager* manager = CScriptManager::Active();
    CPV3ResourceCollection* actions = manager ? manager->Actions() : nullptr;
    if (!actions)
        return kErrNone;
    (void)list->Clear();
    for (int i = 0; i < actions->CategoryCount(); ++i)
        (void)list->Add(actions->CategoryNameByIndex(i), actions->CatalogueUID(i));
    // AddCategory returns an error code and not a position, so the new category is looked up by
    // name to get the index that its name and UID are read with.
    if (list->GetCount() == 0 && actions->AddCategory(AppString(kStrUntitled), 1) == kErrNone) {
        const int index = actions->CategoryIndexByName(AppString(kStrUntitled));
        if (index >= 0)
            (void)list->Add(actions->CategoryNameByIndex(index), actions->CatalogueUID(index));
    }
    return kErrNone;
}

// Any result other than OK skips the check and returns kErrNone, so cancelling records nothing.
int CPV6ActionRecorderPane::LocalCloseModalPane(int result)
{
    return result == kResultOK ? CheckDataBeforeApply() : int(kErrNone);
}

int CPV6ActionRecorderPane::CheckDataBeforeApply()
{
    CScriptManager* manager = CScriptManager::Active();
    if (!manager)
        return kErrNone;
    const CTxEdWidget* edit = NameEdit();
    // Trimming comes before the test for an empty name, so a field holding only blanks or line
    // ends also becomes "Untitled".
    gCString name = edit ? edit->String().GetTrim(TextOf(u"\t \n\r")) : AppString(kStrUntitled);
    if (name.IsEmpty())
        name = AppString(kStrUntitled);
    // The name becomes a file of the category's folder and nothing else.
    if (!CScriptPaths::IsPlainName(ScriptUnits(name))) {
        (void)gMessageBox(AppString(kStrNameRefused), AppString(kStrTitle));
        return kErrHandled;
    }
    const CPV3PopupListControl* popup = GroupPopup();
    const CTextList* list = popup ? popup->List() : nullptr;
    const gCString group = list && list->GetCount() > 0 ? popup->CurrentValueString() : AppString(kStrUntitled);
    CPV3ResourceCollection* actions = manager->Actions();
    // The category is searched by its name at the moment of OK, not by its place in the list, so
    // one removed since the list was filled gives null here.
    CPV3ResourceCategory* category = actions ? actions->CategoryByName(group) : nullptr;
    if (!category)
        return kErrBadParam;
    // The question comes before anything is started: answering no returns to the open pane with
    // the name still in its field.
    if (category->ObjectFileByName(name)) {
        gCString question = AppString(kStrReplaceText, 0) + name + AppString(kStrReplaceText, 1);
        (void)question.Replace(TextOf(u"@"), TextOf(u"\r"));
        if (!GetYesNoBox(question, AppString(kStrReplaceTitle)))
            return kErrHandled;
    }
    return StartRecording(name, group);
}

int CPV6ActionRecorderPane::StartRecording(const gCString& name, const gCString& group)
{
    CScriptManager* manager = CScriptManager::Active();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!manager || !ui)
        return kErrNone;
    const CPV6RecordActionData record(name, group);
    // The strip may be missing or hidden at this point, so it is shown first and then fetched
    // again; the pointer from this first lookup may be null.
    CUIPanel* strip = ui->GetPanel(CPV3ScriptRecordControls::kPanelID, nullptr, 0, nullptr);
    if (!strip || !strip->Visible())
        (void)ui->ShowPanel(CPV3ScriptRecordControls::kPanelID, 0, nullptr, 0, 1, nullptr);
    if (auto* controls = dynamic_cast<CPV3ScriptRecordControls*>(
            ui->GetPanel(CPV3ScriptRecordControls::kPanelID, nullptr, 0, nullptr)))
        controls->SetupForRecordType(&record);
    // The strip has its action data by now. A failed start is reported here and still returns
    // kErrNone, so the pane closes and no layer is added.
    if (const int rc = manager->StartRecording(ToggleState(kPlainFlags) ? 1u : 0u, 1)) {
        if (CAppBase::m_pApp)
            CAppBase::m_pApp->ShowErrorMessage(rc, gCString());
        return kErrNone;
    }
    // Runs only after a successful start, so the command for the new layer is issued with the
    // recording already under way.
    if (ToggleState(kAddLayer))
        (void)ui->ExecuteCommand(kCmdAddNewLayer, 0, ui, ECommandOrigin::kUser);
    return kErrNone;
}
