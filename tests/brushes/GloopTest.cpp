/*
 * Checks the gloop pen, whose dabs add up a 16-bit coverage that is turned into paint weight by a
 * threshold curve. Single dabs are put on a bare layer and their coverage is read back, while the
 * curve, the settings and the saved block are tested on the pen alone. The vectorised row routines
 * are compared with their scalar forms on random rows. The stroke tests at the end run the pen
 * through the shared fixture, with its clock replaced by a constant.
 */
#include "BrushStroke.h"
#include "brushes/BrushShared.h"
#include "brushes/CBrushParts.h"
#include "brushes/CGloopPen.h"
#include "brushes/GelRow.h"
#include "cells/STransitSettings.h"
#include <cmath>
#include <random>

using namespace brushstroke;

namespace {

// The gloop pen dabbing onto a bare layer, outside any canvas.
struct SGloop : CGloopPen, SBareLayer {
    SGloop()
    {
        CToolBase::CreateGaussLut();
        // Size 0.1 is 1 + 149 * 0.1 = 15.9 pixels across at full pressure.
        m_rSize = 0.1f;
    }
    int Dab(float x, float y, float pressure = 1.0f, float tilt = 1.0f)
    {
        m_ptSegStart = m_ptSegEnd = CStrokePoint{x, y, pressure, tilt};
        CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        const int rc = StrokeMain(&navs, rect);
        m_rcLast = rect;
        return rc;
    }
    gCRect m_rcLast{};
};

// Dabbing without a clock: the points of a test stroke are all it paints.
struct SSteadyGloop : CGloopPen {
    // The plain pen answers 0 here when no stroke is running, as the settings test shows. The
    // constant 1 makes the painted dabs independent of elapsed time.
    int ContinuousFlowRegulation() override { return 1; }
};

TEST(Gloop, TheGelSettings)
{
    CGloopPen pen;
    EXPECT_EQ(pen.Type(), 4918);
    EXPECT_EQ(pen.m_nStrokeBlendMode, 27);
    const float expected[7] = {1, 1, 0.5f, 0.08f, 0.265f, 0.249f, 0.84f};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pen.m_aStrokeBlendParams[i], expected[i]) << i;
    EXPECT_EQ(pen.m_rLastPixelSize, 0.0f);
    EXPECT_EQ(pen.ContinuousFlow(), 1);
    EXPECT_EQ(pen.ContinuousFlowRegulation(), 0);
    EXPECT_EQ(pen.SizeLowLimit(), 1.0f);
    EXPECT_EQ(pen.SizeHighLimit(), 150.0f);
    pen.SetLocalToolProperty(CGloopPen::kPropCore, 2.5f);
    EXPECT_EQ(pen.GetLocalToolProperty(CGloopPen::kPropCore), 2.5f);
    pen.SetLocalToolProperty(CGloopPen::kPropOpacity, 0.5f);
    EXPECT_EQ(pen.m_aStrokeBlendParams[CToolBase::kBlendOpacity], 0.5f);
    EXPECT_EQ(pen.GetLocalToolProperty(12345), 0.0f);
    // A list position that names no mode leaves the mode.
    pen.SetLocalToolProperty(CGloopPen::kPropBlendMode, 500);
    EXPECT_EQ(pen.m_nStrokeBlendMode, 27);
    pen.ResetTool();
    EXPECT_EQ(pen.m_aStrokeBlendParams[CToolBase::kBlendCore], 0.84f);
    gCArray<CToolProperty*> list;
    EXPECT_EQ(pen.GetPropertyList(&list), kErrNone);
    EXPECT_EQ(list.GetSize(), 11);
    for (int i = 0; i < list.GetSize(); ++i)
        delete list[i];
    CBrushParts parts;
    EXPECT_NE(dynamic_cast<CGloopPen*>(parts.NewTool(CGloopPen::kType).get()), nullptr);
}

