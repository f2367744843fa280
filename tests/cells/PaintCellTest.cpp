/*
 * Checks the arithmetic of CPaintCell: painting a colour over a cell, laying one cell over
 * another, and fading and resampling between cells. Worked cases pin the exact rounding of the
 * single-cell methods, and random tests then hold the row forms to the cell-by-cell forms on the
 * vector targets. The tables compare a result as two words, the colour and SecondWord(). Gloss and
 * the wet bit share one byte in the second word, so gloss arithmetic that leaves an odd value
 * would turn a dry cell wet.
 */
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <random>
#include <vector>

#include "CellsKit.h"
#include "raster/TargetsKit.h"

namespace {

// nGloss is a plain int and may be odd. Bit 0 of the stored byte belongs to the wet flag, so the
// opaque case passes 201 and expects 200.
struct GammaCase {
    const char* name;
    CPaintCell cell;
    uint32_t nColour;
    int nGloss;
    int nMetallic;
    CPaintCell expected;
};

TEST(PaintCellTest, GammaAlphaBlendTable)
{
    const auto& gt = PaintGamma();
    // In the partial case an alpha of 128 is widened to 128 * 257 = 32896 covered and 127 * 257 =
    // 32639 uncovered. What both layers leave uncovered stays transparent: 0xFFFFFFFF - 32639^2 =
    // 3229662974, whose top byte is the alpha of 192.
    const GammaCase cases[] = {
        {"transparent paint changes nothing", Cell(0xFF102030, 500, 40, 1, 9), 0x00FFFFFF, 200, 100,
         Cell(0xFF102030, 500, 40, 1, 9)},
        {"opaque paint sets colour and material, keeps height and wet bit", Cell(0x80102030, 500, 40, 1, 9),
         0xFFABCDEF, 201, 77, Cell(0xFFABCDEF, 500, 200, 1, 77)},
        {"any paint over a transparent cell is taken whole", Cell(0x00102030, 7, 40, 0, 9), 0x40ABCDEF, 150, 3,
         Cell(0x40ABCDEF, 7, 150, 0, 3)},
        // Both partial: out = 0xFFFFFFFF - 32639^2, alpha 192, ao 49280, dw 16383;
        // red (4095 * 32896) / 49280 = 2733, blue (4095 * 16383) / 49280 = 1361,
        // gloss (200 * 32896 + 100 * 16383) / 49280 = 166, metallic 255 * 32896 / 49280 = 170.
        {"both partial composite in linear light", Cell(0x800000FF, 3, 100, 1, 0), 0x80FF0000, 200, 255,
         Cell(0xC0000000u | (uint32_t(gt.m_aFromLinear[2733]) << 16) | gt.m_aFromLinear[1361], 3, 166, 1, 170)},
    };
    for (const GammaCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPaintCell cell = c.cell;
        cell.GammaAlphaBlend(CPixel(c.nColour), c.nGloss, c.nMetallic, gt);
        EXPECT_EQ(cell.m_nColour, c.expected.m_nColour);
        EXPECT_EQ(cell.SecondWord(), c.expected.SecondWord());
    }
}

TEST(PaintCellTest, GammaAlphaBlendOfHalfGreyOverWhiteIsLighterThanTheByteMean)
{
    CPaintCell cell = Cell(0xFFFFFFFF, 10, 100, 1, 0);
    cell.GammaAlphaBlend(CPixel(0x80808080), 200, 255, PaintGamma());
    EXPECT_EQ(cell.Alpha(), 255u);
    // The integer mean of the two bytes is (128 + 255) / 2 = 191, about where a lerp of the stored
    // bytes would land. Mixing in linear light has to come out above it.
    EXPECT_GT(cell.Colour().Red(), (0x80u + 0xFFu) / 2);
    EXPECT_EQ(cell.Colour().Red(), cell.Colour().Blue());
    // Floor lerps by 128 * 257 of 65536: 100 + floor(100 * 0.50196) = 150; floor(255 * 0.50196) = 127.
    EXPECT_EQ(cell.Gloss(), 150u);
    EXPECT_EQ(cell.m_nMetallic, 127);
    EXPECT_EQ(cell.m_nHeight, 10);
    EXPECT_EQ(cell.Wet(), 1u);
}

struct BlendCase {
    const char* name;
    CPaintCell cell;
    CPaintCell source;
    CPaintCell expected;
};

TEST(PaintCellTest, BlendTable)
{
    // Height and the wet bit come from the source only when the source is opaque or the cell below
    // is transparent, because the cell is then copied whole. In the other cases the cell keeps its
    // own, so the source height of 900 must not show.
    const BlendCase cases[] = {
        {"transparent source changes nothing", Cell(0xFF112233, 5, 20, 1, 2), Cell(0x00FFFFFF, 900, 200, 0, 200),
         Cell(0xFF112233, 5, 20, 1, 2)},
        {"opaque source copies all eight bytes", Cell(0xFF112233, 5, 20, 1, 2), Cell(0xFFFFFFFF, 900, 200, 0, 201),
         Cell(0xFFFFFFFF, 900, 200, 0, 201)},
        {"any source over a transparent cell is copied", Cell(0x00112233, 5, 20, 0, 2), Cell(0x10AABBCC, 900, 200, 1, 7),
         Cell(0x10AABBCC, 900, 200, 1, 7)},
        // Over an opaque cell: channels by the rounded lerp with w(128) = 129,
        // (255 * 129 + 127) >> 8 = 128; gloss 100 + floor(100 * 32896 / 65536) = 150;
        // metallic floor(255 * 32896 / 65536) = 127.
        {"over an opaque cell keeps height and wet bit", Cell(0xFF000000, 5, 100, 1, 0), Cell(0x80FFFFFF, 900, 200, 0, 255),
         Cell(0xFF808080, 5, 150, 1, 127)},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPaintCell cell = c.cell;
        cell.Blend(c.source);
        EXPECT_EQ(cell.m_nColour, c.expected.m_nColour);
        EXPECT_EQ(cell.SecondWord(), c.expected.SecondWord());
    }
}

TEST(PaintCellTest, BlendOfPartialCellsCompositesColourAndMaterial)
{
    CPaintCell cell = Cell(0x800000FF, 3, 100, 1, 0);
    cell.Blend(Cell(0x80FF0000, 999, 200, 0, 255));
    // The colour is expected to be whatever CPixel::AlphaBlend255 gives at the source's alpha of
    // 128, so a change to its rounding moves both sides together. The source's height of 999 must
    // not reach the result.
    CPixel expected(0x800000FF);
    expected.AlphaBlend255(128, CPixel(0x80FF0000));
    EXPECT_EQ(cell.m_nColour, expected.m_nValue);
    // The same weights as the gamma composite: gloss 166, metallic 170.
    EXPECT_EQ(cell.SecondWord(), Cell(0, 3, 166, 1, 170).SecondWord());
}

TEST(PaintCellTest, Lerp255Weights)
{
    const CPaintCell other = Cell(0xFF0000FF, 256, 254, 1, 255);
    // One cell goes through all three weights in turn, so each step starts from the result of the
    // one before.
    CPaintCell cell = Cell(0xFF0000FF, 0, 0, 0, 0);
    cell.Lerp255(other, 0);
    EXPECT_EQ(cell, Cell(0xFF0000FF, 0, 0, 0, 0));
    cell.Lerp255(other, 128);
    // t = 128 weighs 129/256: (256 * 129 + 127) >> 8 = 129; (254 * 129 + 127) >> 8 = 128; (255 * 129 + 127) >> 8 = 128.
    EXPECT_EQ(cell, Cell(0xFF0000FF, 129, 128, 0, 128));
    // This step starts from the midpoint, so equality shows that weight 255 reaches the other cell
    // exactly, wet bit included, with nothing left of the start.
    cell.Lerp255(other, 255);
    EXPECT_EQ(cell, other);

    // When one side has alpha 0, the colour comes whole from the visible side and only the alpha
    // is scaled. Otherwise the hidden 0x123456 would tint the fade. It holds in both directions.
    CPaintCell transparent = Cell(0x00123456);
    transparent.Lerp255(Cell(0xC8ABCDEF), 128);
    EXPECT_EQ(transparent.m_nColour, 0x64ABCDEFu);  // (200 * 129) >> 8 = 100
    CPaintCell fading = Cell(0xC8ABCDEF);
    fading.Lerp255(Cell(0x00123456), 128);
    EXPECT_EQ(fading.m_nColour, 0x63ABCDEFu);  // ((256 - 129) * 200) >> 8 = 99
    // Lerp256 takes its weight out of 256, so 128 is an exact half: 256 * 128 / 256 = 128, where
    // Lerp255 gave 129 for the same heights.
    CPaintCell lerp256 = Cell(0xFF000000, 0);
    lerp256.Lerp256(Cell(0xFF000000, 256), 128);
    EXPECT_EQ(lerp256.m_nHeight, 128);
}

TEST(PaintCellTest, BlerpCorners)
{
    const CPaintCell tl = Cell(0xFF101010, 100, 40, 1, 30);
    const CPaintCell zero = Cell(0xFF000000);
    const CPaintCell br = Cell(0xFF000000, 1000, 254, 1, 255);
    CPaintCell cell;
    cell.Blerp(tl, br, br, br, 0, 0);
    EXPECT_EQ(cell, tl);
    // 255/256 weights reach the bottom-right values only up to rounding:
    // gloss R(0, R(0, 254, 255), 255) = R(0, 253, 255) = 252, metallic 253;
    // height floor(floor(1000 * 255 / 256) * 255 / 256) = floor(996 * 255 / 256) = 992.
    cell.Blerp(zero, zero, zero, br, 255, 255);
    EXPECT_EQ(cell.Gloss(), 252u);
    // R(0, 255, 255) = (65025 + 127) >> 8 = 254, then R(0, 254, 255) = (64770 + 127) >> 8 = 253:
    // each of the two passes loses one.
    EXPECT_EQ(cell.m_nMetallic, 253);
    EXPECT_EQ(cell.m_nHeight, 992);
    EXPECT_EQ(cell.Wet(), 1u);
}

TEST(PaintCellTest, BlerpWetBitIsTheWeightedMajority)
{
    const CPaintCell dry = Cell(0xFF000000);
    const CPaintCell wet = Cell(0xFF000000, 0, 0, 1);
    CPaintCell cell;
    cell.Blerp(dry, wet, dry, dry, 128, 0);  // 128 * 255 = 32640, not above 0x8000
    EXPECT_EQ(cell.Wet(), 0u);
    cell.Blerp(dry, wet, dry, dry, 129, 0);  // 129 * 255 = 32895
    EXPECT_EQ(cell.Wet(), 1u);
}

TEST(PaintCellTest, GlossStaysEvenThroughEveryBlend)
{
    std::mt19937 rng(7);
    const auto& gt = PaintGamma();
    for (int i = 0; i < 20000; ++i) {
        CPaintCell a = RandomCell(rng);
        CPaintCell b = RandomCell(rng);
        // Bit 0 is cleared on both inputs, so a wet result can only come from gloss arithmetic
        // that left an odd value.
        a.m_nGlossWet &= 0xFE;
        b.m_nGlossWet &= 0xFE;
        CPaintCell c = a;
        c.Blend(b);
        EXPECT_EQ(c.Wet(), 0u);
        c = a;
        c.Lerp255(b, rng() & 0xFF);
        EXPECT_EQ(c.Wet(), 0u);
        c = a;
        c.GammaAlphaBlend(b.Colour(), int(rng() & 0xFF), int(rng() & 0xFF), gt);
        EXPECT_EQ(c.Wet(), 0u);
        c.Blerp(a, b, b, a, int(rng() & 0xFF), int(rng() & 0xFF));
        EXPECT_EQ(c.Wet(), 0u);
        // One bad pair is enough to report; going on could repeat the same failure for thousands
        // of rounds.
        if (HasFailure())
            break;
    }
}

// Random rows of odd widths through the vector form of every target this
// processor runs, against the cell-by-cell form.
void CheckLerp255Rows(std::mt19937& rng)
{
    // Odd widths never divide evenly into vectors of two or more cells, so the handling of the
    // row's tail is exercised each time.
    for (int32_t n : {1, 3, 7, 9, 15, 17, 31, 33, 63, 127, 129, 257}) {
        for (int nRound = 0; nRound < 20; ++nRound) {
            // Each vector has one spare element. The comparison below runs to i <= n, so the cell
            // just past the row is compared too.
            std::vector<CPaintCell> cells(size_t(n) + 1), other(size_t(n) + 1);
            std::vector<uint8_t> weights(size_t(n) + 1);
            for (int32_t i = 0; i < n; ++i) {
                cells[size_t(i)] = RandomCell(rng);
                other[size_t(i)] = rng() % 7 == 0 ? cells[size_t(i)] : RandomCell(rng);
                const uint32_t r = rng();
                // About one weight in five is forced to 0 or 255, chosen by bit 8 of r, because a
                // random byte seldom hits either end.
                weights[size_t(i)] = uint8_t(r % 5 == 0 ? (r & 0x100 ? 255 : 0) : r >> 8);
            }
            // Both forms work in place, so the scalar one needs its own copy, taken before either
            // runs.
            std::vector<CPaintCell> expected = cells;
            CPaintCell::Lerp255RowScalar(expected.data(), other.data(), weights.data(), n);
            CPaintCell::Lerp255Row(cells.data(), other.data(), weights.data(), n);
            for (int32_t i = 0; i <= n; ++i)
                ASSERT_EQ(cells[size_t(i)], expected[size_t(i)]) << "width " << n << " cell " << i;
        }
    }
}

TEST(PaintCellTest, Lerp255RowEqualsTheCellByCellFormOnRowsOfOddWidths)
{
    std::mt19937 rng(11);
    // The target list is made once, before the loop, so narrowing the supported targets inside
    // does not shorten it. An ASSERT in CheckLerp255Rows returns only from that function, so after
    // a mismatch the remaining targets and the final reset still run.
    for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        CheckLerp255Rows(rng);
    }
    // 0 ends the override and brings back the detected targets; without it later tests in this
    // process would stay on the last target.
    hwy::SetSupportedTargetsForTest(0);
}

