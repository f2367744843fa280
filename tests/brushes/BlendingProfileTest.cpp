/*
 * Checks how a blending profile mixes single pixels, whole paint cells and rows of either, in
 * plain mode (0) and pigment mode (1). Single-pixel results are compared with values worked out by
 * hand. The row functions are then compared with their single-pixel or single-cell counterparts,
 * which serve as the reference, so a change to a formula has to be made in both. Random rows use
 * fixed seeds and odd widths, and several tests repeat them for each vector target. Colours are
 * written as alpha, red, green, blue from the top byte down.
 */
#include "brushes/CBlendingProfile.h"
#include "cells/CPaintCell.h"
#include "raster/TargetsKit.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

namespace {

CBlendingProfile Profile(int32_t fPigment)
{
    CBlendingProfile p;
    p.m_fProfileMixing = fPigment;
    return p;
}

// Each colour channel within tolerance.
void ExpectNear(CPixel got, CPixel want, int tolerance)
{
    // The shifts 0 to 24 take in alpha as well as the three colours. The channels are cast to int
    // so that a difference can go below 0 before abs.
    for (int shift = 0; shift <= 24; shift += 8)
        EXPECT_LE(std::abs(int(CPixel::ChannelAt(got.m_nValue, shift)) - int(CPixel::ChannelAt(want.m_nValue, shift))),
                  tolerance)
            << std::hex << got.m_nValue << " against " << want.m_nValue;
}

// The third value packs two things: bit 0 is the wet flag and the bits above it are the gloss.
CPaintCell Cell(uint32_t colour, uint16_t height, uint8_t glossWet, uint8_t metal)
{
    return CPaintCell{colour, height, glossWet, metal};
}

struct SMixCase {
    int32_t fPigment;
    uint32_t under, over, want;
    int tolerance;
};

TEST(BlendingProfile, MixingTable)
{
    // Where both sides have alpha 0x80, the result is 128 + 128 - 128 x 128 / 255 = 191.75, stored
    // as 0xC0. Tolerance 0 marks the cases where no rounding of the colour is accepted.
    const SMixCase cases[] = {
        {1, 0xFF0000FF, 0x80FFFF00, 0xFF00F020, 6},  // yellow on blue: the yellow-blue green
        {0, 0xFF0000FF, 0x80FFFF00, 0xFF80807F, 1},  // plain: a neutral grey
        {1, 0xFF00FFFF, 0x80FFFF00, 0xFF00F000, 12}, // yellow on cyan: the yellow-cyan green
        {0, 0x80123456, 0x80123456, 0xC0123456, 0},  // a colour on itself: alpha only
        {1, 0x80123456, 0x80123456, 0xC0123456, 0},
        {0, 0xFF102030, 0x00FFFFFF, 0xFF102030, 0},  // transparent paint leaves it
        {1, 0xFF102030, 0xFFFFFFFF, 0xFFFFFFFF, 0},  // opaque paint replaces it
        {1, 0x00102030, 0x40FF0000, 0x40FF0000, 0},  // nothing under: the paint
    };
    for (const SMixCase& c : cases) {
        // ExpectNear reports its own place on a failure; the trace adds which case it was.
        SCOPED_TRACE(testing::Message() << std::hex << c.under << " " << c.over << " pigment " << c.fPigment);
        ExpectNear(Profile(c.fPigment).Blend(CPixel(c.under), CPixel(c.over)), CPixel(c.want), c.tolerance);
    }
}

TEST(BlendingProfile, NeutralPartnerIsThePlainComposite)
{
    const CBlendingProfile pigment = Profile(1);
    const uint32_t colours[] = {0xFFE03010, 0xC040A0F0, 0xFF20C040};
    // Grey, white and black have no hue to mix, so pigment mode has to give exactly the plain
    // composite. None of them is opaque or empty, since such paint would settle the result without
    // any mixing.
    const uint32_t neutrals[] = {0x90808080, 0x70FFFFFF, 0xA0000000};
    for (uint32_t colour : colours)
        for (uint32_t neutral : neutrals) {
            // Both orders are tried, because the neutral colour may be the paint or what lies
            // under it.
            for (auto [under, over] : {std::pair{colour, neutral}, std::pair{neutral, colour}}) {
                CPixel composite(under);
                composite.AlphaBlend255(over >> 24, CPixel(over));
                EXPECT_EQ(pigment.Blend(CPixel(under), CPixel(over)), composite) << std::hex << under << " " << over;
            }
        }
}

TEST(BlendingProfile, NearHuesMixTheShortWayRound)
{
    // Red-sextant paint on magenta-sextant paint: the hue lands between them,
    // across the wrap, never through green or blue.
    const CPixel mixed = Profile(1).Blend(CPixel(0xFFFF0060), CPixel(0x80FF2000));
    // The hues are about 337 and 8 degrees, some 30 apart across the wrap. Averaging the bare
    // numbers would give about 172, a green-cyan, which the limits on green and blue rule out.
    EXPECT_GT(mixed.Red(), 200u);
    EXPECT_LT(mixed.Green(), 40u);
    EXPECT_LT(mixed.Blue(), 0x60u);
}

TEST(BlendingProfile, LerpPixelEdges)
{
    for (int32_t mode : {0, 1}) {
        const CBlendingProfile p = Profile(mode);
        // Empty pixels carry no colour. From 0x00123456 halfway to alpha 200 gives alpha 100
        // (0x64) with the visible side's colour unchanged; a quarter of the way from alpha 200 to
        // empty leaves 150 (0x96), again in the visible colour.
        EXPECT_EQ(p.LerpPixel(CPixel(0), CPixel(0), 0.5f), CPixel(0));
        EXPECT_EQ(p.LerpPixel(CPixel(0x00123456), CPixel(0xC8102030), 0.5f), CPixel(0x64102030));
        EXPECT_EQ(p.LerpPixel(CPixel(0xC8102030), CPixel(0x00FFFFFF), 0.25f), CPixel(0x96102030));
    }
    // Halfway between 0 and 255 is 127.5, cut down to 0x7F.
    EXPECT_EQ(Profile(0).LerpPixel(CPixel(0xFF000000), CPixel(0xFFFFFFFF), 0.5f), CPixel(0xFF7F7F7F));
}

TEST(BlendingProfile, LerpPixelRowEqualsPixelByPixel)
{
    std::vector<CPixel> row;
    // Each fifth pixel is empty, and some share the colour of the first target, so only their
    // alpha moves. Setting the lowest alpha bit on the others keeps them from being empty by
    // chance.
    for (uint32_t i = 0; i < 77; ++i)
        row.push_back(CPixel(i % 5 == 0 ? 0x00123456u : i % 7 == 0 ? 0x8040C0A0u : (i * 0x9E3779B9u) | 0x01000000u));
    for (int32_t mode : {0, 1})
        for (uint32_t target : {0xC040C0A0u, 0x00FFFFFFu, 0xFF000000u})
            for (float x : {0.0f, 0.19607843f, 0.5f, 1.0f}) {
                const CBlendingProfile p = Profile(mode);
                std::vector<CPixel> vector = row;
                p.LerpPixelRow(vector.data(), CPixel(target), x, int32_t(vector.size()));
                for (size_t i = 0; i < row.size(); ++i)
                    ASSERT_EQ(vector[i], p.LerpPixel(row[i], CPixel(target), x)) << i << " " << target << " " << x;
            }
}

TEST(BlendingProfile, BlendRowEqualsPixelByPixel)
{
    // Random colours under and over at every kind of alpha: empty, full,
    // thin; the same colour on both sides; pure primaries whose mix leaves
    // the byte range before it is held; rows of odd widths leave tails.
    uint32_t nSeed = 2024;
    // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere.
    const auto next = [&nSeed] { return nSeed = nSeed * 1664525u + 1013904223u; };
    const uint32_t aAlphas[] = {0, 255, 1, 254, 128};
    const uint32_t aSaturated[] = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00, 0x00FFFF, 0xFFFFFF, 0x000000};
    // A third of the draws take a listed alpha and a quarter a saturated colour, so the edge cases
    // turn up even in short rows.
    const auto pixel = [&] {
        const uint32_t r = next();
        const uint32_t alpha = r % 3 == 0 ? aAlphas[(r >> 8) % 5] : next() >> 24;
        const uint32_t colour = r % 4 == 1 ? aSaturated[(r >> 12) % 7] : next() & 0xFFFFFF;
        return CPixel((alpha << 24) | colour);
    };
    for (int32_t mode : {0, 1})
        for (int32_t n : kRowWidths) {
            std::vector<CPixel> a, b;
            for (int32_t i = 0; i < n; ++i) {
                a.push_back(pixel());
                // One pixel in five takes the colour just pushed to a, under a new alpha, to reach
                // the case of equal colours; a has to be filled first.
                b.push_back(next() % 5 == 0 ? CPixel((next() & 0xFF000000u) | (a.back().m_nValue & 0xFFFFFF)) : pixel());
            }
            const CBlendingProfile p = Profile(mode);
            ForEachVectorTarget([&](const char* target) {
                // BlendRow writes in place, so each target starts again from an untouched copy.
                std::vector<CPixel> row = a;
                p.BlendRow(row.data(), b.data(), n);
                for (int32_t i = 0; i < n; ++i)
                    ASSERT_EQ(row[i], p.Blend(a[i], b[i]))
                        << target << " mode " << mode << " width " << n << " pixel " << i << std::hex << " "
                        << a[i].m_nValue << " " << b[i].m_nValue;
            });
        }
}