TEST(Gloop, TheWeightSliderDoesNotChangeAPressureDrivenFlow)
{
    struct SCase {
        float weight, pressure, flow;
    };
    // Flow follows the pressure alone: weights 0.1 and 0.9 both give 1 at full pressure. Half
    // pressure gives 0.75, so the response lies above a straight line.
    for (const SCase& c : {SCase{0.1f, 1, 1}, SCase{0.9f, 1, 1}, SCase{0.9f, 0.5f, 0.75f}, SCase{0.1f, 0, 0}}) {
        CGloopPen pen;
        pen.m_rWeight = c.weight;
        pen.m_ptSegStart = pen.m_ptSegEnd = CToolBase::CStrokePoint{0, 0, c.pressure};
        pen.CalcInputEffectsBeforeStrokeSegment();
        EXPECT_FLOAT_EQ(pen.m_rFlow, c.flow) << c.weight << " " << c.pressure;
    }
}

TEST(Gloop, PixelSizes)
{
    CGloopPen pen;
    pen.m_rSize = 0.5f;
    EXPECT_FLOAT_EQ(pen.ToolPixelSize(Pt(0, 0, 1)), 1 + 149 * 0.5f);
    // The true size is 1 + 149 * 0.005 = 1.745 pixels. The call returns the 3 pixel minimum but
    // keeps the true size in m_rLastPixelSize, so that thinner lines can be told apart.
    pen.m_rSize = 0.005f;
    EXPECT_EQ(pen.ToolPixelSize(Pt(0, 0, 1)), 3.0f);
    EXPECT_FLOAT_EQ(pen.m_rLastPixelSize, 1 + 149 * 0.005f);
}

TEST(Gloop, RepeatedDabsNearButNeverPassFullCoverage)
{
    SGloop pen;
    uint16_t last = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(pen.Dab(40, 40), 2);
        const uint16_t now = pen.Transit(40, 40);
        // Coverage is a uint16_t, so a sum past 65535 would wrap round to a small number and show
        // up here as a fall.
        EXPECT_GE(now, last);
        EXPECT_LE(now, 0xFFFF);
        last = now;
    }
    EXPECT_GT(last, 65000);
    // Outside the radius (about 8 px) nothing.
    EXPECT_EQ(pen.Transit(40, 60), 0);
}

TEST(Gloop, BelowThreePixelsTheAmountShrinks)
{
    SGloop big, small;
    big.m_rSize = 2.0f / 149;   // 3 px
    small.m_rSize = 0.5f / 149; // 1.5 px, drawn 3 px wide
    ASSERT_EQ(big.Dab(40, 40), 2);
    ASSERT_EQ(small.Dab(40, 40), 2);
    EXPECT_EQ(big.m_rcLast.right - big.m_rcLast.left, small.m_rcLast.right - small.m_rcLast.left);
    const uint16_t b = big.Transit(40, 40), s = small.Transit(40, 40);
    EXPECT_GT(b, 0);
    // The small dab covers the same 3 pixels with 1.5 / 3 = 0.5 of the amount. The tolerance of 2
    // allows for rounding to whole numbers.
    EXPECT_NEAR(float(s), float(b) * 0.5f, 2.0f);
}

TEST(Gloop, AFlatPenStaysBounded)
{
    SGloop pen;
    ASSERT_EQ(pen.Dab(48, 48, 1, 0), 2);
    const gCRect upright = pen.m_rcLast;
    // A tilt just above 0 is the extreme case: unlike 0 itself it is taken as a real, nearly flat
    // pen, and the touched area must still not exceed the layer.
    ASSERT_EQ(pen.Dab(48, 48, 1, 0.0001f), 2);
    EXPECT_LE(pen.m_rcLast.bottom - pen.m_rcLast.top, kPenSide);
    EXPECT_GT(pen.m_rcLast.right, pen.m_rcLast.left);
    // A tilt of exactly 0 counts as upright.
    pen.m_fReversed = 0;
    ASSERT_EQ(pen.Dab(48, 48, 1, 1), 2);
    EXPECT_EQ(pen.m_rcLast.bottom - pen.m_rcLast.top, upright.bottom - upright.top);
}

