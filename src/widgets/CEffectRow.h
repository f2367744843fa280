#pragma once
#include <cstdint>

// The per-pixel work of soft shadows and glows, as a plain reference
// (Scalar*) and in vectors, equal bit for bit.
namespace EffectRow {

// out[i] = min(limit, (profile[i] * k1) * k2 rounded half up), the products
// in single precision: the coverage of a separable shadow along a row.
void Profile(int32_t* pOut, const float* pProfile, float k1, float k2, int32_t limit, int32_t n);
void ScalarProfile(int32_t* pOut, const float* pProfile, float k1, float k2, int32_t limit, int32_t n);

// Additive light: each pixel gets the colour by its amount, what overflows a
// channel spread to the others, and becomes opaque. A zero amount, a clear
// colour or a white pixel leave the pixel as it is.
void Glow(uint32_t* pDest, const int32_t* pAmount, uint32_t colour, int32_t n);
void ScalarGlow(uint32_t* pDest, const int32_t* pAmount, uint32_t colour, int32_t n);
uint32_t GlowPixel(uint32_t pixel, uint32_t colour, int32_t amount);

} // namespace EffectRow
