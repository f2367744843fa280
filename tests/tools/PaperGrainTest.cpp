#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

#include "base/gMaths.h"
#include "tools/CGaussLut.h"
#include "tools/CPaperGrain.h"
#include "tools/CPaperRange.h"
#include "tools/CPaperRangeScan.h"
#include "tools/CSelectionTool.h"
#include "tools/CToolBands.h"
#include "tools/CToolBase.h"
#include "support/ThreadingSwitches.h"

TEST(GaussLutTest, FallsFromOneAtTheCentreToZeroAtTheRadius)
{
    CToolBase::CreateGaussLut();
    const float* g = CToolBase::m_rGaussLut;
    EXPECT_FLOAT_EQ(g[0], 1.0f);
    EXPECT_NEAR(g[kGaussLutSize - 1], 0.0f, 1e-6f);
    EXPECT_GT(g[kGaussLutSize - 1], -1e-6f);
    for (int i = 1; i < kGaussLutSize; ++i)
        ASSERT_LE(g[i], g[i - 1]) << i;
    EXPECT_EQ(GaussWeight256(g, 0), 256);
    EXPECT_EQ(GaussWeight256(g, kGaussLutSize - 1), 0);
}

TEST(GaussLutTest, TheFirstToolMadeFillsTheTable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh run of this program, where no tool was made before.
    EXPECT_EXIT(
        {
            const bool fEmptyBefore = CToolBase::m_rGaussLut[0] == 0;
            CSelectionTool tool;
            std::exit(fEmptyBefore && CToolBase::m_rGaussLut[0] == 1.0f ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ToolBandsTest, SplitsRowsIntoBandsOfAtLeastTheLeastRows)
{
    struct SCase {
        int32_t nFirst, nEnd, nProcessors;
        bool fMulti;
        int32_t nMinSplit;
        std::vector<std::pair<int32_t, int32_t>> bands; // first, last
    };
    const SCase cases[] = {
        {0, 100, 4, true, 12, {{0, 12}, {13, 25}, {26, 38}, {39, 51}, {52, 64}, {65, 77}, {78, 90}, {91, 99}}},
        {5, 16, 4, true, 12, {{5, 15}}},          // 11 rows: not split
        {5, 17, 4, true, 12, {{5, 8}, {9, 12}, {13, 16}}}, // 12 rows in bands of 4
        {0, 100, 1, true, 12, {{0, 99}}},         // one processor
        {0, 100, 4, false, 12, {{0, 99}}},        // multi-threading off
        {0, 3, 4, true, 0, {{0, 2}}},             // paper bands: never below 4 rows
        {0, 0, 4, true, 0, {}},
    };
    for (const SCase& c : cases) {
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const CRenderBands::SBand& band : SplitToolRows(c.nFirst, c.nEnd, c.nProcessors, c.fMulti, 4, c.nMinSplit))
            got.emplace_back(band.m_nFirst, band.m_nLast);
        EXPECT_EQ(got, c.bands) << c.nFirst << ".." << c.nEnd << " P" << c.nProcessors;
    }
    // Sixteen jobs at most: 1000 rows on 16 processors in bands of 67.
    EXPECT_EQ(SplitToolRows(0, 1000, 16, true, 4, 12).size(), 15u);
    EXPECT_LE(SplitToolRows(0, 1000, 64, true, 4, 12).size(), 16u);
}

// Work too small for the workers is one band, as on one processor; larger
// work is cut as the application's processors cut it.
TEST(ToolBandsTest, SmallWorkIsOneBandOnAnyNumberOfProcessors)
{
    ThreadingSwitches eight(8, 1);
    struct SCase {
        int32_t nRows;
        int64_t nColumns;
        size_t nBands;
    } cases[] = {{400, 10, 1}, {64, 63, 1}, {64, 64, 13}, {400, 11, 15}, {11, 1000, 1}};
    for (const SCase& c : cases) {
        const auto bands = SplitWorkRows(100, 100 + c.nRows, c.nColumns, 4, 12);
        ASSERT_EQ(bands.size(), c.nBands) << c.nRows << " x " << c.nColumns;
        EXPECT_EQ(bands.front().m_nFirst, 100);
        EXPECT_EQ(bands.back().m_nLast, 100 + c.nRows - 1);
    }
}

// A pen's light dab goes to the workers only in bands of at least 16384
// cells, and its bands still cover its rows in order.
TEST(ToolBandsTest, LightWorkIsCutIntoBandsOfAWorkersShareAtLeast)
{
    ThreadingSwitches eight(8, 1);
    struct SCase {
        int32_t nRows;
        int64_t nColumns;
        size_t nBands;
    } cases[] = {{64, 63, 1}, {80, 80, 1}, {128, 128, 1}, {200, 200, 3}, {401, 401, 10}, {1000, 1000, 15}};
    for (const SCase& c : cases) {
        const auto bands = SplitLightWorkRows(100, 100 + c.nRows, c.nColumns, 4, 12);
        ASSERT_EQ(bands.size(), c.nBands) << c.nRows << " x " << c.nColumns;
        int32_t next = 100;
        for (const CRenderBands::SBand& band : bands) {
            EXPECT_EQ(band.m_nFirst, next);
            if (&band != &bands.back())
                EXPECT_GE(int64_t(band.m_nLast - band.m_nFirst + 1) * c.nColumns, kMinCellsForLightBand);
            next = band.m_nLast + 1;
        }
        EXPECT_EQ(next, 100 + c.nRows);
    }
}

namespace {

std::vector<uint8_t> VariedPixels(int32_t w, int32_t h, int32_t nRowBytes)
{
    std::vector<uint8_t> bits(size_t(nRowBytes * h), 0xEE);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            bits[size_t(y * nRowBytes + x)] = uint8_t((x * 73 + y * 151 + x * x * 7) & 0xFF);
    return bits;
}

} // namespace

TEST(PaperGrainTest, SamplesBilinearlyAndWrapsAtTheImageEdges)
{
    const uint8_t bits[] = {0, 100, 200, 50};
    const CPaperGrain grain({bits, 2, 2, 2}, 2, 2, {}, 65536);
    EXPECT_EQ(grain.Sample(0, 0), 0u);
    EXPECT_EQ(grain.Sample(1 << 16, 0), 100u);
    // Halfway between 0 and 100 on the top row, 200 and 50 below.
    EXPECT_EQ(grain.Sample(0x8000, 0), 50u);
    EXPECT_EQ(grain.Sample(0x8000, 0x8000), CPixel::Step(50, 125, 128));
    // The column after the last is the first: 100 toward 0.
    EXPECT_EQ(grain.Sample((1 << 16) + 0x8000, 0), 50u);
    // Positions wrap and centre the grain on the canvas.
    const CPaperGrain centred({bits, 2, 2, 2}, 6, 6, {}, 65536);
    EXPECT_EQ(centred.PositionX(2), 0);
    EXPECT_EQ(centred.PositionX(3), 1 << 16);
    EXPECT_EQ(centred.PositionX(-1), 1 << 16);
    const CPaperGrain shifted({bits, 2, 2, 2}, 6, 6, {1, 0}, 65536);
    EXPECT_EQ(shifted.PositionX(3), 0);
}

TEST(PaperGrainTest, VectorRowsEqualSampleBySample)
{
    const int32_t w = 61, h = 37, nRowBytes = 64;
    const std::vector<uint8_t> bits = VariedPixels(w, h, nRowBytes);
    const int32_t steps[] = {65536, 40000, 123457, 3 << 16, 0, 1};
    for (const int32_t nStep : steps) {
        const CPaperGrain grain({bits.data(), w, h, nRowBytes}, 300, 200, {3.5f, -7.0f}, nStep);
        for (int32_t y : {0, 1, 36, 99}) {
            for (int32_t x : {0, 17, 55}) {
                const int32_t n = 203;
                std::vector<uint32_t> vec(n), ref(n);
                grain.Row(grain.PositionX(x), grain.PositionY(y), n, vec.data());
                grain.RowScalar(grain.PositionX(x), grain.PositionY(y), n, ref.data());
                ASSERT_EQ(vec, ref) << "step " << nStep << " at " << x << "," << y;
            }
        }
    }
}

TEST(PaperGrainTest, PaperValuesFollowTheDepthAndItsSign)
{
    EXPECT_EQ(CPaperGrain::Value(100, 0), 0);
    EXPECT_EQ(CPaperGrain::Value(100, 256), 100);
    EXPECT_EQ(CPaperGrain::Value(100, -256), 155);   // inverted grain
    EXPECT_EQ(CPaperGrain::Value(255, -256), 0);
    EXPECT_EQ(CPaperGrain::Value(100, 3, false), 300);
    // The row form gives each sample's value.
    for (const int32_t nDepth : {256, -256, 3, -300, 0})
        for (const bool fScaled : {true, false}) {
            std::vector<uint32_t> row{0, 1, 100, 128, 254, 255, 7, 200, 33};
            const std::vector<uint32_t> samples = row;
            CPaperGrain::Values(row.data(), int32_t(row.size()), nDepth, fScaled);
            for (size_t j = 0; j < row.size(); ++j)
                EXPECT_EQ(int32_t(row[j]), CPaperGrain::Value(samples[j], nDepth, fScaled)) << nDepth << " " << j;
        }
}

TEST(PaperRangeTest, PullsNewExtremesInByTheirGaussianWeight)
{
    CToolBase::CreateGaussLut();
    // One column: 10 at the centre, 250 two cells away.
    std::vector<uint8_t> bits(8, 10);
    bits[2] = 250;
    const CPaperGrain grain({bits.data(), 8, 1, 8}, 8, 1, {}, 65536);
    const gCRect rc{0, 0, 8, 1};
    const SPaperRange range = MeasurePaperRange(grain, 256, rc, 0, 1, 8.0f, {0, 0}, true, CToolBase::m_rGaussLut);
    // r = 4, k = 25: cell 2 lies at d2 = 2500.
    const int32_t w = GaussWeight256(CToolBase::m_rGaussLut, 2500);
    EXPECT_EQ(range.m_nLow, 10);
    EXPECT_EQ(range.m_nHigh, 10 + ((240 * w + 127) >> 8));
    EXPECT_LT(range.m_nHigh, 250);
    // Cells at the rim and beyond count not at all.
    const SPaperRange far = MeasurePaperRange(grain, 256, rc, 0, 1, 8.0f, {6, 0}, true, CToolBase::m_rGaussLut);
    EXPECT_EQ(far.m_nHigh, 10);
    // No depth: unmeasured.
    EXPECT_EQ(MeasurePaperRange(grain, 0, rc, 0, 1, 8.0f, {0, 0}, true, CToolBase::m_rGaussLut), SPaperRange{});
}

// The vector scan for values outside a range finds what the value-by-value
// scan finds: in random rows of odd widths, with the first outsider placed
// anywhere or nowhere, below or above the range.
TEST(PaperRangeTest, VectorScanFindsTheFirstOutsiderAsTheScalarOne)
{
    std::mt19937 random(11);
    for (int32_t n : {1, 3, 7, 9, 17, 31, 63, 129, 257}) {
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<int32_t> values(static_cast<size_t>(n), 0);
            for (int32_t& v : values)
                v = int32_t(random() % 200) - 100;
            const int32_t at = int32_t(random() % uint32_t(n + 1));
            if (at < n)
                values[size_t(at)] = trial % 2 ? 150 : -150;
            const int32_t lo = -100 - int32_t(random() % 3), hi = 99 + int32_t(random() % 3);
            for (int32_t first : {0, n / 2, n - 1}) {
                const int32_t m = n - first;
                ASSERT_EQ(FirstOutside(values.data() + first, m, lo, hi),
                          FirstOutsideScalar(values.data() + first, m, lo, hi))
                    << n << " from " << first;
            }
            ASSERT_EQ(FirstOutsideScalar(values.data(), n, lo, hi) == n, at == n) << n;
        }
    }
}

// The vector extremes of a row are the value-by-value ones at odd widths,
// wherever the least and the greatest value lie.
TEST(PaperRangeTest, VectorExtremesAreTheScalarOnes)
{
    std::mt19937 random(5);
    for (int32_t n : {1, 2, 3, 7, 9, 15, 17, 31, 33, 63, 129, 257}) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<int32_t> values(static_cast<size_t>(n));
            for (int32_t& v : values)
                v = int32_t(random() % 4000) - 2000;
            values[random() % uint32_t(n)] = trial % 2 ? INT32_MIN : INT32_MAX;
            int32_t nMin = 7, nMax = 7, nScalarMin = 8, nScalarMax = 8;
            ValueExtremes(values.data(), n, nMin, nMax);
            ValueExtremesScalar(values.data(), n, nScalarMin, nScalarMax);
            ASSERT_EQ(nMin, nScalarMin) << n;
            ASSERT_EQ(nMax, nScalarMax) << n;
            ASSERT_EQ(nMin, *std::min_element(values.begin(), values.end())) << n;
        }
    }
}

