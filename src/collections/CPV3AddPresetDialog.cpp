/*
 * Collects the name, category, preview picture and options of a new tool preset and has the preset
 * manager write it. PrepareForShow settles the tool, builds the controls and fills them in. OK
 * passes through LocalCloseModalPane to CheckDataBeforeApply, which lets the pane close, reports a
 * bad entry or asks a question. A yes comes back to ProcessLocalData, which sets m_fConfirmed and
 * closes again. SavePreset runs after the pane is hidden and reads the controls once more, so they
 * must still exist then.
 */
#include "collections/CPV3AddPresetDialog.h"
#include "collections/ToolboxRequest.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ToolPreset.h"
#include "formats/gCImageIO.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CImWidget.h"
#include <cmath>

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kWidth = 360, kRowHeight = 26, kRowGap = 6, kTextSize = 13;
constexpr float kFieldsLeft = kMargin + CPV3AddPresetDialog::kPreviewSide + 12;
// Whatever the preview's side, the fields end at kMargin + kWidth = 372, in line with the toggle
// rows below them.
constexpr float kFieldsWidth = kWidth - (kFieldsLeft - kMargin);

} // namespace

CPV3AddPresetDialog::CPV3AddPresetDialog()
{
    m_nPanelID = kPanelID;
    m_fDestroyOnHide = 1;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
}

CPV3AddPresetDialog::~CPV3AddPresetDialog()
{
    // DoPostHideOperations leaves the hub too; this covers a dialog destroyed without having been
    // hidden, so leaving twice must do no harm.
    dialogs::LeaveHub(this);
}

int CPV3AddPresetDialog::ShowInWidget(CImWidget& widget, CImage& image)
{
    // The picture is stretched into a new image of the widget's size, so the caller's image is not
    // needed afterwards. The lower bound of 1 gives a widget without extent an image all the same.
    auto shown = std::make_unique<CImage>(std::max<int32_t>(widget.Width(), 1), std::max<int32_t>(widget.Height(), 1));
    if (!shown->IsValid())
        return kErrCreateObject;
    if (const int rc = CStretcher::StretchBlit(shown.get(), &image, 1))
        return rc;
    const int rc = widget.SetImage(shown.get(), 0, 0);
    // The widget owns the image once SetImage succeeds; otherwise it is freed here.
    if (rc == kErrNone)
        (void)shown.release();
    return rc;
}

CTxEdWidget* CPV3AddPresetDialog::NameEdit() const
{
    // Null until BuildContent has made the field, so callers test the result.
    auto* field = dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(kNameField)));
    return field ? field->TextEdit() : nullptr;
}

CPV3PopupListControl* CPV3AddPresetDialog::CategoryPopup() const
{
    return dynamic_cast<CPV3PopupListControl*>(GetControl(int32_t(kCategoryPopup)));
}

CPV4ToggleControl* CPV3AddPresetDialog::Toggle(uint32_t id) const
{
    return dynamic_cast<CPV4ToggleControl*>(GetControl(int32_t(id)));
}

CImWidget* CPV3AddPresetDialog::Preview() const
{
    return Content() ? dynamic_cast<CImWidget*>(Content()->FindByID(kPreviewImage)) : nullptr;
}

CPV3ResourceCollection* CPV3AddPresetDialog::ToolCollection() const
{
    CPV3PresetManager* manager = CPV3PresetManager::Current();
    // Depends on m_nToolCommand, which PrepareForShow sets. The collection is looked up at each
    // call and not kept, and callers have to expect null.
    return manager ? manager->GetCollectionForTool(m_nToolCommand, 1) : nullptr;
}

