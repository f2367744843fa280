// How a reference window maps its frame onto the source image, zooms,
// pans, fits new images, tilts and draws its display image.
#include "base/CPixel.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "toolbox/CRefDisplay.h"
#include "toolbox/CRefGeometry.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>

namespace {

CRefGeometry View(float sw, float sh, float dw, float dh, float zoom = 1, gCRPoint offset = {})
{
    CRefGeometry g;
    g.ptSource = {sw, sh};
    g.ptDisplay = {dw, dh};
    g.rZoom = zoom;
    g.ptOffset = offset;
    return g;
}

uint32_t PixelAt(CImage& image, int x, int y)
{
    CImNav nav(&image);
    return nav.Row(y)[x].m_nValue;
}

// A source whose left half is red and right half blue.
void PaintHalves(CImage& image)
{
    CImNav nav(&image);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            nav.Row(y)[x] = CPixel(x < image.Width() / 2 ? 0xFFFF0000u : 0xFF0000FFu);
}

} // namespace

TEST(RefGeometry, TheOffsetKeepsTwoThirdsOfTheAreaOnTheImage)
{
    // A 300-pixel source at zoom 1 in a 300-pixel display: -100 .. 100.
    EXPECT_FLOAT_EQ(View(300, 300, 300, 300, 1, {500, -500}).ClampedOffset().x, 100);
    EXPECT_FLOAT_EQ(View(300, 300, 300, 300, 1, {500, -500}).ClampedOffset().y, -100);
    EXPECT_FLOAT_EQ(View(300, 300, 300, 300, 1, {40, 0}).ClampedOffset().x, 40);
    // Zoomed in twice, a third of the area is 50 source pixels.
    EXPECT_FLOAT_EQ(View(300, 300, 300, 300, 2, {-400, 400}).ClampedOffset().x, -50);
    EXPECT_FLOAT_EQ(View(300, 300, 300, 300, 2, {-400, 400}).ClampedOffset().y, 200);
}

TEST(RefGeometry, FrameAndSourcePointsMapBothWays)
{
    struct Case {
        float zoom;
        gCRPoint offset;
    };
    for (const Case c : {Case{1, {0, 0}}, Case{2.5f, {30, 12}}, Case{7, {-10, 80}}, Case{1.3f, {90, 90}}}) {
        const CRefGeometry g = View(640, 480, 320, 240, c.zoom, c.offset);
        for (const gCRPoint p : {gCRPoint{10, 10}, gCRPoint{57.5f, 200}, gCRPoint{329, 249}}) {
            const gCRPoint back = g.SourceToFrame(g.FrameToSource(p), false);
            EXPECT_NEAR(back.x, p.x, 1e-3) << "zoom " << c.zoom;
            EXPECT_NEAR(back.y, p.y, 1e-3) << "zoom " << c.zoom;
        }
    }
    // The border's inner corner is the clamped offset; a pixel of the
    // display is two source pixels at zoom 1.
    const CRefGeometry g = View(640, 480, 320, 240, 1, {20, 10});
    EXPECT_FLOAT_EQ(g.FrameToSource({10, 10}).x, 20);
    EXPECT_FLOAT_EQ(g.FrameToSource({60, 10}).x, 120);
    EXPECT_FLOAT_EQ(g.SourceToFrame({-1000, 5000}, true).x, 0);
    EXPECT_FLOAT_EQ(g.SourceToFrame({-1000, 5000}, true).y, 240);
    EXPECT_FLOAT_EQ(View(0, 0, 0, 0).FrameToSource({10, 10}).x, -1);
}

TEST(RefGeometry, ZoomingNeverGoesBelowTheWholeImageAndKeepsTheCentre)
{
    CRefGeometry g = View(200, 100, 200, 100);
    g.ZoomStep({40, 0}); // a drag to the left zooms out
    EXPECT_FLOAT_EQ(g.rZoom, 1);
    EXPECT_FLOAT_EQ(g.ptOffset.x, 0);
    g.ZoomStep({-50, 0}); // to the right zooms in: 1 + 0.02 x 50
    EXPECT_FLOAT_EQ(g.rZoom, 2);
    // The centre (100, 50) stays in the middle of the view.
    EXPECT_FLOAT_EQ(g.ptOffset.x + 100 / g.rZoom, 100);
    EXPECT_FLOAT_EQ(g.ptOffset.y + 50 / g.rZoom, 50);
    for (int i = 0; i < 100; ++i)
        g.ZoomStep({-1000, 0});
    EXPECT_FLOAT_EQ(g.rZoom, CRefGeometry::kMaxZoom);
    EXPECT_FLOAT_EQ(CRefGeometry::SaneZoom(0), 1);
    EXPECT_FLOAT_EQ(CRefGeometry::SaneZoom(-3), 1);
    EXPECT_FLOAT_EQ(CRefGeometry::SaneZoom(std::nanf("")), 1);
}

TEST(RefGeometry, PansAreTurnedWithTheWindow)
{
    CRefGeometry g = View(100, 100, 100, 100);
    g.rRotation = float(M_PI / 2);
    gCRPoint d{10, 0};
    g.Pan(d);
    EXPECT_NEAR(d.x, 0, 1e-4);
    EXPECT_NEAR(d.y, -10, 1e-4);
    EXPECT_NEAR(g.ptOffset.y, -10, 1e-4);
}

