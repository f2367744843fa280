// The noise adjustment: the vector rows against the plain ones, the range
// the amount gives, the noise's look (monochrome keeps grey, Gaussian
// gathers near the middle), and on a small painting: transparent cells
// kept, a preview tile equal to the accepted result, a new seed per
// opening, the selection, and cancel.
#include "AdjustFixture.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/NoiseRows.h"
#include <algorithm>
#include <random>
#include <vector>

namespace {

using NoiseRows::SNoise;

struct SMode {
    int fGaussian;
    int fMonochrome;
};
// Both switches in their four pairings, so that a vector row that goes wrong in just one of them
// still shows.
constexpr SMode kModes[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

TEST(NoiseRows, VectorRowsEqualThePlainRowsOnOddWidthsAndShifts)
{
    // The fixed seed makes each run draw the same cells, noise seeds and positions, so a failure
    // can be repeated.
    std::mt19937 random(104);
    // At 4.0 the uniform noise already spans -255 to 256, as the range test below shows; 64 and
    // 1e9 go far past what a channel holds, and both versions must still agree there.
    for (const float amount : {0.0f, 0.25f, 1.0f, 2.5f, 4.0f, 64.0f, 1e9f})
        for (const SMode mode : kModes) {
            const SNoise noise = NoiseRows::MakeNoise(amount, random(), mode.fGaussian, mode.fMonochrome);
            // Odd widths leave cells over after the full vectors: 17 is 16 + 1 and 33 is 32 + 1,
            // while 1 and 7 can be too short to fill one.
            for (const int32_t n : {1, 7, 17, 33, 101}) {
                std::vector<CPaintCell> source(static_cast<size_t>(n));
                for (CPaintCell& c : source) {
                    c = CPaintCell{uint32_t(random()), uint16_t(random()), uint8_t(random()), uint8_t(random())};
                    if (random() % 4 == 0)
                        c.m_nColour &= 0xFFFFFFu; // a clear cell, its other bytes kept
                }
                // The noise depends on the position, so the row starts at a random place and not
                // at a convenient multiple of the vector width.
                const int32_t x = int32_t(random() % 5000), y = int32_t(random() % 5000);
                std::vector<CPaintCell> plain(source.size()), vector(source.size());
                // Both calls read the same source, so they must come before the in-place run
                // below, which overwrites it.
                NoiseRows::NoiseRowScalar(source.data(), plain.data(), n, x, y, noise);
                NoiseRows::NoiseRow(source.data(), vector.data(), n, x, y, noise);
                ASSERT_EQ(plain, vector) << amount << " " << mode.fGaussian << mode.fMonochrome << " n " << n;
                // In place, as the final pass runs.
                NoiseRows::NoiseRow(source.data(), source.data(), n, x, y, noise);
                ASSERT_EQ(source, plain);
            }
        }
}

// The smallest and largest noise over a 256-square of positions.
std::pair<int32_t, int32_t> NoiseRange(const SNoise& noise)
{
    // The limits start crossed and far outside the noise, so the first value read sets both of
    // them.
    int32_t low = 1 << 30, high = -(1 << 30);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
            int32_t n[3];
            NoiseRows::ChannelNoise(noise, x, y, n);
            for (const int32_t v : n)
                low = std::min(low, v), high = std::max(high, v);
        }
    return {low, high};
}

// Both ends are compared exactly, so the sampled square has to reach them. The uniform range runs
// from 1 - 64 * amount to 64 * amount: -63 to 64 for 1.0 and -255 to 256 for 4.0, while amount 0
// gives plain 0.
TEST(NoiseRows, TheAmountSetsTheUniformRangeAndGaussianNoiseGathersInTheMiddle)
{
    struct SCase {
        float rAmount;
        int32_t nLow, nHigh;
    };
    for (const SCase c : {SCase{0.0f, 0, 0}, SCase{1.0f, -63, 64}, SCase{4.0f, -255, 256}})
        for (const int mono : {0, 1})
            EXPECT_EQ(NoiseRange(NoiseRows::MakeNoise(c.rAmount, 7, 0, mono)), std::make_pair(c.nLow, c.nHigh))
                << c.rAmount << " mono " << mono;
    EXPECT_EQ(NoiseRange(NoiseRows::MakeNoise(0.0f, 7, 1, 0)), std::make_pair(0, 0));
    // Of the same spread, Gaussian noise lies more often near 0 than
    // uniform noise does, and now and then beyond the uniform range.
    const auto counts = [](const SNoise& noise) {
        // One channel is enough here, as both calls below ask for monochrome noise, which moves
        // the three channels alike.
        int near = 0, beyond = 0;
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                int32_t n[3];
                NoiseRows::ChannelNoise(noise, x, y, n);
                // These are 33 of the 128 values that uniform noise takes at amount 1.0, so about
                // 1056 of the 4096 positions should count as near for it.
                near += n[0] >= -16 && n[0] <= 16;
                // The bounds are the uniform range at amount 1.0, so uniform noise adds nothing to
                // this count.
                beyond += n[0] < -63 || n[0] > 64;
            }
        return std::make_pair(near, beyond);
    };
    const auto gaussian = counts(NoiseRows::MakeNoise(1.0f, 7, 1, 1));
    const auto uniform = counts(NoiseRows::MakeNoise(1.0f, 7, 0, 1));
    // The margin of an eighth keeps a chance difference from passing: a uniform count of 1056 asks
    // for more than 1188.
    EXPECT_GT(gaussian.first, uniform.first + uniform.first / 8);
    EXPECT_GT(gaussian.second, 0);
}

