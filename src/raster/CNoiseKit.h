#pragma once
#include <cstdint>

#include "base/gRound.h"
#include "raster/CNoise.h"

// Small shared steps of the noise procedures. Integer arithmetic is
// unsigned 32-bit and wrapping unless a step says otherwise.
namespace NoiseKit {

// The cell of a coordinate: truncation toward zero, minus 1 for a negative
// value, so an exact negative integer lands one cell lower; every type
// places its cells this way, so textures stay the same between versions.
inline int32_t Floor(float v)
{
    int32_t n = TruncToInt(v);
    return v < 0 && n > INT32_MIN ? n - 1 : n;
}

// Rounding half away from zero.
inline int32_t Round(float v) { return RoundToInt(v); }

// The 16-bit fold of a hash.
inline uint32_t Fold16(uint32_t h) { return (h & 0xFFFF) ^ (h >> 16); }

// Smoothstep of a 16-bit fraction in 16.16.
inline uint32_t Fade(uint32_t f) { return CRandom::Fade16(f); }

// The random 16-bit value of lattice cell (i, j) under the current seed.
inline uint32_t LatticeValue(uint32_t i, uint32_t j) { return CNoise::m_rndRand.LatticeHash(i, j) & 0xFFFF; }

// Smooth value noise of two 16.16 points; the first coordinate is the
// seeded one. fUnsignedCells takes the cell index as the low 16 bits.
inline uint32_t ValueNoise(int32_t x, int32_t y, bool fUnsignedCells = false)
{
    return CNoise::m_rndRand.SmoothNoise(x, y, fUnsignedCells);
}

// The scale rule: x is kept within y/30 .. 30y (also for a negative y,
// which only a damaged record can bring).
inline float ClampScaleX(float x, float y)
{
    float lo = y / 30.0f;
    float hi = y * 30.0f;
    return x < lo ? lo : (x > hi ? hi : x);
}

}  // namespace NoiseKit
