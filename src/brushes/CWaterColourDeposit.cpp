// The watercolour's deposition: the well's paint laid onto the canvas where
// the dab's water reaches, with a soft rim, a darkened edge and the paper
// grain eating into the edge; in transit mode the same shape as coverage.
#include "brushes/CWaterColour.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CSmudgeCells.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "tools/CPaperGrain.h"

using mixmath::Round;

namespace {

// What the thinning makes of the deposit: base opacity, edge width and
// edge darkening.
struct SThinning {
    float rBase, rEdgeWidth, rDarken;
    // Both halves meet at w of 0.5 with opacity 0.6, edge width 0.35 and darkening 0.5. Towards 0,
    // opacity and width rise to 1 and 0.5; towards 1, opacity and darkening fall to 0.
    explicit SThinning(float w53)
    {
        const float w = std::clamp(w53, 0.0f, 1.0f);
        if (w < 0.5f) {
            const float f = 1 - 2 * w;
            rBase = 0.4f * f + 0.6f;
            rEdgeWidth = 0.15f * f + 0.35f;
            rDarken = 0.5f;
        } else {
            const float f = 2 - 2 * w;
            rBase = 0.6f * f;
            rEdgeWidth = 0.35f;
            rDarken = 0.5f * f;
        }
    }
};

// c is the water left after grain, above 0.5 as the caller ensures; e lies in 0..1, which keeps h
// at 0.06 or more and the divisions defined. Strength and darkening climb together up to T, then
// darkening alone fades over the edge width; beyond it the defaults stand, full strength and no
// darkening. With e of 1, T is 0.56, so c of 0.53 gives half strength and half of th.rDarken.
CWaterColour::SShape EdgeProfile(float c, float e, const SThinning& th)
{
    CWaterColour::SShape s;
    s.e = e;
    const float h = (0.5f - 0.38f * e) * 0.5f, T = 0.5f + h;
    if (c < T) {
        s.a = (c - 0.5f) / h;
        s.rDarken = th.rDarken * s.a;
    } else if (c < T + (1 - T) * th.rEdgeWidth) {
        s.rDarken = th.rDarken - th.rDarken * (c - T) / ((1 - T) * th.rEdgeWidth);
    }
    return s;
}

// Null when the tile or its values cannot be had, which DepositTransit reports as kErrOutOfMemory.
// The masks keep the position within the tile.
uint16_t* TransitAt(CPaintCellMap& map, int32_t x, int32_t y)
{
    CTransitTile* pTile = map.GetTransitTile(map.SlotOf(x, y), 0);
    uint16_t* pValues = pTile ? pTile->Values() : nullptr;
    constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;
    return pValues ? pValues + ((y & kMask) << CPaintCellMap::kTileShift) + (x & kMask) : nullptr;
}

} // namespace

void CWaterColour::DiffuseBlob(SBlobThreadData& job)
{
    const SDab& D = m_Dab;
    const CSmudgeCells& cells = *m_pCells;
    CPaintCellMap& map = *CellMapOf(job.pNavs);
    const SThinning th(m_rSegThinning);
    const CPaperGrain grain = CPaperGrain::Of(*job.pNavs, map);
    const int32_t nDepth = job.pNavs->m_nPaperDepth;
    const int32_t nGrainLo = D.aGrain[0], nGrainSpan = D.aGrain[1] - D.aGrain[0];
    const float r2 = D.r * D.r, ri2 = D.ri * D.ri;
    const int32_t nFirst = job.rcDab.top + job.nFirstRow, nEnd = nFirst + job.nRowCount;
    CSmudgeCells::CRanges ranges(cells, nFirst, nEnd);
    for (int32_t y = nFirst; y < nEnd; ++y) {
        const float dy = float(y) - D.cy;
        const int32_t fy = nGrainSpan > 0 ? grain.PositionY(y) : 0;
        for (int32_t x = job.rcDab.left; x < job.rcDab.right; ++x) {
            const float dx = float(x) - D.cx, d2 = dx * dx + dy * dy;
            if (d2 >= r2)
                continue;
            int nError = kErrNone;
            CPaintCell* pCell = cells.Writable(x, y, nError);
            if (!pCell) {
                // No cell and no error means this pixel is passed over; an error ends the band,
                // and RunBlobPass returns it.
                if (nError == kErrNone)
                    continue;
                job.nResult = nError;
                ranges.Flush();
                return;
            }
            float c = 1;
            if (!m_fPlainDab) {
                int32_t g = 0;
                if (nGrainSpan > 0) {
                    const uint32_t v = grain.Sample(grain.PositionX(x), fy);
                    // Grain counts from the lowest value measured under this dab, so with a range
                    // of 100 to 400 a value of 250 costs 150 of the water.
                    g = std::clamp(CPaperGrain::Value(v, nDepth) - nGrainLo, 0, nGrainSpan);
                }
                const int32_t d = int32_t((MapAt(x, y) * D.k) >> 16);
                if (d == 0 || d - g <= 0)
                    continue;
                c = float(d - g) / 65535.0f;
                // Too little water leaves no paint, and stopping here keeps EdgeProfile's strength
                // above 0.
                if (c <= 0.5f)
                    continue;
            }
            // Full strength out to the inner radius, half of r, then straight down to 0 at r: with
            // r of 20, a pixel 15 out gets 0.5.
            const float e = d2 <= ri2 ? 1.0f : 1.0f - std::min(1.0f, 2 * (std::sqrt(d2) - D.ri) / D.r);
            const CWaterColour::SShape s = EdgeProfile(c, e, th);
            int err = kErrNone;
            const bool fChanged = m_fTransit ? DepositTransit(map, x, y, s, th.rBase, err) : DepositCell(*pCell, x, y, s);
            if (err != kErrNone) {
                job.nResult = err;
                ranges.Flush();
                return;
            }
            if (fChanged)
                ranges.Mark(x, y);
        }
    }
    ranges.Flush();
}

