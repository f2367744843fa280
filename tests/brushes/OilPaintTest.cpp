/*
 * Tests the oil brush at three levels: single cells worked by hand, rows of cells in lanes against
 * the same rows done cell by cell, and whole strokes on a layer. The single-cell tests load or
 * fill the head, call MixCellFromSurface for pick-up or PutToSurface for laying, and read the
 * result back. In the row tests the scalar routine gives the reference, which the lane code must
 * match exactly for the targets ForEachVectorTarget runs. The random generators there have fixed
 * seeds, so a failure comes back on the next run.
 */
#include "BrushStroke.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "brushes/COilPaintNew.h"
#include "brushes/COilRow.h"
#include "cells/CPaintCell.h"
#include "raster/TargetsKit.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using brushstroke::Bits;
using brushstroke::Fill;
using brushstroke::Pt;

// A brush whose head is filled by hand, for the per-cell rules.
struct SHeadBrush : COilPaintNew {
    SHeadBrush()
    {
        m_rSegThinning = 0; // W = 1: the laid thickness is the head's height
        // No stroke runs in these tests, so the kind of segment has to be chosen by hand before
        // PutToSurface is called.
        m_nSegmentKind = kSegMain;
    }
    // Both ends of the segment get the same head, so a blend between them gives these values
    // wherever the painted cell lies along the segment.
    void FillHead(CPixel colour, uint32_t height)
    {
        for (int k = 0; k < kHeadCells; ++k)
            m_aStartHead[k] = m_aEndHead[k] = CHeadCell{colour, 1000, height, 200, 0};
    }
    // The cell comes in by value and the painted copy goes back, so one brush can paint several
    // independent cells. A coverage of 256 is full coverage and 0 is none.
    CPaintCell Paint(CPaintCell cell, uint32_t coverage = 256)
    {
        PutToSurface(cell, 0, gCRPoint{0.5f, 0.5f}, 10.0f, coverage);
        return cell;
    }
};

TEST(OilPaint, LoadingFillsTheHeadWithTheSquaredLoad)
{
    COilPaintNew brush;
    brush.m_rPaintLoad = 0.5f;
    brush.LoadToolHead();
    // Half a load counts as 0.5 * 0.5 = 0.25, so the head gets a quarter of the full amount, not
    // half of it.
    EXPECT_EQ(brush.m_aEndHead[0].toolValue, 13750u);
    // Cell 60 lies in the middle of the 120 head cells. Loading sets its material but leaves its
    // height at zero.
    EXPECT_EQ(brush.m_aEndHead[60].materialA, 250u);
    EXPECT_EQ(brush.m_aEndHead[60].height, 0u);
}

TEST(OilPaint, FullLoadNeverDrains)
{
    // The half load is the control: it must drain under the same treatment, or the equality for
    // the full load would prove nothing.
    for (float load : {1.0f, 0.5f}) {
        COilPaintNew brush;
        brush.m_rPaintLoad = load;
        brush.m_ptSegEnd.pressure = 1.0f;
        brush.LoadToolHead();
        const uint32_t before = brush.m_aEndHead[60].toolValue;
        const CPaintCell dry{0xFF808080u, 0, 0, 0};
        // Each round works the head once over dry canvas and once with a null cell, which stands
        // for a place off the canvas; both must leave a full load alone.
        for (int i = 0; i < 5; ++i) {
            brush.MixCellFromSurface(&dry, &brush.m_aEndHead[60], 60);
            brush.MixCellFromSurface(nullptr, &brush.m_aEndHead[60], 60);
        }
        if (load == 1.0f)
            EXPECT_EQ(brush.m_aEndHead[60].toolValue, before);
        else
            EXPECT_LT(brush.m_aEndHead[60].toolValue, before);
    }
}

