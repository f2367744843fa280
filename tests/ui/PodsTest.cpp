// The pods in the running application: where they stand, the pods the user
// hides and the preferences block that keeps them, their read-outs, and
// presses on them timed by the test's clock.
#include "PodsTestKit.h"

namespace {


// --- Layout ---

TEST_F(PodsTest, PodsStandInColumnsFromTheCornersAndHiddenOnesLeaveNoGap)
{
    struct SCase {
        std::vector<int32_t> hidden;
        std::vector<std::pair<int32_t, Place>> left, right;
    };
    // Pods 34 high stand 10 apart; the row starts 20 clear of the corner pod.
    const SCase cases[] = {
        {{},
         {{PM::kToolPod, {10, 10}}, {PM::kSettingsPod, {10, 54}}, {PM::kStencilPod, {10, 98}},
          {PM::kStickerPod, {10, 142}}, {PM::kPresetPod, {90, 10}}},
         {{PM::kColourPod, {10, 10}}, {PM::kRefsPod, {10, 54}}, {PM::kTracePod, {10, 98}}, {PM::kLayerPod, {10, 142}},
          {PM::kSwatchPod, {54, 10}}}},
        {{PM::kSettingsPod, PM::kRefsPod},
         {{PM::kToolPod, {10, 10}}, {PM::kStencilPod, {10, 54}}, {PM::kStickerPod, {10, 98}}, {PM::kPresetPod, {90, 10}}},
         {{PM::kColourPod, {10, 10}}, {PM::kTracePod, {10, 54}}, {PM::kLayerPod, {10, 98}}}},
    };
    for (const SCase& c : cases) {
        for (int32_t pod : c.hidden)
            m_pPods->SetPodVisibilityOverride(pod, 1, 0);
        for (const auto& [pod, at] : c.left) {
            EXPECT_TRUE(PodWidget(pod)->Visible()) << pod;
            EXPECT_EQ(FromCorner(pod, false), at) << pod;
        }
        for (const auto& [pod, at] : c.right)
            EXPECT_EQ(FromCorner(pod, true), at) << pod;
        for (int32_t pod : c.hidden) {
            EXPECT_FALSE(PodWidget(pod)->Visible()) << pod;
            m_pPods->SetPodVisibilityOverride(pod, 0, 0);
            EXPECT_TRUE(PodWidget(pod)->Visible()) << pod;
        }
    }
}

TEST_F(PodsTest, ADockedPickerTakesItsPodsPlaceAndItsPanelKeepsAPodAway)
{
    m_pPods->HandleButtonClick(m_pPods->GetPod(PM::kToolPod), 0);
    const CPV5Pane* picker = Pane(PanelID::kPodToolPicker);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->Visible());
    EXPECT_EQ(picker->Root()->Parent(), m_pContainer);
    EXPECT_FALSE(PodWidget(PM::kToolPod)->Visible());
    // The picker sits in the corner; the column starts right above it and
    // the row right beside it.
    const gCRect box = picker->Root()->Rect();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, m_pContainer->Height());
    EXPECT_EQ(FromCorner(PM::kSettingsPod, false), (Place{10, picker->Root()->UIHeight()}));
    EXPECT_EQ(FromCorner(PM::kPresetPod, false), (Place{picker->Root()->UIWidth(), 10}));

    // Hiding it brings the tool pod back; showing a hidden pod whose panel
    // is open leaves it away but takes it off the hidden list.
    ASSERT_EQ(m_pPods->TogglePodPaneVisible(PanelID::kPodToolPicker, 0), kErrNone);
    EXPECT_TRUE(PodWidget(PM::kToolPod)->Visible());
    EXPECT_EQ(FromCorner(PM::kSettingsPod, false), (Place{10, 54}));
}

// --- The hidden pods' block ---

// Records of a block: each a tag and its 32-bit words; extra bytes after them.
struct SRecords {
    std::vector<std::pair<int32_t, std::vector<int32_t>>> records;
    std::vector<int64_t> tail = {}; // written as they are: lengths and ids
    std::vector<int> tailSizes = {}; // 4 or 8 bytes each
};

