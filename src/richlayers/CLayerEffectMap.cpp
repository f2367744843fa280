/*
 * Copies a row of effect values out tile by tile, with zeros for absent tiles.
 */
#include "richlayers/CLayerEffectMap.h"

#include <algorithm>
#include <cstring>

void CLayerEffectMap::ReadRow(int32_t y, int32_t x0, int32_t x1, uint16_t* pOut)
{
    const int32_t nRowOffset = (y & kTileMask) << kTileShift;
    for (int32_t x = x0; x <= x1;) {
        // Setting the low bits gives the tile's last column: from x = 100 the run ends at 127 and
        // the next starts at 128.
        const int32_t xEnd = std::min(x1, x | kTileMask);
        const size_t n = size_t(xEnd - x + 1);
        CMapTile* pTile = GetTile(SlotOf(x, y), 1);
        const uint16_t* pValues = pTile ? pTile->Elements() : nullptr;
        if (pValues)
            std::memcpy(pOut, pValues + nRowOffset + (x & kTileMask), n * sizeof(uint16_t));
        else
            std::fill_n(pOut, n, uint16_t(0));
        pOut += n;
        x = xEnd + 1;
    }
}
