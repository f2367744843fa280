#pragma once
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include <cstdint>

// A paint cell of a map by its position, for the adjustments' loops: the
// tile made when asked (else null where there is none).
namespace cellaccess {

inline CPaintCell* At(CPaintCellMap& map, int32_t x, int32_t y, int create)
{
    CPaintCellMap::CPaintCellTile* tile = map.GetTile(map.SlotOf(x, y), create ? 0 : 1);
    CPaintCell* cells = tile ? tile->Cells() : nullptr;
    constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;
    return cells ? cells + ((y & kMask) << CPaintCellMap::kTileShift) + (x & kMask) : nullptr;
}

// The cell's value, empty where its tile is missing.
inline CPaintCell Read(CPaintCellMap& map, int32_t x, int32_t y)
{
    const CPaintCell* cell = At(map, x, y, 0);
    return cell ? *cell : CPaintCell{0, 0, 0, 0};
}

} // namespace cellaccess
