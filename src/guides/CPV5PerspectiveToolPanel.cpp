/*
 * Builds the panel's controls once in LocalSetup and then moves values both ways:
 * LocalSliderAdjusted and LocalButtonClicked send the user's input out as commands or data
 * records, while ProcessLocalData takes change notices and has UpdateControl read the values
 * afresh. Showing and hiding work as a pair. PrepareForShow remembers the current tool, the
 * guides' visibility and a saved copy of the set; PrepareForHide and DoPostHideOperations put the
 * first two back on any close, and LocalCloseModalPane loads the saved copy on Cancel alone. A
 * change of the point count while walls exist takes two steps, a question first and its answer
 * later in ProcessLocalData.
 */
#include "guides/CPV5PerspectiveToolPanel.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "framework/CAppBase.h"
#include "documents/CDocumentManager.h"
#include "guides/CDrawingAids.h"
#include "guides/CPV5GridControl.h"
#include "platform/PlatformBackend.h"
#include "guides/GuidePaneParts.h"
#include "guides/GuideSetMenu.h"
#include "app/CCollabAsset.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV4TabControl.h"
#include "ui/CStringPrompt.h"
#include "ui/CommandSupport.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include <algorithm>

namespace {

using namespace GuidePaneParts;
using P = CPV5PerspectiveToolPanel;

// The tool setting record of the tool settings bus.
struct SToolSetting {
    // Set before a read as well as before a write, since it names the setting that the record is
    // about.
    int32_t nProperty;
    float rValue;
};

constexpr float kGridHeight = CPV5GridControl::kCaptionHeight + 2 + 2 * CPV5GridControl::kButtonHeight +
                              CPV5GridControl::kGap;
// Slider positions run from 0 to 1, so this factor is used in both directions: 7 divisions are
// shown at 0.35, and 0.35 is read back as 7.
constexpr float kMaxDivisions = 20;
constexpr float kButtonWidth = 140, kColourX = kMargin + kButtonWidth + 12;

// The perspective sets as the panel's set menu lists them.
constexpr GuideSetMenu::SKind kSets{3001000351u, 3001000354u, int(0xFF0011F7), int(0xFF0011FD), int(0xFF001200),
                                    true, CCollabAsset::kPerspective};

// Through the tool command, so that the tool bar and the canvas follow as for the user's own choice.
int SelectTool(int32_t type)
{
    // With no current UI there is nothing to run the command, so the tool is written straight to
    // its data record.
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(P::kCmdSelectTool, type, nullptr, ECommandOrigin::kUser)
              : commands::SetRecord(P::kDataSelectTool, type);
}

} // namespace

CPV5PerspectiveToolPanel::CPV5PerspectiveToolPanel()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    // The canvas stays open to the tool while the panel is up.
    m_fOKCancel = 1;
    m_fCloseButton = 0;
    m_fPanelSolo = 1;
}

CPV5PerspectiveToolPanel::~CPV5PerspectiveToolPanel() = default;

gCPoint CPV5PerspectiveToolPanel::DivisionsFor(gCPoint current, bool across, float position)
{
    // A position of 0.33 gives 6.6 and so 7 divisions. The record holds both directions in one
    // pair, so the other half of the copy must go back unchanged.
    const int32_t value = std::clamp(Whole(position * kMaxDivisions), 0, int32_t(kMaxDivisions));
    (across ? current.x : current.y) = value;
    return current;
}

int32_t CPV5PerspectiveToolPanel::KindForTab(int32_t tab, bool withoutWalls)
{
    // Tab 1 gives kind 3 with the flag set and kind 1 with it clear. ChangePointCount sets the
    // flag when there are no walls; the answered question sets it from the Shift key.
    return withoutWalls ? tab + 2 : tab;
}

int CPV5PerspectiveToolPanel::LocalSetup(int64_t)
{
    SetTitle(cidPV3Commands::GetCommandStringForCommandID(kCmdEditPerspective), 0);
    CWidget* content = Content();
    return content ? BuildContent(content) : int(kErrCreateObject);
}

