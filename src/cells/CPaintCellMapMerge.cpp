/*
 * Turns the coverage a stroke collected in the transit tiles into lasting changes of the paint
 * cells, either with one colour and material or with cells read from a clone source. Both merges
 * load the map first, work out a weight per cell from the coverage, blend colour, height, metallic
 * value, gloss and wet bit by it, and drop the transit tiles last. The plain merge goes tile by
 * tile; the clone merge goes row by row across tiles, because the order of its rows matters.
 * Changed columns reach the sink row by row, the range of rows once at the end.
 */
#include <algorithm>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "cells/CCloneSource.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "cells/CRenderRangeSink.h"
#include "widgets/WidgetRects.h"

namespace {

// The stroke's paint as it reaches the cells.
struct SStrokePaint {
    CPixel m_pxColour;
    uint32_t m_nGloss;
    uint32_t m_nMetallic;
    bool m_fPreserveAlpha;
};

// Lays the stroke over one cell at weight a (1..256).
void MergeCell(CPaintCell& cell, const SStrokePaint& paint, uint32_t a, CPaintCellMap::TransitBlendProc blend,
               const CPixel::CGammaTable& gt)
{
    // Taken before the colour is written, since both the relief and the preserved alpha need the
    // old value.
    const uint32_t nAlpha = cell.Alpha();
    // Where the stroke outweighs the paint below, the relief flattens in proportion.
    cell.m_nHeight = uint16_t(std::min<uint32_t>(cell.m_nHeight, nAlpha * cell.m_nHeight / a));
    // Weight 256 keeps the paint's alpha whole; alpha 200 at weight 128 gives 100.
    const CPixel pxSource((paint.m_pxColour.m_nValue & 0xFFFFFF) | ((paint.m_pxColour.Alpha() * a) >> 8) << 24);
    const CPixel pxBlended = blend(cell.Colour(), pxSource, gt);
    cell.m_nColour = paint.m_fPreserveAlpha ? (pxBlended.m_nValue & 0xFFFFFF) | (nAlpha << 24) : pxBlended.m_nValue;
    cell.m_nMetallic = uint8_t(CPaintCell::RoundLerp(cell.m_nMetallic, paint.m_nMetallic, a));
    // The lowest bit of the byte belongs to the wet mark, so the gloss is cut to an even value:
    // 101 becomes 100.
    const uint32_t nGloss = CPaintCell::RoundLerp(cell.Gloss(), paint.m_nGloss, a) & 0xFE;
    // Weight 128 still keeps the cell's wet bit, 129 clears it.
    cell.m_nGlossWet = uint8_t(nGloss | (a >= 129 ? 0 : cell.Wet()));
}

// The stroke's colour from the source's red, green and blue at weight l
// (1..255), laid over the cell with the source's material.
void CloneCell(CPaintCell& cell, const CPaintCell& source, uint32_t l, CPaintCellMap::TransitBlendProc blend,
               const CPixel::CGammaTable& gt, bool fPreserveAlpha)
{
    cell.m_nHeight = uint16_t(CPaintCell::RoundLerp(cell.m_nHeight, source.m_nHeight, l));
    // The weight itself serves as the alpha, so it must fit in 8 bits. The source's own alpha is
    // already part of it and is masked off here.
    const CPixel pxBlended = blend(cell.Colour(), CPixel((source.m_nColour & 0xFFFFFF) | l << 24), gt);
    cell.m_nColour = fPreserveAlpha ? (pxBlended.m_nValue & 0xFFFFFF) | (cell.Alpha() << 24) : pxBlended.m_nValue;
    cell.m_nMetallic = uint8_t(CPaintCell::RoundLerp(cell.m_nMetallic, source.m_nMetallic, l));
    const uint32_t nGloss = CPaintCell::RoundLerp(cell.Gloss(), source.Gloss(), l) & 0xFE;
    cell.m_nGlossWet = uint8_t(nGloss | (l >= 129 ? source.Wet() : cell.Wet()));
}

// The changed rows of a merge and their report to the canvas.
class CChangeReport {
public:
    CChangeReport(CRenderRangeSink* pSink, CMutex& mutex) : m_pSink(pSink), m_Mutex(mutex) {}

    void Row(int32_t y, int32_t x0, int32_t x1)
    {
        m_nFirstRow = std::min(m_nFirstRow, y);
        m_nLastRow = std::max(m_nLastRow, y);
        if (!m_pSink)
            return;
        // Held for this one report only, so GetTile can take the same mutex between rows when it
        // makes a tile.
        CMutexLock lock(m_Mutex);
        m_pSink->SetStartEndColumn(y, x0, x1);
        m_pSink->AddMinMaxX(x0, x1);
    }

