// The marquee: the edge map in view pixels, the blocking of a selection out
// of view, the ants' colours and pattern and the brush overlay's tint.
#include "SelectionFixture.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "tools/CSelectionEdgeRow.h"
#include "tools/CSelectionMarquee.h"
#include <random>

// Checks how a selection mask becomes what the user sees, using a painting shown at a known place
// in a widget. Most fixture tests select a rectangle, have the edge map rebuilt in view pixels,
// and compare edge bits, marquee bounds or rendered pixels with values worked out by hand. The
// later ones install the canvas's selection hook, so that messages and view changes reach the
// selection without a direct call. The render cycle, drag offset and thread switches are static
// and shared between tests, so a test that depends on one sets it first or puts it back.
class SelectionMarqueeTest : public SelectionFixture {
protected:
    // A 12 x 8 painting at (8, 4) of the widget with the rectangle (2, 1)-(8, 5)
    // selected, its right column only at coverage 127.
    void SelectRectangle(CCanvas& canvas)
    {
        Paint(canvas, 12, 8);
        FillMasking(canvas, 255);
        CImNav16 nav(canvas.MaskImage());
        for (int32_t y = 1; y < 5; ++y)
            for (int32_t x = 2; x < 8; ++x)
                nav.Row(y)[x] = uint16_t(((x == 7 ? 128 : 0) << 8) | (nav.Row(y)[x] & 0xFF));
        // Writing mask pixels does not put a selection in force by itself; this flag does, so it
        // has to be set by hand here.
        canvas.m_fHasSelectionMask = 1;
    }
};

TEST_F(SelectionMarqueeTest, OutlineOfARectangle)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    ASSERT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
    // Canvas (2, 1) is view (10, 5); the column of coverage 127 is not drawn
    // as inside but still counts for the bounds.
    const gCRect b = m_pBackdrop->MarqueeBounds();
    // Canvas columns 2 to 7 fall on view columns 10 to 15 and rows 1 to 4 on view rows 5 to 8.
    // Right and bottom are exclusive, hence 16 and 9.
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{10, 5, 16, 9}));
    // The window begins one pixel outside the rectangle, so the blank border proves that no stray
    // bits surround the outline. The last drawn column is view column 14, which is canvas column
    // 6.
    EXPECT_EQ(EdgeRows(9, 4, 17, 10), (std::vector<std::string>{
                                          "........",
                                          ".#####..",
                                          ".#...#..",
                                          ".#...#..",
                                          ".#####..",
                                          "........",
                                      }));
    EXPECT_EQ(canvas.m_fSelectionEmpty, 0);
}

TEST_F(SelectionMarqueeTest, WholeCanvasShowsItsEdge)
{
    CCanvas canvas;
    Paint(canvas, 6, 3);
    ASSERT_EQ(CSelectionUtils::SelectAll(&canvas, nullptr), kErrNone);
    // With every pixel selected there is no masked neighbour anywhere, so the border of the canvas
    // itself has to count as the boundary. The 6 x 3 painting starts at view (8, 4), the second
    // row and column of this window.
    EXPECT_EQ(EdgeRows(7, 3, 15, 8), (std::vector<std::string>{
                                         "........",
                                         ".######.",
                                         ".#....#.",
                                         ".######.",
                                         "........",
                                     }));
}

TEST_F(SelectionMarqueeTest, InsideTouchingTheViewEdgeShowsTheOutlineThere)
{
    CCanvas canvas;
    // At x = -4 the first four canvas columns lie left of the widget, and columns 4 to 11 show at
    // view columns 0 to 7.
    Paint(canvas, 12, 8, -4, 0);
    ASSERT_EQ(CSelectionUtils::SelectAll(&canvas, nullptr), kErrNone);
    EXPECT_EQ(EdgeRows(0, 0, 9, 3), (std::vector<std::string>{"########.", "#......#.", "#......#."}));
}

