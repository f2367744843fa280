#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "cells/CPaintCell.h"

// The first step of compositing a row of one layer's cells: each cell at the
// layer's opacity o (0..256) gives the source pixel its blend lays over the
// row, and moves the row's material word (metallic value in bits 0-7, gloss
// in bits 16-23) toward its own by its weighted coverage. The vector form
// (see raster/VECTOR.md) gives the reference's bits.
namespace CellSourceRow {

// For i below n, with alpha the cell's alpha: the material word moves by
// ((alpha x 257 + alpha / 2) x o) >> 16 (StackRows::MoveMaterial), and the
// source is the cell's colour with alpha (alpha x o) >> 8, or 0 where that
// alpha is 0.
void Row(CPixel* pSource, uint32_t* pMaterial, const CPaintCell* pCells, int32_t n, uint32_t o);
// The cell-by-cell form, the definition of Row's result.
void Reference(CPixel* pSource, uint32_t* pMaterial, const CPaintCell* pCells, int32_t n, uint32_t o);

} // namespace CellSourceRow
