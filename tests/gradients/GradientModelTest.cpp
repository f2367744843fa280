/*
 * Checks the gradient model by building small gradients by hand and comparing the values read from
 * them with worked numbers. Colour and opacity live in separate point lists, and PointAt reads
 * both at a place from 0 to 1, optionally reversed. RenderProxy draws a gradient into an image.
 * The reset test sets the main and secondary colours for its own scope, as they are shared by the
 * whole program.
 */
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

using namespace gradient_test;

namespace {

float Red(const CPVGradient& g, float x, int reverse = 0) { return g.PointAt(x, reverse).m_rRed; }

// A grey ramp from a to b over 0..1 with the midpoint and smooth amount.
CPVGradient Ramp(float a, float b, float mid, float smooth)
{
    CPVGradient g;
    g.m_rSmooth = smooth;
    AddColour(g, 0, a, a, a);
    // The midpoint is given with the second point: a segment's midpoint belongs to the point that
    // ends it.
    AddColour(g, 1, b, b, b, mid);
    return g;
}

} // namespace

TEST(GradientModel, ResetGradientRunsFromMainToSecondaryColourOpaque)
{
    ScopedColours colours(0.2f, 0.4f, 0.6f, 1.0f, 0.8f, 0.0f);
    CPVGradient g;
    // The white point gives Reset something to remove. Had it stayed, the middle would not be the
    // plain mean of the two colours, (0.2 + 1.0) / 2 = 0.6 in red.
    AddColour(g, 0.3f, 1, 1, 1);
    g.Reset();
    EXPECT_EQ(g.m_rSmooth, 1.0f);
    EXPECT_EQ(g.m_Name.Length(), 0);
    const CGradientManager::SColour start = g.PointAt(0, 0), end = g.PointAt(1, 0), mid = g.PointAt(0.5f, 0);
    EXPECT_FLOAT_EQ(start.m_rRed, 0.2f);
    EXPECT_FLOAT_EQ(start.m_rBlue, 0.6f);
    EXPECT_FLOAT_EQ(end.m_rGreen, 0.8f);
    EXPECT_NEAR(end.m_rBlue, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(mid.m_rRed, 0.6f);
    EXPECT_FLOAT_EQ(mid.m_rAlpha, 1.0f);
    // Colour points of types 1 and 2 follow the colours as they change.
    AddColour(g, 0, 0, 0, 0, 0.5f, CGradientManager::CPVGradientPoint::kSecondaryColour);
    // The new point lands after the main colour's point at the same position, so from 0 on both
    // ends of the segment take the secondary colour and its own black is ignored. Red is therefore
    // 1.0 at 0.7, and 0.25 once the secondary colour changes, with no call on the gradient in
    // between.
    EXPECT_FLOAT_EQ(Red(g, 0.7f), 1.0f);
    Colours().m_cSecondary.SetRGB(0.25f, 0, 0);
    EXPECT_FLOAT_EQ(Red(g, 0.7f), 0.25f);
}

// Values along one segment from 0.2 to 1.0 for midpoints and smooth amounts.
TEST(GradientModel, SegmentValuesFollowTheMidpointAndSmoothAmount)
{
    // The mean of the two values, 0.6, sits at the midpoint, and each side is a ramp of its own.
    // With midpoint 0 and x 0.5 only the second half exists: 0.6 + 0.4 * 0.5 = 0.8. With midpoint
    // 1 only the first does: 0.2 + 0.4 * 0.5 = 0.4.
    struct Case {
        float mid, smooth, x, expected;
    } cases[] = {
        {0.5f, 0, 0.25f, 0.4f},  // an even straight ramp
        {0.5f, 0, 0.5f, 0.6f},   // the mean at the midpoint
        {0.25f, 0, 0.25f, 0.6f}, // the mean at a quarter
        {0.25f, 1, 0.25f, 0.6f}, // the spline passes through the mean too
        {0.0f, 0, 0.0f, 0.2f},   // midpoint 0: the first point's value, no 0/0
        {0.0f, 1, 0.0f, 0.2f},
        {0.0f, 0, 0.5f, 0.8f},   // then ramps on from the mean to the second value
        {1.0f, 0, 0.5f, 0.4f},   // midpoint 1: the whole segment is the first half
        {1.0f, 0, 1.0f, 1.0f},   // ... stepping to the second value at the point
        {0.5f, 1, 0.0f, 0.2f},
        {0.5f, 1, 0.25f, 0.375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mid " << c.mid << " smooth " << c.smooth << " x " << c.x);
        EXPECT_NEAR(Red(Ramp(0.2f, 1.0f, c.mid, c.smooth), c.x), c.expected, 1e-6);
    }
}

TEST(GradientModel, PointsOutsideAndOnePointLists)
{
    CPVGradient g;
    g.m_rSmooth = 0;
    AddColour(g, 0.25f, 0.5f, 0.5f, 0.5f);
    AddAlpha(g, 0.9f, 0.3f);
    // One point: its value everywhere.
    for (float x : {0.0f, 0.25f, 1.0f}) {
        EXPECT_FLOAT_EQ(Red(g, x), 0.5f);
        EXPECT_FLOAT_EQ(g.PointAt(x, 0).m_rAlpha, 0.3f);
    }
    AddColour(g, 0.75f, 1, 1, 1);
    EXPECT_FLOAT_EQ(Red(g, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(Red(g, 0.9f), 1.0f);
    // Reversing reads the gradient at 1 - x, so 0.25 gives the value at 0.75 and 0.4 the one at
    // 0.6.
    EXPECT_FLOAT_EQ(Red(g, 0.25f, 1), Red(g, 0.75f));
    EXPECT_FLOAT_EQ(Red(g, 0.4f, 1), Red(g, 0.6f));
}

TEST(GradientModel, ZeroOpacityGivesTransparentBlack)
{
    CPVGradient g;
    AddColour(g, 0, 1, 1, 1);
    AddAlpha(g, 0, 1);
    AddAlpha(g, 0.5f, 0);
    AddAlpha(g, 1, 1);
    // The only colour point is white, so the zeros in red, green and blue come from the opacity of
    // 0 at this place and not from the colour list.
    const CGradientManager::SColour c = g.PointAt(0.5f, 0);
    EXPECT_EQ(c.m_rRed + c.m_rGreen + c.m_rBlue + c.m_rAlpha, 0.0f);
    EXPECT_GT(g.PointAt(0.6f, 0).m_rAlpha, 0.0f);
}

TEST(GradientModel, EqualPositionsMakeAHardStep)
{
    CPVGradient g;
    g.m_rSmooth = 0;
    AddColour(g, 0, 0, 0, 0);
    AddColour(g, 0.5f, 0.4f, 0.4f, 0.4f);
    AddColour(g, 0.5f, 1, 1, 1);
    AddColour(g, 1, 1, 1, 1);
    // Both values are read back from the list, so the test holds whichever of the two equal points
    // is stored first. Just before 0.5 the earlier one counts, at 0.5 itself the later one.
    const float first = g.m_aColourPoints[1].m_aColour[0], second = g.m_aColourPoints[2].m_aColour[0];
    EXPECT_NEAR(Red(g, 0.4999f), first, 1e-3);
    EXPECT_FLOAT_EQ(Red(g, 0.5f), second);
}

TEST(GradientModel, MovesAndDeletesByID)
{
    CPVGradient g;
    AddColour(g, 0.1f, 1, 0, 0, 0.5f, 0, 7);
    AddColour(g, 0.5f, 0, 1, 0, 0.5f, 0, 8);
    AddAlpha(g, 0.3f, 1, 0.5f, 9);
    // Point 7 passes point 8 on its way from 0.1 to 0.9, so the list is put in order again and its
    // index goes from 0 to 1. The ID stays with the point, the index does not.
    EXPECT_EQ(g.MoveGradientPointWithID(7, 0.9f), kErrNone);
    ASSERT_EQ(g.ColourPointIndexWithID(7), 1);
    EXPECT_EQ(g.m_aColourPoints[1].m_aColour[0], 1.0f);
    // A position beyond the end is held at 1 and still counts as a success.
    EXPECT_EQ(g.MoveGradientPointWithID(7, 4.0f), kErrNone);
    EXPECT_EQ(g.m_aColourPoints[1].m_rPosition, 1.0f);
    EXPECT_EQ(g.PointWithID(9), g.AlphaPointWithID(9));
    EXPECT_EQ(g.ColourPointWithID(9), nullptr);
    // No point has ID 3, and 9 is an opacity point, which these two calls do not take. Both are
    // answered with kErrHandled and change nothing.
    for (uint32_t unknown : {3u, 9u}) {
        EXPECT_EQ(g.MoveGradientPointWithID(unknown, 0.2f), kErrHandled);
        EXPECT_EQ(g.DeleteGradientPointWithID(unknown), kErrHandled);
    }
    EXPECT_EQ(g.DeleteAlphaPointWithID(8), kErrHandled);
    EXPECT_EQ(g.m_aColourPoints.GetSize(), 2);
    EXPECT_EQ(g.DeleteAlphaPointWithID(9), kErrNone);
    EXPECT_EQ(g.m_aAlphaPoints.GetSize(), 0);
    // Renumbering starts at 0: the two points left get 0 and 1, and the seed shared by all
    // gradients ends at 2.
    g.SetUniqueIDs();
    EXPECT_EQ(g.m_aColourPoints[1].m_nUniqueID, 1u);
    EXPECT_EQ(CPVGradient::m_nUniqueIDSeed, 2u);
}

TEST(GradientModel, RenderProxyDrawsOverTheChecker)
{
    CPVGradient g;
    AddColour(g, 0, 0, 0, 0);
    AddAlpha(g, 0, 0.5f);
    CImage image;
    ASSERT_EQ(image.Create(230, 40), kErrNone);
    {
        CImNav nav(&image);
        ASSERT_EQ(g.RenderProxy(nav, 0, 1, 0), kErrNone);
        // Alpha 128: w = (128 * 0x40807F) >> 22 = 129.
        const uint32_t light = 0xF0 - ((0xF0 * 129 + 127) >> 8), dark = 0xC0 - ((0xC0 * 129 + 127) >> 8);
        // Black at weight 129 leaves 240 - 121 = 119 of the light squares and 192 - 97 = 95 of the
        // dark ones. The factor 0x010101 puts that grey in all three channels. Four pixels along
        // the tone has changed, and four further down it has changed back.
        EXPECT_EQ(nav.Row(0)[0].m_nValue, 0xFF000000u | dark * 0x010101u);
        EXPECT_EQ(nav.Row(0)[4].m_nValue, 0xFF000000u | light * 0x010101u);
        EXPECT_EQ(nav.Row(4)[4].m_nValue, 0xFF000000u | dark * 0x010101u);
    }
    // Rows repeat the samples across; down the rows with horizontal 0.
    CPVGradient ramp;
    // Without opacity points the ramp is opaque, so nothing of the checker shows and the end
    // pixels are pure black and white.
    AddColour(ramp, 0, 0, 0, 0);
    AddColour(ramp, 1, 1, 1, 1);
    for (int horizontal : {1, 0}) {
        CImNav nav(&image);
        ASSERT_EQ(ramp.RenderProxy(nav, 0, horizontal, 0), kErrNone);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 230; ++x)
                ASSERT_EQ(nav.Row(y)[x], horizontal ? nav.Row(0)[x] : nav.Row(y)[0]) << x << "," << y;
        EXPECT_EQ(nav.Row(0)[horizontal ? 229 : 0].m_nValue, horizontal ? 0xFFFFFFFFu : 0xFF000000u);
        EXPECT_EQ(nav.Row(39)[0].m_nValue, horizontal ? 0xFF000000u : 0xFFFFFFFFu);
    }
    CImage empty;
    // The image was never created, so there are no pixels to draw on and RenderProxy must say so.
    CImNav unlocked(&empty);
    EXPECT_EQ(g.RenderProxy(unlocked, 0, 1, 0), kErrInvalidObject);
}