void Fill(gCMemFile& block, const SRecords& records)
{
    for (const auto& [tag, words] : records.records) {
        block.WriteInt32(tag);
        block.WriteInt64((long long)(words.size() * 4));
        for (int32_t word : words)
            block.WriteInt32(word);
    }
    for (size_t i = 0; i < records.tail.size(); ++i)
        records.tailSizes[i] == 8 ? block.WriteInt64(records.tail[i]) : block.WriteInt32(int32_t(records.tail[i]));
}

TEST_F(PodsTest, HiddenPodsAreWrittenAsABlockAndReadBack)
{
    gCMemFile none;
    ASSERT_EQ(m_pPods->WritePersistencyData(&none), kErrNone);
    EXPECT_EQ(none.Length(), 0) << "no hidden pod, no block";

    m_pPods->TogglePodVisibilityOverride(PM::kStickerPod, 1);
    m_pPods->TogglePodVisibilityOverride(PM::kLayerPod, 1);
    gCMemFile written;
    ASSERT_EQ(m_pPods->WritePersistencyData(&written), kErrNone);
    // The record's header, then a record per pod: tag 0, length 4, the id.
    ASSERT_EQ(written.Length(), 12 + 2 * 16);
    written.Rewind();
    int tag = 0;
    long long length = 0;
    written.ReadInt32(tag);
    written.ReadInt64(length);
    EXPECT_EQ(uint32_t(tag), PM::kPrefHiddenPods);
    gCMemFile payload;
    std::vector<unsigned char> bytes{};
    bytes.resize(size_t(length));
    written.ReadBlock(bytes.data(), length);
    payload.WriteBlock(bytes.data(), length);
    std::vector<int32_t> ids;
    ASSERT_EQ(PM::ReadHiddenPodRecords(payload, ids), kErrNone);
    EXPECT_EQ(ids, (std::vector<int32_t>{PM::kStickerPod, PM::kLayerPod}));
}

