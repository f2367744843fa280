#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "raster/CCircle.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"

namespace {

TEST(CircleTest, RadiusZeroTouchesOnlyTheNeighbours)
{
    CImage image(5, 5);
    CImNav nav(&image);
    nav.Fill(CPixel(0xFF000000u));
    ASSERT_EQ(CCircle::Circle(&image, {2, 2}, 0, CPixel(0xFFFFFFFFu)), 0);
    EXPECT_EQ(nav.Row(2)[2].m_nValue, 0xFFFFFFFFu);  // coverage 256: the colour itself
    // Distance 1: coverage 0, untouched; the diagonal lies outside the ring.
    EXPECT_EQ(nav.Row(2)[3].m_nValue, 0xFF000000u);
    EXPECT_EQ(nav.Row(1)[1].m_nValue, 0xFF000000u);
}

TEST(CircleTest, BadImagesAndCirclesOutside)
{
    EXPECT_EQ(CCircle::Circle(nullptr, 3, CPixel(0xFFFFFFFFu)), kErrBadParam);
    CImage empty;
    EXPECT_EQ(CCircle::Circle(&empty, 3, CPixel(0xFFFFFFFFu)), kErrBadParam);
    EXPECT_EQ(CCircle::AlphaCircle(nullptr, 3, -1), kErrBadParam);

    CImage image(6, 6);
    EXPECT_EQ(CCircle::Circle(&image, {50, 50}, 3, CPixel(0xFFFFFFFFu)), 0);
    CImNav nav(&image);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(nav.Row(y)[x].m_nValue, 0u);
}

TEST(CircleTest, FilledCircleIsSymmetricAndEdgeKeepsAlpha)
{
    CImage image(11, 11);
    CImNav nav(&image);
    nav.Fill(CPixel(0x80FF0000u));
    ASSERT_EQ(CCircle::Circle(&image, 3.3f, CPixel(0xFFFF0000u)), 0);
    // Same colour: inside becomes opaque, the soft ring keeps the old alpha.
    EXPECT_EQ(nav.Row(5)[5].m_nValue, 0xFFFF0000u);
    EXPECT_EQ(nav.Row(5)[9].m_nValue, 0x80FF0000u);

    CImage grey(11, 11);
    CImNav g(&grey);
    g.Fill(CPixel(0xFF000000u));
    CCircle::Circle(&grey, 3.3f, CPixel(0xFFFFFFFFu));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            ASSERT_EQ(g.Row(y)[x], g.Row(10 - y)[x]);
            ASSERT_EQ(g.Row(y)[x], g.Row(x)[y]);
        }
}

TEST(CircleTest, AlphaDiskAndRingMasks)
{
    CImage8 mask(9, 9);
    CImNav8 nav(&mask);
    ASSERT_EQ(CCircle::AlphaCircle(&mask, 3, -1), 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const float d = std::hypot(float(x) - 4, float(y) - 4);
            if (d < 3) {
                EXPECT_EQ(nav.Row(y)[x], 255) << x << "," << y;
            }
            if (d > 4) {
                EXPECT_EQ(nav.Row(y)[x], 0) << x << "," << y;
            }
            ASSERT_EQ(nav.Row(y)[x], nav.Row(8 - y)[8 - x]);
        }
    EXPECT_EQ(nav.Row(4)[0], 0);      // d = 4: outer edge fades to 0
    EXPECT_EQ(nav.Row(4)[7], 255);    // d = 3: the start of the edge

    // A ring: the centre is empty, 16-bit values reach 65535.
    CImage16 ring(9, 9);
    CImNav16 nav16(&ring);
    CCircle::AlphaCircle(&ring, 3.5f, 1.5f);
    EXPECT_EQ(nav16.Row(4)[4], 0);
    EXPECT_EQ(nav16.Row(4)[6], 65535);  // d = 2.5
}

TEST(CircleTest, AlphaCircleBlanksOutsideItsBox)
{
    CImage image(20, 20);
    CImNav nav(&image);
    nav.Fill(CPixel(0x12345678u));
    ASSERT_EQ(CCircle::AlphaCircle(&image, {5, 5}, 2, -1), 0);
    // Box: rounded(5 - 3) = 2 .. rounded(8.5) = 9 (exclusive).
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool fInBox = x >= 2 && x < 9 && y >= 2 && y < 9;
            if (!fInBox)
                ASSERT_EQ(nav.Row(y)[x].m_nValue, 0u) << x << "," << y;
            else
                ASSERT_EQ(nav.Row(y)[x].m_nValue & 0xFFFFFFu, 0x345678u) << x << "," << y;
        }
    EXPECT_EQ(nav.Row(5)[5].Alpha(), 255u);
}

TEST(CircleTest, BlackWhiteCursorRing)
{
    static CPixel::CGammaTable gt;
    gt.SetGamma(1.7);
    const gCRect clip{0, 0, 21, 21};

    // Opacity 255: the middle band is opaque grey whatever was there.
    CImage image(21, 21);
    CImNav nav(&image);
    nav.Fill(CPixel(0x00FF00FFu));
    ASSERT_EQ(CCircle::BlackWhiteCircleRenderProc(clip, &image, 255, {10, 10}, 5, gt), 0);
    EXPECT_EQ(nav.Row(10)[15].m_nValue, 0xFF000000u);  // d = 5: grey level 0
    EXPECT_EQ(nav.Row(10)[16].m_nValue, 0xFFFFFFFFu);  // d = 6: grey level 255
    EXPECT_EQ(nav.Row(10)[10].m_nValue, 0x00FF00FFu);  // far inside: untouched

    // r = 0.5 darkens the centre.
    CImage small(5, 5);
    CImNav navSmall(&small);
    navSmall.Fill(CPixel(0xFFFFFFFFu));
    CCircle::BlackWhiteCircleRenderProc(gCRect{0, 0, 5, 5}, &small, 255, {2, 2}, 0.5f, gt);
    EXPECT_LT(navSmall.Row(2)[2].Red(), 255u);

    // A thickness below 1 draws the thin ring.
    CImage thin(21, 21), thick(21, 21);
    CCircle::BlackWhiteCircleRenderProc(clip, &thin, 200, {10.3f, 9.6f}, 6, gt);
    CCircle::BlackWhiteCircleRenderProc(clip, &thick, 200, {10.3f, 9.6f}, 6, 0.5f, gt);
    CImNav a(&thin), b(&thick);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]);

    // A thick band: black inner edge, white outer edge, clipped to the rectangle.
    CImage band(21, 21);
    CCircle::BlackWhiteCircleRenderProc(gCRect{0, 0, 10, 21}, &band, 255, {10, 10}, 6, 4, gt);
    CImNav navBand(&band);
    EXPECT_EQ(navBand.Row(10)[3].m_nValue, 0xFFFFFFFFu);  // d = 7: grey level 255
    EXPECT_EQ(navBand.Row(10)[5].m_nValue, 0xFF000000u);  // d = 5: grey level 0
    EXPECT_EQ(navBand.Row(10)[15].m_nValue, 0u);  // outside the clip
}

} // namespace
