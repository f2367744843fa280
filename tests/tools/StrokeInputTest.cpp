/*
 * Drives the stroke tool with down, move and up samples and checks how they become segments. One
 * group looks at the pending samples before painting: their pressure, spacing, timing, number and
 * corner marks. Another reads the kinds and pressures of the segments that reached the renderer,
 * and a third follows what happens at the end of a stroke: the smoothing repaint, the transit and
 * the random state. Loops over cases start a new stroke with Down or replace the tool, because
 * pending samples and noted segments belong to the tool and would otherwise carry over.
 */
#include "StrokeFixture.h"
#include "framework/CAppMac.h"
#include <algorithm>

using StrokeInputTest = StrokeTest;

TEST_F(StrokeInputTest, TapIsOneDabAtTheMaximumPressure)
{
    ASSERT_EQ(Down(20, 20, 0.3f), kErrNone);
    ASSERT_EQ(Move(20, 20, 0.8f), kErrNone);
    ASSERT_EQ(Up(20, 20, 0.5f), kErrNone);
    ASSERT_EQ(Kinds(), std::vector<int32_t>{CToolBase::kSegSingleDab});
    // The pressures were 0.3, 0.8 and 0.5; the dab takes the highest, not the first or the last.
    EXPECT_FLOAT_EQ(m_pTool->m_aSeen[0].endPoint.pressure, 0.8f);
}

TEST_F(StrokeInputTest, StrokeNeverStartsWeakerThanItsStrongestEarlyPressure)
{
    ASSERT_EQ(Down(0, 0, 0.2f), kErrNone);
    ASSERT_EQ(Move(4, 0, 0.9f), kErrNone);
    ASSERT_EQ(Move(8, 0, 0.4f), kErrNone);
    // The samples are compared while the segment index is still 0. The first sample's 0.2 and the
    // last one's 0.4 must both have been raised to 0.9 by then.
    ASSERT_EQ(m_pTool->m_nSegmentIndex, 0);
    for (int i = 0; i < m_pTool->m_aPending.GetSize(); ++i)
        EXPECT_FLOAT_EQ(m_pTool->m_aPending[i].pressure, 0.9f);
    for (const auto& q : m_pTool->m_aQueue)
        EXPECT_FLOAT_EQ(q.pressure, 0.9f);
}

TEST_F(StrokeInputTest, SampleExactlyOneOverZoomAwayIsNotAppended)
{
    struct SCase { float zoom, x; int appended; };
    // The sample is first averaged with the current one, so x = 2 lands 1 away.
    const SCase cases[] = {{1, 2, 0}, {1, 2.2f, 1}, {4, 1, 0}, {4, 1.1f, 1}, {0.5f, 2.8f, 0}, {0.5f, 2.9f, 1}};
    for (const SCase& k : cases) {
        m_Canvas.SetScale(k.zoom, 0);
        // No Up ends the previous case, so this Down has to leave exactly one pending sample for
        // the count below to hold.
        ASSERT_EQ(Down(0, 0), kErrNone);
        ASSERT_EQ(Move(k.x, 0), kErrNone);
        EXPECT_EQ(m_pTool->m_aPending.GetSize(), 1 + k.appended) << k.zoom << " " << k.x;
    }
}

TEST_F(StrokeInputTest, LiveSamplesWaitForTheSamplingInterval)
{
    struct SCase { int live; int64_t waitMs; int appended; };
    // A live sample is still refused after 17 ms and taken after 18 ms, while a sample that is not
    // live is taken with no wait at all.
    const SCase cases[] = {{1, 0, 0}, {1, 17, 0}, {1, 18, 1}, {0, 0, 1}};
    for (const SCase& k : cases) {
        ASSERT_EQ(Down(0, 0), kErrNone);
        // The clock counts in microseconds.
        m_Clock.Advance(k.waitMs * 1000);
        ASSERT_EQ(Move(50, 50, 1.0f, k.live), kErrNone);
        EXPECT_EQ(m_pTool->m_aPending.GetSize(), 1 + k.appended) << k.live << " " << k.waitMs;
    }
}

TEST_F(StrokeInputTest, AtMostFortySamplesWait)
{
    // The watchdog has run out, so each move paints one segment and stops;
    // tiny spacing keeps the smoothing from using the samples up.
    m_pTool->m_rAdvance = 0.01f;
    CToolBase::m_fUseWatchdog = 1;
    // The timer has to start before the clock is moved on, so that the full 2 seconds count as
    // elapsed.
    CToolBase::m_timWatchdog.StartTimer();
    m_Clock.Advance(2000 * 1000);
    ASSERT_EQ(Down(0, 0), kErrNone);
    int most = 0;
    for (int i = 1; i <= 80; ++i) {
        ASSERT_EQ(Move(float(i * 3), float(i % 2)), kErrNone);
        most = std::max(most, m_pTool->m_aPending.GetSize());
    }
    // Equality checks both sides: 80 moves are enough to fill the list, and it never grew past the
    // limit.
    EXPECT_EQ(most, CToolBase::kMaxPending);
}

