#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "cells/CRenderRangeSink.h"

namespace {

struct RecordingSink : CRenderRangeSink {
    struct SRow {
        int32_t y, x0, x1;
        bool operator==(const SRow&) const = default;
    };
    std::vector<SRow> m_aRows;
    int32_t m_nMinX = INT32_MAX, m_nMaxX = INT32_MIN, m_nFirst = -1, m_nLast = -1;

    void SetStartEndColumn(int32_t y, int32_t x0, int32_t x1) override { m_aRows.push_back({y, x0, x1}); }
    void AddMinMaxX(int32_t x0, int32_t x1) override
    {
        m_nMinX = std::min(m_nMinX, x0);
        m_nMaxX = std::max(m_nMaxX, x1);
    }
    void SetStartEndRow(int32_t y0, int32_t y1) override
    {
        m_nFirst = y0;
        m_nLast = y1;
    }
};

// A map with one cell and the stroke's coverage at some cells.
struct Stroke {
    CPaintCellMap m_map{300, 200};

    void SetCell(int32_t x, int32_t y, const CPaintCell& cell)
    {
        CPaintCellNav nav(&m_map, nullptr);
        nav.SetRandomCell(x, y, &cell);
    }
    void Cover(int32_t x, int32_t y, uint16_t t)
    {
        CTransitTile* pTile = m_map.GetTransitTile(m_map.SlotOf(x, y), 0);
        ASSERT_NE(pTile, nullptr);
        pTile->Values()[(y & 127) * 128 + (x & 127)] = t;
    }
    CPaintCell Cell(int32_t x, int32_t y)
    {
        CPaintCellMap::CPaintCellTile* pTile = m_map.GetTile(m_map.SlotOf(x, y), 1);
        return pTile ? pTile->Cells()[(y & 127) * 128 + (x & 127)] : kEmptyCell;
    }
};

constexpr CPixel kStroke{0xFF2040C0};

} // namespace

// Coverage -> weight: full coverage takes the stroke whole; the wet bit is
// cleared from weight 129 on; an opaque cell's height shrinks to 255/256 at
// full weight only.
TEST(TransitMerge, ColourFormByCoverage)
{
    struct Case {
        uint16_t nCoverage;
        uint32_t nWeight;
    };
    const Case aCases[] = {{65535, 256}, {32768, 128}, {32896, 129}, {128, 1}};
    for (const Case& c : aCases) {
        Stroke s;
        const CPaintCell before = ::Cell(0xFF808080, 1000, 0x40, 1, 10);
        s.SetCell(5, 7, before);
        s.Cover(5, 7, c.nCoverage);
        ASSERT_EQ(s.m_map.MergeTransit(nullptr, PaintGamma(), kStroke, 200, 100, 0), kErrNone);
        const CPaintCell after = s.Cell(5, 7);
        const uint32_t a = c.nWeight;
        EXPECT_EQ(after.m_nHeight, std::min<uint32_t>(1000, 255 * 1000 / a)) << c.nCoverage;
        EXPECT_EQ(after.Colour(), CPixel::GammaAlphaBlend(CPixel(before.m_nColour),
                                                          CPixel(0x002040C0 | (255 * a >> 8) << 24), PaintGamma()));
        EXPECT_EQ(after.m_nMetallic, CPaintCell::RoundLerp(10, 100, a));
        EXPECT_EQ(after.Gloss(), CPaintCell::RoundLerp(0x40, 200, a) & 0xFE);
        EXPECT_EQ(after.Wet(), a >= 129 ? 0u : 1u) << c.nCoverage;
    }
}

