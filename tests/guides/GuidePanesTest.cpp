// The drawing aids' panes: the grid control's layout, caption and value;
// the perspective tool panel's mode grid, divisions and cancel; the guides
// pane's controls driving the painting's grid; the guide set manager's rows,
// renames and deletions against the painting's saved sets.
#include "app/CCollabAsset.h"
#include "app/CColourHi.h"
#include "documents/CDocument.h"
#include "guides/CDrawingAids.h"
#include "guides/CPV5GridControl.h"
#include "guides/CPV5GuideSetManagerPane.h"
#include "guides/CPV5GuidesPane.h"
#include "guides/CPV5PerspectiveToolPanel.h"
#include "guides/GuidePaneParts.h"
#include "guides/GuideSetRows.h"
#include "text/CTextList.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4Slider.h"
#include "ui/CommandSupport.h"
#include "ui/UiAppTest.h"
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns a UTF-8 literal into the gCString that the panes and records take, so the tests can spell
// names and captions as plain text.
gCString Text(const char* utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// Flattens the rows into UTF-8 names in row order, so that one vector comparison checks the
// content and the sorting together.
std::vector<std::string> Names(const std::vector<SGuideSetRow>& rows)
{
    std::vector<std::string> names;
    for (const SGuideSetRow& row : rows)
        names.push_back(row.sName.Utf8());
    return names;
}

// The record for reading a tool's setting back: the caller fills in nProperty, and the answer
// arrives in rValue.
struct SToolSetting {
    int32_t nProperty;
    float rValue;
};

} // namespace

TEST(GridControlTest, ButtonsShareTheRowAndTheRemainderGoesToTheLeftmost)
{
    // The widths leave 5 pixels between neighbours. For 101 in 3 columns, 101 - 10 = 91 = 3 x 30 +
    // 1, so the first button gets the odd pixel; 102 leaves 2 over, which go to the first two. For
    // 24 in 2 columns, 19 splits into 10 and 9. Zero columns count as one, so there is no division
    // by zero.
    struct Case {
        int width, columns;
        std::vector<int> widths;
    } const cases[] = {
        {101, 3, {31, 30, 30}}, {102, 3, {31, 31, 30}}, {100, 3, {30, 30, 30}},
        {50, 1, {50}},          {50, 0, {50}},          {24, 2, {10, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPV5GridControl::ButtonWidths(c.width, c.columns), c.widths) << c.width << "/" << c.columns;
}

TEST(GridControlTest, TheCaptionEndsInAColonUnlessItIsHidden)
{
    // Two leading percent signs hide the caption altogether, without even a colon, while an empty
    // text still gets its colon. A colon already there is not doubled, and leading white space
    // goes.
    struct Case {
        const char* text;
        const char* caption;
    } const cases[] = {{"Mode", "Mode:"}, {"Mode:", "Mode:"}, {"%%Mode", ""}, {"", ":"}, {" Mode", "Mode:"}};
    for (const Case& c : cases)
        EXPECT_EQ(CPV5GridControl::CaptionOf(Text(c.text)).Utf8(), c.caption) << c.text;
}

TEST(GuideSetRowsTest, RowsSortWithoutCaseAndEqualNamesKeepTheirOrder)
{
    // Inserted as b, A, a, B. Since "A" and "a" compare equal, the later one goes in after the
    // earlier, and likewise "b" before "B".
    std::vector<SGuideSetRow> rows;
    for (auto [id, name] : {std::pair{1, "b"}, {2, "A"}, {3, "a"}, {4, "B"}})
        GuideSetRows::Insert(rows, {id, Text(name)});
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"A", "a", "b", "B"}));
    // Set 3 is called "a", yet "a " with its trailing space does not match it: NameTaken compares
    // the name as given, so a name from the user has to go through CleanName first.
    EXPECT_FALSE(GuideSetRows::NameTaken(rows, 2, Text("a ")));
    EXPECT_TRUE(GuideSetRows::NameTaken(rows, 2, Text("a")));
    EXPECT_TRUE(GuideSetRows::NameTaken(rows, 1, Text("B"))) << "set 4 has it";
    // An id that no row has is allowed; the name is then simply looked up among all the rows.
    EXPECT_FALSE(GuideSetRows::NameTaken(rows, 5, Text("c")));
    // Names from users: white space trimmed, the length bounded.
    EXPECT_EQ(GuideSetRows::CleanName(Text("  Room \n")).Utf8(), "Room");
    EXPECT_TRUE(GuideSetRows::CleanName(Text(" \t ")).IsEmpty());
    // A name that is too long is cut to the limit, not refused.
    EXPECT_EQ(GuideSetRows::CleanName(Text(std::string(300, 'x').c_str())).Length(), GuideSetRows::kMaxNameLength);
}

