#pragma once
#include <cstdint>

// The per-pixel work of painting a table line over an opaque row background,
// as a plain reference (Scalar*) and in vectors, equal bit for bit.
namespace TableRow {

// The content pixel over the opaque background: no alpha gives the
// background, full alpha the content's colour, the background's own colour
// the background; otherwise each channel moves from the background toward
// the content by ⌊(|c − b| × w + 127) ÷ 256⌋ with w = ⌊alpha × 0x40807F ÷ 2^22⌋.
// The result is opaque.
uint32_t OverOpaquePixel(uint32_t background, uint32_t content);

// out[i] = OverOpaquePixel(background, in[i] with its alpha scaled by k
// (the top byte of k × ⌊in ÷ 256⌋, k from 1 to 256)).
void OverOpaque(uint32_t* pOut, const uint32_t* pIn, uint32_t background, uint32_t k, int32_t n);
void ScalarOverOpaque(uint32_t* pOut, const uint32_t* pIn, uint32_t background, uint32_t k, int32_t n);

} // namespace TableRow
