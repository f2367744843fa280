// The value slider and the angle slider: texts, units, fills, typed values,
// presses and drags as the desktop delivers them, and what the owner hears.
#include "ControlTestKit.h"
#include "support/TestStrings.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV6AngleSlider.h"
#include "framework/WindowGeometry.h"
#include "raster/CRegion.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidgetEffectBase.h"
#include <type_traits>
#include <memory>

namespace {

// Builds sliders on rows in a test window, moves them through data calls, typed text and mouse
// events, then reads back position, text, fill and reports. MakeSlider turns a creator into a
// slider, Set gives it a position as its holder would, Type opens the field and ends it with a
// key, and OnTrack finds the window point to drag to. The sliders all report to one m_Owner, whose
// m_aHeard gathers across them, so a test clears it before the action it judges.
constexpr int kRowWidth = 300, kRowHeight = 26;

class SliderTest : public ControlFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the string table is reached through m_pApp. The units have
        // to be in the table before a slider is made and looks for one.
        ControlFixture::SetUp();
        m_pApp->StringTable().AddEntry(CPV4Slider::kStrPercent, S(u"%"), S(u"PercentUnit"));
        m_pApp->StringTable().AddEntry(CPV6AngleSlider::kStrDegrees, S(u"degrees|deg|°"), S(u"DegreeUnit"));
    }
    // The row's id is 700 plus y, so sliders in one test need different y values. The creator
    // travels as an address and is often a temporary that ends with the calling statement, so it
    // serves the set-up alone. The fixture owns the slider, and the returned pointer stays good
    // when the vector grows.
    template <class TSlider = CPV4Slider>
    TSlider* MakeSlider(const CPV4SliderCreator& creator, int y = 100)
    {
        CWidget* row = Place<CWidget>(700 + y, 20, y, kRowWidth, kRowHeight);
        // BuildWidgets is static and has to match the class made below, so the template argument
        // picks it; SetupRoot then takes a row that already has its parts.
        const int built = std::is_same_v<TSlider, CPV6AngleSlider> ? CPV6AngleSlider::BuildWidgets(row)
                                                                   : CPV4Slider::BuildWidgets(row);
        EXPECT_EQ(built, kErrNone);
        auto slider = std::make_unique<TSlider>();
        EXPECT_EQ(slider->SetupRoot(row, &m_Owner, int64_t(reinterpret_cast<intptr_t>(&creator)), 150852), kErrNone);
        m_aSliders.push_back(std::move(slider));
        return static_cast<TSlider*>(m_aSliders.back().get());
    }
    // Position is a fraction of the range from 0 to 1, not the value shown: on -100 to 100, 0.75
    // shows 50. It goes by the address of a local that lives just for the call, and no report
    // follows.
    static void Set(CPV4Slider& slider, float position)
    {
        slider.ProcessData(CPV4Slider::kDataValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&position)), 1);
    }
    static std::string Shown(const CPV4Slider& slider) { return slider.Edit()->String().Utf8(); }
    // Typing into the open field, then the key that ends it.
    void Type(CPV4Slider& slider, const std::string& text, uint32_t key)
    {
        // Opening the field selects its text, so the delete that follows empties it; with an empty
        // text the key then ends an empty field.
        slider.DoValueEdit(1);
        CTxEdWidget* edit = slider.Edit()->TextEdit();
        edit->DeleteSelectedText(1, 0);
        for (const uint16_t unit : Text(text).Utf8())
            edit->TypeChar(unit);
        CWidget* taker = nullptr;
        CPV4Slider::TextEditKey(&slider, edit, taker, key);
    }
    // The point of the track at the fraction of its width, in the window.
    gCPoint OnTrack(CPV4Slider& slider, float fraction)
    {
        CWidget* track = slider.Widget()->FindByID(CPV4Slider::kTrack);
        return InWindow(track, gCPoint{int(float(track->Width()) * fraction), track->Height() / 2});
    }
    static bool Covers(const CRegion& region, gCPoint point)
    {
        gCArray<gCRect> rects;
        region.GetRects(rects);
        // Left and top edges are inside, right and bottom outside: a rectangle from 10 to 20
        // covers x 10 to 19.
        for (int i = 0; i < rects.GetSize(); ++i)
            if (point.x >= rects[i].left && point.x < rects[i].right && point.y >= rects[i].top &&
                point.y < rects[i].bottom)
                return true;
        return false;
    }
    std::vector<std::unique_ptr<CPV4Slider>> m_aSliders;
};

} // namespace