TEST(PerspectiveToolPanelTest, DivisionSlidersSendWholeNumbersUpToTwenty)
{
    // The position is scaled by 20 and rounded: 0.43 gives 8.6 and so 9, and 0.025 gives 0.5 and
    // so 1. The axis that was not moved keeps its value from {4, 5}, because both divisions are
    // sent together as one point.
    struct Case {
        bool across;
        float position;
        int x, y;
    } const cases[] = {{true, 0.43f, 9, 5}, {false, 1.0f, 4, 20}, {false, 0.0f, 4, 0}, {true, 0.025f, 1, 5}};
    for (const Case& c : cases) {
        const gCPoint sent = CPV5PerspectiveToolPanel::DivisionsFor({4, 5}, c.across, c.position);
        EXPECT_EQ(sent.x, c.x) << c.position;
        EXPECT_EQ(sent.y, c.y) << c.position;
    }
    EXPECT_EQ(CPV5PerspectiveToolPanel::KindForTab(0, true), 2);
    EXPECT_EQ(CPV5PerspectiveToolPanel::KindForTab(1, false), 1);
}

// Runs the panes against a live application and painting. The tests move controls through
// ProcessData and read the result back through the numbered commands, so each check covers the way
// from control to model, or back again. Ids written as int(0xFF......) exceed the int range as
// unsigned literals, hence the casts.
class GuidePanesTest : public UiAppTest {
protected:
    // The paintings' drawing aids answer the perspective's data as in the program.
    void SetUp() override
    {
        // Comes before the base set-up, so that the layer is already in place when the application
        // and its painting come up.
        CDrawingAids::InstallLayer();
        UiAppTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the application goes first, while the maker still exists. The
        // maker is set on the CDocument class, not on one painting, so without the reset it would
        // carry over into later tests.
        UiAppTest::TearDown();
        CDocument::SetSnapAidsMaker(nullptr);
    }
    // Creates, sets up and shows a pane. The caller's unique_ptr owns it, and the reference
    // returned is good for as long as that pointer holds it. The value goes to Show; the set
    // manager takes its kind of set from it. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    template <class TPane>
    TPane& Open(std::unique_ptr<TPane>& pane, int64_t value = 0)
    {
        pane = std::make_unique<TPane>();
        EXPECT_EQ(pane->SetupRoot(nullptr, nullptr, 0), kErrNone);
        EXPECT_EQ(pane->Show(0, 0, value, nullptr), kErrNone);
        return *pane;
    }
    // Acts as the control reporting a new value to its pane. The float travels as its address in
    // the integer argument, so it is valid during the call and no longer. A missing control ends
    // this helper, not the test that called it.
    void Slide(CPV5Pane& pane, uint32_t id, float position)
    {
        CPV3Control* control = pane.GetControl(int32_t(id));
        ASSERT_NE(control, nullptr) << id;
        (void)pane.ProcessData(CPV2Control::kDataValueChanged, control, int64_t(intptr_t(&position)), 1);
    }
    // Asks the control for its value: a last argument of 0 reads into the float, where 1 would set
    // it. A result of -1, outside the sliders' 0 to 1, means that there was no control or no
    // answer.
    float Position(CPV5Pane& pane, uint32_t id)
    {
        float position = -1;
        if (CPV3Control* control = pane.GetControl(int32_t(id)))
            (void)control->ProcessData(CPV2Control::kDataValue, &pane, int64_t(intptr_t(&position)), 0);
        return position;
    }
    // Saves a set to the painting under the given name and returns the id that comes back in the
    // record. The offset picks the kind by moving to the neighbouring command: 0 for the grid, 1
    // for the guides.
    int32_t SaveSet(int kindOffset, const char* name)
    {
        SDrawingAidSetRecord record;
        record.sName = Text(name);
        EXPECT_EQ(gCCmdTarget::SetBackboneData(int(0xFF001207) + kindOffset, &record, sizeof record), kErrNone);
        return record.nID;
    }
    // Looks a set's name up by id, with the same kind offsets as SaveSet. The error is dropped: if
    // the request fills nothing in, the name stays empty and the caller's comparison fails.
    gCString NameOf(int kindOffset, int32_t id)
    {
        SDrawingAidNameRecord record{id, gCString()};
        (void)commands::GetRecord(int(0xFF00120A) + kindOffset, record);
        return record.sName;
    }
};