TEST(BlendingProfile, LerpABRowEqualsCellByCell)
{
    // Opaque cells, or some thin or empty among them, with weights that keep, copy,
    // step a little or a lot, or lie below 0; rows of odd widths so that tails are left.
    uint32_t nSeed = 12345;
    const auto next = [&nSeed] { return nSeed = nSeed * 1664525u + 1013904223u; };
    const auto cell = [&next](bool fOpaque) {
        const uint32_t r = next();
        const uint32_t alpha = fOpaque ? 0xFFu : r % 3 == 0 ? 0x80u : r % 5 == 0 ? 0u : 0xFFu;
        return Cell((alpha << 24) | (next() & 0xFFFFFF), uint16_t(next()), uint8_t(next()), uint8_t(next()));
    };
    // 0.99999994 is the largest float below 1, right beside the full copy, and 1e-9 lies just as
    // close to keeping the cell. 1.5 and -0.25 fall outside the range.
    const float aWeights[] = {0.0f, 1.0f, 1.5f, 0.8f, 1e-9f, 0.99999994f, -0.25f, 0.19607843f};
    for (int32_t mode : {0, 1})
        for (int32_t n : {1, 7, 13, 77, 300, 301}) {
            // Widths 13, 77 and 301 are fully opaque; 1, 7 and 300 mix in thin and empty cells.
            const bool fOpaque = n % 2 != 0 && n > 10;
            std::vector<CPaintCell> a, b;
            std::vector<float> x;
            for (int32_t i = 0; i < n; ++i) {
                a.push_back(cell(fOpaque));
                b.push_back(cell(fOpaque));
                const uint32_t r = next();
                // The 24 bits left after the shift fit a float exactly, so the quotient stays
                // below 1 and is not rounded up to it.
                x.push_back(r % 3 == 0 ? aWeights[r % 8] : float(r >> 8) / float(1 << 24));
            }
            const CBlendingProfile p = Profile(mode);
            ForEachVectorTarget([&](const char* target) {
                std::vector<CPaintCell> vector = a;
                p.LerpABRow(vector.data(), b.data(), x.data(), n);
                for (size_t i = 0; i < a.size(); ++i) {
                    CPaintCell want = a[i];
                    p.LerpAB(want, b[i], x[i]);
                    ASSERT_EQ(vector[i], want)
                        << target << " mode " << mode << " width " << n << " cell " << i << " x " << x[i];
                }
            });
        }
}

