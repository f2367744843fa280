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

// Runs shorter than this are laid cell by cell: setting up the rows' vectors
// would cost more than they save.
constexpr int32_t kLongRun = 8;

// A bell curve: 1 at x = 0, about 0.22 at 0.5 either way and 0.002 at 1.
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
    // The clamp comes before the cast, as a negative k would turn into a huge unsigned weight.
    const uint32_t alpha = Step(cell.Alpha(), a, uint32_t(std::clamp(k, 0, 256)));
    cell.m_nColour = WithAlpha(cell.Colour(), alpha).m_nValue;
}

} // namespace

// Shapes a single dab: two bell curves and noise give g, whose threshold trims the amount, while
// two cloud samples give the bristle relief. The height passed in is never read; the relief's
// replaces it.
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
        // Pulls v toward the middle, keeping 0, 0.5 and 1 in place, so the dab stays full nearer
        // its edges: v = 0.25 gives R = -0.375 and vv = 0.25 / 0.625 = 0.4.
        const float R = -0.75f * (1 - 2 * v);
        vv = v < 0.5f ? v / (R + 1) : (R - v) / (R - 1);
    }
    // A full load puts the threshold at 0.1 and an empty one at 0.4, so a brush short of paint
    // leaves a smaller dab.
    const float lo = 0.1f + 0.3f * (1 - s2);
    float g = std::min(1.0f, 0.5f * D + nd) * lo + Gauss(u - 0.5f) * Gauss(vv - 0.5f) - 0.2f;
    // A local generator started from the brush's own word gives the same relief in every band and
    // leaves the brush unchanged.
    CRandom random;
    random.w0 = m_aRandom[0];
    int32_t c1 = int32_t(random.SCloud16(Round(1.5f * u * B * width), Round(4 * B * v * width)) & 0xFFFF);
    const int32_t c2 = int32_t(random.SCloud16(Round(5 * u * B * width), Round(10 * B * v * width)) & 0xFFFF);
    if (m_rBristleTexture > 0.5f) {
        const int32_t t = Round(2 * (m_rBristleTexture - 0.5f) * 65535);
        // The product of two 16-bit values can pass 32 bits, hence the 64-bit step. As the texture
        // goes from 0.5 to 1, c1 moves from its own value to nearly c2.
        const int32_t step = int32_t((int64_t(std::abs(c2 - c1)) * t + 32767) >> 16);
        c1 += c2 < c1 ? -step : step;
    }
    // Folds c1 into a ridge: 0 at both ends of its range, 16384 at 32768.
    const int32_t rho = (32768 - std::abs(c1 - 32768)) >> 1;
    // Thins the paint along the ridges: at texture 0.75 and rho 16384 the excess over lo is
    // halved, and at texture 1 it is gone.
    if (m_rBristleTexture > 0.5f && g > lo)
        g += (lo - g) * (m_rBristleTexture - 0.5f) * float(rho) / 8192;
    // Ridges count only above rho 4096, where the square shifted down is 512; the top gives 8192 -
    // 512 = 7680 before the weights.
    const float F = W * s2 * float(std::max(0, ((rho * rho) >> 15) - 512)) + 60 - float(c2) / 256;
    // Where the relief falls below zero the amount drops too: F = -50 takes 0.5 off it.
    if (F < 0)
        amount = std::max(0.0f, amount + F / 100);
    height = uint32_t(std::max(0, Round(F)));
    return Threshold(g, lo, lo + 0.23f, amount);
}

// The height is both input and output: only a single dab changes it, so callers must fill it with
// the head's height first.
float COilPaintNew::RaggedAmount(float u, float v, float width, float amount, uint32_t& height) const
{
    switch (m_nSegmentKind) {
    case kSegMain: return amount;
    case kSegSingleDab: return DabAmount(u, v, width, amount, height);
    default: break;
    }
    // Delta is the distance from the solid end of the segment. At 0 the bell alone passes 0.73 and
    // the amount is full; at 1 even the strongest noise stays under 0.5 and nothing is laid.
    const float delta = m_nSegmentKind == kSegStart || m_nSegmentKind == kSegCornerSecond ? 1 - u : u;
    const float ns = float(Noise(Round(40 * u) + int32_t(m_nSmoothNoiseX), Round(3 * m_rBristleScale * v * width))) / 65535;
    return Threshold(0.475f * ns + Gauss(delta), 0.5f, 0.73f, amount);
}

