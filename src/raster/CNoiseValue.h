#pragma once
#include <cstdint>

// Steps that the value-noise types and their seamless twins share. Private
// to CNoiseValueTypes.cpp and CNoiseValueTiled.cpp. Everything reads the
// seed (word 0 of CNoise::m_rndRand) and nothing else that changes.
namespace NoiseValue {

// The warp coordinate of a 16-bit noise value: the faded blend between the
// seeded hashes of lattice cells 0 and 1 (Swirls and Bunched).
uint32_t Warp(uint32_t nNoise);

// Value noise at 30 times the warp coordinates of two noise values.
uint16_t WarpedNoise(uint32_t nNoise1, uint32_t nNoise2);

// The cloud value c folded into turbulence: dark where the clouds are
// mid grey. A value of exactly 65536 folds to 0, as it always has.
uint16_t FoldTurbulence(uint32_t c);

// A disc in each lattice cell (Circles, Balls): (x, y) is the 16.16
// point, (i, j) the cell whose random grey fills the disc. Flat discs, or
// shaded like a ball toward the rim; 0 outside the disc.
uint16_t Disc(uint32_t x, uint32_t y, uint32_t i, uint32_t j, bool fShaded);

// The random 16-bit value of band split index k; nWrap is the number of
// indices the seamless form wraps to (unused by the plain form).
using BandPick = uint32_t (*)(uint32_t k, uint32_t nWrap);

// Zebresque: stripes from the value noise n at the 16.16 point (x, y),
// each band cut at a random place whose edge wobbles along x.
uint16_t ZebraBands(uint32_t x, uint32_t y, uint32_t n, BandPick pick, uint32_t nWrap);

}  // namespace NoiseValue
