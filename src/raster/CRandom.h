#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

// The small seeded random generator of the visual code, and the integer
// procedural textures computed from its lattice hash.
//
// Not for identifiers, tokens, nonces or anything a peer could exploit by
// guessing: the sequence is fully predictable from two 16-bit words and
// Randomize seeds from the clock. Values that name or secure something
// (collaboration, file transfers) come from the operating system's random
// source (see gUUID.h).
//
// A CRandom is plain data: copying it copies the sequence, and a static one
// starts as zeros. The textures only read w0, so several threads may sample
// them at once while nobody steps or reseeds that generator.
class CRandom {
public:
    uint32_t w0 = 0;
    uint32_t w1 = 0;

    // Levels of the marble textures, indexed by the top four bits of the
    // octave sum.
    static constexpr uint32_t MarbleLayer[17] = {255, 180, 165, 170, 128, 120, 128, 160, 255,
                                                 115, 118, 0,   70,  160, 180, 245, 255};

    // Advances both words; every user of the generator relies on these steps.
    constexpr void Step()
    {
        w0 = 36969u * (w0 & 0xFFFF) + (w0 >> 16) + 214013u;
        w1 = 18000u * (w1 & 0xFFFF) + (w1 >> 16) + 0x9E3779B9u;
    }

    // After a step: a float in 0 .. 1, 1 excluded.
    float GetReal();

    // After a step: 0 .. 65535; a choice among n is (value * n) >> 16.
    uint32_t GetUint16()
    {
        Step();
        return (w0 ^ w1) & 0xFFFF;
    }

    // Seeds both words (each below 65536) from the clock and rand(), so the
    // sequence differs between runs.
    void Randomize();

    // The folded lattice hash of cell (i, j) with seed w0, shared with the
    // noise generator: the low 16 bits are the cell's random value, the low
    // 12 bits its gradient index. Arithmetic is unsigned and wrapping.
    uint32_t LatticeHash(uint32_t i, uint32_t j) const
    {
        uint32_t hx = HashX(i);
        uint32_t h = (hx * HashYZ(j)) ^ hx;
        return h ^ (h >> 16);
    }
    uint32_t LatticeHash(uint32_t i, uint32_t j, uint32_t k) const
    {
        uint32_t hx = HashX(i);
        uint32_t hxy = hx * HashYZ(j);
        uint32_t h = hx ^ hxy ^ (hxy * HashYZ(k));
        return h ^ (h >> 16);
    }

    // One octave of value noise at the 16.16 point (x, y), 0 .. 65535: the
    // corners (i, j) and (i, j+1) blended by the y fraction, likewise
    // (i+1, j) and (i+1, j+1), then the two by the x fraction. The smooth
    // form fades the fractions and takes the full signed cell index; with
    // fUnsignedCells (and always in the bilinear form) a cell index is the
    // low 16 bits, so cell -1 is 65535 and its right neighbour 65536.
    uint32_t SmoothNoise(int32_t x, int32_t y, bool fUnsignedCells = false) const
    {
        return Octave(x, y, true, fUnsignedCells);
    }
    uint32_t Octave(int32_t x, int32_t y, bool fSmooth, bool fUnsignedCells) const;

    // Smoothstep of a 16-bit fraction, 3t^2 - 2t^3 in 16.16 (fits 32 bits).
    static uint32_t Fade16(uint32_t f) { return ((0x30000u - 2 * f) * ((f * f) >> 16)) >> 16; }
    // a + (((b - a) * w) >> 16) with an arithmetic shift, kept to 16 bits.
    static uint32_t Lerp16(uint32_t a, uint32_t b, uint32_t w)
    {
        int64_t d = (int64_t(b) - int64_t(a)) * int64_t(w);
        return uint32_t(int64_t(a) + (d >> 16)) & 0xFFFF;
    }

    // The two factors of the lattice hash: the seeded one of the first
    // coordinate and the unseeded one of the others.
    uint32_t HashX(uint32_t i) const
    {
        return ((i * 214013u + w0) * 0xD5B132B9u + 0x41C618B1u) * (i + 0x9E3779B9u);
    }
    static uint32_t HashYZ(uint32_t j) { return (j * 214013u + 0x9E3779B9u) * (j + 0x9E3779B9u); }

    // Textures. Coordinates are 16.16 fixed point: one lattice cell is 65536
    // units. Sums of five octaves weigh the coarsest (coordinates >> 4) 16
    // times and the finest once.

    // Bilinear value noise, (sum * 17) >> 9; may slightly exceed 65535, so
    // callers needing 16 bits take the low 16.
    uint32_t Cloud16(int32_t x, int32_t y) const;
    // The same with smoothstep interpolation.
    uint32_t SCloud16(int32_t x, int32_t y) const;
    // The smooth octave sum itself, 0 .. 2031585.
    uint32_t SCloud21(int32_t x, int32_t y) const;
    // Three-dimensional smooth value noise, 0 .. 65535.
    uint32_t SNoise(int32_t x, int32_t y, int32_t z) const;
    // Five octaves of SNoise, (sum * 17) >> 9.
    uint32_t SCloud16(const C3Point& p) const;
    // Octave sums mapped through MarbleLayer: 0 .. 65280. Marble sums
    // bilinear octaves, SMarble smooth ones, SSMarble also smooths the
    // blend between two levels.
    uint32_t Marble(int32_t x, int32_t y) const;
    uint32_t SMarble(int32_t x, int32_t y) const;
    uint32_t SSMarble(int32_t x, int32_t y) const;
    // Octave sums for a texture of the given size; 0 for a size below 3.
    uint32_t FractalSum(int32_t x, int32_t y, int32_t nSize) const;
    uint32_t Turbulence(int32_t x, int32_t y, int32_t nSize) const;

    // The marble mapping of an octave sum (0 .. 31 * 65535); fSmooth
    // replaces the blend fraction by its smoothstep.
    static uint32_t MapMarble(uint32_t nSum, bool fSmooth);

    // Visits every cell of a width x height area once, in a scrambled order,
    // from a 21-bit shift register. The whole area is covered while the bit
    // lengths of width and height add up to at most 21.
    class CRandomPlace {
    public:
        uint32_t m_nWidth = 0;
        uint32_t m_nHeight = 0;
        uint32_t m_nState = 1;
        int32_t m_nBits = 0;
        uint32_t m_nMask = 0;

        // Restarts the cycle over an area of that size.
        void SetSize(uint32_t nWidth, uint32_t nHeight);
        // Stores the next place; kErrNone, or kErrCompleted when the cycle is complete (the
        // place stored with it is (1, 0), or (0, 1) for width 0). Place
        // (0, 0) is never visited.
        int GetPlace(gCPoint& place);
    };
};