// Stacks the parts downwards, with y as the top of the next one. The first part that can't be made
// ends the build with kErrCreateObject, which LocalSetup passes on.
int CPV5PerspectiveToolPanel::BuildContent(CWidget* content)
{
    float y = kMargin;
    CWidget* tabs = PlaceWidget<CWidget>(content, kPointTabs, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
    if (!tabs || !AddTabControl(tabs, int32_t(kPointTabs), kPointTexts, -1, 0, 0))
        return kErrCreateObject;
    y += kRowStep + 4;
    CWidget* grid = PlaceWidget<CWidget>(content, kModeGrid, kMargin, y, kWidth - 2 * kMargin, kGridHeight);
    // Handed to SetupRoot as an address inside its integer argument, so it has to outlive that
    // call.
    CPV5GridControlData modes;
    modes.m_nTextListID = kModeTexts;
    modes.m_nImageListID = kModeImages;
    modes.m_nColumns = 3;
    auto control = std::make_unique<CPV5GridControl>();
    // The order matters: the control is adopted only once its setup has succeeded. Until then the
    // unique_ptr owns it and deletes it on an early return.
    if (!grid || control->SetupRoot(grid, this, int64_t(intptr_t(&modes)), int32_t(kModeGrid)) != kErrNone ||
        !Adopt(std::move(control)))
        return kErrCreateObject;
    y += float(grid->UIHeight()) + 10;
    // Room for seven rows: six steps plus the height of the last row. Another row below needs one
    // more step here.
    CWidget* box = PlaceWidget<CWidget>(content, kContainer, 0, y, kWidth, 6 * kRowStep + kRowHeight);
    if (!box)
        return kErrCreateObject;
    // PulseHeart is static and gets the panel back through this user pointer.
    box->SetHeartbeat(&PulseHeart, this);
    box->EnableEvent(CWidget::kEventHeartbeat, 1);
    float row = 0;
    // Returns the top of the current row and then moves on: 0 at the first call, kRowStep at the
    // second.
    const auto next = [&row] { return (row += kRowStep) - kRowStep; };
    // The helpers answer non-zero on failure, and || runs them strictly from left to right, which
    // next() relies on. The clear button takes the plain row value without advancing, so the
    // colour button after it lands on the same line.
    if (AddSliderRow(*this, box, kOpacity, 3000000101u, next(), 0, 1, 1) ||
        AddSliderRow(*this, box, kDivisionsAcross, kDivisionsAcross, next(), 0, kMaxDivisions, 0) ||
        AddSliderRow(*this, box, kDivisionsDown, kDivisionsDown, next(), 0, kMaxDivisions, 0) ||
        AddSliderRow(*this, box, kProjection, kProjection, next(), 0, 1, 1) ||
        AddToggleRow(*this, box, kSnap, 3001000347u, next()) ||
        AddCaptionButton(*this, box, kClearWalls, kStrClearWalls, kMargin, row, kButtonWidth) ||
        AddColourButton(*this, box, kColour, kColourX, next(), kWidth - kMargin - kColourX) ||
        AddCaptionButton(*this, box, kSetMenu, kStrSetMenu, kMargin, next(), kButtonWidth))
        return kErrCreateObject;
    return SetContentSize(int(kWidth), int(y + row + 10), 0, 0);
}

int CPV5PerspectiveToolPanel::PulseHeart(void* user, CWidget*)
{
    auto* panel = static_cast<CPV5PerspectiveToolPanel*>(user);
    const int64_t now = platform::PlatformBackend::Get().Clock().MonotonicMicros();
    // Limits the pulse to one per 20,000 microseconds. A beat 15,000 after the last pulse is
    // dropped without moving m_nLastPulse, so one at 30,000 passes.
    if (now - panel->m_nLastPulse < 20000)
        return kErrNone;
    panel->m_nLastPulse = now;
    CDocument* document = CDocumentManager::RegisteredActive();
    if (auto* aids = document ? dynamic_cast<CDrawingAids*>(&document->SnapAids()) : nullptr)
        aids->PulseActiveWall();
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

int CPV5PerspectiveToolPanel::PrepareForShow(int, int, int64_t)
{
    // Must be read before SelectTool makes the perspective tool current, or the user's own tool
    // would be lost.
    m_nPreviousTool = GetInt(kDataCurrentTool);
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->SetTempToolIndex(m_nPreviousTool);
    (void)SelectTool(kPerspectiveTool);
    SToolSetting mode{kPropMode, 0};
    (void)commands::GetRecord(kDataToolSetting, mode);
    // UpdateControl has no branch for the mode grid, so its value is set here.
    ShowValue(*this, kModeGrid, mode.rValue);
    // Taken before the guides are forced visible below, so that change can't get into the copy.
    m_pSnapshot = std::make_unique<gCMemFile>();
    (void)gCCmdTarget::GetBackboneData(kDataSave, m_pSnapshot.get(), 0);
    (void)m_pSnapshot->SetFilePos(0);
    // Kept apart from the snapshot because it is put back after OK too, when the snapshot isn't
    // loaded.
    m_fGuidesWereVisible = GetInt(kDataVisible);
    if (!m_fGuidesWereVisible)
        (void)commands::SetRecord(kDataVisible, int32_t(1));
    return UpdateControl(-1, 0);
}

int CPV5PerspectiveToolPanel::PrepareForHide(int, int, int64_t)
{
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->SetTempToolIndex(-1);
    return commands::SetRecord(kDataVisible, m_fGuidesWereVisible);
}

int CPV5PerspectiveToolPanel::DoPostHideOperations(int64_t)
{
    // -1 is the initial value: the panel was never shown and has no tool to give back.
    if (m_nPreviousTool >= 0)
        (void)SelectTool(m_nPreviousTool);
    if (CWindowBase* main = CWindowBase::AppWindow())
        if (auto* root = dynamic_cast<CBackdrop*>(main->Backdrop()))
            root->InvalidateTotal(1);
    return kErrNone;
}

int CPV5PerspectiveToolPanel::LocalCloseModalPane(int result)
{
    // Any other result leaves the edits in place, as they were applied while the panel was open.
    // The file is rewound so that loading starts at its first byte.
    if (result == kResultCancel && m_pSnapshot) {
        (void)m_pSnapshot->SetFilePos(0);
        (void)gCCmdTarget::SetBackboneData(kDataLoad, m_pSnapshot.get(), 0);
    }
    return kErrNone;
}

void CPV5PerspectiveToolPanel::UpdateProjectionState()
{
    const gCPoint pair = GetPoint(kDataActiveWall);
    // Either half at -1 disables the slider, so a pair of 0 and -1, a point without a wall, does
    // too.
    SetActive(*this, kProjection, pair.x != -1 && pair.y != -1);
}

int CPV5PerspectiveToolPanel::UpdateControl(int32_t id, int redraw)
{
    const auto wanted = [id](uint32_t control) { return id == -1 || id == int32_t(control); };
    if (wanted(kOpacity))
        ShowValue(*this, kOpacity, std::clamp(GetFloat(kDataOpacity), 0.0f, 1.0f));
    const gCPoint divisions = GetPoint(kDataDivisions);
    if (wanted(kDivisionsAcross))
        ShowValue(*this, kDivisionsAcross, float(divisions.x) / kMaxDivisions);
    if (wanted(kDivisionsDown))
        ShowValue(*this, kDivisionsDown, float(divisions.y) / kMaxDivisions);
    if (wanted(kProjection)) {
        ShowValue(*this, kProjection, GetFloat(kDataProjection));
        UpdateProjectionState();
    }
    if (wanted(kSnap))
        ShowValue(*this, kSnap, GetInt(kDataSnap) ? 1.0f : 0.0f);
    if (wanted(kColour))
        ShowColour(*this, kColour, uint32_t(GetInt(kDataColour)), 1);
    if (wanted(kPointTabs)) {
        // ChangePointCount compares against this count, so it must be refreshed along with the
        // tabs. Two points show tab 1; a count of 0 shows tab 0 as well, but choosing that tab
        // still acts because 1 differs from 0.
        m_nPoints = GetInt(kDataPointCount);
        ShowValue(*this, kPointTabs, float(std::max(m_nPoints - 1, 0)));
    }
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

int CPV5PerspectiveToolPanel::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    // Toggles, tabs and the mode grid report here too, not just sliders. A null control becomes id
    // 0 and falls through to the default.
    const auto id = control ? uint32_t(control->ControlID()) : 0;
    switch (id) {
    case kModeGrid: {
        const SToolSetting mode{kPropMode, value};
        return commands::SetRecord(kDataToolSetting, mode);
    }
    case kOpacity:
        return RunFloat(kCmdOpacity, value, this);
    case kDivisionsAcross:
    case kDivisionsDown:
        return commands::SetRecord(kDataDivisions, DivisionsFor(GetPoint(kDataDivisions), id == kDivisionsAcross, value));
    case kProjection:
        return commands::SetRecord(kDataProjection, value);
    case kSnap:
        return RunInt(kCmdSnap, value != 0 ? 1 : 0, this);
    case kPointTabs:
        return ChangePointCount(Whole(value));
    default:
        return kErrNone;
    }
}

int CPV5PerspectiveToolPanel::ChangePointCount(int32_t tab)
{
    // Tab 1 stands for two points, so choosing it with m_nPoints at 2 changes nothing.
    if (tab + 1 == m_nPoints)
        return kErrNone;
    // With no walls to lose, the new default is set at once, without asking.
    if (GetInt(kDataWallCount) == 0) {
        (void)commands::SetRecord(kDataDefault, KindForTab(tab, true));
        return UpdateControl(-1, 1);
    }
    // Nothing is changed yet. The answer comes back to this panel, the setup's target, as
    // kDataAnswer in ProcessLocalData.
    CPV3YesNoDialogSetup setup(kDialogDropWalls, gCPoint{-1, -1}, dialogs::MessageText(kStrDropWalls), gCString(),
                               -1, -1, -1, 0);
    setup.m_pTarget = this;
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        return ui->ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(setup), this,
                                  ECommandOrigin::kUser);
    return kErrNone;
}

int CPV5PerspectiveToolPanel::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    switch (control ? uint32_t(control->ControlID()) : 0) {
    case kSetMenu:
        return GuideSetMenu::Pop(*this, kSetMenu, kSetMenuID, kSets, true);
    case kColour:
        return OpenPreciseColour(*this, uint32_t(GetInt(kDataColour)));
    case kClearWalls: {
        const int32_t points = GetInt(kDataPointCount);
        // One point gives kind 2 and two points give kind 3, the same kinds KindForTab gives those
        // tabs with its flag set.
        if (points == 1 || points == 2)
            (void)commands::SetRecord(kDataDefault, int32_t(points + 1));
        return UpdateControl(-1, 1);
    }
    default:
        return kErrNone;
    }
}

