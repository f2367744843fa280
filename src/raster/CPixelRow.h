#pragma once
#include <cstdint>

#include "base/CPixel.h"

// The vector bodies behind CPixel::BlendRow, one per instruction set. Each
// blends the longest prefix of the row that fills whole vectors and returns
// its length in pixels; BlendProc does the rest.
namespace PixelRow {

// Four pixels a step; SSE2 is part of every x86-64 processor.
int32_t BlendVectorsSse2(CPixel* pDest, const CPixel* pSource, int32_t n);
// Eight pixels a step; only where HasAvx2 says so.
int32_t BlendVectorsAvx2(CPixel* pDest, const CPixel* pSource, int32_t n);
bool HasAvx2();

}  // namespace PixelRow
