/*
 * Draws rounded rectangles on small images and compares the pixels with values worked out by hand.
 * Tests draw through CRoundedRect and read back through a navigator on the same image, so both
 * look at one pixel buffer. Arc coverage, inset sides, 8-bit masks and alpha-only cuts are held to
 * exact values, and symmetry checks cover the pixels in between. Bad arguments, another depth and
 * extreme sizes come last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CRoundedRect.h"

namespace {

// With opaque white the coverage can be read straight from the top byte: 193 of 255 gives
// 0xC1FFFFFF.
constexpr CPixel kWhite(0xFFFFFFFFu);

uint32_t At(const CImNav& nav, int x, int y) { return nav.Row(y)[x].m_nValue; }

TEST(RoundRectTest, CornersOfRadiusFour)
{
    // The arc of the top left corner is centred on pixel (4, 4). Coverage is 5 minus the distance
    // to it, held between 0 and 1: 5.66 at (0, 0) gives nothing, exactly 4 at (4, 0) gives a whole
    // pixel.
    CImage image(20, 20);
    ASSERT_EQ(CRoundedRect::RoundedRect(&image, 4, kWhite, CRoundedRect::kAllCorners, 0), 0);
    CImNav nav(&image);
    EXPECT_EQ(At(nav, 0, 0), 0u);            // d^2 = 32: beyond the soft edge
    EXPECT_EQ(At(nav, 4, 0), 0xFFFFFFFFu);   // d^2 = 16: on the arc
    EXPECT_EQ(At(nav, 1, 1), 0xC1FFFFFFu);   // 5 - sqrt(18): k = 193, alpha 193
    EXPECT_EQ(At(nav, 0, 2), 0x87FFFFFFu);   // 5 - sqrt(20): k = 135, alpha 135
    // The straight edges between the arcs and the middle rows are whole.
    for (int x = 5; x <= 14; ++x)
        ASSERT_EQ(At(nav, x, 0), 0xFFFFFFFFu) << x;
    for (int y = 5; y <= 14; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(At(nav, x, y), 0xFFFFFFFFu);
    // All four corners mirror one another.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(At(nav, x, y), At(nav, 19 - x, y)) << x << "," << y;
            ASSERT_EQ(At(nav, x, y), At(nav, x, 19 - y)) << x << "," << y;
        }
}

TEST(RoundRectTest, SquareShapesFillEverything)
{
    // Radius 0 with every corner round, and no corner round at all.
    const struct {
        float r;
        unsigned nFlags;
    } cases[] = {{0, CRoundedRect::kAllCorners}, {4, 0}};
    for (const auto& c : cases) {
        CImage image(9, 7);
        // The half-transparent colour must arrive bit for bit, alpha included.
        ASSERT_EQ(CRoundedRect::RoundedRect(&image, c.r, CPixel(0x80123456u), c.nFlags, 0), 0);
        CImNav nav(&image);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(At(nav, x, y), 0x80123456u) << c.r << ": " << x << "," << y;
    }
}

TEST(RoundRectTest, SingleCornerLeavesTheOthersSquare)
{
    CImage image(12, 12);
    // The arc centre is (8, 8), so (11, 11) has d^2 = 18, past the soft edge at 4^2 = 16.
    CRoundedRect::RoundedRect(&image, 3, kWhite, CRoundedRect::kBottomRight, 0);
    CImNav nav(&image);
    EXPECT_EQ(At(nav, 11, 11), 0u);
    EXPECT_EQ(At(nav, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(At(nav, 11, 0), 0xFFFFFFFFu);
    EXPECT_EQ(At(nav, 0, 11), 0xFFFFFFFFu);
}

TEST(RoundRectTest, InsetSoftensOnlyTheSides)
{
    CImage image(8, 6);
    // With no corner flag the radius has no effect. An inset of 1.5 covers column x by x + 1 -
    // 1.5: below 0 for column 0, 0.5 for column 1, whole from column 2 on.
    ASSERT_EQ(CRoundedRect::RoundedRect(&image, 2, kWhite, 0, 1.5f), 0);
    CImNav nav(&image);
    for (int y = 0; y < 6; ++y) {  // no corner rows: no vertical inset either
        // An uncovered side pixel keeps its colour bits and loses only alpha, while a pixel beyond
        // an arc reads 0 throughout.
        EXPECT_EQ(At(nav, 0, y), 0x00FFFFFFu);
        EXPECT_EQ(At(nav, 7, y), 0x00FFFFFFu);
        // 0.5 * 255 = 127.5 is cut to 127 here; the corner rows of the next test round the same
        // coverage to 128.
        EXPECT_EQ(At(nav, 1, y), 0x7FFFFFFFu);  // coverage 0.5
        EXPECT_EQ(At(nav, 6, y), 0x7FFFFFFFu);
        EXPECT_EQ(At(nav, 3, y), 0xFFFFFFFFu);
    }
}

TEST(RoundRectTest, InsetCornerRowsScaleBothWays)
{
    CImage image(16, 16);
    CRoundedRect::RoundedRect(&image, 3, kWhite, CRoundedRect::kAllCorners, 1.5f);
    CImNav nav(&image);
    // Column 8 lies between the arcs, so only the vertical inset acts on it.
    EXPECT_EQ(At(nav, 8, 0) >> 24, 0u);     // above the inset
    EXPECT_EQ(At(nav, 8, 1) >> 24, 128u);   // k = round(0.5 * 255) = 128
    EXPECT_EQ(At(nav, 8, 2), 0xFFFFFFFFu);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(At(nav, x, y), At(nav, 15 - x, 15 - y));
}

TEST(RoundRectTest, EightBitMaskGetsTheAlpha)
{
    CImage8 image(20, 20);
    // The colour channels are 0, so the 200 in the mask can come only from the alpha 0xC8.
    ASSERT_EQ(CRoundedRect::RoundedRect(&image, 4, CPixel(0xC8000000u), CRoundedRect::kAllCorners, 0), 0);
    CImNav8 nav(&image);
    EXPECT_EQ(nav.Row(0)[0], 0);
    EXPECT_EQ(nav.Row(1)[1], 151);  // round((5 - sqrt(18)) * 200)
    EXPECT_EQ(nav.Row(10)[10], 200);
    EXPECT_EQ(nav.Row(19)[18], nav.Row(0)[1]);
}

TEST(RoundRectTest, AlphaCutKeepsColoursAndMiddleRows)
{
    CImage image(20, 20);
    CImNav nav(&image);
    nav.Fill(CPixel(0x80336699u));
    ASSERT_EQ(CRoundedRect::RoundedRectAlpha(&image, 4, CRoundedRect::kAllCorners, 0), 0);
    EXPECT_EQ(At(nav, 0, 0), 0x00336699u);
    EXPECT_EQ(At(nav, 4, 0), 0x80336699u);
    // Bits 24..31 of 194 * 0x803366.
    EXPECT_EQ(At(nav, 1, 1), ((194u * 0x803366u) >> 24 << 24) | 0x336699u);
    for (int x = 0; x < 20; ++x)
        ASSERT_EQ(At(nav, x, 10), 0x80336699u);
}

TEST(RoundRectTest, BadArgumentsAndOtherDepths)
{
    // The casts choose the overload, since a bare nullptr would fit both the image and the
    // navigator version.
    EXPECT_EQ(CRoundedRect::RoundedRect(static_cast<CImageBase*>(nullptr), 4, kWhite, 15, 0), kErrBadParam);
    EXPECT_EQ(CRoundedRect::RoundedRect(static_cast<CImNavBase*>(nullptr), 4, kWhite, 15, 0), kErrBadParam);
    EXPECT_EQ(CRoundedRect::RoundedRectAlpha(static_cast<CImage*>(nullptr), 4, 15, 0), kErrBadParam);
    EXPECT_EQ(CRoundedRect::RoundedRectAlpha(static_cast<CImNav*>(nullptr), 4, 15, 0), kErrBadParam);
    CImage empty;
    EXPECT_EQ(CRoundedRect::RoundedRect(&empty, 4, kWhite, 15, 0), kErrBadParam);
    EXPECT_EQ(CRoundedRect::RoundedRectAlpha(&empty, 4, 15, 0), kErrBadParam);
    CImNav unlocked(&empty);
    EXPECT_EQ(CRoundedRect::RoundedRectAlpha(&unlocked, 4, 15, 0), kErrBadParam);

    // A 16-bit image is accepted with result 0 but gets no drawing, so its pixels keep the 0 they
    // start with.
    CImage16 deep(6, 6);
    ASSERT_EQ(CRoundedRect::RoundedRect(&deep, 2, kWhite, 15, 0), 0);
    CImNav16 nav16(&deep);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(nav16.Row(y)[x], 0);
}

TEST(RoundRectTest, OversizedAndTinyShapesStayInside)
{
    // Radii past half the side, insets past the side, 1 x 1 and 0-wide
    // navigators: every pixel is written within bounds.
    const struct {
        int w, h;
        float r, s;
    } cases[] = {{10, 10, 100, 0}, {10, 10, 7, 0.5f}, {5, 5, 2, 10}, {1, 1, 3, 0}, {7, 1, 2, 0.25f}};
    for (const auto& c : cases) {
        CImage image(c.w, c.h);
        ASSERT_EQ(CRoundedRect::RoundedRect(&image, c.r, kWhite, 15, c.s), 0);
        // This call scales the alpha that the call above has just written, so the symmetry below
        // covers both together.
        ASSERT_EQ(CRoundedRect::RoundedRectAlpha(&image, c.r, 15, c.s), 0);
        CImNav nav(&image);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(At(nav, x, y), At(nav, c.w - 1 - x, c.h - 1 - y));
    }
    CImage image(8, 8);
    // Left equals right, so the area is 0 wide and 5 high. That counts as nothing to draw and
    // returns 0, unlike an image without pixels.
    const gCRect rcEmpty{3, 3, 3, 8};
    CImNav nav(&image, &rcEmpty);
    EXPECT_EQ(CRoundedRect::RoundedRect(&nav, 2, kWhite, 15, 0), 0);
}

} // namespace