TEST(HiddenPodBlock, OnlyTagZeroRecordsCountAndADamagedBlockChangesNothing)
{
    struct SCase {
        const char* name;
        SRecords block;
        int rc;
        std::vector<int32_t> ids;
    };
    const SCase cases[] = {
        {"other tags skipped", {{{5, {1, 2, 3}}, {0, {109020}}, {9, {}}, {0, {109036}}}}, kErrNone,
         {99, 109020, 109036}},
        {"short tag-0 record holds no id", {{{0, {}}, {0, {109030}}}}, kErrNone, {99, 109030}},
        {"a few trailing bytes end it", {{{0, {109023}}}, {7}, {4}}, kErrNone, {99, 109023}},
        {"negative length", {{{0, {109020}}}, {0, -12}, {4, 8}}, kErrInvalidFile, {99}},
        {"length beyond the block", {{{0, {109021}}}, {0, 4000, 109022}, {4, 8, 4}}, kErrInvalidFile, {99}},
    };
    for (const SCase& c : cases) {
        gCMemFile block;
        Fill(block, c.block);
        std::vector<int32_t> ids{99};
        EXPECT_EQ(PM::ReadHiddenPodRecords(block, ids), c.rc) << c.name;
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

// --- Read-outs ---

TEST(PodReadouts, SizeTextAndToolPictures)
{
    const std::pair<float, const char*> sizes[] = {{0.004f, "1%"}, {0.0f, "1%"}, {0.125f, "13%"}, {0.5f, "50%"},
                                                   {0.996f, "100%"}, {2.5f, "250%"}};
    for (const auto& [size, text] : sizes)
        EXPECT_EQ(CPV3ToolPod::SizeText(size).Utf8(), text) << size;
    const std::pair<int64_t, int32_t> pictures[] = {{3001000054, 150500}, {3001000060, 150510}, {3001000063, 150510},
                                                    {3001000072, -1},     {3001000073, -1},     {3001000077, 150524},
                                                    {3001000078, -1},     {-1, -1}};
    for (const auto& [command, image] : pictures)
        EXPECT_EQ(CPV3ToolPod::ImageForToolCommand(command), image) << command;
}

TEST(PodReadouts, TheGlassCloudsTowardEachStrokesColour)
{
    const uint32_t cases[][3] = {
        {0xFFFFFFFF, 0xFFFF0000, 0xFFFFAFAF}, // white toward red: 255 + floor(-254 × 80 / 256) = 175
        {0xFF000000, 0xFFFF0000, 0xFF500000}, // black toward red: 80
        {0xFF808080, 0xFF808080, 0xFF808080}, // no change toward itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPV3GlassPod::Clouded(CPixel(c[0]), CPixel(c[1])).m_nValue, c[2]) << std::hex << c[0];
}

TEST_F(PodsTest, ReadoutsFollowTheToolTheSizeAndTheColour)
{
    auto* tool = dynamic_cast<CPV3ToolPod*>(m_pPods->GetPod(PM::kToolPod));
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->Readout(), nullptr);
    ASSERT_EQ(PM::ApplyToolSize(0.004f, 1), kErrNone);
    EXPECT_EQ(tool->Readout()->String().Utf8(), "1%");
    EXPECT_EQ(tool->UpdateToolImage(3001000072, 0), kErrBadParam) << "Rotate has no picture";
    EXPECT_EQ(tool->UpdateToolImage(3001000055, 0), kErrNone);
    // The pencil's picture is drawn into the pod: no longer a plain face.
    auto* picture = dynamic_cast<CImWidget*>(tool->Widget()->FindByID(CPV3ToolPod::kPictureChild));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->Image(), nullptr);
    std::set<uint32_t> colours;
    CImNav nav(picture->Image());
    for (int32_t y = 0; y < picture->Image()->Height(); ++y)
        for (int32_t x = 0; x < picture->Image()->Width(); ++x)
            colours.insert(nav.Row(y)[x].m_nValue);
    EXPECT_GT(colours.size(), 3u);

    auto* colour = dynamic_cast<CPV3ColourPod*>(m_pPods->GetPod(PM::kColourPod));
    ASSERT_NE(colour, nullptr);
    ASSERT_EQ(UI().ExecuteCommand(3001000054u), kErrNone);
    uint32_t pixel = 0;
    gCCmdTarget::GetBackboneData(CPV3ColourPod::kDataCurrentPixel, &pixel, sizeof pixel);
    EXPECT_EQ(colour->Readout()->GetClientColour().m_nValue, pixel);
}

// --- Presses, timed by the clock ---

TEST_F(PodsTest, AHeldPodOpensItsMenuAndAShortPressIsAClick)
{
    SteppingClock clock;
    Desktop().UseClock(&clock);
    // Held past 250 ms: the colour pod's hold runs the pop-up picker's
    // command (the pop-up goes with the release), and no click follows.
    const uint32_t commands = UI().CommandCount();
    PressOn(PM::kColourPod, {}, clock.m_nMicros / 1000 + 400);
    EXPECT_EQ(UI().CommandCount(), commands + 1);
    EXPECT_EQ(Pane(PanelID::kPodColourPicker), nullptr) << "a hold is no click";

    // Let go within 250 ms: a click, which docks the colour picker in the corner.
    PressOn(PM::kColourPod, {}, clock.m_nMicros / 1000 + 100);
    const CPV5Pane* picker = Pane(PanelID::kPodColourPicker);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->Visible());
    EXPECT_EQ(picker->Root()->Parent(), m_pContainer);
    EXPECT_FALSE(PodWidget(PM::kColourPod)->Visible());
}

