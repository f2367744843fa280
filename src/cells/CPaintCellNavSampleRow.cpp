// SubSamplePixel at a row of points: each point's four neighbouring colours
// are read (straight from the tile when all four lie in one), then blended
// a vector of points at a time, as Blerp where the four alphas agree and
// point by point where they differ.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cells/CPaintCellNavSampleRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "base/gBlerp.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "raster/CPixelLanes-inl.h"

#include <algorithm>

#ifndef PICTOVA_CELLS_SAMPLE_ROW_ONCE
#define PICTOVA_CELLS_SAMPLE_ROW_ONCE
namespace PaintCellSampleRow {
// The four neighbouring colours of each point and its 8-bit fractions, in planes.
struct SQuads {
    uint32_t *pTL, *pTR, *pBL, *pBR, *pFX, *pFY;
};
} // namespace PaintCellSampleRow
#endif

HWY_BEFORE_NAMESPACE();
namespace PaintCellSampleRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using PixelLanes::HWY_NAMESPACE::DPixel;
using PixelLanes::HWY_NAMESPACE::LerpPixels;
using PixelLanes::HWY_NAMESPACE::VPixel;

// SafeBlerp of the planes into pOut; returns how many points it did (whole
// vectors only).
int32_t BlendLanes(const SQuads& q, uint32_t* pOut, int32_t n)
{
    const DPixel d;
    const int32_t N = int32_t(hn::Lanes(d));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const VPixel tl = hn::LoadU(d, q.pTL + i), tr = hn::LoadU(d, q.pTR + i);
        const VPixel bl = hn::LoadU(d, q.pBL + i), br = hn::LoadU(d, q.pBR + i);
        const VPixel fx = hn::LoadU(d, q.pFX + i), fy = hn::LoadU(d, q.pFY + i);
        const VPixel a = hn::ShiftRight<24>(tl);
        const auto fEqual = hn::And(hn::And(hn::Eq(a, hn::ShiftRight<24>(tr)), hn::Eq(a, hn::ShiftRight<24>(bl))),
                                    hn::Eq(a, hn::ShiftRight<24>(br)));
        const VPixel blended = LerpPixels(LerpPixels(tl, tr, fx), LerpPixels(bl, br, fx), fy);
        hn::StoreU(hn::IfThenZeroElse(hn::Eq(a, hn::Zero(d)), blended), d, pOut + i);
        if (hn::AllTrue(d, fEqual))
            continue;
        for (int32_t k = i; k < i + N; ++k)
            pOut[k] = SafeBlerp(q.pTL[k], q.pTR[k], q.pBL[k], q.pBR[k], q.pFX[k], q.pFY[k]);
    }
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace PaintCellSampleRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace PaintCellSampleRow {
HWY_EXPORT(BlendLanes);
}  // namespace PaintCellSampleRow

namespace {

constexpr int32_t kTileMask = CPaintCellMap::kTileSide - 1;

} // namespace

void CPaintCellNav::NeighbourColours(int32_t x0, int32_t y0, uint32_t q[4], int32_t* pTile,
                                     const CPaintCell** ppCells)
{
    const int32_t nAbsX = m_nLeft + x0, nAbsY = m_nTop + y0;
    const bool fInside = x0 >= 0 && y0 >= 0 && x0 + 1 < m_nWidth && y0 + 1 < m_nHeight;
    if (fInside && (nAbsX & kTileMask) != kTileMask && (nAbsY & kTileMask) != kTileMask) {
        const int32_t nAt = (nAbsY & kTileMask) * CPaintCellMap::kTileSide + (nAbsX & kTileMask);
        const int32_t nTile = TileIndex(nAbsX, nAbsY);
        if (nTile != *pTile) {
            const CPaintCell* p = PeekCell(x0, y0);
            *pTile = nTile;
            *ppCells = p ? p - nAt : nullptr;
        }
        const CPaintCell* p = *ppCells ? *ppCells + nAt : nullptr;
        q[0] = p ? p[0].m_nColour : 0;
        q[1] = p ? p[1].m_nColour : 0;
        q[2] = p ? p[CPaintCellMap::kTileSide].m_nColour : 0;
        q[3] = p ? p[CPaintCellMap::kTileSide + 1].m_nColour : 0;
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const CPaintCell* p = PeekCell(x0 + (k & 1), y0 + (k >> 1));
        q[k] = p ? p->m_nColour : 0;
    }
}

