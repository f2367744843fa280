#include "StrokeFixture.h"
#include "tools/StrokeMaths.h"
#include <cmath>

using SegmentsTest = StrokeTest;

namespace {

// A stroke point on the x axis with the given pressure.
CToolBase::CStrokePoint OnAxis(float x, float pressure = 1.0f)
{
    CToolBase::CStrokePoint p;
    p.x = x;
    p.pressure = pressure;
    return p;
}

// A segment from (0, 0) to (4, 0) heading along x, with a start edge 10 wide.
void StraightSegment(CStrokeTestTool& tool)
{
    tool.m_ptSegStart = OnAxis(0);
    tool.m_ptSegEnd = OnAxis(4);
    tool.m_ptStartDir = tool.m_ptEndDir = {1, 0};
    tool.m_ptStartPerp = tool.m_ptEndPerp = {0, 1};
    tool.m_aStartEdge[0] = {0, -5};
    tool.m_aStartEdge[1] = {0, 5};
}

} // namespace

TEST_F(SegmentsTest, StartStubReachesBackByHalfTheMeanWidth)
{
    CStrokeTestTool& tool = *m_pTool;
    StraightSegment(tool);
    gCRect rect;
    ASSERT_EQ(tool.StrokeStart(&m_Navs, rect), kErrNone);
    ASSERT_EQ(tool.m_aSeen.size(), 1u);
    const auto& seen = tool.m_aSeen[0];
    EXPECT_EQ(seen.kind, CToolBase::kSegStart);
    EXPECT_FLOAT_EQ(seen.start[0].x, -1.0f);  // 4 - 5 along the direction
    EXPECT_FLOAT_EQ(seen.start[0].y, -5.0f);
    EXPECT_FLOAT_EQ(seen.end[1].x, 4.0f);
    EXPECT_FLOAT_EQ(seen.end[1].y, 5.0f);
    // m = 5: the noise moves on by round(5 + 5.5) = 11, halves away from zero.
    EXPECT_EQ(tool.SmoothNoiseX(), 11u);
}

TEST_F(SegmentsTest, StraightSegmentIsOnePiece)
{
    CStrokeTestTool& tool = *m_pTool;
    StraightSegment(tool);
    tool.m_ptSegEnd.pressure = 0.5f;
    gCRect rect;
    ASSERT_EQ(tool.StrokeMain(&m_Navs, rect, 0, 1), kErrNone);
    ASSERT_EQ(tool.m_aSeen.size(), 1u);
    EXPECT_EQ(tool.m_aSeen[0].kind, CToolBase::kSegMain);
    // round(0.5 x 20 + 5.5) = 16.
    EXPECT_EQ(tool.SmoothNoiseX(), 16u);
}

TEST_F(SegmentsTest, TurningSegmentIsSplitIntoPieces)
{
    CStrokeTestTool& tool = *m_pTool;
    StraightSegment(tool);
    tool.m_ptEndDir = {0, 1};
    tool.m_ptEndPerp = {-1, 0};
    gCRect rect;
    ASSERT_EQ(tool.StrokeMain(&m_Navs, rect, 0, 1), kErrNone);
    // A quarter turn with h = 5 and advance 1: n = round((pi/2 x 5 + 1) / 0.75) = 12.
    ASSERT_EQ(tool.m_aSeen.size(), 12u);
    for (const auto& seen : tool.m_aSeen)
        EXPECT_EQ(seen.kind, CToolBase::kSegMain);
    const auto& last = tool.m_aSeen.back();
    EXPECT_FLOAT_EQ(last.endPoint.x, 4.0f);
    EXPECT_FLOAT_EQ(last.end[0].x, 9.0f);
    EXPECT_FLOAT_EQ(last.end[1].x, -1.0f);
    // Each piece starts where the one before it ended.
    for (size_t i = 1; i < tool.m_aSeen.size(); ++i) {
        EXPECT_FLOAT_EQ(tool.m_aSeen[i].start[0].x, tool.m_aSeen[i - 1].end[0].x);
        EXPECT_FLOAT_EQ(tool.m_aSeen[i].start[0].y, tool.m_aSeen[i - 1].end[0].y);
    }
}