TEST(NoiseRows, MonochromeKeepsGreyGreyAndTheSeedChangesTheNoise)
{
    for (const int gaussian : {0, 1}) {
        const SNoise mono = NoiseRows::MakeNoise(1.0f, 99, gaussian, 1);
        // Mid grey leaves at least 127 steps either way, so uniform noise of amount 1.0 cannot
        // clip.
        std::vector<CPaintCell> row(64, CPaintCell{0xFF808080u, 0, 0, 0});
        NoiseRows::NoiseRow(row.data(), row.data(), 64, 10, 20, mono);
        int changed = 0;
        for (const CPaintCell& c : row) {
            // The lowest byte stands for all three channels: the colour rebuilt from it must
            // match, with the alpha still full.
            const uint32_t v = c.m_nColour & 0xFF;
            ASSERT_EQ(c.m_nColour, 0xFF000000u | v << 16 | v << 8 | v);
            changed += v != 0x80;
        }
        // Noise of 0 leaves a cell as it was, so more than half of the 64 must change rather than
        // the whole row.
        EXPECT_GT(changed, 32);
    }
    // The same cells, positions and mode for both rows leave the seed as the one difference.
    std::vector<CPaintCell> a(64, CPaintCell{0xFF808080u, 0, 0, 0}), b(a);
    NoiseRows::NoiseRow(a.data(), a.data(), 64, 0, 0, NoiseRows::MakeNoise(1.0f, 1, 0, 0));
    NoiseRows::NoiseRow(b.data(), b.data(), 64, 0, 0, NoiseRows::MakeNoise(1.0f, 2, 0, 0));
    EXPECT_NE(a, b);
}

class NoiseAdjust : public AdjustFixture<CTestPane<CSimpleNoiseDialog>> {};

TEST_F(NoiseAdjust, ClearCellsStayAndAPreviewTileEqualsTheAcceptedResult)
{
    Paint(0, 0, kW, kH, CPaintCell{0xFF6080A0u, 300, 0x41, 9});
    // Painted second, over the corner of the opaque sheet. Alpha is 0 but the colour bytes are
    // not, so a change to hidden colour would be seen too.
    Paint(0, 0, 6, 6, CPaintCell{0x00112233u, 800, 0, 0});
    m_Pane.SetInfo(1.0f, 0, 0);
    ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    // A tile adjusted into a layer of its own, as the preview does.
    CLayer preview;
    ASSERT_EQ(preview.SetSize(kW, kH), kErrNone);
    // The tile starts away from the origin and overlaps the clear corner, so noise counted from
    // the tile's edge instead of the layer's would not match.
    const gCRect tile{3, 2, 25, 19};
    // This must run before ProcessOK, which changes the very layer that the tile is read from.
    ASSERT_EQ(m_Pane.DoAdjustment(&preview, &Layer(), tile, 1), kErrNone);
    ASSERT_EQ(m_Pane.ProcessOK(), kErrNone);
    for (int32_t y = tile.top; y < tile.bottom; ++y)
        for (int32_t x = tile.left; x < tile.right; ++x)
            ASSERT_EQ(cellaccess::Read(preview.m_Cells, x, y), Cell(x, y)) << x << "," << y;
    EXPECT_EQ(Cell(2, 2), (CPaintCell{0x00112233u, 800, 0, 0}));
    EXPECT_NE(Cell(20, 20).m_nColour, 0xFF6080A0u);
    // The expected cell has colour 0 because just the second word is compared, and noise must
    // leave that word alone.
    EXPECT_EQ(Cell(20, 20).SecondWord(), (CPaintCell{0, 300, 0x41, 9}).SecondWord());
}

TEST_F(NoiseAdjust, EachOpeningDrawsANewSeedThatTheRecordDoesNotCarry)
{
    Paint(0, 0, kW, kH, CPaintCell{0xFF808080u, 0, 0, 0});
    ASSERT_EQ(m_Pane.PrepareForShow(0, 0, 0), kErrNone);
    const uint32_t first = m_Pane.Seed();
    ASSERT_EQ(m_Pane.PrepareForShow(0, 0, 0), kErrNone);
    EXPECT_NE(m_Pane.Seed(), first);
    // Redo sends the kept record again: the noise follows the seed held now.
    m_Pane.SetSeed(5);
    ASSERT_EQ(m_Pane.ProcessOK(), kErrNone);
    const std::vector<CPaintCell> noised = Cells();
    // An argument of 1 undoes the step and 0 does it again.
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), noised);
}

TEST_F(NoiseAdjust, UnselectedCellsStayAndCancelLeavesEverything)
{
    const CPaintCell grey{0xFF808080u, 100, 0, 0};
    Paint(0, 0, kW, kH, grey);
    // 0xFFFF shuts a cell out and 0 selects it, so the whole layer is closed first and a block is
    // then opened in it.
    Select(0, 0, kW, kH, 0xFFFF);
    Select(10, 10, 30, 20, 0);
    m_Pane.SetInfo(4.0f, 0, 0);
    ASSERT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    ASSERT_EQ(m_Pane.Hidden(CPV5Pane::kResultCancel), kErrNone);
    // The selected block is compared as well, since a cancel may not leave noise even there.
    EXPECT_EQ(Cells(), std::vector<CPaintCell>(size_t(kW * kH), grey));
    EXPECT_FALSE(m_Undo.CanUndo());
    ASSERT_EQ(Accept(), kErrNone);
    EXPECT_EQ(Cell(5, 5), grey);
    EXPECT_EQ(Cell(35, 25), grey);
    // Of the 20 selected cells in this row a few may draw noise of 0, so more than 15 changed is
    // enough.
    int changed = 0;
    for (int32_t x = 10; x < 30; ++x)
        changed += Cell(x, 15) != grey;
    EXPECT_GT(changed, 15);
}

} // namespace
