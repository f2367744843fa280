#include "BrushStroke.h"
#include "brushes/CCrayonNew.h"
#include "tools/CToolProperty.h"
#include <algorithm>
#include <set>

namespace {

using namespace brushstroke;

// A crayon whose head is filled by hand, in the middle of an ordinary
// segment, for the per-cell rules.
struct SHeadCrayon : CCrayonNew {
    SHeadCrayon(float sharpness, float pressure, int32_t grainLo = 100, int32_t grainHi = 100)
    {
        m_rSegSharpness = sharpness;
        m_nSegmentKind = kSegMain;
        m_ptSegStart.pressure = m_ptSegEnd.pressure = pressure;
        m_aPrevPaperRange[0] = m_aPaperRange[0] = grainLo;
        m_aPrevPaperRange[1] = m_aPaperRange[1] = grainHi;
        for (int k = 0; k < kHeadCells; ++k)
            m_aStartHead[k] = m_aEndHead[k] = CHeadCell{CPixel(0xFF2050C0u), 0, 0, 200, 40};
    }
    CPaintCell Paint(CPaintCell cell, int grain = 100)
    {
        PutToSurface(cell, grain, gCRPoint{0.5f, 0.5f}, 10.0f, 256);
        return cell;
    }
};

TEST(Crayon, SharpnessCapsTheAlpha)
{
    struct SCase {
        float sharpness;
        uint32_t alpha;
    };
    for (const SCase& c : {SCase{1.0f, 255}, SCase{0.0f, 230}, SCase{0.5f, 243}}) {
        SHeadCrayon crayon(c.sharpness, 1.0f);
        EXPECT_EQ(crayon.Paint(CPaintCell{0x00FFFFFFu, 0, 0, 0}).Alpha(), c.alpha) << c.sharpness;
    }
}

TEST(Crayon, FlatPaperLetsALightTouchThroughAndGrainValleysDoNot)
{
    // Equal lowest and highest grain: r = -0.05, some colour at a light touch.
    SHeadCrayon flat(0.5f, 0.3f);
    EXPECT_GT(flat.Paint(CPaintCell{0x00FFFFFFu, 0, 0, 0}).Alpha(), 0u);
    // A valley of a deep grain under the same touch gets nothing; a peak does.
    SHeadCrayon deep(0.5f, 0.3f, 0, 200);
    EXPECT_EQ(deep.Paint(CPaintCell{0x00FFFFFFu, 0, 0, 0}, 0).Alpha(), 0u);
    EXPECT_GT(deep.Paint(CPaintCell{0x00FFFFFFu, 0, 0, 0}, 200).Alpha(), 0u);
}

TEST(Crayon, NoPressureOnTheSharpestCrayonLaysNothing)
{
    // w = 0.2 p^2 + 0.2 (1 - sharpness) is 0: nothing, never 0 / 0.
    SHeadCrayon crayon(1.0f, 0.0f);
    const CPaintCell before{0x80FF0000u, 500, 0x01, 0};
    EXPECT_EQ(crayon.Paint(before), before);
    // A script may set the sharpness beyond 1; it is clamped where it is used.
    SHeadCrayon wild(7.0f, 1.0f);
    EXPECT_EQ(wild.Paint(CPaintCell{0x00FFFFFFu, 0, 0, 0}).Alpha(), 255u);
}

TEST(Crayon, PaintedCellsAreDryAndScrapedDown)
{
    SHeadCrayon crayon(0.5f, 1.0f);
    const CPaintCell cell = crayon.Paint(CPaintCell{0xFF808080u, 4000, 0x01 | 0x40, 0});
    EXPECT_EQ(cell.Wet(), 0u);
    EXPECT_LT(cell.m_nHeight, 4000);
    EXPECT_NE(cell.m_nColour, 0xFF808080u);
}

TEST(Crayon, UprightPenGivesTheSymmetricProfileAndTiltMovesItsPeak)
{
    CCrayonNew crayon;
    crayon.m_ptSegStart.tilt = crayon.m_ptSegEnd.tilt = 1.0f;
    crayon.CalcInputEffectsBeforeStrokeSegment();
    EXPECT_EQ(crayon.m_rTiltFactor, 0.0f);
    for (float v : {0.1f, 0.3f, 0.45f})
        EXPECT_NEAR(crayon.GetHeadProfile(0.5f, v), crayon.GetHeadProfile(0.5f, 1 - v), 1e-6f) << v;
    // A tilted pen whose lean meets the stroke square on: the profile leans
    // toward one edge, and a negative tilt factor moves it to the other.
    crayon.m_ptSegStart.tilt = crayon.m_ptSegEnd.tilt = 0.0f;
    crayon.CalcInputEffectsBeforeStrokeSegment();
    EXPECT_EQ(crayon.m_rTiltFactor, 1.0f);
    crayon.m_ptSegEnd.direction = 0.25f;
    crayon.m_rDirAngle = crayon.m_rPrevDirAngle = 0;
    EXPECT_GT(crayon.GetHeadProfile(0.5f, 0.1f), crayon.GetHeadProfile(0.5f, 0.9f));
    crayon.m_rTiltFactor = -1.0f;
    EXPECT_LT(crayon.GetHeadProfile(0.5f, 0.1f), crayon.GetHeadProfile(0.5f, 0.9f));
}

TEST(Crayon, ChalkPicksNothingUpAndCrayonALittle)
{
    CCrayonNew crayon;
    crayon.m_ptSegEnd.pressure = 1.0f;
    crayon.CalcInputEffectsBeforeStrokeSegment();
    CToolBase::CHeadCell head{CPixel(0xFF0000FFu), 0, 0, 0, 0};
    const CPaintCell red{0xFFFF0000u, 0, 0, 0};
    crayon.MixCellFromSurface(&red, &head, 60);
    EXPECT_GT(head.colour.Red(), 0u);
    EXPECT_EQ(crayon.NeedsMixFromSurface(), 1);
    crayon.SetLocalToolProperty(CCrayonNew::kPropChalkMode, 0.3f);
    EXPECT_EQ(crayon.GetLocalToolProperty(CCrayonNew::kPropChalkMode), 1.0f);
    EXPECT_EQ(crayon.NeedsMixFromSurface(), 0);
    CToolBase::CHeadCell chalk{CPixel(0xFF0000FFu), 0, 0, 0, 0};
    crayon.MixCellFromSurface(&red, &chalk, 60);
    EXPECT_EQ(chalk.colour, CPixel(0xFF0000FFu));
}

TEST(Crayon, SettingsListInOrder)
{
    CCrayonNew crayon;
    EXPECT_EQ(crayon.GetPropertyList(nullptr), kErrNone);
    gCArray<CToolProperty*> list;
    ASSERT_EQ(crayon.GetPropertyList(&list), kErrNone);
    const int32_t ids[] = {4903, int32_t(3000000052u), int32_t(3000000055u), -1, int32_t(3000000664u),
                           int32_t(3000000665u), int32_t(3000000100u)};
    const int32_t types[] = {12, 5, 5, 14, 5, 5, 6};
    ASSERT_EQ(list.GetSize(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list[i]->m_nId, ids[i]);
        EXPECT_EQ(list[i]->m_nType, types[i]);
    }
    EXPECT_EQ(list[0]->m_nParam1, 2);
    EXPECT_EQ(list[0]->m_nParam2, 150130);
    CToolProperty::FreeList(list);
}

TEST(Crayon, LocalData)
{
    CCrayonNew a;
    a.m_rSharpness = 0.25f;
    a.m_fChalkMode = 1;
    a.m_rNoiseAmount = 0.75f;
    a.m_rNoiseSize = 0.125f;
    const std::vector<uint8_t> bytes = LocalBytes(a);
    EXPECT_EQ(int64_t(bytes.size()), CCrayonNew::kLocalDataBytes);
    gCMemFile block;
    block.WriteBlock(bytes.data(), int64_t(bytes.size()));
    block.SetFilePos(0);
    CCrayonNew b;
    ASSERT_EQ(b.LoadLocalToolData(block, block.Length()), kErrNone);
    EXPECT_EQ(LocalBytes(b), bytes);
    // One float sets only the sharpness.
    CCrayonNew c;
    c.m_fChalkMode = 1;
    c.m_rNoiseAmount = 0.4f;
    gCMemFile one;
    Fill(one, {Bits(0.75f), 0, Bits(0.9f), Bits(0.9f)});
    ASSERT_EQ(c.LoadLocalToolData(one, 4), kErrNone);
    EXPECT_FLOAT_EQ(c.m_rSharpness, 0.75f);
    EXPECT_EQ(c.m_fChalkMode, 1);
    EXPECT_FLOAT_EQ(c.m_rNoiseAmount, 0.4f);
    // Damaged values are clamped and the flag made 0 or 1; a cut block fails.
    gCMemFile wild;
    Fill(wild, {Bits(NAN), 7, Bits(-3.0f), Bits(INFINITY)});
    ASSERT_EQ(c.LoadLocalToolData(wild, 16), kErrNone);
    EXPECT_EQ(c.m_rSharpness, 0.0f);
    EXPECT_EQ(c.m_fChalkMode, 1);
    EXPECT_EQ(c.m_rNoiseAmount, 0.0f);
    EXPECT_EQ(c.m_rNoiseSize, 1.0f);
    gCMemFile cut;
    Fill(cut, {Bits(0.5f), 1});
    EXPECT_NE(c.LoadLocalToolData(cut, 16), kErrNone);
    // Set by id, values are stored as they come.
    c.SetLocalToolProperty(CCrayonNew::kPropNoiseSize, 3.0f);
    EXPECT_EQ(c.GetLocalToolProperty(CCrayonNew::kPropNoiseSize), 3.0f);
}

using CrayonStrokeTest = BrushStrokeTest;

TEST_F(CrayonStrokeTest, AStrokeLeavesDryPaintAndNeverRaisesIt)
{
    Prefill(CPaintCell{0xFF808080u, 3000, 0x01, 0});
    CCrayonNew crayon;
    crayon.m_rSize = 0.3f;
    const std::vector<CPaintCell> cells = Stroke(crayon, Line());
    int painted = 0;
    for (const CPaintCell& c : cells) {
        EXPECT_LE(c.m_nHeight, 3000);
        if (c.m_nColour != 0xFF808080u) {
            ++painted;
            EXPECT_EQ(c.Wet(), 0u);
        }
    }
    EXPECT_GT(painted, 200);
}

TEST_F(CrayonStrokeTest, ChalkSparklesDifferFromCellToCell)
{
    CCrayonNew crayon;
    crayon.m_rSize = 0.3f;
    crayon.m_fChalkMode = 1;
    const std::vector<CPaintCell> cells = Stroke(crayon, Line());
    std::set<uint32_t> gloss;
    for (int32_t x = 60; x < 100; ++x)
        gloss.insert(At(cells, x, 82).Gloss());
    EXPECT_GT(gloss.size(), 5u);
}

TEST_F(CrayonStrokeTest, AReplayedStrokeRepaintsIdentically)
{
    for (int32_t chalk : {0, 1}) {
        CCrayonNew crayon;
        crayon.m_rSize = 0.3f;
        crayon.m_fChalkMode = chalk;
        crayon.m_rNoiseAmount = 0.6f;
        ExpectReplayEqual(crayon);
    }
}

// The crayon whose runs go cell by cell through PutToSurface, as every
// tool's do unless it paints them itself.
struct SCellByCellCrayon : CCrayonNew {
    void PutToSurfaceRun(const CSegmentRaster::SCellRun& run) override { CToolBase::PutToSurfaceRun(run); }
};

TEST_F(CrayonStrokeTest, RunsPaintWhatCellByCellPaints)
{
    // Both styles, narrow and wide (rows of every length, tails of every
    // width), over paint, both ways along the line.
    Prefill(CPaintCell{0xFF30A050u, 2500, 0x41, 0x20});
    for (const int32_t chalk : {0, 1})
        for (const float size : {0.15f, 1.0f})
            for (const bool fBack : {false, true}) {
                SCOPED_TRACE(testing::Message() << "chalk " << chalk << " size " << size << " back " << fBack);
                std::vector<gCRPoint> line = Line();
                if (fBack)
                    std::reverse(line.begin(), line.end());
                const auto stroke = [&](CCrayonNew& crayon) {
                    crayon.m_rSize = size;
                    crayon.m_fChalkMode = chalk;
                    crayon.m_rNoiseAmount = 0.4f;
                    return Stroke(crayon, line);
                };
                CCrayonNew runs;
                SCellByCellCrayon cells;
                // The same stroke state, so that the sparkles and noise agree.
                std::copy(runs.m_aRandom, runs.m_aRandom + 2, cells.m_aRandom);
                cells.m_nSmoothNoiseX = runs.m_nSmoothNoiseX;
                cells.m_nStrokeCount = runs.m_nStrokeCount;
                ExpectSameCells(stroke(runs), stroke(cells));
            }
}

TEST_F(CrayonStrokeTest, BandsPaintWhatOneThreadPaints)
{
    ExpectBandsEqual<CCrayonNew>([](CCrayonNew& c) {
        c.m_rSize = 1.0f;
        c.m_fChalkMode = 1;
        c.m_rNoiseAmount = 0.5f;
    });
}

} // namespace
