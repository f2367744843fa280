// The stylus panes: which settings the pen's inputs drive, edited on a copy
// that only OK writes into the tool; and the pens the program has seen,
// named, locked, cleared and forgotten through the backbone.
#include "app/AppStrings.h"
#include "app/CStylusState.h"
#include "panels/CPV4StylusControlPane.h"
#include "panels/CPV4StylusPropertyPane.h"
#include "raster/CImNav.h"
#include "support/HeadlessClicks.h"
#include "text/CTxWidget.h"
#include "tools/CToolBase.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/UIUnits.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kSize = 3000000100u, kAspect = 3000000072u, kAngle = 3000000073u, kThinning = 3000000053u,
                   kPaintBody = 155976u;
constexpr int32_t kPressure = 0, kWheel = 1, kTilt = 3;

class StylusPanesTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        int32_t oil = CHFMBackbone::kToolOil;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000039), &oil, sizeof oil), kErrNone);
        m_pTool = dynamic_cast<CToolBase*>(m_App.Backbone()->CurrentTool());
        ASSERT_NE(m_pTool, nullptr);
    }
    // The tool's own amounts of one input, as (setting, amount) pairs.
    std::vector<std::pair<uint32_t, float>> ToolList(int32_t kind) const
    {
        std::vector<std::pair<uint32_t, float>> pairs;
        const auto& list = m_pTool->m_aInputEffects[kind];
        for (int i = 0; i < list.GetSize(); ++i)
            pairs.emplace_back(list[i].nSetting, list[i].rAmount);
        return pairs;
    }
    template <class TPane>
    void Show(TPane& pane, int64_t value = 0)
    {
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, value, nullptr), kErrNone);
    }
    // A press and release on the middle of the widget of the shown pane.
    void ClickOn(CPV5Pane& pane, CWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ClickInWindow(Desktop(), pane.PaletteWindow(), MiddleOfWidget(widget, pane.PaletteWindow()));
    }
    CStylusState* State(uint64_t pen)
    {
        for (auto& state : m_App.Backbone()->StylusStates())
            if (state->m_nStylusID == pen)
                return state.get();
        return nullptr;
    }
    // A pen coming near the tablet, as the main view reports it.
    void PenNear(uint64_t pen) { ASSERT_EQ(m_App.Backbone()->StylusIDChanged(&pen), kErrNone); }

    CToolBase* m_pTool = nullptr;
};

// How many pixels of the block's tool picture are not the body's white.
int PicturePixels(CWidget* block)
{
    auto* picture = dynamic_cast<CImWidget*>(block->FindByID(CPV4StylusControlPane::kToolImage));
    if (!picture || picture->DecompressImage() != kErrNone || !picture->Image())
        return -1;
    CImNav nav(picture->Image());
    int count = 0;
    for (int32_t y = 0; nav.m_fLocked && y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            count += reinterpret_cast<const uint32_t*>(nav.RowAddress(y))[x] != 0xFFFFFFFFu;
    return count;
}

gCString LabelText(CWidget* within, uint32_t holder, uint32_t id)
{
    CWidget* parent = within ? within->FindByID(holder) : nullptr;
    auto* label = parent ? dynamic_cast<CTxWidget*>(parent->FindByID(id)) : nullptr;
    return label ? label->String() : gCString();
}

} // namespace

TEST(StylusPropertyPane, InputKindsAreLabelledAndClamped)
{
    const struct {
        int32_t kind;
        uint32_t label;
    } cases[] = {{-3, 3000000163u}, {0, 3000000163u}, {1, 3000000780u}, {2, 3000000779u},
                 {3, 3000000057u},  {4, 3000000666u}, {9, 3000000666u}};
    for (const auto& c : cases)
        EXPECT_EQ(CPV4StylusPropertyPane::InputEffectName(c.kind), c.label) << c.kind;
}