TEST_F(SliderTest, RangesUnitsAndTextsFollowTheCreator)
{
    struct Case {
        CPV4SliderCreator creator;
        const char* unit;
        float position;
        const char* text;
    };
    auto made = [](int unit, int percent, int whole, float min, float max, const char* unitText) {
        CPV4SliderCreator creator(unit, percent, whole, min, max, 1);
        creator.m_sUnit = Text(unitText);
        return creator;
    };
    // The value is min + position * (max - min), shown times 100 in percent mode: 0.125 gives
    // 12.5, or 13 when whole. From -100 to 100, 0.75 gives -100 + 150 = 50. The unit text _ asks
    // for no unit, unlike an empty one.
    const Case cases[] = {
        {CPV4SliderCreator(), "%", 0.125f, "13"},
        {made(-1, 1, 0, 0, 1, ""), "%", 0.125f, "12.5"},
        {made(-1, 0, 0, 50, 10, ""), "%", 0.5f, "30.0"},      // swapped to 10..50; no unit given: percent
        {made(-1, 0, 1, 3, 3, "_"), "", 0.25f, "0"},         // equal ends: 0..1
        {made(-1, 0, 1, -100, 100, "px"), "px", 0.75f, "50"},
        {made(3000000274, 0, 1, 0, 10, ""), "°", 1.0f, "10"}, // part 2 of the string
        {made(77, 0, 1, 0, 10, ""), "", 0.0f, "0"},          // a missing string: no unit
    };
    int y = 40;
    for (const Case& c : cases) {
        CPV4Slider* slider = MakeSlider(c.creator, y += 30);
        Set(*slider, c.position);
        EXPECT_EQ(slider->Unit().Utf8(), c.unit) << c.text;
        EXPECT_EQ(Shown(*slider), std::string(c.text) + c.unit);
    }
    EXPECT_EQ(m_Owner.m_aHeard.size(), 0u) << "a value set by the holder was reported";
}

// Where the fill shows: the track less its exclusions.
TEST_F(SliderTest, TheFillRunsToTheGripOrFromTheMiddle)
{
    CPV4SliderCreator centred(-1, 0, 1, -100, 100, 1);
    centred.m_fCentred = 1;
    CPV4Slider* plain = MakeSlider(CPV4SliderCreator(), 60);
    CPV4Slider* middle = MakeSlider(centred, 100);
    CWidget* track = middle->Widget()->FindByID(CPV4Slider::kTrack);
    const int w = track->Width(), h = track->Height();
    EXPECT_EQ(middle->Widget()->FindByID(CPV4Slider::kCentreMark)->Visible(), 1);
    EXPECT_EQ(plain->Widget()->FindByID(CPV4Slider::kCentreMark)->Visible(), 0);
    struct Case {
        CPV4Slider* slider;
        float position;
        gCRect shown; // the part of the track the fill covers
    } const cases[] = {
        {plain, 0.25f, {0, 0, RoundHalfAway(w * 0.25f), h}},
        {middle, 0.5f, {0, 0, 0, 0}},
        {middle, 0.75f, {w / 2, 0, RoundHalfAway(w * 0.75f), h}},
        {middle, 0.25f, {RoundHalfAway(w * 0.25f), 0, w / 2, h}},
    };
    for (const Case& c : cases) {
        Set(*c.slider, c.position);
        // The fill is an effect over the track, trimmed by its exclusion region, so a pixel is
        // filled where the region does not cover it. On a track 200 wide, the middle slider at
        // 0.75 fills x 100 to 149, at 0.25 x 50 to 99, and at 0.5 nothing.
        const CRegion& excluded = c.slider->Widget()->FindByID(CPV4Slider::kTrack)->EffectOver(1)->Exclusion();
        for (int x = 0; x < w; ++x) {
            const bool inFill = x >= c.shown.left && x < c.shown.right;
            ASSERT_EQ(!Covers(excluded, gCPoint{x, h / 2}), inFill) << "at " << c.position << " x " << x;
        }
    }
}

