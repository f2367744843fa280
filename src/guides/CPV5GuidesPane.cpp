/*
 * Runs the pane for the three drawing aids, grid, guides and perspective, as one block of shared
 * controls above a page that changes with the tab. m_nPage picks the entry of kAids that says
 * which data and commands the shared controls stand for. ShowPage builds a page at its first
 * showing, hides the others and refreshes the controls. Changes by the user go out as commands
 * from LocalSliderAdjusted, while changes of the data come in through ProcessLocalData; both lead
 * to UpdateControl, which reads the values back from the bus. UpdateControlStates then settles
 * what is usable and how tall the pane is.
 */
#include "guides/CPV5GuidesPane.h"
#include "app/CCollabAsset.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "guides/GuidePaneParts.h"
#include "guides/GuideSetMenu.h"
#include "text/CTextList.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>

namespace {

using namespace GuidePaneParts;
using P = CPV5GuidesPane;

// One entry per page, the first being the fallback of AidOf and the source of the labels that
// BuildRoot starts with. The ids for the count, the set at an index and activation, and the save
// and manage commands, are the same numbers as in the set manager's kKinds, so the two tables have
// to change together.
constexpr P::SPageAid kAids[] = {
    {P::kGridPage, int(0xFF0011CD), int(0xFF0011CF), int(0xFF0011D1), int(0xFF0011D0), int(0xFF0011F5),
     int(0xFF0011FB), int(0xFF0011FE), 3001000477u, 3001000478u, 3001000479u, 3001000480u, 3001000333u, 3001000334u,
     3001000350u, 3001000353u, 3000000877u},
    {P::kGuidesPage, int(0xFF0011E9), int(0xFF0011EA), int(0xFF0011EC), int(0xFF0011EB), int(0xFF0011F6),
     int(0xFF0011FC), int(0xFF0011FF), 3001000484u, 3001000485u, 3001000490u, 3001000486u, 3001000339u, 3001000340u,
     3001000349u, 3001000352u, 3000000878u},
    {P::kPerspectivePage, int(0xFF0011DA), int(0xFF0011DC), int(0xFF0011DF), int(0xFF0011DD), int(0xFF0011F7),
     int(0xFF0011FD), int(0xFF001200), 3001000487u, 3001000488u, 3001000491u, 3001000489u, 3001000346u, 3001000347u,
     3001000351u, 3001000354u, 3000000879u},
};

// ProcessLocalData tests kDataGridSize to kDataGridDivisions as a range, so the order of these
// numbers matters. The cast makes them negative but keeps that order.
enum : int {
    kDataGridSize = int(0xFF0011CE), kDataGridCentre = int(0xFF0011D2), kDataGridSizeType = int(0xFF0011D3),
    kDataGridDivisions = int(0xFF0011D4), kDataSnapDistance = int(0xFF0011D7), kDataSketchSnap = int(0xFF0011E6),
    kDataNewPainting = int(0xFF000002), kDataDocumentSwitched = int(0xFF000004),
};

// The grid page's controls that are usable only while the grid is shown.
constexpr uint32_t kGridDependents[] = {P::kOpacity, P::kSnapDistance, P::kCentre, P::kCellSize, P::kSizeType,
                                        P::kDivisionsAcross, P::kDivisionsDown};

// The tabs stand at kMargin and five more rows follow, kRowStep apart. The last of them, with the
// set menu and the colour, starts at kMargin + 5 * kRowStep and is kRowHeight tall; the 10 is the
// space before the page.
constexpr float kRootHeight = kMargin + 5 * kRowStep + kRowHeight + 10;
// The set menu button and the colour button beside it.
constexpr float kSetMenuWidth = 160, kColourX = kMargin + kSetMenuWidth + 12;
constexpr int kDataDefaultPerspective = int(0xFF0011E1);
// The types run from 0 to 2, and the count itself serves as the answer for no such type.
constexpr uint32_t kSizeTypes = 3;

// The toggle's label follows the page.
void Relabel(CPV5Pane& pane, uint32_t id, uint32_t command)
{
    // Does nothing when the pane has no toggle of that id.
    if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(pane.GetControl(int32_t(id))))
        toggle->SetString(cidPV3Commands::GetCommandStringForCommandID(command), 0, -1);
}

} // namespace

