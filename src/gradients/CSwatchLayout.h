#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

// Where the swatch pane puts the tiles of a block, and where a swatch
// dragged over a block would land. All in interface units of the block's
// tile container.
struct CSwatchLayout {
    static constexpr int kRowHeight = 30, kChipInset = 5, kTileSide = 22, kTilesPerRow = 8, kTileLeft = 5,
                         kTileTop = 4, kTileMargin = 4;

    int32_t m_fNames = 0; // rows with names, else tiles
    int32_t m_nWidth = 0; // the container's width

    // The pitch of tiles in a row: the width less its margins, over eight.
    int TilePitch() const { return (m_nWidth - 2 * kTileMargin) / kTilesPerRow; }
    // The top-left corner of the index-th tile (the add tile follows the last swatch).
    gCPoint TilePosition(int index) const;
    // The container's height for count tiles and the add tile.
    int ContainerHeight(int count) const;
    // The slot a pointer at the point drops into among count swatches
    // (one past the last allowed when extra is set).
    int DropIndex(gCPoint at, int count, int extra) const;
};