TEST_F(SliderTest, TypedValuesAreLimitedAndReported)
{
    CPV4Slider* percent = MakeSlider(CPV4SliderCreator(), 60);
    CPV4Slider* ranged = MakeSlider(CPV4SliderCreator(-1, 0, 1, 10, 50, 1), 100);
    // Typed numbers are values, limited to the range and then turned into positions: on 10 to 50,
    // 30 gives (30 - 10) / 40 = 0.5 and 60 is cut to 50, position 1. An empty text reads as 0,
    // which is raised to 10, position 0.
    struct Case {
        CPV4Slider* slider;
        const char* typed;
        uint32_t key;
        float position;
    } const cases[] = {
        {percent, "150", 13, 1.0f}, {percent, "-5", 13, 0.0f}, {percent, "25", 9, 0.25f},
        {ranged, "", 13, 0.0f},     {ranged, "30", 13, 0.5f},  {ranged, "60", 9, 1.0f},
    };
    for (const Case& c : cases) {
        // No expected position is 0.6, so each case is a real change with something to report.
        Set(*c.slider, 0.6f);
        m_Owner.m_aHeard.clear();
        Type(*c.slider, c.typed, c.key);
        EXPECT_FLOAT_EQ(c.slider->Position(), c.position) << c.typed;
        ASSERT_EQ(m_Owner.Ids(), std::vector<int>{CPV2Control::kDataValueChanged}) << c.typed;
        EXPECT_FLOAT_EQ(m_Owner.m_aHeard[0].value, c.position);
    }
    // Escape drops what was typed, silently; the field shows the value again.
    m_Owner.m_aHeard.clear();
    Type(*percent, "80", 27);
    // 0.25 is what the last percent case, 25 with Tab, left behind; reordering the cases changes
    // this number.
    EXPECT_FLOAT_EQ(percent->Position(), 0.25f);
    EXPECT_EQ(Shown(*percent), "25%");
    EXPECT_TRUE(m_Owner.m_aHeard.empty());
    // A holder's text is reported; one that is no number reads as 0.
    for (const auto& [typed, position] : {std::pair{"40", 0.4f}, std::pair{"abc", 0.0f}, std::pair{"+1e1", 0.1f}}) {
        m_Owner.m_aHeard.clear();
        // A sign and an exponent are read: +1e1 is 10, so position 0.1. The string is passed by
        // address and has to outlive the call.
        gCString text = Text(typed);
        percent->ProcessData(CPV4Slider::kDataTypedValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&text)), 1);
        EXPECT_FLOAT_EQ(percent->Position(), position) << typed;
        EXPECT_EQ(m_Owner.Ids(), std::vector<int>{CPV2Control::kDataValueChanged});
    }
}

TEST_F(SliderTest, TabOpensTheNextSlidersFieldAndAPressOutsideTakesTheText)
{
    CPV4Slider* first = MakeSlider(CPV4SliderCreator(), 60);
    CPV4Slider* second = MakeSlider(CPV4SliderCreator(-1, 0, 1, -100, 100, 1), 100);
    first->m_pNextControl = second;
    Type(*first, "30", 9);
    CTxEdWidget* edit = second->Edit()->TextEdit();
    EXPECT_EQ(CBackdrop::TopModal(), edit);
    EXPECT_EQ(edit->String().Utf8(), "-100");
    EXPECT_NE(edit->CaretPos(), edit->AnchorPos());
    // An empty field left by a press elsewhere reads as 0: the middle here.
    edit->DeleteSelectedText(1, 0);
    Click(m_pMainBackdrop, gCPoint{5, 5});
    EXPECT_FLOAT_EQ(second->Position(), 0.5f);
    EXPECT_NE(CBackdrop::TopModal(), edit);
}