void CPaintCellNav::SubSamplePixelRow(const int32_t* pX, const int32_t* pY, CPixel* pOut, int32_t n)
{
    static_assert(sizeof(CPixel) == sizeof(uint32_t));
    constexpr int32_t kChunk = 128;
    HWY_ALIGN uint32_t aPlanes[6][kChunk];
    const PaintCellSampleRow::SQuads q{aPlanes[0], aPlanes[1], aPlanes[2], aPlanes[3], aPlanes[4], aPlanes[5]};
    // The tile last read from, and the points (level cells) whose four
    // cells lie in it and the level: from (nFastX, nFastY), nSpanX by
    // nSpanY of them, the first at pFast.
    int32_t nTile = -1, nFastX = 0, nFastY = 0;
    uint32_t nSpanX = 0, nSpanY = 0;
    const CPaintCell* pTileCells = nullptr;
    const CPaintCell* pFast = nullptr;
    for (int32_t start = 0; start < n; start += kChunk) {
        const int32_t m = std::min(kChunk, n - start);
        for (int32_t i = 0; i < m; ++i) {
            const int32_t x = pX[start + i], y = pY[start + i];
            const int32_t x0 = x >> 16, y0 = y >> 16;
            uint32_t c[4] = {};
            const uint32_t nInX = uint32_t(x0 - nFastX), nInY = uint32_t(y0 - nFastY);
            if (nInX < nSpanX && nInY < nSpanY) {
                const CPaintCell* p = pFast + nInY * CPaintCellMap::kTileSide + nInX;
                c[0] = p[0].m_nColour;
                c[1] = p[1].m_nColour;
                c[2] = p[CPaintCellMap::kTileSide].m_nColour;
                c[3] = p[CPaintCellMap::kTileSide + 1].m_nColour;
            } else if (x >= -0x10000 && y >= -0x10000 && x0 < m_nWidth && y0 < m_nHeight) {
                const int32_t nOld = nTile;
                NeighbourColours(x0, y0, c, &nTile, &pTileCells);
                if (nTile != nOld && pTileCells) {
                    const int32_t nTileX = ((m_nLeft + x0) & ~kTileMask) - m_nLeft;
                    const int32_t nTileY = ((m_nTop + y0) & ~kTileMask) - m_nTop;
                    nFastX = std::max(nTileX, 0);
                    nFastY = std::max(nTileY, 0);
                    nSpanX = uint32_t(std::max(0, std::min(nTileX + kTileMask, m_nWidth - 1) - nFastX));
                    nSpanY = uint32_t(std::max(0, std::min(nTileY + kTileMask, m_nHeight - 1) - nFastY));
                    pFast = pTileCells + (nFastY - nTileY) * CPaintCellMap::kTileSide + (nFastX - nTileX);
                } else if (nTile != nOld)
                    nSpanX = nSpanY = 0;
            }
            q.pTL[i] = c[0];
            q.pTR[i] = c[1];
            q.pBL[i] = c[2];
            q.pBR[i] = c[3];
            q.pFX[i] = uint32_t(x >> 8) & 0xFF;
            q.pFY[i] = uint32_t(y >> 8) & 0xFF;
        }
        uint32_t* pWords = reinterpret_cast<uint32_t*>(pOut + start);
        const int32_t done = HWY_DYNAMIC_DISPATCH(PaintCellSampleRow::BlendLanes)(q, pWords, m);
        for (int32_t i = done; i < m; ++i)
            pWords[i] = SafeBlerp(q.pTL[i], q.pTR[i], q.pBL[i], q.pBR[i], q.pFX[i], q.pFY[i]);
    }
}
#endif
