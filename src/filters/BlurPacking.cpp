/*
 * Packs two channels of a pixel into a 32-bit word, one pixel at a time. PackRow hands the pixels
 * left after its whole vectors to PackRowScalar, which calls PackWord and gathers the alphas seen.
 */
#include "filters/BlurPacking.h"

namespace BlurPacking {

namespace {

// v × alpha × 0x10202 >> 16: the product scaled from 255 × 255 to 16 bits;
// it stays below 2^32 for 8-bit values.
inline uint32_t Scaled(uint32_t v, uint32_t a)
{
    return v * a * 0x10202u;
}

} // namespace

uint32_t PackWord(uint32_t p, EPack pack)
{
    const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    switch (pack) {
    case EPack::kAlphaRed:
        return ((a * 257u) << 16) | (Scaled(r, a) >> 16);
    case EPack::kGreenBlue:
        return ((g * 257u) << 16) | (b * 257u);
    case EPack::kPremultipliedGreenBlue:
    default:
        // For 255 x 255 the product is 4294901250, whose high half is 65534, one less than 255 x
        // 257 gives.
        return (Scaled(g, a) & 0xFFFF0000u) | (Scaled(b, a) >> 16);
    }
}

SAlphaSeen PackRowScalar(const uint32_t* pPixels, uint32_t* pWords, int32_t n, EPack pack)
{
    SAlphaSeen seen;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t a = pPixels[i] >> 24;
        seen.fTransparent = seen.fTransparent || a < 255;
        seen.fVisible = seen.fVisible || a > 0;
        pWords[i] = PackWord(pPixels[i], pack);
    }
    return seen;
}

} // namespace BlurPacking