// The oil brush drives nothing with tilt: no block for it. Its finger wheel
// lists five settings of which one is driven: one entry and the add entry.
TEST_F(StylusPanesTest, BlocksShowTheDrivenSettingsSortedByLabelAndTheAddEntryWhileOneIsLeft)
{
    CPV4StylusPropertyPane pane;
    Show(pane);
    std::vector<int32_t> kinds;
    for (CWidget* block : pane.Blocks())
        kinds.push_back(int32_t(block->GetUserData(0)));
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(pane.Block(kTilt), nullptr);
    EXPECT_EQ(pane.EntrySettings(kWheel), (std::vector<uint32_t>{kThinning}));
    CWidget* wheel = pane.Block(kWheel)->FindByID(CPV4StylusPropertyPane::kEntryList);
    CWidget* add = wheel->FindByID(CPV4StylusPropertyPane::kAddEntry);
    ASSERT_NE(add, nullptr);
    EXPECT_GT(add->Rect().top, pane.Entry(kWheel, kThinning)->Rect().top) << "the add entry comes last";
    // Added in any order, the entries read alphabetically; the add entry
    // goes once every setting has one.
    for (uint32_t setting : {kSize, kAngle, kPaintBody, kAspect})
        ASSERT_EQ(pane.AddSetting(kWheel, setting), kErrNone);
    EXPECT_EQ(pane.EntrySettings(kWheel), (std::vector<uint32_t>{kAngle, kAspect, kPaintBody, kSize, kThinning}));
    wheel = pane.Block(kWheel)->FindByID(CPV4StylusPropertyPane::kEntryList);
    EXPECT_EQ(wheel->FindByID(CPV4StylusPropertyPane::kAddEntry), nullptr);
    // The blocks stack two pixels apart.
    const auto& blocks = pane.Blocks();
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i]->Rect().top, blocks[i - 1]->Rect().bottom + CStackedList::kBlockGap);
    // Settings the input does not list are refused.
    EXPECT_EQ(pane.AddSetting(kWheel, 12345u), kErrBadParam);
    EXPECT_EQ(pane.AddSetting(kTilt, kSize), kErrBadParam);
}

// -1 shows the toggle on; switching it off stores +1. Cancel after edits
// leaves the tool as it was; OK writes the copy.
TEST_F(StylusPanesTest, TheInvertToggleAndRemoveEditTheCopyWhichOnlyOKWritesIntoTheTool)
{
    m_pTool->SetInputEffect(CToolBase::kInputPressure, kSize, -1.0f);
    const auto pressure = ToolList(kPressure), wheel = ToolList(kWheel);
    for (int result : {CPV5Pane::kResultCancel, CPV5Pane::kResultOK}) {
        auto* pane = new CPV4StylusPropertyPane;
        Show(*pane);
        CPV4ToggleControl* toggle = pane->InvertToggle(kPressure, kSize);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->State(), 1);
        (void)toggle->Flip();
        EXPECT_EQ(pane->InputEffect(kPressure, kSize), 1.0f);
        // The wheel's remove button, pressed on the shown pane.
        CWidget* thinning = pane->Entry(kWheel, kThinning);
        ASSERT_NE(thinning, nullptr);
        ClickOn(*pane, thinning->FindByID(CPV4StylusPropertyPane::kRemove));
        EXPECT_EQ(pane->InputEffect(kWheel, kThinning), 0.0f);
        EXPECT_EQ(pane->Entry(kWheel, kThinning), nullptr);
        ASSERT_EQ(pane->CloseModalPane(result), kErrNone);
        if (result == CPV5Pane::kResultCancel) {
            EXPECT_EQ(ToolList(kPressure), pressure);
            EXPECT_EQ(ToolList(kWheel), wheel);
        } else {
            EXPECT_EQ(m_pTool->InputEffect(CToolBase::kInputPressure, kSize), 1.0f);
            EXPECT_EQ(m_pTool->InputEffect(CToolBase::kInputWheel, kThinning), 0.0f);
        }
        delete pane;
    }
}

