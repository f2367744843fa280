/*
 * Checks the tube brush first in pieces, then in whole strokes. For the pieces, SCellTube puts the
 * brush by hand into the middle of a segment and sends one cell at a time through PutToSurface, so
 * that a test can read height, colour and wetness at a chosen place. Other tests call the bead
 * height, head profile, noise and saved settings directly. The last two run complete strokes
 * through the shared stroke fixture.
 */
#include "BrushStroke.h"
#include "base/gMaths.h"
#include "brushes/CTubeNew.h"
#include <algorithm>

namespace {

using namespace brushstroke;

// A tube painting single cells of one segment kind at one pressure.
struct SCellTube : CTubeNew {
    // The size comes before SetupDerivedTool, which works out the head profile from it. Both
    // segment ends get the same pressure, so that moving along u does not change it.
    SCellTube(int32_t kind, float pressure, CPixel colour = CPixel(0xFFC03020u))
    {
        InitSinCosLut();
        m_rSize = 1.0f;
        SetupDerivedTool();
        m_nSegmentKind = kind;
        m_ptSegStart.pressure = m_ptSegEnd.pressure = pressure;
        m_SegColour = colour;
        m_rSegmentLength = 40;
        m_aPrevPaperRange[0] = m_aPrevPaperRange[1] = 0;
    }
    CPaintCell Paint(CPaintCell cell, float u = 0.5f, float v = 0.5f, int grain = 0)
    {
        PutToSurface(cell, grain, gCRPoint{u, v}, 60.0f, 256);
        return cell;
    }
};

TEST(Tube, BeadHeightGrowsWithSizeUpToOne)
{
    CTubeNew tube;
    // The height is 20000 times the size, held at 20000 from size 1 on: 0.25 gives 5000, and 3
    // gives no more than 1 does.
    for (const auto& [size, height] : {std::pair{0.25f, 5000}, std::pair{0.5f, 10000}, std::pair{1.0f, 20000},
                                       std::pair{3.0f, 20000}}) {
        tube.m_rSize = size;
        EXPECT_EQ(tube.BeadHeight(), height) << size;
    }
}

TEST(Tube, HeadProfileIsAHalfCircleWithSoftEdgesOnlyWhenLarge)
{
    CTubeNew tube;
    tube.m_rSize = 1.0f;
    tube.SetupDerivedTool();
    EXPECT_EQ(tube.m_aHeadProfile[0][1], 0.0f);
    EXPECT_EQ(tube.m_aHeadProfile[60][1], 1.0f);
    // The half circle is centred on entry 60 of 120, so the ends differ: entry 0 is a full radius
    // away and gives 0, entry 119 is 59/60 away and gives sqrt(1 - 0.967), about 0.18.
    EXPECT_NEAR(tube.m_aHeadProfile[119][1], 0.18f, 0.01f);
    // 75 pixels: five soft entries at each edge.
    EXPECT_EQ(tube.m_aHeadProfile[0][0], 0.0f);
    EXPECT_FLOAT_EQ(tube.m_aHeadProfile[4][0], 0.8f);
    EXPECT_EQ(tube.m_aHeadProfile[5][0], 1.0f);
    EXPECT_FLOAT_EQ(tube.m_aHeadProfile[115][0], 0.8f);
    EXPECT_NEAR(tube.m_rPushProfile[0], 0.0f, 1e-6f);
    tube.m_rSize = 0.1f;
    tube.SetupDerivedTool();
    EXPECT_EQ(tube.m_aHeadProfile[0][0], 1.0f);
}

TEST(Tube, AClickBlobStandsFarAboveTheRibbon)
{
    SCellTube ribbon(CToolBase::kSegMain, 0.4f);
    SCellTube click(CToolBase::kSegSingleDab, 0.4f);
    const int ribbonHeight = ribbon.Paint(CPaintCell{}).m_nHeight;
    const int blobHeight = click.Paint(CPaintCell{}).m_nHeight;
    EXPECT_GT(ribbonHeight, 2000);
    EXPECT_GT(blobHeight, 2 * ribbonHeight);
    // Pressing harder than half way raises a ring round the centre.
    SCellTube hard(CToolBase::kSegSingleDab, 1.0f);
    EXPECT_GT(hard.Paint(CPaintCell{}, 0.5f, 0.7f).m_nHeight, click.Paint(CPaintCell{}, 0.5f, 0.7f).m_nHeight);
    // Nothing in front of the end blob's rim.
    SCellTube end(CToolBase::kSegEndCap, 0.4f);
    EXPECT_EQ(end.Paint(CPaintCell{}, 1.0f, 0.5f).Alpha(), 0u);
}

TEST(Tube, RidgesOnlyAbovePressureHalf)
{
    // Gives the range of heights over 201 places along u, each painted on a fresh empty cell. In
    // whole numbers 512 * 255 / 1760 is 74, so the limit at half pressure is 76, and full pressure
    // must exceed 152.
    const auto spread = [](float pressure) {
        SCellTube tube(CToolBase::kSegMain, pressure);
        int lo = 65535, hi = 0;
        for (int i = 0; i <= 200; ++i) {
            const int h = tube.Paint(CPaintCell{}, float(i) / 200).m_nHeight;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        return hi - lo;
    };
    // Below half only the streak noise (at most 512 of bead) varies the height.
    EXPECT_LE(spread(0.5f), 512 * 255 / 1760 + 2);
    EXPECT_GT(spread(1.0f), 2 * (512 * 255 / 1760 + 2));
}

TEST(Tube, ATransparentColourStillScrapes)
{
    SCellTube tube(CToolBase::kSegMain, 0.8f, CPixel(0x00C03020u));
    const CPaintCell after = tube.Paint(CPaintCell{0xFF808080u, 5000, 0x40, 0});
    EXPECT_LT(after.m_nHeight, 5000);
    EXPECT_EQ(after.m_nColour, 0xFF808080u);
    EXPECT_EQ(after.Wet(), 0u);
}

TEST(Tube, WetPaintPressedDownNeverGoesNegative)
{
    // Thin wet paint on the peaks of a deep grain, pressed down by opaque
    // paint: the height stops at 0 instead of wrapping round to the top.
    for (int32_t kind : {CToolBase::kSegMain, CToolBase::kSegStart, CToolBase::kSegSingleDab}) {
        SCellTube tube(kind, 1.0f);
        // Replaces the zero range from the constructor. The grain passed below is also 4000, which
        // puts the cell on a peak.
        tube.m_aPaperRange[1] = tube.m_aPrevPaperRange[1] = 4000;
        for (float v : {0.02f, 0.3f, 0.5f}) {
            const CPaintCell after = tube.Paint(CPaintCell{0xFF808080u, 10, 0x01, 0}, 0.5f, v, 4000);
            // A height of -5 wrapped round in 16 bits would read 65531, far above this bound.
            EXPECT_LT(after.m_nHeight, 40000) << kind << " " << v;
            EXPECT_EQ(after.Wet(), 1u);
        }
    }
}

TEST(Tube, LineNoiseVariesAlongOneCoordinate)
{
    CTubeNew tube;
    EXPECT_EQ(tube.LineNoise(3 << 16), tube.LineNoise(3 << 16));
    // Lattice points take the lattice value; between them it is smooth.
    const uint32_t a = tube.LineNoise(5 << 16), b = tube.LineNoise(6 << 16);
    // The argument counts in 65536ths of a lattice step, so 0x8000 is half way between points 5
    // and 6.
    const uint32_t mid = tube.LineNoise((5 << 16) + 0x8000);
    EXPECT_GE(mid, std::min(a, b));
    EXPECT_LE(mid, std::max(a, b));
    EXPECT_LE(tube.LineNoise(INT32_MIN), 65535u);
}

TEST(Tube, LocalData)
{
    CTubeNew tube;
    tube.SetLocalToolProperty(CTubeNew::kPropShine, 3.0f);
    EXPECT_EQ(tube.GetLocalToolProperty(CTubeNew::kPropShine), 3.0f);
    gCMemFile block;
    Fill(block, {Bits(3.0f)});
    // Length 0 must also leave the block's position alone, since the next load reads the same four
    // bytes.
    ASSERT_EQ(tube.LoadLocalToolData(block, 0), kErrNone);
    EXPECT_EQ(tube.m_rShine, 3.0f) << "length 0 reads nothing";
    ASSERT_EQ(tube.LoadLocalToolData(block, 4), kErrNone);
    // The setter kept 3 as it was, but loading 3 gives 1, so the limit belongs to the load.
    EXPECT_EQ(tube.m_rShine, 1.0f);
    EXPECT_EQ(int64_t(LocalBytes(tube).size()), CTubeNew::kLocalDataBytes);
    gCMemFile empty;
    EXPECT_NE(tube.LoadLocalToolData(empty, 4), kErrNone);
}

using TubeStrokeTest = BrushStrokeTest;

TEST_F(TubeStrokeTest, AStrokeLaysAWetRibbon)
{
    CTubeNew tube;
    tube.m_rSize = 0.4f;
    const std::vector<CPaintCell> cells = Stroke(tube, Line());
    int wet = 0;
    for (const CPaintCell& c : cells)
        wet += int(c.Wet());
    EXPECT_GT(wet, 300);
    EXPECT_GT(At(cells, 80, 82).m_nHeight, 1000);
}

TEST_F(TubeStrokeTest, ReplayAndBands)
{
    CTubeNew tube;
    tube.m_rSize = 0.4f;
    ExpectReplayEqual(tube);
    // The helper is given the type and a function that sets the size, so the tube above plays no
    // part in this check.
    ExpectBandsEqual<CTubeNew>([](CTubeNew& t) { t.m_rSize = 1.0f; });
}

} // namespace
