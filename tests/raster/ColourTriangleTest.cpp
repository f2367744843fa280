/*
 * Draws triangles shaded between three corner colours and checks which pixels are touched and with
 * what values. On a 32-bit image the shaded colour is composited at its shaded alpha. On an 8-bit
 * image the alpha alone is drawn, and the second argument picks the rule: 0 accumulates onto what
 * is there, 1 keeps the larger value. The tests go from exact shades to clipping, then to random,
 * huge and invalid corners, where staying within the image is what counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "raster/CColourTriangle.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"

namespace {

// Corners are stored in the order given, so a test can pass them unsorted and leave the sorting to
// DrawTriangle. Colours are packed with alpha in the top byte.
CColourTriangle Triangle(float x0, float y0, uint32_t c0, float x1, float y1, uint32_t c1, float x2, float y2,
                         uint32_t c2)
{
    CColourTriangle t;
    t.m_aVertex[0] = {x0, y0, CPixel(c0)};
    t.m_aVertex[1] = {x1, y1, CPixel(c1)};
    t.m_aVertex[2] = {x2, y2, CPixel(c2)};
    return t;
}

bool AllZero(const CImNav8& nav)
{
    for (int y = 0; y < nav.m_nHeight; ++y)
        for (int x = 0; x < nav.m_nWidth; ++x)
            if (nav.Row(y)[x] != 0)
                return false;
    return true;
}

TEST(ColourTriangleTest, ConstructedCornersAreOpaqueWhiteAtOrigin)
{
    const CColourTriangle t;
    for (const auto& v : t.m_aVertex) {
        EXPECT_EQ(v.m_rX, 0.0f);
        EXPECT_EQ(v.m_rY, 0.0f);
        EXPECT_EQ(v.m_pxColour.m_nValue, 0xFFFFFFFFu);
    }
}

TEST(ColourTriangleTest, ShadesFromThePureCornerColour)
{
    // The coverage check below counts a transparent pixel as untouched, so it relies on a new
    // image starting out transparent.
    CImage image(10, 10);
    CImNav nav(&image);
    // Given out of order: the corners are sorted by y.
    Triangle(0, 8, 0xFF0000FFu, 0, 0, 0xFFFF0000u, 8, 0, 0xFF00FF00u).DrawTriangle(nav);
    EXPECT_EQ(nav.Row(0)[0].m_nValue, 0xFFFF0000u);  // the top corner itself
    // Red falls to 255 / 8 = 31.9 and green rises to 255 * 7 / 8 = 223.1; both are cut down to
    // whole numbers, 0x1F and 0xDF.
    EXPECT_EQ(nav.Row(0)[7].m_nValue, 0xFF1FDF00u);  // 7/8 of the way to green
    EXPECT_EQ(nav.Row(7)[0].m_nValue, 0xFF1F00DFu);  // 7/8 of the way to blue
    // Row y spans columns 0 .. 7 - y; the right ends and the bottom row stay.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(nav.Row(y)[x].IsTransparent(), y >= 8 || x > 7 - y) << x << "," << y;
}

TEST(ColourTriangleTest, CompositesAtTheShadedAlpha)
{
    CImage image(6, 6);
    CImNav nav(&image);
    nav.Fill(CPixel(0xFF000000u));
    // All corners share one colour, so shading can't alter the alpha and a single blend predicts
    // the covered pixels.
    Triangle(0, 0, 0x80FFFFFFu, 6, 0, 0x80FFFFFFu, 0, 6, 0x80FFFFFFu).DrawTriangle(nav);
    CPixel expected(0xFF000000u);
    // The source is passed as opaque white because its alpha goes in separately as the weight.
    expected.AlphaBlend255(0x80, CPixel(0xFFFFFFFFu));
    EXPECT_EQ(nav.Row(1)[1], expected);
    // Column 5 of row 5 lies beyond the slanted side x + y = 6, so the background must remain.
    EXPECT_EQ(nav.Row(5)[5].m_nValue, 0xFF000000u);
}

TEST(ColourTriangleTest, DegenerateAndHiddenTrianglesDrawNothing)
{
    // The hidden cases come right up to the border of the 10 by 10 image: a corner at x = 10 or y
    // = 10 is already one past the last column or row.
    const CColourTriangle cases[] = {
        Triangle(0, 3, 0xFF000000u, 5, 3, 0xFF000000u, 9, 3, 0xFF000000u),       // one row
        Triangle(-9, 0, 0xFF000000u, -1, 5, 0xFF000000u, -4, 9, 0xFF000000u),    // all left
        Triangle(12, 0, 0xFF000000u, 20, 5, 0xFF000000u, 10, 9, 0xFF000000u),    // all right
        Triangle(0, -9, 0xFF000000u, 5, -5, 0xFF000000u, 9, -1, 0xFF000000u),    // above
        Triangle(0, 10, 0xFF000000u, 5, 15, 0xFF000000u, 9, 19, 0xFF000000u),    // below
        Triangle(0, 0, 0xFF000000u, 4, 4, 0xFF000000u, 8, 8, 0xFF000000u),       // collinear
        Triangle(0, 0, 0x00FFFFFFu, 9, 2, 0x00FFFFFFu, 3, 9, 0x00FFFFFFu),       // alpha 0
    };
    for (const auto& t : cases) {
        CImage8 image(10, 10);
        CImNav8 nav(&image);
        t.DrawTriangle(nav, 0);
        EXPECT_TRUE(AllZero(nav));
    }
    // An image without pixels gives the navigator nothing to draw on. There is no result to
    // compare; the call just has to return.
    CImage8 empty;
    CImNav8 unlocked(&empty);
    Triangle(0, 0, 0xFF000000u, 9, 0, 0xFF000000u, 0, 9, 0xFF000000u).DrawTriangle(unlocked, 1);
}

TEST(ColourTriangleTest, ClippedOnTheLeftKeepsItsShading)
{
    // The same triangle moved by dx columns. Its three alphas differ, so a span that starts at
    // column 0 without advancing its shade past the cut-off columns gives wrong values.
    const auto t = [](float dx) {
        return Triangle(1 + dx, 0, 0xFF000000u, 13 + dx, 2, 0x10000000u, 4 + dx, 12, 0x80000000u);
    };
    CImage8 whole(16, 14);
    CImage8 clipped(16, 14);
    CImNav8 a(&whole);
    CImNav8 b(&clipped);
    t(0).DrawTriangle(a, 1);
    t(-3).DrawTriangle(b, 1);
    // Column x of the moved image matches column x + 3 of the whole one, so the comparison ends
    // where x + 3 would leave the row.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x + 3 < 16; ++x)
            ASSERT_EQ(b.Row(y)[x], a.Row(y)[x + 3]) << x << "," << y;
}

TEST(ColourTriangleTest, MaximumIsIdempotentAccumulateRises)
{
    const auto t = Triangle(0, 0, 0x60000000u, 11, 1, 0x30000000u, 2, 11, 0x90000000u);
    CImage8 image(12, 12);
    CImNav8 nav(&image);
    // nav is drawn on twice and first once. Keeping the maximum must make them equal, and first
    // then also serves as the record of the shaded alphas.
    t.DrawTriangle(nav, 1);
    CImage8 once(12, 12);
    CImNav8 first(&once);
    t.DrawTriangle(first, 1);
    t.DrawTriangle(nav, 1);
    int nTouched = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(nav.Row(y)[x], first.Row(y)[x]);

    CImage8 acc(12, 12);
    CImNav8 m(&acc);
    m.Fill(10);
    t.DrawTriangle(m, 0);
    CImage8 acc2(12, 12);
    CImNav8 m2(&acc2);
    m2.Fill(10);
    t.DrawTriangle(m2, 0);
    t.DrawTriangle(m2, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            if (first.Row(y)[x] == 0)
                continue;
            ++nTouched;
            const uint32_t a = first.Row(y)[x];  // the shaded alpha
            // 245 is the room left above 10. A weight of 96 would add (245 * 96 + 127) / 256 = 92,
            // giving 102, and a weight of 256 would reach exactly 255.
            ASSERT_EQ(m.Row(y)[x], 10 + (245 * CPixel::CoverageWeight(a) + 127) / 256);
            ASSERT_GT(m2.Row(y)[x], m.Row(y)[x]) << x << "," << y;
        }
    // Guards against a pass in which every pixel was skipped. The triangle's area is 59.5 pixels.
    EXPECT_GT(nTouched, 20);
}

TEST(ColourTriangleTest, ValuesStayWithinTheCornerRange)
{
    // Stepping may run past the span's end value, but a value
    // below 0 must not wrap into a bright pixel.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-6, 30);
    // Alphas stop at 100, so the limit tested below is at most 200, and a value such as -1 wrapped
    // to 255 stands out.
    std::uniform_int_distribution<uint32_t> alpha(1, 100);
    CImage8 image(24, 24);
    for (int i = 0; i < 4000; ++i) {
        CImNav8 nav(&image);
        nav.Fill(0);
        CColourTriangle t;
        uint32_t nMax = 0;
        for (auto& v : t.m_aVertex) {
            v = {pos(rng), pos(rng), CPixel(alpha(rng) << 24)};
            nMax = std::max(nMax, v.m_pxColour.Alpha());
        }
        t.DrawTriangle(nav, 1);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_LE(nav.Row(y)[x], nMax + 100) << i;
    }
}

TEST(ColourTriangleTest, FarAndInvalidCornersStayInBounds)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 3e9 is beyond the range of a 32-bit int, so converting such a coordinate before limiting it
    // would be undefined. Comparisons with NaN are false, so the corners can't be put in a true
    // order either. No pixels are compared; the draws just have to finish.
    const CColourTriangle cases[] = {
        Triangle(-3e9f, -3e9f, 0xFF000000u, 3e9f, 5, 0x80000000u, -1e12f, 3e12f, 0x40000000u),
        Triangle(-inf, -inf, 0xFF000000u, inf, 4, 0xFF000000u, 2, inf, 0xFF000000u),
        Triangle(nan, 1, 0xFF000000u, 7, nan, 0xFF000000u, 3, 9, 0xFF000000u),
    };
    for (const auto& t : cases) {
        CImage8 image(10, 10);
        CImNav8 nav(&image);
        t.DrawTriangle(nav, 0);
        t.DrawTriangle(nav, 1);
        CImage image32(10, 10);
        CImNav nav32(&image32);
        t.DrawTriangle(nav32);
    }
}

} // namespace