TEST(Gloop, TheThresholdCurveShapesTheMerge)
{
    CGloopPen pen;
    STransitSettings transit;
    // The curve comes from the pen's blend parameters, so they have to be installed before any
    // weight is asked for.
    pen.InstallTransitSettings(transit);
    EXPECT_TRUE(transit.m_fCurve);
    struct SCase {
        uint32_t coverage;
        int32_t weight;
    };
    // Nothing up to half, full weight past the rim's ramp, the core at 0.84.
    for (const SCase& c : {SCase{0, 0}, SCase{32767, 0}, SCase{36000, 256}, SCase{65535, 215}})
        EXPECT_EQ(transit.Weight(c.coverage), c.weight) << c.coverage;
}

TEST(Gloop, LocalDataRoundTripAndDamagedBlocks)
{
    CGloopPen pen;
    pen.m_nStrokeBlendMode = 5;
    pen.m_aStrokeBlendParams[CToolBase::kBlendOpacity] = 0.25f;
    pen.m_aStrokeBlendParams[CToolBase::kBlendFall] = 0.75f;
    gCMemFile block;
    ASSERT_EQ(pen.SaveLocalToolData(block), kErrNone);
    EXPECT_EQ(block.Length(), CGloopPen::kLocalDataBytes);
    block.SetFilePos(0);
    CGloopPen copy;
    ASSERT_EQ(copy.LoadLocalToolData(block, block.Length()), kErrNone);
    EXPECT_EQ(LocalBytes(copy), LocalBytes(pen));
    struct SCase {
        uint32_t mode;
        int32_t expected;
    };
    // Unlike the glitter shape, a bad mode is not clamped to the nearest end: 0xFFFFFFFF, which is
    // -1 when signed, gives 27 and not 0.
    for (const SCase& c : {SCase{40, 27}, SCase{28, 27}, SCase{0xFFFFFFFFu, 27}, SCase{27, 27}, SCase{3, 3}}) {
        CGloopPen damaged;
        gCMemFile bad;
        // The block has the mode and six floats for seven parameters. The one at index 1 is not
        // stored and keeps its 1, so the 7 goes to index 2 and is clamped to 1, and the -1 to
        // index 3.
        Fill(bad, {c.mode, Bits(NAN), Bits(7), Bits(-1), Bits(INFINITY), Bits(0.5f), Bits(2)});
        ASSERT_EQ(damaged.LoadLocalToolData(bad, bad.Length()), kErrNone);
        EXPECT_EQ(damaged.m_nStrokeBlendMode, c.expected) << c.mode;
        const float expected[7] = {0, 1, 1, 0, 1, 0.5f, 1};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(damaged.m_aStrokeBlendParams[i], expected[i]) << i;
    }
    // A short block sets what it holds whole and no more.
    CGloopPen cut;
    gCMemFile shortBlock;
    Fill(shortBlock, {4, Bits(0.5f), Bits(0.25f)});
    // 10 bytes hold the mode, the opacity and half of the threshold, so the 0.25 is not used and
    // the threshold keeps its default of 0.5.
    ASSERT_EQ(cut.LoadLocalToolData(shortBlock, 10), kErrNone);
    EXPECT_EQ(cut.m_nStrokeBlendMode, 4);
    EXPECT_EQ(cut.m_aStrokeBlendParams[CToolBase::kBlendOpacity], 0.5f);
    EXPECT_EQ(cut.m_aStrokeBlendParams[CToolBase::kBlendThreshold], 0.5f);
}