int CPV3AddPresetDialog::BuildPreview()
{
    CRoRectWidget* button = PlaceButton(Content(), kPreviewButton, kMargin, kMargin, kPreviewSide,
                                        kPreviewSide + 18, 6.0f, CPixel(0xFFF0F0F0));
    // Each widget is made only if the one before it was, so the single test of hint below covers
    // the button, the image and the label.
    auto* image = button ? PlaceWidget<CImWidget>(button, kPreviewImage, 4, 4, kPreviewSide - 8, kPreviewSide - 8)
                         : nullptr;
    CTxWidget* hint = image ? PlaceTextLabel(button, kPreviewLabel, AppString(kStrPreviewHint), 2, kPreviewSide - 2,
                                             kPreviewSide - 4, 18, 10)
                            : nullptr;
    auto control = std::make_unique<CPV3PushButton>();
    if (!hint || control->SetupRoot(button, this, 0, int32_t(kPreviewButton)) != kErrNone || !Adopt(std::move(control)))
        return kErrCreateObject;
    image->SetActive(0);
    hint->SetActive(0);
    hint->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    return kErrNone;
}

int CPV3AddPresetDialog::BuildToggle(uint32_t id, float y)
{
    // The toggle's id is also the id of its caption string, so the two must stay the same number.
    CWidget* line = CPV4ToggleControl::PlaceRow(Content(), id, AppString(id), kMargin, y, kWidth, kRowHeight, kTextSize);
    auto control = std::make_unique<CPV4ToggleControl>();
    if (!line || control->SetupRoot(line, this, 0, int32_t(id)) != kErrNone || !Adopt(std::move(control)))
        return kErrCreateObject;
    // Adopt has just accepted the control, so the lookup by id is relied on to find it.
    Toggle(id)->SetString(AppString(id), 0, 0);
    return kErrNone;
}

int CPV3AddPresetDialog::BuildContent()
{
    if (!Content())
        return kErrCreateObject;
    // The name field marks the content as built; another show then reuses the widgets instead of
    // placing a second set over them.
    if (GetControl(int32_t(kNameField)))
        return kErrNone;
    if (const int rc = BuildPreview())
        return rc;
    float y = kMargin;
    PlaceTextLabel(Content(), kNameLabel, AppString(kNameLabel), kFieldsLeft, y, kFieldsWidth, kRowHeight / 1.5f,
                   11);
    y += kRowHeight / 1.5f;
    CWidget* field = PlaceTextField(Content(), kNameField, kFieldsLeft, y, kFieldsWidth, kRowHeight, kTextSize);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Return in the field reaches the dialog, which takes it for OK.
    edit->m_fSendKeys = 1;
    if (!field || edit->SetupRoot(field, this, 0, int32_t(kNameField)) != kErrNone || !Adopt(std::move(edit)))
        return kErrCreateObject;
    // The name label takes 26 / 1.5, about 17.3 units, so the field starts near 29.3 and this box
    // 32 units further down, near 61.3.
    y += kRowHeight + kRowGap;
    CRoRectWidget* box = PlaceRoundedBox(Content(), kCategoryPopup, kFieldsLeft, y, kFieldsWidth, kRowHeight, 6.0f,
                                         CPixel(0xFFFFFFFF), 0xFF787878);
    auto popup = std::make_unique<CPV3PopupListControl>();
    if (!box ||
        !PlaceTextLabel(box, CPV3PopupListControl::kLabelID, gCString(), 8, 0, kFieldsWidth - 16, kRowHeight,
                        kTextSize) ||
        popup->SetupRoot(box, this, kCategoryList, int32_t(kCategoryPopup)) != kErrNone ||
        !Adopt(std::move(popup)))
        return kErrCreateObject;
    // The rows start below the preview button, which is kPreviewSide + 18 high, and not below the
    // fields beside it.
    y = kMargin + kPreviewSide + 18 + kRowGap * 2;
    for (const uint32_t id : {uint32_t(kApplySize), uint32_t(kApplyColour), uint32_t(kAddToToolbox)}) {
        if (const int rc = BuildToggle(id, y))
            return rc;
        y += kRowHeight + 2;
    }
    // Three rows of 28 units have moved y to kPreviewSide + 126, so the content is 384 wide and
    // kPreviewSide + 138 high.
    return SetContentSize(int(kWidth + 2 * kMargin), int(y + kMargin), 0, 0);
}

