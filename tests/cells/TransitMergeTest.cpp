#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "cells/CCloneSource.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "cells/CRenderRangeSink.h"
#include "raster/CImage.h"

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

// The stroke's gloss is mixed whole and only the result loses bit 0: an odd
// gloss reaches the cell one step higher than its even neighbour would.
TEST(TransitMerge, OddStrokeGlossIsMixedBeforeBitZeroIsCleared)
{
    Stroke s;
    s.SetCell(2, 2, ::Cell(0xFF808080, 0, 0, 0, 0));
    s.Cover(2, 2, 51199); // weight 200
    s.m_map.MergeTransit(nullptr, PaintGamma(), kStroke, 151, 0, 0);
    EXPECT_EQ(s.Cell(2, 2).Gloss(), 118u); // (151 * 200 + 127) >> 8 = 118
}

namespace {

// A clone source that reads a map's cells as they stand, so that cloning
// within one layer sees what the merge already wrote.
struct MapCloneSource : CCloneSource {
    CPaintCellMap& m_map;
    explicit MapCloneSource(CPaintCellMap& map) : m_map(map) {}
    int32_t Width() const override { return m_map.Width(); }
    int32_t Height() const override { return m_map.Height(); }
    int BeginRows(int32_t) override { return kErrNone; }
    void ReadRow(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells) override
    {
        for (int32_t i = 0; i < n; ++i)
            pCells[i] = CellAt(m_map, x0 + i, y);
    }
};

struct FailingSource : MapCloneSource {
    using MapCloneSource::MapCloneSource;
    int BeginRows(int32_t) override { return kErrOutOfMemory; }
};

// Paints a gradient of opaque cells over a block and covers a larger block fully.
void PaintBlock(Stroke& s, int32_t x0, int32_t y0, int32_t n)
{
    for (int32_t y = y0; y < y0 + n; ++y)
        for (int32_t x = x0; x < x0 + n; ++x)
            s.SetCell(x, y, ::Cell(0xFF000000 | uint32_t(x * 3 + y * 7) << 8, uint16_t(x + y), 0x20, 1, uint8_t(y)));
}

} // namespace

// Within one layer the rows run away from the source, so the result equals
// a copy of the source taken before the merge, whichever way dy points.
TEST(TransitMerge, CloneWithinOneLayerEqualsACopyFirst)
{
    for (const gCPoint offset : {gCPoint{3, 5}, gCPoint{-4, -6}, gCPoint{2, 0}, gCPoint{0, 130}}) {
        Stroke s, reference;
        for (Stroke* p : {&s, &reference}) {
            PaintBlock(*p, 0, 0, 160);
            for (int32_t y = 0; y < 180; ++y)
                for (int32_t x = 0; x < 170; ++x)
                    p->Cover(x, y, uint16_t(40000 + x * 100));
        }
        CPaintCellMap frozen(300, 200);
        ASSERT_EQ(frozen.Copy(reference.m_map), kErrNone);
        MapCloneSource live(s.m_map), copy(frozen);
        ASSERT_EQ(s.m_map.MergeTransit(nullptr, PaintGamma(), &live, offset, 0), kErrNone);
        ASSERT_EQ(reference.m_map.MergeTransit(nullptr, PaintGamma(), &copy, offset, 0), kErrNone);
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x)
                ASSERT_EQ(s.Cell(x, y), reference.Cell(x, y)) << offset.x << "," << offset.y << " at " << x << "," << y;
        EXPECT_EQ(s.m_map.m_fTransitUsed.load(), 0);
    }
}