// Without live update a drag reports each move as a change in progress and
// one final change; with it every move is a change and the release is silent.
TEST_F(SliderTest, DragsReportEachMoveThenTheirEnd)
{
    for (int live : {0, 1}) {
        CPV4Slider* slider = MakeSlider(CPV4SliderCreator(-1, 1, 1, 0, 1, live), 60 + 40 * live);
        m_Owner.m_aHeard.clear();
        CWidget* area = slider->Widget()->FindByID(CPV4Slider::kPressArea);
        DragThrough(area, gCPoint{area->Width() / 2, 5}, {OnTrack(*slider, 0.1f), OnTrack(*slider, 0.9f)});
        const int step = live ? CPV2Control::kDataValueChanged : CPV2Control::kDataValueChanging;
        std::vector<int> expected(m_Owner.m_aHeard.size() - (live ? 0 : 1), step);
        if (!live)
            expected.push_back(CPV2Control::kDataValueChanged);
        EXPECT_EQ(m_Owner.Ids(), expected) << "live " << live;
        // Two moves give two reports; without live update the end adds a third. The press itself
        // reports nothing.
        EXPECT_EQ(m_Owner.m_aHeard.size(), live ? 2u : 3u);
        // A bound, not 0.9: the point is a fraction of the track's width, while the position is a
        // fraction of the grip's travel.
        EXPECT_GT(slider->Position(), 0.85f);
        EXPECT_EQ(slider->Dragging(), 0);
    }
}

// The release can come from further on than the last move (a program behind
// with its events handles both at once): the grip ends where it was let go.
TEST_F(SliderTest, TheDragEndsWhereTheButtonIsLetGo)
{
    CPV4Slider* slider = MakeSlider(CPV4SliderCreator(-1, 1, 1, 0, 1, 0), 60);
    CWidget* area = slider->Widget()->FindByID(CPV4Slider::kPressArea);
    auto* window = static_cast<platform::HeadlessWindow*>(MainWindow()->PlatformWindow());
    // Queued before the press goes in, so the move and the release are both waiting when the drag
    // begins.
    m_pDesktop->QueueMotion(window, 0, MotionAt(OnTrack(*slider, 0.2f), 1));
    m_pDesktop->QueueButton(window, 0, ButtonAt(platform::kButtonLeft, false, OnTrack(*slider, 0.8f)));
    window->InjectButton(ButtonAt(platform::kButtonLeft, true, InWindow(area, gCPoint{area->Width() / 2, 5})));
    // Empties what is left in the queue. A drag that ended at the move to 0.2 would stay well
    // under the 0.7 asked for.
    while (m_pDesktop->QueuedPointerCount() > 0)
        m_pDesktop->PumpOneMouseEvent();
    EXPECT_GT(slider->Position(), 0.7f);
    EXPECT_EQ(m_Owner.m_aHeard.back().id, CPV2Control::kDataValueChanged);
}

// A grip dragged keeps the point where it was taken under the pointer.
TEST_F(SliderTest, TheGripFollowsFromWhereItWasTaken)
{
    CPV4Slider* slider = MakeSlider(CPV4SliderCreator(-1, 1, 1, 0, 1, 0), 60);
    CWidget* grip = slider->Widget()->FindByID(CPV4Slider::kGrip);
    const int travel = slider->TravelEnd() - slider->TravelStart();
    ASSERT_GT(travel, 0);
    const gCPoint from = InWindow(grip, gCPoint{2, 4});
    // The slider starts at 0, so moving the pointer by half the travel gives 0.5, and the 20 down
    // counts for nothing. Halving drops a fraction: a travel of 201 moves 100, position 0.4975,
    // within the 1/201 allowed.
    DragThrough(grip, gCPoint{2, 4}, {gCPoint{from.x + travel / 2, from.y + 20}});
    EXPECT_NEAR(slider->Position(), 0.5f, 1.0f / float(travel));
    EXPECT_EQ(grip->Rect().left, slider->TravelStart() + RoundHalfAway(float(travel) * slider->Position()));
    EXPECT_EQ(m_Owner.m_aHeard.back().id, CPV2Control::kDataValueChanged);
}

