// The package creator's own blocks (preview, name and author, comment and
// its buttons), the prompts that edit them, its buttons and menus, and
// writing the package.
#include "collections/CPV3PackageCreator.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/PackagePanes.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "raster/CAlphaStretcher.h"
#include "raster/CImage.h"
#include "raster/CImNav.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3DropManager.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CStringPrompt.h"
#include "ui/UIUnits.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CImWidget.h"
#include <new>

using namespace package_panes;

namespace {

constexpr CPixel kEmptyWell{0xFFDCDCDCu};
// Opacity of a label while it shows its hint. Once the field holds a text, SetName and SetAuthor
// raise the label to 255.
constexpr uint32_t kHintOpacity = 160;

// The tools whose presets the kinds menu offers, in its order; 0 separates.
constexpr uint32_t kMenuTools[] = {3001000054u, 3001000069u, 3001000056u, 3001000057u, 3001000070u, 0,
                                   3001000055u, 3001000058u, 3001000061u, 3001000068u, 3001000066u, 0,
                                   3001000060u, 3001000076u, 3001000064u, 3001000062u, 3001000059u, 0,
                                   3001000067u, 3001000065u, 0,           3001000077u};

// The kinds of the kinds menu's items.
struct SKindItem {
    int32_t nItem;
    int32_t nKind;
};
// Pairs a menu item's ID with the package kind it adds. Item IDs arrive as int32_t, so IDs above
// 2147483647 are cast the same way here to compare equal: 3000000605 becomes -1294966691. An item
// left out of this table is taken for tool presets by GetPackageGroupTypeFromMenuID.
constexpr SKindItem kKindItems[] = {
    {109021, kPackageStickers},   {109020, kPackageStencils},          {109036, kPackageSwatches},
    {int32_t(3000000605u), kPackageSizePresets}, {124300, kPackagePickers}, {124500, kPackageGrains},
    {int32_t(3000000606u), kPackageCanvasPresets}, {int32_t(3000000607u), kPackageScripts},
    {int32_t(3000000692u), kPackageGradients}, {int32_t(3000000693u), kPackagePatterns},
    {155750, kPackageBrushHeads}, {160400, kPackageActions},           {int32_t(3000000603u), kPackageLanguage},
};

// Null when there is no content, no such widget, or the widget is not a CImWidget, so each caller
// tests the result before using it.
CImWidget* Well(CWidget* content)
{
    return content ? dynamic_cast<CImWidget*>(content->FindByID(CPV3PackageCreator::kWell)) : nullptr;
}

} // namespace

CPV3PackageCreator::CPV3PackageCreator()
{
    m_nPanelID = kPanelID;
    m_fOKCancel = 1;
    m_nOKCancelButtons = 0;
    m_fResizable = 1;
    m_nMinContentHeight = 300;
    // Hiding has to leave the pane alive: the rows and texts are held only in its members and
    // widgets, and LocalCloseModalPane hides it after each package written.
    m_fDestroyOnHide = 0;
}

CPV3PackageCreator::~CPV3PackageCreator() = default;

