/*
 * Turns an amount and a seed into integer constants, then hashes each cell's position with them
 * into a signed offset per channel, which is added to the colour and clamped. MakeNoise has to run
 * first; the other functions only read its SNoise, so rows can share one. The same position and
 * constants give the same offset wherever a row starts.
 */
#include "filters/NoiseRows.h"
#include <algorithm>
#include <cmath>

namespace NoiseRows {

namespace {

constexpr uint32_t kGolden = 0x9E3779B9u, kStep = 0x343FDu, kMix = 0xD5B132B9u;

inline uint32_t HashPosition(uint32_t p)
{
    return (p + kGolden) * (p * kStep + kGolden);
}

inline uint32_t Fold(uint32_t h)
{
    return (h & 0xFFFF) ^ (h >> 16);
}

inline uint32_t Sample(uint32_t hx, uint32_t hy, uint32_t k)
{
    const uint32_t t = hx * k;
    return Fold(t ^ k ^ (hy * t));
}

// (v × a) >> 20 for v below 2^16, in parts that stay in 32 bits.
inline int32_t ScaleUniform(uint32_t v, int32_t a)
{
    // The direct product can pass 32 bits: 65535 × 131008 at the largest amount. Splitting v into
    // v >> 10 and its low ten bits avoids that. At amount 1 (a = 2047), v = 32768 gives 32 × 2047
    // >> 10 = 63.
    const uint32_t ua = uint32_t(a);
    return int32_t(((v >> 10) * ua + (((v & 1023) * ua) >> 10)) >> 10);
}

// (s × a) >> 22 with an arithmetic shift for |s| below 2^20, in parts that
// stay in 32 bits.
inline int32_t ScaleGaussian(int32_t s, int32_t a)
{
    // The split also holds below zero: s = -1 is -1 × 1024 + 1023, so the masked part is never
    // negative.
    return ((s >> 10) * a + ((s & 1023) * a >> 10)) >> 12;
}

} // namespace

SNoise MakeNoise(float amount, uint32_t seed, int gaussian, int monochrome)
{
    SNoise noise;
    // NaN would pass through std::clamp, so a non-finite amount, infinity included, becomes 0.
    const float clamped = std::isfinite(amount) ? std::clamp(amount, 0.0f, kMaxAmount) : 0.0f;
    noise.nA = int32_t(std::round(clamped * 2047.0f));
    // Amount 1 gives nA 2047 and nB 63, so uniform noise runs from -63 to 64.
    noise.nB = noise.nA >> 5;
    noise.nSeed = seed;
    noise.fGaussian = gaussian ? 1 : 0;
    noise.fMonochrome = monochrome ? 1 : 0;
    const uint32_t s = seed;
    noise.aUniform[0] = s * 0x41C618B1u + 0xB5DA80E9u;
    noise.aUniform[1] = s * 0x17774B6Au + 0x4380DF5Cu;
    noise.aUniform[2] = s * 0xED287E23u + 0x22485579u;
    for (uint32_t i = 0; i < uint32_t(kGaussianSamples); ++i) {
        const uint32_t si = (i * kStep + s) * kMix;
        noise.aGaussian[0][i] = (si + 0x41C618B1u) * (i + kGolden);
        noise.aGaussian[1][i] = (si + 0x1A3CB7E5u) * (i + 0x9E377A1Du);
        noise.aGaussian[2][i] = (si + 0xF2B35719u) * (i + 0x9E377A81u);
    }
    return noise;
}

void ChannelNoise(const SNoise& noise, uint32_t x, uint32_t y, int32_t out[3])
{
    const uint32_t hx = HashPosition(x), hy = HashPosition(y);
    const int channels = noise.fMonochrome ? 1 : 3;
    if (noise.fGaussian) {
        for (int c = 0; c < channels; ++c) {
            uint32_t sum = 0;
            for (int i = 0; i < kGaussianSamples; ++i)
                sum += Sample(hx, hy, noise.aGaussian[c][i]);
            // Sixteen folded samples sum to 0 to 1048560; subtracting 524287, close to the middle,
            // spreads the noise to both sides of 0.
            out[c] = ScaleGaussian(int32_t(sum) - 0x7FFFF, noise.nA);
        }
    } else if (noise.fMonochrome) {
        const uint32_t k = (noise.nSeed + x * kStep) * kMix + 0x41C618B1u;
        const uint32_t u = (x + kGolden) * k;
        out[0] = ScaleUniform(Fold((hy * u) ^ u), noise.nA) - noise.nB;
    } else {
        for (int c = 0; c < 3; ++c)
            out[c] = ScaleUniform(Sample(hx, hy, noise.aUniform[c]), noise.nA) - noise.nB;
    }
    if (noise.fMonochrome)
        out[1] = out[2] = out[0];
}

void NoiseRowScalar(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, int32_t x, int32_t y,
                    const SNoise& noise)
{
    for (int32_t i = 0; i < n; ++i) {
        // Copied before any write, because pDest may be pSource.
        const CPaintCell cell = pSource[i];
        if (cell.Alpha() == 0) {
            pDest[i] = cell;
            continue;
        }
        int32_t add[3];
        ChannelNoise(noise, uint32_t(x + i), uint32_t(y), add);
        uint32_t colour = cell.m_nColour & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            const int32_t v = int32_t((cell.m_nColour >> shift) & 0xFF) + add[c];
            // Clamping comes before the shift: 250 + 64 becomes 255 and cannot spill into the next
            // channel.
            colour |= uint32_t(std::clamp(v, 0, 255)) << shift;
        }
        pDest[i] = cell;
        pDest[i].m_nColour = colour;
    }
}

} // namespace NoiseRows
