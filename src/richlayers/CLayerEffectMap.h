#pragma once
#include <cstdint>

#include "canvas/TImWrapper.h"
#include "raster/CImage16.h"
#include "raster/CTileMap.h"

// The map of one layer effect: a 16-bit value for every pixel of the layer,
// in 128 x 128 tiles made where a value is first written; where no tile
// exists the value is 0. What a value means depends on the effect (see
// CLayerEffectManager).
class CLayerEffectMap : public CTileMapBase<uint16_t> {
public:
    using CTileMapBase<uint16_t>::CTileMapBase;

    // Values x0..x1 of row y (inside the map) into pOut, 0 where no tile is.
    void ReadRow(int32_t y, int32_t x0, int32_t x1, uint16_t* pOut);
};

// A walk along rows of an effect map.
class CLayerEffectNav : public CTileMapNavBase<uint16_t> {
public:
    using CTileMapNavBase<uint16_t>::CTileMapNavBase;
};

// A 16-bit image over memory it does not own: the canvas's effect working
// image seen as 16-bit pixels.
using CIm16Wrapper = TImWrapper<CImage16, 2>;
