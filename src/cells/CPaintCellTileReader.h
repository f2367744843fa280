#pragma once
#include <cstdint>

#include "base/CMemBlock.h"
#include "base/gCFile.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"

// Reads the tiles of a paint cell map in memory, or from its swap file into a
// scratch tile while the map is swapped out, without loading it.
class CPaintCellTileReader {
public:
    explicit CPaintCellTileReader(const CPaintCellMap& map);

    // 0, or why the swapped-out tiles cannot be read at all (the open code,
    // or 5 without memory for the scratch tile).
    int Status() const { return m_nStatus; }
    // The slot's cells, or null for an absent or unusable tile; rc is the
    // read code of a swapped-out tile (null then too). The cells of a
    // swapped-out tile stay valid until the next call.
    const CPaintCell* Cells(int32_t nSlot, int& rc);
    // Reads a swapped-out slot's cells into the buffer of one tile: 0 or the code.
    int ReadInto(int32_t nSlot, CPaintCell* pCells);

    // Whether some cell of a tile is not empty, or has a non-zero second word.
    static bool HasPaint(const CPaintCell* pCells);
    static bool IsFlat(const CPaintCell* pCells);

private:
    const CPaintCellMap& m_map;
    const CPaintCellSwapFile* m_pSwapFile;
    gCFile m_file;
    CMemBlockT<CPaintCell> m_scratch;
    int m_nStatus = 0;
};