TEST(Gloop, TheVectorGelRowEqualsTheScalarOne)
{
    CToolBase::CreateGaussLut();
    std::mt19937 draw(5);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int round = 0; round < 40; ++round) {
        // The fixed seed makes a failure repeatable. Lengths from 0 to 89 include empty rows and
        // rows that are no multiple of a vector's width.
        const int32_t n = int32_t(draw() % 90);
        std::vector<uint32_t> grain(static_cast<size_t>(n));
        for (uint32_t& g : grain)
            g = draw() % 256;
        gelrow::SGelRow row;
        row.pLut = CToolBase::m_rGaussLut;
        row.nLeft = int32_t(draw() % 50);
        row.rCentreX = float(row.nLeft) + unit(draw) * float(n);
        row.rK = 100 / (1 + 40 * unit(draw));
        row.rEy = (unit(draw) - 0.5f) * 150;
        const float angle = unit(draw) * 6.2831853f;
        row.rSin = std::sin(angle);
        row.rCos = std::cos(angle);
        // Tilt 1 comes every third round and grain every second, so any six rounds in a row cover
        // all four combinations.
        row.rTilt = round % 3 == 0 ? 1.0f : 0.05f + unit(draw);
        row.rAmount = 20000 * unit(draw);
        row.pGrain = round % 2 ? grain.data() : nullptr;
        row.nDepth = int32_t(draw() % 1025) - 512;
        row.nMid = int32_t(draw() % 600);
        // The two buffers start with different values, so an element that neither routine writes
        // fails the comparison instead of passing by chance.
        std::vector<uint32_t> vec(static_cast<size_t>(n), 1), ref(static_cast<size_t>(n), 2);
        gelrow::GelAmounts(row, n, vec.data());
        gelrow::GelAmountsScalar(row, n, ref.data());
        EXPECT_EQ(vec, ref) << round;
    }
}

TEST(Gloop, TheCoverageRowMarksOnlyWhatPassesTheThreshold)
{
    std::mt19937 draw(3);
    for (uint32_t mark : {0u, 1u, 32768u, 65535u}) {
        for (int32_t n : {0, 1, 7, 8, 9, 17, 64}) {
            std::vector<uint16_t> dst(static_cast<size_t>(n));
            std::vector<uint32_t> src(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) {
                // About a third of the cells start between 30000 and 33999, close to the mark of
                // 32768, so that many sums land just on either side of it. A quarter of the
                // amounts below are 0.
                dst[size_t(i)] = uint16_t(draw() % 3 ? draw() : 30000 + draw() % 4000);
                src[size_t(i)] = draw() % 4 ? draw() % 20001 : 0;
            }
            std::vector<uint16_t> ref = dst;
            int32_t f1 = 0, l1 = 0, f2 = 0, l2 = 0;
            brushshared::AddCoverageRow(dst.data(), src.data(), n, f1, l1, mark);
            brushshared::AddCoverageRowScalar(ref.data(), src.data(), n, f2, l2, mark);
            EXPECT_EQ(dst, ref) << mark << " " << n;
            EXPECT_EQ(f1, f2) << mark << " " << n;
            EXPECT_EQ(l1, l2) << mark << " " << n;
            // Only the two ends of the reported range must have reached the mark, as cells between
            // them may lie below it. The limits on i keep the loop inside the row when nothing was
            // marked or the row is empty.
            for (int32_t i = std::max(0, f2); i <= l2 && i < n; ++i)
                if (i == f2 || i == l2) {
                    EXPECT_GE(ref[size_t(i)], mark);
                }
        }
    }
}

using GloopStroke = BrushStrokeTest;

TEST_F(GloopStroke, AReplayEqualsTheFirstStroke)
{
    SSteadyGloop pen;
    pen.m_rSize = 0.08f;
    ExpectReplayEqual(pen);
    const std::vector<CPaintCell> cells = Stroke(pen, Line());
    EXPECT_GT(Painted(cells), 200);
    EXPECT_EQ(At(cells, 80, 10).Alpha(), 0u);
}

TEST_F(GloopStroke, BandedEqualsSingleThreaded)
{
    // The steady pen is needed here too: with a running clock the two runs could differ in their
    // dabs, whatever the banding does. Size 0.2 is about 31 pixels across.
    ExpectBandsEqual<SSteadyGloop>([](SSteadyGloop& pen) { pen.m_rSize = 0.2f; });
}

} // namespace
