#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"

// One field of a row of paint cells set from decoded values, as the run
// readers store a component: the colour word, the height, the wet bit, the
// gloss (bits 1 to 7 of byte 6, the wet bit kept), byte 6 whole, or the
// metallic value. Each value is cut to its field's width. The vector form
// (see raster/VECTOR.md) gives the reference's bits.
namespace CellFieldRow {

enum class EField { Colour, Height, Wet, Gloss, GlossAndWet, Metallic };

// The bits of the cell's 64 (little-endian: colour word, height, byte 6,
// byte 7) that the field holds.
uint64_t Bits(EField eField);

// Cells 0..n - 1 get their field from values 0..n - 1.
void Put(CPaintCell* pCells, const uint32_t* pValues, int32_t n, EField eField);
// The cell-by-cell form, the definition of Put's result.
void PutReference(CPaintCell* pCells, const uint32_t* pValues, int32_t n, EField eField);

} // namespace CellFieldRow
