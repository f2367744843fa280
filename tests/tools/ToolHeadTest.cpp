#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "RenderTestSurface.h"
#include "base/gBlerp.h"
#include "tools/CHeadBlurRow.h"

namespace {

using CHeadCell = CToolBase::CHeadCell;

// A head whose cells hold their index in every value.
void FillIndexed(CHeadCell* pHead, uint32_t nAlpha)
{
    for (int i = 0; i < CToolBase::kHeadCells; ++i)
        pHead[i] = CHeadCell{CPixel((nAlpha << 24) | (uint32_t(i) << 16) | 0x80u), uint32_t(i), uint32_t(100 + i),
                             uint32_t(2 * i), uint32_t(i)};
}

} // namespace

TEST(ToolHeadTest, LoadingFillsTheEndHeadWithTheCurrentColour)
{
    CRenderTestTool tool;
    tool.m_aEndHead[7].toolValue = 99;
    tool.LoadToolHead();
    for (const CHeadCell& cell : tool.m_aEndHead) {
        EXPECT_EQ(cell.colour, CPixel(0xC0102030u));
        EXPECT_EQ(cell.toolValue, 0u);
        EXPECT_EQ(cell.height, 5u);
        EXPECT_EQ(cell.materialA, 0u);
        EXPECT_EQ(cell.materialB, 0u);
    }
}

TEST(ToolHeadTest, PickUpSamplesTheCanvasUnderTheEndEdge)
{
    SRenderSurface surface(100, 40);
    CPaintCellNav& nav = *surface.m_pCellNav;
    for (int32_t x = 0; x < 100; ++x) {
        const CPaintCell cell{0xFF000000u | uint32_t(x), 0, 0, 0};
        nav.SetRandomCell(x, 10, &cell);
    }
    for (const int fReversed : {0, 1}) {
        CRenderTestTool tool;
        tool.m_fPickUp = 1;
        tool.m_fReversed = fReversed;
        tool.LoadToolHead();
        // 120 samples one cell apart from x 10: the last 21 lie off the canvas
        // (x from width - 1 on).
        tool.Place({0, 0}, {0, 0}, {10, 10}, {130, 10});
        tool.PrepareToolHead(&surface.m_Navs);
        ASSERT_EQ(tool.m_aMixed.size(), 120u);
        for (int k = 0; k < 120; ++k) {
            const CRenderTestTool::SMixed& mixed = tool.m_aMixed[size_t(k)];
            EXPECT_EQ(mixed.m_nIndex, fReversed ? 119 - k : k);
            EXPECT_EQ(mixed.m_fCell, 10 + k < 99) << k;
            if (mixed.m_fCell) {
                EXPECT_EQ(mixed.m_nColour, 0xFF000000u | uint32_t(10 + k));
            }
        }
        EXPECT_EQ(tool.m_aStartHead[0].height, 5u) << "the start head is the head before the pick-up";
    }
}

TEST(ToolHeadTest, PickUpHandsFullyMaskedSamplesOverWithoutACell)
{
    SRenderSurface surface(100, 40);
    surface.AddMask(0xFF00, 100, 40);
    CRenderTestTool tool;
    tool.m_fPickUp = 1;
    tool.Place({0, 0}, {0, 0}, {10, 10}, {40, 10});
    tool.PrepareToolHead(&surface.m_Navs);
    ASSERT_EQ(tool.m_aMixed.size(), 120u);
    for (const CRenderTestTool::SMixed& mixed : tool.m_aMixed)
        EXPECT_FALSE(mixed.m_fCell);
    // An end edge about one cell long picks nothing up.
    tool.m_aMixed.clear();
    tool.Place({0, 0}, {0, 0}, {10, 10}, {11, 10});
    tool.PrepareToolHead(&surface.m_Navs);
    EXPECT_TRUE(tool.m_aMixed.empty());
}

TEST(ToolHeadTest, BlurSmoothsColourAndValuesButNotHeight)
{
    CRenderTestTool tool;
    for (CHeadCell& cell : tool.m_aEndHead)
        cell = CHeadCell{CPixel(0), 0, 7, 0, 0};
    tool.m_aEndHead[50] = CHeadCell{CPixel(0xFF0000FFu), 40, 9, 80, 120};
    tool.BlurToolHead();
    const CHeadCell* head = tool.m_aEndHead;
    EXPECT_EQ(head[50].colour.Alpha(), 0xFFu / 2);
    EXPECT_EQ(head[50].colour.Blue(), 0xFFu);
    EXPECT_EQ(head[49].colour.Alpha(), 0xFFu / 4);
    EXPECT_EQ(head[49].colour.Blue(), 0xFFu);
    EXPECT_EQ(head[48].colour.Alpha(), 0u);
    // The uncovered neighbours take the covered cell's values; the covered
    // cell, without covered neighbours, keeps its own.
    EXPECT_EQ(head[49].toolValue, 40u);
    EXPECT_EQ(head[51].materialA, 80u);
    EXPECT_EQ(head[50].materialB, 120u);
    EXPECT_EQ(head[48].toolValue, 0u) << "nothing spreads from an empty neighbourhood";
    for (int i = 0; i < CToolBase::kHeadCells; ++i)
        EXPECT_EQ(head[i].height, i == 50 ? 9u : 7u);
    // Covered neighbours weigh (left + 2 own + right) / 4.
    FillIndexed(tool.m_aEndHead, 0xFF);
    tool.BlurToolHead();
    EXPECT_EQ(tool.m_aEndHead[10].toolValue, 10u);
    EXPECT_EQ(tool.m_aEndHead[1].toolValue, (2 * 1 + 2) / 3) << "cell 0 counts as uncovered";
}

