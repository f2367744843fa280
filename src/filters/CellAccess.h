#pragma once
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include <algorithm>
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

// Walks the rectangle row by row in spans that keep inside one tile:
// f(source cells, destination cells, n, x, y) for the n cells from (x, y).
// A span whose source tile is missing holds only empty cells and is
// skipped; the destination's tile is made for a span with a cell that is
// not empty. Source and destination may be one map. 0, or 5 when a tile
// cannot be made.
template <class F>
int ForEachSpan(CPaintCellMap& dest, CPaintCellMap& source, const gCRect& rect, F&& f)
{
    constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right;) {
            const int32_t n = std::min(rect.right, (x | kMask) + 1) - x;
            const CPaintCell* from = At(source, x, y, 0);
            if (from && std::any_of(from, from + n, [](const CPaintCell& c) { return !c.IsEmpty(); })) {
                CPaintCell* to = At(dest, x, y, 1);
                if (!to)
                    return kErrOutOfMemory;
                f(from, to, n, x, y);
            }
            x += n;
        }
    return kErrNone;
}

} // namespace cellaccess
