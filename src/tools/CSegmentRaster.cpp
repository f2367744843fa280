/*
 * Paints one band of rows of a stroke segment and reports the changed area. Band asks the
 * quadrilateral for the span of a row, and PaintRow prepares grain, coverage, positions and widths
 * before passing the cells to the tool's procedure, in runs or one by one. The columns that really
 * changed are collected by row and go to the sink at the end of the band. The target's mutex
 * guards the mask copies and the sink, but painting a cell takes no lock here, so bands running at
 * the same time must not share rows.
 */
#include "tools/CSegmentRaster.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "cells/CRenderRangeSink.h"
#include "raster/CImNav16.h"

namespace {

// The changed columns of one row, widened by one on each side.
struct SColumns {
    // This empty pair is neutral for min and max, so adding an empty row changes nothing.
    int32_t m_nLow = INT32_MAX;
    int32_t m_nHigh = -1;
    bool Empty() const { return m_nHigh < m_nLow; }
    void Add(const SColumns& other)
    {
        m_nLow = std::min(m_nLow, other.m_nLow);
        m_nHigh = std::max(m_nHigh, other.m_nHigh);
    }
};

bool CellChanged(const CPaintCell& old, const CPaintCell& cell)
{
    // Colour bits under zero alpha do not count: two clear cells that differ just there are the
    // same. The second word is compared whatever the alpha.
    return old.Alpha() != cell.Alpha() || (cell.Alpha() != 0 && old.m_nColour != cell.m_nColour) ||
           old.SecondWord() != cell.SecondWord();
}

} // namespace

struct CSegmentRaster::SBandState {
    // Points to a navigator on the stack of Band, so it is valid only while that call runs.
    CPaintCellNav* m_pNav = nullptr;
    int32_t m_nFirst = 0;
    std::vector<SColumns> m_aRows;     // by row from m_nFirst
    std::vector<uint8_t> m_aCopied;    // by slot: the mask copy is known to exist
    // The current span's grain, paper values, positions, widths and
    // coverages, and the cells of a run as they were.
    std::vector<uint32_t> m_aGrain;
    std::vector<int32_t> m_aPaper;
    std::vector<float> m_aV, m_aU, m_aWidth;
    std::vector<uint32_t> m_aCoverage;
    std::vector<CPaintCell> m_aOld;
    int32_t m_nLowRow = INT32_MAX;
    int32_t m_nHighRow = -1;
    int m_nError = kErrNone;
};

CSegmentRaster::CSegmentRaster(const STarget& target, const CSegmentQuad& quad, int32_t nMode, gCRPoint ptCrossing)
    : m_Target(target), m_Quad(quad), m_nMode(nMode), m_ptCrossing(ptCrossing)
{
}

int CSegmentRaster::Band(int32_t nFirst, int32_t nEnd)
{
    // The cell procedure is required even when a run procedure is set, since a masked target is
    // painted cell by cell.
    if (!m_Target.m_pCells || !m_Target.m_pPut || !m_Target.m_pMutex)
        return kErrBadParam;
    if (nEnd <= nFirst)
        return kErrNone;
    CPaintCellNav nav(m_Target.m_pCells, nullptr);
    if (nav.LoadResult() != kErrNone)
        return nav.LoadResult();
    // Each thread keeps its band's buffers from segment to segment.
    static thread_local SBandState s_Band;
    // The state outlives the call, so what the last segment left must be reset below. A nested
    // Band on the same thread would overwrite it.
    SBandState& band = s_Band;
    band.m_pNav = &nav;
    band.m_nFirst = nFirst;
    band.m_nLowRow = INT32_MAX;
    band.m_nHighRow = -1;
    band.m_nError = kErrNone;
    band.m_aRows.assign(size_t(nEnd - nFirst), SColumns{});
    // Without mask cells the table is empty. With them it starts afresh, as an earlier segment may
    // have had another target.
    band.m_aCopied.assign(m_Target.m_pMaskCells ? size_t(m_Target.m_pCells->SlotCount()) : 0, 0);
    const int32_t nWidth = m_Target.m_pCells->Width();
    // The rows are not clipped here; they must lie inside the map, as those from
    // CSegmentQuad::Rows do.
    for (int32_t y = nFirst; y < nEnd; ++y) {
        CSegmentQuad::SSpan span;
        if (m_Quad.Span(y, m_nMode, m_ptCrossing, nWidth, span))
            PaintRow(band, y, span);
    }
    // This has to wait for the last row, because the marks of a row include the columns of the row
    // after it.
    MarkNeighbours(band);
    band.m_pNav = nullptr;
    // An error does not stop the band: the remaining cells are still painted and marked, and the
    // last error is returned.
    return band.m_nError;
}