TEST(TransitMerge, FullCoverageTakesTheStroke)
{
    Stroke s;
    s.SetCell(1, 1, ::Cell(0xFF808080, 512, 0, 1, 0));
    s.Cover(1, 1, 65535);
    s.m_map.MergeTransit(nullptr, PaintGamma(), kStroke, 200, 100, 0);
    const CPaintCell after = s.Cell(1, 1);
    EXPECT_EQ(after.m_nColour, kStroke.m_nValue);
    EXPECT_EQ(after.m_nHeight, 510); // 255 * 512 / 256
    EXPECT_EQ(after.m_nMetallic, 100);
    EXPECT_EQ(after.m_nGlossWet, 200);
}

TEST(TransitMerge, ReportsChangedRowsAndClearsTheTransit)
{
    Stroke s;
    s.Cover(10, 3, 65535);
    s.Cover(20, 3, 65535);
    s.Cover(130, 150, 40000); // another tile
    s.Cover(140, 150, 0);
    RecordingSink sink;
    ASSERT_EQ(s.m_map.MergeTransit(&sink, PaintGamma(), kStroke, 200, 100, 0), kErrNone);
    using SRow = RecordingSink::SRow;
    EXPECT_EQ(sink.m_aRows, (std::vector<SRow>{{3, 10, 20}, {150, 130, 130}}));
    EXPECT_EQ(sink.m_nMinX, 10);
    EXPECT_EQ(sink.m_nMaxX, 130);
    EXPECT_EQ(sink.m_nFirst, 3);
    EXPECT_EQ(sink.m_nLast, 150);
    EXPECT_EQ(s.m_map.m_fTransitUsed.load(), 0);
    EXPECT_EQ(s.m_map.GetTransitTile(0, 1), nullptr);
    EXPECT_EQ(s.Cell(140, 150), kEmptyCell);
}

TEST(TransitMerge, CurveIgnoresCoverageUpToItsThreshold)
{
    Stroke s;
    s.m_map.m_Transit.m_fCurve = true;
    s.m_map.m_Transit.m_rThreshold = 0.5f;
    s.m_map.m_Transit.m_rPlateau = 1;
    s.Cover(0, 0, 32767);
    s.Cover(1, 0, 32769);
    s.m_map.MergeTransit(nullptr, PaintGamma(), kStroke, 200, 100, 0);
    EXPECT_EQ(s.Cell(0, 0), kEmptyCell);
    EXPECT_EQ(s.Cell(1, 0).m_nColour, kStroke.m_nValue);
}

TEST(TransitMerge, PreserveAlphaOverAnEmptyCellStaysTransparent)
{
    Stroke s;
    s.Cover(4, 4, 65535);
    s.m_map.MergeTransit(nullptr, PaintGamma(), kStroke, 200, 100, 1);
    const CPaintCell after = s.Cell(4, 4);
    EXPECT_EQ(after.Alpha(), 0u);
    EXPECT_EQ(after.m_nColour & 0xFFFFFF, kStroke.m_nValue & 0xFFFFFF);
}

TEST(TransitMerge, ZeroStrengthDiscardsTheStroke)
{
    Stroke s;
    s.Cover(4, 4, 65535);
    s.m_map.m_Transit.m_rStrength = 0;
    RecordingSink sink;
    EXPECT_EQ(s.m_map.MergeTransit(&sink, PaintGamma(), kStroke, 200, 100, 0), kErrNone);
    EXPECT_EQ(s.Cell(4, 4), kEmptyCell);
    EXPECT_TRUE(sink.m_aRows.empty());
    EXPECT_EQ(s.m_map.m_fTransitUsed.load(), 0);
}

// Coverage in the part of an edge tile outside the map changes nothing.
TEST(TransitMerge, EdgeTileStopsAtTheMapsEdge)
{
    Stroke s;
    s.Cover(299, 199, 65535);
    s.Cover(300, 199, 65535);
    s.Cover(299, 200, 65535);
    RecordingSink sink;
    s.m_map.MergeTransit(&sink, PaintGamma(), kStroke, 200, 100, 0);
    using SRow = RecordingSink::SRow;
    EXPECT_EQ(sink.m_aRows, (std::vector<SRow>{{199, 299, 299}}));
}
