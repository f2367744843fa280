#include <algorithm>
#include <cmath>

#include "raster/CNoise.h"
#include "raster/CNoiseKit.h"
#include "raster/CNoiseValue.h"

// The value-noise family of the noise types: smoothed lattice values of the
// seeded hash, warped, banded or cut into discs, and the plain repeating
// patterns (checkers, egg carton, waves, bricks). Integer steps are unsigned
// 32-bit and wrapping; coordinates are 16.16 fixed point.

using NoiseKit::Fade;
using NoiseKit::Fold16;
using NoiseKit::ValueNoise;

namespace {

// The rounded fixed-point coordinate k * v.
inline int32_t Fix(float k, float v) { return NoiseKit::Round(k * v); }

// The cloud types sample the generator's textures at 5024 times the point.
inline int32_t CloudFix(float v) { return Fix(5024.0f, v); }

// A wave value 32767 + 32767 t, rounded, for t in -1 .. 1 (0 for NaN).
inline uint16_t Wave(float t) { return uint16_t(NoiseKit::Round(t * 32767.0f + 32767.0f)); }

// The cell of a quotient. Quotients beyond 2^30 have no fraction left, so
// clamping them keeps the cell's parity meaningful and the step before it
// away from the integer limit.
inline int32_t CellOf(float q) { return NoiseKit::Floor(std::clamp(q, -1073741824.0f, 1073741824.0f)); }

// The sum of two fixed-point numbers, wrapping.
inline int32_t AddFix(int32_t a, uint32_t b) { return int32_t(uint32_t(a) + b); }

// The two value noises that warp Swirls and Bunched, at k times two
// diagonal views of the point.
struct CWarpPair {
    uint32_t n1, n2;
};

CWarpPair WarpNoises(float x, float y, float k)
{
    return {ValueNoise(Fix(k, x + y + 30000.0f), Fix(k, 30000.0f + y - x)),
            ValueNoise(Fix(k, 30000.5f + y - x), Fix(k, x + y + 30000.5f))};
}

// The split index k's random value: a second scramble of the seeded hash.
uint32_t PickSplit(uint32_t k, uint32_t)
{
    uint32_t g = CNoise::m_rndRand.HashX(k);
    return Fold16((g * 0xE35E67B1u) ^ g);
}

uint16_t DiscAt(float x, float y, bool fShaded)
{
    uint32_t nX = uint32_t(Fix(480.0f, x));
    uint32_t nY = uint32_t(Fix(480.0f, y));
    return NoiseValue::Disc(nX, nY, nX >> 16, nY >> 16, fShaded);
}

// A triangle wave of a 16-bit position: 65534 at both ends, 0 or 1 in the
// middle.
inline uint32_t Ramp(uint32_t t) { return t > 32767 ? 2 * t - 65535 : 65534 - 2 * t; }

}  // namespace

// --- Shared steps ---

uint32_t NoiseValue::Warp(uint32_t nNoise)
{
    const CRandom& rnd = CNoise::m_rndRand;
    return CRandom::Lerp16(Fold16(rnd.HashX(0)), Fold16(rnd.HashX(1)), Fade(nNoise));
}

uint16_t NoiseValue::WarpedNoise(uint32_t nNoise1, uint32_t nNoise2)
{
    return uint16_t(ValueNoise(int32_t(30 * Warp(nNoise1)), int32_t(30 * Warp(nNoise2)), true));
}

uint16_t NoiseValue::FoldTurbulence(uint32_t c)
{
    return uint16_t(c >= 32768 && c <= 65536 ? 2 * c - 65536 : 65535 - 2 * c);
}

uint16_t NoiseValue::Disc(uint32_t x, uint32_t y, uint32_t i, uint32_t j, bool fShaded)
{
    int32_t u = int32_t(x & 0xFFFF) - 32767;
    int32_t v = int32_t(y & 0xFFFF) - 32767;
    uint32_t r2 = uint32_t(u * u) + uint32_t(v * v);
    uint32_t nGrey = NoiseKit::LatticeValue(i, j);
    if (!fShaded)
        return uint16_t(r2 > 0x3FFFFFFE ? 0 : nGrey);
    return uint16_t(r2 > 0x3FFFFFFF ? 0 : ((65536 - (r2 >> 14)) * nGrey) >> 16);
}

