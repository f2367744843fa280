#pragma once
#include <cstdint>
#include <vector>

#include "base/gCGeometry.h"
#include "cells/CPaintCell.h"

class CPaintCellNav;
class CRegion;
class gCFile;

// The 2056-byte unit of a paint stroke record: block column and row (cells
// divided by 16), then the block's cells row by row, packed with the block's
// width after clipping to the layer, up to 256 of them.
struct SStrokeUnit {
    static constexpr int32_t kSide = 16;
    int32_t m_nColumn = 0;
    int32_t m_nRow = 0;
    CPaintCell m_aCells[kSide * kSide];
};
static_assert(sizeof(SStrokeUnit) == 2056);

// Saving, exchanging and restoring the blocks of paint stroke units against
// a layer's cells. A unit read from an undo file is outside bytes: any
// column and row are taken, and a block that misses the layer does nothing.
class CStrokeUnits {
public:
    static constexpr int64_t kUnitBytes = sizeof(SStrokeUnit);

    // The block of the unit in the navigator's absolute cell coordinates,
    // clipped to its rectangle (empty when it misses it).
    static gCRect ClipBlock(int32_t nColumn, int32_t nRow, const CPaintCellNav& nav);
    // Fills the unit with the layer's cells of the block (missing tiles give
    // empty cells).
    static void Save(int32_t nColumn, int32_t nRow, CPaintCellNav& nav, SStrokeUnit& unit);
    // Exchanges nUnits units, stored from nAt in the file, with the layer's
    // cells, writing each unit's cells back in place so that the record then
    // holds what the other direction needs. The touched rectangles go into
    // the region; tiles left empty are freed. 0, or the read or write code.
    static int Swap(gCFile& file, int64_t nAt, int64_t nUnits, CPaintCellNav& nav, CRegion& region);
    // Copies the cells of the units stored from offset 0 into the layer; a unit that cannot be read is
    // skipped. The touched rectangles go into the region.
    static void Restore(gCFile& file, int64_t nUnits, CPaintCellNav& nav, CRegion& region);

private:
    // Exchanges (fExchange) or copies the unit's cells with the layer's over
    // the clipped block; false when the block misses the layer.
    static bool Apply(SStrokeUnit& unit, CPaintCellNav& nav, bool fExchange, gCRect& block);
};
