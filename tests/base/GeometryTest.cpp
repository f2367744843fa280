/*
 * Checks rectangle subtraction, fitting, rotation and distance, and the memory layout of a line,
 * against results worked out by hand. Integer and float rectangles are run through the same
 * operations where rounding makes them differ. The Edges helpers turn a rectangle into a vector so
 * that one comparison covers its four sides, while rotated corners are compared with a small
 * tolerance because sine and cosine are inexact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "base/gCGeometry.h"
#include "base/gMaths.h"

namespace {

std::vector<int> Edges(const gCRect& r) { return {r.left, r.top, r.right, r.bottom}; }
std::vector<float> Edges(const gCRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Both arrays must hold four points. Corners are compared index by index, so the right points in
// another order fail.
void ExpectCorners(const gCRPoint* got, const gCRPoint* want)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "corner " << i;
    }
}

constexpr float kPi = std::numbers::pi_v<float>;

} // namespace

TEST(gCRect, DifferenceCoversTheRestWithoutOverlap)
{
    const gCRect a{0, 0, 10, 10};
    struct Case {
        // The pieces come in a fixed order: the bands above and below b at full width, then the
        // parts left and right of it, only as high as b. For the hole, the side pieces run from y
        // = 2 to 8, which keeps them off the bands.
        gCRect b;
        std::vector<std::vector<int>> pieces;
    } cases[] = {
        {{20, 20, 30, 30}, {{0, 0, 10, 10}}},                                          // disjoint
        {{10, 0, 20, 10}, {{0, 0, 10, 10}}},                                           // only touching
        {{5, 0, 15, 10}, {{0, 0, 5, 10}}},                                             // right half cut
        {{2, 2, 8, 8}, {{0, 0, 10, 2}, {0, 8, 10, 10}, {0, 2, 2, 8}, {8, 2, 10, 8}}}, // hole
        {{-5, -5, 15, 15}, {}},                                                        // enclosed
        {{0, 0, 10, 10}, {}},                                                          // same
        {{-5, 5, 15, 15}, {{0, 0, 10, 5}}},                                            // bottom band gone
    };
    for (const Case& c : cases) {
        // Difference writes up to four pieces, so the array needs room for four whatever the
        // input.
        gCRect out[4];
        int n = gCRect::Difference(a, c.b, out);
        // This has to stop the test on a mismatch, since the loop below indexes both lists by n.
        ASSERT_EQ(n, int(c.pieces.size())) << Edges(c.b)[0];
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(Edges(out[i]), c.pieces[i]);
    }
    gCRRect outR[4];
    ASSERT_EQ(gCRRect::Difference({0, 0, 10, 10}, {2.5f, 2, 8, 8}, outR), 4);
    // The piece left of b keeps the fractional edge 2.5, which integer edges could not hold.
    EXPECT_EQ(Edges(outR[2]), (std::vector<float>{0, 2, 2.5f, 8}));
}

TEST(gCRect, FitInsideCentresOrShrinksKeepingAspect)
{
    struct Case {
        gCRect source, area;
        std::vector<int> want;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0, 100, 50}, {45, 20, 55, 30}},     // fits: centred, not enlarged
        {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}},  // width decides
        {{0, 0, 100, 200}, {10, 10, 110, 110}, {35, 10, 85, 110}}, // height decides
        {{0, 0, 3, 7}, {0, 0, 10, 10}, {3, 1, 6, 8}},            // halves truncate
        {{0, 0, 0, 20}, {0, 0, 10, 10}, {5, 0, 5, 10}},          // zero width shrinks to a line
        {{0, 0, 0, 20}, {0, 0, -5, 10}, {0, 5, -5, 5}},          // zero divisor, no trap
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edges(gCRect::FitInside(c.source, c.area)), c.want);
    // The float form keeps the halves: the margins (10 - 3) / 2 and (10 - 7) / 2 stay 3.5 and 1.5.
    EXPECT_EQ(Edges(gCRRect::FitInside({0, 0, 3, 7}, {0, 0, 10, 10})),
              (std::vector<float>{3.5f, 1.5f, 6.5f, 8.5f}));
}

TEST(gCRect, GetBoundsRotate)
{
    const gCRect rc{0, 0, 10, 20};
    // Without a given point the rectangle turns about its centre (5, 10). Its half sizes 5 and 10
    // change places, giving x from -5 to 15 and y from 5 to 15.
    EXPECT_EQ(Edges(rc.GetBoundsRotate(kPi / 2)), (std::vector<int>{-5, 5, 15, 15}));
    EXPECT_EQ(Edges(rc.GetBoundsRotate(kPi / 2, gCPoint{5, 10})), (std::vector<int>{-5, 5, 15, 15}));
    // A positive quarter turn about the origin takes (x, y) to (-y, x), so the corner (10, 20)
    // lands on (-20, 10).
    EXPECT_EQ(Edges(rc.GetBoundsRotate(kPi / 2, gCPoint{0, 0})), (std::vector<int>{-20, 0, 0, 10}));
    EXPECT_EQ(Edges(rc.GetBoundsRotate(0)), Edges(rc));
    EXPECT_EQ(Edges(rc.GetBoundsRotate(2 * kPi)), Edges(rc));
    // The integer centre rounds down: (-1 + 0) / 2 is -1.
    EXPECT_EQ(Edges(gCRect{-1, -1, 0, 0}.GetBoundsRotate(kPi)), (std::vector<int>{-2, -2, -1, -1}));

    gCRRect bounds = gCRRect{0, 0, 10, 20}.GetBoundsRotate(kPi / 2);
    EXPECT_NEAR(bounds.left, -5, 1e-3f);
    EXPECT_NEAR(bounds.top, 5, 1e-3f);
    EXPECT_NEAR(bounds.right, 15, 1e-3f);
    EXPECT_NEAR(bounds.bottom, 15, 1e-3f);
}

TEST(gCRect, RotateWritesCornersInOrderAndWrapsAngles)
{
    const gCRect rc{0, 0, 10, 20};
    gCRPoint got[4], other[4];
    rc.Rotate(0, got);
    const gCRPoint corners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    ExpectCorners(got, corners);

    rc.Rotate(kPi / 2, gCRPoint{0, 0}, got);
    // Each index follows its source corner and isn't sorted again after the turn: entry 1 is where
    // the top right corner (10, 0) went.
    const gCRPoint quarter[4] = {{0, 0}, {0, 10}, {-20, 10}, {-20, 0}};
    ExpectCorners(got, quarter);

    rc.Rotate(-kPi / 2, got);
    rc.Rotate(3 * kPi / 2, other);
    ExpectCorners(got, other);
    gCRRect{1.5f, 2, 7, 9}.Rotate(-kPi / 2, got);
    gCRRect{1.5f, 2, 7, 9}.Rotate(3 * kPi / 2, other);
    ExpectCorners(got, other);

    // An angle with no value must not index the table: it counts as 0.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        rc.Rotate(bad, got);
        ExpectCorners(got, corners);
        EXPECT_EQ(Edges(rc.GetBoundsRotate(bad)), Edges(rc));
    }
}

TEST(gCRect, DistanceToPoint)
{
    const gCRect rc{0, 0, 10, 20};
    struct Case {
        gCPoint p;
        float want;
    } cases[] = {
        {{5, -3}, 3}, {{5, 24}, 4},   // above, below
        {{-2, 8}, 2}, {{13, 8}, 3},   // left, right
        {{5, 6}, 6},                  // inside: nearer of top and bottom
        {{13, 24}, 5}, {{-3, -4}, 5}, // beyond a corner
        {{0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(rc.DistanceToPoint(c.p), c.want) << c.p.x << "," << c.p.y;
}

TEST(CLine, IsTwoFloatPointsStartThenEnd)
{
    CLine line{{1, 2}, {3, 4}};
    // Four floats with no padding. An added field or virtual function would stop the build here.
    static_assert(sizeof(CLine) == 16);
    EXPECT_EQ(line.m_ptStart.y, 2);
    EXPECT_EQ(line.m_ptEnd.x, 3);
}