// A page that is not in the table, such as -1 before the first showing, gets the grid's entry.
const P::SPageAid& CPV5GuidesPane::AidOf(int32_t page)
{
    for (const SPageAid& aid : kAids)
        if (aid.nPage == page)
            return aid;
    return kAids[0];
}

// Gathers what GuideSetMenu needs to list, save, manage and activate the sets of a page, so
// filling, showing and answering the menu work from the same description.
GuideSetMenu::SKind CPV5GuidesPane::SetKindOf(int32_t page)
{
    const SPageAid& aid = AidOf(page);
    return {aid.nSaveCmd,     aid.nManageCmd, aid.nCount, aid.nSetAtIndex, aid.nActivate, page == kPerspectivePage,
            AssetKindOf(page)};
}

uint32_t CPV5GuidesPane::SizeTypeForStringID(int32_t id)
{
    // String ids pass the int32 range: compared as they are stored, unsigned.
    const uint32_t type = uint32_t(id) - kStrFirstSizeType;
    // The subtraction wraps for an id below the first, so one comparison covers both ends: the
    // first id plus 1 gives type 1, while the first id less 1 gives 0xFFFFFFFF and so kSizeTypes.
    return type < kSizeTypes ? type : kSizeTypes;
}

// The way back from SizeTypeForStringID; a type out of range gives -1.
int32_t CPV5GuidesPane::StringIDForSizeType(uint32_t type)
{
    return type < kSizeTypes ? int32_t(kStrFirstSizeType + type) : -1;
}

CPV5GuidesPane::CPV5GuidesPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = kPanelStateID;
}

CPV5GuidesPane::~CPV5GuidesPane() = default;

// Where the slider stands for a distance. LocalSliderAdjusted goes the other way with the same two
// limits, and the two must agree or the slider would jump after a change.
float CPV5GuidesPane::DistancePosition(int32_t distance)
{
    return Position(float(distance), kMinDistance, kMaxDistance);
}

// The root comes first: ShowPage relabels its controls, and BuildPage needs the height that
// BuildRoot stores.
int CPV5GuidesPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    if (const int rc = BuildRoot(content))
        return rc;
    return ShowPage(kGridPage, 0);
}