uint16_t NoiseValue::ZebraBands(uint32_t x, uint32_t y, uint32_t n, BandPick pick, uint32_t nWrap)
{
    uint32_t h = (n + 8 * y) & 0xFFFFF;
    uint32_t nBand = h >> 17;
    uint32_t r1 = pick(((x >> 14) & 63) + 8 * nBand, nWrap);
    uint32_t p1 = r1 & 7;
    uint32_t p2 = (r1 + (pick(p1 + 8 * nBand + 32, nWrap) & 3) + 1) & 7;
    uint32_t nStart = (std::min(p1, p2) + 8 * nBand) << 14;
    uint32_t nWidth = ((std::max(p1, p2) - std::min(p1, p2)) & ~1u) << 14;
    // The split's edge wobbles with a smooth step along x.
    uint32_t t = x & 0x3FFF;
    uint32_t k = (t * t) >> 14;
    uint32_t nEdge = (x & 0x8000) ? 3 * k - ((t * k) >> 13) : ((t * k) >> 13) - 3 * k + 0x4000;
    nEdge += nStart;
    if (h - nEdge < nWidth)
        h = nWidth - h + 2 * nEdge;
    uint32_t z = h & 0x7FFF;
    return uint16_t(Fade(z <= 0x3FFF ? 2 * z : 0xFFFE - 2 * z));
}

// --- Types ---

uint16_t CNoise::Checkers(float x, float y)
{
    uint32_t n = uint32_t(CellOf(x / 200.0f)) ^ uint32_t(CellOf(y / 200.0f));
    return (n & 1) ? 65535 : 0;
}

uint16_t CNoise::Pyramids(float x, float y) { return Wave(std::sin(0.02f * x) * std::cos(0.02f * y)); }

uint16_t CNoise::SimpleNoise(float x, float y)
{
    return uint16_t(ValueNoise(Fix(1024.0f, x), Fix(1024.0f, y)));
}

// SCloud16 can pass 65535 by a little where all octaves are near white;
// the value keeps its low 16 bits, as the textures always have.
uint16_t CNoise::CloudNoise(float x, float y) { return uint16_t(m_rndRand.SCloud16(CloudFix(x), CloudFix(y))); }

uint16_t CNoise::TurbulenceNoise(float x, float y)
{
    return NoiseValue::FoldTurbulence(m_rndRand.SCloud16(CloudFix(x), CloudFix(y)));
}

uint16_t CNoise::MarbleNoise(float x, float y) { return uint16_t(m_rndRand.SSMarble(CloudFix(x), CloudFix(y))); }

uint16_t CNoise::Swirls(float x, float y)
{
    CWarpPair w = WarpNoises(x, y, 502.0f);
    int32_t nX = AddFix(Fix(524.0f, x), 3 * NoiseValue::Warp(w.n1));
    int32_t nY = AddFix(Fix(524.0f, y), 3 * NoiseValue::Warp(w.n2));
    return uint16_t(ValueNoise(nX, nY));
}

uint16_t CNoise::Bunched(float x, float y)
{
    CWarpPair w = WarpNoises(x, y, 102.0f);
    return NoiseValue::WarpedNoise(w.n1, w.n2);
}

uint16_t CNoise::Circles(float x, float y) { return DiscAt(x, y, false); }

uint16_t CNoise::Balls(float x, float y) { return DiscAt(x, y, true); }

uint16_t CNoise::Zebresque(float x, float y)
{
    int32_t nX = Fix(104.0f, x);
    int32_t nY = Fix(104.0f, y);
    return NoiseValue::ZebraBands(uint32_t(nX), uint32_t(nY), ValueNoise(nX, nY), PickSplit, 0);
}

uint16_t CNoise::Weave(float x, float y)
{
    uint32_t a = ValueNoise(Fix(4096.0f, x), Fix(205.0f, y));
    uint32_t b = ValueNoise(Fix(4096.0f, y), Fix(205.0f, x));
    return uint16_t((a * b) >> 16);
}

uint16_t CNoise::CircularWave(float x, float y)
{
    return Wave(std::cos(std::sqrt((x * x + y * y) / 2000.0f)));
}

uint16_t CNoise::SineWave(float x, float) { return Wave(std::sin(x / 50.0f)); }

uint16_t CNoise::Bricks(float x, float y)
{
    uint32_t bx = uint32_t(TruncToInt(256.0f * x));
    uint32_t by = uint32_t(TruncToInt(512.0f * y));
    // Every other row of bricks is shifted by half a brick.
    uint32_t u = ((by & 0x10000) ? bx + 32767 : bx) & 0xFFFF;
    uint32_t v = by & 0xFFFF;
    return uint16_t(Fade(std::max(Ramp(u), Ramp(v))) ^ 0xFFFF);
}
