/*
 * Lets the bands of a smudge blend read and change the layer's cells while keeping to the mask and
 * the transparency lock. The constructor's result must be checked before cells are touched,
 * because the map may be null. Reads leave missing tiles missing, whereas a write passes the mask
 * test, then the copy of a partly masked tile, then the tile lookup. After blending, the caller
 * restores the alpha, marks the cell in its band's ranges and flushes them at the end; the tile
 * copy and the flush take the shared mutex.
 */
#include "brushes/CSmudgeCells.h"

#include <algorithm>
#include <climits>

#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellTile.h"
#include "cells/CRenderRangeSink.h"
#include "raster/CImNav16.h"

namespace {

CPaintCellMap* MapOf(CLayerNavs* pNavs) { return pNavs && pNavs->m_pCellNav ? pNavs->m_pCellNav->Map() : nullptr; }

} // namespace

CSmudgeCells::CSmudgeCells(CLayerNavs* pNavs, CCanvas* pCanvas, CMutex& mutex)
    : m_pMap(MapOf(pNavs)), m_Mutex(mutex), m_Loaded(m_pMap, nullptr)
{
    if (!m_pMap || !m_pMap->IsValid()) {
        m_nResult = kErrOutOfMemory;
        return;
    }
    m_nResult = m_Loaded.LoadResult();
    m_nWidth = m_pMap->Width();
    m_nHeight = m_pMap->Height();
    // pNavs needs no test from here on, since MapOf gives a map only for a non-null pNavs.
    if (pNavs->m_pMaskNav && pNavs->m_pMaskNav->m_pData) {
        m_pMask = pNavs->m_pMaskNav;
        m_pSaved = pNavs->m_pMaskCellNav ? pNavs->m_pMaskCellNav->Map() : nullptr;
    }
    if (pNavs->m_pLayer)
        m_fKeepAlpha = pNavs->m_pLayer->TransparencyLocked();
    if (pCanvas) {
        m_pSink = pCanvas;
        m_pxPaper = pCanvas->LayerManager().m_PaperColour;
    }
}

uint16_t CSmudgeCells::MaskAt(int32_t x, int32_t y) const
{
    // Cells beyond the mask's right or bottom edge count as open. Negative x or y is not tested,
    // so the caller must not pass it.
    if (!m_pMask || x >= m_pMask->m_nWidth || y >= m_pMask->m_nHeight)
        return 0;
    return reinterpret_cast<const uint16_t*>(m_pMask->RowAddress(y))[x];
}

bool CSmudgeCells::MaskReadable(int32_t x, int32_t y) const
{
    const uint32_t m = MaskAt(x, y);
    return (m & 0xFF) != 0xFF && (m >> 8) != 0xFF;
}

const CPaintCell* CSmudgeCells::Peek(int32_t x, int32_t y) const
{
    const CPaintCell* pCells = CellsOf(m_pMap->SlotOf(x, y));
    return pCells ? pCells + CellIndex(x, y) : nullptr;
}

CPaintCell CSmudgeCells::Read(int32_t x, int32_t y) const
{
    const CPaintCell* pCell = Peek(x, y);
    return pCell ? *pCell : CPaintCell{};
}

CPaintCell* CSmudgeCells::CellsOf(int32_t nSlot) const
{
    CPaintCellMap::CPaintCellTile* pTile = m_pMap->GetTile(nSlot, 1);
    return pTile ? pTile->Cells() : nullptr;
}

CPaintCell* CSmudgeCells::Writable(int32_t x, int32_t y, int& nError) const
{
    CTileCursor cursor;
    return Writable(x, y, nError, cursor);
}

