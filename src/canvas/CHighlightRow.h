#pragma once
#include "base/CPixel.h"
#include <cstdint>

// The highlight's halo over one row of the view: a soft ring of the colour
// around a clear circle. Inside the circle and beyond the falloff band the
// halo is absent; within a pixel of the circle it rises with the distance
// (an anti-aliased edge); further out it follows the Gaussian table, which
// falls from 1 at the circle to about 0 at the band's outer edge.
struct SHaloRow {
    static constexpr int32_t kGaussEntries = 10000;

    float m_rCentreX = 0;      // view pixels
    float m_rCentreY = 0;
    float m_rRadius = 0;       // view pixels
    float m_rFalloff = 0;      // the band's width, view pixels
    float m_rStrength = 0;     // opacity x 256
    uint32_t m_nColour = 0;    // its alpha scales the halo
    const float* m_pGauss = nullptr; // kGaussEntries weights; null: only the edge is drawn
};

// The halo's pixels for row y, columns x0 .. x0 + n - 1: the halo colour with
// the halo's alpha there (0 where the view is left alone), ready to blend
// into the view with CPixel::BlendRow.
void HaloRow(const SHaloRow& halo, int32_t y, int32_t x0, int32_t n, CPixel* out);
// The same a pixel at a time: the reference the vector form equals bit for bit.
void HaloRowScalar(const SHaloRow& halo, int32_t y, int32_t x0, int32_t n, CPixel* out);
