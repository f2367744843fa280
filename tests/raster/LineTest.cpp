#include <gtest/gtest.h>

#include <vector>

#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "base/CLine.h"

namespace {

// Records the weight each pixel receives in its word (added up), so the
// stepping can be checked without a blend in the way.
void RecordWeight(CPixel* pDest, int nCoverage, CPixel) { pDest->m_nValue += uint32_t(nCoverage); }

class WeightRecorder {
public:
    WeightRecorder() : m_pSaved(CPixel::m_pBlend255Proc) { CPixel::m_pBlend255Proc = RecordWeight; }
    ~WeightRecorder() { CPixel::m_pBlend255Proc = m_pSaved; }

private:
    CPixel::Blend255ProcPtr m_pSaved;
};

uint32_t Sum8(const CImNav8& nav)
{
    uint32_t n = 0;
    for (int y = 0; y < nav.m_nHeight; ++y)
        for (int x = 0; x < nav.m_nWidth; ++x)
            n += nav.Row(y)[x];
    return n;
}

TEST(LineTest, ColourLineWeightsAlongARow)
{
    WeightRecorder recorder;
    CImage image(8, 5);
    CImNav nav(&image);
    CLine::Line(0.5f, 2, 4.5f, 2, CPixel(0xFF000000u), &nav);
    const uint32_t expected[8] = {126, 255, 255, 255, 255, 127, 0, 0};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(nav.Row(2)[x].m_nValue, expected[x]) << x;
    for (int y : {0, 1, 3, 4})
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(nav.Row(y)[x].m_nValue, 0u);

    // Drawn the other way round, the same pixels get the same weights.
    CImage image2(8, 5);
    CImNav nav2(&image2);
    CLine::Line(4.5f, 2, 0.5f, 2, CPixel(0xFF000000u), &nav2);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(nav2.Row(2)[x].m_nValue, expected[x]) << x;
}

TEST(LineTest, DegenerateAndShortSegments)
{
    WeightRecorder recorder;
    CImage image(6, 6);
    CImNav nav(&image);
    CLine::Line(2.3f, 2.3f, 2.3f, 2.3f, CPixel(0xFF000000u), &nav);
    CImage8 mask(6, 6);
    CImNav8 nav8(&mask);
    CLine::Line(2.3f, 2.3f, 2.3f, 2.3f, 1.0f, &nav8);
    CLine::LineMax(2.3f, 2.3f, 2.3f, 2.3f, 1.0f, &nav8);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(nav.Row(y)[x].m_nValue, 0u);
    EXPECT_EQ(Sum8(nav8), 0u);

    // Half a pixel long within one column step, half-way between rows 2 and 3.
    CLine::Line(2.1f, 2.5f, 2.6f, 2.5f, CPixel(0xFF000000u), &nav);
    EXPECT_EQ(nav.Row(2)[2].m_nValue, 63u);  // ((255 - 128) * 128) >> 8
    EXPECT_EQ(nav.Row(3)[2].m_nValue, 64u);  // (128 * 128) >> 8
}

TEST(LineTest, NavigatorFormsReachTheEdgeFromJustOutside)
{
    CImage8 mask(4, 4);
    CImNav8 nav(&mask);
    // A vertical line at x = -0.5 still lends half its coverage to column 0.
    CLine::Line(-0.5f, 0, -0.5f, 3, 1.0f, &nav);
    EXPECT_GT(nav.Row(1)[0], 100);

    WeightRecorder recorder;
    CImage image(4, 4);
    CImNav nav32(&image);
    CLine::AlphaLine(-0.5f, 0, -0.5f, 3, CPixel(0xFF000000u), &nav32);
    EXPECT_EQ(CPixel::m_pBlend255Proc, &RecordWeight);  // restored
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(nav32.Row(y)[0].m_nValue, 0u);  // clipped to 0..width-1: nothing left
}

TEST(LineTest, MaskLinesAccumulateOrKeepTheMaximum)
{
    CImage8 a(12, 12), b(12, 12);
    CImNav8 navA(&a), navB(&b);
    CLine::Line(1.2f, 1.7f, 9.6f, 7.3f, 0.6f, &navA);
    const uint32_t nOnce = Sum8(navA);
    // The coverage sums to about the length plus one pixel, at the value.
    EXPECT_NEAR(double(nOnce), 0.6 * 255 * 8.4, 0.6 * 255 * 1.5);
    CLine::Line(1.2f, 1.7f, 9.6f, 7.3f, 0.6f, &navA);
    EXPECT_GT(Sum8(navA), nOnce);

    CLine::LineMax(1.2f, 1.7f, 9.6f, 7.3f, 0.6f, &navB);
    EXPECT_EQ(Sum8(navB), nOnce);
    CLine::LineMax(1.2f, 1.7f, 9.6f, 7.3f, 0.6f, &navB);
    EXPECT_EQ(Sum8(navB), nOnce);

    // A value above 1 draws as 1, never wrapping a byte.
    CImage8 c(12, 12), d(12, 12);
    CImNav8 navC(&c), navD(&d);
    CLine::LineMax(1, 3, 9, 3, 5.0f, &navC);
    CLine::LineMax(1, 3, 9, 3, 1.0f, &navD);
    EXPECT_EQ(Sum8(navC), Sum8(navD));
    EXPECT_EQ(navC.Row(3)[4], 255);
}

struct ClipCase {
    float x1, y1, x2, y2;
    int result;
    float ex1, ey1, ex2, ey2;
};

TEST(LineTest, Clip)
{
    const gCRect rc{0, 0, 11, 11};  // inclusive 0..10
    const ClipCase cases[] = {
        {2, 2, 8, 8, 0, 2, 2, 8, 8},
        {-10, 5, 20, 5, 0, 0, 5, 10, 5},
        {5, -5, 5, 15, 0, 5, 0, 5, 10},
        {-5, -5, -1, 20, 2, 0, 0, 0, 0},
        {-5, 4, 4, -5, 2, 0, 0, 0, 0},
        {-5, 5, 5, -5, 0, 0, 0, 0, 0},  // touches the corner (0, 0)
    };
    for (const auto& c : cases) {
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(CLine::Clip(x1, y1, x2, y2, rc), c.result);
        if (c.result == 0) {
            EXPECT_FLOAT_EQ(x1, c.ex1);
            EXPECT_FLOAT_EQ(y1, c.ey1);
            EXPECT_FLOAT_EQ(x2, c.ex2);
            EXPECT_FLOAT_EQ(y2, c.ey2);
        }
    }
}

TEST(LineTest, DashedLineAlternatesEveryEightPixels)
{
    const CPixel first(0xFFFF0000u), second(0xFF0000FFu);
    CImage image(40, 3);
    CLine::DashedLine(first, second, {0, 1}, {39, 1}, gCRect{0, 0, 40, 3}, &image);
    CImNav nav(&image);
    for (int x = 0; x < 40; ++x) {
        const CPixel expected = ((x / 8) & 1) ? first : second;
        EXPECT_EQ(nav.Row(1)[x], expected) << x;
        EXPECT_EQ(nav.Row(0)[x].m_nValue, 0u) << x;
    }

    // Coincident end points draw nothing.
    CImage still(5, 5);
    CLine::DashedLine(first, second, {2, 2}, {2, 2}, gCRect{0, 0, 5, 5}, &still);
    CImNav navStill(&still);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(navStill.Row(y)[x].m_nValue, 0u);
}

} // namespace
