/*
 * Edits a working copy of a gradient, held in m_Edit, and gives it to the rest of the program only
 * when the pane closes with OK. LocalSetup builds the tracks, the groups of point controls and the
 * colour samples; PrepareForShow then fills m_Edit. Sliders, buttons, keys, menu items and sample
 * colours each change m_Edit first and redraw afterwards. Gradients from a file or the library
 * replace the working copy through SetGradientFromCurrent, which Revert also uses. The main and
 * secondary samples are the exception: they change the program's colours at once.
 */
#include "gradients/CPV4GradientPane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "gradients/CPV4GradientCollectionPane.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV4PSGradientImportSetup.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5SampleControl.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CImWidget.h"
#include <memory>

namespace {

// The layout, in interface units: the tracks run 10 wider than the preview
// on either side, so that a point's handle centres over its place. Under
// them the rows of the selected point's controls, the midpoint's row and
// the row of the main and secondary colours.
constexpr float kMargin = 10, kTrackWidth = 340, kTrackHeight = 18, kPreviewHeight = 32;
// A row takes 26 + 6 = 32 units, and a slider and its button share the track's width: 234 + 6 +
// 100 = 340.
constexpr float kRowHeight = 26, kRowGap = 6, kRow = kRowHeight + kRowGap, kButtonWidth = 100;
constexpr float kSliderWidth = kTrackWidth - kButtonWidth - kRowGap, kSampleWidth = 165;
// The offsets build on each other: the groups start at 10 + 32 + 36 + 10 = 88, the midpoint's row
// at 88 + 64 = 152 and the samples at 184. A change to one height moves everything below it.
constexpr float kGroupTop = kMargin + kPreviewHeight + 2 * kTrackHeight + 10;
constexpr float kMidpointTop = kGroupTop + 2 * kRow, kSamplesTop = kMidpointTop + kRow;

} // namespace

CPV4GradientPane::CPV4GradientPane()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
}

CPV4GradientPane::~CPV4GradientPane() = default;

int CPV4GradientPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrResourceNotFound;
    // The builders run in this order and the first error ends the setup, so the later steps can
    // count on the earlier widgets.
    for (auto build : {&CPV4GradientPane::BuildTracks, &CPV4GradientPane::BuildGroups,
                       &CPV4GradientPane::BuildSamples})
        if (const int rc = (this->*build)(content))
            return rc;
    SetTitle(cidPV3Commands::WithoutEllipsis(AppString(kStrTitle)), 0);
    // This comes to 360 by 220: the track's 340 with a margin on each side, and the samples' top
    // at 184 plus a row of 26 and the margin.
    return SetContentSize(int(kTrackWidth + 2 * kMargin), int(kSamplesTop + kRowHeight + kMargin), 0, 0);
}

int CPV4GradientPane::BuildTracks(CWidget* content)
{
    // The preview spans 20 to 340 and the tracks 10 to 350, which gives the overhang of 10 at each
    // end.
    m_pPreview = PlaceWidget<CImWidget>(content, kPreview, 2 * kMargin, kMargin, kTrackWidth - 2 * kMargin,
                                        kPreviewHeight);
    for (int32_t track : {CGradientEdit::kColourTrack, CGradientEdit::kAlphaTrack}) {
        const uint32_t id = track == CGradientEdit::kColourTrack ? kColourTrack : kAlphaTrack;
        // The track's number is both its row and its index in m_pTracks: number 0 lies at 10 + 32
        // + 2 = 44, number 1 at 62.
        auto* widget = Pressable(PlaceWidget<CImWidget>(content, id, kMargin,
                                                        kMargin + kPreviewHeight + 2 + float(track) * kTrackHeight,
                                                        kTrackWidth, kTrackHeight));
        CPV5BorderlessButton* button = AddBorderlessButton(widget, int32_t(id), 0, 0, -1);
        if (!button)
            return kErrCreateObject;
        button->m_fRollover = 0;
        m_pTracks[track] = widget;
    }
    return m_pPreview ? kErrNone : kErrCreateObject;
}

int CPV4GradientPane::AddRowSlider(CWidget* parent, uint32_t id, uint32_t caption, float y)
{
    CPV4SliderCreator creator(-1, 1, 1, 0.0f, 1.0f, 1);
    creator.m_sLabel = AppString(caption);
    CWidget* row = PlaceWidget<CWidget>(parent, id, 0, y, kSliderWidth, kRowHeight);
    // The slider's widgets have to be in the row before AddSlider ties a control to it, and the
    // order of the tests sees to that.
    if (!row || CPV4Slider::BuildWidgets(row) != kErrNone || !AddSlider(row, int32_t(id), &creator, 0))
        return kErrCreateObject;
    return kErrNone;
}

