#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"

// Row forms of the bump modes' height procedures over a span of paint cells,
// as the renderer lays a layer's relief into the heights of a row: for each
// column i, with a = (alpha of cell i x o) >> 8 at the layer's opacity o
// (0..256), pHeights[i] becomes bump(pHeights[i], height of cell i x a, a).
// The vector form is chosen once for the processor (see raster/VECTOR.md)
// and gives the scalar reference's bits.
namespace LayerBumpRow {

using RowProc = void (*)(int32_t* pHeights, const CPaintCell* pCells, int32_t n, int32_t o);

// The vector row of a bump mode (every mode has one).
RowProc ForMode(int32_t nBumpMode);
// The scalar reference: the mode's height procedure cell after cell.
RowProc ReferenceForMode(int32_t nBumpMode);

}  // namespace LayerBumpRow