void CPV3AddPresetDialog::UpdateCategoryList(int32_t uid)
{
    // The items take the category UIDs as their ids, which is how SelectedCategoryUID gets from
    // the popup back to a category. Without a collection the list ends up empty.
    CPV3PopupListControl* popup = CategoryPopup();
    CTextList* list = popup ? popup->List() : nullptr;
    CPV3ResourceCollection* collection = ToolCollection();
    if (!list)
        return;
    (void)list->Clear();
    for (int i = 0; collection && i < collection->CategoryCount(); ++i)
        if (CPV3ResourceCategory* category = collection->CategoryByIndex(i))
            (void)list->Add(category->CategoryName(), category->UID());
    // With -1, or a UID that is not in the list, the popup's selection is left alone for the
    // caller to set.
    const int32_t index = uid == -1 ? -1 : list->IndexForItemWithID(uid);
    if (index >= 0)
        (void)popup->SetValueByIndex(index, 0);
}

int32_t CPV3AddPresetDialog::SelectedCategoryUID() const
{
    // Gives -1 when nothing is selected or the index no longer fits the list. Callers pass that
    // straight to CategoryByUID and treat a null category as no choice.
    CPV3PopupListControl* popup = CategoryPopup();
    CTextList* list = popup ? popup->List() : nullptr;
    const int32_t index = popup ? popup->CurrentIndex() : -1;
    return list && index >= 0 && index < list->GetCount() ? list->ID(index) : -1;
}

int CPV3AddPresetDialog::PrepareForShow(int, int, int64_t value)
{
    // A second request while the dialog is up must not reset what the user has already entered.
    if (m_fShowing)
        return kErrHandled;
    int32_t type = int32_t(value);
    // A value of 0 means that the caller named no tool, so the current tool type is asked for.
    if (type == 0)
        gCCmdTarget::GetBackboneData(CPV3ToolPreset::kDataToolType, &type, sizeof type);
    m_nToolCommand = cidPV3Commands::GetToolCommandFromToolID(type);
    // A yes from an earlier show would otherwise let the next OK through unchecked.
    m_fConfirmed = 0;
    if (const int rc = BuildContent())
        return rc;
    // Has to follow both steps above: the collection is chosen by m_nToolCommand, and the list
    // belongs to the popup that BuildContent makes.
    UpdateCategoryList(-1);
    // The tool's last category, else the first.
    SToolPresetCategory last;
    // The request works both ways: the tool goes in here, and the category name is read from the
    // same structure after the call.
    last.m_nTool = int32_t(m_nToolCommand);
    (void)SetUIData(CPV3PresetManager::kDataPresetCategory, &last, 0);
    CTextList* list = CategoryPopup() ? CategoryPopup()->List() : nullptr;
    // Categories are matched by name, so one renamed since, like an empty answer, falls back to
    // index 0.
    int32_t chosen = 0;
    for (int32_t i = 0; list && !last.m_sCategory.IsEmpty() && i < list->GetCount(); ++i)
        if (list->Text(i) == last.m_sCategory) {
            chosen = i;
            break;
        }
    if (CategoryPopup())
        (void)CategoryPopup()->SetValueByIndex(chosen, 0);
    (void)ApplyDefaultPreviewImage(0);
    if (CTxEdWidget* edit = NameEdit())
        (void)edit->SetText(cidPV3Commands::GetCommandStringForCommandID(m_nToolCommand), 1, 0);
    // The options start switched off at each show instead of keeping their last state.
    for (const uint32_t id : {uint32_t(kApplySize), uint32_t(kApplyColour), uint32_t(kAddToToolbox)})
        if (CPV4ToggleControl* toggle = Toggle(id))
            toggle->SetIndicatorState(0, 1);
    // Joined as the last step, so a failure above leaves no registration to undo.
    dialogs::JoinHub(this);
    return kErrNone;
}

