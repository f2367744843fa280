#pragma once
#include <cstdint>

// The row loops of the stencils, as a plain reference (Scalar*) and in
// vectors, equal bit for bit: coverage raised into the stencil byte (the low
// byte) of the canvas mask, and coverage shown in the stencil's colour.
namespace StencilRow {

// Each pixel's low byte becomes the larger of itself and the coverage; the
// high byte (the selection's) stays.
void MaxLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n);
void ScalarMaxLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n);
// Each pixel's low byte becomes the coverage, whatever it was (the first
// stencil over an area); the high byte stays.
void SetLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n);
void ScalarSetLowByte(uint16_t* pRow, const uint8_t* pCoverage, int32_t n);

// The same with the coverage taken from the alpha (top byte) of shown
// pixels (0xAARRGGBB): a stencil's image copied into the mask.
void MaxLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n);
void ScalarMaxLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n);
// Each pixel's low byte becomes the alpha, whatever it was (the first
// stencil over a cleared area).
void SetLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n);
void ScalarSetLowByteFromAlpha(uint16_t* pRow, const uint32_t* pPixels, int32_t n);

// Each pixel becomes the colour (red, green, blue of rgb) with the coverage
// as its alpha; no coverage gives a clear pixel (0).
void Tint(uint32_t* pRow, const uint8_t* pCoverage, uint32_t rgb, int32_t n);
void ScalarTint(uint32_t* pRow, const uint8_t* pCoverage, uint32_t rgb, int32_t n);

} // namespace StencilRow
