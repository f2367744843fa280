/*
 * Computes the checksum of a block of paint cells so that equal paint gives equal values.
 * CellBytes defines which bytes a cell adds, and both the table form and the zlib form go through
 * it, which keeps their results the same. CalcBlockCRC finds the cells of a map rectangle in its
 * tile and hands them to CalcCellsCRC. A change to the byte order or to the skipping of empty
 * words alters the values that peers compare.
 */
#include "collab/CCollabBlockCRC.h"
#include "base/CCRC.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include <zlib.h>

namespace {

// The bytes a cell adds, in the order they enter the checksum; their count.
inline uint32_t CellBytes(const CPaintCell& cell, uint8_t* out)
{
    uint32_t n = 0;
    if (cell.Alpha() != 0) {
        const uint32_t c = cell.m_nColour;
        out[0] = uint8_t(c);
        out[1] = uint8_t(c >> 8);
        out[2] = uint8_t(c >> 16);
        out[3] = uint8_t(c >> 24);
        n = 4;
    }
    // The second word follows directly after whatever was written: at offset 4 after a colour, at
    // 0 without one. A cell thus gives 0, 4 or 8 bytes.
    if (cell.SecondWord() != 0) {
        out[n] = uint8_t(cell.m_nHeight);
        out[n + 1] = uint8_t(cell.m_nHeight >> 8);
        out[n + 2] = cell.m_nMetallic;
        out[n + 3] = cell.m_nGlossWet;
        n += 4;
    }
    return n;
}

} // namespace

uint32_t CCollabBlockCRC::AccumCRC(uint32_t crc, const CPaintCell& cell)
{
    uint8_t bytes[8];
    const uint32_t n = CellBytes(cell, bytes);
    for (uint32_t i = 0; i < n; ++i)
        crc = (crc >> 8) ^ CCRC::m_CRCLUT32[(crc ^ bytes[i]) & 0xFF];
    return crc;
}

uint32_t CCollabBlockCRC::CalcCellsCRC(const CPaintCell* cells, int32_t width, int32_t height, int32_t stride)
{
    // The cells' bytes gathered first, then run through zlib's checksum in
    // one call: zlib inverts on entry and exit, so ~crc32(~h, ...) continues
    // the uninverted running value h.
    uint8_t bytes[kSide * kSide * 8];
    // The buffer holds 256 cells of 8 bytes, so width times height must not exceed 256.
    uint32_t n = 0;
    for (int32_t y = 0; y < height; ++y) {
        const CPaintCell* row = cells + ptrdiff_t(y) * stride;
        for (int32_t x = 0; x < width; ++x)
            n += CellBytes(row[x], bytes + n);
    }
    if (n == 0)
        return kEmpty;
    // The running value starts at 0xFFFFFFFF, whose inverse is the 0 passed in; the outer
    // inversion undoes zlib's final one.
    return ~uint32_t(crc32(0, bytes, n));
}

uint32_t CCollabBlockCRC::CalcBlockCRC(const CPaintCellMap& map, const gCRect& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return kEmpty;
    // Only the tile of the top left corner is looked up, so the rectangle must not cross into
    // another.
    const CPaintCellMap::CPaintCellTile* tile = map.PeekTile(map.SlotOf(rect.left, rect.top));
    const CPaintCell* cells = tile ? tile->Cells() : nullptr;
    if (!cells)
        return kEmpty;
    constexpr int32_t mask = CPaintCellMap::kTileSide - 1;
    // The mask turns map coordinates into positions within the tile, whose rows are kTileSide
    // cells apart.
    const CPaintCell* first = cells + (rect.top & mask) * CPaintCellMap::kTileSide + (rect.left & mask);
    return CalcCellsCRC(first, rect.right - rect.left, rect.bottom - rect.top, CPaintCellMap::kTileSide);
}