int CPV4GradientPane::AddRowButton(CWidget* parent, uint32_t id, uint32_t caption, float y)
{
    CRoRectWidget* button = PlaceButton(parent, id, kSliderWidth + kRowGap, y, kButtonWidth, kRowHeight, 6,
                                        CPixel(0xFFF0F0F0));
    return AddPushButton(button, int32_t(id), caption, 0, -1) ? kErrNone : kErrCreateObject;
}

int CPV4GradientPane::AddSample(CWidget* parent, uint32_t id, uint32_t caption, float x, float y)
{
    CWidget* row = PlaceWidget<CWidget>(parent, id, x, y, kSampleWidth, kRowHeight);
    auto sample = std::make_unique<CPV5SampleControl>();
    // The sample is set up first and adopted last. Until Adopt takes it over, a failure deletes it
    // on return. The pane given to SetupRoot is what ProcessLocalData later compares with the
    // sample's owner.
    if (!row || CPV5SampleControl::BuildWidgets(row, 0) != kErrNone ||
        sample->SetupRoot(row, this, caption, int32_t(id)) != kErrNone || !Adopt(std::move(sample)))
        return kErrCreateObject;
    return kErrNone;
}

// The controls of the selected point: a colour point's location, colour
// and colour type, an alpha point's location and opacity, each group with
// its delete button; the midpoint's slider serves both kinds.
int CPV4GradientPane::BuildGroups(CWidget* content)
{
    for (int32_t track : {CGradientEdit::kColourTrack, CGradientEdit::kAlphaTrack}) {
        const bool colour = track == CGradientEdit::kColourTrack;
        // Both groups get the same rectangle, so they are meant to be seen one at a time,
        // according to the kind of point selected.
        CWidget* group = PlaceWidget<CWidget>(content, colour ? kColourGroup : kAlphaGroup, kMargin, kGroupTop,
                                              kTrackWidth, 2 * kRow);
        if (!group)
            return kErrCreateObject;
        m_pGroups[track] = group;
        int rc = AddRowSlider(group, colour ? kColourLocation : kAlphaLocation, kStrLocation, 0);
        // Once a step has failed, rc stays set and the remaining steps are skipped; the first
        // error is the one returned.
        rc = rc ? rc : AddRowButton(group, colour ? kColourDelete : kAlphaDelete, kStrDelete, 0);
        if (colour) {
            rc = rc ? rc : AddSample(group, kPointSample, kStrPointColour, 0, kRow);
            rc = rc ? rc : AddRowButton(group, kColourType, kStrColourPoint, kRow);
        } else {
            rc = rc ? rc : AddRowSlider(group, kOpacity, kStrOpacity, kRow);
        }
        if (rc)
            return rc;
    }
    // The row is a child of the content and not of a group, so hiding either group leaves it in
    // place.
    CWidget* midpoint = PlaceWidget<CWidget>(content, kMidpointRow, kMargin, kMidpointTop, kTrackWidth, kRowHeight);
    return midpoint ? AddRowSlider(midpoint, kMidpoint, kStrMidpoint, 0) : kErrCreateObject;
}

int CPV4GradientPane::BuildSamples(CWidget* content)
{
    int rc = AddSample(content, kMainSample, kStrMainColour, kMargin, kSamplesTop);
    // The second sample starts at 10 + 165 + 10 = 185 and ends at 350, level with the right end of
    // the tracks.
    return rc ? rc : AddSample(content, kSecondarySample, kStrSecondaryColour, kMargin + kSampleWidth + 10, kSamplesTop);
}

int CPV4GradientPane::PrepareForShow(int, int redraw, int64_t value)
{
    // The value is the address of the gradient to edit; zero stands for the current gradient.
    return SetGradientFromCurrent(reinterpret_cast<const CGradientManager::CPVGradient*>(intptr_t(value)), redraw);
}

int CPV4GradientPane::SetGradientFromCurrent(const CGradientManager::CPVGradient* gradient, int redraw)
{
    // Null means the current gradient, which is also how Revert throws the edits away. With no
    // current gradient the call fails before m_Edit is touched.
    if (!gradient) {
        CGradientManager::CPVGradient* current = nullptr;
        (void)GetBackboneData(CGradientManager::kIdCurrentGradient, &current, sizeof current);
        if (!current)
            return kErrBadParam;
        gradient = current;
    }
    // TakeLibraryFile passes a gradient that ends with its own call, so m_Edit must hold a copy
    // and never the pointer.
    m_Edit.SetFrom(*gradient);
    return Refresh(redraw);
}