TEST_F(GuidePanesTest, TheModeGridLaysOutThreeAcrossAndPicksTheToolsMode)
{
    std::unique_ptr<CPV5PerspectiveToolPanel> panel;
    Open(panel);
    auto* grid = dynamic_cast<CPV5GridControl*>(panel->GetControl(CPV5PerspectiveToolPanel::kModeGrid));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->ButtonCount(), 6);
    const CWidget* first = grid->GetControlByIndex(0)->Widget();
    const CWidget* fourth = grid->GetControlByIndex(3)->Widget();
    EXPECT_EQ(fourth->Rect().left, 0) << "the fourth option starts the second row";
    EXPECT_EQ(fourth->Rect().top, first->Rect().bottom + CPV5GridControl::kGap);
    EXPECT_EQ(commands::GetInt(int(0xFF00003B)), CPV5PerspectiveToolPanel::kPerspectiveTool);

    // Sets the value from outside, as a float passed by address. 2.5 lies halfway between two
    // buttons, which shows the rounding.
    float wanted = 2.5f;
    (void)grid->ProcessData(CPV2Control::kDataValue, panel.get(), int64_t(intptr_t(&wanted)), 1);
    EXPECT_EQ(grid->Value(), 3) << "halves round away from zero";
    // The six buttons have the indexes 0 to 5, so 9 is refused, not clamped to 5.
    wanted = 9;
    (void)grid->ProcessData(CPV2Control::kDataValue, panel.get(), int64_t(intptr_t(&wanted)), 1);
    EXPECT_EQ(grid->Value(), 3) << "an index without a button changes nothing";
    EXPECT_NE(grid->CaptionLine().Utf8().find("add a floor wall"), std::string::npos) << grid->CaptionLine().Utf8();

    // A click on a button reports it, even when it is held already, and the tool takes the mode.
    for (int32_t index : {1, 1, 4}) {
        CPV3PushButton* button = grid->GetControlByIndex(index);
        (void)grid->ProcessData(CPV2Control::kDataClick, button, 0, 1);
        // Starts at -1, which is no mode, so a request that goes unanswered cannot pass for mode 1
        // or 4.
        SToolSetting mode{CPV5PerspectiveToolPanel::kPropMode, -1};
        (void)commands::GetRecord(int(0xFF001078), mode);
        EXPECT_FLOAT_EQ(mode.rValue, float(index));
        EXPECT_EQ(grid->Value(), index);
    }
}