// The add button pops the settings not yet driven; the one chosen gets an entry.
TEST_F(StylusPanesTest, TheAddMenuOffersTheUndrivenSettingsAndAddsTheChoice)
{
    CPV4StylusPropertyPane pane;
    Show(pane);
    CWidget* add = pane.Block(kWheel)->FindByID(CPV4StylusPropertyPane::kAddButton);
    Desktop().QueuePopupChoice(kPaintBody, uint32_t(CPV4StylusPropertyPane::kAddMenu));
    const size_t before = Desktop().PopupMenus().size();
    ClickOn(pane, add);
    ASSERT_EQ(Desktop().PopupMenus().size(), before + 1);
    std::vector<uint32_t> offered;
    for (const auto& item : Desktop().PopupMenus().back().items)
        offered.push_back(item.id);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<uint32_t>{kPaintBody, kAspect, kAngle, kSize}));
    EXPECT_EQ(pane.InputEffect(kWheel, kPaintBody), 1.0f);
    EXPECT_NE(pane.Entry(kWheel, kPaintBody), nullptr);
}

TEST_F(StylusPanesTest, TheContentHeightStaysWithin120And500)
{
    // Only the pressure block: a short list.
    for (int kind = 1; kind < CToolBase::kInputKinds; ++kind)
        m_pTool->m_aInputEffects[kind].RemoveAll();
    {
        CPV4StylusPropertyPane pane;
        Show(pane);
        EXPECT_EQ(UIUnits::Height(pane.Content()), CPV4StylusPropertyPane::kMinHeight);
    }
    for (uint32_t i = 0; i < 40; ++i)
        m_pTool->m_aInputEffects[kWheel].Add(CToolBase::CStylusInputEffect{kSize + 1000 + i, 1.0f});
    CPV4StylusPropertyPane pane;
    Show(pane);
    EXPECT_EQ(UIUnits::Height(pane.Content()), CPV4StylusPropertyPane::kMaxHeight);
    EXPECT_GT(UIUnits::Height(pane.List().List()), CPV4StylusPropertyPane::kMaxHeight);
}

TEST(StylusControlPane, ThePenInUseIsHighlightedInTheTintUnlessItIsGreyLightOrDark)
{
    const struct {
        uint32_t tint, shown;
    } cases[] = {
        {0xFFD3FF4Cu, 0xFFD3FF4Cu}, // the default lime
        {0xFF3060C0u, 0xFF3060C0u},
        {0xFFA0A0A8u, 0xFFD0D0D0u}, // saturation below 0.2
        {0xFFF0F8FFu, 0xFFD0D0D0u}, // lightness above 0.85
        {0xFF300000u, 0xFFD0D0D0u}, // lightness at most 0.2
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPV4StylusControlPane::HighlightColour(CPixel(c.tint)).m_nValue, c.shown) << std::hex << c.tint;
}

TEST_F(StylusPanesTest, APenLinesShowItsNameToolAndPresetWithTheirStandIns)
{
    CStylusState state;
    EXPECT_EQ(CPV4StylusControlPane::NameText(state), AppString(CPV4StylusControlPane::kStrUntitled));
    state.m_nToolType = 777777; // a tool without a name
    EXPECT_EQ(CPV4StylusControlPane::ToolText(state).Utf8(), "Tool: Unknown");
    state.m_nToolType = int32_t(kSize);
    EXPECT_EQ(CPV4StylusControlPane::ToolText(state).Utf8(), "Tool: Size");
    EXPECT_EQ(CPV4StylusControlPane::PresetText(state).Utf8(), "Preset: " + AppString(CPV4StylusControlPane::kStrUntitled).Utf8());
    state.m_sPresetName.CopyStringUtf8("/home/me/Presets/Fine Oil.ptp");
    EXPECT_EQ(CPV4StylusControlPane::PresetText(state).Utf8(), "Preset: Fine Oil");
}