// Builds the controls shared by the pages.
int CPV5GuidesPane::BuildRoot(CWidget* content)
{
    float y = kMargin;
    CWidget* tabs = PlaceWidget<CWidget>(content, kTabs, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
    if (!tabs || !AddTabControl(tabs, int32_t(kTabs), kTabTexts, -1, 0, 0))
        return kErrCreateObject;
    y += kRowStep;
    // The helpers return 0 when they succeed, so the chain stops at the first failure. The grid's
    // labels are placeholders until ShowPage sets those of the page.
    if (AddToggleRow(*this, content, kShow, kAids[0].nShowName, y) ||
        AddToggleRow(*this, content, kSnap, kAids[0].nSnapName, y + kRowStep) ||
        AddSliderRow(*this, content, kOpacity, 3000000101u, y + 2 * kRowStep, 0, 1, 1) ||
        AddSliderRow(*this, content, kSnapDistance, 3000000867u, y + 3 * kRowStep, kMinDistance, kMaxDistance, 0) ||
        AddCaptionButton(*this, content, kSetMenu, kAids[0].nMenuLabel, kMargin, y + 4 * kRowStep, kSetMenuWidth) ||
        AddColourButton(*this, content, kColour, kColourX, y + 4 * kRowStep, kWidth - kMargin - kColourX))
        return kErrCreateObject;
    // The pages start at this height, and UpdateControlStates adds it to the height of the page.
    m_rRootHeight = kRootHeight;
    return kErrNone;
}

// Null until the page is built, which is how ShowPage knows that it must build it.
CWidget* CPV5GuidesPane::Page(int32_t page) const
{
    return Content() ? Content()->FindByID(uint32_t(page)) : nullptr;
}

// Hands the new page back through the reference. The controls are added to the pane itself, so
// GetControl finds them by id whichever page they sit on.
int CPV5GuidesPane::BuildPage(int32_t page, CWidget*& widget)
{
    // Four rows are the most a page needs, as the grid does with its divisions. The height that
    // really shows comes from PageHeight.
    widget = PlaceWidget<CWidget>(Content(), uint32_t(page), 0, m_rRootHeight, kWidth, 4 * kRowStep);
    if (!widget)
        return kErrCreateObject;
    int rc = kErrNone;
    switch (page) {
    case kGridPage:
        // The cell size and the divisions across share a row: the kind of size shows one of them.
        rc = AddToggleRow(*this, widget, kCentre, 3001000335u, 0);
        // Keeps the first error and skips the rows after it.
        rc = rc ? rc : AddSizeTypePopup(widget, kRowStep);
        rc = rc ? rc : AddSliderRow(*this, widget, kCellSize, kStrCellSize, 2 * kRowStep, kMinCell, kMaxCell, 0);
        rc = rc ? rc : AddSliderRow(*this, widget, kDivisionsAcross, 3000000817u, 2 * kRowStep, kMinCell, kMaxCell, 0);
        rc = rc ? rc : AddSliderRow(*this, widget, kDivisionsDown, 3000000818u, 3 * kRowStep, kMinCell, kMaxCell, 0);
        break;
    case kGuidesPage:
        // Button ids and command ids run side by side, so the offset of one gives the other. The
        // buttons fill two columns 140 apart, 134 wide with a gap of 6: offset 3 lands in the
        // second column of the second row. PageHeight allows for three rows, so more than six
        // buttons need a change there.
        for (uint32_t id = kFirstGuideButton; id <= kLastGuideButton && !rc; ++id) {
            const uint32_t command = kFirstGuideCommand + (id - kFirstGuideButton);
            const float x = kMargin + float((id - kFirstGuideButton) % 2) * 140;
            const float y = float((id - kFirstGuideButton) / 2) * kRowStep;
            CWidget* button = PlaceButton(widget, id, x, y, 134, kRowHeight, 6, CPixel(0xFFEAEAEA));
            CPV3PushButton* pushed = button ? AddPushButton(button, int32_t(id), 0, 0, int32_t(command)) : nullptr;
            if (!pushed)
                rc = kErrCreateObject;
            else
                pushed->SetText(cidPV3Commands::GetCommandStringForCommandID(command), 0);
        }
        break;
    // The perspective page, and also an id that is neither of the other two.
    default:
        rc = AddToggleRow(*this, widget, kSketchSnap, 3001000356u, 0);
        if (!rc) {
            CWidget* button = PlaceButton(widget, kEditPerspective, kMargin, kRowStep, 160, kRowHeight, 6,
                                          CPixel(0xFFEAEAEA));
            CPV3PushButton* pushed =
                button ? AddPushButton(button, int32_t(kEditPerspective), 0, 0, int32_t(kCmdEditPerspective)) : nullptr;
            if (pushed)
                pushed->SetText(cidPV3Commands::GetCommandStringForCommandID(kCmdEditPerspective), 0);
            rc = pushed ? int(kErrNone) : int(kErrCreateObject);
        }
        break;
    }
    return rc;
}

// The label goes in before the popup is set up on the box, under the id that the popup control
// defines for it. It starts empty; UpdateControl chooses the value later.
int CPV5GuidesPane::AddSizeTypePopup(CWidget* page, float y)
{
    CRoRectWidget* box = PlaceRoundedBox(page, kSizeType, kMargin, y, kWidth - 2 * kMargin, kRowHeight, 6,
                                         CPixel(0xFFFFFFFF), 0xFF787878);
    if (!box || !PlaceTextLabel(box, CPV3PopupListControl::kLabelID, gCString(), 8, 0, kWidth - 2 * kMargin - 16,
                                kRowHeight, kTextSize))
        return kErrCreateObject;
    auto popup = std::make_unique<CPV3PopupListControl>();
    if (popup->SetupRoot(box, this, kSizeTypeTexts, int32_t(kSizeType)) != kErrNone)
        return kErrCreateObject;
    // The pane takes over the popup here; on the earlier returns the local pointer destroys it.
    return Adopt(std::move(popup)) ? int(kErrNone) : int(kErrCreateObject);
}

// For the grid the result depends on the kind of size in the painting, so it has to be asked again
// when that changes: type 1 takes four rows, another type three.
float CPV5GuidesPane::PageHeight(int32_t page) const
{
    if (page == kGuidesPage)
        return 3 * kRowStep;
    if (page == kPerspectivePage)
        return 2 * kRowStep;
    // Divisions take two rows, a cell size one.
    return (GetInt(kDataGridSizeType) == 1 ? 4 : 3) * kRowStep;
}

// The colour of the page's aid, which travels on the bus as a signed int and is used here as
// unsigned bits.
uint32_t CPV5GuidesPane::PageColour() const
{
    return uint32_t(GetInt(AidOf(m_nPage).nColour));
}

// Showing the current page again does nothing. A page that cannot be built returns its error
// before anything is hidden, so the old page stays and m_nPage still names it.
int CPV5GuidesPane::ShowPage(int32_t page, int redraw)
{
    if (page == m_nPage)
        return kErrNone;
    CWidget* widget = Page(page);
    if (!widget)
        if (const int rc = BuildPage(page, widget))
            return rc;
    // Pages not yet built are passed over, since they have no widget to hide.
    for (const SPageAid& aid : kAids)
        if (CWidget* other = Page(aid.nPage))
            (void)other->SetVisibility(aid.nPage == page, 0);
    // Set before the refresh below, because UpdateControl and UpdateControlStates choose their
    // data by m_nPage.
    m_nPage = page;
    const SPageAid& aid = AidOf(page);
    Relabel(*this, kShow, aid.nShowName);
    Relabel(*this, kSnap, aid.nSnapName);
    if (auto* menu = dynamic_cast<CPV3PushButton*>(GetControl(int32_t(kSetMenu))))
        menu->SetText(AppString(aid.nMenuLabel), 0);
    (void)UpdateControl(-1, 0);
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

// Copies the data into the controls: into all those of the page for -1, or into the one with the
// given id. Whichever was asked for, the states and the height are settled afterwards.
int CPV5GuidesPane::UpdateControl(int32_t id, int redraw)
{
    const SPageAid& aid = AidOf(m_nPage);
    const auto wanted = [id](uint32_t control) { return id == -1 || id == int32_t(control); };
    if (wanted(kShow))
        ShowValue(*this, kShow, GetInt(aid.nVisible) ? 1.0f : 0.0f);
    if (wanted(kSnap))
        ShowValue(*this, kSnap, GetInt(aid.nSnap) ? 1.0f : 0.0f);
    // The opacity slider runs from 0 to 1, so a stored value outside that is held at the nearer
    // end.
    if (wanted(kOpacity))
        ShowValue(*this, kOpacity, std::clamp(GetFloat(aid.nOpacity), 0.0f, 1.0f));
    if (wanted(kSnapDistance))
        ShowValue(*this, kSnapDistance, DistancePosition(GetInt(kDataSnapDistance)));
    // The controls of a page are refreshed while it is the one shown; a page left behind catches
    // up when ShowPage brings it back.
    if (m_nPage == kGridPage) {
        if (wanted(kCentre))
            ShowValue(*this, kCentre, GetInt(kDataGridCentre) ? 1.0f : 0.0f);
        if (wanted(kCellSize))
            ShowValue(*this, kCellSize, Position(float(GetInt(kDataGridSize)), kMinCell, kMaxCell));
        if (auto* popup = dynamic_cast<CPV3PopupListControl*>(GetControl(int32_t(kSizeType))); popup && wanted(kSizeType))
            (void)popup->SetValueByID(StringIDForSizeType(uint32_t(GetInt(kDataGridSizeType))), 0);
        const gCPoint divisions = GetPoint(kDataGridDivisions);
        if (wanted(kDivisionsAcross))
            ShowValue(*this, kDivisionsAcross, Position(float(divisions.x), kMinCell, kMaxCell));
        if (wanted(kDivisionsDown))
            ShowValue(*this, kDivisionsDown, Position(float(divisions.y), kMinCell, kMaxCell));
    }
    if (m_nPage == kPerspectivePage && wanted(kSketchSnap))
        ShowValue(*this, kSketchSnap, GetInt(kDataSketchSnap) ? 1.0f : 0.0f);
    (void)UpdateControlStates(0);
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

// Sets what can be used, which size sliders are seen and how tall the pane is, from the data as it
// stands now.
int CPV5GuidesPane::UpdateControlStates(int redraw)
{
    // This is the aid of the page shown, not always the grid. Opacity and snap distance belong to
    // the shared rows, so on the guides page they follow whether the guides are shown.
    const int shown = GetInt(AidOf(m_nPage).nVisible) != 0;
    for (uint32_t id : kGridDependents)
        SetActive(*this, id, shown);
    ShowColour(*this, kColour, PageColour(), shown);
    // The grid's kind of size decides which of its size sliders is shown
    // (a kind the list does not offer leaves them as they are).
    if (const uint32_t type = uint32_t(GetInt(kDataGridSizeType)); m_nPage == kGridPage && type < 2) {
        // Type 0 shows the cell size and hides both divisions, and type 1 does the reverse. They
        // must not be seen together, as the cell size and the divisions across lie in the same
        // place.
        const bool cells = type == 0;
        for (auto [id, visible] : {std::pair{kCellSize, cells}, {kDivisionsAcross, !cells}, {kDivisionsDown, !cells}})
            if (CPV3Control* control = GetControl(int32_t(id)); control && control->Widget())
                (void)control->Widget()->SetVisibility(visible, 0);
    }
    (void)SetContentSize(int(kWidth), int(m_rRootHeight + PageHeight(m_nPage) + kMargin), redraw, 0);
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

// The meaning of the value depends on the control: the index of a tab or of a popup entry, on or
// off for a toggle, a position along its track for a slider. A null control gets id 0 and is meant
// to match no case.
int CPV5GuidesPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    const SPageAid& aid = AidOf(m_nPage);
    const auto id = control ? uint32_t(control->ControlID()) : 0;
    switch (id) {
    case kTabs: {
        auto* tabs = dynamic_cast<CPV4TabControl*>(control);
        const int32_t tab = tabs ? tabs->StringIDForTabIndex(Whole(value)) : 0;
        // A tab that is neither guides nor perspective leads to the grid, and so does a control
        // that is not a tab control.
        const int32_t page = uint32_t(tab) == kStrGuidesTab ? kGuidesPage
                             : uint32_t(tab) == kStrPerspectiveTab ? kPerspectivePage
                                                                   : kGridPage;
        return ShowPage(page, 1);
    }
    case kShow:
    case kSnap:
        (void)RunInt(id == kShow ? aid.nShowCmd : aid.nSnapCmd, value != 0 ? 1 : 0, this);
        // Showing or hiding the aid changes which controls are usable, so the whole page is
        // refreshed. The toggle is read back too and ends up at what the data holds.
        return UpdateControl(-1, 1);
    case kOpacity:
        return RunFloat(aid.nOpacityCmd, value, this);
    case kSnapDistance:
        return RunFloat(kCmdSnapDistance, Shown(value, kMinDistance, kMaxDistance), this);
    case kCentre:
        return RunInt(kCmdCentre, value != 0 ? 1 : 0, this);
    case kCellSize:
        // Cell sizes are whole numbers, so the position is turned into a size and then rounded off
        // to an int before it is sent.
        return RunInt(kCmdCellSize, Whole(Shown(value, kMinCell, kMaxCell)), this);
    case kSizeType: {
        // Only the entries of a kind of size set it.
        auto* popup = dynamic_cast<CPV3PopupListControl*>(control);
        CTextList* list = popup ? popup->List() : nullptr;
        const int32_t index = Whole(value);
        // An index outside the list, or an entry whose id is no size type, gives kSizeTypes.
        const uint32_t type = list && index >= 0 && index < list->GetCount() ? SizeTypeForStringID(list->ID(index))
                                                                              : kSizeTypes;
        if (type < kSizeTypes)
            (void)commands::SetRecord(kDataGridSizeType, type);
        // Runs even when nothing was set, and so puts the popup back to the stored type. After a
        // real change it also swaps the size sliders and fits the height.
        return UpdateControl(-1, 1);
    }
    case kDivisionsAcross:
    case kDivisionsDown: {
        // The command takes both numbers at once, so the present pair is read and one half
        // replaced: with 4 across and 6 down, moving the second slider to 8 sends 4 and 8.
        gCPoint divisions = GetPoint(kDataGridDivisions);
        (id == kDivisionsAcross ? divisions.x : divisions.y) = Whole(Shown(value, kMinCell, kMaxCell));
        return RunPoint(kCmdDivisions, divisions, this);
    }
    case kSketchSnap:
        return RunInt(kCmdSketchSnap, value != 0 ? 1 : 0, this);
    default:
        return kErrNone;
    }
}

// The guide buttons and the perspective button are not handled here, as they were given their
// commands when they were made.
int CPV5GuidesPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    const auto id = control ? uint32_t(control->ControlID()) : 0;
    if (id == kSetMenu)
        return GuideSetMenu::Pop(*this, kSetMenu, kSetMenuID, SetKindOf(m_nPage), false);
    if (id == kColour)
        return OpenPreciseColour(*this, PageColour());
    return kErrNone;
}

// The colour button answers twice: a press comes here for the floating colour, a click goes to
// LocalButtonClicked for the precise one.
int CPV5GuidesPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    if (!control || uint32_t(control->ControlID()) != kColour)
        return kErrNone;
    return HoldForFloatingColour(*this, *control, PageColour());
}

int CPV5GuidesPane::FillSetMenu(CTextList& list) const
{
    return GuideSetMenu::Fill(list, SetKindOf(m_nPage));
}

// A page that is neither grid nor guides counts as perspective, unlike AidOf, which falls back to
// the grid. For a page of -1 the two would disagree, so SetKindOf needs a real page.
uint32_t CPV5GuidesPane::AssetKindOf(int32_t page)
{
    return page == kGridPage    ? CCollabAsset::kGrid
           : page == kGuidesPage ? CCollabAsset::kGuides
                                 : CCollabAsset::kPerspective;
}

// The choice is matched to the page shown at this moment, the same one that LocalButtonClicked
// used to open the menu.
int CPV5GuidesPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    return GuideSetMenu::Chosen(menuID, kSetMenuID, itemID, SetKindOf(m_nPage));
}