TEST_F(StrokeInputTest, TurningBackMarksACornerAtTheSampleAfterTheTurn)
{
    ASSERT_EQ(Down(0, 0), kErrNone);
    ASSERT_EQ(Move(8, 0), kErrNone);
    ASSERT_EQ(Move(16, 0), kErrNone);
    ASSERT_EQ(Move(0, 1), kErrNone);
    const int n = m_pTool->m_aPending.GetSize();
    // With three samples or more, both the newest one and the one before it exist and neither is
    // the stroke's first.
    ASSERT_GE(n, 3);
    EXPECT_EQ(m_pTool->m_aPending[n - 1].corner, 1);
    EXPECT_EQ(m_pTool->m_aPending[n - 2].corner, 0);
}

TEST_F(StrokeInputTest, StraightStrokeStartsWithAStubAndEndsWithACap)
{
    ASSERT_EQ(Down(2, 30), kErrNone);
    for (int x = 4; x <= 50; x += 2)
        ASSERT_EQ(Move(float(x), 30), kErrNone);
    ASSERT_EQ(Up(50, 30), kErrNone);
    const std::vector<int32_t> kinds = Kinds();
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), CToolBase::kSegStart);
    EXPECT_EQ(kinds.back(), CToolBase::kSegEndCap);
    // Writing the bound as i + 1 leaves out the end cap without subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < kinds.size(); ++i)
        EXPECT_EQ(kinds[i], CToolBase::kSegMain);
}

TEST_F(StrokeInputTest, StrokeThatTurnsBackPaintsCornerStubs)
{
    ASSERT_EQ(Down(2, 30), kErrNone);
    for (int x = 4; x <= 40; x += 2)
        ASSERT_EQ(Move(float(x), 30), kErrNone);
    for (int x = 38; x >= 10; x -= 2)
        ASSERT_EQ(Move(float(x), 31), kErrNone);
    ASSERT_EQ(Up(10, 31), kErrNone);
    const std::vector<int32_t> kinds = Kinds();
    const auto first = std::find(kinds.begin(), kinds.end(), CToolBase::kSegCornerFirst);
    ASSERT_NE(first, kinds.end());
    // Makes sure there is a segment after the first stub before it is dereferenced.
    ASSERT_NE(first + 1, kinds.end());
    EXPECT_EQ(*(first + 1), CToolBase::kSegCornerSecond);
}

TEST_F(StrokeInputTest, RenderErrorEndsTheStroke)
{
    ASSERT_EQ(Down(2, 30), kErrNone);
    // Set after Down, so the failure can first show in a move. It stays set, and Up must report
    // the same code instead of ending the stroke as a success.
    m_pTool->m_nFailWith = kErrOutOfMemory;
    int err = kErrNone;
    for (int x = 4; x <= 40 && err == kErrNone; x += 2)
        err = Move(float(x), 30);
    EXPECT_EQ(err, kErrOutOfMemory);
    EXPECT_EQ(Up(40, 30), kErrOutOfMemory);
}

TEST_F(StrokeInputTest, CompletedStrokeCountsAndReseedsTheRandomState)
{
    m_pTool->SetStrokeNum(6);
    ASSERT_EQ(Down(20, 20), kErrNone);
    // A value the reseed has to overwrite. Afterwards the first word is 0 and the second is the
    // new stroke number, 6 + 1 = 7.
    m_pTool->m_aRandom[0] = 123;
    ASSERT_EQ(Up(20, 20), kErrNone);
    EXPECT_EQ(m_pTool->StrokeNum(), 7);
    EXPECT_EQ(m_pTool->m_aRandom[0], 0u);
    EXPECT_EQ(m_pTool->m_aRandom[1], 7u);
}

TEST_F(StrokeInputTest, LockedLayerRefusesTheStroke)
{
    m_Layer.m_fLockAll = 1;
    // A refusal is not an error for the caller; it shows in the empty sample list and in the tool
    // not being busy.
    EXPECT_EQ(Down(20, 20), kErrNone);
    EXPECT_EQ(m_pTool->m_aPending.GetSize(), 0);
    EXPECT_EQ(m_pTool->m_fBusy, 0);
}

namespace {

// Paints a stroke of a few segments and counts the segments that only
// marked their area (the repaint's first pass).
int MarkOnlySegments(const CStrokeTestTool& tool)
{
    return int(std::count_if(tool.m_aSeen.begin(), tool.m_aSeen.end(),
                             [](const CStrokeTestTool::SSeen& s) { return s.invalidateOnly; }));
}

} // namespace

