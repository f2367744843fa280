/*
 * Turns a paper's settings into the integer values a row is composed from: pixel, material word
 * and grain heights. The paper alpha is worked out first, and the pixel, material and grain steps
 * all scale by it. Grain is sampled in 16.16 fixed point from a repeating tile and blended through
 * Lerp.
 */
#include "cells/CStackRows.h"

#include <cmath>

namespace StackRows {

int32_t Round(double r)
{
    return int32_t(std::lround(r));
}

int32_t PaperAlpha(const SRenderPaper& paper, bool fOpaque)
{
    return fOpaque ? 255 : std::clamp(Round(paper.m_rOpacity * 255.0), 0, 255);
}

CPixel PaperPixel(const SRenderPaper& paper, int32_t nPaperAlpha)
{
    // The + 1 lets paper alpha 255 keep the colour's alpha whole, while 0 still gives 0.
    const uint32_t nAlpha = (uint32_t(nPaperAlpha + 1) * paper.m_pxColour.Alpha()) >> 8;
    return CPixel((paper.m_pxColour.m_nValue & 0xFFFFFF) | nAlpha << 24);
}

uint32_t PaperMaterial(const SRenderPaper& paper, int32_t nPaperAlpha, bool fClearWet)
{
    const uint32_t nMetallic = uint32_t(std::clamp(Round(double(paper.m_rMetallic) * nPaperAlpha), 0, 255));
    uint32_t nGloss = uint32_t(Round(nPaperAlpha * 0.1));
    if (fClearWet)
        nGloss &= 0xFE;
    return nMetallic | nGloss << 16;
}

int32_t Lerp(int32_t a, int32_t b, int32_t f)
{
    // Each direction shifts a non-negative product, so rising and falling mirror each other; an
    // exact half stays at a.
    if (b >= a)
        return a + int32_t((int64_t(b - a) * f + 127) >> 8);
    return a - int32_t((int64_t(a - b) * f + 127) >> 8);
}

float EffectiveScale(float s)
{
    return s < 0.5f ? 2 * s * s + 0.5f : 4 * (s * s - 0.25f) + 1;
}

namespace {

// n modulo m, never negative.
int64_t Wrap(int64_t n, int64_t m)
{
    const int64_t r = n % m;
    return r < 0 ? r + m : r;
}

} // namespace

void GrainRow(const SRenderPaper& paper, int32_t nWidth, int32_t nHeight, int32_t y, int32_t x0, int32_t x1,
              int32_t nPaperAlpha, int32_t* pGrain)
{
    const int32_t gw = paper.m_nGrainWidth;
    const int32_t gh = paper.m_nGrainHeight;
    // Without usable grain the caller's heights stay as they are.
    if (!paper.m_pGrain || gw < 1 || gh < 1 || paper.m_nGrainRowBytes < gw)
        return;
    // Grain pixels per canvas pixel in 16.16: a magnification of 4 steps by 16384.
    const int64_t nStep = std::max<int64_t>(Round(65536.0 / EffectiveScale(paper.m_rGrainScale)), 1);
    const int64_t gx = Round((gw - nWidth) * 0.5 - paper.m_rGrainOffsetX);
    const int64_t gy = Round((gh - nHeight) * 0.5 - paper.m_rGrainOffsetY);
    const int64_t fy = Wrap((gy + y) * nStep, int64_t(gh) << 16);
    const int32_t y0 = int32_t(fy >> 16);
    // The last row blends into the first, so the repeat shows no seam.
    const int32_t y1 = y0 == gh - 1 ? 0 : y0 + 1;
    const int32_t fy8 = int32_t((fy >> 8) & 255);
    const uint8_t* pRow0 = paper.m_pGrain + int64_t(y0) * paper.m_nGrainRowBytes;
    const uint8_t* pRow1 = paper.m_pGrain + int64_t(y1) * paper.m_nGrainRowBytes;
    const int32_t k = Round(paper.m_rGrainStrength * 512.0);
    // Alpha 255 gives 256, which replaces the old height entirely.
    const int32_t nWeight = int32_t((uint32_t(nPaperAlpha) * 0x40807Fu) >> 22);
    const int64_t nSpan = int64_t(gw) << 16;
    int64_t fx = Wrap((gx + x0) * nStep, nSpan);
    for (int32_t x = x0; x <= x1; ++x) {
        const int32_t xa = int32_t(fx >> 16);
        const int32_t xb = xa == gw - 1 ? 0 : xa + 1;
        const int32_t fx8 = int32_t((fx >> 8) & 255);
        const int32_t nTop = Lerp(pRow0[xa], pRow0[xb], fx8);
        const int32_t nBottom = Lerp(pRow1[xa], pRow1[xb], fx8);
        const int32_t v = Lerp(nTop, nBottom, fy8);
        // A negative strength inverts the grain yet keeps heights non-negative: at k = -512, v =
        // 255 gives 0 and v = 0 gives 130560.
        const int32_t nGrain = k >= 0 ? v * k : (v - 255) * k;
        pGrain[x] = Lerp(pGrain[x], nGrain, nWeight);
        fx = (fx + nStep) % nSpan;
    }
}

} // namespace StackRows
