#pragma once
#include <cstdint>

// Five-component CMYK pixels: cyan, magenta, yellow, black and alpha. The
// system only stores and copies them as whole units; nothing reads the
// components one by one.

struct CPixelCMYK {
    uint8_t m_aComponent[5] = {};
};

struct CPixelCMYK80 {
    uint16_t m_aComponent[5] = {};
};

static_assert(sizeof(CPixelCMYK) == 5, "a CMYK pixel is five packed bytes");
static_assert(sizeof(CPixelCMYK80) == 10, "an 80-bit CMYK pixel is five packed 16-bit values");