TEST_F(GuidePanesTest, ThePerspectivePanelShowsHiddenGuidesAndCancelPutsThemBack)
{
    (void)commands::SetRecord(int(0xFF0011DA), int32_t(0));
    // Read before the panel opens, as this is the state that cancelling has to restore.
    const gCPoint before = GuidePaneParts::GetPoint(int(0xFF0011DB));
    std::unique_ptr<CPV5PerspectiveToolPanel> panel;
    Open(panel);
    EXPECT_EQ(commands::GetInt(int(0xFF0011DA)), 1) << "opening shows the guides";
    // 0.43 x 20 = 8.6, which rounds to 9 divisions across.
    Slide(*panel, CPV5PerspectiveToolPanel::kDivisionsAcross, 0.43f);
    EXPECT_EQ(GuidePaneParts::GetPoint(int(0xFF0011DB)).x, 9);
    (void)panel->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(commands::GetInt(int(0xFF0011DA)), 0) << "closing hides them again";
    EXPECT_EQ(GuidePaneParts::GetPoint(int(0xFF0011DB)).x, before.x) << "cancel puts the set back";
}

TEST_F(GuidePanesTest, TheGuidesPaneSetsTheGridThroughItsControls)
{
    std::unique_ptr<CPV5GuidesPane> pane;
    Open(pane);
    ASSERT_EQ(pane->CurrentPage(), CPV5GuidesPane::kGridPage);
    (void)commands::SetRecord(int(0xFF0011CD), int32_t(0));
    (void)pane->UpdateControl(-1, 0);
    // These settings have no visible effect while the grid is hidden, unlike snapping, which is
    // checked next.
    for (uint32_t id : {CPV5GuidesPane::kOpacity, CPV5GuidesPane::kCellSize})
        EXPECT_EQ(pane->GetControl(int32_t(id))->Active(), 0) << "a hidden grid's control " << id << " is inactive";
    EXPECT_NE(pane->GetControl(CPV5GuidesPane::kSnap)->Active(), 0) << "snapping stays usable";

    Slide(*pane, CPV5GuidesPane::kShow, 1);
    EXPECT_EQ(commands::GetInt(int(0xFF0011CD)), 1);
    // 4 + 0.25 x 196 = 53 pixels a cell.
    Slide(*pane, CPV5GuidesPane::kCellSize, 0.25f);
    EXPECT_EQ(commands::GetInt(int(0xFF0011CE)), 53);
    Slide(*pane, CPV5GuidesPane::kOpacity, 0.5f);
    EXPECT_FLOAT_EQ(GuidePaneParts::GetFloat(int(0xFF0011CF)), 0.5f);
    // The inverse of the slider's mapping: this position stands for 37.6, and the expected 38
    // shows that the value is rounded, not cut off.
    Slide(*pane, CPV5GuidesPane::kDivisionsAcross, (37.6f - 4) / 196);
    EXPECT_EQ(GuidePaneParts::GetPoint(int(0xFF0011D4)).x, 38);
    Slide(*pane, CPV5GuidesPane::kSnapDistance, 1.0f);
    EXPECT_EQ(commands::GetInt(int(0xFF0011D7)), 100);
    // Together with the line above, this fixes both ends of the slider: position 0 is a distance
    // of 1 and position 1 is 100.
    EXPECT_FLOAT_EQ(CPV5GuidesPane::DistancePosition(1), 0.0f);

    // The model changed elsewhere comes back into the controls.
    (void)commands::SetRecord(int(0xFF0011CE), int32_t(200));
    (void)pane->UpdateControl(-1, 0);
    // 200 is the top of the cell size's range, 4 + 1 x 196, so the slider stands at its end.
    EXPECT_FLOAT_EQ(Position(*pane, CPV5GuidesPane::kCellSize), 1.0f);
}

