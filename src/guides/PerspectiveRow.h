#pragma once
#include <cstdint>

// The perspective guides' tint over a row of the view: each pixel moves
// toward the guide colour by its mask value scaled by the alpha a (0..256):
// t = ((m + 1) a) >> 8, then as the grid's blend with coverage t. A plain
// reference (Scalar*) and vectors, equal bit for bit.
namespace PerspectiveRow {

void Tint(uint32_t* pRow, const uint8_t* pMask, uint32_t colour, int32_t a, int32_t n);
void ScalarTint(uint32_t* pRow, const uint8_t* pMask, uint32_t colour, int32_t a, int32_t n);

} // namespace PerspectiveRow