int CPV5PerspectiveToolPanel::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    if (!control || uint32_t(control->ControlID()) != kColour)
        return kErrNone;
    return HoldForFloatingColour(*this, *control, uint32_t(GetInt(kDataColour)));
}

int CPV5PerspectiveToolPanel::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    return GuideSetMenu::Chosen(menuID, kSetMenuID, itemID, kSets);
}

int CPV5PerspectiveToolPanel::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    // Tried before the switch, so a colour picked in a chooser is taken whatever id it comes
    // under.
    if (uint32_t colour = 0; ChosenColour(*this, id, data, size, colour)) {
        (void)RunInt(kCmdColour, int32_t(colour), this);
        return kErrHandled;
    }
    switch (id) {
    case CPV3YesNoDialog::kDataAnswer: {
        const auto* dialog = dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data));
        auto* tabs = dynamic_cast<CPV4TabControl*>(GetControl(int32_t(kPointTabs)));
        // Answers to other dialogs are left alone; the id tells this panel's question apart.
        if (!dialog || dialog->DialogID() != kDialogDropWalls || !tabs || tabs->CurrentTab() < 0)
            return kErrNone;
        const int32_t t = tabs->CurrentTab();
        // The answer travels in size, where 1 is the yes.
        if (size != 1) {
            (void)tabs->SetTab(t ? 0 : 1, 1);
            return kErrHandled;
        }
        // Shift is read when the answer arrives, not when the tab was clicked: tab 1 then gives
        // kind 3 instead of 1.
        const bool shift = CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown();
        (void)commands::SetRecord(kDataDefault, KindForTab(t, shift));
        (void)UpdateControl(-1, 1);
        return kErrHandled;
    }
    // A changed value refreshes just its own control; a new default or an activated set can alter
    // them all.
    case kDataActiveWall:
        return UpdateControl(kProjection, 1);
    case kDataOpacity:
    case kDataSnap:
    case kDataColour:
        return UpdateControl(id == kDataOpacity ? kOpacity : id == kDataSnap ? kSnap : kColour, 1);
    case kDataDefault:
    case kDataSetActivated:
        return UpdateControl(-1, 1);
    default:
        return kErrNone;
    }
}