TEST(OilPaint, WetPaintOnTheCanvasRefillsTheHead)
{
    COilPaintNew brush;
    // A small load leaves the head room to gain paint; a full one could hide the refill.
    brush.m_rPaintLoad = 0.1f;
    brush.m_ptSegEnd.pressure = 0.5f;
    brush.LoadToolHead();
    const uint32_t before = brush.m_aEndHead[60].toolValue;
    // The low bit of the third field is the wet flag, so this is a thick wet cell. Its blue, 0xC0,
    // is far above its red, 0x20, which is what the colour check below relies on.
    const CPaintCell wet{0xFF2040C0u, 4000, 0x01, 0};
    brush.MixCellFromSurface(&wet, &brush.m_aEndHead[60], 60);
    EXPECT_GT(brush.m_aEndHead[60].toolValue, before);
    // The picked-up blue shows in the head's colour.
    EXPECT_GT(brush.m_aEndHead[60].colour.Blue(), brush.m_aEndHead[60].colour.Red());
    // Dry painting picks nothing wet up.
    COilPaintNew dry;
    dry.m_rPaintLoad = 0.1f;
    dry.m_fDryPaint = 1;
    dry.m_ptSegEnd.pressure = 0.5f;
    dry.LoadToolHead();
    dry.MixCellFromSurface(&wet, &dry.m_aEndHead[60], 60);
    // The value in before came from the wet brush, but both brushes load 0.1, so it is this head's
    // starting amount too. The head may lose paint here but not gain it.
    EXPECT_LE(dry.m_aEndHead[60].toolValue, before);
}

TEST(OilPaint, ThicknessFromElevenSetsTheWetFlag)
{
    struct SCase {
        uint32_t height;
        uint8_t glossWetBefore;
        uint32_t wetAfter;
    };
    // Heights 10 and 11 stand on either side of the limit. At 10 the cell keeps the flag it had,
    // so 0 stays 0 and 1 stays 1; from 11 the flag is set even on a cell that was dry.
    const SCase cases[] = {{10, 0x00, 0}, {10, 0x01, 1}, {11, 0x00, 1}, {200, 0x00, 1}};
    for (const SCase& c : cases) {
        SHeadBrush brush;
        brush.FillHead(CPixel(0xFFC03010), c.height);
        const CPaintCell cell = brush.Paint(CPaintCell{0xFF808080u, 0, c.glossWetBefore, 0});
        EXPECT_EQ(cell.Wet(), c.wetAfter) << c.height << " " << int(c.glossWetBefore);
    }
    // Dry painting goes the other way: a height of 200 would wet the cell, yet the flag that was
    // already set is cleared.
    SHeadBrush dry;
    dry.m_fDryPaint = 1;
    dry.FillHead(CPixel(0xFFC03010), 200);
    EXPECT_EQ(dry.Paint(CPaintCell{0xFF808080u, 0, 0x01, 0}).Wet(), 0u);
}

TEST(OilPaint, ThickPaintRaisesTheCellAndTakesTheColour)
{
    SHeadBrush brush;
    brush.FillHead(CPixel(0xFFC03010), 400);
    const CPaintCell cell = brush.Paint(CPaintCell{0xFF808080u, 0, 0, 0});
    EXPECT_GT(cell.m_nHeight, 0);
    // The brush's red is 0xC0 and the cell starts at 0x80, so more than 0x80 means that the brush
    // colour reached the cell.
    EXPECT_GT(cell.Colour().Red(), 0x80u);
    // The gloss comes from the head's material value, which FillHead sets to 200.
    EXPECT_EQ(cell.Gloss(), 200u);
    // Zero coverage lays nothing.
    EXPECT_EQ(brush.Paint(CPaintCell{0xFF808080u, 0, 0, 0}, 0).m_nColour, 0xFF808080u);
}