TEST_F(StrokeInputTest, SmoothingBelowTheThresholdNeverRepaints)
{
    // Smoothing x 20 is the amount; below 0.5 there is nothing to smooth either.
    struct SCase { float smoothing; int repaints; };
    // The amounts are 0.118, 0.4, 0.5 and 6, so 0.025 sits exactly on the threshold and already
    // repaints.
    for (const SCase k : {SCase{0.0059f, 0}, SCase{0.02f, 0}, SCase{0.025f, 1}, SCase{0.3f, 1}}) {
        m_pTool = std::make_unique<CStrokeTestTool>();
        m_pTool->SetSmoothStroke(k.smoothing);
        m_Undo.m_nRestores = 0;
        PaintWavyStroke();
        EXPECT_EQ(m_Undo.m_nRestores, k.repaints) << k.smoothing;
        // Segments that only mark their area must appear exactly when a repaint is expected, which
        // ties the restore count to a real second run through the renderer.
        EXPECT_EQ(MarkOnlySegments(*m_pTool) > 0, k.repaints == 1) << k.smoothing;
    }
}

TEST_F(StrokeInputTest, UnderSymmetryOnlyCopyOneRestoresAndCopiesNeverMerge)
{
    struct SCase { int32_t count, copy; int restores; int merged; };
    // A single tool restores and merges. Copy 0 of two merges without restoring, copy 1 restores
    // without merging, and copy 2 of three does neither.
    const SCase cases[] = {{1, 0, 1, 1}, {2, 0, 0, 1}, {2, 1, 1, 0}, {3, 2, 0, 0}};
    for (const SCase& k : cases) {
        CToolBase::m_nMultiToolCount = k.count;
        m_pTool = std::make_unique<CStrokeTestTool>();
        m_pTool->m_nSymmetryCopy = k.copy;
        m_pTool->SetSmoothStroke(0.3f);
        m_Undo.m_nRestores = 0;
        // The flag is set just before Up because the end of the stroke is what clears it or leaves
        // it. In the table, only copy 2 of three leaves it at 1.
        PaintWavyStroke([this] { m_Layer.m_Cells.m_fTransitUsed = 1; });
        EXPECT_EQ(m_Undo.m_nRestores, k.restores) << k.count << " " << k.copy;
        // Copy 1 drops the transit before painting again; a merge clears it too.
        const int transitLeft = m_Layer.m_Cells.m_fTransitUsed.load();
        EXPECT_EQ(transitLeft, !k.merged && k.restores == 0) << k.count << " " << k.copy;
        // The layer is shared by the cases although the tool is new, so a transit left over would
        // spoil the next one.
        m_Layer.m_Cells.ZeroTransit();
    }
}

constexpr uint32_t kEscapeKey = 27;

TEST_F(StrokeInputTest, EscapeStopsAScriptedMoveWithCancelled)
{
    CApp app;
    platform::InputState& input = platform::PlatformBackend::Get().Input();
    ASSERT_EQ(Down(2, 30), kErrNone);
    for (int x = 4; x <= 12; x += 2) {
        CTabletPoint pt = Pt(float(x), 30);
        ASSERT_EQ(m_pTool->ToolMoveScripted(&m_Canvas, &m_Navs, pt, 1), kErrNone);
    }
    input.SetKey(9, kEscapeKey, true);
    CTabletPoint pt = Pt(14, 30);
    const int err = m_pTool->ToolMoveScripted(&m_Canvas, &m_Navs, pt, 1);
    // The input state belongs to the platform and outlives the test. The key is released before
    // the result is checked, so later tests do not find it held down.
    input.SetKey(9, kEscapeKey, false);
    EXPECT_EQ(err, kErrCancelled);
}

TEST_F(StrokeInputTest, ToolDownGivesTheCellsTheStrokeOpacity)
{
    // Has to be set before Down, which is the step that hands it to the cells.
    m_pTool->m_aStrokeBlendParams[0] = 0.4f;
    ASSERT_EQ(Down(20, 20), kErrNone);
    EXPECT_FLOAT_EQ(m_Layer.m_Cells.m_Transit.m_rStrength, 0.4f);
}

TEST_F(StrokeInputTest, OnlyTheOilBrushThinsOutAtTheEnd)
{
    for (const int32_t type : {4900, 4903}) {
        m_pTool = std::make_unique<CStrokeTestTool>(type);
        PaintWavyStroke();
        const auto& seen = m_pTool->m_aSeen;
        // Also keeps the index size - 2 below in range.
        ASSERT_GE(seen.size(), 4u);
        // The flush's taper: 0.95, then f (f + 0.04995) for each later point.
        float least = 1.0f;
        for (const auto& s : seen)
            least = std::min(least, s.endPoint.pressure);
        if (type == 4900) {
            // The first step alone would stop at 0.95. The next gives 0.95 x (0.95 + 0.04995) =
            // 0.9499525, so a value below 0.95 shows that the taper went on past its first point.
            EXPECT_LT(least, 0.95f);
            EXPECT_LT(seen.back().endPoint.pressure, seen[seen.size() - 2].endPoint.pressure);
        } else {
            EXPECT_FLOAT_EQ(least, 1.0f);
        }
    }
}