TEST_F(SelectionMarqueeTest, MirroredViewShowsTheMirroredOutline)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    canvas.SetMirrors(1, 0);
    ASSERT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
    // Canvas columns 2..6 drawn inside show at view columns 8 + (11 - x).
    const gCRect b = m_pBackdrop->MarqueeBounds();
    // Column 2 lands on view column 17 and column 7 on 12, which gives 12 to 18 with the exclusive
    // right side. The undrawn column of coverage 127 is now on the left, hence the leading dot in
    // the row below.
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{12, 5, 18, 9}));
    EXPECT_EQ(EdgeRows(12, 5, 18, 6), (std::vector<std::string>{".#####"}));
}

TEST_F(SelectionMarqueeTest, EdgeMapAgreesWithTheViewTransform)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    canvas.SetScale(2.0f, 0);
    canvas.SetRotation(0.125f, 0);
    ASSERT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
    // Every view pixel whose centre the canvas's own transform puts deep
    // inside (or outside) the rectangle agrees with the map.
    int inside = 0;
    for (int32_t y = 0; y < kBackdropHeight; ++y)
        for (int32_t x = 0; x < kBackdropWidth; ++x) {
            CTabletPoint p;
            p.x = float(x) + 0.5f;
            p.y = float(y) + 0.5f;
            // Translate turns the view point into canvas coordinates in place, so each pixel needs
            // a fresh point.
            canvas.Translate(p);
            // The drawn inside spans 2 to 7 by 1 to 5, so these limits keep 1.2 canvas units away
            // from its edge, or 2.4 view pixels at scale 2. The outer limits below stay 0.2 beyond
            // the full rectangle. Pixels in between may be edge or not, and nothing is claimed
            // about them.
            if (p.x > 3.2f && p.x < 5.8f && p.y > 2.2f && p.y < 3.8f) {
                EXPECT_FALSE(EdgeBit(x, y)) << x << "," << y;
                ++inside;
            }
            if (p.x < 1.8f || p.x > 8.2f || p.y < 0.8f || p.y > 5.2f) {
                EXPECT_FALSE(EdgeBit(x, y)) << x << "," << y;
            }
        }
    // Without this the loop could pass without having met a single inside pixel.
    EXPECT_GT(inside, 0);
    const gCRect b = m_pBackdrop->MarqueeBounds();
    EXPECT_LT(b.left, b.right);
}

TEST_F(SelectionMarqueeTest, SelectionOutOfViewBlocksPainting)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    // This puts the 12 columns at view x -200 to -189, wholly left of the widget. The update then
    // finds nothing selected in view and raises the flag that blocks painting. Moving back and
    // updating again must lower it, so the flag follows the latest update.
    canvas.SetVirtualCanvasPos(-200, 0, 0);
    ASSERT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
    EXPECT_EQ(canvas.m_fSelectionEmpty, 1);
    canvas.SetVirtualCanvasPos(8, 4, 0);
    ASSERT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
    EXPECT_EQ(canvas.m_fSelectionEmpty, 0);
    // Without a selection in force nothing is blocked, whatever the mask holds.
    ASSERT_EQ(CSelectionUtils::DeselectAll(&canvas), kErrNone);
    EXPECT_EQ(canvas.m_fSelectionEmpty, 0);
}

TEST_F(SelectionMarqueeTest, MissingOrMismatchedEdgeMap)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    EXPECT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(nullptr, m_pBackdrop), kErrNone);
    EXPECT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, nullptr), kErrNone);
    CHFMBackdrop unsized;
    // A missing canvas or backdrop leaves nothing to do and counts as success, but a backdrop that
    // was never sized cannot take the map and is reported. Invalidating and rendering with that
    // same backdrop merely do nothing.
    EXPECT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, &unsized), kErrBadParam);
    CImage image(4, 4);
    EXPECT_EQ(CSelectionUtils::InvalidateMarquee(&canvas, &unsized, 0, 0), kErrNone);
    EXPECT_EQ(CSelectionUtils::RenderMarquee(&canvas, &unsized, gCRect{0, 0, 4, 4}, &image), kErrNone);
}

