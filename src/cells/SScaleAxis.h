#pragma once
#include <algorithm>
#include <cstdint>

// The geometry of the scaled copies: 16.16 steps from destination to
// source, bilinear below a factor 2 of reduction on both axes, box averages
// from it. Positions are 64-bit, so no size overflows them.
struct SScaleAxis {
    int64_t nStep = 0;    // source size * 65536 / destination size
    int64_t nOffset = 0;  // of the bilinear positions
    int32_t nSource = 0;

    SScaleAxis(int32_t nSourceSize, int32_t nDestSize)
        : nStep(nDestSize > 0 ? int64_t(nSourceSize) * 65536 / nDestSize : 0),
          nOffset(nStep < 0x8000 ? -0x8000 : nStep - 0x10000), nSource(nSourceSize)
    {
    }

    static bool Bilinear(const SScaleAxis& x, const SScaleAxis& y) { return x.nStep < 0x20000 && y.nStep < 0x20000; }

    // The bilinear neighbours of destination index k: a negative position
    // reads index 0 only, the last index is its own next neighbour; f is the
    // 16-bit fraction as the position has it.
    struct SPair {
        int32_t i0 = 0;
        int32_t i1 = 0;
        uint32_t f = 0;
        bool fSingle = false;  // negative position or last index
    };
    SPair Pair(int32_t k) const
    {
        const int64_t p = int64_t(k) * nStep + nOffset;
        SPair pair;
        pair.f = uint32_t(p & 0xFFFF);
        pair.i0 = p < 0 ? 0 : int32_t(std::min<int64_t>(p >> 16, nSource - 1));
        pair.fSingle = p < 0 || pair.i0 >= nSource - 1;
        pair.i1 = pair.fSingle ? pair.i0 : pair.i0 + 1;
        return pair;
    }

    // The source indices [first, end) that destination index k averages.
    void Block(int32_t k, int32_t& nFirst, int32_t& nEnd) const
    {
        const int64_t a = (int64_t(k) * nStep) >> 16;
        const int64_t b = std::max(a + 1, ((int64_t(k) + 1) * nStep) >> 16);
        nFirst = int32_t(std::min<int64_t>(a, nSource));
        nEnd = int32_t(std::min<int64_t>(b, nSource));
    }

    // The smooth weight of a 16-bit fraction, 256 (3t^2 - 2t^3) truncated,
    // and the same to 16 bits.
    static uint32_t Smooth8(uint32_t f) { return ((0x30000u - 2 * f) * ((f * f) >> 16)) >> 24; }
    static uint32_t Smooth16(uint32_t f) { return ((0x30000u - 2 * f) * ((f * f) >> 16)) >> 16; }
};

// Sums of the alpha-weighted colour box average.
struct SColourSums {
    uint64_t a = 0, r = 0, g = 0, b = 0;

    void Add(uint32_t c)
    {
        const uint64_t A = c >> 24;
        a += A;
        r += ((c >> 16) & 0xFF) * A;
        g += ((c >> 8) & 0xFF) * A;
        b += (c & 0xFF) * A;
    }
    // The mean colour of n places; 0 without alpha.
    uint32_t Mean(uint64_t n) const
    {
        if (a == 0 || n == 0)
            return 0;
        return uint32_t((a / n) << 24 | (r / a) << 16 | (g / a) << 8 | b / a);
    }
    // The same with 16 bits per channel (blue in bits 0-15, alpha 48-63).
    uint64_t Mean16(uint64_t n) const
    {
        if (a == 0 || n == 0)
            return 0;
        return (a * 257 / n) << 48 | (r * 257 / a) << 32 | (g * 257 / a) << 16 | b * 257 / a;
    }
};
