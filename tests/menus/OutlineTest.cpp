// The brush outline: its record worked out from the tool and the sample, the
// parts of the canvas widget invalidated when it moves, and its drawing.
#include "framework/CTabletServices.h"
#include "menus/COutlineRing.h"
#include "menus/CursorTestKit.h"
#include "raster/CImNav.h"
#include <cmath>

namespace {

using M = CPV2CursorManager;

// An opaque middle grey, so that the ring's dark tone falls below 0x80 and its light tone above
// it.
constexpr uint32_t kBackground = 0xFF808080;

// Tests here follow one path: UseTool puts a tool on the fixture's own canvas, OutlineAt works out
// the outline's record and invalidates m_Widget, and Render draws from that record into m_Image.
// Render therefore needs an OutlineAt before it.
class OutlineTest : public CursorTest {
protected:
    void SetUp() override
    {
        CursorTest::SetUp();
        // The global weight is a static that one test changes, so it is saved here and put back in
        // TearDown for the tests that follow.
        m_rGlobal = CTabletServices::m_rGlobalWeight;
        // The same size as m_Widget, so a view point and an image pixel have the same coordinates.
        m_Image.Create(400, 300);
        Clear();
    }
    void TearDown() override
    {
        CTabletServices::m_rGlobalWeight = m_rGlobal;
        CursorTest::TearDown();
    }
    void Clear()
    {
        CImNav nav(&m_Image);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            std::fill(nav.Row(y), nav.Row(y) + nav.m_nWidth, CPixel(kBackground));
    }
    // Doesn't check its range: x must stay below 400 and y below 300.
    uint32_t Pixel(int32_t x, int32_t y)
    {
        CImNav nav(&m_Image);
        return nav.Row(y)[x].m_nValue;
    }
    void Render() { m_pCursors->RenderArea(gCRect{0, 0, 400, 300}, &m_Image); }
    void Press(bool down) { Input().SetButton(platform::kInputPrimary, down); }
    // Measures only the first corner. For the knife's line this is about half its length, as the
    // line lies around the centre.
    float CornerReach(gCRPoint centre) const
    {
        const gCRPoint c = m_pCursors->Corners()[0];
        return std::hypot(c.x - centre.x, c.y - centre.y);
    }