TEST(ToolHeadTest, NarrowHeadsAreBoxFilteredWideOnesInterpolated)
{
    CRenderTestTool tool;
    FillIndexed(tool.m_aStartHead, 0xFF);
    FillIndexed(tool.m_aEndHead, 0xFF);
    for (int i = 0; i < CToolBase::kHeadCells; ++i)
        tool.m_aHeadProfile[i][0] = float(i);
    // A 240-cell-wide head: one canvas cell reads half a head cell.
    CPaintCell cell{0, 0, 1, 0};
    float rAmount = 0;
    tool.GetToolHeadCell(cell, rAmount, 0.0f, 0.5f, 240.0f);
    // p = 59.5: t = 59 x 256, so exactly head cell 59.
    EXPECT_EQ((cell.m_nColour >> 16) & 0xFF, 59u);
    EXPECT_EQ(cell.m_nHeight, 159);
    EXPECT_EQ(cell.m_nGlossWet, (118 & 0xFE) | 1) << "material A into the gloss bits, the wet bit kept";
    EXPECT_EQ(cell.m_nMetallic, 59);
    EXPECT_FLOAT_EQ(rAmount, 59.0f);
    // A 60-cell-wide head: each canvas cell covers two head cells.
    tool.GetToolHeadCell(cell, rAmount, 1.0f, 0.5f, 60.0f);
    // p = 59.5 covers 58.5..60.5: cells 58 and 60 by half, 59 whole.
    EXPECT_EQ((cell.m_nColour >> 16) & 0xFF, 59u);
    EXPECT_EQ(cell.Alpha(), 0xFFu);
    EXPECT_FLOAT_EQ(rAmount, (58 * 0.5f + 59 + 60 * 0.5f) / 2);
    // An empty start head fades the end head's paint in along the segment.
    FillIndexed(tool.m_aStartHead, 0);
    tool.GetToolHeadCell(cell, 0.25f, 0.5f, 60.0f);
    EXPECT_EQ(cell.Alpha(), 64u);
    EXPECT_EQ((cell.m_nColour >> 16) & 0xFF, 59u) << "the colour stays";
}

TEST(ToolHeadTest, ProfileReadsInterpolateUpToOnePointSevenCellsPerCanvasCell)
{
    CRenderTestTool tool;
    float array[CToolBase::kHeadCells];
    for (int i = 0; i < CToolBase::kHeadCells; ++i) {
        tool.m_aHeadProfile[i][0] = float(i);
        tool.m_aHeadProfile[i][1] = float(2 * i);
        array[i] = float(i % 2);
    }
    float rFirst = 0, rSecond = 0;
    tool.GetToolHeadCell(rFirst, rSecond, 0.5f, 80.0f); // f = 1.5: interpolated
    EXPECT_FLOAT_EQ(rFirst, 59.0f);
    EXPECT_FLOAT_EQ(rSecond, 118.0f);
    EXPECT_FLOAT_EQ(tool.GetToolHeadArrayVal(array, 0.5f, 80.0f), 1.0f);
    // f = 2 box-filters the alternating array to its mean.
    EXPECT_FLOAT_EQ(tool.GetToolHeadArrayVal(array, 0.5f, 60.0f), 0.5f);
}

TEST(ToolHeadTest, HeadCellsBlendBilinearly)
{
    const CHeadCell a{CPixel(0xFF000000u), 1, 0, 0, 0};
    const CHeadCell b{CPixel(0xFF0000FFu), 2, 256, 100, 10};
    CHeadCell mix;
    mix.Blerp(a, b, a, b, 128, 0);
    EXPECT_EQ(mix.colour.m_nValue, SafeBlerp(0xFF000000u, 0xFF0000FFu, 0xFF000000u, 0xFF0000FFu, 128, 0));
    EXPECT_EQ(mix.height, 128u);
    EXPECT_EQ(mix.materialA, 50u);
    EXPECT_EQ(mix.materialB, 5u);
    // No alpha, no height; materials blend all the same.
    const CHeadCell clear{CPixel(0), 0, 256, 100, 10};
    mix.Blerp(clear, clear, clear, clear, 10, 10);
    EXPECT_EQ(mix.height, 0u);
    EXPECT_EQ(mix.materialA, 100u);
}

