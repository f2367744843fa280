#pragma once
#include <cstdint>

// The canvas grid's line blending over a row of the view, as a plain
// reference (Scalar*) and in vectors, equal bit for bit.
namespace GridRow {

// The weight a coverage blends with: 0..256, full at 255.
inline int32_t Weight(int32_t alpha)
{
    return alpha >= 128 ? alpha + 1 : alpha;
}

// One pixel moved toward the colour by the coverage: each of red, green and
// blue by ((|d - s| w + 127) >> 8); the pixel's alpha stays. A full
// coverage makes it the opaque colour, none leaves it.
uint32_t BlendPixel(uint32_t pixel, uint32_t colour, int32_t alpha);

// Every pixel of the row blended as above.
void Blend(uint32_t* pRow, uint32_t colour, int32_t alpha, int32_t n);
void ScalarBlend(uint32_t* pRow, uint32_t colour, int32_t alpha, int32_t n);

// BlendPixel for one colour and coverage, looked up: each channel's value
// after the blend, already in its place in the pixel, and what becomes of
// the pixel's alpha. Lines that cross the rows one pixel at a time blend
// through it, three loads in place of the arithmetic.
struct SBlendTable {
    uint32_t aChannel[3][256];
    uint32_t nKeptAlpha = 0xFF000000u; // the bits of the pixel kept
    uint32_t nSetAlpha = 0;            // and those set
};
void MakeTable(uint32_t colour, int32_t alpha, SBlendTable& table);
inline uint32_t BlendByTable(uint32_t pixel, const SBlendTable& table)
{
    return (pixel & table.nKeptAlpha) | table.nSetAlpha | table.aChannel[2][(pixel >> 16) & 0xFF] |
           table.aChannel[1][(pixel >> 8) & 0xFF] | table.aChannel[0][pixel & 0xFF];
}

} // namespace GridRow
