#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "base/CPixel.h"

// A cell from its fields.
inline CPaintCell Cell(uint32_t nColour, uint16_t nHeight = 0, uint8_t nGloss = 0, uint8_t nWet = 0,
                       uint8_t nMetallic = 0)
{
    return CPaintCell{nColour, nHeight, uint8_t((nGloss & 0xFE) | (nWet & 1)), nMetallic};
}

// The gamma table the paint blends use.
inline const CPixel::CGammaTable& PaintGamma()
{
    static const CPixel::CGammaTable gt = [] {
        CPixel::CGammaTable t;
        t.SetGamma(1.7);
        return t;
    }();
    return gt;
}

// Random cells that take every path of the blends: alphas 0 and 255 often,
// equal colours now and then, any second word.
inline CPaintCell RandomCell(std::mt19937& rng)
{
    const uint32_t r = rng();
    uint32_t nAlpha = r & 0xFF;
    if ((r >> 8) % 4 == 0)
        nAlpha = ((r >> 10) & 1) ? 255 : 0;
    uint32_t nRgb = rng() & 0xFFFFFF;
    if ((r >> 11) % 5 == 0)
        nRgb = 0x336699;
    const uint32_t nSecond = (r >> 13) % 6 == 0 ? 0 : uint32_t(rng());
    CPaintCell c{(nAlpha << 24) | nRgb, 0, 0, 0};
    c.m_nHeight = uint16_t(nSecond);
    c.m_nGlossWet = uint8_t(nSecond >> 16);
    c.m_nMetallic = uint8_t(nSecond >> 24);
    return c;
}

// The cell at map position (x, y), or the empty cell where no tile is.
inline CPaintCell CellAt(CPaintCellMap& map, int32_t x, int32_t y)
{
    CPaintCellNav nav(&map, nullptr);
    const CPaintCell* p = nav.PeekCell(x, y);
    return p ? *p : kEmptyCell;
}

inline void PutCell(CPaintCellMap& map, int32_t x, int32_t y, const CPaintCell& cell)
{
    CPaintCellNav nav(&map, nullptr);
    nav.SetRandomCell(x, y, &cell);
}

// The number of slots that hold a tile.
inline int TileCount(const CPaintCellMap& map)
{
    int n = 0;
    for (int32_t i = 0; i < map.SlotCount(); ++i)
        n += map.PeekTile(i) ? 1 : 0;
    return n;
}