// Takes a chosen colour first and then the changes of data. Before a page is shown there are no
// values to refresh, so m_nPage is tested against -1.
int CPV5GuidesPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    if (uint32_t colour = 0; m_nPage != -1 && ChosenColour(*this, id, data, size, colour)) {
        (void)RunInt(AidOf(m_nPage).nColourCmd, int32_t(colour), this);
        return kErrHandled;
    }
    switch (id) {
    case kDataNewPainting:
    case kDataDocumentSwitched:
    // The next three are the ids by which a set of grids, guides or perspectives is activated. A
    // new set can change several values at once, hence the full refresh.
    case int(0xFF0011FE):
    case int(0xFF0011FF):
    case int(0xFF001200):
    case kDataDefaultPerspective:
        return m_nPage == -1 ? int(kErrNone) : UpdateControl(-1, 1);
    default:
        break;
    }
    // Changes of an aid whose page is not shown are ignored here; ShowPage reads them when that
    // page comes up.
    for (const SPageAid& aid : kAids)
        if (aid.nPage == m_nPage && (id == aid.nVisible || id == aid.nOpacity || id == aid.nSnap || id == aid.nColour))
            return UpdateControl(-1, 1);
    // The range spans seven ids in a row, from the grid's size to its divisions, and matters while
    // the grid page is shown.
    if (m_nPage == kGridPage && id >= kDataGridSize && id <= kDataGridDivisions)
        return UpdateControl(-1, 1);
    return kErrNone;
}
