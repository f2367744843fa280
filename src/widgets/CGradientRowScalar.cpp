/*
 * Works out the geometry of angled and radial gradients and holds the plain per-pixel loops that
 * also finish the leftover pixels of the vector rows. AngledSteps and RadialSteps run once per
 * area, and their results feed the row functions. RadialRow checks the distances before it calls
 * Radial, which relies on that check. A change to the arithmetic of a Scalar function has to be
 * made in its vector twin as well.
 */
#include <algorithm>
#include <cmath>

#include "base/CPixel.h"
#include "base/gRound.h"
#include "widgets/CGradientRow.h"

namespace GradientRow {

namespace {

uint32_t Entry(const uint32_t* pTable, int32_t index)
{
    return pTable[std::clamp(index, 0, kLastIndex)];
}

// A step of the table per pixel: 0 when it is not finite (an empty area).
int32_t Step(float v)
{
    return std::isfinite(v) ? RoundToInt(v * 65535.0f * 4095.0f) : 0;
}

} // namespace

SAngled AngledSteps(float angle, int32_t w, int32_t h, uint32_t base)
{
    const float t = angle * 6.2831855f;
    const float s = std::sin(t), c = std::cos(t);
    // This is the extent of the area along the gradient direction, so the table is crossed once
    // from one extreme corner to the opposite one.
    const float len = std::fabs(float(w) * s) + std::fabs(float(h) * c);
    SAngled a;
    a.m_nDX = Step(-s / len);
    a.m_nDY = Step(c / len);
    // Half the area's steps are taken off base. At angle 0 and h = 100, m_nDY is 2683658, so the
    // start lies 134182900, or about 2047 entries, below base.
    a.m_nStart = base - uint32_t(int32_t(int64_t(h) * a.m_nDY / 2)) - uint32_t(int32_t(int64_t(w) * a.m_nDX / 2));
    return a;
}

void RadialRow(uint32_t* pOut, const uint32_t* pTable, int32_t x0, int32_t y, const SRadial& radial, int32_t n)
{
    constexpr int64_t kMaxDistance = 32767;
    const int64_t dy = int64_t(y) - radial.m_nCY, dx0 = int64_t(x0) - radial.m_nCX, dx1 = dx0 + n;
    // dx1 is one past the last pixel, so the test covers the whole row and the squares below fit
    // in 32 bits.
    if (std::max({std::llabs(dy), std::llabs(dx0), std::llabs(dx1)}) > kMaxDistance) {
        std::fill(pOut, pOut + n, pTable[kLastIndex]);
        return;
    }
    Radial(pOut, pTable, int32_t(dx0), int32_t(dy * dy), radial.m_rK, n);
}

SRadial RadialSteps(float cx, float cy, int32_t w, int32_t h)
{
    SRadial r;
    r.m_nCX = RoundToInt(cx * float(w));
    r.m_nCY = RoundToInt(cy * float(h));
    // The larger fraction on each axis leads to the farthest corner. For a 400 x 800 area with cx
    // = 0.25 and cy = 0.5 the reach is hypot(300, 400) = 500, so m_rK is 8.19.
    const float ex = float(w) * std::max(cx, 1 - cx), ey = float(h) * std::max(cy, 1 - cy);
    const float reach = std::sqrt(ex * ex + ey * ey);
    r.m_rK = reach > 0 ? 4095.0f / reach : 0.0f;
    return r;
}

void ScalarAngled(uint32_t* pOut, const uint32_t* pTable, int32_t acc, int32_t step, int32_t n)
{
    uint32_t a = uint32_t(acc);
    for (int32_t i = 0; i < n; ++i, a += uint32_t(step))
        pOut[i] = Entry(pTable, int32_t(a) >> 16);
}

void ScalarRadial(uint32_t* pOut, const uint32_t* pTable, int32_t x0, int32_t dy2, float k, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t dx = x0 + i;
        const float d = std::sqrt(float(dx * dx + dy2)) * k;
        pOut[i] = Entry(pTable, int32_t(d + 0.5f));
    }
}

uint32_t BlendOverPixel(uint32_t b, uint32_t g, uint32_t opacity)
{
    const uint32_t e = ((g >> 8) * (opacity + 1)) >> 24;
    if (e == 0)
        return b;
    if (e == 255)
        return g | 0xFF000000u;
    // The weight equals e up to 127 and e + 1 from 128 on: 127 stays 127, 128 becomes 129.
    const uint32_t w = (e * 0x40807Fu) >> 22;
    uint32_t r = b & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        r |= CPixel::Step(CPixel::ChannelAt(b, shift), CPixel::ChannelAt(g, shift), w) << shift;
    return r;
}

void ScalarBlendOver(uint32_t* pDest, const uint32_t* pGradient, uint32_t opacity, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pDest[i] = BlendOverPixel(pDest[i], pGradient[i], opacity);
}

} // namespace GradientRow