// Random quads over rows of odd widths through every target's vector form,
// against the cell-by-cell form: corners of one alpha (clear or not), of
// mixed alphas (left to the cell-by-cell form), wet or dry, and all four
// alike.
TEST(PaintCellTest, BlerpRowEqualsTheCellByCellFormOnRowsOfOddWidths)
{
    std::mt19937 rng(13);
    ForEachVectorTarget([&](const char* target) {
        SCOPED_TRACE(target);
        for (int32_t n : {1, 3, 7, 9, 15, 17, 31, 33, 63, 119, 127}) {
            std::vector<CPaintCell> corners[4];
            std::vector<uint8_t> fx(size_t(n) + 1), fy(size_t(n) + 1);
            for (auto& c : corners)
                c.resize(size_t(n));
            for (int32_t i = 0; i < n; ++i) {
                // Kinds 0 and 1 force one alpha on all four corners, which is 0 for kind 0. Kind 2
                // leaves each corner its own random alpha.
                const uint32_t kind = rng() % 4;
                const uint32_t alpha = kind == 0 ? 0 : rng() & 0xFF;
                for (auto& c : corners) {
                    c[size_t(i)] = kind == 3 ? corners[0][size_t(i)] : RandomCell(rng);
                    if (kind < 2)
                        c[size_t(i)].m_nColour = (c[size_t(i)].m_nColour & 0xFFFFFF) | (alpha << 24);
                }
                fx[size_t(i)] = uint8_t(rng());
                fy[size_t(i)] = uint8_t(rng());
            }
            // static_cast is needed here: lanes(size_t(n)) would be parsed as the declaration of a
            // function taking a parameter n, not as a vector of n cells.
            std::vector<CPaintCell> lanes(static_cast<size_t>(n)), cells(static_cast<size_t>(n));
            CPaintCell::BlerpRow(corners[0].data(), corners[1].data(), corners[2].data(), corners[3].data(), fx.data(),
                                 fy.data(), n, lanes.data());
            CPaintCell::BlerpRowScalar(corners[0].data(), corners[1].data(), corners[2].data(), corners[3].data(),
                                       fx.data(), fy.data(), n, cells.data());
            for (int32_t i = 0; i < n; ++i)
                ASSERT_EQ(lanes[size_t(i)], cells[size_t(i)]) << "width " << n << " cell " << i;
        }
    });
}

} // namespace
