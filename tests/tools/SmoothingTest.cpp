/*
 * Checks how pen samples become evenly spaced stroke points, and how points already kept are
 * softened. Samples go into the tool's pending list, GenSmoothPoint is called until it returns 0,
 * and each new point is read from m_aQueue[2]. The spacing follows the tool's advance and the
 * canvas zoom; a continuous tool held still goes by the time since its emit timer was started.
 * SmoothArray is separate and changes m_aKept in place. The turn of the symmetry copies lives in
 * static members of CToolBase, so it is shared between tools.
 */
#include "StrokeFixture.h"
#include "tools/StrokeMaths.h"
#include <cmath>

namespace {

CToolBase::CStrokePoint At(float x, float y, float pressure = 1.0f)
{
    CToolBase::CStrokePoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    return p;
}

void Pend(CStrokeTestTool& tool, std::initializer_list<CToolBase::CStrokePoint> points)
{
    tool.m_aPending.RemoveAll();
    for (const auto& p : points)
        tool.m_aPending.Add(p);
    // The position along the spline and the spacing carry over between calls, so they are cleared
    // along with the list.
    tool.m_rSplinePos = 0;
    tool.m_rSpacing = 0;
}

// The x of every point the smoothing emits from samples at x = 0, 1, ..., n - 1.
std::vector<float> EmittedAlongLine(CStrokeTestTool& tool, CCanvas* canvas, int n)
{
    tool.m_aPending.RemoveAll();
    for (int i = 0; i < n; ++i)
        tool.m_aPending.Add(At(float(i), 0));
    std::vector<float> xs;
    // Ends when too few samples are left for another point, so the last samples of the line yield
    // none of their own.
    while (tool.GenSmoothPoint(canvas))
        xs.push_back(tool.m_aQueue[2].x);
    return xs;
}

} // namespace

using SmoothingTest = StrokeTest;

// The coefficients are those of twice the curve, so d is 2 * P1 and At halves the sum. In the last
// case x at 1 is (-4 + 6 + 4 + 4) / 2 = 5, which is P2.
TEST(CatmullRom, CoefficientsAndEnds)
{
    struct SCase { gCRPoint A, P1, P2, B, a, b, c, d; };
    const SCase cases[] = {
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 0}},
        {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {0, 0}, {0, -1}, {2, 1}, {2, 2}},
        {{1, 1}, {2, 3}, {5, 4}, {6, 8}, {-4, 4}, {6, -5}, {4, 3}, {4, 6}},
    };
    for (const SCase& k : cases) {
        const CCatmullRom s = CCatmullRom::Through(k.A, k.P1, k.P2, k.B);
        EXPECT_FLOAT_EQ(s.a.x, k.a.x);
        EXPECT_FLOAT_EQ(s.a.y, k.a.y);
        EXPECT_FLOAT_EQ(s.b.x, k.b.x);
        EXPECT_FLOAT_EQ(s.b.y, k.b.y);
        EXPECT_FLOAT_EQ(s.c.x, k.c.x);
        EXPECT_FLOAT_EQ(s.c.y, k.c.y);
        EXPECT_FLOAT_EQ(s.d.x, k.d.x);
        EXPECT_FLOAT_EQ(s.d.y, k.d.y);
        EXPECT_FLOAT_EQ(s.At(0).x, k.P1.x);
        EXPECT_FLOAT_EQ(s.At(0).y, k.P1.y);
        EXPECT_FLOAT_EQ(s.At(1).x, k.P2.x);
        EXPECT_FLOAT_EQ(s.At(1).y, k.P2.y);
    }
}