int CPV3AddPresetDialog::DoPostShowOperations()
{
    if (CTxEdWidget* edit = NameEdit()) {
        edit->SetFocus(0);
        (void)edit->SelectText(1);
    }
    return kErrNone;
}

int CPV3AddPresetDialog::ApplyDefaultPreviewImage(int redraw)
{
    CImWidget* preview = Preview();
    if (!preview)
        return kErrNone;
    // An id of -1 means that the tool has no picture; a picture that cannot be loaded ends up as
    // null in the same way.
    const int32_t imageID = CPV3ToolPod::ImageForToolCommand(m_nToolCommand);
    CImage* picture = imageID == -1 ? nullptr : CImage::CreateSharedFromRes(imageID, nullptr, nullptr, 1.0f);
    // Without a picture of its tool the preview is white.
    CImage white(1, 1);
    // One pixel is enough, because ShowInWidget stretches it over the whole preview.
    if (void* bits = nullptr; white.Lock(bits) == kErrNone && bits) {
        *static_cast<uint32_t*>(bits) = 0xFFFFFFFFu;
        (void)white.Unlock();
    }
    (void)ShowInWidget(*preview, picture ? *picture : white);
    m_fCustomPreview = 0;
    if (redraw)
        preview->PassRedraw();
    return kErrNone;
}

int CPV3AddPresetDialog::LoadPresetPreviewImage(CImage* image, int redraw)
{
    CImWidget* preview = Preview();
    if (!preview)
        return kErrNone;
    // Declared outside the branch, since image points to it until ShowInWidget has made its copy.
    CImage loaded;
    if (!image) {
        CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
        gCFRef chosen;
        int rc = locations ? locations->GetFileReferenceForID(kImageLocation, 1, &chosen, gCString(), 0)
                           : int(kErrCreateObject);
        // The user backed out of choosing a file, which needs no message and leaves the preview as
        // it was.
        if (rc == kErrHandled || rc == kErrCancelled)
            return kErrNone;
        gCFile file;
        // Each step runs only while rc is still 0, so the first failure is the one reported, and
        // it is reported once.
        if (!rc && !chosen.Exists())
            rc = kErrFileNotFound;
        if (!rc)
            rc = file.Open(&chosen, kOpenReadOnly);
        gCImageIO::CParamsForReadImage params;
        if (!rc)
            rc = gCImageIO::ReadImage(file, loaded, &params);
        if (rc) {
            ReportError(rc, AppString(kStrNotRead));
            return kErrNone;
        }
        image = &loaded;
    }
    // Marked as custom only when the picture really reached the widget; after a failure the flag
    // keeps its earlier value.
    if (ShowInWidget(*preview, *image) == kErrNone)
        m_fCustomPreview = 1;
    if (redraw)
        preview->PassRedraw();
    return kErrNone;
}

int CPV3AddPresetDialog::GetProposedFileReference(const gCString& name, gCFRef& file)
{
    // Cleared first, so that a failed call does not leave the caller with an older reference.
    file = gCFRef();
    CPV3ResourceCollection* collection = ToolCollection();
    CPV3ResourceCategory* category = collection ? collection->CategoryByUID(SelectedCategoryUID()) : nullptr;
    gCFolderRef* folder = category ? category->CategorySynonym(1) : nullptr;
    const gCString suffix = AppString(CPV3PresetManager::kStrSuffix);
    // The name becomes part of a file name, so one that NameIsSafe refuses is turned down here,
    // like a missing folder or suffix string.
    if (!folder || IsMissingText(suffix) || !CPV4AddToCategoryDialog::NameIsSafe(name))
        return kErrBadParam;
    return CPV4AddToCategoryDialog::FileInFolder(*folder, name + suffix, file);
}

