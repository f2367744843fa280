/*
 * Turns a tile's index into a position, a swatch count into a container height, and a pointer
 * position back into an index, for both rows and tiles.
 */
#include "gradients/CSwatchLayout.h"

#include <algorithm>

gCPoint CSwatchLayout::TilePosition(int index) const
{
    if (m_fNames)
        return gCPoint{0, index * (kRowHeight + 1)};
    const int pitch = std::max(TilePitch(), 1);
    // At width 208 the pitch is 25, so index 9 is the second tile of the second row, at (30, 29).
    return gCPoint{kTileLeft + (index % kTilesPerRow) * pitch, kTileTop + (index / kTilesPerRow) * pitch};
}

int CSwatchLayout::ContainerHeight(int count) const
{
    // The add tile is one more row or tile.
    const int tiles = count + 1;
    if (m_fNames)
        return tiles * (kRowHeight + 1) - 1;
    const int rows = (tiles + kTilesPerRow - 1) / kTilesPerRow;
    return kTileTop + (rows - 1) * std::max(TilePitch(), 1) + kTileSide + 5 - 1;
}

int CSwatchLayout::DropIndex(gCPoint at, int count, int extra) const
{
    const int last = extra ? count : std::max(count - 1, 0);
    if (m_fNames) {
        const int pitch = kRowHeight + 1;
        const int row = std::max(at.y, 0) / pitch;
        const int index = row + ((std::max(at.y, 0) % pitch) * 2 >= pitch ? 1 : 0);
        return std::min(index, count);
    }
    const int pitch = std::max(TilePitch(), 1);
    const int x = std::max(at.x - kTileLeft, 0), y = std::max(at.y - kTileTop, 0);
    int column = x / pitch + ((x % pitch) * 2 > pitch ? 1 : 0);
    // Column 8 is allowed: it means after the row's last tile, which is the same index as the
    // start of the next row. The final clamp then keeps the result within the swatches.
    column = std::min(column, kTilesPerRow);
    const int rows = std::max((count + kTilesPerRow) / kTilesPerRow, 1);
    const int row = std::min(y / pitch, rows - 1);
    return std::clamp(row * kTilesPerRow + column, 0, last);
}