TEST(OilPaint, TheHeadGrowsOverTheFirstFiftyPixels)
{
    COilPaintNew brush;
    brush.m_rSize = 0.5f;
    // The full width for size 0.5 is 1.6 + 47.36 = 48.96 pixels. The later expectations are
    // fractions of it or equal to it.
    const float full = 1.6f + 118.4f * 0.8f * 0.5f;
    brush.m_rStrokeLength = 60;
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0)), full);
    brush.m_rStrokeLength = 5;
    // A length of 5 is a tenth of the fifty pixels. The logarithm of 3.09 is about 1.128, and
    // divided by 2.9957323, the logarithm of 20, it gives 0.377, so the head is about 18.4 pixels
    // wide here.
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0)), full * std::log(1.1f - 0.01f + 2.0f) / 2.9957323f);
    brush.m_rStrokeLength = 0;
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0)), 1.5f) << "from a point";
    // The stroke length is still 0 here, so the full width comes from the flag and not from the
    // distance travelled.
    brush.m_fFullSizeStart = 1;
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0)), full);
    // The flag is cleared again before the load goes to zero, so that the last check shows an
    // empty load alone switching the growth off.
    brush.m_fFullSizeStart = 0;
    brush.m_rPaintLoad = 0;
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0)), full);
}

TEST(OilPaint, BodyAlsoSetsShine)
{
    COilPaintNew brush;
    brush.SetLocalToolProperty(COilPaintNew::kPropPaintBody, 0.3f);
    EXPECT_FLOAT_EQ(brush.m_rShine, 0.3f);
    // The link goes one way: body overwrites shine, but shine leaves body alone. Code that wants
    // both at different values must therefore set the body first.
    brush.SetLocalToolProperty(COilPaintNew::kPropShine, 0.7f);
    EXPECT_FLOAT_EQ(brush.GetLocalToolProperty(COilPaintNew::kPropPaintBody), 0.3f);
    // A flag set through a float becomes 0 or 1, so 0.2 reads back as 1. An id the brush does not
    // know reads as 0.
    brush.SetLocalToolProperty(COilPaintNew::kPropDryPaint, 0.2f);
    EXPECT_EQ(brush.GetLocalToolProperty(COilPaintNew::kPropDryPaint), 1.0f);
    EXPECT_EQ(brush.GetLocalToolProperty(12345), 0.0f);
}

TEST(OilPaint, LocalDataRoundTrip)
{
    COilPaintNew a;
    a.m_rThinning = 0.7f;
    a.m_rPaintLoad = 0.2f;
    a.m_fFullSizeStart = 1;
    a.m_rHeadAspect = 0.4f;
    a.m_rHeadAngle = 0.125f;
    a.m_rBristleTexture = 0.9f;
    a.m_rPaintBody = 0.6f;
    a.m_rShine = 0.1f;
    gCMemFile block;
    ASSERT_EQ(a.SaveLocalToolData(block), kErrNone);
    EXPECT_EQ(block.Length(), COilPaintNew::kLocalDataBytes);
    // Saving leaves the position at the end of the block, so it has to go back to the start before
    // the block is read.
    block.SetFilePos(0);
    COilPaintNew b;
    ASSERT_EQ(b.LoadLocalToolData(block, block.Length()), kErrNone);
    // The second brush is saved again and the bytes are compared, which covers the whole block
    // without naming the fields. A changed setting lost on the way would show as a difference.
    gCMemFile again;
    ASSERT_EQ(b.SaveLocalToolData(again), kErrNone);
    ASSERT_EQ(again.Length(), block.Length());
    // x is declared before y and so is built first, which lets y take its size.
    std::vector<uint8_t> x(size_t(block.Length())), y(x.size());
    block.SetFilePos(0);
    again.SetFilePos(0);
    block.ReadBlock(x.data(), block.Length());
    again.ReadBlock(y.data(), again.Length());
    EXPECT_EQ(x, y);
}

