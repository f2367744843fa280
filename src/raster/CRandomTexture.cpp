/*
 * Computes texture values at fixed-point coordinates and stores nothing between calls, so the same
 * seed and point give the same value. A coordinate is split into a lattice cell and a fraction,
 * the hashes at the cell's corners are blended by the fractions, and several such octaves are
 * added up. The sum is then returned, scaled or mapped to marble levels. FractalSum and Turbulence
 * share a separate loop whose octave count follows the texture size.
 */
#include "raster/CRandom.h"

// The integer textures of CRandom: value noise on the lattice hash, summed
// over octaves. Everything here only reads w0.

namespace {

// Octaves at (x >> k, y >> k) for k = 0 .. 4, weighted 2^k.
uint32_t OctaveSum(const CRandom& rnd, int32_t x, int32_t y, bool fSmooth)
{
    uint32_t nSum = 0;
    for (int k = 0; k < 5; k++)
        nSum += rnd.Octave(x >> k, y >> k, fSmooth, !fSmooth) << k;
    return nSum;
}

// Octave sum scaled to about 16 bits.
inline uint32_t Scale16(uint32_t nSum) { return (nSum * 17) >> 9; }

// Calls add(value, k) for the smooth octaves k = 1, 2, ... while 2^k is
// below the size, at (x * 64 / size) << k; nothing for a size below 3.
template <typename Add>
uint32_t SumForSize(const CRandom& rnd, int32_t x, int32_t y, int32_t nSize, Add add)
{
    // This also keeps a zero size out of the divisions below.
    if (nSize < 3)
        return 0;
    // The product is 64-bit so that it cannot overflow, and the unsigned result lets px << k drop
    // its high bits.
    uint32_t px = uint32_t(int64_t(x) * 64 / nSize);
    uint32_t py = uint32_t(int64_t(y) * 64 / nSize);
    uint32_t nSum = 0;
    // For size 256 this sums k = 1 to 7, since 2^8 is no longer below the size.
    for (int k = 1; (int64_t(1) << k) < nSize; k++)
        nSum += add(rnd.SmoothNoise(int32_t(px << k), int32_t(py << k)), k);
    return nSum;
}

}  // namespace

uint32_t CRandom::Octave(int32_t x, int32_t y, bool fSmooth, bool fUnsignedCells) const
{
    // The arithmetic shift rounds down: x = -1 lies in cell -1 with fraction 65535, so fractions
    // count rightwards for negative coordinates too.
    uint32_t i = uint32_t(x >> 16);
    uint32_t j = uint32_t(y >> 16);
    uint32_t fx = uint32_t(x) & 0xFFFF;
    uint32_t fy = uint32_t(y) & 0xFFFF;
    if (fSmooth) {
        fx = Fade16(fx);
        fy = Fade16(fy);
    }
    if (fUnsignedCells) {
        i &= 0xFFFF;
        j &= 0xFFFF;
    }
    uint32_t a = Lerp16(LatticeHash(i, j) & 0xFFFF, LatticeHash(i, j + 1) & 0xFFFF, fy);
    uint32_t b = Lerp16(LatticeHash(i + 1, j) & 0xFFFF, LatticeHash(i + 1, j + 1) & 0xFFFF, fy);
    return Lerp16(a, b, fx);
}

uint32_t CRandom::Cloud16(int32_t x, int32_t y) const { return Scale16(OctaveSum(*this, x, y, false)); }

uint32_t CRandom::SCloud16(int32_t x, int32_t y) const { return Scale16(OctaveSum(*this, x, y, true)); }

uint32_t CRandom::SCloud21(int32_t x, int32_t y) const { return OctaveSum(*this, x, y, true); }

uint32_t CRandom::SNoise(int32_t x, int32_t y, int32_t z) const
{
    uint32_t i = uint32_t(x >> 16);
    uint32_t j = uint32_t(y >> 16);
    uint32_t k = uint32_t(z >> 16);
    uint32_t sx = Fade16(uint32_t(x) & 0xFFFF);
    uint32_t sy = Fade16(uint32_t(y) & 0xFFFF);
    uint32_t sz = Fade16(uint32_t(z) & 0xFFFF);
    // Blends the four corners of one z plane; the two planes around the point are then blended by
    // the z fraction.
    auto layer = [&](uint32_t kk) {
        uint32_t a = Lerp16(LatticeHash(i, j, kk) & 0xFFFF, LatticeHash(i, j + 1, kk) & 0xFFFF, sy);
        uint32_t b = Lerp16(LatticeHash(i + 1, j, kk) & 0xFFFF, LatticeHash(i + 1, j + 1, kk) & 0xFFFF, sy);
        return Lerp16(a, b, sx);
    };
    return Lerp16(layer(k), layer(k + 1), sz);
}

uint32_t CRandom::SCloud16(const C3Point& p) const
{
    uint32_t nSum = 0;
    for (int k = 0; k < 5; k++)
        nSum += SNoise(p.x >> k, p.y >> k, p.z >> k) << k;
    return Scale16(nSum);
}

uint32_t CRandom::MapMarble(uint32_t nSum, bool fSmooth)
{
    // Each level spans 131072 of the sum. For 196608, i is 1 and f is 32768, halfway between
    // levels 180 and 165, which gives 44160.
    uint32_t i = nSum >> 17;
    if (i > 15)
        i = 15;  // only for sums above 31 * 65535, which no octave sum reaches
    uint32_t f = (nSum >> 1) & 0xFFFF;
    if (fSmooth)
        f = Fade16(f);
    return ((65536 - f) * MarbleLayer[i] + f * MarbleLayer[i + 1]) >> 8;
}

uint32_t CRandom::Marble(int32_t x, int32_t y) const { return MapMarble(OctaveSum(*this, x, y, false), false); }

uint32_t CRandom::SMarble(int32_t x, int32_t y) const { return MapMarble(OctaveSum(*this, x, y, true), false); }

uint32_t CRandom::SSMarble(int32_t x, int32_t y) const { return MapMarble(OctaveSum(*this, x, y, true), true); }

uint32_t CRandom::FractalSum(int32_t x, int32_t y, int32_t nSize) const
{
    // Octave k counts 1/2^k, so the total stays below 65536.
    return SumForSize(*this, x, y, nSize, [](uint32_t v, int k) { return v >> k; });
}

uint32_t CRandom::Turbulence(int32_t x, int32_t y, int32_t nSize) const
{
    return SumForSize(*this, x, y, nSize, [](uint32_t v, int k) { return (256 - ((v >> 15) & 1)) >> k; });
}