TEST(RefGeometry, NewImagesFitTheirAreaAndFramesStayAtLeast120)
{
    struct Case {
        gCPoint source, area;
    };
    for (const Case c : {Case{{640, 480}, {320, 240}}, Case{{100, 50}, {100, 50}}, Case{{2000, 3}, {320, 1}},
                         Case{{480, 640}, {240, 320}}, Case{{100000, 10}, {320, 1}}}) {
        const gCPoint area = CRefGeometry::FitArea(c.source);
        EXPECT_EQ(area.x, c.area.x) << c.source.x << " x " << c.source.y;
        EXPECT_EQ(area.y, c.area.y) << c.source.x << " x " << c.source.y;
    }
    EXPECT_EQ(CRefGeometry::MinFrame({60, 300}, {100, 200}).x, 120);
    EXPECT_EQ(CRefGeometry::MinFrame({60, 300}, {100, 200}).y, 240);
    EXPECT_EQ(CRefGeometry::MinFrame({300, 50}, {300, 100}).x, 360);
    EXPECT_EQ(CRefGeometry::MinFrame({300, 50}, {300, 100}).y, 120);
    EXPECT_EQ(CRefGeometry::MinFrame({300, 50}, {0, 0}).y, 120) << "a zero aspect divides by nothing";
}

TEST(RefGeometry, TheTiltStaysWithinAFewHundredthsOfARadian)
{
    std::srand(7);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t a = uint32_t(std::rand()), b = uint32_t(std::rand()), c = uint32_t(std::rand());
        const float tilt = CRefGeometry::Tilt(a, b, c);
        EXPECT_GE(tilt, -0.05f);
        EXPECT_LT(tilt, 0.05f);
    }
    EXPECT_EQ(CRefGeometry::Tilt(1, 2, 3), CRefGeometry::Tilt(1, 2, 3));
    EXPECT_NE(CRefGeometry::Tilt(1, 2, 3), CRefGeometry::Tilt(3, 2, 1));
}

TEST(RefGeometry, HitCodesNameTheCornersEdgesImageAndTray)
{
    // A 340 x 260 frame with the tray 30 below it.
    constexpr int32_t w = 340, h = 290, frame = 260;
    struct Case {
        gCRPoint p;
        uint32_t code;
    };
    for (const Case c : {Case{{3, 3}, 0}, Case{{100, 2}, 1}, Case{{335, 4}, 2}, Case{{336, 100}, 3}, Case{{338, 287}, 4},
                         Case{{100, 285}, 5}, Case{{2, 286}, 6}, Case{{5, 100}, 7}, Case{{100, 100}, 8},
                         Case{{100, 255}, 9}, Case{{-5, 100}, CRefGeometry::kOutside},
                         Case{{100, 300}, CRefGeometry::kOutside}})
        EXPECT_EQ(CRefGeometry::HitCode(c.p, w, h, frame), c.code) << c.p.x << ", " << c.p.y;
}

TEST(RefDisplay, ThumbnailsFitTheTargetWhateverTheShape)
{
    // 100 x 127 into 64 x 64: the height fills, the width is narrower.
    const gCRect tall = RefDisplay::ThumbnailRect({100, 127}, {64, 64});
    EXPECT_EQ(tall.bottom - tall.top, 64);
    EXPECT_LE(tall.right - tall.left, 64);
    const gCRect wide = RefDisplay::ThumbnailRect({200, 100}, {64, 64});
    EXPECT_EQ(wide.right - wide.left, 64);
    EXPECT_EQ(wide.bottom - wide.top, 32);
    EXPECT_EQ(wide.top, 16);
    EXPECT_TRUE(RefDisplay::ThumbnailRect({0, 5}, {64, 64}).IsEmpty());
}

TEST(RefDisplay, TheDisplayShowsTheVisiblePartAndFillsWhatLiesOutside)
{
    CImage source(40, 20), display(20, 10);
    PaintHalves(source);
    // The whole image: red on the left, blue on the right.
    ASSERT_EQ(RefDisplay::Rebuild(display, source, View(40, 20, 20, 10), nullptr), 0);
    EXPECT_EQ(PixelAt(display, 2, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(display, 17, 5), 0xFF0000FFu);
    // Zoomed in twice on the right half: all blue.
    ASSERT_EQ(RefDisplay::Rebuild(display, source, View(40, 20, 20, 10, 2, {20, 5}), nullptr), 0);
    EXPECT_EQ(PixelAt(display, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(display, 18, 8), 0xFF0000FFu);
    // Panned a third off the left edge: the left third is the outside colour.
    ASSERT_EQ(RefDisplay::Rebuild(display, source, View(40, 20, 20, 10, 1, {-12, 0}), nullptr), 0);
    EXPECT_EQ(PixelAt(display, 1, 5), RefDisplay::kOutside);
    EXPECT_EQ(PixelAt(display, 10, 5), 0xFFFF0000u);
    // A partial rebuild leaves the rest alone.
    ASSERT_EQ(RefDisplay::Rebuild(display, source, View(40, 20, 20, 10), gCRRect{0, 0, 10, 20}, nullptr), 0);
    EXPECT_EQ(PixelAt(display, 2, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(display, 1, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(display, 5, 5), RefDisplay::kOutside) << "only the left quarter was to be drawn again";
    EXPECT_EQ(PixelAt(display, 18, 5), 0xFF0000FFu);
}