// Weight l from source alpha and coverage; the table shows the blend, the
// material lerps and the wet bit taken from the source from l = 129 on.
TEST(TransitMerge, CloneWeightsTheSourceByAlphaAndCoverage)
{
    struct Case {
        uint32_t nSourceAlpha;
        uint16_t nCoverage;
        float rStrength;
        uint32_t l;
    };
    const Case aCases[] = {
        {255, 65535, 1.0f, 255}, {255, 32768, 1.0f, 128}, {255, 33154, 1.0f, 129},
        {128, 65535, 1.0f, 128}, {255, 65535, 0.5f, 127}, {1, 100, 1.0f, 0},
    };
    for (const Case& c : aCases) {
        Stroke s;
        const CPaintCell before = ::Cell(0xFF808080, 1000, 0x40, 0, 10);
        const CPaintCell src = ::Cell((c.nSourceAlpha << 24) | 0x2040C0, 3000, 0xC0, 1, 250);
        s.SetCell(10, 10, before);
        s.SetCell(20, 30, src);
        s.Cover(10, 10, c.nCoverage);
        s.m_map.m_Transit.m_rStrength = c.rStrength;
        EXPECT_EQ(s.m_map.m_Transit.CloneWeight(c.nSourceAlpha, c.nCoverage), int32_t(c.l));
        MapCloneSource source(s.m_map);
        ASSERT_EQ(s.m_map.MergeTransit(nullptr, PaintGamma(), &source, gCPoint{-10, -20}, 0), kErrNone);
        const CPaintCell after = s.Cell(10, 10);
        if (c.l == 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after.Colour(), CPixel::GammaAlphaBlend(before.Colour(), CPixel(0x2040C0 | c.l << 24), PaintGamma()));
        EXPECT_EQ(after.m_nHeight, CPaintCell::RoundLerp(1000, 3000, c.l));
        EXPECT_EQ(after.m_nMetallic, CPaintCell::RoundLerp(10, 250, c.l));
        EXPECT_EQ(after.Gloss(), CPaintCell::RoundLerp(0x40, 0xC0, c.l) & 0xFE);
        EXPECT_EQ(after.Wet(), c.l >= 129 ? 1u : 0u) << c.l;
    }
}

// An image source smaller than the covered area: cells beyond it get zero
// source cells and stay; preserve-alpha keeps the cell's alpha.
TEST(TransitMerge, CloneFromAnImageStopsAtItsEdge)
{
    CImage image;
    ASSERT_EQ(image.Create(4, 3), kErrNone);
    void* p = nullptr;
    image.Lock(p);
    auto* pPixels = static_cast<uint32_t*>(p);
    for (int32_t i = 0; i < 12; ++i)
        pPixels[i] = 0xFF000000 | uint32_t(i * 0x111111);
    Stroke s;
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            s.SetCell(x, y, ::Cell(0x80FFFFFF));
            s.Cover(x, y, 65535);
        }
    CImageCloneSource source(image);
    RecordingSink sink;
    ASSERT_EQ(s.m_map.MergeTransit(&sink, PaintGamma(), &source, gCPoint{1, 1}, 1), kErrNone);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const bool fInside = x >= 1 && x < 5 && y >= 1 && y < 4;
            const uint32_t nExpected = fInside ? (0x80000000 | (pPixels[(y - 1) * 4 + x - 1] & 0xFFFFFF)) : 0x80FFFFFF;
            EXPECT_EQ(s.Cell(x, y).m_nColour, nExpected) << x << "," << y;
        }
    using SRow = RecordingSink::SRow;
    // dy > 0: the rows are reported bottom to top.
    EXPECT_EQ(sink.m_aRows, (std::vector<SRow>{{3, 1, 4}, {2, 1, 4}, {1, 1, 4}}));
    EXPECT_EQ(sink.m_nFirst, 1);
    EXPECT_EQ(sink.m_nLast, 3);
}

// No source only clears; a source that cannot start keeps the transit.
TEST(TransitMerge, CloneWithoutSourceOrMemory)
{
    Stroke s;
    s.Cover(4, 4, 65535);
    FailingSource failing(s.m_map);
    EXPECT_EQ(s.m_map.MergeTransit(nullptr, PaintGamma(), &failing, gCPoint{1, 1}, 0), kErrOutOfMemory);
    EXPECT_EQ(s.m_map.m_fTransitUsed.load(), 1);
    EXPECT_EQ(s.m_map.MergeTransit(nullptr, PaintGamma(), nullptr, gCPoint{1, 1}, 0), kErrNone);
    EXPECT_EQ(s.m_map.m_fTransitUsed.load(), 0);
    // Nothing to merge: nothing cleared, nothing reported.
    MapCloneSource source(s.m_map);
    EXPECT_EQ(s.m_map.MergeTransit(nullptr, PaintGamma(), &source, gCPoint{1, 1}, 0), kErrNone);
}