TEST_F(GuidePanesTest, TheGuidesPaneSetMenuListsNamedSetsAsTheirIdPlusAHundred)
{
    const int32_t named = SaveSet(0, "Fine");
    (void)SaveSet(0, "");
    std::unique_ptr<CPV5GuidesPane> pane;
    Open(pane);
    CTextList list;
    ASSERT_EQ(pane->FillSetMenu(list), kErrNone);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.ID(i));
    // The set without a name is left out. The fixed ids are larger than an int32_t can hold and
    // turn negative in it, so the expected values need the same cast as the list's ids.
    EXPECT_EQ(ids, (std::vector<int32_t>{int32_t(3001000350u), int32_t(3001000353u), int32_t(3000000026u), named + 100}));
}

TEST_F(GuidePanesTest, TheSetManagerListsRenamesAndDeletesThePaintingsSets)
{
    // "A" is saved before "a", and that decides their order in the list. The unnamed set and the
    // guides set that follow must not show up among the grid's rows.
    const int32_t b = SaveSet(0, "b"), upper = SaveSet(0, "A"), lower = SaveSet(0, "a");
    (void)SaveSet(0, "");
    (void)SaveSet(1, "guides only");
    std::unique_ptr<CPV5GuideSetManagerPane> pane;
    Open(pane, CPV5GuideSetManagerPane::kCmdGrid);
    EXPECT_EQ(Names(pane->Rows()), (std::vector<std::string>{"A", "a", "b"}));

    // Its own name in another case asks nothing; the echo re-sorts the rows.
    ASSERT_EQ(pane->DoItemRename(lower, Text("  Z "), 0), kErrNone);
    // The name is trimmed before it is stored, and the painting's own record is read here, not the
    // pane's row.
    EXPECT_EQ(NameOf(0, lower).Utf8(), "Z");
    EXPECT_EQ(Names(pane->Rows()), (std::vector<std::string>{"A", "b", "Z"}));
    ASSERT_EQ(pane->DoItemRename(upper, Text("a"), 0), kErrNone);
    EXPECT_EQ(NameOf(0, upper).Utf8(), "a");
    // Another set's name waits for the user's yes.
    (void)pane->DoItemRename(upper, Text("B"), 0);
    // Set b is called "b", which clashes with "B" because case is ignored. With a last argument of
    // 0 the rename is held back; 1 stands for the user's yes and lets two sets share the name.
    EXPECT_EQ(NameOf(0, upper).Utf8(), "a");
    (void)pane->DoItemRename(upper, Text("B"), 1);
    EXPECT_EQ(NameOf(0, upper).Utf8(), "B");

    ASSERT_EQ(pane->DoItemDelete(b, 1), kErrNone);
    EXPECT_EQ(Names(pane->Rows()), (std::vector<std::string>{"B", "Z"}));
    // Four grid sets were saved and one is deleted. The 3 left are the two rows and the unnamed
    // set, which the painting counts although the list does not show it.
    EXPECT_EQ(commands::GetInt(int(0xFF0011F5)), 3);
    ASSERT_EQ(pane->SetKind(CPV5GuideSetManagerPane::kCmdGuides, 0), kErrNone);
    EXPECT_EQ(Names(pane->Rows()), (std::vector<std::string>{"guides only"}));
    ASSERT_EQ(pane->SetKind(CPV5GuideSetManagerPane::kCmdGrid, 0), kErrNone);
    ASSERT_EQ(pane->DeleteAllItems(1), kErrNone);
    EXPECT_TRUE(pane->Rows().empty());
    // Deleting all the items takes the unnamed set as well, not just the rows on show.
    EXPECT_EQ(commands::GetInt(int(0xFF0011F5)), 0);
}

