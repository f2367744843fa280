#pragma once
#include <cstdint>

// A 24-bit pixel: blue, green, red in memory, the byte order of CPixel
// without its alpha byte. Rows of 24-bit images hold these packed.
struct CPixel24 {
    uint8_t m_nBlue = 0;
    uint8_t m_nGreen = 0;
    uint8_t m_nRed = 0;
};

static_assert(sizeof(CPixel24) == 3, "a 24-bit pixel is three packed bytes");
