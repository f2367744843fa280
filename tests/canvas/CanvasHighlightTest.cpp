// The canvas highlight: the halo's pixels in the view, its fade, the areas
// it invalidates, its script records, and the vector halo row.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasHighlightOverlayManager.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CHighlightRow.h"
#include "canvas/NewPainting.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "widgets/CWidget.h"
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// A widget that keeps the areas invalidated on it.
class CAreaWidget : public CWidget {
public:
    void InvalidateArea(const gCRect& rect, int redraw) override
    {
        // The rectangle is kept before the base class sees it, so the list holds exactly what the
        // caller asked for, in call order, whatever the base class does with it.
        m_aAreas.push_back(rect);
        CWidget::InvalidateArea(rect, redraw);
    }
    std::vector<gCRect> m_aAreas;
};

// Turns script calls into short texts, so that a test can compare the whole sequence, order
// included, with one list. The y coordinate and the colour are left out of the note.
class CNoteRecorder : public CCanvasHighlightRecorder {
public:
    int Recording() const override { return m_fRecording; }
    int ScriptCanvasHighlight(const gCRPoint& centre, CPixel, float radius) override
    {
        // Centre and radius are cut to whole numbers: a spot at (50, 50) with radius 10 becomes
        // "spot 50 10".
        m_aNotes.push_back("spot " + std::to_string(int(centre.x)) + " " + std::to_string(int(radius)));
        return kErrNone;
    }
    int ScriptDismissHighlight() override
    {
        m_aNotes.push_back("dismiss");
        return kErrNone;
    }
    int m_fRecording = 1;
    std::vector<std::string> m_aNotes;
};

class CanvasHighlightTest : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 100;

    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        // The plain pointer has to be taken before the move below, which leaves the unique_ptr
        // empty.
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        // With a manual clock, time passes only through Advance, so the fade tests don't depend on
        // how fast the machine runs.
        m_pDesktop->UseClock(&m_Clock);
        // A falling table in place of the tools' Gaussian one.
        for (int32_t i = 0; i < SHaloRow::kGaussEntries; ++i)
            m_aGauss[size_t(i)] = 1.0f - float(i) / float(SHaloRow::kGaussEntries);
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
        m_Widget.SetSize(kSide, kSide, 0);
        ASSERT_EQ(m_Canvas.SetupCanvasWidget(&m_Widget), kErrNone);
        m_Highlight.SetCanvas(&m_Canvas);
        m_Highlight.SetGaussTable(m_aGauss.data());
    }
    // The clock is a member of the fixture while the backend has been handed to the platform layer
    // and can outlive it, so the backend must let go of the clock here.
    void TearDown() override { m_pDesktop->UseClock(nullptr); }

    // Places a black spot and lets the heartbeat show it.
    void Show(gCRPoint centre, float radius)
    {
        m_Highlight.DoCanvasHighlight(centre, radius, CPixel(0xFF000000u), 0);
        m_Highlight.Heartbeat();
    }
    // The view drawn white, then the halo over it; the pixel at (x, y).
    std::unique_ptr<CImage> Render()
    {
        // Each call starts from a fresh white image; drawing twice on the same one would darken
        // the ring twice.
        auto image = std::make_unique<CImage>();
        EXPECT_EQ(image->Create(kSide, kSide), kErrNone);
        CImNav(image.get()).Fill(CPixel(0xFFFFFFFFu));
        EXPECT_EQ(m_Highlight.RenderHighlight(gCRect{0, 0, kSide, kSide}, image.get()), kErrNone);
        return image;
    }
    // Gives the whole 32-bit pixel with alpha in the top byte. Nothing here checks x and y, so
    // callers keep them inside the image.
    static uint32_t At(CImage& image, int32_t x, int32_t y) { return CImNav(&image).Row(y)[x].m_nValue; }

    platform::ManualClock m_Clock;
    platform::HeadlessBackend* m_pDesktop = nullptr;
    std::vector<float> m_aGauss = std::vector<float>(size_t(SHaloRow::kGaussEntries));
    CCanvas m_Canvas;
    CAreaWidget m_Widget;
    // Declared last and so destroyed first: the table, the canvas and the widget still exist while
    // the highlight is being destroyed.
    CCanvasHighlightOverlayManager m_Highlight;
};

