/*
 * Checks that a colour point keeps its RGB, HLS and packed pixel values in step, and what it
 * retains where a colour has no hue or saturation of its own. The table's cases start from a
 * saturated orange, so a hue that survives a setter can be recognised.
 */
#include "app/CColourHi.h"
#include <gtest/gtest.h>

namespace {

using Point = CColourHi::CColourPoint;

// A saturated orange: hue 1/12, lightness 0.5, saturation 1.
Point Orange()
{
    Point p;
    p.SetRGB(1, 0.5f, 0);
    return p;
}

} // namespace

TEST(ColourValue, SettersKeepHueThroughGreyAndSaturationAtBlackAndWhite) {
    struct SCase {
        const char* name;
        void (*set)(Point&);
        float r, g, b, h, l, s;
    };
    const float hue = Orange().h;
    // The lambdas capture nothing, so they convert to the plain function pointer in SCase. In the
    // clamped row -0.2, 0.4, 2 becomes 0, 0.4, 1, whose hue is (4 - 0.4) / 6 = 0.6.
    const SCase cases[] = {
        {"mid grey", [](Point& p) { p.SetRGB(0.5f, 0.5f, 0.5f); }, 0.5f, 0.5f, 0.5f, hue, 0.5f, 0},
        {"white", [](Point& p) { p.SetRGB(1, 1, 1); }, 1, 1, 1, hue, 1, 1},
        {"black", [](Point& p) { p.SetRGB(0, 0, 0); }, 0, 0, 0, hue, 0, 1},
        {"clamped channels", [](Point& p) { p.SetRGB(-0.2f, 0.4f, 2); }, 0, 0.4f, 1, 0.6f, 0.5f, 1},
        {"HLS black keeps h and s", [](Point& p) { p.SetHLS(0.3f, 0, 0.7f); }, 0, 0, 0, 0.3f, 0, 0.7f},
        {"HLS white", [](Point& p) { p.SetHLS(0.3f, 1, 0.7f); }, 1, 1, 1, 0.3f, 1, 0.7f},
        {"HLS grey", [](Point& p) { p.SetHLS(0.3f, 0.25f, 0); }, 0.25f, 0.25f, 0.25f, 0.3f, 0.25f, 0},
        {"hue above one is one, red", [](Point& p) { p.SetHLS(1.3f, 0.5f, 1); }, 1, 0, 0, 1, 0.5f, 1},
    };
    for (const SCase& c : cases) {
        // A fresh orange for each case, since the setters depend on the point's earlier hue.
        Point p = Orange();
        c.set(p);
        EXPECT_NEAR(p.r, c.r, 1e-6) << c.name;
        EXPECT_NEAR(p.g, c.g, 1e-6) << c.name;
        EXPECT_NEAR(p.b, c.b, 1e-6) << c.name;
        EXPECT_NEAR(p.h, c.h, 1e-6) << c.name;
        EXPECT_FLOAT_EQ(p.l, c.l) << c.name;
        EXPECT_FLOAT_EQ(p.s, c.s) << c.name;
        EXPECT_EQ(p.a, 1.0f) << c.name;
    }
}

TEST(ColourValue, PixelsRoundHalfAwayFromZeroAndCarryAlpha) {
    Point p;
    p.SetRGB(1, 0.5f, 0);
    // 0.5 * 255 = 127.5 rounds up to 128, which is 0x80.
    EXPECT_EQ(p.Pixel(), 0xFFFF8000u);
    p.SetPixel(0x00FFFFFFu);
    EXPECT_EQ(p.a, 0.0f);
    EXPECT_EQ(p.Pixel(), 0x00FFFFFFu);
    // A grey pixel keeps the hue the point had.
    Point q = Orange();
    q.SetPixel(0x80404040u);
    EXPECT_FLOAT_EQ(q.h, Orange().h);
    EXPECT_EQ(q.s, 0.0f);
    EXPECT_EQ(q.Pixel(), 0x80404040u);
}