// A busy program sees a press only after a stall (here each look at the
// clock is 300 ms on), with the moves or the release that came meanwhile:
// a drag is still a drag and a short press a click, never a hold.
TEST_F(PodsTest, APressSeenLateIsJudgedByWhatThePointerDidMeanwhile)
{
    SteppingClock clock(300000);
    Desktop().UseClock(&clock);
    ASSERT_EQ(PM::ApplyToolSize(0.5f, 1), kErrNone);
    const gCPoint at = InWindow(PodWidget(PM::kToolPod), gCPoint{10, 10});
    PressOn(PM::kToolPod, {gCPoint{at.x + 6, at.y}, gCPoint{at.x + 16, at.y}}, 0);
    EXPECT_NEAR(ToolSize(), 0.6f, 1e-5) << "the drag was taken for a hold";

    const uint32_t commands = UI().CommandCount();
    PressOn(PM::kColourPod, {}, 0);
    EXPECT_EQ(UI().CommandCount(), commands) << "the click was taken for a hold";
    const CPV5Pane* picker = Pane(PanelID::kPodColourPicker);
    ASSERT_NE(picker, nullptr) << "the click docked no colour picker";
    EXPECT_TRUE(picker->Visible());
}

TEST_F(PodsTest, ADragOnTheToolPodSetsTheSizeAPercentAPoint)
{
    platform::ManualClock clock;
    Desktop().UseClock(&clock);
    struct SCase {
        float from;
        std::vector<int> xs; // pointer x after the press, from the press point
        float to;
    };
    const SCase cases[] = {
        {0.5f, {6, 16}, 0.6f},       // the drag starts at 6, then 10 points
        {0.5f, {-6, -26}, 0.3f},     // leftwards
        {0.9f, {6, 40}, 1.0f},       // stops at 1
        {0.1f, {-6, -60}, 0.01f},    // stops at the tool's smallest size
    };
    for (const SCase& c : cases) {
        ASSERT_EQ(PM::ApplyToolSize(c.from, 1), kErrNone);
        const gCPoint at = InWindow(PodWidget(PM::kToolPod), gCPoint{10, 10});
        std::vector<gCPoint> moves;
        for (int x : c.xs)
            moves.push_back(gCPoint{at.x + x, at.y});
        PressOn(PM::kToolPod, moves, 0);
        EXPECT_NEAR(ToolSize(), c.to, 1e-5) << c.from << " " << c.xs.back();
    }
    // A drag is no click: the picker never opened. A press that stays
    // within the dead band is one, and leaves the size alone.
    EXPECT_EQ(Pane(PanelID::kPodToolPicker), nullptr);
    const gCPoint at = InWindow(PodWidget(PM::kToolPod), gCPoint{10, 10});
    const float before = ToolSize();
    PressOn(PM::kToolPod, {gCPoint{at.x + 3, at.y}, gCPoint{at.x + 5, at.y}}, 0);
    EXPECT_EQ(ToolSize(), before);
    ASSERT_NE(Pane(PanelID::kPodToolPicker), nullptr);
    EXPECT_TRUE(Pane(PanelID::kPodToolPicker)->Visible());
}

} // namespace

// --- The tool pickers ---

namespace {

TEST(PodToolPicker, TypedSizesAndDragSteps)
{
    const std::pair<const char*, float> typed[] = {{"250", 2.5f}, {" 40 ", 0.4f}, {"-5", 0.0f}, {"900", 5.0f},
                                                   {"+7", 0.07f}, {"99999999999999999999", 5.0f}};
    for (const auto& [text, size] : typed) {
        float got = -1;
        gCString entered;
        entered.CopyStringUtf8(text);
        ASSERT_TRUE(CPV3PodToolPicker::TypedSize(entered, got)) << text;
        EXPECT_FLOAT_EQ(got, size) << text;
    }
    for (const char* text : {"abc", "", "12a", "1.5", "- 3"}) {
        float got = -1;
        gCString entered;
        entered.CopyStringUtf8(text);
        EXPECT_FALSE(CPV3PodToolPicker::TypedSize(entered, got)) << text;
        EXPECT_EQ(got, -1) << text;
    }
    // Two points make a percent, counted toward zero, within 0 and 1.
    const std::tuple<float, int, float> drags[] = {{0.5f, 0, 0.5f},  {0.5f, 1, 0.5f},  {0.5f, 2, 0.51f},
                                                  {0.5f, -3, 0.49f}, {0.5f, 21, 0.6f}, {0.99f, 10, 1.0f},
                                                  {0.02f, -10, 0.0f}};
    for (const auto& [from, dx, to] : drags)
        EXPECT_NEAR(CPV3PodToolPicker::DraggedSize(from, dx), to, 1e-6) << from << " " << dx;
}

TEST_F(PodsTest, ThePodToolPickerMarksTheToolShowsTheSizeAndTakesATypedOne)
{
    ASSERT_EQ(UI().ExecuteCommand(3001000055u), kErrNone); // the pencil
    ASSERT_EQ(m_pPods->TogglePodPaneVisible(PanelID::kPodToolPicker, 0), kErrNone);
    auto* picker = dynamic_cast<CPV3PodToolPicker*>(
        const_cast<CPV5Pane*>(Pane(PanelID::kPodToolPicker)));
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->SizeLabel(), nullptr);
    ASSERT_NE(picker->ProxyCanvas(), nullptr);
    EXPECT_NE(picker->ProxyCanvas()->CurrentTool(), nullptr) << "the sample follows the current tool";
    EXPECT_TRUE(picker->SizeLabel()->Visible());

