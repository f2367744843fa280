#pragma once
#include <cstdint>

#include "base/gMaths.h"

// The Gaussian falloff of a tool by squared distance: entry i is the weight
// at a squared distance i scaled so that kGaussLutSize is the tool's radius,
// 1 at the centre and 0 at the rim.
inline constexpr int32_t kGaussLutSize = 10000;

// Fills the kGaussLutSize weights, in single precision.
void FillGaussLut(float* pLut);

// The weight at a squared distance as an 8.8 factor (0..256), rounded half
// away from zero.
inline int32_t GaussWeight256(const float* pLut, int32_t nDistanceSq)
{
    return int32_t(LRound(pLut[nDistanceSq] * 256.0f));
}
