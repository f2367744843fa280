// One glitter flake laid into the layer's cells: its coverage and height by
// shape, dry paint of the flake colour with full gloss and the current
// metallic value.
#include "brushes/BrushGeometry.h"
#include "brushes/CGlitterGun.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "raster/CImNav16.h"
#include "raster/CRandom.h"
#include "tools/CMaskTileCopy.h"
#include "tools/CPaperGrain.h"
#include <algorithm>
#include <cmath>

namespace {

// Paints one built flake pixel by pixel. PaintFlake skips masked pixels, turns the others into the
// flake's own axes (p, q) and gets a coverage and a target height from the shape: squares and
// discs follow the plane of the corner heights, beads and crinkled flakes rise as a dome. The cell
// then takes the colour by that coverage and its height moves toward the target. A failure returns
// at once and leaves the pixels already painted.
constexpr int32_t kBeadRim = 40;
constexpr int32_t kBeadBlend = 80;
constexpr int32_t kFullGloss = 255;

// a toward b by f of 256, rounded.
int32_t Lerp(int32_t a, int32_t b, int32_t f) { return a + (((b - a) * f + 127) >> 8); }

// The coverage along one flake axis: 0 beyond the edges, partial in the
// edge pixels.
float AxisCoverage(float v, float s)
{
    // With s 3, v -2.5 gives 0.5 and v 2.75 gives 0.25. The two edge ramps stay apart only while s
    // is at least 1; StrokeMain's smallest is 1.6.
    if (v <= -s || v >= s)
        return 0;
    if (v < 1 - s)
        return s + v;
    if (v > s - 1)
        return s - v;
    return 1;
}

// The 8-bit grain pixel under a canvas cell, without offset or scale.
int32_t RawGrain(const CPaperGrain& grain, int32_t x, int32_t y)
{
    if (!grain.HasPixels())
        return 0;
    const CPaperGrain::SView& v = grain.View();
    return grain.PixelRow(y % v.m_nHeight)[x % v.m_nWidth];
}

// The corner heights at the flake position (p, q), bilinearly.
int32_t PlaneHeight(const CGlitterGun::SFlake& flake, float p, float q)
{
    const auto& z = flake.aZ;
    // Maps -s..s onto 0..255: q = s / 2 gives 1.5 x 127.5, rounded to 191.
    const int32_t tq = std::clamp(RoundToInt((q / flake.s + 1) * 127.5f), 0, 255);
    const int32_t tp = std::clamp(RoundToInt((p / flake.s + 1) * 127.5f), 0, 255);
    return Lerp(Lerp(z[0], z[1], tq), Lerp(z[3], z[2], tq), tp);
}

// The rounded 8-bit step of v toward t by k of 256.
int32_t StepToward(int32_t v, int32_t t, int32_t k)
{
    return t < v ? v - (((v - t) * k + 127) >> 8) : v + (((t - v) * k + 127) >> 8);
}

CPaintCell* CellForWrite(CPaintCellMap& map, int32_t x, int32_t y)
{
    constexpr int32_t kEdge = CPaintCellMap::kTileSide - 1;
    auto* pTile = map.GetTile(map.SlotOf(x, y), 0);
    CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
    return pCells ? pCells + (y & kEdge) * CPaintCellMap::kTileSide + (x & kEdge) : nullptr;
}

// What one pixel of a flake lays: coverage 0..1 and the height it aims at.
struct SDeposit {
    float c = 0;
    int32_t h = 0;
    int32_t delta = 0; // beads: the dome above the flattened cell
    int32_t Hf = 0;
};

} // namespace

