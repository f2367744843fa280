#pragma once
// Fixtures shared by the run-length and the image blit tests.
#include <cstdint>
#include <random>

#include "raster/CImNav.h"
#include "raster/CImNav8.h"

namespace rletest {

// Rows of stretches of one value mixed with noise, so that both kinds of
// run occur and the run form pays.
template <class TNav, class FValue>
void FillRunsAndNoise(TNav& nav, uint32_t nSeed, FValue fnValue)
{
    std::mt19937 random(nSeed);
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        for (int32_t x = 0; x < nav.m_nWidth;) {
            const bool fRepeat = random() % 3 != 0;
            const int32_t n = int32_t(fRepeat ? 3 + random() % 12 : 1 + random() % 4);
            const uint32_t v = uint32_t(random());
            for (int32_t k = 0; k < n && x < nav.m_nWidth; ++k, ++x)
                nav.Row(y)[x] = fnValue(fRepeat ? v : uint32_t(random()));
        }
    }
}

// Opaque colours (so that every pixel round-trips exactly).
inline void FillPixels(CImage& image, uint32_t nSeed)
{
    CImNav nav(&image);
    FillRunsAndNoise(nav, nSeed, [](uint32_t v) { return CPixel(v | 0xFF000000u); });
}

// Bytes with a small range, so that equal neighbours are common.
inline void FillBytes(CImage8& image, uint32_t nSeed)
{
    CImNav8 nav(&image);
    FillRunsAndNoise(nav, nSeed, [](uint32_t v) { return uint8_t(v % 5 * 60); });
}

} // namespace rletest