    // Only the pencil's button is held down.
    CWidget* pencil = picker->Content()->FindByID(109266);
    CWidget* oil = picker->Content()->FindByID(109261);
    ASSERT_TRUE(pencil && oil);
    EXPECT_EQ(pencil->GetUserData(CPV3PodToolPicker::kCommandUserData), 3001000055u);
    EXPECT_EQ(oil->GetUserData(CPV3PodToolPicker::kCommandUserData), 3001000054u);
    EXPECT_EQ(picker->SizeLabel()->String().Utf8(), CPV3ToolPod::SizeText(ToolSize()).Utf8());

    // A typed size reaches the tool and both read-outs; text is ignored.
    gCString typed;
    typed.CopyStringUtf8("250");
    ASSERT_EQ(picker->TakeTypedSize(typed), kErrNone);
    EXPECT_FLOAT_EQ(ToolSize(), 2.5f);
    EXPECT_EQ(picker->SizeLabel()->String().Utf8(), "250%");
    typed.CopyStringUtf8("abc");
    ASSERT_EQ(picker->TakeTypedSize(typed), kErrNone);
    EXPECT_FLOAT_EQ(ToolSize(), 2.5f);
}

class PopupToolPicker : public CPV5ToolPicker {
public:
    using CPV5ToolPicker::m_fPopupDisplay;
};

TEST_F(PodsTest, TheFloatingToolPickerHasRowsOfFiveAndGoesAsAPopupWhenAToolIsChosen)
{
    PopupToolPicker picker;
    ASSERT_EQ(picker.SetupRoot(nullptr, nullptr, 0), kErrNone);
    const std::vector<CPV3PushButton*>& buttons = picker.ToolButtons();
    ASSERT_EQ(buttons.size(), 20u) << "every icon but the move tool's";
    std::vector<int> rowStarts;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const gCRect r = buttons[i]->Widget()->Rect();
        if (i % 5 == 0)
            rowStarts.push_back(r.top);
        EXPECT_EQ(r.top, rowStarts.back()) << i;
        const CWidget* widget = buttons[i]->Widget();
        EXPECT_EQ(r.left * widget->UIWidth(), int(10 + (i % 5) * (38 + 5)) * widget->Width()) << i;
    }
    EXPECT_EQ(rowStarts.size(), 4u);

    ASSERT_EQ(picker.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_NE(buttons[1]->Animation(), nullptr) << "buttons have highlights";
    ASSERT_EQ(UI().ExecuteCommand(3001000055u), kErrNone); // the pencil
    int locked = 0;
    for (CPV3PushButton* button : buttons)
        if (button->LockStateValue() != 0) {
            ++locked;
            EXPECT_EQ(uint32_t(button->CommandID()), 3001000055u) << "only the pencil's button is held";
        }
    EXPECT_EQ(locked, 1);
    EXPECT_TRUE(picker.Visible()) << "shown on its own it stays";

    picker.m_fPopupDisplay = 1;
    ASSERT_EQ(UI().ExecuteCommand(3001000054u), kErrNone);
    EXPECT_FALSE(picker.Visible()) << "as a popup it goes once a tool is chosen";
}

} // namespace