// Just outside the circle the halo takes a fifth of white away (level 0.2:
// alpha 50, each channel 255 -> 205); the circle itself stays clear.
TEST_F(CanvasHighlightTest, ABlackHaloDarkensTheRingOutsideTheCircleByAFifth)
{
    Show(gCRPoint{50, 50}, 10);
    EXPECT_FLOAT_EQ(m_Highlight.Opacity(), 0.2f);
    auto image = Render();
    EXPECT_EQ(At(*image, 50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(At(*image, 59, 50), 0xFFFFFFFFu);
    // On the circle the anti-aliased edge starts at 0.
    EXPECT_EQ(At(*image, 60, 50), 0xFFFFFFFFu);
    EXPECT_EQ(At(*image, 61, 50), 0xFFCDCDCDu);
    // 39 is 11 rows above the centre, the same distance as x = 61 to the right, so the ring has to
    // be equally dark along both axes.
    EXPECT_EQ(At(*image, 50, 39), 0xFFCDCDCDu);
    // Further out it fades along the table.
    EXPECT_GT(At(*image, 90, 50) & 0xFF, 0xCDu);
}

TEST_F(CanvasHighlightTest, TheFalloffIsAWidthInViewPixels)
{
    m_Highlight.SetHighlightFalloff(20, 0);
    Show(gCRPoint{50, 50}, 10);
    // At x = 79 the squared share of the band is (19 / 20)^2 = 0.9025, which leaves 0.0975 of the
    // falling table. Full strength is 255 x 0.2 = 51, and 51 x 0.0975 is 4.97, cut to 4, so white
    // drops from 255 to 251, or 0xFB.
    auto plain = Render();
    // 19 pixels beyond the circle: the table's 9025th entry gives alpha 4.
    EXPECT_EQ(At(*plain, 79, 50), 0xFFFBFBFBu);
    // 81 is 21 pixels beyond the circle and thus past the falloff of 20, where white is left as it
    // was.
    EXPECT_EQ(At(*plain, 81, 50), 0xFFFFFFFFu);

    // Zoom 2 doubles the drawn radius; the falloff stays 20 view pixels.
    m_Canvas.SetScale(2.0f, 0);
    CTabletPoint c;
    c.x = 50, c.y = 50;
    // UnTranslate changes the point in place from canvas to view coordinates, which gives the
    // centre as drawn at the new zoom.
    m_Canvas.UnTranslate(c);
    const int32_t cx = int32_t(c.x), cy = int32_t(c.y);
    // The offsets checked below count whole pixels from the centre. A fractional centre would
    // shift each distance and with it the expected values.
    ASSERT_EQ(float(cx), c.x);
    // The larger view gives the zoomed spot room. The centre was worked out before this resize and
    // is used after it, so the test relies on the resize leaving the canvas where it is in the
    // view.
    m_Widget.SetSize(4 * kSide, 4 * kSide, 0);
    auto image = std::make_unique<CImage>();
    ASSERT_EQ(image->Create(4 * kSide, 4 * kSide), kErrNone);
    CImNav(image.get()).Fill(CPixel(0xFFFFFFFFu));
    ASSERT_EQ(m_Highlight.RenderHighlight(gCRect{0, 0, 4 * kSide, 4 * kSide}, image.get()), kErrNone);
    // The radius of 10 is drawn as 20, so +19 is inside the circle and +21 is one pixel outside.
    // +39 is 19 pixels beyond, with the same 0xFB as at zoom 1, and +41 is past the falloff.
    EXPECT_EQ(At(*image, cx + 19, cy), 0xFFFFFFFFu);
    EXPECT_EQ(At(*image, cx + 21, cy), 0xFFCDCDCDu);
    EXPECT_EQ(At(*image, cx + 39, cy), 0xFFFBFBFBu);
    EXPECT_EQ(At(*image, cx + 41, cy), 0xFFFFFFFFu);
}

TEST_F(CanvasHighlightTest, AMirroredViewDrawsTheSpotAtTheMirroredPosition)
{
    m_Canvas.SetMirrors(1, 0);
    Show(gCRPoint{30, 50}, 10);
    auto image = Render();
    // In a view 100 wide, x = 30 is drawn at 70. Row 39 is 11 above the centre, one pixel outside
    // the circle.
    EXPECT_EQ(At(*image, 70, 39), 0xFFCDCDCDu);
    // The clear circle is around the mirrored point, not the canvas point.
    EXPECT_EQ(At(*image, 70, 50), 0xFFFFFFFFu);
    // This pixel is 40 from the drawn centre and therefore in the halo. It would be clear if the
    // circle were placed at the unmirrored point.
    EXPECT_NE(At(*image, 30, 50), 0xFFFFFFFFu);
}

TEST_F(CanvasHighlightTest, ARadiusOfZeroDrawsAndInvalidatesNothing)
{
    // The setup may already have invalidated areas, and those must not count here.
    m_Widget.m_aAreas.clear();
    Show(gCRPoint{50, 50}, 0);
    EXPECT_TRUE(m_Widget.m_aAreas.empty());
    auto image = Render();
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            ASSERT_EQ(At(*image, x, y), 0xFFFFFFFFu);
}

TEST_F(CanvasHighlightTest, TheInvalidatedBandLeavesTheInnerSquareOut)
{
    m_Highlight.SetHighlightFalloff(20, 0);
    m_Widget.m_aAreas.clear();
    // 0.7071 of the radius is half the side of the largest square that fits in the circle. The
    // halo leaves that square clear, so it needs no redrawing, and the band around it comes as
    // four rectangles.
    m_Highlight.InvalidateArea(gCRPoint{50, 50}, 20, 0);
    // Outer: 50 -/+ (20 + 20 + 2); inner: 50 -/+ (20 x 0.7071 - 2), rounded.
    ASSERT_EQ(m_Widget.m_aAreas.size(), 4u);
    gCRect bounds = m_Widget.m_aAreas[0];
    int64_t area = 0;
    for (const gCRect& r : m_Widget.m_aAreas) {
        bounds = gCRect{std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                        std::max(bounds.bottom, r.bottom)};
        area += int64_t(r.right - r.left) * (r.bottom - r.top);
    }
    EXPECT_EQ(bounds.left, 8);
    EXPECT_EQ(bounds.right, 92);
    // The inner half side is 14.14 - 2 = 12.14, rounded to 12, so the square left out is 24 wide
    // and the sum is 7056 - 576 = 6480. An overlap between the rectangles would add to the sum and
    // a gap would take from it.
    EXPECT_EQ(area, 84 * 84 - 24 * 24);
}

TEST_F(CanvasHighlightTest, TheFadeOutTakes500MsIn20MsStepsAndIsNotRestarted)
{
    Show(gCRPoint{50, 50}, 10);
    m_Highlight.DismissCanvasHighlight();
    EXPECT_TRUE(m_Highlight.FadingOut());
    std::vector<float> seen;
    // The heartbeats fall at 0, 20, ... 240 ms after the dismissal, and each has to give a lower
    // opacity than the one before.
    for (int step = 0; step < 13; ++step) {
        m_Highlight.Heartbeat();
        seen.push_back(m_Highlight.Opacity());
        m_Clock.Advance(20000);
        // Half-way a second dismissal changes nothing.
        if (step == 6)
            m_Highlight.DismissCanvasHighlight();
    }
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i], seen[i - 1]);
    // The loop ends at 260 ms, so this makes 510 ms, just past the fade's 500. Had the second
    // dismissal at 140 ms restarted the fade, it would run until 640 ms and the opacity would not
    // be 0 yet.
    m_Clock.Advance(250000);
    m_Highlight.Heartbeat();
    EXPECT_EQ(m_Highlight.Opacity(), 0.0f);
    EXPECT_FALSE(m_Highlight.FadingOut());
    // A heartbeat after the end must neither bring the spot back nor take the opacity below 0.
    m_Highlight.Heartbeat();
    EXPECT_EQ(m_Highlight.Opacity(), 0.0f);
    auto image = Render();
    EXPECT_EQ(At(*image, 61, 50), 0xFFFFFFFFu);
}