TEST(OilPaint, ToolDataBlockCarriesBaseAndLocalSettings)
{
    COilPaintNew a;
    a.m_rSize = 0.4f;
    a.m_rWeight = 0.8f;
    a.m_rThinning = 0.6f;
    a.m_fDryPaint = 1;
    // The lines below index the first pressure effect, so the test has to stop here if there is
    // none.
    ASSERT_GT(a.m_aInputEffects[CToolBase::kInputPressure].GetSize(), 0);
    a.m_aInputEffects[CToolBase::kInputPressure][0].rAmount = -0.3f;
    gCArray<SToolDataEffect> pairs;
    // The expected length is worked out from the brush's own number of pairs. With 5 pairs, for
    // example, the effects record takes 16 + 12 * 5 = 76 bytes after the base's 40 and the local
    // data.
    ASSERT_EQ(a.InputEffectPairs(pairs), kErrNone);
    gCMemFile block;
    ASSERT_EQ(a.SaveToolData(block), kErrNone);
    // The base, the local data, then the effects record: tag, length, count and the pairs.
    EXPECT_EQ(block.Length(), 40 + COilPaintNew::kLocalDataBytes + 16 + 12 * pairs.GetSize());
    block.SetFilePos(0);
    COilPaintNew b;
    ASSERT_EQ(b.LoadToolData(block, 1), kErrNone);
    EXPECT_FLOAT_EQ(b.m_rSize, 0.4f);
    EXPECT_FLOAT_EQ(b.m_rWeight, 0.8f);
    EXPECT_FLOAT_EQ(b.m_rThinning, 0.6f);
    EXPECT_EQ(b.m_fDryPaint, 1);
    EXPECT_FLOAT_EQ(b.m_aInputEffects[CToolBase::kInputPressure][0].rAmount, -0.3f);
}

TEST(OilPaint, AnEightByteBlockSetsOnlyThinningAndLoad)
{
    COilPaintNew brush;
    brush.m_rShine = 0.3f;
    brush.m_fDryPaint = 1;
    gCMemFile block;
    // The stream holds four words, but the load is told of 8 bytes, so it must stop after two. The
    // words behind them differ from the flags expected below: reading on would set the full size
    // start to 1 and dry painting to 0.
    Fill(block, {Bits(0.75f), Bits(0.125f), 1, 0});
    ASSERT_EQ(brush.LoadLocalToolData(block, 8), kErrNone);
    EXPECT_FLOAT_EQ(brush.m_rThinning, 0.75f);
    EXPECT_FLOAT_EQ(brush.m_rPaintLoad, 0.125f);
    EXPECT_EQ(brush.m_fFullSizeStart, 0);
    EXPECT_EQ(brush.m_fDryPaint, 1);
    EXPECT_FLOAT_EQ(brush.m_rShine, 0.3f);
}

TEST(OilPaint, DamagedBlocks)
{
    // Out of range and not-a-number floats are clamped, flags made 0 or 1.
    COilPaintNew brush;
    gCMemFile wild;
    // 7 is cut to 1, -3 is raised to 0 and infinity becomes 1. Not-a-number becomes 0; it fails
    // ordered comparisons, so a clamp made of them has to treat it with care.
    Fill(wild, {Bits(7.0f), Bits(NAN), 9, 0xFFFFFFFF, Bits(-3.0f), Bits(INFINITY), Bits(0.5f),
                              Bits(-0.0f), Bits(2.0f)});
    ASSERT_EQ(brush.LoadLocalToolData(wild, wild.Length()), kErrNone);
    EXPECT_EQ(brush.m_rThinning, 1.0f);
    EXPECT_EQ(brush.m_rPaintLoad, 0.0f);
    EXPECT_EQ(brush.m_fFullSizeStart, 1);
    EXPECT_EQ(brush.m_fDryPaint, 1);
    EXPECT_EQ(brush.m_rHeadAspect, 0.0f);
    EXPECT_EQ(brush.m_rHeadAngle, 1.0f);
    EXPECT_EQ(brush.m_rShine, 1.0f);
    // A block that claims more than the stream holds ends with the read's
    // error; one shorter than its two first fields likewise.
    COilPaintNew shortBrush;
    gCMemFile cut;
    // Three words are 12 bytes, while the caller claims 36, so the read runs out in the middle of
    // the fields.
    Fill(cut, {Bits(0.5f), Bits(0.5f), 1});
    EXPECT_NE(shortBrush.LoadLocalToolData(cut, 36), kErrNone);
    gCMemFile tiny;
    // Thinning and load together need 8 bytes, so a length of 4 is an error even though the stream
    // really holds those 4.
    Fill(tiny, {Bits(0.5f)});
    EXPECT_NE(shortBrush.LoadLocalToolData(tiny, 4), kErrNone);
}