    ~CChangeReport()
    {
        // With no row reported the first row is still INT32_MAX and the last INT32_MIN, so the
        // sink hears nothing.
        if (!m_pSink || m_nFirstRow > m_nLastRow)
            return;
        CMutexLock lock(m_Mutex);
        m_pSink->SetStartEndRow(m_nFirstRow, m_nLastRow);
    }

private:
    CRenderRangeSink* m_pSink;
    CMutex& m_Mutex;
    int32_t m_nFirstRow = INT32_MAX;
    int32_t m_nLastRow = INT32_MIN;
};

// Source row sy from column sx0 on, n cells: zero cells where it lies
// outside the source.
void ReadCloneRow(CCloneSource& source, int32_t sy, int32_t sx0, int32_t n, CPaintCell* pRow)
{
    std::fill(pRow, pRow + n, kEmptyCell);
    if (sy < 0 || sy >= source.Height())
        return;
    const int32_t nFirst = std::max(sx0, 0);
    // Added in 64 bits, as a far offset could overflow the sum. For sx0 = -3, n = 10 and a source
    // 100 wide, columns 0 to 6 are read into pRow + 3 and the first three cells stay empty.
    const int32_t nEnd = std::min<int64_t>(int64_t(sx0) + n, source.Width());
    if (nFirst < nEnd)
        source.ReadRow(sy, nFirst, nEnd - nFirst, pRow + (nFirst - sx0));
}

// What every row of one clone merge shares.
struct SCloneMerge {
    CPaintCellMap::TransitBlendProc m_Blend;
    const CPixel::CGammaTable& m_Gamma;
    bool m_fPreserveAlpha;
    CChangeReport& m_Report;
};

// The union of the transit tiles' slots, clipped to the map.
gCRect TransitBounds(CPaintCellMap& map)
{
    gCRect rc{0, 0, 0, 0};
    for (int32_t nSlot = 0; nSlot < map.SlotCount(); ++nSlot) {
        // Asks without creating: a tile made here would mark the transit as used and widen the
        // bounds.
        if (!map.GetTransitTile(nSlot, 1))
            continue;
        const gCRect rcSlot = map.SlotRect(nSlot);
        rc = IsEmptyArea(rc) ? rcSlot : UniteRects(rc, rcSlot);
    }
    return IntersectRects(rc, map.Bounds());
}

constexpr int32_t kSideMask = CPaintCellMap::kTileSide - 1;

// The map's blend, the gamma source-over blend when none was set.
CPaintCellMap::TransitBlendProc BlendOf(const CPaintCellMap& map)
{
    return map.m_pTransitBlend ? map.m_pTransitBlend : CPaintCellMap::TransitBlendProc(&CPixel::GammaAlphaBlend);
}

// Merges destination row y of the rectangle from its source cells.
void CloneRow(CPaintCellMap& map, int32_t y, const CPaintCell* pSource, const gCRect& rc, const SCloneMerge& merge)
{
    const int32_t nRowInTile = (y & kSideMask) * CPaintCellMap::kTileSide;
    int32_t x0 = INT32_MAX, x1 = INT32_MIN;
    for (int32_t x = rc.left; x < rc.right;) {
        const int32_t nSlot = map.SlotOf(x, y);
        // The end of this tile's stretch of the row: x = 130 gives (130 | 127) + 1 = 256.
        const int32_t nEnd = std::min(rc.right, (x | kSideMask) + 1);
        CTransitTile* pTransit = map.GetTransitTile(nSlot, 1);
        const uint16_t* pCoverage = pTransit ? pTransit->Values() : nullptr;
        CPaintCell* pCells = nullptr;
        for (; pCoverage && x < nEnd; ++x) {
            const uint32_t t = pCoverage[nRowInTile + (x & kSideMask)];
            const CPaintCell& source = pSource[x - rc.left];
            // No source alpha, no weight: the tile is not made for it.
            const int32_t l = t ? map.m_Transit.CloneWeight(source.Alpha(), t) : 0;
            if (l == 0)
                continue;
            // Looked up at the first cell with a weight, then kept for the rest of the stretch.
            if (!pCells) {
                CPaintCellMap::CPaintCellTile* pTile = map.GetTile(nSlot, 0);
                pCells = pTile ? pTile->Cells() : nullptr;
                if (!pCells)
                    break;
            }
            CloneCell(pCells[nRowInTile + (x & kSideMask)], source, uint32_t(l), merge.m_Blend, merge.m_Gamma,
                      merge.m_fPreserveAlpha);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
        }
        // Moves on to the next tile also when the loop was skipped for lack of coverage or left
        // early.
        x = nEnd;
    }
    // One span from the first to the last changed cell; unchanged cells between them are included.
    if (x0 <= x1)
        merge.m_Report.Row(y, x0, x1);
}

} // namespace