// The painting's own spot is drawn in the view's overlay pass and fades in
// and out with the canvas widget's heartbeat.
TEST_F(CanvasHighlightTest, ThePaintingsSpotIsDrawnByTheViewAndFadesWithItsHeartbeat)
{
    // Unlike Render, this goes through the canvas's own render view and so draws the canvas's own
    // highlight, not the fixture's m_Highlight.
    const auto overlays = [this] {
        auto image = std::make_unique<CImage>();
        EXPECT_EQ(image->Create(kSide, kSide), kErrNone);
        CImNav(image.get()).Fill(CPixel(0xFFFFFFFFu));
        m_Canvas.RenderView().RenderViewOverlays(gCRect{0, 0, kSide, kSide}, image.get());
        return image;
    };
    m_Canvas.Highlight().DoCanvasHighlight(gCRPoint{50, 50}, 10, CPixel(0xFF000000u), 1);
    EXPECT_EQ(At(*overlays(), 61, 50), 0xFFFFFFFFu) << "shown from the next heartbeat";
    CCanvas::CanvasHeartbeat(&m_Canvas, &m_Widget);
    auto shown = overlays();
    EXPECT_EQ(At(*shown, 61, 50), 0xFFCDCDCDu);
    EXPECT_EQ(At(*shown, 50, 50), 0xFFFFFFFFu);
    // The fixture's falling table was given to m_Highlight and not to this highlight, so further
    // along the band the test asks only for darker than white, not for an exact value.
    EXPECT_LT(At(*shown, 75, 50), 0xFFFFFFFFu) << "the halo falls off along the band";
    m_Canvas.Highlight().DismissCanvasHighlight();
    // 600 ms is more than the whole fade, so a single heartbeat has to take it to its end.
    m_Clock.Advance(600000);
    CCanvas::CanvasHeartbeat(&m_Canvas, &m_Widget);
    EXPECT_EQ(At(*overlays(), 61, 50), 0xFFFFFFFFu);
}