TEST(OilPaint, MixingDataIds)
{
    COilPaintNew brush;
    // This profile is shared by the whole process, so what is set here outlasts the brush and the
    // test.
    CBlendingProfile& profile = CBlendingProfile::Shared();
    int32_t mode = 1;
    // The last argument gives the direction: 1 hands the value to the brush, 0 asks for it. The
    // variable is set to 0 before the asking, so the 1 it then holds must have come from the
    // brush.
    ASSERT_EQ(brush.ProcessData(COilPaintNew::kIdMixingMode, &mode, sizeof mode, 1), kErrNone);
    EXPECT_EQ(profile.m_fProfileMixing, 1);
    mode = 0;
    ASSERT_EQ(brush.ProcessData(COilPaintNew::kIdMixingMode, &mode, sizeof mode, 0), kErrNone);
    EXPECT_EQ(mode, 1);
    // Puts the shared mode back; otherwise the tests that run later in this process would mix with
    // the profile on.
    profile.m_fProfileMixing = 0;
    CBlendingProfile::CBlendingProfileTable table{};
    ASSERT_EQ(brush.ProcessData(COilPaintNew::kIdMixingTable, &table, sizeof table, 0), kErrNone);
    EXPECT_EQ(table.aColours[8], CPixel(0xFF00F020));
    // The size is 8 and not that of the table, so the write must be refused as a bad parameter.
    EXPECT_EQ(brush.ProcessData(COilPaintNew::kIdMixingTable, &table, 8, 1), kErrBadParam);
}

// The pick-up in lanes equals the cell-by-cell pick-up on random heads and
// samples over odd spans of the head (whole vectors and the remainder
// lanes), under each setting that switches a branch: thinning past one
// half (drain, colour pulled toward the surface), load 0 / part / full (dry
// brush, kept load), dry painting, bristle texture past one half, body, and
// loads too large for the lanes.
TEST(OilPaint, VectorPickUpEqualsTheCellByCellPickUp)
{
    struct SCase {
        float thinning, load, texture, body, pressure;
        int32_t dry;
    };
    const SCase cases[] = {
        {0.25f, 1.0f, 0.5f, 0.0f, 1.0f, 0}, {0.8f, 0.5f, 0.9f, 0.3f, 0.7f, 0}, {0.0f, 0.0f, 0.2f, 1.0f, 0.4f, 0},
        {0.6f, 0.0f, 1.0f, 0.5f, 0.0f, 1},  {1.0f, 0.3f, 0.6f, 0.0f, 1.0f, 1},
    };
    std::mt19937 random(29);
    const auto word = [&] { return uint32_t(random()); };
    const auto byte = [&] { return word() % 256; };
    for (const SCase& c : cases) {
        COilPaintNew brush;
        brush.m_rSegThinning = c.thinning;
        brush.m_rPaintLoad = c.load;
        brush.m_rBristleTexture = c.texture;
        brush.m_rPaintBody = c.body;
        brush.m_fDryPaint = c.dry;
        brush.m_ptSegEnd.pressure = c.pressure;
        // Runs once the settings are in place and before both pick-ups, so that the two work from
        // the same derived state.
        brush.SetupDerivedTool();
        for (int trial = 0; trial < 12; ++trial) {
            CPaintCell surface[CToolBase::kHeadCells];
            uint8_t on[CToolBase::kHeadCells];
            CToolBase::CHeadCell head[CToolBase::kHeadCells];
            for (int k = 0; k < CToolBase::kHeadCells; ++k) {
                // About a quarter of the cells are made fully transparent on purpose; a random
                // byte alone would do that only once in 256.
                const uint32_t alpha = word() % 4 == 0 ? 0 : byte();
                // One load in nine is 1048576 or more, too large for the lanes. The others stay
                // below 600000.
                const uint32_t load = word() % 9 == 0 ? (1u << 20) + word() % 65536 : word() % 600000;
                head[k] = CToolBase::CHeadCell{CPixel((alpha << 24) | (word() & 0xFFFFFF)), load, word(), byte(), byte()};
                surface[k] = CPaintCell{word(), uint16_t(word()), uint8_t(byte()), uint8_t(byte())};
                on[k] = word() % 5 != 0;
            }
            const int32_t first = int32_t(word() % 40);
            // The count is odd, from 1 to 79, and the start is at most 39, so a span ends by 118
            // and stays inside the 120 cells.
            const int32_t n = 1 + 2 * int32_t(word() % 40);
            CToolBase::CHeadCell cells[CToolBase::kHeadCells];
            // Pick-up changes the head in place, so the reference and each target start from their
            // own copy of the same head.
            std::copy(head, head + CToolBase::kHeadCells, cells);
            brush.PickUpRowScalar(surface, on, cells, first, n);
            ForEachVectorTarget([&](const char* target) {
                CToolBase::CHeadCell lanes[CToolBase::kHeadCells];
                std::copy(head, head + CToolBase::kHeadCells, lanes);
                brush.PickUpRow(surface, on, lanes, first, n);
                // The whole head is compared, not just the span, so cells outside it must have
                // stayed as they were.
                for (int k = 0; k < CToolBase::kHeadCells; ++k) {
                    const auto& v = lanes[k];
                    const auto& s = cells[k];
                    // An ASSERT inside the lambda returns from the lambda alone: a mismatch ends
                    // the check of this target, and the other targets and trials still run.
                    ASSERT_EQ(v.colour, s.colour) << target << " " << trial << " " << k;
                    ASSERT_EQ(v.toolValue, s.toolValue) << target << " " << trial << " " << k;
                    ASSERT_EQ(v.height, s.height) << target << " " << trial << " " << k;
                    ASSERT_EQ(v.materialA, s.materialA) << target << " " << trial << " " << k;
                    ASSERT_EQ(v.materialB, s.materialB) << target << " " << trial << " " << k;
                }
            });
        }
    }
}