// The well's paint at the pixel laid over the cell by the square of the
// deposit's strength, left alone when it would change nothing.
bool CWaterColour::DepositCell(CPaintCell& cell, int32_t x, int32_t y, const CWaterColour::SShape& s) const
{
    const CPixel P = WellColourAt(x, y);
    const uint32_t PA = P.m_nValue >> 24;
    const float e2 = s.e * s.e;
    const int32_t na = Round(s.a * float(PA) * e2 + s.rDarken * e2 * e2 * 255.0f);
    // The well's alpha is the floor, so only edge darkening can raise it: PA 100, a 0.5, darkening
    // 0.25 and e 1 give 50 + 63.75, so 114.
    const uint32_t A = std::max<uint32_t>(PA, uint32_t(std::clamp(na, 0, 255)));
    const uint8_t B = m_pWellNav->Row(WellIndexY(y))[WellIndexX(x)].m_nMetallic;
    CPaintCell source{};
    source.m_nColour = (P.m_nValue & 0xFFFFFFu) | (A << 24);
    source.m_nGlossWet = B;
    source.m_nMetallic = B;
    if (A == cell.Alpha() && (A == 0 || source.m_nColour == cell.m_nColour) && source.SecondWord() == cell.SecondWord())
        return false;
    const float lambda = s.e * s.a;
    // Taken before the blend changes the cell, because KeepAlpha needs the old alpha.
    const uint32_t a0 = cell.Alpha();
    m_pProfile->LerpAB(cell, source, lambda * lambda);
    cell.m_nGlossWet |= 1;
    m_pCells->KeepAlpha(a0, cell);
    return true;
}

// Coverage toward the deposit's opacity by the square of its strength, in
// two rounded 8-bit steps; the stroke's merge brings the colour.
bool CWaterColour::DepositTransit(CPaintCellMap& map, int32_t x, int32_t y, const CWaterColour::SShape& s, float rBase,
                                  int& err) const
{
    uint16_t* pT = TransitAt(map, x, y);
    if (!pT) {
        err = kErrOutOfMemory;
        return false;
    }
    const float e2 = s.e * s.e;
    // rBase is the floor here: with rBase 0.6, a 0.5, darkening 0.25 and e 1 the sum is 0.55, so o
    // stays 0.6.
    const float o = std::max(rBase, std::min(1.0f, s.a * rBase * e2 + s.rDarken * e2 * e2));
    const uint32_t V = uint32_t(Round(o * 65535.0f)), T0 = *pT;
    const float lambda = s.e * s.a;
    // First lambda of the way from the old value to V, then lambda of the way to that result: a
    // lambda of 0.5 weighs both steps 128 and moves the coverage a quarter of the way.
    const uint32_t toward = CPixel::Step(V, T0, uint32_t(Round((1 - lambda) * 256)));
    *pT = uint16_t(CPixel::Step(T0, toward, uint32_t(Round(lambda * 256))));
    return true;
}
