#pragma once
#include "cells/CPaintCell.h"
#include <cstdint>

// The noise adjustment's arithmetic. A cell's noise is a hash of its canvas
// position and a seed, with no generator state, so tiles can be computed in
// any order and a preview tile equals the final pass. All hashing is on
// 32-bit unsigned values that wrap. Each row has a plain form (the
// reference) and a vector form that gives the same cells bit for bit.
namespace NoiseRows {

// The samples summed per channel by the Gaussian noise.
constexpr int kGaussianSamples = 16;

// The constants of one seed and amount, made once per adjustment.
struct SNoise {
    int32_t nA = 0;  // the amount × 2047, rounded
    int32_t nB = 0;  // nA >> 5: centres the uniform noise
    uint32_t nSeed = 0;
    int32_t fGaussian = 0;
    int32_t fMonochrome = 0;
    // Per channel (red, green, blue): the uniform noise's constants and the
    // Gaussian samples' constants.
    uint32_t aUniform[3] = {};
    uint32_t aGaussian[3][kGaussianSamples] = {};
};

// Amounts past this are taken as it: the scaled products below then stay in
// 32 bits, and every channel saturates long before.
constexpr float kMaxAmount = 64.0f;

SNoise MakeNoise(float amount, uint32_t seed, int gaussian, int monochrome);

// The noise added to each channel (red, green, blue) of the cell at (x, y).
void ChannelNoise(const SNoise& noise, uint32_t x, uint32_t y, int32_t out[3]);

// n cells of one row starting at canvas position (x, y): a cell with alpha
// above 0 takes its colour plus the noise, clamped, its other bytes kept;
// any other cell is copied as it is. Source and destination may be one row.
void NoiseRow(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, int32_t x, int32_t y, const SNoise& noise);
void NoiseRowScalar(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, int32_t x, int32_t y,
                    const SNoise& noise);

} // namespace NoiseRows