// The marks in lanes equal the cell-by-cell marks bit for bit on random rows
// of odd widths, wet or dry, thinned or not, with and without body, over
// paper ranges that ramp or stay flat (and beyond what the lanes take), with
// places along a little outside the segment, amounts below none and above
// full, coverages up to full and past it, head heights past 16 bits and
// thin and thick heads (the sunk alpha below 33).
TEST(OilRows, VectorMarksEqualTheCellByCellMarks)
{
    struct SRowCase {
        float W, body;
        bool fDry;
        uint32_t range;
    };
    const SRowCase rows[] = {{1.0f, 1.0f, false, 300}, {0.2f, 7.0f, false, 70000}, {0.6f, 2.5f, true, 256},
                             {1.0f, 1.0f, false, 3u << 20}, {2.5f, 1.0f, false, 300}};
    std::mt19937 random(43);
    const auto unit = [&] { return float(random() % 100000) / 100000; };
    for (const SRowCase& c : rows) {
        // Lengths such as 7 and 9 or 31 and 33 lie just beside the usual vector widths, so rows
        // with whole vectors and a remainder occur as well as rows too short for one vector.
        for (const int32_t n : {1, 3, 7, 9, 17, 31, 33, 127}) {
            for (int round = 0; round < 8; ++round) {
                SOilRow row;
                row.W = c.W;
                row.body = c.body;
                row.fDry = c.fDry;
                row.prevLo = random() % c.range;
                row.lo = random() % c.range;
                // In rounds 0, 3 and 6 high equals low, which makes the paper range flat. In the
                // others a non-negative amount is added, so high is not below low.
                row.prevHi = round % 3 == 0 ? row.prevLo : row.prevLo + random() % c.range;
                row.hi = round % 3 == 0 ? row.lo : row.lo + random() % c.range;
                const size_t m = size_t(n);
                std::vector<CPaintCell> cells(m), head(m);
                std::vector<float> along(m), amount(m);
                std::vector<uint32_t> height(m), coverage(m);
                std::vector<int32_t> paper(m);
                for (size_t i = 0; i < m; ++i) {
                    // One draw picks at most one special case for a cell, so an extreme value
                    // meets ordinary values in the other fields. The draws from 9 up leave the
                    // colour, place, amount, coverage and paper ordinary.
                    const uint32_t pick = random() % 16;
                    cells[i] = CPaintCell{uint32_t(random()), uint16_t(random()), uint8_t(random()), uint8_t(random())};
                    const uint32_t alpha = pick == 1 ? 0 : pick == 2 ? 255 : random() % 256;
                    head[i] = CPaintCell{(alpha << 24) | (uint32_t(random()) & 0xFFFFFF), 0, 0, 0};
                    // The special case spreads the place from -0.3 to just under 1.3, so it can
                    // fall before the segment's start or past its end.
                    along[i] = pick == 3 ? 1.6f * unit() - 0.3f : unit();
                    amount[i] = pick == 4 ? 5 * unit() - 0.5f : pick == 5 ? 1.0f : unit();
                    // The test for 6 has to come before the one for less than 10, or the heights
                    // past 16 bits would not occur. Nine of the sixteen draws give heights below
                    // 40, which fall on both sides of the limit of 33.
                    height[i] = pick == 6 ? uint32_t(random()) % 200000 : pick < 10 ? random() % 40 : random() % 65536;
                    coverage[i] = pick == 7 ? 300 : random() % 257;
                    paper[i] = pick == 8 ? int32_t(random()) : int32_t(random() % (c.range + 40)) - 20;
                }
                // This holds bare pointers into the vectors above, which must not be resized while
                // the row is worked on.
                const SOilCells in{cells.data(), along.data(), amount.data(), head.data(),
                                   height.data(), coverage.data(), paper.data()};
                std::vector<int32_t> alpha(m), N(m);
                std::vector<uint32_t> newHeight(m);
                OilMarkRowScalar(row, in, 0, n, SOilMarks{alpha.data(), newHeight.data(), N.data()});
                ForEachVectorTarget([&](const char* target) {
                    // Each target writes into new zeroed vectors, so that results left by the
                    // target before it cannot hide a cell that was skipped.
                    std::vector<int32_t> laneAlpha(m), laneN(m);
                    std::vector<uint32_t> laneHeight(m);
                    OilMarkRow(row, in, n, SOilMarks{laneAlpha.data(), laneHeight.data(), laneN.data()});
                    EXPECT_EQ(laneAlpha, alpha) << target << " " << n << " " << round;
                    EXPECT_EQ(laneHeight, newHeight) << target << " " << n << " " << round;
                    EXPECT_EQ(laneN, N) << target << " " << n << " " << round;
                });
            }
        }
    }
}

