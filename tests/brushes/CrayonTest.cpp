#include "BrushStroke.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CCrayonRow.h"
#include "raster/TargetsKit.h"
#include "tools/CToolProperty.h"
#include <algorithm>
#include <random>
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
            for (const bool fBack : {false, true})
                for (const float noise : {0.4f, 0.0f}) {
                    SCOPED_TRACE(testing::Message() << "chalk " << chalk << " size " << size << " back " << fBack
                                                    << " noise " << noise);
                    std::vector<gCRPoint> line = Line();
                    if (fBack)
                        std::reverse(line.begin(), line.end());
                    const auto stroke = [&](CCrayonNew& crayon) {
                        crayon.m_rSize = size;
                        crayon.m_fChalkMode = chalk;
                        crayon.m_rNoiseAmount = noise;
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

// The crayon's rows: the vector forms of the profile across the head and of
// the cells' marks equal the cell-by-cell forms bit for bit on random rows
// of odd widths, leaning either way or upright, over grain ranges that ramp
// or stay flat, at pressures that ramp or stay at none, with amounts below
// none and above full, coverages up to full and head cells of every alpha.
TEST(CrayonRows, VectorRowsEqualTheCellByCellForms)
{
    std::mt19937 random(41);
    const auto unit = [&] { return float(random() % 100000) / 100000; };
    for (int32_t n : {1, 3, 7, 17, 31, 33, 127}) {
        for (int round = 0; round < 16; ++round) {
            SCrayonRow row;
            row.tilt = round % 4 == 0 ? 0 : unit();
            row.peak = random() % 2 ? 0.95f : 0.05f;
            row.p0 = round % 5 == 0 ? 0 : unit();
            row.p1 = round % 5 == 0 ? 0 : unit();
            const bool fFlat = round % 3 == 0;
            row.prevLo = random() % 256;
            row.lo = random() % 256;
            row.prevHi = fFlat ? row.prevLo : random() % 256;
            row.hi = fFlat ? row.lo : random() % 256;
            const float sharp = round % 7 == 0 ? 1.0f : unit();
            row.rough = 0.2f * (1 - sharp);
            row.cap = 230 + 25 * sharp;
            const size_t m = size_t(n);
            std::vector<float> sigma(m), across(m), along(m), amount(m);
            std::vector<CPaintCell> head(m);
            std::vector<uint32_t> coverage(m);
            std::vector<int32_t> paper(m);
            for (size_t i = 0; i < m; ++i) {
                const uint32_t pick = random() % 8;
                sigma[i] = pick == 0 ? 0.0f : pick == 1 ? 1.0f : 2 * unit() - 1;
                across[i] = 1.2f * unit() - 0.1f;
                along[i] = 1.1f * unit() - 0.05f;
                amount[i] = 1.4f * unit() - 0.2f;
                const uint32_t alpha = pick == 2 ? 0 : pick == 3 ? 255 : random() % 256;
                head[i] = CPaintCell{(alpha << 24) | (uint32_t(random()) & 0xFFFFFF), uint16_t(random()), 0, 0};
                coverage[i] = random() % 257;
                paper[i] = int32_t(random() % 300) - 20;
            }
            const SCrayonCells cells{along.data(), amount.data(), head.data(), coverage.data(), paper.data()};
            std::vector<float> profile(m), scrape(m);
            std::vector<int32_t> alphas(m);
            CrayonProfileRowScalar(row, sigma.data(), across.data(), 0, n, profile.data());
            CrayonMarkRowScalar(row, cells, 0, n, alphas.data(), scrape.data());
            ForEachVectorTarget([&](const char* target) {
                std::vector<float> laneProfile(m), laneScrape(m);
                std::vector<int32_t> laneAlphas(m);
                CrayonProfileRow(row, sigma.data(), across.data(), n, laneProfile.data());
                CrayonMarkRow(row, cells, n, laneAlphas.data(), laneScrape.data());
                EXPECT_EQ(std::memcmp(laneProfile.data(), profile.data(), m * sizeof(float)), 0) << target << " " << n;
                EXPECT_EQ(laneAlphas, alphas) << target << " " << n << " " << round;
                EXPECT_EQ(std::memcmp(laneScrape.data(), scrape.data(), m * sizeof(float)), 0) << target << " " << n;
            });
        }
    }
}

} // namespace