// Binds the layout's widgets to this pane, then does a first layout. The two bottom buttons and
// the list are required and their absence fails the setup; the well, info block, comment and bar
// buttons are skipped when the layout lacks them. The ID given to BindButton or AddPushButton is
// the one LocalButtonClicked later switches on, so the two must agree.
int CPV3PackageCreator::LocalSetup(int64_t)
{
    CPV3Control* create = AddButtonToRootControlArea(kAreaOKCancel, kOKButtonID, kStrCreate, 0, 0, 0);
    if (!create || !AddButtonToRootControlArea(kAreaOKCancel, kCancelButtonID, kStrDone, 1, 0, 1))
        return kErrCreateObject;
    // A new pane has no rows, so there is nothing to write yet. PrepareForShow sets the state
    // again from m_aRows.
    create->SetActive(0, 1, 0);
    CWidget* area = m_pContent ? m_pContent->FindByID(kListArea) : nullptr;
    m_pListView = area ? area->FindByID(kListFrame) : nullptr;
    m_pListContent = m_pListView ? m_pListView->FindByID(kList) : nullptr;
    if (!m_pListContent)
        return kErrCreateObject;
    // A layout without a bar is accepted and leaves m_pScrollBar null, which is why the other
    // methods test it. A bar that is present but gets no scroller is an error.
    if (CWidget* bar = area->FindByID(kListScrollBar))
        if (!(m_pScrollBar = AddScroller(bar, int32_t(kListScrollBar), m_pListView, m_pListContent, 0)))
            return kErrCreateObject;
    if (CImWidget* well = Well(m_pContent)) {
        BindButton(well, 0, this, kWell);
        if (CWidget* placeholder = well->FindByID(kWellPlaceholder))
            m_aStyledWidgets.Add(placeholder);
    }
    if (CWidget* info = m_pContent->FindByID(kInfoBlock))
        for (uint32_t id : {uint32_t(kNameLabel), uint32_t(kAuthorLabel)})
            if (CTxWidget* label = Label(info, id)) {
                m_aStyledWidgets.Add(label);
                label->SetText(AppString(id == kNameLabel ? kStrNameHint : kStrAuthorHint), 0, 0);
                label->SetOpacity(kHintOpacity, 0);
                // Unlike the installer's, these labels take clicks over their whole line.
                label->SetActive(1);
                Pressable(label);
                BindButton(label, 0, this, id);
            }
    if (CWidget* comment = m_pContent->FindByID(kCommentArea)) {
        BindButton(comment, 0, this, kCommentArea);
        for (uint32_t id : {uint32_t(kCommentPlaceholder), uint32_t(kCommentLabel)})
            if (CWidget* label = comment->FindByID(id))
                m_aStyledWidgets.Add(label);
        // There is no comment at first, so only the placeholder shows. SetComment swaps the
        // visibility of the two.
        if (CWidget* label = comment->FindByID(kCommentLabel))
            label->SetVisibility(0, 0);
    }
    for (const auto& [id, caption] : {std::pair{kAddGroupButton, kStrAddGroup}, std::pair{kMenuButton, kStrMenuButton}})
        if (CWidget* button = m_pContent->FindByID(id))
            AddPushButton(button, int32_t(id), int64_t(caption), 0, -1);
    return SetContentBlockSizes(0);
}

// Stacks the visible blocks from the top: y is the bottom edge of the last block placed, and a
// hidden block leaves it unchanged, so the blocks below move up. The list area takes what remains:
// with a content height of 600 and y at 220 it gets 380. Call it after anything that changes a
// block's visibility or height.
int CPV3PackageCreator::SetContentBlockSizes(int redraw)
{
    CWidget* area = m_pContent ? m_pContent->FindByID(kListArea) : nullptr;
    if (!area)
        return kErrCreateObject;
    CImWidget* well = Well(m_pContent);
    int y = well && well->Visible() ? Bottom(well) : 0;
    if (CWidget* info = m_pContent->FindByID(kInfoBlock); info && info->Visible()) {
        PlaceAt(info, y);
        y = Bottom(info);
    }
    if (CWidget* comment = m_pContent->FindByID(kCommentArea); comment && comment->Visible()) {
        PlaceAt(comment, y);
        CTxWidget* label = Label(comment, kCommentLabel);
        // With a comment the block is as tall as its label needs plus a margin of 7: a label at
        // top 5 that fits in 40 gives 52. Without a comment, or without a label to measure, it
        // gets the fixed height.
        SetHeight(comment, m_sComment.IsEmpty() || !label ? kEmptyCommentHeight
                                                          : Top(label) + FitLabelHeight(label) + 7);
        y = Bottom(comment);
    }
    if (CWidget* bar = m_pContent->FindByID(kButtonBar); bar && bar->Visible()) {
        PlaceAt(bar, y);
        y = Bottom(bar);
    }
    PlaceAt(area, y);
    SetHeight(area, UIUnits::Height(m_pContent) - y);
    // The scroller depends on the list area's height, so it is updated only after that height is
    // set.
    if (m_pScrollBar)
        m_pScrollBar->UpdateForSizeChange(0);
    if (redraw)
        m_pContent->InvalidateTotal(1);
    return kErrNone;
}

