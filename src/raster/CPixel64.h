#pragma once
#include <cstdint>

// A pixel with 16 bits per channel: one word 0xAAAARRRRGGGGBBBB (alpha in
// bits 48..63, red 32..47, green 16..31, blue 0..15), alpha not
// premultiplied. An 8-bit value v stands as v * 257 here (0xFF -> 0xFFFF).
struct CPixel64 {
    uint64_t m_nValue = 0;
};

static_assert(sizeof(CPixel64) == 8, "a 64-bit pixel is one 64-bit word");