// Whole strokes along y = 30 from x = 6 to 50 on a fresh layer.
class OilStrokeTest : public brushstroke::BrushStrokeTest {
protected:
    std::vector<CPaintCell> Stroke(COilPaintNew& brush)
    {
        std::vector<gCRPoint> points{{6, 30}};
        for (int x = 8; x <= 50; x += 2)
            points.push_back(gCRPoint{float(x), 30 + float(x % 3) * 0.5f});
        // The loop's last point is (50, 31), since 50 % 3 is 2. This one brings the line back to y
        // = 30 where it ends.
        points.push_back(gCRPoint{50, 30});
        // The class name is needed because this method hides the base class's Stroke, and a plain
        // call with three arguments would not compile.
        return BrushStrokeTest::Stroke(brush, points, 0.9f);
    }
};

TEST_F(OilStrokeTest, AStrokePaintsWetOilWithHeightWhereItWent)
{
    COilPaintNew brush;
    brush.m_rSize = 0.1f;
    const std::vector<CPaintCell> cells = Stroke(brush);
    int painted = 0, raised = 0, wet = 0;
    // These 25 cells lie well away from both ends of the line. The limits below leave room for
    // gaps: at least 21 must be painted and 11 raised and wet.
    for (int32_t x = 20; x <= 44; ++x) {
        const CPaintCell& c = At(cells, x, 30);
        painted += c.Alpha() > 0;
        raised += c.m_nHeight > 0;
        wet += int(c.Wet());
    }
    EXPECT_GT(painted, 20);
    EXPECT_GT(raised, 10);
    EXPECT_GT(wet, 10);
    // At size 0.1 the full width is 1.6 + 118.4 * 0.8 * 0.1, about 11 pixels, so these four cells
    // lie well beyond the head's reach.
    for (const auto& [x, y] : {std::pair{30, 4}, std::pair{30, 60}, std::pair{2, 2}, std::pair{62, 62}})
        EXPECT_TRUE(At(cells, x, y).IsEmpty()) << x << "," << y;
}

