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

// out[i] = the alpha of in[i] times 257: an 8-bit coverage as a 16-bit one.
void WideAlphas(uint32_t* pOut, const uint32_t* pIn, int32_t n);
void ScalarWideAlphas(uint32_t* pOut, const uint32_t* pIn, int32_t n);

// out[i] = the high byte of the low 16 bits of in[i]: a blurred 16-bit
// coverage as an 8-bit one.
void HighBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n);
void ScalarHighBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n);

} // namespace EffectRow