// OK hands the working gradient to the gradient manager, which copies it
// into the current gradient and announces it.
int CPV4GradientPane::PrepareForHide(int, int, int64_t value)
{
    // Any other result drops the working gradient, and the current one stays as it was.
    if (value != kResultOK)
        return kErrNone;
    const CGradientManager::CPVGradient* working = &m_Edit.Gradient();
    (void)SetBackboneData(CGradientManager::kIdCurrentGradient, &working, sizeof working);
    return kErrNone;
}

int CPV4GradientPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // Points of colour type 1 and 2 stand for the main and secondary colours, so a change of
    // colour can alter the drawing though m_Edit is unchanged.
    if (id == kDataColourState)
        return Refresh(1), kErrNone;
    if (id == CPV5SampleControl::kDataSampleColour) {
        const auto* sample = dynamic_cast<const CPV5SampleControl*>(static_cast<const gCCmdTarget*>(data));
        const auto* colour = reinterpret_cast<const CPixel*>(intptr_t(size));
        // Only a colour being set, by a sample this pane owns, is taken. Samples elsewhere send
        // the same message, and their control IDs mean nothing here.
        if (!sample || !colour || !set || !sample->Owner() || sample->Owner() != this)
            return kErrNone;
        return TakeSampleColour(sample->ControlID(), *colour);
    }
    if (id == kDataGradients) {
        // Gradients handed over from a file: the first one is edited.
        const auto* gradients = reinterpret_cast<const gCArray<CGradientManager::CPVGradient*>*>(intptr_t(size));
        if (gradients && gradients->GetSize() > 0 && (*gradients)[0])
            (void)SetGradientFromCurrent((*gradients)[0], 1);
        return kErrNone;
    }
    if (id == CPV3ResourcePane::kDataItemPicked)
        return TakeLibraryFile(dynamic_cast<const CPV5Pane*>(static_cast<const CPV3UIBaseObject*>(data)),
                               reinterpret_cast<const gCFRef*>(intptr_t(size)));
    if (id != CPV4AddToCategorySetup::kDataAnswer || !size)
        return kErrNone;
    const auto* sender = static_cast<const CPV4AddToCategorySetup*>(data);
    // The ID is the one LocalPopupMenuItemSelected put into the request, so answers meant for
    // other requesters are passed by.
    if (!sender || sender->m_nRequestID != kStrSave)
        return kErrNone;
    return SaveToLibrary(reinterpret_cast<const gCFRef*>(intptr_t(size)));
}

int CPV4GradientPane::TakeSampleColour(int32_t sample, CPixel colour)
{
    // Bytes become fractions of one: 255 gives 1.0 and 51 gives 0.2.
    const float rgb[3] = {float(colour.Red()) / 255, float(colour.Green()) / 255, float(colour.Blue()) / 255};
    switch (sample) {
    case kPointSample: (void)m_Edit.SetColour(rgb); break;
    // The main and secondary colours go straight to the backbone, so Cancel does not bring the old
    // ones back; the point's colour above stays in the working gradient.
    case kMainSample: (void)SetBackboneData(kDataMainRGB, rgb, sizeof rgb); break;
    case kSecondarySample: (void)SetBackboneData(kDataSecondaryRGB, rgb, sizeof rgb); break;
    default: return kErrNone;
    }
    (void)Refresh(1);
    return kErrHandled;
}

int CPV4GradientPane::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t key)
{
    constexpr uint32_t kBackspaceOrDelete = 8, kDelete = 127, kTab = 9;
    // Without a selected point the keys are not taken, so they remain free for other uses.
    if (m_Edit.SelectedIndex() < 0)
        return kErrNone;
    // The keys go straight to DeleteSelected, without the CanDeleteByButton test that the delete
    // buttons make. The key counts as handled whatever the outcome.
    if (key == kBackspaceOrDelete || key == kDelete) {
        (void)m_Edit.DeleteSelected();
    } else if (key == kTab) {
        // Tab steps to the next point and Shift-Tab to the one before; without an application
        // object the step is forward.
        CAppBase* app = CAppBase::m_pApp;
        (void)m_Edit.Step(app && app->IsShiftKeyDown() ? -1 : 1);
    } else {
        return kErrNone;
    }
    (void)Refresh(1);
    return kErrHandled;
}