TEST(BlendingProfile, CellBlend)
{
    const CBlendingProfile p = Profile(0);
    CPaintCell cell = Cell(0xFF102030, 500, 0x41, 7);
    p.Blend(cell, CPixel(0x00FFFFFF), 200, 200);
    EXPECT_EQ(cell, Cell(0xFF102030, 500, 0x41, 7));
    // Gloss 0x81 is stored as 0x80, and the cell's own wet bit then makes the byte 0x81 again.
    p.Blend(cell, CPixel(0xFFA0B0C0), 0x81, 90);
    EXPECT_EQ(cell, Cell(0xFFA0B0C0, 500, 0x81, 90)) << "gloss bit 0 ignored, wet kept, height kept";
    // The same colour at half alpha on half alpha: combined alpha, averaged materials.
    CPaintCell half = Cell(0x80A0B0C0, 0, 0x00, 0);
    // The paint's share is 128 / 192, or two thirds: 200 gives 133, which becomes 132 without bit
    // 0, and 100 gives 66.
    p.Blend(half, CPixel(0x80A0B0C0), 200, 100);
    EXPECT_EQ(half.Alpha(), 192u);
    EXPECT_EQ(half.Gloss(), 132u);
    EXPECT_EQ(half.m_nMetallic, 66u);
    // On an opaque cell the materials step by the alpha weight.
    CPaintCell opaque = Cell(0xFF000000, 0, 0x01, 0);
    // The weight is 128 / 255, about 0.502, so 200 gives 100 and 100 gives 50. The wet flag set
    // before stays.
    p.Blend(opaque, CPixel(0x80FFFFFF), 200, 100);
    EXPECT_EQ(opaque.Gloss(), 100u);
    EXPECT_EQ(opaque.Wet(), 1u);
    EXPECT_EQ(opaque.m_nMetallic, 50u);
}