// Opens a text prompt with this pane as the command's target. The answer does not come back
// through the return value: it arrives in ProcessLocalData as kDataText, and TakePromptAnswer uses
// the custom data passed here to tell which field was asked for. Without a current UI nothing
// opens and the result is still kErrNone.
int CPV3PackageCreator::Prompt(uint32_t command, const gCString& initial, uint32_t caption, int maxLength,
                               const std::vector<CPV4DialogCustomData>& data)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    CPV3StringPromptSetup setup(-1, gCPoint{-1, -1}, initial, CPV3StringPromptSetup::kText, AppString(caption),
                                maxLength, 0);
    setup.m_aCustomData = data;
    // The setup travels as an integer holding its address. It is a local, so that address is valid
    // only until this call returns.
    return ui->ExecuteCommand(command, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
}

// Works in two modes. With set 0 the name argument is ignored and a prompt opens; its answer calls
// this method again with set 1. With set nonzero the name is stored, the composition is marked as
// modified and the label is redrawn. An empty name is accepted and brings the hint back; the
// "untitled" text is offered in the prompt but not stored here.
int CPV3PackageCreator::SetName(const gCString& name, int set, int redraw)
{
    if (!set)
        return Prompt(kCmdStringPrompt, m_sPackageName.IsEmpty() ? AppString(kStrUntitled) : m_sPackageName,
                      kStrNamePrompt, -1, {{kKeyField, kNameLabel, gCString()}});
    m_sPackageName = name;
    Changed();
    if (CTxWidget* label = Label(m_pContent, kNameLabel)) {
        label->SetOpacity(name.IsEmpty() ? kHintOpacity : 255, 0);
        label->SetText(name.IsEmpty() ? AppString(kStrNameHint) : name, 0, redraw);
    }
    return kErrNone;
}

// Has the same two modes as SetName. m_sAuthor holds the bare author; the text put before it in
// the label is added for display only, so it must not be read back from the label.
int CPV3PackageCreator::SetAuthor(const gCString& author, int set, int redraw)
{
    if (!set)
        return Prompt(kCmdStringPrompt, m_sAuthor.IsEmpty() ? AppString(kStrAuthor, 1) : m_sAuthor, kStrAuthorPrompt,
                      -1, {{kKeyField, kAuthorLabel, gCString()}});
    m_sAuthor = author;
    Changed();
    if (CTxWidget* label = Label(m_pContent, kAuthorLabel)) {
        label->SetOpacity(author.IsEmpty() ? kHintOpacity : 255, 0);
        label->SetText(author.IsEmpty() ? AppString(kStrAuthorHint) : AppString(kStrAuthor, 0) + author, 0, redraw);
    }
    return kErrNone;
}

// Has the same two modes as SetName, with the prompt limited to kMaxComment characters. The set
// mode itself does not check the length.
int CPV3PackageCreator::SetComment(const gCString& comment, int set, int redraw)
{
    if (!set)
        return Prompt(kCmdMultiLinePrompt, m_sComment.IsEmpty() ? AppString(kStrCommentHint) : m_sComment,
                      kStrCommentPrompt, kMaxComment, {{kKeyField, kCommentLabel, gCString()}});
    m_sComment = comment;
    Changed();
    CWidget* area = m_pContent ? m_pContent->FindByID(kCommentArea) : nullptr;
    if (CTxWidget* label = Label(area, kCommentLabel)) {
        label->SetVisibility(comment.IsEmpty() ? 0 : 1, 0);
        // The new text must be in the label before SetContentBlockSizes runs, since that measures
        // the label to find the block's height. The redraw is left to that call.
        label->SetText(comment, 0, 0);
    }
    if (CWidget* placeholder = area ? area->FindByID(kCommentPlaceholder) : nullptr)
        placeholder->SetVisibility(comment.IsEmpty() ? 1 : 0, 0);
    return SetContentBlockSizes(redraw);
}

// The well's user data in slot 0 is the flag for a preview; SetPreview sets it after a successful
// stretch. The presence of an image proves nothing, because SetPreview needs one in the well
// before the first preview is drawn.
int CPV3PackageCreator::HasPreview() const
{
    const CImWidget* well = Well(m_pContent);
    return well && well->GetUserData(0) ? 1 : 0;
}

// Returns the well's own image rather than a copy. The next SetPreview draws over it in place, so
// a caller that needs the pixels for longer must copy them.
CImage* CPV3PackageCreator::PreviewImage() const
{
    CImWidget* well = Well(m_pContent);
    return well && HasPreview() ? well->Image() : nullptr;
}

