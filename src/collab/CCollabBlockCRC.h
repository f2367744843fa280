#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

struct CPaintCell;
class CPaintCellMap;

// The checksum of a 16 x 16 block of a layer's cells, which two peers compare
// to find the blocks where their layers differ: CRC-32 over the reflected
// table, started at 0xFFFFFFFF and never inverted at the end. Empty cells add
// nothing, so a block without paint keeps 0xFFFFFFFF; a painted cell adds its
// colour word when its alpha is not 0, then, when its second word is not 0,
// its height (low byte first), byte 7 and byte 6.
class CCollabBlockCRC {
public:
    static constexpr int32_t kSide = 16;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    // One cell added to a running checksum, a byte at a time through the
    // table: the reference the block form is tested against.
    static uint32_t AccumCRC(uint32_t crc, const CPaintCell& cell);
    // The checksum of the cells of the rectangle (inside one tile) of the
    // map: kEmpty where no tile holds it.
    static uint32_t CalcBlockCRC(const CPaintCellMap& map, const gCRect& rect);
    // The same over rows of cells: rows of width cells, stride cells apart.
    static uint32_t CalcCellsCRC(const CPaintCell* cells, int32_t width, int32_t height, int32_t stride);
};