    CImage m_Image;
    float m_rGlobal = 0.5f;
};

TEST_F(OutlineTest, TheHeadIsAskedAtThePressureTheWeightsGive)
{
    // At equal weights of 0.5 the oil brush is asked at 0.75 but the pencil at full pressure, so
    // the type matters as well. A full local weight gives 1 even with a global weight of 0.
    struct SCase {
        int32_t type;
        float local, global, pressure;
    } cases[] = {{M::kToolOil, 0.5f, 0.5f, 0.75f}, {M::kToolPencil, 0.5f, 0.5f, 1.0f}, {M::kToolOil, 0.2f, 0.5f, 0.33f},
                 {M::kToolCrayon, 0.1f, 0.5f, 0.24f}, {M::kToolCrayon, 1.0f, 0.5f, 1.0f}, {M::kToolCrayon, 1.0f, 0.0f, 1.0f}};
    for (const SCase& c : cases) {
        CTestTool& tool = UseTool(c.type);
        tool.SetToolWeight(c.local);
        CTabletServices::m_rGlobalWeight = c.global;
        OutlineAt(100, 100);
        // The tool notes the pressure when its CursorSize is called. It starts at -1, so a tool
        // that was never asked fails too.
        EXPECT_NEAR(tool.m_rAskedPressure, c.pressure, 1e-5f) << c.type << " " << c.local << " " << c.global;
    }
}

TEST_F(OutlineTest, AHeadUnder5ViewPixelsOfRadiusHasNoOutline)
{
    // An answer of 0 means there is an outline, 2 that there is none. For oil the radius is half
    // the head: 10 gives 5 and passes, 9.8 gives 4.9 and fails. The sampler has its own rule, with
    // radius 4 for a head of 6.
    struct SCase {
        int32_t type;
        float head;
        int answer;
        float radius;
    } cases[] = {{M::kToolOil, 9.8f, 2, 0}, {M::kToolOil, 10, 0, 5}, {M::kToolSampler, 6, 0, 4}, {M::kToolSampler, 4.8f, 2, 0}};
    for (const SCase& c : cases) {
        UseTool(c.type).m_rHead = c.head;
        EXPECT_EQ(OutlineAt(100, 100), c.answer) << c.type << " " << c.head;
        if (c.answer == 0) {
            EXPECT_FLOAT_EQ(m_pCursors->Location().m_rRadius, c.radius);
        }
    }
}

TEST_F(OutlineTest, ShiftWithoutAStrokeTurnsTheOutlineAQuarter)
{
    UseTool(M::kToolOil).m_rTurn = 0.3f;
    OutlineAt(100, 100);
    EXPECT_FLOAT_EQ(m_pCursors->Location().m_rRotation, 0.3f);
    Input().SetModifiers(platform::kInputShift);
    OutlineAt(100, 100);
    // The quarter turn replaces the tool's own 0.3; added to it the result would be about 1.87.
    EXPECT_FLOAT_EQ(m_pCursors->Location().m_rRotation, 1.5707964f);
}

TEST_F(OutlineTest, AMovedOutlineInvalidatesItsOldAndNewBandAndAnUnchangedOneNothing)
{
    UseTool(M::kToolOil).m_rHead = 120; // radius 60, the ring at 54
    OutlineAt(100, 100);
    // Forgets the first outline's rectangles, so whatever covers the ring at 100, 100 below must
    // come from the move.
    m_Widget.m_aRects.clear();
    OutlineAt(100, 100);
    EXPECT_TRUE(m_Widget.m_aRects.empty());
    OutlineAt(250, 150);
    for (const gCRPoint c : {gCRPoint{100, 100}, gCRPoint{250, 150}}) {
        for (int step = 0; step < 16; ++step) {
            // A sixteenth of a full turn per step.
            const float a = float(step) * 0.3926991f;
            EXPECT_TRUE(m_Widget.Covers(c.x + 54 * std::cos(a), c.y + 54 * std::sin(a))) << c.x << " " << step;
        }
        // The centres are some 158 pixels apart, so neither ring's band comes near the other's
        // centre. A hit here would mean that a whole box was invalidated.
        EXPECT_FALSE(m_Widget.Covers(c.x, c.y));
    }
}

TEST_F(OutlineTest, AnOvalInvalidatesOnlyItsBandInRectanglesOfAtMost20Rows)
{
    CTestTool& tool = UseTool(M::kToolOil);
    tool.m_rHead = 200; // a 100, b 50: the ring's axes 90 and 45
    tool.m_rAspect = 0.5f;
    tool.m_rTurn = 0.4f;
    OutlineAt(200, 150);
    // Unit vectors along the turned oval's length and width; the minus sign is there because y
    // grows downwards. A point of the ring is the centre plus p times u plus q times v.
    const float u[2] = {std::cos(0.4f), -std::sin(0.4f)}, v[2] = {std::sin(0.4f), std::cos(0.4f)};
    for (int step = 0; step < 64; ++step) {
        const float a = float(step) * 0.09817477f, p = 90 * std::cos(a), q = 45 * std::sin(a);
        EXPECT_TRUE(m_Widget.Covers(200 + p * u[0] + q * v[0], 150 + p * u[1] + q * v[1])) << step;
    }
    EXPECT_FALSE(m_Widget.Covers(200, 150));
    // A point 60 along the length axis, well inside the ring's 90, shows that the inside is spared
    // beyond the centre alone.
    EXPECT_FALSE(m_Widget.Covers(200 + 60 * u[0], 150 + 60 * u[1]));
    for (const gCRect& rc : m_Widget.m_aRects)
        EXPECT_LE(rc.bottom - rc.top, 20);
    // Thinner than 1 to 4, the oval's box goes whole.
    tool.m_rAspect = 0.2f;
    m_Widget.m_aRects.clear();
    OutlineAt(200, 150);
    EXPECT_TRUE(m_Widget.Covers(200, 150));
}

TEST_F(OutlineTest, ThePaletteKnifeShowsAShortLineWhileUpAndAFullOneWhilePressed)
{
    UseTool(M::kToolKnife).m_rHead = 40; // radius 20
    const gCRPoint c{100, 100};
    // With radius 20 the line reaches 12 while up and 20 while pressed. The repeated pressed step
    // checks that the length holds, and the last one that it goes back.
    const std::pair<bool, float> steps[] = {{false, 0.6f}, {true, 1.0f}, {true, 1.0f}, {false, 0.6f}};
    for (const auto& [down, reach] : steps) {
        Press(down);
        OutlineAt(c.x, c.y);
        EXPECT_NEAR(CornerReach(c), reach * 20, 1e-3f) << down;
    }
}

TEST_F(OutlineTest, ARingIsDarkInsideAndLightOutside)
{
    UseTool(M::kToolCrayon).m_rHead = 40; // the ring at 18
    OutlineAt(100, 100);
    Render();
    const auto grey = [](uint32_t p) { return int(p & 0xFF); };
    // The ring lies at 0.9 of the radius 20, so x 118 is on the line and 119 just outside. The
    // pixels 2 inside and 3 outside must keep the background.
    EXPECT_LT(grey(Pixel(100 + 18, 100)), 0x80);
    EXPECT_GT(grey(Pixel(100 + 19, 100)), 0x80);
    EXPECT_EQ(Pixel(100 + 16, 100), kBackground);
    EXPECT_EQ(Pixel(100 + 21, 100), kBackground);
    EXPECT_TRUE(m_pCursors->OutlineDrawn());
}

TEST_F(OutlineTest, AnOvalRingHasTheTwoTonesAndItsWidthGrowsAtLargeScales)
{
    CTestTool& tool = UseTool(M::kToolOil);
    tool.m_rHead = 100; // a 50, b 25: the ring's axes 45 and 22.5
    tool.m_rAspect = 0.5f;
    OutlineAt(100, 100);
    Render();
    // On the length axis the ring's radius is 45: a pixel inside takes the
    // dark tone, one outside the light one, and the image's alpha stays.
    const auto grey = [](uint32_t p) { return int(p & 0xFF); };
    EXPECT_NEAR(grey(Pixel(100 + 44, 100)), grey(OutlineRing::ShadePixel(kBackground, -1.0f, 1.7f)), 1);
    EXPECT_NEAR(grey(Pixel(100 + 46, 100)), grey(OutlineRing::ShadePixel(kBackground, 1.0f, 1.7f)), 1);
    // Fixed bounds beside the comparison with ShadePixel, so the two tones must be clearly apart
    // whatever that function returns.
    EXPECT_LT(grey(Pixel(100 + 44, 100)), 0x60);
    EXPECT_GT(grey(Pixel(100 + 46, 100)), 0xA0);
    EXPECT_EQ(Pixel(100 + 44, 100) >> 24, 0xFFu);
    // Counts the altered pixels on row 100 from x 130 to 159, which takes in just the right-hand
    // crossing of the ring at 145.
    const auto changed = [this] {
        int n = 0;
        for (int32_t x = 100 + 30; x < 100 + 60; ++x)
            n += Pixel(x, 100) != kBackground;
        return n;
    };
    const int narrow = changed();
    // Wipes the narrow ring, whose pixels would otherwise be counted with the wide one. The
    // outline's record stays, so Render alone draws it again at the new scale.
    Clear();
    m_Widget.SetUIScale(2.0f, 0);
    Render();
    EXPECT_GT(changed(), narrow);
    m_Widget.SetUIScale(1.0f, 0);
}

TEST_F(OutlineTest, AnOvalThinnerThan1To8IsDrawnAsDashes)
{
    CTestTool& tool = UseTool(M::kToolOil);
    tool.m_rHead = 200;
    // The aspect of 0.1 is below 1 to 8, which is 0.125. The searched area reaches 120 to each
    // side of the centre, past the half length of 100.
    tool.m_rAspect = 0.1f;
    OutlineAt(200, 150);
    Render();
    int dark = 0, light = 0;
    for (int32_t y = 100; y < 200; ++y)
        for (int32_t x = 80; x < 320; ++x) {
            const uint32_t p = Pixel(x, y);
            dark += p == OutlineRing::kDashDark;
            light += p == OutlineRing::kDashLight;
            // Dashes are laid down in two exact colours without blending, so a pixel of any other
            // value is an error.
            EXPECT_TRUE(p == kBackground || p == OutlineRing::kDashDark || p == OutlineRing::kDashLight) << x << " " << y;
        }
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, 0);
}

TEST_F(OutlineTest, NothingIsDrawnInThePreciseStyleWhileTheViewMovesOrAfterARemoval)
{
    UseTool(M::kToolCrayon).m_rHead = 40;
    OutlineAt(100, 100);
    m_pCursors->SetCursorStyle(0);
    Render();
    EXPECT_EQ(Pixel(118, 100), kBackground);
    m_pCursors->SetCursorStyle(1);
    m_Canvas.SetViewDragging(1);
    Render();
    EXPECT_EQ(Pixel(118, 100), kBackground);
    m_Canvas.SetViewDragging(0);
    Render();
    // The same record is drawn once both obstacles are gone, without a new OutlineAt: they held
    // back the drawing but did not discard the outline.
    EXPECT_NE(Pixel(118, 100), kBackground);
}

} // namespace
