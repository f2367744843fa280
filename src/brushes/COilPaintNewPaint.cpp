// Laying the oil brush's paint into one cell; runs on worker bands and only
// reads the brush, its head and its profile.
#include "brushes/COilPaintNew.h"
#include "cells/CPaintCell.h"
#include "raster/CRandom.h"
#include "tools/HeadRun.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;

namespace {

float Gauss(float x) { return std::exp(-0.5f * (3.5f * x) * (3.5f * x)); }

// The amount through a ragged threshold: none below lo, all from hi.
float Threshold(float g, float lo, float hi, float amount)
{
    if (g <= lo)
        return 0;
    return g < hi ? amount * (g - lo) / (hi - lo) : amount;
}

// The cell's alpha one rounded step toward a by k.
void StepAlpha(CPaintCell& cell, uint32_t a, int32_t k)
{
    const uint32_t alpha = Step(cell.Alpha(), a, uint32_t(std::clamp(k, 0, 256)));
    cell.m_nColour = WithAlpha(cell.Colour(), alpha).m_nValue;
}

} // namespace

float COilPaintNew::DabAmount(float u, float v, float width, float amount, uint32_t& height) const
{
    const float D = std::min(1.0f, 2 * m_rSegThinning);
    const float W = 1 - 0.8f * D;
    const float s2 = m_rPaintLoad * m_rPaintLoad;
    const float B = m_rBristleScale;
    const float nd = float(Noise(Round((0.8f * width + 40) * u) + int32_t(m_nSmoothNoiseX),
                                 Round((2 - 1.5f * D * s2) * B * v * width))) / 65535;
    float vv = v;
    if (m_fFullSizeStart) {
        const float R = -0.75f * (1 - 2 * v);
        vv = v < 0.5f ? v / (R + 1) : (R - v) / (R - 1);
    }
    const float lo = 0.1f + 0.3f * (1 - s2);
    float g = std::min(1.0f, 0.5f * D + nd) * lo + Gauss(u - 0.5f) * Gauss(vv - 0.5f) - 0.2f;
    CRandom random;
    random.w0 = m_aRandom[0];
    int32_t c1 = int32_t(random.SCloud16(Round(1.5f * u * B * width), Round(4 * B * v * width)) & 0xFFFF);
    const int32_t c2 = int32_t(random.SCloud16(Round(5 * u * B * width), Round(10 * B * v * width)) & 0xFFFF);
    if (m_rBristleTexture > 0.5f) {
        const int32_t t = Round(2 * (m_rBristleTexture - 0.5f) * 65535);
        const int32_t step = int32_t((int64_t(std::abs(c2 - c1)) * t + 32767) >> 16);
        c1 += c2 < c1 ? -step : step;
    }
    const int32_t rho = (32768 - std::abs(c1 - 32768)) >> 1;
    if (m_rBristleTexture > 0.5f && g > lo)
        g += (lo - g) * (m_rBristleTexture - 0.5f) * float(rho) / 8192;
    const float F = W * s2 * float(std::max(0, ((rho * rho) >> 15) - 512)) + 60 - float(c2) / 256;
    if (F < 0)
        amount = std::max(0.0f, amount + F / 100);
    height = uint32_t(std::max(0, Round(F)));
    return Threshold(g, lo, lo + 0.23f, amount);
}

float COilPaintNew::RaggedAmount(float u, float v, float width, float amount, uint32_t& height) const
{
    switch (m_nSegmentKind) {
    case kSegMain: return amount;
    case kSegSingleDab: return DabAmount(u, v, width, amount, height);
    default: break;
    }
    const float delta = m_nSegmentKind == kSegStart || m_nSegmentKind == kSegCornerSecond ? 1 - u : u;
    const float ns = float(Noise(Round(40 * u) + int32_t(m_nSmoothNoiseX), Round(3 * m_rBristleScale * v * width))) / 65535;
    return Threshold(0.475f * ns + Gauss(delta), 0.5f, 0.73f, amount);
}