TEST_F(OilStrokeTest, AReplayedStrokeRepaintsIdentically)
{
    COilPaintNew brush;
    brush.m_rSize = 0.1f;
    // Copied before the strokes run, since they move the brush's own value on.
    const uint32_t noiseX = brush.m_nSmoothNoiseX;
    ExpectReplayEqual(brush);
    // The next stroke has its own noise: the generator moved on with the
    // stroke number and the noise offset.
    EXPECT_NE(brush.m_nSmoothNoiseX, noiseX);
}

// The oil brush whose runs go cell by cell through PutToSurface, as every
// tool's do unless it paints them itself.
struct SCellByCellOil : COilPaintNew {
    // Naming the base class skips the oil brush's own way of painting runs, while PutToSurface for
    // the single cell stays the oil brush's.
    void PutToSurfaceRun(const CSegmentRaster::SCellRun& run) override { CToolBase::PutToSurfaceRun(run); }
};

TEST_F(OilStrokeTest, RunsPaintWhatCellByCellPaints)
{
    // Narrow and wide, across the rows and down them (rows of every length,
    // tails of every width), over wet paint, thinned to running or not, wet
    // or dry, both ways along the line.
    Prefill(CPaintCell{0xFF30A050u, 2500, 0x41, 0x20});
    for (const float size : {0.05f, 0.4f})
        for (const float thinning : {0.25f, 0.9f})
            for (const int32_t dry : {0, 1})
                for (const int32_t way : {0, 1, 2}) {
                    SCOPED_TRACE(testing::Message() << "size " << size << " thinning " << thinning << " dry " << dry
                                                    << " way " << way);
                    // The line is taken anew for each combination, so reversing it or swapping its
                    // axes does not carry over into the next.
                    std::vector<gCRPoint> line = Line();
                    if (way == 1)
                        std::reverse(line.begin(), line.end());
                    if (way == 2)
                        for (gCRPoint& p : line)
                            std::swap(p.x, p.y);
                    // Both brushes get their settings here, so they cannot drift apart. The
                    // parameter is a reference; passing by value would cut SCellByCellOil down to
                    // its base and lose the override.
                    const auto stroke = [&](COilPaintNew& brush) {
                        brush.m_rSize = size;
                        brush.m_rThinning = thinning;
                        brush.m_fDryPaint = dry;
                        brush.m_rPaintBody = 0.4f;
                        return BrushStrokeTest::Stroke(brush, line);
                    };
                    COilPaintNew runs;
                    SCellByCellOil cells;
                    // The same stroke state, so that the noise agrees.
                    std::copy(runs.m_aRandom, runs.m_aRandom + 2, cells.m_aRandom);
                    cells.m_nSmoothNoiseX = runs.m_nSmoothNoiseX;
                    cells.m_nStrokeCount = runs.m_nStrokeCount;
                    // The order in which the two strokes run is not fixed by the language, so the
                    // noise state must be copied before this line and neither stroke may depend on
                    // the other.
                    ExpectSameCells(stroke(runs), stroke(cells));
                }
}

} // namespace
