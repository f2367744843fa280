#pragma once
#include <cstdint>

// The per-pixel work of gradient backgrounds, shadows and glows, written
// once as a plain reference (Scalar*) and once in vectors; the two give the
// same bits. Gradient tables have 4096 entries, and every index is held to
// 0..4095, so a rounding at the far corner never reads past the table.
namespace GradientRow {

constexpr int32_t kLastIndex = 4095;

// The geometry of an angled gradient over a w x h area: the 16.16 table
// steps per pixel and per row along the direction (-sin, cos) of the angle
// (in turns), and the value at (0, 0), which puts base at the centre.
struct SAngled {
    int32_t m_nDX = 0, m_nDY = 0;
    uint32_t m_nStart = 0;
};
SAngled AngledSteps(float angle, int32_t w, int32_t h, uint32_t base);

// The geometry of a radial gradient: the centre (fractions of the area,
// rounded to pixels) and the table steps per pixel of distance, which reach
// the last entry at the farthest corner.
struct SRadial {
    int32_t m_nCX = 0, m_nCY = 0;
    float m_rK = 0;
};
SRadial RadialSteps(float cx, float cy, int32_t w, int32_t h);

// Colours of an angled linear gradient: pixel i reads entry
// (acc + i * step) >> 16 (arithmetic shift, 32-bit wrap-around).
void Angled(uint32_t* pOut, const uint32_t* pTable, int32_t acc, int32_t step, int32_t n);
void ScalarAngled(uint32_t* pOut, const uint32_t* pTable, int32_t acc, int32_t step, int32_t n);

// Colours of a radial gradient: pixel i at distance dx = x0 + i from the
// centre (dy2 the squared row distance) reads entry
// round(sqrt(float(dx * dx + dy2)) * k).
void Radial(uint32_t* pOut, const uint32_t* pTable, int32_t x0, int32_t dy2, float k, int32_t n);
void ScalarRadial(uint32_t* pOut, const uint32_t* pTable, int32_t x0, int32_t dy2, float k, int32_t n);
// The radial colours of pixels x0 .. x0 + n - 1 of row y. Distances are
// squared in 32 bits, so a row that reaches further than 32767 pixels from
// the centre (only in an area larger than any screen) takes the far colour.
void RadialRow(uint32_t* pOut, const uint32_t* pTable, int32_t x0, int32_t y, const SRadial& radial, int32_t n);

// Blends each gradient colour over the pixel beneath at the opacity
// (0..255): the alpha scaled by the opacity, then the plain blend, which
// keeps the pixel's alpha (an effective alpha of 255 replaces the pixel
// with the opaque colour).
void BlendOver(uint32_t* pDest, const uint32_t* pGradient, uint32_t opacity, int32_t n);
void ScalarBlendOver(uint32_t* pDest, const uint32_t* pGradient, uint32_t opacity, int32_t n);
uint32_t BlendOverPixel(uint32_t b, uint32_t g, uint32_t opacity);

} // namespace GradientRow
