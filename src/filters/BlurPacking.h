#pragma once
#include <cstdint>

// The blur adjustment carries two 16-bit values in every 32-bit word of its
// working image: the rendered layer's channels packed for the blur and
// unpacked after it. Each packing has a plain form (the reference) and a
// vector form that gives the same words bit for bit.
namespace BlurPacking {

enum class EPack : int {
    // high half alpha × 257, low half red × alpha scaled to 16 bits
    kAlphaRed = 0,
    // high half green × 257, low half blue × 257 (opaque areas)
    kGreenBlue = 1,
    // green × alpha scaled to 16 bits in the high half (its low bits
    // cleared), blue × alpha scaled to 16 bits in the low half
    kPremultipliedGreenBlue = 2,
};

// What a row's alphas were: any below 255, any above 0.
struct SAlphaSeen {
    bool fTransparent = false;
    bool fVisible = false;
};

// One row of n pixels (0xAARRGGBB) packed into n words.
SAlphaSeen PackRow(const uint32_t* pPixels, uint32_t* pWords, int32_t n, EPack pack);
SAlphaSeen PackRowScalar(const uint32_t* pPixels, uint32_t* pWords, int32_t n, EPack pack);

// One packed word of a pixel (the reference of both forms).
uint32_t PackWord(uint32_t pixel, EPack pack);

} // namespace BlurPacking