TEST(BlendingProfile, LerpABCopiesTheWetFlagOnlyWhole)
{
    for (int32_t mode : {0, 1}) {
        const CBlendingProfile p = Profile(mode);
        const CPaintCell b = Cell(0xFF2080F0, 300, 0x81, 40);
        CPaintCell a = Cell(0xFFF08020, 100, 0x20, 0);
        // Height moves almost all the way, 100 + 200 x 0.99 = 298, but the wet flag is no blend
        // and stays at A's value.
        p.LerpAB(a, b, 0.99f);
        EXPECT_EQ(a.Wet(), 0u);
        EXPECT_EQ(a.m_nHeight, 298);
        // A weight of 1 copies B entirely, with its wet flag.
        p.LerpAB(a, b, 1.0f);
        EXPECT_EQ(a, b);
        CPaintCell c = Cell(0xFFF08020, 100, 0x20, 0);
        p.LerpAB(c, b, 0.0f);
        EXPECT_EQ(c, Cell(0xFFF08020, 100, 0x20, 0));
    }
}

TEST(BlendingProfile, LerpABPlainWeighsColourByAlpha)
{
    CPaintCell a = Cell(0x40000000, 0, 0, 0);
    Profile(0).LerpAB(a, Cell(0xC0FFFFFF, 0, 0, 0), 0.5f);
    // g = (0.251 + 0.753) / 2, B's share 0.375 / 0.502 of the colour.
    EXPECT_EQ(a.Alpha(), 128u);
    // The share is 0.75, and 0.75 x 255 = 191.25 is cut to 191. Without weighing by alpha, a half
    // step would give only 127.
    EXPECT_EQ(a.Colour().Red(), 191u);
}

struct SHeightCase {
    uint16_t hA, hB;
    bool fBiased;
};