TEST_F(CanvasHighlightTest, TheFadeStepsAre20MsApart)
{
    Show(gCRPoint{50, 50}, 10);
    m_Highlight.DismissCanvasHighlight();
    // The clock counts microseconds: 19000 is one millisecond short of a step, so this heartbeat
    // must leave the opacity alone.
    m_Clock.Advance(19000);
    m_Highlight.Heartbeat();
    EXPECT_FLOAT_EQ(m_Highlight.Opacity(), 0.2f);
    m_Clock.Advance(1000);
    m_Highlight.Heartbeat();
    EXPECT_LT(m_Highlight.Opacity(), 0.2f);
    const float first = m_Highlight.Opacity();
    // The wait counts from the last step: 39 ms after the dismissal is only 19 ms after the step
    // at 20 ms.
    m_Clock.Advance(19000);
    m_Highlight.Heartbeat();
    EXPECT_EQ(m_Highlight.Opacity(), first);
}

TEST_F(CanvasHighlightTest, ScriptRecordsOnlyAShownSpotWhileRecording)
{
    CNoteRecorder recorder;
    m_Highlight.SetRecorder(&recorder);
    Show(gCRPoint{50, 50}, 10);
    ASSERT_EQ(m_Highlight.ScriptHighlight(), kErrNone);
    m_Highlight.DismissCanvasHighlight();
    // The spot has been dismissed, so this call succeeds without a note; otherwise the expected
    // list would hold a second "spot 50 10".
    ASSERT_EQ(m_Highlight.ScriptHighlight(), kErrNone);
    ASSERT_EQ(m_Highlight.ScriptDismissHighlight(), kErrNone);
    recorder.m_fRecording = 0;
    // If the recording flag were ignored, this spot would appear as "spot 20 5".
    Show(gCRPoint{20, 20}, 5);
    ASSERT_EQ(m_Highlight.ScriptHighlight(), kErrNone);
    ASSERT_EQ(m_Highlight.ScriptDismissHighlight(), kErrNone);
    EXPECT_EQ(recorder.m_aNotes, (std::vector<std::string>{"spot 50 10", "dismiss"}));
}