namespace {

// --- The bar over the canvas ---

// The bar's tool button shows the current tool and opens the floating tool
// picker as the popup hanging under the bar, centred on the button; the
// tool chosen there puts the picker away and the button shows it.
TEST_F(PodsTest, TheBarsToolButtonOpensTheFloatingToolPickerUnderTheBar)
{
    CPV5MenuBar* bar = m_pPods->MenuBar();
    ASSERT_NE(bar, nullptr);
    CWidget* button = bar->Root()->FindByID(CPV5MenuBar::kButtonTemplate);
    auto* icon = dynamic_cast<CImWidget*>(bar->Root()->FindByID(155443));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(UI().ExecuteCommand(3001000054u), kErrNone); // the oil brush
    EXPECT_EQ(icon->Image()->ResourceID(), 120145u);
    EXPECT_EQ(bar->ToolButton()->TipID(), int32_t(3001000054u)) << "the tip names the tool";

    gCPoint pointer{10, 10};
    button->LocalToDesktop(pointer);
    Desktop().Input().SetPointer(pointer.x, pointer.y);
    ClickInWindow(Desktop(), dynamic_cast<CMacWindow*>(CWindowBase::AppWindow()), InWindow(button, gCPoint{10, 10}));
    const CPV5Pane* picker = Pane(CPV5ToolPicker::kPanelID);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->Visible());
    EXPECT_TRUE(picker->PopupDisplay());
    gCRect under{0, 0, button->Width(), button->Height()};
    button->LocalToDesktop(under);
    gCRect edge{0, 0, bar->Root()->Width(), bar->Root()->Height()};
    bar->Root()->LocalToDesktop(edge);
    const gCRect area = picker->PaletteWindow()->ClientArea();
    EXPECT_EQ(area.top, edge.bottom + 1);
    EXPECT_EQ(area.left, (under.left + under.right) / 2 - picker->Root()->UIWidth() / 2);

    ASSERT_EQ(UI().ExecuteCommand(3001000055u), kErrNone); // the pencil
    EXPECT_FALSE(picker->Visible());
    EXPECT_EQ(icon->Image()->ResourceID(), 120147u);
    ASSERT_EQ(UI().ExecuteCommand(3001000063u), kErrNone); // chalk, drawn as the pastel
    EXPECT_EQ(icon->Image()->ResourceID(), 120148u);
}

// The floating tool icons of the tool commands, and back: Pastel and Chalk
// share one, which stands for Pastel; Rotate and Scale have none.
TEST(ToolIcons, EachToolCommandHasItsIconAndBack)
{
    const struct {
        uint32_t nCommand, nIcon;
    } kCases[] = {
        {3001000054u, 120145}, {3001000060u, 120148}, {3001000063u, 120148}, {3001000071u, 120162},
        {3001000072u, 0},      {3001000073u, 0},      {3001000077u, 120165}, {3001000053u, 0},
        {3001000078u, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CPV5ToolPicker::ToolIconForToolCommand(c.nCommand), c.nIcon) << c.nCommand;
    EXPECT_EQ(CPV5ToolPicker::ToolCommandForToolIcon(120148), 3001000060u) << "Pastel, not Chalk";
    EXPECT_EQ(CPV5ToolPicker::ToolCommandForToolIcon(120162), 3001000071u);
    EXPECT_EQ(CPV5ToolPicker::ToolCommandForToolIcon(120144), 0u);
    EXPECT_EQ(CPV5ToolPicker::ToolCommandForToolIcon(120166), 0u);
    EXPECT_EQ(CPV5ToolPicker::ToolCommandForToolIcon(0), 0u);
    for (uint32_t icon = 120145; icon <= 120165; ++icon)
        EXPECT_EQ(CPV5ToolPicker::ToolIconForToolCommand(CPV5ToolPicker::ToolCommandForToolIcon(icon)), icon) << icon;
}

} // namespace
