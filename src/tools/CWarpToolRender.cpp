// The layer's cells resampled from the untouched copy through the vector
// map, in bands of rows on the worker threads: after undo inside the warp
// edit and when a recorded warp is replayed.
#include "tools/CWarpTool.h"

#include <algorithm>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "tools/CToolBands.h"
#include "tools/CToolCanvas.h"
#include "tools/CWarpRow.h"

namespace {

// The element of the map at (x, y), (0, 0) where it has no tile.
gCRPoint VectorAt(CWarpTool::CVectorMap& map, int32_t x, int32_t y)
{
    CWarpTool::CVectorMap::CMapTile* pTile = map.GetTile(map.SlotOf(x, y), 1);
    const gCRPoint* p = pTile ? pTile->Elements() : nullptr;
    if (!p)
        return {};
    const gCRPoint v = p[(y & CWarpTool::CVectorMap::kTileMask) * CWarpTool::CVectorMap::kTileSize +
                         (x & CWarpTool::CVectorMap::kTileMask)];
    pTile->Unlock();
    return v;
}

// The map read bilinearly at the layer cell's place in a map of another
// size: positions scaled by (map side - 1) / (layer side - 1), the last
// row and column clamped.
gCRPoint VectorScaled(CWarpTool::CVectorMap& map, float x, float y)
{
    const int32_t w = map.Width(), h = map.Height();
    const int32_t x0 = std::min(int32_t(x), w - 1), y0 = std::min(int32_t(y), h - 1);
    const int32_t x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    const gCRPoint a = VectorAt(map, x0, y0), b = VectorAt(map, x1, y0);
    const gCRPoint c = VectorAt(map, x0, y1), d = VectorAt(map, x1, y1);
    const auto lerp = [](float p, float q, float f) { return p + (q - p) * f; };
    return {lerp(lerp(a.x, b.x, fx), lerp(c.x, d.x, fx), fy), lerp(lerp(a.y, b.y, fx), lerp(c.y, d.y, fx), fy)};
}

} // namespace

int CWarpTool::RenderArea(CLayer* pLayer, const gCRect& rect)
{
    if (!pLayer || !CopyFits(&pLayer->m_Cells) || m_tmVectorMap.Width() < 1 || m_tmVectorMap.Height() < 1)
        return kErrNone;
    const gCRect area{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, pLayer->m_Cells.Width()),
                      std::min(rect.bottom, pLayer->m_Cells.Height())};
    if (area.right <= area.left || area.bottom <= area.top)
        return kErrNone;
    const auto bands = SplitAppToolRows(area.top, area.bottom, kMinBandRows, kMinBandRows);
    const auto prepare = [&](SDrawProcThreadData& job, const CRenderBands::SBand& band) {
        job.pLayer = pLayer;
        job.band = gCRect{area.left, band.m_nFirst, area.right, band.m_nLast + 1};
        job.nResult = kErrNone;
        return kErrNone;
    };
    if (const int err = PrepareBandJobs(m_aDrawThreadData, bands, prepare))
        return err;
    // The area is shown again even when a band failed: the others changed it.
    const int rc = RunPreparedBandJobs(m_aDrawThreadData, int32_t(bands.size()), [this](SDrawProcThreadData& job) {
        return ApplyVectorChunk(job.pLayer, job.band);
    });
    AddCanvasInvalidation(EditCanvas(), area);
    return rc;
}

int CWarpTool::ApplyVectorChunk(CLayer* pLayer, const gCRect& band)
{
    CPaintCellMap& cells = pLayer->m_Cells;
    const float wd = float(std::max(1, cells.Width() - 1)), hd = float(std::max(1, cells.Height() - 1));
    const bool fSameSize = m_tmVectorMap.Width() == cells.Width() && m_tmVectorMap.Height() == cells.Height();
    const float kx = float(std::max(0, m_tmVectorMap.Width() - 1)) / wd;
    const float ky = float(std::max(0, m_tmVectorMap.Height() - 1)) / hd;
    CTileMapNavBase<gCRPoint> vectors(&m_tmVectorMap, nullptr);
    CPaintCellNav source(m_pSourceCells.get(), nullptr);
    CPaintCellNav target(&cells, nullptr);
    for (int32_t y = band.top; y < band.bottom; ++y) {
        target.StartAt(band.left, y);
        for (int32_t x = band.left; x < band.right; ++x) {
            gCRPoint v;
            if (fSameSize) {
                const gCRPoint* p = x == band.left ? vectors.MoveTo(x, y, 1) : vectors.Next(1);
                v = p ? *p : gCRPoint{};
            } else {
                v = VectorScaled(m_tmVectorMap, float(x) * kx, float(y) * ky);
            }
            const CPaintCell cell = source.SubSample(WarpSourceFixed(float(x), v.x, wd),
                                                     WarpSourceFixed(float(y), v.y, hd));
            target.SetNext(&cell);
        }
        vectors.Unlock();
    }
    target.Unlock();
    return kErrNone;
}