// The sign of the dot product of the two steps separates the cases: (1, 0) with (0, 1) gives 0 and
// is no corner, with (-0.5, 1) it gives -0.5 and is one.
TEST(Smoothing, CornerWhenThePathTurnsBackPastARightAngle)
{
    struct SCase { CToolBase::CStrokePoint q0, q1, q2; int corner; };
    const SCase cases[] = {
        {At(0, 0), At(1, 0), At(2, 0), 0},       // straight on
        {At(0, 0), At(1, 0), At(1, 1), 0},       // exactly a right angle
        {At(0, 0), At(1, 0), At(0.5f, 1), 1},    // turns back
        {At(0, 0), At(1, 0), At(0, 0), 1},       // straight back
        {At(0, 0), At(0.005f, 0), At(0, 0), 0},  // too short to judge
    };
    for (const SCase& k : cases)
        EXPECT_EQ(CStrokeTestTool::IsCorner(k.q0, k.q1, k.q2, 1), k.corner) << k.q2.x << "," << k.q2.y;
}

// A spline span needs a sample on either side of its two ends, hence four.
TEST(Smoothing, FewerThanFourPendingGiveNoPoint)
{
    CStrokeTestTool tool;
    Pend(tool, {At(0, 0), At(5, 0), At(10, 0)});
    EXPECT_EQ(tool.GenSmoothPoint(nullptr), 0);
}

// Without any distance covered, a tool that spaces by distance has nowhere to put a point; compare
// the continuous tool below.
TEST(Smoothing, EqualSamplesGiveNoPointToASpacedTool)
{
    CStrokeTestTool tool;
    Pend(tool, {At(3, 3), At(3, 3), At(3, 3), At(3, 3), At(3, 3)});
    EXPECT_EQ(tool.GenSmoothPoint(nullptr), 0);
}

TEST(Smoothing, PointsAreSpacedByTheAdvance)
{
    CStrokeTestTool tool;
    tool.m_rAdvance = 2.0f;
    const std::vector<float> xs = EmittedAlongLine(tool, nullptr, 12);
    ASSERT_GE(xs.size(), 3u);
    // The first point lies one full advance past the first sample, not on it.
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], 2.0f * float(i + 1), 1e-4f);
}

TEST_F(SmoothingTest, ZoomShrinksTheSpacingDownToAFloor)
{
    struct SCase { int32_t type; float zoom, advance, expected; };
    // Advance 1 at zoom 4 would give 0.25 and is raised to 0.5; for oil, 2 / 4 = 0.5 is raised to
    // 1.1. Zoom 0.5 would double the spacing to 4, but zooming out has no effect.
    const SCase cases[] = {
        {4911, 2.0f, 2.0f, 1.0f},   // advance / zoom
        {4911, 4.0f, 1.0f, 0.5f},   // floor 0.5
        {4900, 4.0f, 2.0f, 1.1f},   // oil: floor 1.1
        {4905, 8.0f, 2.0f, 1.1f},   // palette knife: floor 1.1
        {4911, 0.5f, 2.0f, 2.0f},   // zoomed out: unchanged
    };
    for (const SCase& k : cases) {
        CStrokeTestTool tool(k.type);
        tool.m_rAdvance = k.advance;
        m_Canvas.SetScale(k.zoom, 0);
        const std::vector<float> xs = EmittedAlongLine(tool, &m_Canvas, 12);
        // Away from the first span, where the spline bends towards the start.
        size_t i = 0;
        while (i < xs.size() && xs[i] < 2.0f)
            ++i;
        // Two points past the first span are needed before their distance can be read.
        ASSERT_LT(i + 1, xs.size()) << k.type << " at " << k.zoom;
        EXPECT_NEAR(xs[i + 1] - xs[i], k.expected, 1e-4f) << k.type << " at " << k.zoom;
    }
}