float COilPaintNew::HeadAcross(float u, float v) const
{
    float vpos = m_fReversed ? 1 - v : v;
    if (m_nSegmentKind == kSegSingleDab) {
        const float jitter = float(int32_t(Noise(Round(500000 * u) + int32_t(m_nSmoothNoiseX), Round(1000000 * v))) - 32768);
        vpos = std::clamp(vpos + jitter / 524287, 0.0f, 1.0f);
    }
    return vpos;
}

void COilPaintNew::PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage)
{
    // Along the segment u, across the head v.
    const float u = vu.x, v = vu.y;
    CPaintCell hc;
    float amount = 0;
    GetToolHeadCell(hc, amount, u, HeadAcross(u, v), width);
    LayPaint(cell, hc, amount, paper, u, v, width, coverage);
}

void COilPaintNew::PutToSurfaceRun(const CSegmentRaster::SCellRun& run)
{
    headrun::PaintRun(
        *this, run, true, [this](float u, float v) { return HeadAcross(u, v); },
        [&](int32_t k, const CPaintCell& hc, float amount) {
            LayPaint(run.pCells[k], hc, amount, run.pPaper[k], run.pAlong[k], run.pAcross[k], run.pWidth[k],
                     run.pCoverage[k]);
        });
}

void COilPaintNew::LayPaint(CPaintCell& cell, const CPaintCell& hc, float amount, int paper, float u, float v,
                            float width, uint32_t coverage) const
{
    const uint32_t ah = hc.Alpha();
    uint32_t hh = hc.m_nHeight;
    amount = RaggedAmount(u, v, width, amount, hh);
    const float L = m_rSegThinning;
    const float W = 1 - 0.8f * std::min(1.0f, 2 * L);
    int32_t alpha = Round(float(ah) * float(coverage) * amount) >> 8;
    const int32_t wetw = cell.Wet() && !m_fDryPaint ? 256 : 0;
    const uint32_t t = uint32_t(Round((3 - 2 * u) * u * u * 256));
    const int32_t gHi = int32_t(Step(uint32_t(m_aPrevPaperRange[1]), uint32_t(m_aPaperRange[1]), t));
    const int32_t gLo = int32_t(Step(uint32_t(m_aPrevPaperRange[0]), uint32_t(m_aPaperRange[0]), t));
    const int32_t gr = std::clamp(paper, std::min(gLo, gHi), std::max(gLo, gHi));
    const int32_t K = cell.m_nHeight;
    const int32_t base = gr + (((256 - wetw) * K) >> 9);
    const int32_t N = Round(float(hh) * W);
    const int32_t T = Round((6 * m_rPaintBody * m_rPaintBody + 1) * float((alpha * N) / 1900)) & 0xFFFF;
    const int64_t target = std::clamp<int64_t>(K + ((int64_t(alpha + 1) * (gLo + T - ((wetw * K) >> 8) - base)) >> 8), 0, 65535);
    const int64_t k16 = Round(65535 * amount);
    const int64_t move = (std::abs(target - K) * k16 + 32767) >> 16;
    cell.m_nHeight = uint16_t(target < K ? K - move : K + move);
    if (m_fDryPaint)
        cell.m_nGlossWet &= 0xFE;
    else if (N >= 11)
        cell.m_nGlossWet |= 1;
    const bool fRunny = cell.m_nHeight == 0 && L > 0.5f && !m_fDryPaint;
    if (N <= 32) {
        const float s = float(N) / 32;
        const float a2 = (256 - float(alpha)) * s + float(alpha);
        const float ratio = float(base - gLo) / float(std::max(1, std::max(base, gHi) - gLo));
        alpha = Round(((1 - s) * ratio * a2 + s * a2) * float(alpha)) >> 8;
        if (fRunny)
            StepAlpha(cell, ah, Round(s * amount * float(coverage) * (L - 0.5f)));
    } else if (fRunny) {
        if (cell.Alpha() == 0)
            cell.m_nColour = WithAlpha(hc.Colour(), 0).m_nValue;
        StepAlpha(cell, ah, Round((L - 0.5f) * amount * float(coverage)));
    }
    alpha = std::clamp(alpha, 0, 255);
    if (alpha != 0)
        m_pProfile->Blend(cell, WithAlpha(hc.Colour(), uint32_t(alpha)), hc.Gloss(), hc.m_nMetallic);
}
