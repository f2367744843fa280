/*
 * Computes a button face pixel by pixel. For each pixel inside the rim, Make takes marble noise at
 * the pixel's window position, has Lighten brighten the button colour by it, and scales the alpha
 * by what CornerCoverage leaves. The image is cleared first and the loops skip its outermost
 * pixels, which is what keeps the rim transparent.
 */
#include "ui/CShinyButtonFace.h"

#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRandom.h"
#include <algorithm>
#include <cmath>

namespace {

// Marble noise is spread more along y than along x, so the grain runs in streaks.
constexpr int32_t kNoiseStepX = 60000, kNoiseStepY = 140000, kNoiseDivisor = 400;

} // namespace

CPixel CShinyButtonFace::Lighten(CPixel colour, uint32_t v)
{
    v &= 0xFFu;
    if (v == 0)
        return colour;
    if (v == 0xFFu)
        return CPixel(0xFFFFFFFFu);
    if ((colour.m_nValue & 0xFFFFFFu) == 0xFFFFFFu)
        return colour;
    // Rescales v so that a shift by 8 can stand in for a division by 255: v = 128 gives w = 129,
    // and a channel of 100 becomes 100 + ((155 * 129 + 127) >> 8) = 178. The product fits in 32
    // bits for every v up to 254.
    const uint32_t w = (v * 4227199u) >> 22;
    uint32_t out = colour.m_nValue & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (colour.m_nValue >> shift) & 0xFFu;
        out |= (c + (((255u - c) * w + 127u) >> 8)) << shift;
    }
    return CPixel(out);
}

int32_t CShinyButtonFace::CornerCoverage(int32_t j, int32_t i, int32_t w, int32_t h, float radius)
{
    const double r = radius;
    const int32_t m = RoundHalfAway(0.6 + r);
    const bool top = i <= m + 1, bottom = i >= h - m - 1, left = j <= m + 1, right = !left && j >= w - m - 1;
    if ((!top && !bottom) || (!left && !right))
        return 256;
    // a and b are the distances from the corner circle's centre toward the edges. With radius 4,
    // pixel (1, 1) has a = b = 4, and 32 exceeds 25, so it is cleared; pixel (2, 2) has a = b = 3,
    // about 0.243 beyond the radius, and keeps 256 - 62 = 194.
    const double a = left ? 1 + r - j : r - (w - 2) + j;
    const double b = top ? 1 + r - i : r - (h - 2) + i;
    if (a <= 0 || b <= 0 || (right && a >= 1 + r) || (!top && b >= 1 + r))
        return 256;
    const double d2 = a * a + b * b;
    if (d2 > (1 + r) * (1 + r))
        return 0;
    if (d2 < r * r)
        return 256;
    const int32_t e = std::clamp(RoundHalfAway((std::sqrt(d2) - r) * 255.0), 0, 255);
    return 256 - e;
}

std::unique_ptr<CImage> CShinyButtonFace::Make(const gCRect& rect, float radius, CPixel colour)
{
    const int32_t w = rect.right - rect.left + 2, h = rect.bottom - rect.top + 2;
    auto face = std::make_unique<CImage>(w, h);
    if (!face->IsValid() || w < 3 || h < 3)
        return nullptr;
    face->Zero();
    CImNav nav(face.get());
    if (!nav.m_fLocked)
        return nullptr;
    const CRandom noise{};
    for (int32_t i = 1; i < h - 1; ++i) {
        CPixel* row = nav.Row(i);
        for (int32_t j = 1; j < w - 1; ++j) {
            // The division can leave more than 255; Lighten uses just the low byte, so the
            // brightness wraps around.
            const uint32_t n = noise.SSMarble((rect.left + j) * kNoiseStepX, (rect.top + i) * kNoiseStepY) /
                               kNoiseDivisor;
            const CPixel lit = Lighten(colour, n);
            const auto coverage = uint32_t(CornerCoverage(j, i, w, h, radius));
            // Full coverage is 256, not 255, so the shift returns the colour's own alpha
            // unchanged.
            const uint32_t alpha = coverage == 0 ? 0 : (lit.Alpha() * coverage) >> 8;
            row[j] = coverage == 0 ? CPixel(0) : CPixel((lit.m_nValue & 0xFFFFFFu) | (alpha << 24));
        }
    }
    return face;
}