void CSegmentRaster::PaintRow(SBandState& band, int32_t y, const CSegmentQuad::SSpan& span)
{
    // At least 1, because Span returns true only for a span that holds a cell.
    const int32_t n = span.m_nEnd - span.m_nFirst;
    const bool fGrain = m_Target.m_nPaperDepth != 0 && m_Target.m_pGrain;
    band.m_aGrain.resize(size_t(n));
    band.m_aPaper.resize(size_t(n));
    band.m_aV.resize(size_t(n));
    band.m_aU.resize(size_t(n));
    band.m_aWidth.resize(size_t(n));
    band.m_aCoverage.resize(size_t(n));
    if (fGrain) {
        const CPaperGrain& grain = *m_Target.m_pGrain;
        grain.Row(grain.PositionX(span.m_nFirst), grain.PositionY(y), n, band.m_aGrain.data());
    }
    for (int32_t i = 0; i < n; ++i) {
        // Without grain the paper value is set to 0 explicitly, since the buffers keep numbers
        // from earlier rows.
        band.m_aPaper[size_t(i)] = fGrain ? CPaperGrain::Value(band.m_aGrain[size_t(i)], m_Target.m_nPaperDepth) : 0;
        band.m_aCoverage[size_t(i)] = span.Coverage(span.m_nFirst + i);
    }
    m_Quad.SpanRow(span, n, band.m_aV.data(), band.m_aU.data(), band.m_aWidth.data());
    SColumns changed;
    // Runs skip the mask test, so they are used only when there are no mask cells.
    if (m_Target.m_pPutRun && !m_Target.m_pMaskCells)
        PaintRuns(band, y, span, changed.m_nLow, changed.m_nHigh);
    else
        PaintCells(band, y, span, changed.m_nLow, changed.m_nHigh);
    if (!changed.Empty())
        MarkRow(band, y, changed.m_nLow, changed.m_nHigh);
}

void CSegmentRaster::PaintCells(SBandState& band, int32_t y, const CSegmentQuad::SSpan& span, int32_t& nLow,
                                int32_t& nHigh)
{
    band.m_pNav->StartAt(span.m_nFirst, y);
    // Cell by cell: every covered cell goes through the tool's procedure.
    for (int32_t i = 0; i < span.m_nEnd - span.m_nFirst; ++i) {
        const int32_t x = span.m_nFirst + i;
        // The navigator steps before the mask is tested; skipping the step for a masked cell would
        // put later cells out of line with x.
        CPaintCell* pCell = band.m_pNav->StepForWrite(true);
        if (!pCell) {
            band.m_nError = kErrOutOfMemory;
            continue;
        }
        // The test may copy the tile, so it has to come before the procedure writes to this cell.
        if (m_Target.m_pMaskCells && !MaskAllows(band, x, y))
            continue;
        const size_t k = size_t(i);
        // The procedure paints in place, so the old cell is kept for the transparency and change
        // tests.
        const CPaintCell old = *pCell;
        m_Target.m_pPut(m_Target.m_pUser, *pCell, band.m_aPaper[k], gCRPoint{band.m_aV[k], band.m_aU[k]},
                        band.m_aWidth[k], band.m_aCoverage[k]);
        if (m_Target.m_fPreserveTransparency)
            PreserveTransparency(old, *pCell);
        if (CellChanged(old, *pCell)) {
            nLow = std::min(nLow, x);
            nHigh = std::max(nHigh, x);
        }
    }
}