int CGlitterGun::PaintFlake(const SBurst& burst, const SFlake& flake)
{
    CPaintCellMap& map = *CellMapOf(burst.pNavs);
    const gCRect& box = flake.rcPixels;
    const float s = flake.s, a = flake.a, b = flake.b;
    const bool fBead = flake.nShape == kBead || flake.nShape == kCrinkled;
    const int32_t depth = burst.pNavs->m_nPaperDepth;
    const CImNav16* pMask = burst.pNavs->m_pMaskNav;
    int32_t base = 0;
    if (fBead) {
        const int32_t Hc = HeightAt(map, (box.left + box.right - 1) / 2, (box.top + box.bottom - 1) / 2);
        // The dome adds 15 s x s at its middle, so before the pixel's own grain comes off it tops
        // out 4 s x s above cell and grain: for s 2, 60 - 44 = 16.
        base = std::max(0, Hc + flake.nGrainMax - RoundToInt(11 * s * s));
    }
    // Works on a copy of the random state, so the noise does not use up the stroke's own draws.
    CRandom noise;
    noise.w0 = m_aRandom[0];
    noise.w1 = m_aRandom[1];
    const CPixel colour = flake.colour;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        for (int32_t x = box.left; x < box.right; ++x) {
            if (pMask) {
                const uint32_t open = CMaskTileCopy::Openness(CMaskTileCopy::MaskAt(*pMask, x, y));
                if (open < 255)
                    continue;
                // 65025 is 255 x 255, fully open. A partly masked pixel is reported to the mask
                // copy before its cell changes.
                if (open < 65025) {
                    if (const int err = burst.pMaskCopy->BeforeChange(x, y); err != kErrNone)
                        return err;
                }
            }
            float dx = float(x) - flake.ptCentre.x, dy = float(y) - flake.ptCentre.y;
            if (flake.nShape == kCrinkled) {
                const uint32_t row = uint32_t(y - burst.rcWork.top), column = uint32_t(x - burst.rcWork.left);
                // Wrapping arithmetic: the noise coordinates may pass 2^31.
                const uint32_t na =
                    noise.Cloud16(int32_t((flake.nR1 + row) * 200000u), int32_t((flake.nR2 + column) * 200000u));
                const uint32_t nb =
                    noise.Cloud16(int32_t((flake.nR2 + row) * 200000u), int32_t((flake.nR1 + column) * 200000u));
                // The shift bends the outline and the dome: noise 37786 moves the sampled point by
                // -1 pixel.
                dy += (32786.0f - float(na)) * 0.0002f;
                dx += (32786.0f - float(nb)) * 0.0002f;
            }
            // Reverses the turn in BuildFlake, which places corners at b q - a p across and b p +
            // a q down.
            const float q = b * dx + a * dy, p = b * dy - a * dx;
            const int32_t g8 = depth != 0 ? RawGrain(*burst.pGrain, x, y) : 0;
            SDeposit dep;
            if (flake.nShape == kSquare) {
                dep.c = AxisCoverage(p, s) * AxisCoverage(q, s);
                if (!(dep.c > 0))
                    continue;
                // The corner heights included the grain beneath them, so this pixel's own grain
                // comes off again.
                dep.h = std::max(0, PlaneHeight(flake, p, q) - ((g8 * depth) >> 8));
            } else {
                const float d2 = p * p + q * q;
                if (d2 >= s * s)
                    continue;
                dep.c = d2 < (s - 1) * (s - 1) ? 1.0f : std::clamp(s - std::sqrt(d2), 0.0f, 1.0f);
                const int32_t term = ((depth >= 0 ? g8 : 255 - g8) * depth) >> 8;
                dep.h = fBead ? std::max(0, RoundToInt((s * s - d2) * 15) + base - term)
                              : std::max(0, PlaneHeight(flake, p, q) - term);
            }
            // Fetched after the shape test, so pixels outside the flake cause no tile to be made.
            CPaintCell* pCell = CellForWrite(map, x, y);
            if (!pCell)
                return kErrOutOfMemory;
            const int32_t H = pCell->m_nHeight;
            if (fBead) {
                dep.Hf = H - std::min(H, kBeadRim);
                // Where the cell stands above the dome even after losing up to 40, the bead is
                // hidden and the cell stays as it is.
                if (dep.h < dep.Hf)
                    continue;
                dep.delta = dep.h - dep.Hf;
                // Just above the old surface the bead fades in: a rise of 20 keeps a quarter of
                // the coverage. Cells of height 40 or less take it in full.
                if (dep.Hf != 0 && dep.delta < kBeadBlend)
                    dep.c *= float(dep.delta) / kBeadBlend;
            }
            const uint32_t oldAlpha = pCell->Alpha();
            // A locked layer takes no paint where it has none.
            if (burst.fLocked && oldAlpha == 0)
                continue;
            const uint32_t a8 = uint32_t(RoundToInt(dep.c * 255));
            const uint32_t alpha = ((colour.m_nValue >> 8) * (a8 + 1)) >> 24;
            pCell->GammaAlphaBlend(CPixel((colour.m_nValue & 0xFFFFFFu) | (alpha << 24)), kFullGloss,
                                   burst.nMetallic, m_gtGammaTable);
            uint32_t w = a8;
            if (burst.fLocked) {
                // The blend may have changed the alpha, so a locked layer gets its old one back.
                // The height step shrinks with it: alpha 128 at full coverage gives w 128.
                pCell->m_nColour = (pCell->m_nColour & 0xFFFFFFu) | (oldAlpha << 24);
                w = (oldAlpha * (a8 + 1)) >> 8;
            }
            pCell->m_nGlossWet &= 0xFEu;
            // Stretches 0..255 to 0..256, so that full coverage reaches the target height exactly
            // after the shift by 8.
            const int32_t k = int32_t((w * 4227199u) >> 22);
            const int32_t height = fBead ? dep.Hf + ((k * dep.delta + 127) >> 8) : StepToward(H, dep.h, k);
            pCell->m_nHeight = uint16_t(std::clamp(height, 0, 65535));
        }
    }
    return kErrNone;
}