// A track no wider than the grip leaves no room to travel: nothing moves.
TEST_F(SliderTest, AGripWithoutTravelStaysPut)
{
    CWidget* row = Place<CWidget>(900, 20, 200, CPV4Slider::kLabelWidth + CPV4Slider::kValueWidth + 10, kRowHeight);
    ASSERT_EQ(CPV4Slider::BuildWidgets(row), kErrNone);
    CWidget* track = row->FindByID(CPV4Slider::kTrack);
    // Narrowed before SetupRoot, so the slider is set up on the short track already.
    track->SetWidth(row->FindByID(CPV4Slider::kGrip)->Width(), 0);
    CPV4Slider slider;
    ASSERT_EQ(slider.SetupRoot(row, &m_Owner, 0, 5), kErrNone);
    ASSERT_LE(slider.TravelEnd() - slider.TravelStart(), 0);
    CWidget* area = row->FindByID(CPV4Slider::kPressArea);
    DragThrough(area, gCPoint{3, 5}, {InWindow(area, gCPoint{40, 5})});
    EXPECT_EQ(slider.Position(), 0.0f);
    EXPECT_TRUE(m_Owner.m_aHeard.empty());
}

TEST_F(SliderTest, TheAngleSliderShowsWholeDegreesAndFollowsTheDial)
{
    CPV6AngleSlider* angle = MakeSlider<CPV6AngleSlider>(CPV4SliderCreator(-1, 1, 0, 5, 7, 0), 60);
    // The creator's 5 to 7 has no effect: the range is 0 to 359. So 360 is cut to 359, position 1,
    // and 90 gives 90 / 359. The list has to end on 0, because the marker's rectangle is taken
    // there next.
    struct Typed {
        const char* typed;
        float position;
        const char* shown;
    } const typed[] = {{"360", 1.0f, "359°"}, {"90", 90.0f / 359.0f, "90°"}, {"0", 0.0f, "0°"}};
    for (const Typed& c : typed) {
        Type(*angle, c.typed, 13);
        EXPECT_FLOAT_EQ(angle->Position(), c.position) << c.typed;
        EXPECT_EQ(Shown(*angle), c.shown);
    }
    // The marker's middle lies straight up from the dial's, 6 units away, at 0 and 1.
    CWidget* dial = angle->Dial();
    CWidget* marker = angle->DialMarker();
    const gCRect up = marker->Rect();
    Set(*angle, 1.0f);
    EXPECT_EQ(marker->Rect().left, up.left);
    EXPECT_EQ((up.top + up.bottom) / 2, dial->Height() / 2 - 6);
    // The angle runs clockwise from the top as a share of a full turn: right is 0.25, down 0.5,
    // left 0.75. With Shift it snaps: (-1, -8) lies about 7 degrees short of a full turn, near
    // 0.98, and goes to 1, while (1, -8), as far past the top, goes to 0.
    struct Drag {
        gCPoint at; // from the dial's middle
        bool shift;
        float position;
    } const drags[] = {
        {{8, 0}, false, 0.25f}, {{-8, 0}, false, 0.75f}, {{0, 8}, false, 0.5f},
        {{-1, -8}, true, 1.0f}, {{1, -8}, true, 0.0f},
    };
    for (const Drag& d : drags) {
        m_Owner.m_aHeard.clear();
        // Set before the drag so that it applies to the moves; each pass sets or clears Shift, so
        // none carries over.
        m_pDesktop->Input().SetModifiers(d.shift ? uint32_t(platform::kInputShift) : 0u);
        const gCPoint middle{dial->Width() / 2, dial->Height() / 2};
        DragThrough(dial, middle, {InWindow(dial, gCPoint{middle.x + d.at.x, middle.y + d.at.y})});
        EXPECT_FLOAT_EQ(angle->Position(), d.position) << d.at.x << "," << d.at.y;
        ASSERT_FALSE(m_Owner.m_aHeard.empty());
        EXPECT_EQ(m_Owner.m_aHeard.back().id, CPV2Control::kDataValueChanged);
    }
    m_pDesktop->Input().SetModifiers(0);
}