// With a null image the user chooses a file, and ShowImageFile reads it and calls this method
// again with the decoded image, so the recursion is one level deep. Failures are reported here and
// the result is kErrNone even then; use HasPreview to learn whether a preview is shown.
int CPV3PackageCreator::SetPreview(int redraw, CImage* image)
{
    CImWidget* well = Well(m_pContent);
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!well || !locations)
        return kErrNone;
    if (!image) {
        gCFRef file;
        const int rc = locations->GetFileReferenceForID(kPreviewLocation, 1, &file, gCString(), 0);
        // The user cancelled the chooser, so the preview stays as it was and nothing is reported.
        if (rc == kErrHandled)
            return kErrNone;
        if (rc) {
            ReportError(rc, AppString(kStrNoFile));
            return kErrNone;
        }
        return ShowImageFile(file.FileReference(), redraw);
    }
    CImage* shown = well->Image();
    // The picture is scaled into the image the well already has, so the well keeps its size and
    // holds no reference to the caller's image. ShowImageFile relies on this, as it passes a
    // local. The flag and the placeholder change only after the stretch succeeds.
    if (const int rc = shown ? CAlphaStretcher::StretchHiQ(shown, image) : int(kErrCreateObject)) {
        ReportError(rc, AppString(kStrRowFailed));
        return kErrNone;
    }
    well->SetUserData(0, 1);
    well->SetOpacity(255, 0);
    if (CWidget* placeholder = well->FindByID(kWellPlaceholder))
        placeholder->SetVisibility(0, 0);
    well->InvalidateTotal(redraw);
    Changed();
    return kErrNone;
}

int CPV3PackageCreator::ShowImageFile(const gCString& path, int redraw)
{
    CImage image;
    if (const int rc = gCImageIO::ReadImageFile(path, image)) {
        ReportError(rc, AppString(kStrNoImage));
        return kErrNone;
    }
    return SetPreview(redraw, &image);
}

// The pane takes dropped files only while it is shown: this subscription is paired with the one
// removed in PrepareForHide. Rows may have survived from an earlier showing, so the create
// button's state is worked out afresh.
int CPV3PackageCreator::PrepareForShow(int, int, int64_t)
{
    if (CPV3DropManager* drops = CPV3DropManager::Of(ZER3AVAzoride::Current()))
        drops->SubscribeDropTarget(this);
    if (CPV3Control* create = GetControl(kOKButtonID))
        create->SetActive(m_aRows.empty() ? 0 : 1, 1, 0);
    return kErrNone;
}

int CPV3PackageCreator::PrepareForHide(int, int, int64_t)
{
    if (CPV3DropManager* drops = CPV3DropManager::Of(ZER3AVAzoride::Current()))
        drops->UnsubscribeDropTarget(this);
    return kErrNone;
}

// On OK the result is kErrHandled whether or not the package was written: after a cancelled
// chooser or a failure the pane stays open for another try. Any other result hides the pane and
// gives kErrCompleted.
int CPV3PackageCreator::LocalCloseModalPane(int result)
{
    if (result == kResultOK) {
        // A package written closes the pane; the composition stays for another.
        if (WritePackageFile() == kErrNone)
            Hide(m_fAnimate, 1, 0);
        return kErrHandled;
    }
    Hide(m_fAnimate, 1, 0);
    return kErrCompleted;
}

// Settles the file first and builds the package only then, so a cancelled chooser costs nothing.
// Failures are reported here; callers need only look at the code.
int CPV3PackageCreator::WritePackageFile(gCFRef file)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!file.IsValid()) {
        const gCString name = m_sPackageName.IsEmpty() ? AppString(kStrUntitled) : m_sPackageName;
        const int rc = locations ? locations->GetFileReferenceForID(kPackageLocation, 0, &file, name, 0)
                                 : int(kErrBadParam);
        // Cancelling is returned without a report. The code is not kErrNone, which is what keeps
        // the pane open in LocalCloseModalPane.
        if (rc == kErrHandled)
            return rc;
        if (rc) {
            ReportError(rc, AppString(kStrNoFile));
            return rc;
        }
    }
    std::unique_ptr<CPV3PackageFile> package = MakePackage();
    const int rc = package ? package->WritePackageFile(file) : int(kErrOutOfMemory);
    if (rc)
        ReportError(rc, AppString(kStrNotSaved));
    return rc;
}