int CPV4GradientPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    switch (control->ControlID()) {
    case kColourDelete:
    case kAlphaDelete:
        // Both delete buttons act on the selected point, whichever track it is on, and the pane is
        // redrawn only if a point was really removed.
        if (m_Edit.CanDeleteByButton() && m_Edit.DeleteSelected() == kErrNone)
            (void)Refresh(1);
        return kErrHandled;
    case kColourType: {
        // Only colour points have a colour type. With the alpha track selected the pointer is null
        // and the click ends without a menu.
        const auto* point = m_Edit.SelectedTrack() == CGradientEdit::kColourTrack
                                ? &m_Edit.Gradient().m_aColourPoints[m_Edit.SelectedIndex()]
                                : nullptr;
        if (!point)
            return kErrHandled;
        const int32_t type = point->m_nColourType;
        // The item of the point's own type is the one shown greyed.
        const int32_t current = type == 1 ? int32_t(kStrMainColour) : type == 2 ? int32_t(kStrSecondaryColour)
                                                                                  : int32_t(kStrOwnColour);
        return PopTitlebarMenu(control, kColourTypeMenu, {current});
    }
    default:
        return kErrNone;
    }
}

int CPV4GradientPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    // The value goes to whichever point is selected, so the two location sliders share one call.
    switch (control->ControlID()) {
    case kColourLocation:
    case kAlphaLocation: (void)m_Edit.MoveSelected(value); break;
    case kOpacity: (void)m_Edit.SetOpacity(value); break;
    case kMidpoint: (void)m_Edit.SetMidpoint(value); break;
    default: return kErrNone;
    }
    (void)RenderPreview();
    // A drag sends many values, so only the preview and the selected track are drawn again, not
    // the whole pane as Refresh does for the other edits.
    return RenderTrack(m_Edit.SelectedTrack());
}

int CPV4GradientPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    return PopTitlebarMenu(control, kTitlebarMenu);
}

int CPV4GradientPane::LocalPopupMenuItemSelected(int, int itemID)
{
    // The items of both menus are told apart by their text IDs alone, so the menu's ID is not
    // needed. The colour types break out to the Refresh at the end, while the other items return
    // on their own.
    switch (uint32_t(itemID)) {
    case kStrMainColour: (void)m_Edit.SetColourType(1); break;
    case kStrSecondaryColour: (void)m_Edit.SetColourType(2); break;
    case kStrOwnColour: (void)m_Edit.SetColourType(0); break;
    case kStrRevert: return SetGradientFromCurrent(nullptr, 1);
    case kStrLoadFromFile:
        if (m_pUIManager)
            (void)m_pUIManager->GetGradientFromDiskFile(this, CPV4PSGradientImportSetup::kOneGradient);
        return kErrHandled;
    case kStrLibrary:
        if (m_pUIManager)
            (void)m_pUIManager->ExecuteCommand(kCmdShowLibrary, 0, this, ECommandOrigin::kUser);
        return kErrHandled;
    case kStrSave: {
        // The request is a local whose address travels as an integer, so the command has to be
        // done with it before returning. The working gradient's name goes along as the suggested
        // name.
        CPV4AddToCategorySetup request;
        request.m_nLocationID = kGradientLocation;
        request.m_nRequestID = kStrSave;
        request.m_csPrompt = AppString(kStrSave);
        request.m_csExtension = AppString(kStrSuffix);
        request.m_csName = m_Edit.Gradient().m_Name;
        if (m_pUIManager)
            (void)m_pUIManager->ExecuteCommand(kCmdShowAddToCategory, int64_t(intptr_t(&request)), this,
                                               ECommandOrigin::kUser);
        return kErrHandled;
    }
    default: return kErrNone;
    }
    return Refresh(1), kErrHandled;
}

// A gradient file picked in the library replaces the working gradient; a
// file that does not read as a gradient leaves it as it was.
int CPV4GradientPane::TakeLibraryFile(const CPV5Pane* sender, const gCFRef* file)
{
    // Other resource panes send the same message, so the sender's panel ID has to be that of the
    // gradient library.
    if (!sender || sender->PanelID() != CPV4GradientCollectionPane::kPanelID || !file)
        return kErrNone;
    CGradientManager::CPVGradient gradient;
    if (const int rc = CPV4GradientCollectionPane::ReadGradientFile(*file, gradient)) {
        ShowAppError(rc, kStrLoadFailed);
        return kErrHandled;
    }
    (void)SetGradientFromCurrent(&gradient, 1);
    return kErrHandled;
}

// The working gradient takes the file's name and is written to it.
int CPV4GradientPane::SaveToLibrary(const gCFRef* file)
{
    // SaveToLibraryFile renames its argument before it writes, so it gets a copy. The working
    // gradient takes the new name only after a successful write; the current gradient is not
    // touched here.
    CGradientManager::CPVGradient named = m_Edit.Gradient();
    if (file && CPV4GradientCollectionPane::SaveToLibraryFile(named, *file) == kErrNone)
        m_Edit.SetName(named.m_Name);
    return kErrNone;
}