TEST_F(SegmentsTest, CornerIsTwoStubsWithTheSidesSwapped)
{
    CStrokeTestTool& tool = *m_pTool;
    StraightSegment(tool);
    tool.m_ptSegEnd.corner = 1;
    tool.m_ptEndDir = {-1, 0};
    tool.m_ptEndPerp = {0, -1};
    gCRect rect;
    ASSERT_EQ(tool.StrokeMain(&m_Navs, rect, 0, 1), kErrNone);
    ASSERT_EQ(tool.m_aSeen.size(), 2u);
    const auto& first = tool.m_aSeen[0];
    const auto& second = tool.m_aSeen[1];
    EXPECT_EQ(first.kind, CToolBase::kSegCornerFirst);
    EXPECT_EQ(second.kind, CToolBase::kSegCornerSecond);
    EXPECT_NE(first.reversed, second.reversed);
    // The first pushes the old edge on by h; the second reaches back by h from the new end.
    EXPECT_FLOAT_EQ(first.end[0].x, 5.0f);
    EXPECT_FLOAT_EQ(second.end[0].x, 4.0f);
    EXPECT_FLOAT_EQ(second.start[0].x, 9.0f);
}

TEST_F(SegmentsTest, EndCapIsNarrowerAndReachesPastTheLastPoint)
{
    struct SCase { int32_t type; float reach; };
    for (const SCase k : {SCase{4911, 0.5f}, SCase{4900, 0.7f}}) {
        CStrokeTestTool tool(k.type);
        StraightSegment(tool);
        tool.m_nSegmentIndex = 3;
        gCRect rect;
        ASSERT_EQ(tool.StrokeEnd(&m_Navs, rect), kErrNone);
        ASSERT_EQ(tool.m_aSeen.size(), 1u);
        const auto& cap = tool.m_aSeen[0];
        EXPECT_EQ(cap.kind, CToolBase::kSegEndCap);
        EXPECT_FLOAT_EQ(cap.end[0].x, 4.0f + 5.0f * k.reach);
        EXPECT_FLOAT_EQ(cap.end[0].y, -5.0f * k.reach);
        EXPECT_FLOAT_EQ(cap.end[1].y, 5.0f * k.reach);
        EXPECT_EQ(tool.SmoothNoiseX(), 500u);
    }
}

TEST_F(SegmentsTest, SingleDabIsASquareAtTheMaximumPressure)
{
    CStrokeTestTool& tool = *m_pTool;
    StraightSegment(tool);
    tool.m_nSegmentIndex = 0;
    tool.m_rMaxPressure = 0.8f;
    gCRect rect;
    ASSERT_EQ(tool.StrokeEnd(&m_Navs, rect), kErrNone);
    ASSERT_EQ(tool.m_aSeen.size(), 1u);
    const auto& dab = tool.m_aSeen[0];
    EXPECT_EQ(dab.kind, CToolBase::kSegSingleDab);
    EXPECT_FLOAT_EQ(dab.endPoint.pressure, 0.8f);
    // An upright stylus stroking along x turns the dab with the stroke: the
    // end edge runs across y at x + 5, the start edge at x - 5.
    EXPECT_NEAR(dab.end[0].x, 9.0f, 1e-4f);
    EXPECT_NEAR(dab.end[1].x, 9.0f, 1e-4f);
    EXPECT_NEAR(dab.end[0].y, 5.0f, 1e-4f);
    EXPECT_NEAR(dab.end[1].y, -5.0f, 1e-4f);
    EXPECT_NEAR(dab.start[0].x, -1.0f, 1e-4f);
    EXPECT_NEAR(dab.start[0].y, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(tool.m_rStrokeLength, 10000.0f);
}

TEST_F(SegmentsTest, RenderErrorIsReturnedAndTheLengthKept)
{
    CStrokeTestTool& tool = *m_pTool;
    StraightSegment(tool);
    tool.m_rStrokeLength = 7.0f;
    tool.m_nFailWith = kErrOutOfMemory;
    gCRect rect;
    EXPECT_EQ(tool.StrokeMain(&m_Navs, rect, 0, 1), kErrOutOfMemory);
    EXPECT_EQ(tool.SmoothNoiseX(), 0u);
    EXPECT_FLOAT_EQ(tool.m_rStrokeLength, 7.0f);
}
