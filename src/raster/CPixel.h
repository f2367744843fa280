#pragma once
#include <cstdint>

// One 32-bit pixel word 0xAARRGGBB. On the little-endian processors the
// system runs on, its bytes lie in memory as blue, green, red, alpha, and
// streams store it as one little-endian 32-bit word.
struct CPixel {
    uint32_t m_nValue = 0;
};

static_assert(sizeof(CPixel) == 4, "a pixel is one 32-bit word");