int CPaintCellMap::MergeTransit(CRenderRangeSink* pSink, const CPixel::CGammaTable& gt, CPixel pxColour,
                                uint32_t nGloss, uint32_t nMetallic, int fPreserveAlpha)
{
    // Written as a negation so that a strength that is not a number also just clears the transit.
    if (!(m_Transit.m_rStrength > 0)) {
        ZeroTransit();
        return kErrNone;
    }
    // Must come before the tiles are fetched: GetTile returns null while the map is swapped out,
    // so the stroke would be skipped and then cleared.
    if (const int nLoad = Load(); nLoad != kErrNone)
        return nLoad;
    const SStrokePaint paint{pxColour, nGloss, nMetallic, fPreserveAlpha != 0};
    const TransitBlendProc blend = BlendOf(*this);
    {
        // The inner block ends the report's life, and so sends the row range, before the transit
        // is cleared.
        CChangeReport report(pSink, m_Mutex);
        for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
            CTransitTile* pTransit = GetTransitTile(nSlot, 1);
            const uint16_t* pCoverage = pTransit ? pTransit->Values() : nullptr;
            if (!pCoverage)
                continue;
            CPaintCellTile* pTile = GetTile(nSlot, 0);
            CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
            if (!pCells)
                continue;
            // Only the part of an edge tile inside the map holds cells.
            gCRect rc = SlotRect(nSlot);
            // In a map 300 wide the tile at column 256 keeps 44 columns. A width of exactly 256
            // also has a third slot column, whose width becomes 0 here.
            rc.right = std::min(rc.right, Width());
            rc.bottom = std::min(rc.bottom, Height());
            for (int32_t r = 0; r < rc.bottom - rc.top; ++r) {
                int32_t x0 = INT32_MAX, x1 = INT32_MIN;
                for (int32_t c = 0; c < rc.right - rc.left; ++c) {
                    // Rows lie a full tile side apart even in a clipped tile, and coverage and
                    // cells share the index.
                    const int32_t nIndex = r * kTileSide + c;
                    const int32_t a = m_Transit.Weight(pCoverage[nIndex]);
                    if (a == 0)
                        continue;
                    MergeCell(pCells[nIndex], paint, uint32_t(a), blend, gt);
                    x0 = std::min(x0, rc.left + c);
                    x1 = std::max(x1, rc.left + c);
                }
                if (x0 <= x1)
                    report.Row(rc.top + r, x0, x1);
            }
        }
    }
    ZeroTransit();
    return kErrNone;
}

int CPaintCellMap::MergeTransit(CRenderRangeSink* pSink, const CPixel::CGammaTable& gt, CCloneSource* pSource,
                                gCPoint offset, int fPreserveAlpha)
{
    if (!(m_Transit.m_rStrength > 0) || !pSource) {
        ZeroTransit();
        return kErrNone;
    }
    if (const int nLoad = Load(); nLoad != kErrNone)
        return nLoad;
    const gCRect rc = TransitBounds(*this);
    if (IsEmptyArea(rc))
        return kErrNone;
    const int32_t nWidth = rc.right - rc.left;
    // Each source row is copied here whole before its destination row is written, so a purely
    // sideways clone within one layer does not read its own result.
    const std::unique_ptr<CPaintCell[]> pRow(new (std::nothrow) CPaintCell[size_t(nWidth)]);
    if (!pRow)
        return kErrOutOfMemory;
    // Every step that can return an error comes before the first cell is changed, so a failure
    // leaves both the paint and the transit as they were.
    if (const int nBegin = pSource->BeginRows(nWidth); nBegin != kErrNone)
        return nBegin;
    const TransitBlendProc blend = BlendOf(*this);
    {
        CChangeReport report(pSink, m_Mutex);
        const SCloneMerge merge{blend, gt, fPreserveAlpha != 0, report};
        // With the source above (dy > 0) the rows run upward, so that no
        // source row is read after the merge wrote it.
        const bool fUp = offset.y > 0;
        for (int32_t i = 0; i < rc.bottom - rc.top; ++i) {
            // For dy = 10, row 50 reads row 40 and is done before row 40 is itself overwritten;
            // running downward would copy the fresh paint again.
            const int32_t y = fUp ? rc.bottom - 1 - i : rc.top + i;
            // The offset is destination minus source: with (20, 10), cell (100, 50) takes its
            // paint from (80, 40).
            ReadCloneRow(*pSource, y - offset.y, rc.left - offset.x, nWidth, pRow.get());
            CloneRow(*this, y, pRow.get(), rc, merge);
        }
    }
    ZeroTransit();
    return kErrNone;
}
