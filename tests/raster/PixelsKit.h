#pragma once
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <vector>

// A 32-bit image's pixels as plain words, row after row, for compact fixtures.
using Pixels = std::vector<uint32_t>;

inline void Fill(CImage& image, const Pixels& v) {
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(v[size_t(y * nav.m_nWidth + x)]);
}

inline Pixels Read(CImage& image) {
    CImNav nav(&image);
    Pixels v;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            v.push_back(nav.Row(y)[x].m_nValue);
    return v;
}
