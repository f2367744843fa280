#pragma once
#include <cmath>
#include <cstdint>

#include "base/gRound.h"
#include "raster/CNoise.h"

// Steps shared by the gradient-noise family of the noise generator, plain
// and seamless: the Perlin lattice (unbounded or wrapped to a whole number
// of cells), the octave sums and ridges built on it, and the per-cell maths
// of the spiral and dendrite types. A cell count of 0 leaves a lattice
// unbounded; any other count wraps its cell indices, so the seamless twins
// run the very same maths on wrapped cells.
namespace PerlinCore {

// Cell index i wrapped to 0 .. nCells - 1; nCells = 0 keeps it (modulo 2^32).
inline uint32_t WrapCell(int64_t i, uint32_t nCells)
{
    if (nCells == 0)
        return uint32_t(i);
    int64_t n = i % int64_t(nCells);
    return uint32_t(n < 0 ? n + nCells : n);
}

// The nearest whole number of cells, at least 1, that an extent of rCells
// cells covers: an extent a hair short of k cells (float rounding) must
// still wrap to k, or the frame would show a seam.
inline uint32_t CellCount(float rCells)
{
    int32_t n = RoundToInt(rCells);
    return n < 1 ? 1u : uint32_t(n);
}

// One axis of the Perlin lattice: the two corner cells around a 17.15
// fixed-point position (32768 units per cell) and the 15-bit fraction.
struct CAxis {
    uint32_t n0, n1;
    int32_t nFrac;
};

inline CAxis Axis(int32_t nPos, uint32_t nCells = 0)
{
    uint32_t n0 = WrapCell(nPos >> 15, nCells);
    return {n0, WrapCell(int64_t(n0) + 1, nCells), nPos & 0x7FFF};
}

// Integer gradient noise 0 .. 65535 (32767 on lattice points), and the same
// as a real of about -0.71 .. 0.71; the x axis is the seeded one.
uint16_t Noise(const CAxis& ax, const CAxis& ay);
float NoiseR(const CAxis& ax, const CAxis& ay);

// 16 P(1) + 8 P(2) + 4 P(4) + 2 P(8) + P(16), with P(f) the noise at f times
// the point (and, for a seamless lattice, f times its extents).
template <class TSample>
uint32_t OctaveSum(TSample sample)
{
    uint32_t nSum = 0;
    for (int k = 0; k < 5; k++)
        nSum += uint32_t(sample(float(1 << k))) << (4 - k);
    return nSum;
}

inline uint16_t Clouds(uint32_t nSum) { return uint16_t(nSum >> 5); }

// The octave sum folded about its middle.
inline uint16_t Turbulence(uint32_t nSum)
{
    uint32_t s = nSum >> 4;
    return uint16_t((s >= 65535 ? s - 65535 : 65534 - s) & 0xFFFF);
}

// Cosine stripes, 0 .. 65534.
inline uint16_t Stripe(float rPhase)
{
    return uint16_t(RoundToInt(std::cos(rPhase) * 32767.0f + 32767.0f));
}

// The ridge between three noise values a, b, c (all 0 .. 65535).
inline int32_t Ridge(int32_t a, int32_t b, int32_t c)
{
    if (a > b)
        return a - (b > c ? b : c);
    return a > c ? a - b : b - c;
}

// 65535 - d, or 0 when d exceeds 65535.
inline uint16_t Valley(uint32_t d) { return d > 65535 ? 0 : uint16_t(65535 - d); }

// A random spiral per cell of 230.5 units, the cells wrapped to nu by nv;
// fLog selects the logarithmic spiral.
uint16_t Spiral(float x, float y, uint32_t nu, uint32_t nv, bool fLog);

// The dendrite value 0 .. 65535 of cell (ci, cj) at (lx, ly), the offset
// from the cell's centre in cell units; the corners the cell visits wrap to
// nu by nv cells (a wrapped cell must lie within them). fFissures draws a random stretch per
// dendrite, otherwise every dendrite has stretch 1.
uint16_t DendriteCell(float lx, float ly, int32_t ci, int32_t cj, uint32_t nu, uint32_t nv,
                      bool fFissures);

}  // namespace PerlinCore