// The range pulled cell by cell over every cell of the rectangle that lies
// inside the tool's circle, in rows from the top, each from the left.
SPaperRange CellByCellRange(const CPaperGrain& grain, int32_t nDepth, bool fScaled, const gCRect& rc, float rDiameter,
                            gCRPoint ptCentre)
{
    const float k = 100.0f / std::max(1.0f, rDiameter / 2);
    SPaperRange range;
    for (int32_t y = rc.top; y < rc.bottom; ++y) {
        const float dy = (float(y) - ptCentre.y) * k;
        for (int32_t x = rc.left; x < rc.right; ++x) {
            const float dx = (float(x) - ptCentre.x) * k;
            const int32_t nDistanceSq = int32_t(LRound(dx * dx + dy * dy));
            if (nDistanceSq >= kGaussLutSize)
                continue;
            uint32_t nSample = 0;
            grain.Row(grain.PositionX(x), grain.PositionY(y), 1, &nSample);
            const int32_t v = CPaperGrain::Value(nSample, nDepth, fScaled);
            const int32_t w = GaussWeight256(CToolBase::m_rGaussLut, nDistanceSq);
            if (range.m_nHigh == 0)
                range.m_nLow = range.m_nHigh = v;
            else if (v > range.m_nHigh)
                range.m_nHigh += int32_t((int64_t(v - range.m_nHigh) * w + 127) >> 8);
            else if (v < range.m_nLow)
                range.m_nLow -= int32_t((int64_t(range.m_nLow - v) * w + 127) >> 8);
        }
    }
    return range;
}