int CPV3AddPresetDialog::Ask(int32_t questionID, const gCString& message, uint32_t firstButton)
{
    // The message strings mark their line breaks with @, which is turned into a carriage return
    // here.
    gCString text = message;
    (void)text.Replace(TextOf(u"@"), TextOf(u"\r"));
    CPV3YesNoDialogSetup setup(questionID, gCPoint{-1, -1}, text, gCString(), int32_t(firstButton),
                               int32_t(kStrCancel), -1, 0);
    // The address of setup travels as the command's value. It is a local, so the command must have
    // finished with it when ExecuteCommand returns.
    if (ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
    // Handled stops the close that led here; the dialog stays open until the answer reaches
    // ProcessLocalData.
    return kErrHandled;
}

int CPV3AddPresetDialog::CheckDataBeforeApply()
{
    // kErrNone lets the close go ahead, while kErrHandled holds the dialog open, after either a
    // message or a question.
    CPV3ResourceCollection* collection = ToolCollection();
    CPV3ResourceCategory* category = collection ? collection->CategoryByUID(SelectedCategoryUID()) : nullptr;
    const CTxEdWidget* edit = NameEdit();
    if (!category || !edit) {
        ReportError(kErrResourceNotFound, AppString(kStrNoTarget));
        return kErrHandled;
    }
    // Trimmed in the same way as in SavePreset, so the name checked is the name saved.
    const gCString name = CPV4AddToCategoryDialog::TrimmedName(edit->String());
    if (name.IsEmpty()) {
        ReportError(kErrBadParam, AppString(kStrEmptyName, 0) + name + AppString(kStrEmptyName, 1));
        return kErrHandled;
    }
    gCFRef target;
    if (GetProposedFileReference(name, target) != kErrNone) {
        ReportError(kErrResourceNotFound, AppString(kStrNoTarget));
        return kErrHandled;
    }
    // There are two separate clashes: the category may already list an object under this file
    // name, or a file may exist at the target. Either one needs the user's consent.
    if (!category->ObjectFileByName(target.FileName()) && !target.Exists())
        return kErrNone;
    // Listed but with no file at the target, so nothing there would be overwritten and a plain yes
    // will do. Otherwise the question names the file to be replaced.
    if (!target.Exists())
        return Ask(kQuestionListed, AppString(kStrListedText), kStrYes);
    return Ask(kQuestionReplace, AppString(kStrReplaceText, 0) + target.FullName() + AppString(kStrReplaceText, 1),
               kStrReplace);
}

int CPV3AddPresetDialog::LocalCloseModalPane(int result)
{
    // Closing without OK needs no check. After a yes the flag lets the repeated close pass, or the
    // same question would come up again.
    if (result != kResultOK || m_fConfirmed)
        return kErrNone;
    return CheckDataBeforeApply();
}

int CPV3AddPresetDialog::SavePreset()
{
    CPV3PresetManager* manager = CPV3PresetManager::Current();
    CPV3ResourceCollection* collection = ToolCollection();
    CPV3ResourceCategory* category = collection ? collection->CategoryByUID(SelectedCategoryUID()) : nullptr;
    const CTxEdWidget* edit = NameEdit();
    const gCString name = edit ? CPV4AddToCategoryDialog::TrimmedName(edit->String()) : gCString();
    // Something missing at this point ends the save without a message; CheckDataBeforeApply has
    // already reported such cases while the dialog was open.
    if (!manager || !category || name.IsEmpty())
        return kErrNone;
    CPV4CreatePresetData request;
    request.m_sName = name;
    request.m_sCategory = category->CategoryName();
    // Still the preview widget's own image, lent for the calls below; null tells the manager that
    // the user chose no picture.
    request.m_pPreview = m_fCustomPreview && Preview() ? Preview()->Image() : nullptr;
    request.m_fApplySize = Toggle(kApplySize) ? Toggle(kApplySize)->State() : 0;
    request.m_fApplyColour = Toggle(kApplyColour) ? Toggle(kApplyColour)->State() : 0;
    request.m_nToolID = cidPV3Commands::GetToolIDFromToolCommand(m_nToolCommand);
    gCFRef written;
    // A preset that was not written must not get a toolbox item, so the failure returns before the
    // request below.
    if (const int rc = manager->CreatePreset(&request, 1, &written))
        return rc;
    if (!Toggle(kAddToToolbox) || !Toggle(kAddToToolbox)->State())
        return kErrNone;
    SToolboxItemRequest toolbox;
    // The toolbox request refers to the preset by tool command, category and name, so these must
    // match what was just saved. The icon is null for a default preview.
    toolbox.nToolCommand = m_nToolCommand;
    toolbox.sCategory = request.m_sCategory;
    toolbox.sItem = name;
    toolbox.pIcon = request.m_pPreview;
    (void)SetUIData(SToolboxItemRequest::kDataAddToToolbox, &toolbox, 0);
    return kErrNone;
}

int CPV3AddPresetDialog::DoPostHideOperations(int64_t value)
{
    // Runs however the dialog was closed, while the preset is saved for OK alone.
    dialogs::LeaveHub(this);
    return value == kResultOK ? SavePreset() : int(kErrNone);
}

int CPV3AddPresetDialog::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kPreviewButton))
        return kErrNone;
    CTextList* items = CTextList::CreateSharedFromRes(kPreviewMenu);
    if (!items)
        return kErrNone;
    CPV3MenuInfo info;
    info.m_pTextList = items;
    // This id comes back as menuID in LocalPopupMenuItemSelected, which uses it to recognise the
    // menu.
    info.m_nMenuID = uint32_t(kPreviewMenu);
    info.m_ptAt = MenuPointBelow(control->Widget());
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

