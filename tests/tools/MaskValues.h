#pragma once
// Every value of a 16-bit mask, row by row, for comparing whole masks.
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include <cstdint>
#include <vector>

inline std::vector<uint16_t> AllMaskValues(CImage16* mask)
{
    CImNav16 nav(mask);
    std::vector<uint16_t> values;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        values.insert(values.end(), nav.Row(y), nav.Row(y) + nav.m_nWidth);
    return values;
}