// Routes a prompt's answer by the widget ID stored under kKeyField, the counterpart of the data
// given to Prompt. The setters are called with set 1, since 0 would open the prompt again. An
// answer without a known field is ignored.
int CPV3PackageCreator::TakePromptAnswer(const CPV5Pane& prompt, const gCString& text)
{
    CPV5Pane& asked = const_cast<CPV5Pane&>(prompt);
    const CPV4DialogCustomData* field = asked.GetCustomData(kKeyField);
    const CPV4DialogCustomData* kind = asked.GetCustomData(kKeyKind);
    const CPV4DialogCustomData* tool = asked.GetCustomData(kKeyTool);
    switch (field ? uint32_t(field->m_nValue) : 0u) {
    case kNameLabel:
        return SetName(text, 1, 1);
    case kAuthorLabel:
        return SetAuthor(text, 1, 1);
    case kCommentLabel:
        return SetComment(text, 1, 1);
    case kAddGroupButton:
        // A new group needs both its kind and its tool from the prompt; with either missing the
        // answer is dropped.
        if (kind && tool)
            AddGroup(int32_t(kind->m_nValue), text, 1, tool->m_nValue);
        return kErrNone;
    case kRenameButton: {
        // The row the prompt was for, when it is still one of the list's.
        CWidget* row = kind ? reinterpret_cast<CWidget*>(intptr_t(kind->m_nValue)) : nullptr;
        // For a rename, kKeyKind carries the row's address instead of a kind. The row may have
        // been removed while the prompt was open, so the pointer is looked up in m_aRows before
        // SetGroupName gets it.
        if (row && IndexOf(row) < m_aRows.size())
            SetGroupName(row, text, 1, 1);
        return kErrNone;
    }
    default:
        return kErrNone;
    }
}

// Receives what prompts, dialogs and the drop manager send. The size parameter is not a byte count
// here: for a prompt it holds the address of the text, for a yes/no dialog the answer itself.
int CPV3PackageCreator::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case CStringPrompt::kDataText: {
        // A void pointer cannot be cast dynamically, so it first goes back to gCCmdTarget, the
        // base the sender must have passed it as. A sender of another type then gives null and is
        // ignored.
        const auto* prompt = dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(data));
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(size));
        return prompt && text ? TakePromptAnswer(*prompt, *text) : int(kErrNone);
    }
    case CPV3YesNoDialog::kDataAnswer: {
        const auto* dialog = dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data));
        return dialog ? TakeYesNoAnswer(dialog->DialogID(), size) : int(kErrNone);
    }
    case CPV3DropManager::kDataFilesDropped:
        return HandleFilesDropped(static_cast<CPV3DropManagerEvent*>(const_cast<void*>(data)));
    default:
        return kErrNone;
    }
}

// For the missing files dialog, answer 0 saves the list. For the save question, 1 writes the
// template before hiding and 0 hides at once; any other answer leaves the pane open with the
// composition untouched.
int CPV3PackageCreator::TakeYesNoAnswer(int32_t dialog, int64_t answer)
{
    if (dialog == kMissingFilesDialog && answer == 0)
        return SaveMissingFiles();
    if (dialog == kSaveQuestion && (answer == 0 || answer == 1)) {
        if (answer == 1)
            WriteTemplateFile(0);
        Hide(m_fAnimate, 1, 0);
    }
    return kErrNone;
}

// Climbs from the control's widget to the nearest group or file row. The row counts only while it
// is in m_aRows; for a control outside the list, or a null one, the result is null.
CWidget* CPV3PackageCreator::RowOf(CPV3Control* control) const
{
    // A control lies on a row's band, or on a button of the band.
    for (CWidget* widget = control ? control->Widget() : nullptr; widget; widget = widget->Parent()) {
        const uint32_t id = widget->ResourceID();
        if (id == kGroupRow || id == kFileRow)
            return IndexOf(widget) < m_aRows.size() ? widget : nullptr;
    }
    return nullptr;
}