// The title bar's menu is the preset pane's own (Manage Presets), whose
// commands the menu manager runs.
int CPV3AddPresetDialog::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    return PopTitlebarMenu(control, kTitlebarMenu);
}

int CPV3AddPresetDialog::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kPreviewMenu)
        return kErrNone;
    switch (uint32_t(itemID)) {
    case kItemDefaultIcon:
        (void)ApplyDefaultPreviewImage(1);
        break;
    case kItemIconFromFile:
        (void)LoadPresetPreviewImage(nullptr, 1);
        break;
    case kItemIconFromCanvas:
        // The pane's own interface manager is preferred, with the current one as fallback; with
        // neither, the choice does nothing.
        if (ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current())
            (void)ui->ExecuteCommand(kCmdIconFromCanvas, 0, this, ECommandOrigin::kUser);
        break;
    default:
        break;
    }
    return kErrHandled;
}

int CPV3AddPresetDialog::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    // For this id the size argument holds the address of a CImage, not a length, and 0 means none.
    // The image is copied into the preview during the call, so the sender keeps it.
    if (id == kDataIconImage && size) {
        (void)LoadPresetPreviewImage(reinterpret_cast<CImage*>(intptr_t(size)), 1);
        return kErrNone;
    }
    const auto* question = id == CPV3YesNoDialog::kDataAnswer && data
                               ? dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data))
                               : nullptr;
    // Answers to other questions can arrive here as well; the dialog id picks out the two asked by
    // CheckDataBeforeApply.
    if (!question || (question->DialogID() != kQuestionListed && question->DialogID() != kQuestionReplace))
        return kErrNone;
    // Any answer but 1 leaves the dialog open with its entries, so the user can choose another
    // name or category.
    if (size != 1)
        return kErrNone;
    // Set before closing, because the close comes back through LocalCloseModalPane, which looks at
    // the flag.
    m_fConfirmed = 1;
    return CloseModalPane(kResultOK);
}