// The head read for a run of cells at once equals the cell-by-cell read, bit
// for bit, amounts too: heads of random paint (a share of it transparent or
// of unequal alpha), rows of odd lengths at random places along and across,
// widths from a fraction of a head cell per canvas cell to many (both the
// interpolated and the box-filtered reads, and runs that mix them).
TEST(ToolHeadTest, RowReadsEqualCellByCellReads)
{
    std::mt19937 engine(5);
    const auto random = [&] { return uint32_t(engine()); };
    const auto unit = [&] { return float(random() % 100001) / 100000.0f; };
    CRenderTestTool tool;
    for (int trial = 0; trial < 60; ++trial) {
        const uint32_t alpha = trial % 3 == 0 ? 0xFFu : uint32_t(random() % 256);
        for (CHeadCell* pHead : {tool.m_aStartHead, tool.m_aEndHead})
            for (int i = 0; i < CToolBase::kHeadCells; ++i) {
                const uint32_t a = trial % 4 == 3 && random() % 8 == 0 ? uint32_t(random() % 256) : alpha;
                pHead[i] = CHeadCell{CPixel((a << 24) | (random() & 0xFFFFFF)), random(), random() % 70000,
                                     random() % 300, random() % 256};
            }
        for (int i = 0; i < CToolBase::kHeadCells; ++i)
            tool.m_aHeadProfile[i][0] = unit() * 1.5f;
        for (const int32_t n : {1, 7, 13, 31, 65}) {
            const size_t count = static_cast<size_t>(n);
            std::vector<float> along(count), across(count), width(count);
            const float w = trial % 2 ? 40 + 400 * unit() : 2 + 200 * unit();
            for (int32_t k = 0; k < n; ++k) {
                along[size_t(k)] = unit();
                across[size_t(k)] = unit();
                width[size_t(k)] = trial % 5 == 0 ? 120 * (0.9f + 0.2f * unit()) : w * (0.95f + 0.1f * unit());
            }
            std::vector<CPaintCell> row(count), cells(count);
            std::vector<float> rowAmounts(count), amounts(count);
            tool.ReadHeadRow(along.data(), across.data(), width.data(), n, row.data(), rowAmounts.data());
            tool.ReadHeadRowScalar(along.data(), across.data(), width.data(), n, cells.data(), amounts.data());
            for (int32_t k = 0; k < n; ++k) {
                ASSERT_EQ(row[size_t(k)], cells[size_t(k)]) << trial << " " << n << " " << k;
                ASSERT_EQ(row[size_t(k)].m_nGlossWet, cells[size_t(k)].m_nGlossWet);
                ASSERT_EQ(std::memcmp(&rowAmounts[size_t(k)], &amounts[size_t(k)], sizeof(float)), 0)
                    << trial << " " << n << " " << k;
            }
            tool.ReadHeadRow(along.data(), across.data(), width.data(), n, row.data(), nullptr);
            for (int32_t k = 0; k < n; ++k)
                ASSERT_EQ(row[size_t(k)], cells[size_t(k)]);
        }
    }
}

// The vector blur equals the cell-by-cell one on random heads of odd widths:
// alphas all full, all zero, mixed or sparse (zero alpha switches both the
// colour means and the values' cover), values small or beyond 2^24 (which
// the vector sums cannot hold exactly).
TEST(ToolHeadTest, VectorBlurEqualsTheCellByCellBlur)
{
    std::mt19937 engine(17);
    const auto random = [&] { return uint32_t(engine()); };
    for (int trial = 0; trial < 80; ++trial) {
        const uint32_t nValueRange = trial % 7 == 6 ? 0xFFFFFFFFu : trial % 2 ? 70000u : 256u;
        for (const int32_t n : {1, 2, 3, 5, 9, 17, 33, 63, 119, CToolBase::kHeadCells}) {
            std::vector<CHeadCell> head(static_cast<size_t>(n));
            for (CHeadCell& cell : head) {
                const uint32_t a = trial % 4 == 0 ? 0xFFu : trial % 4 == 1 ? 0u
                                   : trial % 4 == 2 ? uint32_t(random() % 256)
                                                    : (random() % 3 == 0 ? uint32_t(random() % 256) : 0u);
                cell = CHeadCell{CPixel((a << 24) | (random() & 0xFFFFFF)), random() % nValueRange, random(),
                                 random() % nValueRange, random() % nValueRange};
            }
            std::vector<CHeadCell> vector = head, scalar = head;
            BlurHeadRow(vector.data(), n);
            BlurHeadRowScalar(scalar.data(), n);
            for (int32_t i = 0; i < n; ++i) {
                const CHeadCell &v = vector[size_t(i)], &s = scalar[size_t(i)];
                ASSERT_EQ(v.colour, s.colour) << trial << " " << n << " " << i;
                ASSERT_EQ(v.toolValue, s.toolValue) << trial << " " << n << " " << i;
                ASSERT_EQ(v.height, head[size_t(i)].height);
                ASSERT_EQ(v.materialA, s.materialA) << trial << " " << n << " " << i;
                ASSERT_EQ(v.materialB, s.materialB) << trial << " " << n << " " << i;
            }
        }
    }
}
