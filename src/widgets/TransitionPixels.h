#pragma once
#include <algorithm>
#include <cstdint>

#include "base/gCGeometry.h"
#include "raster/CImNav.h"
#include "widgets/WidgetRects.h"

// The pixel arithmetic the transition procedures share.
namespace TransitionPixels {

// v rounded half away from zero, held inside the int range.
inline int32_t Rnd(float v)
{
    return int32_t(std::clamp(v > 0 ? v + 0.5f : v - 0.5f, -2.0e9f, 2.0e9f));
}

// The colour kept, the alpha about A × m / 256 (m from 1 to 256).
inline uint32_t ScaleAlpha(uint32_t p, uint32_t m)
{
    return (((p >> 8) * m) & 0xFF000000u) | (p & 0xFFFFFFu);
}

// The weight of a tint by g of 255, 0 to 256.
inline uint32_t TintWeight(uint32_t g)
{
    return uint32_t((uint64_t(g) * 0x810101u) >> 23);
}

// Each of red, green and blue moved toward the edge colour's by the weight
// k of 256, rounded toward that colour; the alpha kept.
inline uint32_t TintBy(uint32_t p, uint32_t edge, uint32_t k)
{
    if (k == 0)
        return p;
    uint32_t out = p & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t c = int32_t((p >> shift) & 0xFF), e = int32_t((edge >> shift) & 0xFF);
        const int32_t d = int32_t((k * uint32_t(std::abs(e - c)) + 0x7F) >> 8);
        out |= uint32_t(e >= c ? c + d : c - d) << shift;
    }
    return out;
}

// Tinted by g of 255.
inline uint32_t Tint(uint32_t p, uint32_t edge, uint32_t g)
{
    return TintBy(p, edge, TintWeight(g));
}

// a moved toward b by the amount (0..255), as CPixel::AlphaMasked.
inline uint32_t Toward(uint32_t a, uint32_t b, uint32_t amount)
{
    CPixel p(a);
    p.AlphaMasked(amount, CPixel(b));
    return p.m_nValue;
}

// The pixel of a placed capture under image pixel (x, y), and whether it covers it.
inline bool Covered(const CImNav& nav, gCPoint offset, int32_t x, int32_t y, uint32_t& p)
{
    const int32_t cx = x - offset.x, cy = y - offset.y;
    if (!nav.m_fLocked || cx < 0 || cy < 0 || cx >= nav.m_nWidth || cy >= nav.m_nHeight)
        return false;
    p = nav.Row(cy)[cx].m_nValue;
    return true;
}

} // namespace TransitionPixels