TEST(BlendingProfile, PaintLerpABBiasesOnlyAcross32)
{
    // The bias needs one height below 32 and the other above it, in either order. A height of
    // exactly 32 belongs to neither side, so 32 with 40 and 10 with 32 stay plain.
    const SHeightCase cases[] = {{20, 40, true}, {40, 20, true}, {32, 40, false}, {10, 32, false}, {40, 40, false}};
    const CBlendingProfile p = Profile(0);
    for (const SHeightCase& c : cases) {
        CPaintCell a = Cell(0xFF000000, c.hA, 0, 0);
        const CPaintCell b = Cell(0xFFFFFFFF, c.hB, 0x01, 0);
        p.PaintLerpAB(a, b, 0.25f);
        // The bias is seen through the colour: it is plain only if it equals LerpPixel at the same
        // 0.25.
        const bool fPlain = a.Colour() == p.LerpPixel(CPixel(0xFF000000), CPixel(0xFFFFFFFF), 0.25f);
        EXPECT_EQ(!fPlain, c.fBiased) << c.hA << " " << c.hB;
    }
    // Thin paint pulled up into thick wet paint takes its wet flag.
    CPaintCell thin = Cell(0xFF000000, 20, 0, 0);
    // The weight is only 0.5, at which LerpAB would leave the flag alone; here crossing 32 from
    // below is what brings it over.
    p.PaintLerpAB(thin, Cell(0xFFFFFFFF, 200, 0x01, 0), 0.5f);
    EXPECT_GT(thin.m_nHeight, 32);
    EXPECT_EQ(thin.Wet(), 1u);
}

// The wash goes over the base first, and the result then steps towards the third colour by the
// weight. In the plain half step the wash is white and the target black: 255 moves by -127.5, cut
// to -127, which leaves 128 (0x80) and not 0x7F.
TEST(BlendingProfile, WaterBlend)
{
    for (int32_t mode : {0, 1}) {
        const CBlendingProfile p = Profile(mode);
        // Weight 1 arrives at the third colour whatever the wash. Below it, an empty wash leaves
        // the base, which already equals the third colour, so the 0.3 step changes nothing.
        EXPECT_EQ(p.WaterBlend(CPixel(0xFF102030), CPixel(0x80FF0000), CPixel(0xFF00FF00), 1.0f), CPixel(0xFF00FF00));
        EXPECT_EQ(p.WaterBlend(CPixel(0xFF102030), CPixel(0x00FF0000), CPixel(0xFF102030), 0.3f), CPixel(0xFF102030));
    }
    // Plain: the wash over the base, opaque, then a truncating step.
    EXPECT_EQ(Profile(0).WaterBlend(CPixel(0x20000000), CPixel(0xFFFFFFFF), CPixel(0xFF000000), 0.5f),
              CPixel(0xFF808080));
    // Weight 0 shows the wash alone: half-covering white over black gives 0x80, and the base's
    // alpha of 0x20 comes out as 0xFF.
    ExpectNear(Profile(0).WaterBlend(CPixel(0x20000000), CPixel(0x80FFFFFF), CPixel(0xFF000000), 0.0f),
               CPixel(0xFF808080), 1);
}

TEST(BlendingProfile, SetProfileRebuildsTheLookups)
{
    CBlendingProfile p = Profile(1);
    CBlendingProfile::CBlendingProfileTable table = CBlendingProfile::DefaultTable();
    // Entry 8 is the yellow and blue mixture. The blend below is the first case of the mixing
    // table, which gives green with the default entry; dark red proves that the lookups were
    // rebuilt. The mixing mode has to survive the change.
    table.aColours[8] = CPixel(0xFF800000);
    p.SetProfile(table);
    EXPECT_EQ(p.m_fProfileMixing, 1);
    ExpectNear(p.Blend(CPixel(0xFF0000FF), CPixel(0x80FFFF00)), CPixel(0xFF800000), 8);
}

} // namespace
