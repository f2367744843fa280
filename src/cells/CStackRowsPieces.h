/*
 * Finds paint cells by map position through the map's tiles. A row walk hands out one run per
 * tile, so the tile lookup is done once a run, while the single-cell lookup repeats it each time.
 * Both pick the place inside a tile by masking, which needs a tile side that is a power of two.
 */
#pragma once
#include <algorithm>

#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"

template <class F>
void StackRows::ForEachPiece(CPaintCellMap& map, int32_t y, int32_t x0, int32_t x1, bool fTransit, F fn)
{
    constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;
    const int32_t nTileRow = (y & kMask) * CPaintCellMap::kTileSide;
    for (int32_t x = x0; x <= x1;) {
        // Setting the mask bits gives the tile's last column: with a side of 64, x = 70 would end
        // at 127.
        const int32_t xEnd = std::min(x1, x | kMask);
        const int32_t nSlot = map.SlotOf(x, y);
        const int32_t nOffset = nTileRow + (x & kMask);
        const CPaintCellMap::CPaintCellTile* pTile = map.PeekTile(nSlot);
        const CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
        const uint16_t* pCoverage = nullptr;
        if (fTransit) {
            if (CTransitTile* pTransit = map.GetTransitTile(nSlot, 1))
                pCoverage = pTransit->Values();
        }
        // Both pointers start at column x, so fn indexes them from the run's start.
        fn(x, xEnd, pCells ? pCells + nOffset : nullptr, pCoverage ? pCoverage + nOffset : nullptr);
        x = xEnd + 1;
    }
}

// The cell at map position (x, y), or null where no tile holds it.
inline const CPaintCell* StackRows::CellAt(CPaintCellMap& map, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= map.Width() || y >= map.Height())
        return nullptr;
    const CPaintCellMap::CPaintCellTile* pTile = map.PeekTile(map.SlotOf(x, y));
    const CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
    constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;
    return pCells ? pCells + (y & kMask) * CPaintCellMap::kTileSide + (x & kMask) : nullptr;
}