// A colour chosen in the precise picker (or the floating one the pane
// opened) becomes the colour of the page's aid, opaque; another pane's
// floating colour is not this one's.
TEST_F(GuidePanesTest, AChosenColourBecomesTheShownAidsColour)
{
    std::unique_ptr<CPV5GuidesPane> pane;
    Open(pane);
    CColourHi::CColourPoint blue;
    // Half transparent on purpose: the alpha of 0x80 has to come out as 0xFF, with the other
    // channels unchanged.
    blue.SetPixel(0x802040D0u);
    // Delivers the colour as a picker would, by address. The sender matters for the floating
    // picker's message, 0xFF001126, which the pane takes when it is itself the sender; the other
    // message is accepted with no sender.
    const auto chosen = [&](CPV5Pane& target, int id, const gCCmdTarget* sender) {
        (void)target.ProcessData(id, sender, int64_t(reinterpret_cast<intptr_t>(&blue)), 1);
    };
    chosen(*pane, int(0xFF001170), nullptr);
    EXPECT_EQ(uint32_t(commands::GetInt(int(0xFF0011D0))), 0xFF2040D0u) << "the grid's colour";
    ASSERT_EQ(pane->ShowPage(CPV5GuidesPane::kGuidesPage, 0), kErrNone);
    // Kept so that the next check can show that the message without the pane as its sender left
    // the guides' colour alone.
    const uint32_t guides = uint32_t(commands::GetInt(int(0xFF0011EB)));
    chosen(*pane, int(0xFF001126), nullptr);
    EXPECT_EQ(uint32_t(commands::GetInt(int(0xFF0011EB))), guides);
    chosen(*pane, int(0xFF001126), pane.get());
    EXPECT_EQ(uint32_t(commands::GetInt(int(0xFF0011EB))), 0xFF2040D0u);

    std::unique_ptr<CPV5PerspectiveToolPanel> panel;
    Open(panel);
    blue.SetPixel(0xFF1030F0u);
    chosen(*panel, int(0xFF001170), nullptr);
    EXPECT_EQ(uint32_t(commands::GetInt(int(0xFF0011DD))), 0xFF1030F0u) << "the perspective's colour";
    (void)panel->CloseModalPane(CPV5Pane::kResultOK);
}

// The size-type popup lists the three kinds by their texts' ids; divisions
// show the two division sliders in place of the cell size, and back.
TEST_F(GuidePanesTest, TheKindOfSizeChoosesWhichSizeSlidersShow)
{
    EXPECT_EQ(CPV5GuidesPane::SizeTypeForStringID(int32_t(3000000815u)), 1u);
    EXPECT_EQ(CPV5GuidesPane::SizeTypeForStringID(int32_t(3000000817u)), 3u);
    // 3 means no known kind: a text id outside the list gives 3, and 3 in turn gives the text id
    // -1.
    EXPECT_EQ(CPV5GuidesPane::SizeTypeForStringID(5), 3u);
    EXPECT_EQ(CPV5GuidesPane::StringIDForSizeType(2), int32_t(3000000816u));
    EXPECT_EQ(CPV5GuidesPane::StringIDForSizeType(3), -1);
    std::unique_ptr<CPV5GuidesPane> pane;
    Open(pane);
    const auto shown = [&](uint32_t id) { return pane->GetControl(int32_t(id))->Widget()->Visible() != 0; };
    // For this popup the float carries the kind's number, not a fraction of a range: 1 is
    // divisions and 0 is the cell size.
    Slide(*pane, CPV5GuidesPane::kSizeType, 1);
    EXPECT_EQ(commands::GetInt(int(0xFF0011D3)), 1);
    EXPECT_FALSE(shown(CPV5GuidesPane::kCellSize));
    EXPECT_TRUE(shown(CPV5GuidesPane::kDivisionsAcross));
    EXPECT_TRUE(shown(CPV5GuidesPane::kDivisionsDown));
    Slide(*pane, CPV5GuidesPane::kSizeType, 0);
    EXPECT_EQ(commands::GetInt(int(0xFF0011D3)), 0);
    EXPECT_TRUE(shown(CPV5GuidesPane::kCellSize));
    EXPECT_FALSE(shown(CPV5GuidesPane::kDivisionsDown));
}

