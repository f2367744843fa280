/*
 * Checks the window arithmetic with plain numbers, so no application or desktop is needed: start
 * size, limits, fitting onto a screen, flags and the size of the first painting. Tables pair
 * inputs with expected results. StartSize and LimitSize are checked as a chain, the second taking
 * the first's result.
 */
#include "app/CAppWindowGeometry.h"
#include <gtest/gtest.h>

namespace {

using namespace AppWindowGeometry;

// Here start is what StartSize returns, and limited is what LimitSize makes of that start.
struct SSizeCase {
    gCPoint stored;
    gCRect screen;
    gCPoint start, limited;
};

TEST(AppWindowGeometryTest, TheStoredSizeOrTheScreensDefaultThenTheLimits) {
    // One side below 100 discards the whole stored pair: 50 x 700 becomes 1152 x 720 on a 1280 x
    // 800 screen, nine tenths of each side.
    const SSizeCase cases[] = {
        {{50, 700}, {0, 0, 1920, 1200}, {1280, 1024}, {1280, 1024}},
        {{50, 700}, {0, 0, 1280, 800}, {1152, 720}, {1152, 720}},
        {{700, 99}, {0, 0, 1281, 1024}, {1153, 922}, {1153, 922}},
        {{20000, 200}, {0, 0, 1920, 1200}, {20000, 200}, {10000, 300}},
        {{-1, -1}, {0, 0, 1920, 1080}, {1280, 1024}, {1280, 1024}},
        {{100, 100}, {0, 0, 1920, 1080}, {100, 100}, {400, 300}},
    };
    for (const SSizeCase& c : cases) {
        const gCPoint start = StartSize(c.stored, c.screen);
        EXPECT_EQ(start.x, c.start.x);
        EXPECT_EQ(start.y, c.start.y);
        const gCPoint limited = LimitSize(start);
        EXPECT_EQ(limited.x, c.limited.x);
        EXPECT_EQ(limited.y, c.limited.y);
    }
}

struct SFitCase {
    const char* what;
    gCPoint position, size;
    bool stored;
    gCRect rect;
    bool use;
};

TEST(AppWindowGeometryTest, TheWindowIsFittedOntoItsScreen) {
    const gCRect screen{0, 0, 1920, 1080};
    // A window is moved before it is cut: 1500 + 800 passes 1920, so left becomes 1120 and the
    // width stays 800.
    const SFitCase cases[] = {
        {"half off the right edge", {1500, 100}, {800, 600}, true, {1120, 100, 1920, 700}, true},
        {"above and left", {-300, -50}, {800, 600}, true, {0, 0, 800, 600}, true},
        {"wider than the screen", {100, 0}, {3000, 600}, true, {0, 0, 1920, 600}, true},
        {"no stored position", {-1, -1}, {800, 600}, false, {0, 0, 800, 600}, false},
        {"empty size", {10, 10}, {0, 600}, true, {0, 0, 1024, 768}, false},
    };
    for (const SFitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SFitted fitted = FitToScreen(c.position, c.size, c.stored, screen);
        EXPECT_EQ(fitted.rect.left, c.rect.left);
        EXPECT_EQ(fitted.rect.top, c.rect.top);
        EXPECT_EQ(fitted.rect.right, c.rect.right);
        EXPECT_EQ(fitted.rect.bottom, c.rect.bottom);
        EXPECT_EQ(fitted.fUsePosition, c.use);
    }
}

TEST(AppWindowGeometryTest, WindowFlags) {
    // The second argument drops 0x02 and 0x04; the first adds 0x01.
    EXPECT_EQ(WindowFlags(false, false), 0x20 | 0x02 | 0x04);
    EXPECT_EQ(WindowFlags(false, true), 0x20);
    EXPECT_EQ(WindowFlags(true, true), 0x21);
}

// The window is in points and the painting in pixels; traySides counts sides taken by trays, 235
// points each.
struct SPaintingCase {
    float scale;
    gCPoint window;
    bool full;
    int traySides;
    int topRoom;
    gCPoint painting;
};

TEST(AppWindowGeometryTest, TheFirstPaintingFillsTheWindowLessTitleTraysAndTheTopBar) {
    const gCRect screen{0, 0, 2560, 1440};
    // In the third row 801 * 1.5 = 1201.5 loses its fraction, while the tray's 235 * 1.5 = 352.5
    // counts as 353. The 50 x 60 window ends at 100 x 70: a least side of 100, less 30 for the
    // title.
    const SPaintingCase cases[] = {
        {1.0f, {1280, 1024}, false, 0, 0, {1280, 994}},
        {2.0f, {1280, 1024}, false, 0, 0, {2560, 1988}},
        {1.5f, {801, 601}, false, 1, 0, {1201 - 353, 901 - 45}},
        {1.0f, {1280, 1024}, false, 2, 0, {1280 - 470, 994}},
        {1.0f, {50, 60}, false, 0, 0, {100, 70}},
        {1.0f, {800, 600}, true, 0, 0, {2560, 1410}},
        // The pods' bar keeps 44 points along the top.
        {1.0f, {1152, 922}, false, 0, 44, {1152, 848}},
        {1.5f, {801, 601}, false, 0, 44, {1201, 901 - 45 - 66}},
        {1.0f, {800, 600}, true, 0, 44, {2560, 1366}},
    };
    for (const SPaintingCase& c : cases) {
        const gCPoint size = FirstPaintingSize(c.scale, c.window, c.full, screen, c.traySides, c.topRoom);
        EXPECT_EQ(size.x, c.painting.x);
        EXPECT_EQ(size.y, c.painting.y);
    }
}

TEST(AppWindowGeometryTest, NearestRoundsHalvesAwayFromZero) {
    EXPECT_EQ(Nearest(352.5), 353);
    EXPECT_EQ(Nearest(-352.5), -353);
    EXPECT_EQ(Nearest(1151.9), 1152);
}

} // namespace