TEST_F(SelectionMarqueeTest, BandedEqualsSingleThreaded)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    canvas.SetScale(5.0f, 0);
    canvas.SetRotation(0.3f, 0);
    // Both runs rebuild the same map of the same backdrop and copy all of it out as text, so only
    // the thread switches differ between them.
    const auto whole = [&] {
        EXPECT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
        return EdgeRows(0, 0, kBackdropWidth, kBackdropHeight);
    };
    const int32_t processors = CAppBase::m_nProcessorCount, multi = CAppBase::m_fMultiThreadEnabled;
    CAppBase::m_nProcessorCount = 1;
    CAppBase::m_fMultiThreadEnabled = 0;
    const auto single = whole();
    CAppBase::m_nProcessorCount = 8;
    CAppBase::m_fMultiThreadEnabled = 1;
    const auto banded = whole();
    // The switches are static, so they go back to their saved values before the comparison;
    // otherwise later tests would run with eight processors.
    CAppBase::m_nProcessorCount = processors;
    CAppBase::m_fMultiThreadEnabled = multi;
    EXPECT_EQ(single, banded);
}

TEST(SelectionEdgeRowTest, VectorEqualsScalar)
{
    std::mt19937 random(5);
    const uint16_t special[] = {0x0000, 0x7FFF, 0x8000, 0xFEFF, 0xFF00, 0xFFFF};
    // The map packs 32 pixels into a word, so 31, 32 and 33 fall around a word boundary. The other
    // lengths cover an empty row, rows shorter than a vector step and rows with a remainder.
    for (int32_t n : {0, 1, 7, 8, 31, 32, 33, 100, 257}) {
        for (int pattern = 0; pattern < 4; ++pattern) {
            std::vector<uint16_t> values(static_cast<size_t>(n), uint16_t(0));
            for (auto& v : values)
                v = pattern == 0 ? uint16_t(random()) : special[random() % 6];
            if (pattern == 2)
                std::fill(values.begin(), values.end(), uint16_t(0xFFFF));
            // One word more than the row needs is allotted as a guard, for example 2 + 1 words for
            // 33 pixels and a lone guard for none. Both buffers start with the same pattern, so a
            // word that only one version writes shows up as a difference.
            std::vector<uint32_t> a(size_t((n + 31) / 32) + 1, 0xAAAAAAAAu), b = a;
            int32_t firstA = 0, lastA = 0, firstB = 0, lastB = 0;
            SelectionEdgeRow(values.data(), n, a.data(), firstA, lastA);
            SelectionEdgeRowScalar(values.data(), n, b.data(), firstB, lastB);
            EXPECT_EQ(a, b) << n;
            EXPECT_EQ(firstA, firstB) << n;
            EXPECT_EQ(lastA, lastB) << n;
            EXPECT_EQ(a.back(), 0xAAAAAAAAu) << "nothing past the row's words";
        }
    }
}

TEST_F(SelectionMarqueeTest, AntsAreDrawnOnlyOnTheOutline)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    ASSERT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
    CImage view(kBackdropWidth, kBackdropHeight);
    {
        CImNav nav(&view);
        nav.Fill(CPixel(0xFF123456u));
    }
    // The cycle sets the ants' phase and colours, so fixing it at 0 makes the two expected colours
    // predictable.
    CSelectionUtils::m_nRenderCycle = 0;
    ASSERT_EQ(CSelectionUtils::RenderMarquee(&canvas, m_pBackdrop, gCRect{0, 0, kBackdropWidth, kBackdropHeight},
                                             &view),
              kErrNone);
    CImNav nav(&view);
    for (int32_t y = 0; y < kBackdropHeight; ++y)
        for (int32_t x = 0; x < kBackdropWidth; ++x) {
            const uint32_t p = nav.Row(y)[x].m_nValue;
            if (EdgeBit(x, y))
                EXPECT_TRUE(p == 0xFF020202u || p == 0xFFBEBEBEu) << x << "," << y;
            else
                EXPECT_EQ(p, 0xFF123456u) << x << "," << y;
        }
    // A selection being dragged shows its ants shifted.
    CSelectionUtils::m_ptPanSelection = gCPoint{3, 0};
    ASSERT_EQ(CSelectionUtils::RenderMarquee(&canvas, m_pBackdrop, gCRect{0, 0, kBackdropWidth, kBackdropHeight},
                                             &view),
              kErrNone);
    // View column 14 is the right side of the outline and row 6 lies between its top and bottom.
    // Shifted by 3 it is drawn at column 17, which the first pass had left in the background
    // colour.
    EXPECT_NE(nav.Row(6)[14 + 3].m_nValue, 0xFF123456u);
    CSelectionUtils::m_ptPanSelection = gCPoint{0, 0};
}