void CSegmentRaster::PaintRuns(SBandState& band, int32_t y, const CSegmentQuad::SSpan& span, int32_t& nLow,
                               int32_t& nHigh)
{
    const int32_t n = span.m_nEnd - span.m_nFirst;
    band.m_aOld.resize(size_t(std::min(n, CPaintCellMap::kTileSide)));
    for (int32_t i = 0; i < n;) {
        // A run ends where the row leaves its tile.
        const int32_t x = span.m_nFirst + i;
        // The mask form needs a tile side that is a power of two. If the side were 64, x 130 would
        // lie at column 2 of its tile and the run could hold 62 cells.
        const int32_t nRun = std::min(n - i, CPaintCellMap::kTileSide - (x & (CPaintCellMap::kTileSide - 1)));
        band.m_pNav->StartAt(x, y);
        // One step gives the run's first cell and the rest are reached by index, which is why a
        // run must not cross into the next tile.
        CPaintCell* pCells = band.m_pNav->StepForWrite(true);
        if (!pCells) {
            band.m_nError = kErrOutOfMemory;
            // Skips the whole run, as its cells share the tile that could not be had.
            i += nRun;
            continue;
        }
        std::copy(pCells, pCells + nRun, band.m_aOld.begin());
        const size_t k = size_t(i);
        m_Target.m_pPutRun(m_Target.m_pUser, SCellRun{pCells, &band.m_aPaper[k], &band.m_aV[k], &band.m_aU[k],
                                                      &band.m_aWidth[k], &band.m_aCoverage[k], nRun});
        for (int32_t j = 0; j < nRun; ++j) {
            const CPaintCell& old = band.m_aOld[size_t(j)];
            if (m_Target.m_fPreserveTransparency)
                PreserveTransparency(old, pCells[j]);
            if (CellChanged(old, pCells[j])) {
                nLow = std::min(nLow, x + j);
                nHigh = std::max(nHigh, x + j);
            }
        }
        i += nRun;
    }
}

bool CSegmentRaster::MaskAllows(SBandState& band, int32_t x, int32_t y)
{
    const CImNav16* pMask = m_Target.m_pMask;
    // Cells beyond the mask's width or height count as unmasked.
    if (!pMask || !pMask->m_pData || x >= pMask->m_nWidth || y >= pMask->m_nHeight)
        return true;
    const uint32_t m = reinterpret_cast<const uint16_t*>(pMask->RowAddress(y))[x];
    // Two mask bytes combine into 0 to 65025. Bytes 0 and 0 give 65025, free without a copy; 128
    // and 0 give 32385, painted after a copy; 254 and 1 give 254, blocked.
    const uint32_t c = (255 - (m & 0xFF)) * (255 - (m >> 8));
    if (c <= 254)
        return false;
    if (c < 65025)
        CopyTileForMask(band, m_Target.m_pCells->SlotOf(x, y));
    return true;
}

void CSegmentRaster::CopyTileForMask(SBandState& band, int32_t nSlot)
{
    // Slots already handled by this band return here without taking the mutex.
    if (nSlot < 0 || size_t(nSlot) >= band.m_aCopied.size() || band.m_aCopied[size_t(nSlot)])
        return;
    // The copy is tested and made under the tool mutex only: a copy seen
    // without it might still be being filled by another band.
    CMutexLock lock(*m_Target.m_pMutex);
    // A copy that exists is left as it is, so it keeps the cells from before later painting.
    if (!m_Target.m_pMaskCells->PeekTile(nSlot)) {
        const int nResult = m_Target.m_pMaskCells->CopyTile(nSlot, m_Target.m_pCells->GetTile(nSlot, 1));
        if (nResult != kErrNone)
            band.m_nError = nResult;
    }
    band.m_aCopied[size_t(nSlot)] = 1;
}