// The perspective page's set menu adds the default perspectives; its last
// entry sends the page's set, the perspective's too.
TEST_F(GuidePanesTest, ThePerspectiveSetMenuListsTheDefaultPerspectives)
{
    std::unique_ptr<CPV5GuidesPane> pane;
    Open(pane);
    ASSERT_EQ(pane->ShowPage(CPV5GuidesPane::kPerspectivePage, 0), kErrNone);
    CTextList list;
    ASSERT_EQ(pane->FillSetMenu(list), kErrNone);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.ID(i));
    // The first two ids are each one above those of the grid page's menu. The four default
    // perspectives follow, in two groups.
    EXPECT_EQ(ids, (std::vector<int32_t>{int32_t(3001000351u), int32_t(3001000354u), int32_t(3000000026u),
                                         int32_t(3000000873u), int32_t(3000000875u), int32_t(3000000026u),
                                         int32_t(3000000874u), int32_t(3000000876u)}));
    EXPECT_EQ(CPV5GuidesPane::AssetKindOf(CPV5GuidesPane::kPerspectivePage), CCollabAsset::kPerspective);
    // The corner: two points.
    (void)static_cast<CPopupMenuTarget&>(*pane).PopupMenuItemSelected(uint32_t(CPV5GuidesPane::kSetMenuID), 3000000874u);
    // Counts the live set's vanishing points, which shows that choosing the entry replaced the
    // perspective and did not merely close the menu.
    EXPECT_EQ(commands::GetInt(int(0xFF0011E2)), 2);
}

// A wall dragged on the canvas while the tool panel is up tells the panes
// its press, moves and release (the record's address as the value), and
// Page Down makes the next wall active.
TEST_F(GuidePanesTest, AWallDragUnderThePanelIsToldAndPageDownStepsTheWall)
{
    std::unique_ptr<CPV5PerspectiveToolPanel> panel;
    Open(panel);
    CDocument* document = m_pManager && m_pManager->DocumentCount() ? m_pManager->DocumentAt(0) : nullptr;
    ASSERT_NE(document, nullptr);
    // The cast succeeds because SetUp installed the layer; a painting with any other aids would
    // give null here.
    auto* aids = dynamic_cast<CDrawingAids*>(&document->SnapAids());
    ASSERT_NE(aids, nullptr);
    const CPerspectiveView view = aids->PerspectiveView();
    const CPerspectiveSet set = aids->LivePerspective(view);
    // The first point and its first wall are indexed below, so both lists must have something in
    // them.
    ASSERT_FALSE(set.m_aPoints.empty());
    ASSERT_FALSE(set.m_aPoints[0].aWalls.empty());
    const gCRPoint base = view.ToView(set.m_aPoints[0].aWalls[0].p1);
    const gCRPoint end = view.ToView(set.m_aPoints[0].aWalls[0].p2);
    // The wall's ends are stored in the set's own coordinates, while a press is given in the
    // view's. Both ends are therefore converted first, and the press lands midway between them, on
    // the wall's line.
    const gCPoint at{int32_t((base.x + end.x) / 2), int32_t((base.y + end.y) / 2)};
    if (aids->AidsPress(at)) {
        aids->AidsDrag({at.x + 5, at.y});
        aids->AidsRelease();
    }
    // A copy taken after the release, so the step below is measured from whichever wall the press
    // made active and not from a fixed index.
    const CPerspectiveSet pressed = aids->LivePerspective(view);
    EXPECT_EQ(pressed.m_nActiveVP, 0);
    (void)commands::SetRecord(int(0xFF0011E7), int32_t(0));
    const CPerspectiveSet stepped = aids->LivePerspective(view);
    EXPECT_EQ(stepped.m_nActiveWall, pressed.m_nActiveWall + 1) << "Page Down";
    (void)panel->CloseModalPane(CPV5Pane::kResultOK);
}
