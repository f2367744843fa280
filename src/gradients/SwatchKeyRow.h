#pragma once
#include <cstdint>

// One sort key of a row of swatch colours (0xAARRGGBB), as the swatch sort
// compares them: 2 red, 3 blue, 4 green (the bytes as floats), 5 hue,
// 6 lightness, 7 saturation (CColourSpace::RGBtoHLS of the bytes over
// 255), each times sign. Any other key gives 0.
namespace SwatchKeyRow {

enum EKey : int32_t { kRed = 2, kBlue, kGreen, kHue, kLightness, kSaturation };

// Value by value, through CColourSpace::RGBtoHLS: the reference.
void RowScalar(const uint32_t* pColours, int32_t n, int32_t key, float sign, float* pOut);
// The same bits, several colours at a time on the processor's vectors.
void Row(const uint32_t* pColours, int32_t n, int32_t key, float sign, float* pOut);

} // namespace SwatchKeyRow