// Two pens seen: a block each, the one in hand highlighted; renamed, locked;
// the one in hand cannot be forgotten, the other can.
TEST_F(StylusPanesTest, PensAreListedRenamedLockedAndForgottenButNeverThePenInHand)
{
    const uint64_t first = 0x1234000000802ull, second = 0x5678000000804ull;
    PenNear(first);
    PenNear(second);
    CPV4StylusControlPane pane;
    Show(pane);
    ASSERT_EQ(pane.Entries().size(), 2u);
    EXPECT_EQ(pane.HighlightOpacity(second), 200);
    EXPECT_EQ(pane.HighlightOpacity(first), 0);
    CPV4StylusControlPane::CStylusEntry* entry = pane.EntryByStylusUID(first);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(LabelText(entry->pBlock, CPV4StylusControlPane::kRename, CPV4StylusControlPane::kLineA).Utf8(), "Pen:");
    ASSERT_EQ(pane.Rename(entry->nUID, TextOf(u"Inking")), kErrNone);
    EXPECT_EQ(LabelText(entry->pBlock, CPV4StylusControlPane::kRename, CPV4StylusControlPane::kLineB).Utf8(), "Inking");
    ASSERT_EQ(pane.Rename(entry->nUID, gCString()), kErrNone);
    EXPECT_EQ(LabelText(entry->pBlock, CPV4StylusControlPane::kRename, CPV4StylusControlPane::kLineB),
              AppString(CPV4StylusControlPane::kStrUntitled));
    // The lock, clicked on the shown pane.
    ClickOn(pane, entry->pBlock->FindByID(CPV4StylusControlPane::kLock));
    EXPECT_EQ(State(first)->m_fLocked, 1);
    EXPECT_EQ(pane.DisabledPenItems(second), (std::vector<int32_t>{int32_t(CPV4StylusControlPane::kItemForget)}));
    EXPECT_TRUE(pane.DisabledPenItems(first).empty());
    ASSERT_EQ(pane.PenMenuChoice(second, CPV4StylusControlPane::kItemForget), kErrNone);
    EXPECT_NE(State(second), nullptr);
    ASSERT_EQ(pane.PenMenuChoice(first, CPV4StylusControlPane::kItemForget), kErrNone);
    EXPECT_EQ(State(first), nullptr);
    // The backbone's echo rebuilt the list.
    ASSERT_EQ(pane.Entries().size(), 1u);
    EXPECT_EQ(pane.Entries()[0]->nStylusID, second);
}

// The title bar's clear empties what every pen remembers and keeps the pens
// (forgetting them all would lose their names and locks).
TEST_F(StylusPanesTest, TheTitleBarClearKeepsEveryPen)
{
    const uint64_t first = 0x1000000000802ull, second = 0x2000000000802ull;
    PenNear(first);
    PenNear(second);
    PenNear(first); // the second pen leaves with the oil brush stored
    ASSERT_NE(State(second)->m_nToolType, 0);
    CPV4StylusControlPane pane;
    Show(pane);
    CPV4StylusControlPane::CStylusEntry* entry = pane.EntryByStylusUID(second);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->pBlock->FindByID(CPV4StylusControlPane::kToolArea)->Visible());
    EXPECT_GT(PicturePixels(entry->pBlock), 40) << "the stored oil brush's picture shows";
    ASSERT_EQ(pane.TitleMenuChoice(CPV4StylusControlPane::kItemClear), kErrNone);
    ASSERT_EQ(pane.Entries().size(), 2u);
    EXPECT_EQ(State(second)->m_nToolType, 0);
    entry = pane.EntryByStylusUID(second);
    EXPECT_FALSE(entry->pBlock->FindByID(CPV4StylusControlPane::kToolArea)->Visible());
    EXPECT_TRUE(entry->pBlock->FindByID(CPV4StylusControlPane::kNoTool)->Visible());
    EXPECT_EQ(PicturePixels(entry->pBlock), 0);
}

// Tracking off hides the list at height 0; on again, the blocks come back.
TEST_F(StylusPanesTest, TrackingOffHidesTheListAndOnShowsItAgain)
{
    PenNear(0x1000000000802ull);
    CPV4StylusControlPane pane;
    Show(pane);
    auto* toggle = dynamic_cast<CPV4ToggleControl*>(pane.GetControl(int32_t(CPV4StylusControlPane::kTracking)));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->State(), 1);
    CWidget* list = pane.List().List();
    const int shown = list->Height();
    EXPECT_GT(shown, 0);
    (void)toggle->Flip();
    int32_t tracking = -1;
    gCCmdTarget::GetBackboneData(CPV4StylusControlPane::kDataTracking, &tracking, sizeof tracking);
    EXPECT_EQ(tracking, 0);
    EXPECT_EQ(list->Height(), 0);
    EXPECT_FALSE(list->Visible());
    (void)toggle->Flip();
    EXPECT_EQ(list->Height(), shown);
    EXPECT_TRUE(list->Visible());
}
