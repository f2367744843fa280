#pragma once
#include <cstdint>

#include "base/CMemBlock.h"
#include "base/gCGeometry.h"

class CRegion;

// Window tiles of 256 x 256 pixels from the window's origin, each keeping the
// box of everything added inside it: however many rectangles are added, what
// goes to the region is at most one rectangle per tile.
class CCoarseTileGrid {
public:
    static constexpr int32_t kTileShift = 8;
    static constexpr int32_t kTileSize = 1 << kTileShift;

    // (width >> 8) + 1 columns by (height >> 8) + 1 rows of empty boxes: 0,
    // 6 for a negative size, or 5 when the grid cannot be allocated.
    int Create(int32_t width, int32_t height);
    // Grows the box of every tile the rectangle meets by its part in that tile.
    void Add(const gCRect& rc);
    // Adds every non-empty box to the region, appended unmerged when the
    // region holds no rectangle yet (the boxes cannot overlap), else merged.
    // 0 or the region's code.
    int AddTo(CRegion& region) const;

    int32_t Columns() const { return m_nColumns; }
    int32_t Rows() const { return m_nRows; }

private:
    gCRect TileRect(int32_t column, int32_t row) const;

    int32_t m_nColumns = 0;
    int32_t m_nRows = 0;
    CMemBlockT<gCRect> m_mbBoxes;
};