// The scan's rows may be read in any bands on any threads: the range folded
// over them is the one pass's, for grains rough or smooth, both signs of
// depth, scaled or not, and centres inside or off the rectangle; and rows
// that cannot move the range, passed over whole, leave it as pulled cell by
// cell.
TEST(PaperRangeTest, RowsReadInAnyBandsFoldToTheOnePassRange)
{
    CToolBase::CreateGaussLut();
    std::mt19937 random(23);
    for (int trial = 0; trial < 24; ++trial) {
        std::vector<uint8_t> bits(48 * 40);
        const uint32_t nSpread = trial % 3 == 0 ? 256 : trial % 3 == 1 ? 40 : 4;
        for (uint8_t& b : bits)
            b = uint8_t(100 + random() % nSpread);
        const CPaperGrain grain({bits.data(), 48, 40, 48}, 300, 200, {3, 5}, 65536 + int32_t(random() % 30000));
        const gCRect rc{int32_t(random() % 50), int32_t(random() % 50), 150, 170};
        const int32_t nRows = rc.bottom - rc.top;
        const float rDiameter = 20.0f + float(random() % 120);
        const gCRPoint ptCentre{float(rc.left) + float(random() % 120), float(rc.top) + float(random() % 120)};
        const int32_t nDepth = trial % 2 ? 256 : -300;
        const bool fScaled = trial % 4 < 2;
        const SPaperRange one =
            MeasurePaperRange(grain, nDepth, rc, 0, nRows, rDiameter, ptCentre, fScaled, CToolBase::m_rGaussLut);
        ASSERT_NE(one.m_nHigh, 0) << trial;
        EXPECT_EQ(one, CellByCellRange(grain, nDepth, fScaled, rc, rDiameter, ptCentre)) << trial;
        CPaperRangeScan scan;
        scan.Plan(rc, 0, nRows, rDiameter, ptCentre);
        // Bands read last first, of random lengths.
        std::vector<int32_t> cuts{0, scan.Rows()};
        for (int k = 0; k < 5; ++k)
            cuts.push_back(int32_t(random() % uint32_t(scan.Rows() + 1)));
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = cuts.size() - 1; k > 0; --k)
            scan.ReadRows(grain, nDepth, fScaled, cuts[k - 1], cuts[k]);
        EXPECT_EQ(scan.Fold(CToolBase::m_rGaussLut), one) << trial;
    }
}
