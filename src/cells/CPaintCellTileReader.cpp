/*
 * Gives callers a tile's cells from whichever place holds them, so that HasPaint and IsFlat can
 * test them. The constructor fixes that choice once: without a swap file Cells hands out the map's
 * own tile, otherwise it reads the slot through ReadInto into one scratch tile. A map swapped in
 * or out later therefore needs a new reader.
 */
#include "cells/CPaintCellTileReader.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "cells/CPaintCellSwapFile.h"
#include "cells/CPaintCellTile.h"

CPaintCellTileReader::CPaintCellTileReader(const CPaintCellMap& map) : m_map(map), m_pSwapFile(map.SwapFile())
{
    if (!m_pSwapFile)
        return;
    if (!m_scratch.Resize(CPaintCellMap::kTileCells, 0))
        m_nStatus = kErrOutOfMemory;
    else
        m_nStatus = m_file.Open(m_pSwapFile->Path(), kOpenReadOnly);
}

int CPaintCellTileReader::ReadInto(int32_t nSlot, CPaintCell* pCells)
{
    if (m_nStatus)
        return m_nStatus;
    if (const int rc = m_file.SetFilePos(m_pSwapFile->Offset(nSlot)))
        return rc;
    return m_file.ReadBlock(pCells, CPaintCellMap::kTileBytes);
}

const CPaintCell* CPaintCellTileReader::Cells(int32_t nSlot, int& rc)
{
    rc = kErrNone;
    if (!m_pSwapFile) {
        const CPaintCellMap::CPaintCellTile* pTile = m_map.PeekTile(nSlot);
        return pTile ? pTile->Cells() : nullptr;
    }
    if (!m_pSwapFile->Used(nSlot))
        return nullptr;
    // A failed constructor shows up here, because ReadInto returns m_nStatus before it touches the
    // scratch pointer.
    rc = ReadInto(nSlot, m_scratch.m_pData);
    return rc ? nullptr : m_scratch.m_pData;
}

bool CPaintCellTileReader::HasPaint(const CPaintCell* pCells)
{
    return std::any_of(pCells, pCells + CPaintCellMap::kTileCells, [](const CPaintCell& c) { return !c.IsEmpty(); });
}

bool CPaintCellTileReader::IsFlat(const CPaintCell* pCells)
{
    return std::all_of(pCells, pCells + CPaintCellMap::kTileCells, [](const CPaintCell& c) { return c.SecondWord() == 0; });
}