CPaintCell* CSmudgeCells::SeekWritable(int32_t x, int32_t y, int& nError, CTileCursor& cursor) const
{
    const int32_t nSlot = m_pMap->SlotOf(x, y);
    if (m_pMask) {
        const uint32_t m = MaskAt(x, y);
        // Fully open is 65025. Mask bytes 254 and 1 leave 1 * 254 = 254 and the cell is skipped;
        // 254 and 0 leave 255 and it can be written. A skip returns null with nError untouched,
        // which tells it from a failure.
        const uint32_t nOpen = (255 - (m & 0xFF)) * (255 - (m >> 8));
        if (nOpen < 255)
            return nullptr;
        if (nOpen < 65025 && m_pSaved) {
            if (const int nCopy = CopyForMask(nSlot); nCopy != kErrNone) {
                nError = nCopy;
                return nullptr;
            }
        }
    }
    if (nSlot != cursor.nSlot) {
        CPaintCellMap::CPaintCellTile* pTile = m_pMap->GetTile(nSlot, 0);
        CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
        if (!pCells) {
            nError = kErrOutOfMemory;
            return nullptr;
        }
        cursor = CTileCursor{nSlot, pCells};
    }
    return cursor.pCells + CellIndex(x, y);
}

int CSmudgeCells::CopyForMask(int32_t nSlot) const
{
    if (m_pSaved->PeekTile(nSlot))
        return kErrNone;
    CMutexLock lock(m_Mutex);
    // Another band may have copied the tile between the first look and the lock; copying again
    // could replace the saved cells with ones already changed.
    if (m_pSaved->PeekTile(nSlot))
        return kErrNone;
    return m_pSaved->CopyTileUnsafe(nSlot, m_pMap->GetTile(nSlot, 1));
}

void CSmudgeCells::KeepAlphaLocked(uint32_t a0, CPaintCell& cell) const
{
    const uint32_t a1 = cell.Alpha();
    CPixel px = cell.Colour();
    // With a0 = 200 and a1 = 100 the paper gets 100 * 255 / 155 = 164, and paint of alpha 100 over
    // that covers about 200 again. a1 is below 255 here, so the divisor is at least 1. When the
    // blend took no alpha away, the colour stays and just the alpha is set to a0.
    if (a1 < a0) {
        // The opacity the blend took away shows the paper's colour.
        const uint32_t nPaperAlpha = (a0 - a1) * 255 / (255 - a1);
        px = CPixel((m_pxPaper.m_nValue & 0xFFFFFFu) | (nPaperAlpha << 24));
        px.AlphaBlend255(a1, cell.Colour());
    }
    cell.m_nColour = (px.m_nValue & 0xFFFFFFu) | (a0 << 24);
}

// A row starts with low above high, which Flush reads as unchanged.
CSmudgeCells::CRanges::CRanges(const CSmudgeCells& cells, int32_t nFirstRow, int32_t nEndRow)
    : m_Cells(cells), m_nFirstRow(nFirstRow), m_aLow(size_t(std::max(0, nEndRow - nFirstRow)), INT32_MAX),
      m_aHigh(m_aLow.size(), -1)
{
}

void CSmudgeCells::CRanges::Mark(int32_t x, int32_t y)
{
    // y must lie within the rows given to the constructor; it is not tested.
    const size_t i = size_t(y - m_nFirstRow);
    m_aLow[i] = std::min(m_aLow[i], x);
    m_aHigh[i] = std::max(m_aHigh[i], x);
}

void CSmudgeCells::CRanges::Flush()
{
    CRenderRangeSink* pSink = m_Cells.m_pSink;
    if (!pSink)
        return;
    int32_t nLowRow = INT32_MAX, nHighRow = -1;
    // The bands share the sink, so one lock covers a band's whole report.
    CMutexLock lock(m_Cells.m_Mutex);
    for (size_t i = 0; i < m_aLow.size(); ++i) {
        if (m_aHigh[i] < m_aLow[i])
            continue;
        const int32_t y = m_nFirstRow + int32_t(i);
        pSink->SetStartEndColumn(y, m_aLow[i], m_aHigh[i]);
        pSink->AddMinMaxX(m_aLow[i], m_aHigh[i]);
        nLowRow = std::min(nLowRow, y);
        nHighRow = y;
    }
    if (nHighRow >= nLowRow)
        pSink->SetStartEndRow(nLowRow, nHighRow);
}
