// The vector form of the text's cell rows against the plain reference, on
// random boxes and rows of odd widths: the cells agree bit for bit, and so
// does the reference with the cell blend it is defined by.
#include "canvas/TextCellRow.h"
#include "raster/TargetsKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct SRandomBox {
    std::vector<uint32_t> colours, materials;
    TextCellRow::SBox box;

    SRandomBox(std::mt19937& rng, int32_t w, int32_t h)
        : colours(TextCellRow::PaddedPlane::Count(w, h)), materials(colours.size())
    {
        using TextCellRow::PaddedPlane;
        const int32_t stride = PaddedPlane::Stride(w);
        box = TextCellRow::SBox{colours.data() + PaddedPlane::Origin(w), materials.data() + PaddedPlane::Origin(w),
                                stride, w, h};
        // Clear cells, opaque ones and a few in between, as glyph edges give.
        const uint32_t alphas[] = {0, 0, 255, 255, 128, 1, 254};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t at = PaddedPlane::Origin(w) + size_t(y * stride + x);
                colours[at] = (alphas[rng() % std::size(alphas)] << 24) | (rng() & 0xFFFFFF);
                materials[at] = rng() % 3 ? TextCellRow::MaterialOf(rng()) : 0;
            }
    }
    // Clears every block of the box but a few chosen at random.
    void ClearAllBut(std::mt19937& rng, int kept)
    {
        const int32_t side = TextCellRow::kBlockSide;
        const int32_t bw = (box.m_nWidth + side - 1) / side, bh = (box.m_nHeight + side - 1) / side;
        std::vector<uint8_t> keep(size_t(bw * bh));
        for (int k = 0; k < kept; ++k)
            keep[rng() % keep.size()] = 1;
        for (int32_t y = 0; y < box.m_nHeight; ++y)
            for (int32_t x = 0; x < box.m_nWidth; ++x)
                if (!keep[size_t((y / side) * bw + x / side)]) {
                    const size_t at = TextCellRow::PaddedPlane::Origin(box.m_nWidth) + size_t(y * box.m_nStride + x);
                    colours[at] = rng() & 0xFFFFFF;
                    materials[at] = 0;
                }
    }
    uint32_t Colour(int32_t x, int32_t y) const { return box.m_pColours[y * box.m_nStride + x]; }
    uint32_t Material(int32_t x, int32_t y) const { return box.m_pMaterials[y * box.m_nStride + x]; }
};

bool SameCells(const std::vector<CPaintCell>& a, const std::vector<CPaintCell>& b)
{
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(CPaintCell)) == 0;
}

// One random row of the box from (u, v): every form against its reference.
void ExpectRowsEqual(const SRandomBox& random, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t n,
                     const std::string& where)
{
    const size_t count = static_cast<size_t>(n);
    std::vector<CPaintCell> fast(count), plain(count);
    std::vector<uint32_t> scratch(2 * count);
    TextCellRow::Row(fast.data(), random.box, u, v, du, dv, n, scratch.data(), scratch.data() + n);
    TextCellRow::ScalarRow(plain.data(), random.box, u, v, du, dv, n);
    ASSERT_TRUE(SameCells(fast, plain)) << where;
    std::vector<uint32_t> words(count), plainWords(count);
    TextCellRow::Colours(words.data(), random.box, u, v, du, dv, n);
    TextCellRow::ScalarColours(plainWords.data(), random.box, u, v, du, dv, n);
    ASSERT_EQ(words, plainWords) << where;
    TextCellRow::Materials(words.data(), random.box, u, v, du, dv, n);
    TextCellRow::ScalarMaterials(plainWords.data(), random.box, u, v, du, dv, n);
    ASSERT_EQ(words, plainWords) << where;
    // The columns left out as missing the box hold empty cells.
    int32_t first = 0, last = n;
    TextCellRow::Columns(random.box, u, v, du, dv, first, last);
    for (int32_t x = 0; x < n; ++x) {
        if (x < first || x >= last) {
            ASSERT_TRUE(plain[size_t(x)] == kEmptyCell) << where << " x " << x;
        }
    }
}

TEST(TextCellRowTest, TheVectorRowsEqualTheReferenceOnEveryTarget)
{
    ForEachVectorTarget([](const char* target) {
        std::mt19937 rng(11);
        for (int32_t side : {1, 7, 37, 129}) {
            SRandomBox random(rng, side, side / 2 + 3);
            std::uniform_int_distribution<int32_t> pos(-4 << 16, (side + 4) << 16), step(-140000, 140000);
            for (int run = 0; run < 36; ++run) {
                const int32_t n = kRowWidths[size_t(run) % std::size(kRowWidths)] + kRowOffsets[size_t(run) % 4] * 2;
                const std::string where = std::string(target) + " box " + std::to_string(side) + " run " + std::to_string(run);
                ExpectRowsEqual(random, pos(rng), pos(rng), step(rng), step(rng), n, where);
            }
            // With the counts of occupied blocks: a box mostly clear, with a few
            // blocks of text, skips what is clear and gives the same cells.
            random.ClearAllBut(rng, 3);
            std::vector<int32_t> sums;
            TextCellRow::BuildBlockSums(random.box, sums);
            for (int run = 0; run < 36; ++run) {
                const int32_t n = kRowWidths[size_t(run) % std::size(kRowWidths)] + kRowOffsets[size_t(run) % 4] * 2;
                const std::string where = std::string(target) + " blocks " + std::to_string(side) + " run " + std::to_string(run);
                ExpectRowsEqual(random, pos(rng), pos(rng), step(rng), step(rng), n, where);
            }
            // Plain text: no plane of second words.
            random.box.m_pMaterials = nullptr;
            TextCellRow::BuildBlockSums(random.box, sums);
            ExpectRowsEqual(random, pos(rng), pos(rng), step(rng), step(rng), 33, std::string(target) + " plain");
        }
    });
}

TEST(TextCellRowTest, OutsideTheBoxTheCellsAreEmptyAndAWholeStepCopiesTheBox)
{
    std::mt19937 rng(5);
    SRandomBox random(rng, 9, 5);
    std::vector<CPaintCell> cells(9);
    std::vector<uint32_t> words(18);
    // A row below the box, and one that starts two boxes to its left.
    TextCellRow::Row(cells.data(), random.box, 0, 7 << 16, 1 << 16, 0, 9, words.data(), words.data() + 9);
    for (const CPaintCell& cell : cells)
        EXPECT_TRUE(cell == kEmptyCell);
    TextCellRow::Row(cells.data(), random.box, -18 << 16, 2 << 16, 1 << 16, 0, 9, words.data(), words.data() + 9);
    for (const CPaintCell& cell : cells)
        EXPECT_TRUE(cell == kEmptyCell);
    // On whole positions each cell is its box cell.
    TextCellRow::Row(cells.data(), random.box, 0, 3 << 16, 1 << 16, 0, 9, words.data(), words.data() + 9);
    for (int x = 0; x < 9; ++x) {
        const uint32_t colour = random.Colour(x, 3);
        EXPECT_EQ(cells[size_t(x)].m_nColour, colour >> 24 ? colour : 0u) << x;
        EXPECT_EQ(cells[size_t(x)].SecondWord(), random.Material(x, 3)) << x;
    }
}

} // namespace
