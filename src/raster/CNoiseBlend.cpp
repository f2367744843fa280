/*
 * Most blends here compute a full-strength result from d and s, then let Mix move d towards it by
 * the weight. BlendAverage does its own weighting and BlendNone ignores the weight. BlendProc
 * turns a blend type into the function to call per pixel.
 */
#include <cstdlib>

#include "raster/CNoise.h"

// The blends of a remapped noise value s into a 16-bit pixel d with a
// weight w of 0..65536. Every sum stays below 2^32: d·(65536 − w) + t·w is
// at most 65535·65536.

namespace {

// Weight 0 keeps d and 65536 gives exactly t; 32768 takes 1000 and 3000 to 2000.
inline void Mix(uint16_t& d, uint32_t t, uint32_t w) { d = uint16_t((d * (65536 - w) + t * w) >> 16); }

inline uint32_t Distance(uint32_t d, uint32_t s) { return d > s ? d - s : s - d; }

}  // namespace

void CNoise::BlendReplace(uint16_t& d, uint32_t s, uint32_t w) { Mix(d, s, w); }

void CNoise::BlendAdd(uint16_t& d, uint32_t s, uint32_t w)
{
    const uint32_t t = s + d;
    Mix(d, t < 65535 ? t : 65535, w);
}

void CNoise::BlendSubtract(uint16_t& d, uint32_t s, uint32_t w) { Mix(d, d > s ? d - s : 0, w); }

void CNoise::BlendMultiply(uint16_t& d, uint32_t s, uint32_t w) { Mix(d, (s * d) >> 16, w); }

void CNoise::BlendDifference(uint16_t& d, uint32_t s, uint32_t w) { Mix(d, Distance(d, s), w); }

void CNoise::BlendSimilarity(uint16_t& d, uint32_t s, uint32_t w) { Mix(d, 65535 - Distance(d, s), w); }

void CNoise::BlendAverage(uint16_t& d, uint32_t s, uint32_t w)
{
    // Each product drops its fraction separately, so the result can be one below Mix's: d = s = 1
    // at weight 32768 gives 0.
    d = uint16_t(((d * (65536 - w)) >> 16) + ((((s + d) >> 1) * w) >> 16));
}

void CNoise::BlendLighten(uint16_t& d, uint32_t s, uint32_t w) { Mix(d, d > s ? d : s, w); }

void CNoise::BlendDarken(uint16_t& d, uint32_t s, uint32_t w) { Mix(d, d < s ? d : s, w); }

void CNoise::BlendProcedural(uint16_t& d, uint32_t s, uint32_t w)
{
    // Dark d multiplies, light d does the same on the complements. With s = 32768, d = 16384 stays
    // 16384 and 49152 becomes 49153.
    const uint32_t t = d < 32768 ? (s * d) >> 15 : 65535 ^ (((65535 ^ s) * (65535 ^ d)) >> 15);
    Mix(d, t, w);
}

void CNoise::BlendNone(uint16_t& d, uint32_t s, uint32_t) { d = uint16_t(s); }

CNoise::BlendFn CNoise::BlendProc(EBlendType eType)
{
    // Indexed by the enum's value, so the order must match EBlendType.
    static const BlendFn table[] = {BlendReplace,    BlendAdd,     BlendSubtract, BlendMultiply,
                                    BlendDifference, BlendSimilarity, BlendAverage, BlendLighten,
                                    BlendDarken,     BlendProcedural};
    const uint32_t n = uint32_t(eType);
    if (n < sizeof table / sizeof table[0])
        return table[n];
    if (eType == EBlendType::BlendSlope || eType == EBlendType::BlendRandomMask)
        return nullptr;
    return BlendNone;
}
