#pragma once
#include <cstdint>

// Rows of colour pickers' fields: n colours given as three rows of channels
// (0..1 each) become the colour bytes of n pixels whose alpha bytes stay.
// Each channel becomes the byte round(v × 255), halves away from zero, held
// to 0..255. The scalar row is the definition; the vector row gives the
// same bits on every instruction set.
namespace ColourFieldRow {

// What the three channel rows hold: hue, lightness and saturation (through
// CColourSpace::HLStoRGB), or red, green and blue.
enum class EModel { kHLS, kRGB };

void ScalarRow(EModel model, const float* c0, const float* c1, const float* c2, uint32_t* pixels, int32_t n);
void Row(EModel model, const float* c0, const float* c1, const float* c2, uint32_t* pixels, int32_t n);

// One channel's byte as the rows make it.
uint32_t Byte(float v);

} // namespace ColourFieldRow