TEST(SelectionAntsTest, LevelIsATriangleWave)
{
    // The wave rises to 64 and falls back to 0 over 128 cycles: 96 gives 128 - 96 = 32, and 192 is
    // 64 cycles into the second period and gives 64 again.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {63, 63}, {64, 64}, {96, 32}, {127, 1}, {128, 0}, {192, 64}};
    for (const auto& [cycle, level] : cases)
        EXPECT_EQ(CSelectionUtils::AntsLevel(cycle), level) << cycle;
}

TEST(SelectionAntsTest, StripesMoveWithThePhase)
{
    // Moving the phase by one moves the pattern one pixel to the right.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x)
            EXPECT_EQ(CSelectionUtils::AntsDark(x, y, 0, 8), CSelectionUtils::AntsDark(x + 1, y, 1, 8));
    int dark = 0;
    for (int32_t x = 0; x < 64; ++x)
        dark += CSelectionUtils::AntsDark(x, 5, 0, 8);
    // An even split would be 32 dark pixels of 64; the wide limits only require that neither
    // colour takes over the row.
    EXPECT_GT(dark, 16);
    EXPECT_LT(dark, 48);
}

TEST(SelectionOverlayTest, LevelFromMaskingAndOpacity)
{
    struct {
        uint32_t m;
        float opacity;
        uint32_t level;
    } const cases[] = {
        {255, 0.5f, 127}, // about half strength on a fully masked pixel
        {255, 1.0f, 255}, // the pure colour
        {0, 1.0f, 0},     // a selected pixel is not tinted
        {128, 0.5f, 64},
        {255, 3.0f, 255},
        {255, -1.0f, 0},
    };
    // 255 * 0.5 is 127.5 and comes out as 127. Opacities outside 0 to 1 act as the nearer end, so
    // 3 tints like 1 and -1 not at all.
    for (const auto& c : cases)
        EXPECT_EQ(CSelectionUtils::OverlayLevel(c.m, c.opacity), c.level) << c.m << " " << c.opacity;
}

TEST(SelectionOverlayTest, ChannelsMoveTowardTheColour)
{
    struct {
        uint32_t p, o, level, expected;
    } const cases[] = {
        {0, 255, 127, 127},   // half way up
        {255, 0, 127, 128},   // half way down
        {100, 100, 200, 100}, // already there
        {0, 255, 1, 1},
        {0, 255, 254, 254},
    };
    // The level is the share of the way to the overlay colour, out of 255. Going down from 255 by
    // 127 leaves 128, and level 254 still stops one short of the target.
    for (const auto& c : cases)
        EXPECT_EQ(CSelectionUtils::OverlayChannel(c.p, c.o, c.level), c.expected) << c.p << " " << c.level;
}

