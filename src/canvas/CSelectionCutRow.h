#pragma once
#include "base/CPixel.h"
#include <cstdint>

// One row of a selection cut: each pixel keeps its colour, and its alpha is
// weighted by how much the mask selects it (the mask's high byte m: 0 keeps
// the alpha, 255 almost clears it) as the top byte of (pixel >> 8) x (256 - m).
void CutRowToSelection(const CPixel* from, const uint16_t* mask, CPixel* to, int32_t n);
// The same a pixel at a time: the reference the vector form equals bit for bit.
void CutRowToSelectionScalar(const CPixel* from, const uint16_t* mask, CPixel* to, int32_t n);
