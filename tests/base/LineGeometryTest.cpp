#include <gtest/gtest.h>

#include <cmath>

#include "base/gCGeometry.h"

namespace {

constexpr float kNo = CLine::kNoAnswer;

struct IntersectCase {
    gCRPoint a1, a2, b1, b2;
    gCRPoint expected;
};

TEST(LineGeometryTest, SegmentIntersections)
{
    const IntersectCase cases[] = {
        {{0, 0}, {4, 4}, {0, 4}, {4, 0}, {2, 2}},         // plain crossing
        {{0, 0}, {2, 0}, {2, 0}, {2, 3}, {2, 0}},         // shared end point only
        {{0, 0}, {4, 0}, {2, 0}, {6, 0}, {kNo, kNo}},     // collinear overlap
        {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {kNo, kNo}},     // boxes apart
        {{0, 0}, {4, 0}, {0, 1}, {4, 1}, {kNo, kNo}},     // parallel
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, {kNo, kNo}},    // would cross beyond a's end
        {{0, 0}, {2, 2}, {2, 2}, {4, 0}, {2, 2}},         // boxes touch at x = 2 and y = 2
    };
    for (const auto& c : cases) {
        const gCRPoint p = CLine::LineSegmentIntersection(c.a1, c.a2, c.b1, c.b2);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST(LineGeometryTest, LineIntersectionsExtendTheLines)
{
    const gCRPoint p = CLine::LineIntersection({0, 0}, {1, 1}, {4, 0}, {3, 1});
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 2);
    const gCRPoint q = CLine::LineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2});
    EXPECT_EQ(q.x, kNo);
    EXPECT_EQ(q.y, kNo);
}

TEST(LineGeometryTest, XAtAGivenY)
{
    EXPECT_FLOAT_EQ(CLine::YIntersection({0, 0}, {4, 8}, 2), 1);
    EXPECT_FLOAT_EQ(CLine::YIntersection({0, 0}, {4, 8}, 8), 4);  // end point's y
    EXPECT_EQ(CLine::YIntersection({0, 0}, {4, 8}, 9), kNo);       // outside the segment
    EXPECT_EQ(CLine::YIntersection({0, 3}, {4, 3}, 3), kNo);       // horizontal
    EXPECT_FLOAT_EQ(CLine::YIntersectionExtrapolate({0, 0}, {4, 8}, 16), 8);
    EXPECT_EQ(CLine::YIntersectionExtrapolate({0, 3}, {4, 3}, 3), kNo);
}

struct DistanceCase {
    gCRPoint a, b, p;
    float line, lineSq, segment, segmentSq;
};

TEST(LineGeometryTest, DistancesToLinesAndSegments)
{
    const DistanceCase cases[] = {
        // Above a horizontal line (y grows down): the line distance is
        // positive where the segment's side value is negative.
        {{0, 0}, {4, 0}, {2, -3}, 3, 9, -3, 9},
        {{0, 0}, {4, 0}, {2, 3}, -3, 9, 3, 9},
        // Beyond the end b: the nearer end, signed by the side.
        {{0, 0}, {4, 0}, {7, 4}, -4, 16, 5, 25},
        {{0, 0}, {4, 0}, {-3, -4}, 4, 16, -5, 25},
        // Degenerate line: distances to a, unsigned.
        {{1, 1}, {1, 1}, {4, 5}, 5, 25, 5, 25},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CLine::DistanceToLine(c.a, c.b, c.p), c.line);
        EXPECT_FLOAT_EQ(CLine::DistanceToLineSq(c.a, c.b, c.p), c.lineSq);
        EXPECT_FLOAT_EQ(CLine::DistanceToLineAbs(c.a, c.b, c.p), std::fabs(c.line));
        EXPECT_FLOAT_EQ(CLine::DistanceToLineSegment(c.a, c.b, c.p), c.segment);
        EXPECT_FLOAT_EQ(CLine::DistanceToLineSegmentSq(c.a, c.b, c.p), c.segmentSq);
        EXPECT_FLOAT_EQ(CLine::DistanceToLineSegmentAbs(c.a, c.b, c.p), std::fabs(c.segment));
    }
}

TEST(LineGeometryTest, FootOfThePerpendicular)
{
    const gCRPoint f = CLine::PointOnLinePerpendicular({0, 0}, {4, 4}, {0, 4});
    EXPECT_FLOAT_EQ(f.x, 2);
    EXPECT_FLOAT_EQ(f.y, 2);
    const gCRPoint g = CLine::PointOnLinePerpendicular({3, 1}, {3, 1}, {9, 9});
    EXPECT_FLOAT_EQ(g.x, 3);
    EXPECT_FLOAT_EQ(g.y, 1);
}

} // namespace