// Dispatches by the IDs bound in LocalSetup and on the rows. The name, author and comment cases
// pass set 0, so they only open a prompt and the empty string is ignored. The row is looked up
// first because the row buttons share their IDs across all rows.
int CPV3PackageCreator::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* row = RowOf(control);
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kNameLabel:
        SetName(gCString(), 0, 1);
        return kErrHandled;
    case kAuthorLabel:
        SetAuthor(gCString(), 0, 1);
        return kErrHandled;
    case kCommentArea:
        SetComment(gCString(), 0, 1);
        return kErrHandled;
    case kWell:
        SetPreview(1, nullptr);
        return kErrHandled;
    case kAddGroupButton:
        PopKindMenu(control);
        return kErrHandled;
    case kMenuButton:
        PopPaneMenu(control);
        return kErrHandled;
    case kGroupRow:
        // SetGroupVisibility takes the wanted expanded state, so passing the collapsed flag
        // toggles the group: a collapsed one (1) is asked to expand (1), an open one (0) to
        // collapse (0).
        if (row)
            SetGroupVisibility(int64_t(row->GetUserData(kDataUID)), row->GetUserData(kDataCollapsed) ? 1 : 0, 1);
        return kErrHandled;
    case kRemoveButton:
        // Group and file rows use the same remove button ID; the row's resource ID tells which
        // removal is meant.
        if (row && row->ResourceID() == kGroupRow)
            RemoveGroup(int64_t(row->GetUserData(kDataUID)), 1);
        else if (row)
            RemoveFile(row, 1);
        return kErrHandled;
    case kAddFileButton:
        DoFilePopupForGroup(row);
        return kErrHandled;
    case kRenameButton:
        SetGroupName(row, gCString(), 0, 1);
        return kErrHandled;
    case kFileRow:
        return kErrHandled;
    default:
        return kErrNone;
    }
}

// Fills the shared tool list once. It is rebuilt only when it is empty or still starts with the
// kStrPresets item; after a fill the first item is a tool's, so later calls return at once.
void CPV3PackageCreator::FillToolMenu()
{
    CTextList* tools = CTextList::CreateSharedFromRes(kToolMenu);
    if (!tools || (tools->GetCount() > 0 && tools->ID(0) != int32_t(CPV3PackageFileGroup::kStrPresets)))
        return;
    tools->Clear();
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    for (uint32_t command : kMenuTools) {
        if (!command) {
            (void)tools->Add(cidPV3Commands::GetLocalisedStringForCommandID(ui ? ui->CommandStringTable() : nullptr,
                                                                           CPV3MenuManager::kSeparatorItem),
                             int32_t(CPV3MenuManager::kSeparatorItem));
            continue;
        }
        // The first part of the command's name.
        const gCString name =
            cidPV3Commands::GetLocalisedStringForCommandID(ui ? ui->CommandStringTable() : nullptr, command);
        // Cuts the name at the first bar: "A|B" becomes "A", and a name without a bar is used
        // whole. The item's ID is the tool's ID, which LocalPopupMenuItemSelected turns back into
        // the command.
        const int64_t bar = name.FindOneOf(TextOf(u"|"));
        (void)tools->Add(bar < 0 ? name : name.GetLeft(bar), cidPV3Commands::GetToolIDFromToolCommand(command));
    }
}

// The text list can be null when the resource is not found, so callers test m_pTextList before
// showing the menu.
CPV3MenuInfo CPV3PackageCreator::MenuOf(int32_t menuID, CWidget* below)
{
    CPV3MenuInfo info;
    info.m_pTextList = CTextList::CreateSharedFromRes(menuID);
    info.m_nMenuID = uint32_t(menuID);
    info.m_ptAt = MenuPointBelow(below ? below : m_pContent);
    return info;
}