TEST_F(CanvasHighlightTest, DraggingPlacesAndSizesTheSpotOnlyWithMouseEditing)
{
    m_Highlight.SetHostWidget(&m_Widget);
    // The second argument is 0 for the press and 1 for a move during the drag; the last one tells
    // whether Shift is held. Without mouse editing the press changes neither radius nor centre.
    m_Highlight.ButtonDownLMouseGestureProc(gCPoint{40, 40}, 0, false);
    EXPECT_EQ(m_Highlight.Radius(), 0.0f);
    EXPECT_EQ(m_Highlight.Centre().x, 400.0f);
    m_Highlight.m_fMouseEditing = 1;
    m_Highlight.ButtonDownLMouseGestureProc(gCPoint{40, 40}, 0, false);
    // The press at (40, 40) set the centre and the move sizes the spot by its distance from there:
    // 3 across and 4 down give a radius of 5.
    m_Highlight.ButtonDownLMouseGestureProc(gCPoint{43, 44}, 1, false);
    EXPECT_EQ(m_Highlight.Centre().x, 40.0f);
    EXPECT_FLOAT_EQ(m_Highlight.Radius(), 5.0f);
    // Shift during the drag moves the spot for the rest of it.
    m_Highlight.ButtonDownLMouseGestureProc(gCPoint{60, 30}, 1, true);
    // Shift is up again, yet the spot still moves. Had the drag gone back to sizing, the centre
    // would stay at 60 and the radius would become 10.
    m_Highlight.ButtonDownLMouseGestureProc(gCPoint{70, 30}, 1, false);
    EXPECT_EQ(m_Highlight.Centre().x, 70.0f);
    EXPECT_FLOAT_EQ(m_Highlight.Radius(), 5.0f);
}

TEST(HaloRow, TheVectorRowEqualsTheScalarOneBitForBit)
{
    std::vector<float> gauss(size_t(SHaloRow::kGaussEntries));
    for (int32_t i = 0; i < SHaloRow::kGaussEntries; ++i)
        gauss[size_t(i)] = std::exp(-0.0006f * float(i));
    // The fixed seed repeats the same trials on each run, so a failing trial number can be looked
    // up again.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int trial = 0; trial < 200; ++trial) {
        SHaloRow halo;
        halo.m_rCentreX = unit(random) * 300.0f - 50.0f;
        halo.m_rCentreY = unit(random) * 300.0f - 50.0f;
        // Chance alone would seldom hit the edge cases, so set trials force a radius of half a
        // pixel, a falloff of 0 and a missing table.
        halo.m_rRadius = trial % 7 == 0 ? 0.5f : unit(random) * 80.0f;
        halo.m_rFalloff = trial % 5 == 0 ? 0.0f : unit(random) * 250.0f;
        halo.m_rStrength = unit(random) * 256.0f;
        halo.m_nColour = uint32_t(random());
        halo.m_pGauss = trial % 11 == 0 ? nullptr : gauss.data();
        // Lengths from 1 to 301 include rows shorter than a vector and rows that end in the middle
        // of one.
        const int32_t n = 1 + int32_t(random() % 301);
        const int32_t x0 = int32_t(random() % 200) - 60, y = int32_t(random() % 260) - 30;
        std::vector<CPixel> one(static_cast<size_t>(n)), many(static_cast<size_t>(n));
        HaloRowScalar(halo, y, x0, n, one.data());
        HaloRow(halo, y, x0, n, many.data());
        for (int32_t i = 0; i < n; ++i)
            ASSERT_EQ(many[size_t(i)].m_nValue, one[size_t(i)].m_nValue) << "trial " << trial << " x " << x0 + i;
    }
}

} // namespace
