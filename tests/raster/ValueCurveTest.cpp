/*
 * Checks the sampled curve of CDrawCurve and the Hermite curves of CSpline against values worked
 * out by hand. The curve tests set samples through the class or straight into its array with
 * SetSamples, and compare what Samples reads back; refused calls must leave the samples as they
 * were. The drawing tests use a 5 x 5 black image that the fixture makes anew for each test, and
 * count or read the pixels that changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/ErrorCodes.h"
#include "raster/CDrawCurve.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CSpline.h"
#include "support/ScratchFolder.h"

namespace {

// Writes past the range check of AddCurvePoint, which lets tests use values such as 4. The list
// must not be longer than the curve.
void SetSamples(CDrawCurve& curve, const std::vector<float>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        curve.m_aValues[int(i)] = v[i];
}

std::vector<float> Samples(const CDrawCurve& curve)
{
    std::vector<float> v;
    for (uint32_t i = 0; i < curve.m_nPoints; ++i)
        v.push_back(curve.GetValueAtIndex(i));
    return v;
}

} // namespace

TEST(DrawCurve, PointsOutsideTheCurveOrItsRangeAreRefused)
{
    CDrawCurve curve(5);
    ASSERT_EQ(curve.m_fValid, 1);
    EXPECT_EQ(curve.AddCurvePoint(5, 0.5f), 0);
    EXPECT_EQ(curve.AddCurvePoint(0, 1.5f), 0);
    EXPECT_EQ(curve.AddCurvePoint(0, -1.01f), 0);
    EXPECT_EQ(Samples(curve), std::vector<float>(5, 0.0f));
    EXPECT_EQ(curve.AddCurvePoint(4, -1.0f), 1);
    EXPECT_EQ(curve.GetValueAtIndex(4), -1.0f);
    EXPECT_EQ(curve.GetValueAtIndex(5), CDrawCurve::kMissing);
    EXPECT_EQ(curve.AddCurvePointOnLength(3, 0.25f, 10), 1); // 3 * 5 / 10 = sample 1
    EXPECT_EQ(curve.GetValueAtIndex(1), 0.25f);
    EXPECT_EQ(curve.AddCurvePointOnLength(3, 0.25f, 0), 0);
}

TEST(DrawCurve, LineRunsUpwardsAndStopsShortOfItsUpperValue)
{
    CDrawCurve curve(5);
    // Given right to left: -0.5 belongs to x = 0; samples 0..4, step 1 / 5.
    EXPECT_EQ(curve.AddLineOnLength(8, 0.5f, 0, -0.5f, 10), 1);
    // The step divides by the five samples touched and not by the four gaps between them, so the
    // line ends at 0.3 instead of 0.5.
    const std::vector<float> want{-0.5f, -0.3f, -0.1f, 0.1f, 0.3f};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_NEAR(curve.GetValueAtIndex(i), want[i], 1e-6f) << i;

    CDrawCurve untouched(5);
    // Ends are scaled to samples first: -2 * 5 / 10 = -1 lies below the curve, 12 * 5 / 10 = 6
    // beyond it.
    EXPECT_EQ(untouched.AddLineOnLength(-2, 0.0f, 4, 1.0f, 10), 0); // lower end below 0
    EXPECT_EQ(untouched.AddLineOnLength(0, 0.0f, 12, 1.0f, 10), 0); // upper end beyond n
    EXPECT_EQ(untouched.AddLineOnLength(0, 0.0f, 4, 1.0f, 0), 0);
    EXPECT_EQ(Samples(untouched), std::vector<float>(5, 0.0f));
    EXPECT_EQ(untouched.AddLineOnLength(0, 0.0f, 10, 0.6f, 10), 1); // ends at n: the last step is dropped
    // The upper end maps to sample 5, which does not exist but still counts in the step: 0.6 / 6 =
    // 0.1, so sample 4 holds 0.4.
    EXPECT_NEAR(untouched.GetValueAtIndex(4), 0.4f, 1e-6f);
}

TEST(DrawCurve, ResamplingInterpolatesWhenLongerAndAveragesWhenShorter)
{
    CDrawCurve curve(5);
    SetSamples(curve, {0.0f, 0.2f, 0.4f, -0.4f, 1.0f});
    // Point i of nine falls at position i * 4 / 8: point 5 is at 2.5, halfway between 0.4 and
    // -0.4, hence 0.
    const float at9[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.0f, -0.4f, 0.3f, 1.0f};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_NEAR(curve.GetValueAtPoint(i, 9), at9[i], 1e-6f) << i;
    // Three points average the samples in pairs, and sample 4 is left alone in the last group.
    EXPECT_NEAR(curve.GetValueAtPoint(0, 3), 0.1f, 1e-6f);
    EXPECT_NEAR(curve.GetValueAtPoint(1, 3), 0.0f, 1e-6f);
    EXPECT_NEAR(curve.GetValueAtPoint(2, 3), 1.0f, 1e-6f);
    // A length of one gives the middle sample, 0.4 at index 2, and not the mean of 0.24. A length
    // of 0 takes the point as a plain sample index.
    EXPECT_NEAR(curve.GetValueAtPoint(0, 1), 0.4f, 1e-6f);
    EXPECT_NEAR(curve.GetValueAtPoint(3, 0), -0.4f, 1e-6f);
    EXPECT_EQ(curve.GetValueAtPoint(9, 9), CDrawCurve::kMissing);
    EXPECT_EQ(curve.GetValueAtPoint(5, 0), CDrawCurve::kMissing);

    CDrawCurve empty(0);
    EXPECT_EQ(empty.GetValueAtPoint(0, 1), CDrawCurve::kMissing);
    EXPECT_EQ(empty.GetValueAtPoint(0, 4), CDrawCurve::kMissing);
}

TEST(DrawCurve, LinearCurveAndSmoothing)
{
    CDrawCurve curve(4);
    curve.SetLinearCurve(0.0f, 1.0f);
    EXPECT_EQ(Samples(curve), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));

    SetSamples(curve, {0.0f, 1.0f, 0.0f, 1.0f});
    curve.Smooth(); // every inner sample from the values before the pass
    EXPECT_EQ(Samples(curve), (std::vector<float>{0.0f, 0.5f, 0.5f, 1.0f}));

    CDrawCurve three(3);
    SetSamples(three, {0.0f, 4.0f, 0.0f});
    three.Smooth();
    EXPECT_EQ(Samples(three), (std::vector<float>{0.0f, 2.0f, 0.0f}));
    // The end samples are kept, so a curve of two has nothing to smooth.
    CDrawCurve two(2);
    SetSamples(two, {0.0f, 4.0f});
    two.Smooth();
    EXPECT_EQ(Samples(two), (std::vector<float>{0.0f, 4.0f}));

    curve.SetAll(0.5f);
    EXPECT_EQ(Samples(curve), std::vector<float>(4, 0.5f));
    curve.ResetCurve();
    EXPECT_EQ(Samples(curve), std::vector<float>(4, 0.0f));
}

TEST(Spline, HermitePassesThroughItsEnds)
{
    const gCRPoint p0{0, 0}, p1{10, 0}, m0{0, 10}, m1{0, -10};
    const gCRPoint a = CSpline::HermiteCurve(p0, p1, m0, m1, 0.0f);
    const gCRPoint b = CSpline::HermiteCurve(p0, p1, m0, m1, 1.0f);
    const gCRPoint mid = CSpline::HermiteCurve(p0, p1, m0, m1, 0.5f);
    EXPECT_FLOAT_EQ(a.x, 0.0f);
    EXPECT_FLOAT_EQ(a.y, 0.0f);
    EXPECT_FLOAT_EQ(b.x, 10.0f);
    EXPECT_FLOAT_EQ(b.y, 0.0f);
    EXPECT_FLOAT_EQ(mid.x, 5.0f); // 0.5 p1 + 0.125 m0 - 0.125 m1
    EXPECT_FLOAT_EQ(mid.y, 2.5f);
}

class SplineDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        CImNav nav(&m_image);
        nav.Fill(CPixel(0xFF000000u));
    }
    uint32_t At(int x, int y)
    {
        CImNav nav(&m_image);
        return nav.Row(y)[x].m_nValue;
    }
    int Changed()
    {
        int n = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                n += At(x, y) != 0xFF000000u;
        return n;
    }
    CImage m_image{5, 5};
};

TEST_F(SplineDraw, ACurveOfNoLengthDrawsOnePointInTheNavigatorsFrame)
{
    const gCRect rc{1, 1, 5, 5};
    CImNav nav(&m_image, &rc);
    // The point is in image coordinates although the navigator starts at (1, 1): it lands on (2,
    // 3), not (3, 4). With both ends equal the tangents have no effect here.
    const gCRPoint p{2, 3};
    CSpline::DrawSpline(p, p, {3, 0}, {0, 3}, CPixel(0xFFFF0000u), &nav);
    nav.Unlock();
    EXPECT_EQ(Changed(), 1);
    EXPECT_EQ(At(2, 3), 0xFFFF0000u);
}

TEST_F(SplineDraw, PixelsReachedTwiceAreBlendedTwice)
{
    // Tangents equal to end minus start turn the Hermite curve into a straight line walked at even
    // speed, which makes the visits to each pixel countable.
    CImNav nav(&m_image);
    // Straight from x 0 to 4 in half-pixel steps: 0 once, 1..4 twice.
    CSpline::DrawSpline({0, 1}, {4, 1}, {4, 0}, {4, 0}, CPixel(0x80FF0000u), &nav);
    CSpline::DrawSpline({0, 3}, {9, 3}, {9, 0}, {9, 0}, CPixel(0x00FF0000u), &nav); // alpha 0: nothing
    CSpline::DrawSpline({0, 3}, {4, 3}, {4, 0}, {4, 0}, CPixel(0x8000FF00u), nullptr);
    nav.Unlock();
    EXPECT_EQ(At(0, 1), 0xFF800000u); // w = 129: (129 * 255 + 127) >> 8 = 128
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(At(x, 1), 0xFFC00000u) << x; // 128 + ((129 * 127 + 127) >> 8) = 192
    // These five are row 1, so neither the transparent line nor the null navigator touched row 3.
    EXPECT_EQ(Changed(), 5);
}