float COilPaintNew::HeadAcross(float u, float v) const
{
    float vpos = m_fReversed ? 1 - v : v;
    if (m_nSegmentKind == kSegSingleDab) {
        // Scatters a dab's cells by up to a sixteenth of the head's width either way; the clamp
        // below keeps them on the head.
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
    // Only the head lookup takes the mirrored or scattered place; the ragged edge goes by the
    // plain v.
    GetToolHeadCell(hc, amount, u, HeadAcross(u, v), width);
    LayPaint(cell, hc, amount, paper, u, v, width, coverage);
}

void COilPaintNew::PutToSurfaceRun(const CSegmentRaster::SCellRun& run)
{
    const SOilRow row = RowValues();
    headrun::PaintRun(
        *this, run, true, [this](float u, float v) { return HeadAcross(u, v); },
        [&](int32_t first, int32_t n, const CPaintCell* pHead, const float* pProfile) {
            if (n < kLongRun) {
                for (int32_t k = first; k < first + n; ++k)
                    LayPaint(run.pCells[k], pHead[k - first], pProfile[k - first], run.pPaper[k], run.pAlong[k],
                             run.pAcross[k], run.pWidth[k], run.pCoverage[k]);
                return;
            }
            // These rows hold one chunk, so n must not exceed kChunk. They count from 0, as pHead
            // and pProfile do, while the run's rows count from first.
            float aAmount[headrun::kChunk];
            uint32_t aHeight[headrun::kChunk], aNewHeight[headrun::kChunk];
            int32_t aAlpha[headrun::kChunk], aN[headrun::kChunk];
            CPixel aMixed[headrun::kChunk], aPaint[headrun::kChunk];
            for (int32_t i = 0; i < n; ++i) {
                const int32_t k = first + i;
                aHeight[i] = pHead[i].m_nHeight;
                aAmount[i] = RaggedAmount(run.pAlong[k], run.pAcross[k], run.pWidth[k], pProfile[i], aHeight[i]);
            }
            CPaintCell* pCells = run.pCells + first;
            const SOilCells cells{pCells,  run.pAlong + first,     aAmount,           pHead,
                                  aHeight, run.pCoverage + first, run.pPaper + first};
            // The marks need the cells' old height and wetness, so they are all worked out before
            // LayMark changes any cell.
            OilMarkRow(row, cells, n, SOilMarks{aAlpha, aNewHeight, aN});
            for (int32_t i = 0; i < n; ++i) {
                LayMark(pCells[i], pHead[i], aAmount[i], run.pCoverage[first + i], SOilMark{aAlpha[i], aNewHeight[i], aN[i]});
                // Read after LayMark, which may have stepped the alpha that the blend starts from.
                aMixed[i] = pCells[i].Colour();
                aPaint[i] = WithAlpha(pHead[i].Colour(), uint32_t(aAlpha[i]));
            }
            m_pProfile->BlendRow(aMixed, aPaint, n);
            for (int32_t i = 0; i < n; ++i)
                m_pProfile->SetBlended(pCells[i], aMixed[i], aPaint[i], pHead[i].Gloss(), pHead[i].m_nMetallic);
        });
}

SOilRow COilPaintNew::RowValues() const
{
    SOilRow row;
    row.W = 1 - 0.8f * std::min(1.0f, 2 * m_rSegThinning);
    row.body = 6 * m_rPaintBody * m_rPaintBody + 1;
    row.fDry = m_fDryPaint != 0;
    // OilMark ramps from the previous range at u = 0 to this one at u = 1, so the paper level
    // doesn't jump between segments.
    row.prevLo = uint32_t(m_aPrevPaperRange[0]);
    row.prevHi = uint32_t(m_aPrevPaperRange[1]);
    row.lo = uint32_t(m_aPaperRange[0]);
    row.hi = uint32_t(m_aPaperRange[1]);
    return row;
}

// The cell-by-cell counterpart of the long run's path, in the same order: ragged amount, mark,
// height and wetness, then colour.
void COilPaintNew::LayPaint(CPaintCell& cell, const CPaintCell& hc, float amount, int paper, float u, float v,
                            float width, uint32_t coverage) const
{
    uint32_t hh = hc.m_nHeight;
    amount = RaggedAmount(u, v, width, amount, hh);
    const SOilMark mark = OilMark(RowValues(), cell, u, amount, hc.Alpha(), hh, coverage, paper);
    LayMark(cell, hc, amount, coverage, mark);
    // A mark of alpha 0 skips the blend, yet LayMark has already set the cell's height and
    // wetness.
    if (mark.alpha != 0)
        m_pProfile->Blend(cell, WithAlpha(hc.Colour(), uint32_t(mark.alpha)), hc.Gloss(), hc.m_nMetallic);
}

void COilPaintNew::LayMark(CPaintCell& cell, const CPaintCell& hc, float amount, uint32_t coverage,
                           const SOilMark& mark) const
{
    const uint32_t ah = hc.Alpha();
    const float L = m_rSegThinning;
    // Set first, since the runny test below goes by the new height.
    cell.m_nHeight = uint16_t(mark.height);
    if (m_fDryPaint)
        cell.m_nGlossWet &= 0xFE;
    else if (mark.N >= 11)
        cell.m_nGlossWet |= 1;
    // Thinned paint runs where it leaves no height.
    const bool fRunny = cell.m_nHeight == 0 && L > 0.5f && !m_fDryPaint;
    // Up to N = 32 the step grows with N: at N = 16, thinning 1, amount 1 and coverage 256 it is
    // 64, half of what a thicker head gives.
    if (mark.N <= 32) {
        if (fRunny)
            StepAlpha(cell, ah, Round(float(mark.N) / 32 * amount * float(coverage) * (L - 0.5f)));
    } else if (fRunny) {
        // An empty cell takes the head's colour before its alpha rises, or its old hidden colour
        // would show.
        if (cell.Alpha() == 0)
            cell.m_nColour = WithAlpha(hc.Colour(), 0).m_nValue;
        StepAlpha(cell, ah, Round((L - 0.5f) * amount * float(coverage)));
    }
}