TEST_F(SelectionMarqueeTest, InvalidationWalksOnlyWhenASelectionShows)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    ASSERT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
    m_Clock.Advance(500000);
    CSelectionUtils::m_nLastRenderTime = 0;
    ASSERT_EQ(CSelectionUtils::InvalidateMarquee(&canvas, m_pBackdrop, 1, 0), kErrNone);
    // The clock is advanced in microseconds, and the cycle moves on once every 16 ms of the timer.
    EXPECT_EQ(CSelectionUtils::m_nRenderCycle, int32_t(CSelectionUtils::m_timColourTimer.ElapsedMilliSeconds() >> 4));
    // The rate limit: a redraw that took 40 ms holds the next one off for 40 ms.
    CSelectionUtils::m_nLastRenderTime = 40;
    // 16 ms is a full cycle step, so an unchanged cycle proves that the call was held off and not
    // that too little time had passed. After 40 ms more, 56 in all, the limit of 40 is over.
    m_Clock.Advance(16000);
    const int32_t cycle = CSelectionUtils::m_nRenderCycle;
    ASSERT_EQ(CSelectionUtils::InvalidateMarquee(&canvas, m_pBackdrop, 1, 0), kErrNone);
    EXPECT_EQ(CSelectionUtils::m_nRenderCycle, cycle);
    m_Clock.Advance(40000);
    ASSERT_EQ(CSelectionUtils::InvalidateMarquee(&canvas, m_pBackdrop, 1, 0), kErrNone);
    EXPECT_NE(CSelectionUtils::m_nRenderCycle, cycle);
}

// --- The canvas's messages and view changes reach the selection ---

class SelectionCanvasHooksTest : public SelectionMarqueeTest {
protected:
    void SetUp() override
    {
        SelectionMarqueeTest::SetUp();
        CSelectionMarquee::InstallLayer();
    }
    // The hook and the opacity are static and would outlive the test, so both are reset before the
    // base fixture is taken down.
    void TearDown() override
    {
        CCanvas::SetSelectionMarquee(nullptr);
        CSelectionUtils::m_rOverlayOpacity = 0.5f;
        SelectionMarqueeTest::TearDown();
    }
};

TEST_F(SelectionCanvasHooksTest, MessagesChangeTheMask)
{
    CCanvas canvas;
    Paint(canvas, 6, 3);
    FillMasking(canvas, 255);
    EXPECT_EQ(canvas.ProcessData(int(CSelectionMarquee::kIdSelectAll), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(canvas.m_fHasSelectionMask, 1);
    // Selecting everything clears the masking to 0 and inverting raises it to 255. Deselecting is
    // judged by the flag, and the low bytes must have survived all three messages.
    EXPECT_EQ(Masking(canvas)[1][3], 0);
    EXPECT_EQ(canvas.ProcessData(int(CSelectionMarquee::kIdInvert), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Masking(canvas)[1][3], 255);
    EXPECT_EQ(canvas.ProcessData(int(CSelectionMarquee::kIdDeselect), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(canvas.m_fHasSelectionMask, 0);
    EXPECT_TRUE(StencilKept(canvas));
}

TEST_F(SelectionCanvasHooksTest, OverlayOpacityIsKeptWithinRange)
{
    CCanvas canvas;
    Paint(canvas, 6, 3);
    // A NaN fails every comparison, so a plain range check could let it through; it must be kept
    // as 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {7.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& [given, kept] : cases) {
        float value = given;
        EXPECT_EQ(canvas.ProcessData(int(CSelectionMarquee::kIdOverlayOpacity), &value, sizeof value, 1), kErrNone);
        // The starting value lies outside the valid range, so a read that writes nothing back
        // cannot pass.
        float read = -5.0f;
        EXPECT_EQ(canvas.ProcessData(int(CSelectionMarquee::kIdOverlayOpacity), &read, sizeof read, 0), kErrNone);
        EXPECT_EQ(read, kept) << given;
    }
    EXPECT_EQ(canvas.ProcessData(int(CSelectionMarquee::kIdOverlayOpacity), nullptr, 0, 1), kErrBadParam);
}

TEST_F(SelectionCanvasHooksTest, ViewChangeMovesTheOutline)
{
    CCanvas canvas;
    SelectRectangle(canvas);
    ASSERT_EQ(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, m_pBackdrop), kErrNone);
    // No update is called after the move: the installed hook has to rebuild the map. Ten pixels to
    // the right take the left bound from 10 to 20, and the bit at the old corner must be gone.
    canvas.SetVirtualCanvasPos(18, 4, 0);
    EXPECT_EQ(m_pBackdrop->MarqueeBounds().left, 20);
    EXPECT_TRUE(EdgeBit(20, 5));
    EXPECT_FALSE(EdgeBit(10, 5));
}
