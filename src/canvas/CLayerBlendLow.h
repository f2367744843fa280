#pragma once
#include <cstdint>

#include "base/CPixel.h"

// The low forms of the blend modes: the mode's colour with the source's
// alpha, moved toward the source's colour over a translucent destination.
// The seed is read by dissolve alone.
namespace LayerBlendLow {

CPixel Darken(CPixel d, CPixel s, uint32_t nSeed);
CPixel Lighten(CPixel d, CPixel s, uint32_t nSeed);
CPixel Hue(CPixel d, CPixel s, uint32_t nSeed);
CPixel Saturation(CPixel d, CPixel s, uint32_t nSeed);
CPixel Colour(CPixel d, CPixel s, uint32_t nSeed);
CPixel Luminosity(CPixel d, CPixel s, uint32_t nSeed);
CPixel Multiply(CPixel d, CPixel s, uint32_t nSeed);
CPixel Screen(CPixel d, CPixel s, uint32_t nSeed);
CPixel Dissolve(CPixel d, CPixel s, uint32_t nSeed);
CPixel Overlay(CPixel d, CPixel s, uint32_t nSeed);
CPixel HardLight(CPixel d, CPixel s, uint32_t nSeed);
CPixel SoftLight(CPixel d, CPixel s, uint32_t nSeed);
CPixel Difference(CPixel d, CPixel s, uint32_t nSeed);
CPixel Exclusion(CPixel d, CPixel s, uint32_t nSeed);
CPixel Dodge(CPixel d, CPixel s, uint32_t nSeed);
CPixel Burn(CPixel d, CPixel s, uint32_t nSeed);
CPixel LinearBurn(CPixel d, CPixel s, uint32_t nSeed);
CPixel LinearDodge(CPixel d, CPixel s, uint32_t nSeed);
CPixel VividLight(CPixel d, CPixel s, uint32_t nSeed);
CPixel LinearLight(CPixel d, CPixel s, uint32_t nSeed);
CPixel PinLight(CPixel d, CPixel s, uint32_t nSeed);
CPixel HardMix(CPixel d, CPixel s, uint32_t nSeed);
CPixel WaterColour(CPixel d, CPixel s, uint32_t nSeed);

// One channel of a per-channel mode: (destination, source) -> 0..255.
uint32_t MultiplyChannel(uint32_t d, uint32_t s);
uint32_t ScreenChannel(uint32_t d, uint32_t s);
// Each channel of f moved toward the source's by t/256 (0..256).
CPixel MoveToward(CPixel f, CPixel s, uint32_t t);

}  // namespace LayerBlendLow