void CSegmentRaster::PreserveTransparency(const CPaintCell& old, CPaintCell& cell) const
{
    const uint32_t nOldAlpha = old.Alpha();
    const uint32_t nNewAlpha = cell.Alpha();
    // Scales alpha from 0..255 to 0..256, so that the shift by 8 below keeps full strength: 255
    // becomes 256, 128 becomes 129 and 0 stays 0.
    const uint32_t a = (nOldAlpha * 0x810101u) >> 23;
    const uint32_t nOldHeight = old.m_nHeight;
    const uint32_t nNewHeight = cell.m_nHeight;
    // The height moves in proportion to the old alpha. From 100 to 200 it reaches 200 at alpha
    // 255, 150 at alpha 128 and stays 100 at alpha 0. The difference is taken larger minus smaller
    // because the values are unsigned.
    const uint32_t nMove = ((nNewHeight > nOldHeight ? nNewHeight - nOldHeight : nOldHeight - nNewHeight) * a + 127) >> 8;
    cell.m_nHeight = uint16_t(nNewHeight > nOldHeight ? nOldHeight + nMove : nOldHeight - nMove);
    CPixel px = cell.Colour();
    // The new alpha is below 255 in this branch, so the divisor is at least 1. For alpha going
    // from 200 to 100, the paper gets 100 * 255 / 155 = 164.
    if (nNewAlpha < nOldAlpha) {
        // The opacity the paint took away shows the paper's colour.
        const uint32_t nPaperAlpha = (nOldAlpha - nNewAlpha) * 255 / (255 - nNewAlpha);
        px = CPixel((m_Target.m_pxPaper.m_nValue & 0xFFFFFFu) | (nPaperAlpha << 24));
        px.AlphaBlend255(nNewAlpha, cell.Colour());
    }
    // Whatever the colour became, the old alpha is put back, so a clear cell stays clear.
    cell.m_nColour = (px.m_nValue & 0xFFFFFFu) | (nOldAlpha << 24);
}

void CSegmentRaster::MarkRow(SBandState& band, int32_t y, int32_t nLow, int32_t nHigh)
{
    const int32_t nWidth = m_Target.m_pCells->Width();
    SColumns& row = band.m_aRows[size_t(y - band.m_nFirst)];
    // Columns 10 to 20 become 9 to 21, held inside the map. The row is set and not merged, so it
    // takes one call per row.
    row.m_nLow = nLow > 0 ? nLow - 1 : nLow;
    row.m_nHigh = nHigh < nWidth - 1 ? nHigh + 1 : nHigh;
    band.m_nLowRow = std::min(band.m_nLowRow, y);
    band.m_nHighRow = std::max(band.m_nHighRow, y);
}

void CSegmentRaster::MarkNeighbours(const SBandState& band)
{
    // No row was marked, or nobody wants the marks; the mutex is then not taken.
    if (band.m_nHighRow < band.m_nLowRow || !m_Target.m_pSink)
        return;
    const int32_t nHeight = m_Target.m_pCells->Height();
    const auto rowAt = [&](int32_t y) {
        const int32_t i = y - band.m_nFirst;
        // Rows outside the band read as empty, so the loop below can ask for neighbours past
        // either end.
        return i >= 0 && size_t(i) < band.m_aRows.size() ? band.m_aRows[size_t(i)] : SColumns{};
    };
    // The band's rows go to the canvas under one lock as it ends: each row
    // with its neighbours' columns, and the columns of them all.
    SColumns all;
    CMutexLock lock(*m_Target.m_pMutex);
    // If row 7 alone changed, in columns 9 to 21 after widening, rows 6, 7 and 8 are reported with
    // those columns. This can reach one row beyond the band.
    for (int32_t y = band.m_nLowRow - 1; y <= band.m_nHighRow + 1; ++y) {
        if (y < 0 || y >= nHeight)
            continue;
        all.Add(rowAt(y));
        SColumns columns = rowAt(y);
        columns.Add(rowAt(y - 1));
        columns.Add(rowAt(y + 1));
        if (!columns.Empty())
            m_Target.m_pSink->SetStartEndColumn(y, columns.m_nLow, columns.m_nHigh);
    }
    if (!all.Empty())
        m_Target.m_pSink->AddMinMaxX(all.m_nLow, all.m_nHigh);
    // The loop skips rows outside the map, so the range is clipped to match.
    m_Target.m_pSink->SetStartEndRow(std::max(0, band.m_nLowRow - 1), std::min(nHeight - 1, band.m_nHighRow + 1));
}