// Two points are too few even for amount 4, and amount 0.49 is too little even for three points.
TEST(Smoothing, SmoothArrayLeavesFewOrLightlySmoothedPointsAlone)
{
    CStrokeTestTool tool;
    tool.m_aKept.Add(CToolBase::CStrokePoint(At(0, 0)).ToTablet());
    tool.m_aKept.Add(At(1, 1).ToTablet());
    EXPECT_EQ(tool.SmoothArray(4.0f), 0);
    tool.m_aKept.Add(At(2, 0).ToTablet());
    EXPECT_EQ(tool.SmoothArray(0.49f), 0);
    EXPECT_FLOAT_EQ(tool.m_aKept[1].y, 1.0f);
}

// An end point stands in for its own missing neighbour: x of the first is (0 + 0 + 1) / 4 = 0.25.
// The pass reads the old values, since the last y is (1 + 0 + 0) / 4 = 0.25 and not 0.125.
TEST(Smoothing, SmoothArrayPullsEachPointTowardsItsNeighbours)
{
    CStrokeTestTool tool;
    for (const auto& p : {At(0, 0), At(1, 1), At(2, 0)})
        tool.m_aKept.Add(p.ToTablet());
    // Amount 1: stride 2 with weight 0, then one pass of (prev + 2 v + next) / 4.
    ASSERT_EQ(tool.SmoothArray(1.0f), 1);
    EXPECT_FLOAT_EQ(tool.m_aKept[0].x, 0.25f);
    EXPECT_FLOAT_EQ(tool.m_aKept[0].y, 0.25f);
    EXPECT_FLOAT_EQ(tool.m_aKept[1].x, 1.0f);
    EXPECT_FLOAT_EQ(tool.m_aKept[1].y, 0.5f);
    EXPECT_FLOAT_EQ(tool.m_aKept[2].x, 1.75f);
    EXPECT_FLOAT_EQ(tool.m_aKept[2].y, 0.25f);
}

namespace {

// A continuous-flow tool held still at one spot.
void HoldStill(CStrokeTestTool& tool)
{
    tool.m_fContinuous = 1;
    Pend(tool, {At(5, 5), At(5, 5), At(5, 5), At(5, 5), At(5, 5), At(5, 5)});
    // The wait is measured from here, so the tests advance the clock only after this call.
    tool.m_timEmit.StartTimer();
}

} // namespace

// The wait must exceed three milliseconds: exactly 3 gives nothing, 4 gives a point.
TEST_F(SmoothingTest, HeldStillContinuousFlowGetsAPointAfterThreeMilliseconds)
{
    struct SCase { int64_t waitMs; int point; };
    for (const SCase k : {SCase{3, 0}, SCase{4, 1}}) {
        CStrokeTestTool tool;
        HoldStill(tool);
        m_Clock.Advance(k.waitMs * 1000);
        EXPECT_EQ(tool.GenSmoothPoint(&m_Canvas), k.point) << k.waitMs;
    }
}

TEST_F(SmoothingTest, SymmetryCopiesTakeTurnsAtStandingStillPoints)
{
    CToolBase::m_nMultiToolCount = 2;
    CToolBase::m_nMultiToolDabSeqIndex = 0;
    struct SCase { int32_t copy; int point; int32_t nextIndex; };
    // Copy 1 asks while it is copy 0's turn and gets nothing, and the index stays. Copy 0 then
    // emits and passes the turn on, and after copy 1 the index wraps from 1 to 0.
    for (const SCase k : {SCase{1, 0, 0}, SCase{0, 1, 1}, SCase{1, 1, 0}}) {
        CStrokeTestTool tool;
        tool.m_nSymmetryCopy = k.copy;
        HoldStill(tool);
        // Five milliseconds is past the wait, so the turn alone decides.
        m_Clock.Advance(5000);
        EXPECT_EQ(tool.GenSmoothPoint(&m_Canvas), k.point) << "copy " << k.copy;
        EXPECT_EQ(CToolBase::m_nMultiToolDabSeqIndex, k.nextIndex) << "copy " << k.copy;
    }
    // The index is static and outlives the test, so it is put back even if an expectation above
    // failed.
    CToolBase::m_nMultiToolDabSeqIndex = 0;
}
