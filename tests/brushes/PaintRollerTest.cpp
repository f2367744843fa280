/*
 * Tests the paint roller: its head profile, its loading, the release and pick-up of single head
 * cells, its settings and saved data, and whole strokes. The profile links the steps, for it holds
 * how strongly a head cell lays and releases paint. The tests that release paint therefore set the
 * pressure and call CalcInputEffectsBeforeStrokeSegment before MixCellFromSurface, which moves
 * paint from a cell's toolValue to its height. PutToSurface then lays that height on the canvas.
 */
#include "BrushStroke.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CBlendingProfile.h"
#include <algorithm>
#include <set>

namespace {

using namespace brushstroke;
using mixmath::Round;

TEST(PaintRoller, ResetAndProfile)
{
    CPaintRoller roller;
    // Moves the weight off its default first, so that the 0.25 below must come from the reset.
    roller.m_rWeight = 0.9f;
    roller.ResetTool();
    EXPECT_EQ(roller.m_rWeight, 0.25f);
    EXPECT_EQ(roller.GetLocalToolProperty(CPaintRoller::kPropAutoClean), 1.0f);
    // The outermost entries lay nothing and release everything.
    for (int k : {0, 119}) {
        EXPECT_EQ(roller.m_aHeadProfile[k][0], 0.0f);
        EXPECT_EQ(roller.m_aHeadProfile[k][1], 1.0f);
    }
    EXPECT_NEAR(roller.m_aHeadProfile[60][0], 0.959f, 0.001f);
    EXPECT_NEAR(roller.m_aHeadProfile[60][1], 0.060f, 0.001f);
}

TEST(PaintRoller, LoadingAddsZeroToThreeAtRandom)
{
    CPaintRoller roller;
    roller.m_rEffectiveSize = 0.5f;
    roller.LoadToolHead();
    // Gathers the different loads. The range check alone would also pass if the cells had all been
    // given the same amount.
    std::set<uint32_t> loads;
    for (const CToolBase::CHeadCell& h : roller.m_aEndHead) {
        EXPECT_GE(h.toolValue, 1552u);
        EXPECT_LE(h.toolValue, 1555u);
        EXPECT_EQ(h.materialA, 250u);
        loads.insert(h.toolValue);
    }
    EXPECT_GT(loads.size(), 1u);
    // An opaque colour loads at a fifth of its alpha.
    EXPECT_EQ(roller.m_aEndHead[0].colour.Alpha(), 50u);
}

TEST(PaintRoller, OffTheCanvasTheRollerReleasesThirtyTimesFaster)
{
    CPaintRoller roller;
    roller.m_ptSegEnd.pressure = 0.0f;
    roller.CalcInputEffectsBeforeStrokeSegment();
    // Read after the input effects are worked out, so that it is the factor the two calls below
    // use.
    const float f = roller.m_aHeadProfile[60][1];
    const CPaintCell dry{0xFF00FF00u, 100, 0, 0};
    CToolBase::CHeadCell on{CPixel(0x400000FFu), 1, 0, 250, 0};
    CToolBase::CHeadCell off = on;
    roller.MixCellFromSurface(&dry, &on, 60);
    roller.MixCellFromSurface(nullptr, &off, 60);
    EXPECT_EQ(on.height, uint32_t(Round(f * 20)));
    // One unit of load is worth 20 of height. If f is 0.06, the cell on the canvas releases 1.2,
    // rounded to 1, and the one off it 36. That is more than the unit holds, so the load ends at
    // zero and does not wrap round.
    EXPECT_EQ(off.height, uint32_t(Round(30 * f * 20)));
    EXPECT_EQ(off.toolValue, 0u);
    // No colour is picked up off the canvas; what still carries paint turns
    // opaque, and the release stops at the cap.
    CToolBase::CHeadCell loaded{CPixel(0x400000FFu), 10, 0, 250, 0};
    roller.MixCellFromSurface(nullptr, &loaded, 60);
    EXPECT_EQ(loaded.colour, CPixel(0xFF0000FFu));
    EXPECT_EQ(loaded.height, 70u);
    // The 10 units are worth 200, of which the cap lets 70 go. The remaining 130 / 20 = 6.5 is cut
    // to 6 whole units.
    EXPECT_EQ(loaded.toolValue, (200u - 70u) / 20);
}

TEST(PaintRoller, FullPressureCapsTheReleaseAndLaysNoThickness)
{
    CPaintRoller roller;
    roller.m_ptSegStart.pressure = roller.m_ptSegEnd.pressure = 1.0f;
    roller.CalcInputEffectsBeforeStrokeSegment();
    CToolBase::CHeadCell h{CPixel(0xFF0000FFu), 5000, 0, 250, 0};
    // Cell 0 releases everything according to the profile, so the 10 below is the cap for full
    // pressure, against 70 at no pressure.
    roller.MixCellFromSurface(nullptr, &h, 0);
    EXPECT_EQ(h.height, 10u);
    // D = 0: the cell gains no height and stays dry.
    roller.m_nSegmentKind = CToolBase::kSegMain;
    // No segment came before this one, so the earlier paper range is set by hand. The heads are
    // the same at both ends, and 5000 thick.
    roller.m_aPrevPaperRange[0] = roller.m_aPrevPaperRange[1] = 0;
    for (int k = 0; k < CToolBase::kHeadCells; ++k)
        roller.m_aStartHead[k] = roller.m_aEndHead[k] = CToolBase::CHeadCell{CPixel(0xFF0000FFu), 0, 5000, 250, 0};
    CPaintCell cell{};
    roller.PutToSurface(cell, 0, gCRPoint{0.5f, 0.5f}, 100.0f, 256);
    EXPECT_EQ(cell.m_nHeight, 0);
    EXPECT_EQ(cell.Wet(), 0u);
    // The colour must still arrive; without this check a roller that laid nothing would pass too.
    EXPECT_GT(cell.Alpha(), 0u);
}

TEST(PaintRoller, WetCanvasPaintRefillsAndColoursTheRoller)
{
    CPaintRoller roller;
    roller.m_ptSegEnd.pressure = 0.5f;
    roller.CalcInputEffectsBeforeStrokeSegment();
    // The head starts as pure blue, so any red found afterwards was picked up from the canvas.
    CToolBase::CHeadCell h{CPixel(0xFF0000FFu), 10, 0, 250, 0};
    const CPaintCell wet{0xFFFF0000u, 3000, 0x01 | 0x20, 100};
    roller.MixCellFromSurface(&wet, &h, 60);
    EXPECT_GT(h.toolValue, 10u);
    EXPECT_GT(h.colour.Red(), 0u);
    EXPECT_LT(h.materialA, 250u);
}

TEST(PaintRoller, SettingsAndLocalData)
{
    CPaintRoller roller;
    // The setter takes 1.5 as it is, whereas loading a block clamps: below, -1 becomes 0 and a
    // load of 9 becomes 1.
    roller.SetLocalToolProperty(CPaintRoller::kPropThinning, 1.5f);
    EXPECT_EQ(roller.GetLocalToolProperty(CPaintRoller::kPropThinning), 1.5f);
    roller.SetLocalToolProperty(CPaintRoller::kPropAutoClean, 0.2f);
    EXPECT_EQ(roller.GetLocalToolProperty(CPaintRoller::kPropAutoClean), 1.0f);
    roller.SetLocalToolProperty(CPaintRoller::kPropAutoClean, 0);
    EXPECT_EQ(roller.GetLocalToolProperty(CPaintRoller::kPropAutoClean), 0.0f);
    gCMemFile block;
    Fill(block, {Bits(-1.0f), Bits(9.0f)});
    ASSERT_EQ(roller.LoadLocalToolData(block, 8), kErrNone);
    EXPECT_EQ(roller.m_rThinning, 0.0f);
    EXPECT_EQ(roller.m_rPaintLoad, 1.0f);
    EXPECT_EQ(int64_t(LocalBytes(roller).size()), CPaintRoller::kLocalDataBytes);
    gCMemFile cut;
    // The stream holds 4 bytes but 8 are claimed, so the second field cannot be read.
    Fill(cut, {Bits(0.5f)});
    EXPECT_NE(roller.LoadLocalToolData(cut, 8), kErrNone);
}

using PaintRollerStrokeTest = BrushStrokeTest;

TEST_F(PaintRollerStrokeTest, AStrokeLaysABandWithEdgeRidges)
{
    CPaintRoller roller;
    roller.m_rSize = 0.1f;
    const std::vector<CPaintCell> cells = Stroke(roller, Line(), 0.3f);
    int painted = 0;
    // Counts cells with some alpha anywhere on the layer, so the limit is on the painted area and
    // not on its shape.
    for (const CPaintCell& c : cells)
        painted += c.Alpha() > 0;
    EXPECT_GT(painted, 500);
}

TEST_F(PaintRollerStrokeTest, ReplayAndBands)
{
    CPaintRoller roller;
    roller.m_rSize = 0.1f;
    ExpectReplayEqual(roller, 0.3f);
    // The helper gets the type and a setup function, not a roller, so size 1.0 is given to the
    // rollers it works with.
    ExpectBandsEqual<CPaintRoller>([](CPaintRoller& r) { r.m_rSize = 1.0f; });
}

} // namespace
