#pragma once
#include <cstdint>
#include <vector>

#include "base/CPixel.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"

class CCanvas;
class CImNav16;
class CMutex;
class CRenderRangeSink;
struct CLayerNavs;

// The rules every smudge blend follows when it reads and writes the active
// layer's cells: a cell under a masking byte of 255 is not read; a cell
// whose two mask bytes leave less than 1/255 open is not written, and a
// partly masked tile is copied into the saved-cells map before its first
// change; with the transparency lock a written cell keeps its alpha and the
// alpha the blend took shows the paper colour. Made once per segment on
// the stroke's thread; the bands then share it read-only.
class CSmudgeCells {
public:
    CSmudgeCells(CLayerNavs* pNavs, CCanvas* pCanvas, CMutex& mutex);

    // 0, 5 without a layer map, or the code of loading swapped-out paint.
    int Result() const { return m_nResult; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    bool Masked() const { return m_pMask != nullptr; }
    // Whether KeepAlpha does anything (the layer's transparency is locked).
    bool KeepsAlpha() const { return m_fKeepAlpha != 0; }

    // Whether the mask lets the cell be read.
    bool Readable(int32_t x, int32_t y) const { return !m_pMask || MaskReadable(x, y); }
    // The tile a band's reads or writes last found, so that a run of cells
    // along a row looks the map up once a tile.
    struct CTileCursor {
        int32_t nSlot = -1;
        CPaintCell* pCells = nullptr;
    };

    // The layer's cell; all zero bytes in a missing tile.
    CPaintCell Read(int32_t x, int32_t y) const;
    // Read through the cursor, for a pass in which no band writes cells.
    CPaintCell Read(int32_t x, int32_t y, CTileCursor& cursor) const
    {
        const int32_t nSlot = m_pMap->SlotOf(x, y);
        if (nSlot != cursor.nSlot)
            cursor = CTileCursor{nSlot, CellsOf(nSlot)};
        return cursor.pCells ? cursor.pCells[CellIndex(x, y)] : CPaintCell{};
    }
    // The layer's cell, or null in a missing tile.
    const CPaintCell* Peek(int32_t x, int32_t y) const;
    // The layer's cell to change, its tile made when missing; null when the
    // mask leaves it alone, or (with nError set to 5, or the copy's code)
    // when its tile cannot be had.
    CPaintCell* Writable(int32_t x, int32_t y, int& nError) const;
    CPaintCell* Writable(int32_t x, int32_t y, int& nError, CTileCursor& cursor) const
    {
        if (!m_pMask && m_pMap->SlotOf(x, y) == cursor.nSlot)
            return cursor.pCells + CellIndex(x, y);
        return SeekWritable(x, y, nError, cursor);
    }
    // With the transparency lock: the cell keeps the alpha a0 it had before.
    void KeepAlpha(uint32_t a0, CPaintCell& cell) const
    {
        if (m_fKeepAlpha)
            KeepAlphaLocked(a0, cell);
    }

    // The changed columns of a band's rows, reported to the canvas as the
    // band ends (under the tool mutex).
    class CRanges {
    public:
        CRanges(const CSmudgeCells& cells, int32_t nFirstRow, int32_t nEndRow);
        void Mark(int32_t x, int32_t y);
        // Reports every changed row, then the rows' span.
        void Flush();

    private:
        const CSmudgeCells& m_Cells;
        int32_t m_nFirstRow;
        std::vector<int32_t> m_aLow, m_aHigh;
    };

private:
    static int32_t CellIndex(int32_t x, int32_t y)
    {
        constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;
        return ((y & kMask) << CPaintCellMap::kTileShift) + (x & kMask);
    }
    // The cells of the tile at the slot, null when it is missing.
    CPaintCell* CellsOf(int32_t nSlot) const;
    bool MaskReadable(int32_t x, int32_t y) const;
    void KeepAlphaLocked(uint32_t a0, CPaintCell& cell) const;
    // Writable when the cursor's tile is not the cell's or a mask is on.
    CPaintCell* SeekWritable(int32_t x, int32_t y, int& nError, CTileCursor& cursor) const;
    uint16_t MaskAt(int32_t x, int32_t y) const;
    int CopyForMask(int32_t nSlot) const;

    CPaintCellMap* m_pMap = nullptr;
    CPaintCellMap* m_pSaved = nullptr;
    const CImNav16* m_pMask = nullptr;
    CRenderRangeSink* m_pSink = nullptr;
    CMutex& m_Mutex;
    CPaintCellNav m_Loaded;
    int32_t m_fKeepAlpha = 0;
    CPixel m_pxPaper{0xFFFFFFFFu};
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int m_nResult = 0;
};