int CPV3PackageCreator::PopKindMenu(CPV3Control* button)
{
    FillToolMenu();
    CPV3MenuInfo info = MenuOf(kKindMenu, button ? button->Widget() : nullptr);
    CPV3MenuInfo tools = MenuOf(kToolMenu, nullptr);
    if (!info.m_pTextList)
        return kErrResourceNotFound;
    // The tools are an optional submenu: without their list the kinds menu still opens, while a
    // missing kinds list fails the call.
    if (tools.m_pTextList) {
        tools.m_sTitle = AppString(CPV3PackageFileGroup::kStrPresets);
        info.m_aSubmenus.push_back(std::move(tools));
    }
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

// Disables the items that would have nothing to act on. Expand and collapse need rows; both save
// items and clear need some content; plain save also needs a change since m_fModified was last
// reset. A package with just a new name, for example, can be saved and cleared but not expanded.
int CPV3PackageCreator::PopPaneMenu(CPV3Control* button)
{
    CPV3MenuInfo info = MenuOf(kPaneMenu, button ? button->Widget() : nullptr);
    if (!info.m_pTextList)
        return kErrResourceNotFound;
    const bool empty = m_aRows.empty() && !HasPreview() && m_sPackageName.IsEmpty() && m_sAuthor.IsEmpty() &&
                       m_sComment.IsEmpty();
    if (m_aRows.empty())
        info.m_aDisabled = {kItemExpandAll, kItemCollapseAll};
    if (empty)
        info.m_aDisabled.insert(info.m_aDisabled.end(), {kItemSaveTemplate, kItemSaveTemplateAs, kItemClear});
    else if (!m_fModified)
        info.m_aDisabled.push_back(kItemSaveTemplate);
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int32_t CPV3PackageCreator::GetPackageGroupTypeFromMenuID(int32_t itemID)
{
    for (const SKindItem& item : kKindItems)
        if (item.nItem == itemID)
            return item.nKind;
    return kPackageToolPresets;
}

// Takes the choices of the menus opened by this pane. A new group is added with an empty name,
// which makes AddGroup ask for one; the answer comes back through TakePromptAnswer. Kinds from the
// kinds menu carry tool -1, those from the tool menu the tool's command.
int CPV3PackageCreator::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    switch (menuID) {
    case kKindMenu:
        AddGroup(GetPackageGroupTypeFromMenuID(itemID), gCString(), 1, -1);
        return kErrHandled;
    case kToolMenu:
        AddGroup(kPackageToolPresets, gCString(), 1, int64_t(cidPV3Commands::GetToolCommandFromToolID(itemID)));
        return kErrHandled;
    case kPaneMenu:
        switch (itemID) {
        case kItemExpandAll:
        case kItemCollapseAll:
            // Here -1 stands in place of a group's UID, so that the choice applies to the whole
            // list.
            SetGroupVisibility(-1, itemID == kItemExpandAll ? 1 : 0, 1);
            break;
        case kItemClear:
            ClearContents(1);
            break;
        case kItemSaveTemplate:
        case kItemSaveTemplateAs:
            WriteTemplateFile(itemID == kItemSaveTemplateAs ? 1 : 0);
            break;
        case kItemOpenTemplate:
            ReadTemplateFile();
            break;
        default:
            break;
        }
        return kErrHandled;
    default: {
        // The add-file menu: the chooser, or an item of a library's category.
        const CPV3MenuCustomData* group = CPV3MenuManager::GetCustomData(uint32_t(kKeyKind));
        // The menu carries its group as a UID rather than a row pointer, so a group that has gone
        // meanwhile is simply not found and the choice is ignored.
        CWidget* row = group ? GetGroup(group->m_nValue) : nullptr;
        if (!row)
            return kErrNone;
        if (menuID == kFileMenu && itemID == kItemChooseFile) {
            const gCString path = GetFileForGroupType(int32_t(row->GetUserData(kDataKind)));
            if (!path.IsEmpty())
                AddFile(row, path, 1);
            return kErrHandled;
        }
        CPV3ResourceCollection* collection =
            CollectionForKind(int32_t(row->GetUserData(kDataKind)), int64_t(row->GetUserData(kDataTool)));
        const int32_t category = collection ? collection->CategoryUIDForMenu(uint32_t(menuID)) : -1;
        // A negative category means the menu is not one of this collection's, so the choice is
        // left unhandled.
        if (category < 0)
            return kErrNone;
        // Library items are numbered from kFirstItemID, so the item kFirstItemID + 3 is index 3 of
        // its category.
        AddFileFromCollection(group->m_nValue, category, itemID - CPV3ResourceCollection::kFirstItemID, 1);
        return kErrHandled;
    }
    }
}

// The list area takes the height the other blocks leave, so every size change needs a new layout
// before the scroller is updated.
int CPV3PackageCreator::ContentSizeChanged(gCPoint)
{
    SetContentBlockSizes(0);
    return m_pScrollBar ? m_pScrollBar->UpdateForSizeChange(0) : int(kErrNone);
}

int CPV3PackageCreator::LocalUpdatePanelStyle(CPixel colour)
{
    return m_pScrollBar ? m_pScrollBar->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}
