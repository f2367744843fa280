// The warp tool's dabs: each edits the vector map around the stroke's point
// and resamples the layer's cells there from the untouched copy, in bands
// of rows on the worker threads.
#include "tools/CWarpTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav16.h"
#include "tools/CToolBands.h"
#include "tools/CWarpRow.h"

namespace {

// What one band works in, kept per worker thread from dab to dab.
struct SRowScratch {
    // Each vector holds one entry per column of the band; the contents are valid for one row at a
    // time.
    std::vector<float> vx, vy;
    std::vector<int32_t> sx, sy;
    std::vector<uint8_t> open, changed;
    std::vector<gCRPoint*> vectors;

    void Size(int32_t n)
    {
        // Resizing keeps values from earlier dabs, so AddDabChunk must refill its inputs for every
        // row before WarpRow reads them.
        const size_t k = size_t(n);
        vx.resize(k), vy.resize(k), sx.resize(k), sy.resize(k), open.resize(k), changed.resize(k);
        vectors.resize(k);
    }
};

SRowScratch& Scratch()
{
    // One instance per thread lets bands run at the same time without sharing rows, and spares an
    // allocation per dab.
    thread_local SRowScratch scratch;
    return scratch;
}

// The mask's weight of a cell: (255 - masking byte) x (255 - stencil byte).
uint32_t MaskWeight(const CImNav16& mask, int32_t x, int32_t y)
{
    // Without a mask, or to the right of or below it, a cell counts as fully open: 255 x 255 =
    // 65025.
    if (!mask.m_pData || x >= mask.m_nWidth || y >= mask.m_nHeight)
        return 65025;
    const uint32_t m = reinterpret_cast<const uint16_t*>(mask.RowAddress(y))[x];
    // The low byte is the masking, the high byte the stencil. Masking 254 with stencil 0 gives 1 x
    // 255 = 255; either byte at 255 gives 0.
    return (255 - (m & 0xFF)) * (255 - (m >> 8));
}

} // namespace

bool CWarpTool::CopyFits(const CPaintCellMap* pCells) const
{
    // The copy is sampled at the layer's own coordinates, so a copy of another size cannot be
    // used.
    return m_pSourceCells && pCells && m_pSourceCells->Width() == pCells->Width() &&
           m_pSourceCells->Height() == pCells->Height();
}

int CWarpTool::StrokeStart(CLayerNavs*, gCRect& rect)
{
    rect = gCRect{};
    m_ptPrevious = m_ptCurrent;
    // Only the size is set here; ProtectVectors fills in tiles as the dabs reach them.
    return m_tmUndoVectorMap.SetSize(m_tmVectorMap.Width(), m_tmVectorMap.Height());
}

int CWarpTool::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    rect = gCRect{};
    m_nSegmentKind = kSegMain;
    // Each segment makes one dab, centred on its end, that pushes by the way from its start to its
    // end.
    const gCRPoint centre = Pos(m_ptSegEnd);
    const gCRPoint move = Sub(centre, Pos(m_ptSegStart));
    m_rSegmentLength = Length(move);
    // The dab uses the mean pressure of the two ends: 0.2 and 0.6 give 0.4. The size takes it
    // capped at 1, while DabStrength clamps its own result.
    const float p = std::max(0.0f, (m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2);
    CStrokePoint probe = m_ptSegEnd;
    probe.pressure = std::min(p, 1.0f);
    SDabProcThreadData proto;
    proto.pNavs = pNavs;
    proto.ptCentre = centre;
    proto.ptMove = move;
    // Must run before DabStrength, which reads the m_rDabSize set here.
    proto.rRadius = ToolPixelSize(probe.ToTablet()) / 2;
    proto.rStrength = DabStrength(p);
    proto.fRestore = RestoreMode();
    // Right and bottom taken inclusive, so that no cell within the radius is left out.
    gCRect box{int32_t(std::lround(centre.x - proto.rRadius)), int32_t(std::lround(centre.y - proto.rRadius)),
               int32_t(std::lround(centre.x + proto.rRadius)) + 1, int32_t(std::lround(centre.y + proto.rRadius)) + 1};
    // Clipped to the map: a centre at x 10 with radius 20 gives columns -10 .. 31, cut to start at
    // 0.
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    box.right = std::min(box.right, m_tmVectorMap.Width());
    box.bottom = std::min(box.bottom, m_tmVectorMap.Height());
    // A dab wholly outside the map leaves the returned rectangle empty, but its segment still
    // counts towards the stroke length.
    if (box.right > box.left && box.bottom > box.top) {
        // The snapshot has to be complete before the bands start, since they overwrite the
        // vectors.
        if (const int rc = ProtectVectors(box))
            return rc;
        proto.band = box;
        if (const int rc = RunDabBands(proto))
            return rc;
        rect = box;
    }
    m_rStrokeLength += m_rSegmentLength;
    return kErrHandled;
}

// A stroke that ends before its start segment (a click) starts its
// snapshot here.
int CWarpTool::ProtectVectors(const gCRect& rect)
{
    if (m_tmUndoVectorMap.Width() != m_tmVectorMap.Width() || m_tmUndoVectorMap.Height() != m_tmVectorMap.Height()) {
        if (const int rc = m_tmUndoVectorMap.SetSize(m_tmVectorMap.Width(), m_tmVectorMap.Height()))
            return rc;
    }
    const int32_t shift = CVectorMap::kTileShift;
    // Right and bottom are exclusive, so 1 is taken off before the shift; a rectangle ending on a
    // tile border does not reach into the next tile.
    for (int32_t ty = rect.top >> shift; ty <= (rect.bottom - 1) >> shift; ++ty)
        for (int32_t tx = rect.left >> shift; tx <= (rect.right - 1) >> shift; ++tx) {
            const int32_t slot = m_tmVectorMap.SlotOf(tx << shift, ty << shift);
            // A tile saved by an earlier dab of the stroke is left alone, so that undo goes back
            // to the start of the stroke and not just one dab.
            if (m_tmUndoVectorMap.GetTileUnsafe(slot, 1))
                continue;
            CVectorMap::CMapTile* pSnap = m_tmUndoVectorMap.GetTileUnsafe(slot, 0);
            if (!pSnap)
                return kErrOutOfMemory;
            // Where the map has no tile yet, the snapshot tile stays as it was created, and
            // ProcessUndo still has something to swap in.
            if (CVectorMap::CMapTile* pTile = m_tmVectorMap.GetTileUnsafe(slot, 1)) {
                std::copy_n(pTile->Elements(), CVectorMap::kTileElements, pSnap->Elements());
                pTile->Unlock();
                pSnap->Unlock();
            }
        }
    return kErrNone;
}

int CWarpTool::RunDabBands(const SDabProcThreadData& proto)
{
    const auto bands = SplitAppToolRows(proto.band.top, proto.band.bottom, kMinBandRows, kMinBandRows);
    const auto prepare = [&proto](SDabProcThreadData& job, const CRenderBands::SBand& band) {
        job = proto;
        job.band.top = band.m_nFirst;
        // A band names its last row itself, while the rectangle's bottom is exclusive: rows 20 to
        // 29 give a bottom of 30.
        job.band.bottom = band.m_nLast + 1;
        return kErrNone;
    };
    return RunBandJobs(m_aDabThreadData, bands, prepare, [this](SDabProcThreadData& job) { return AddDabChunk(job); });
}

int CWarpTool::AddDabChunk(const SDabProcThreadData& job)
{
    CPaintCellMap* pCells = CellMapOf(job.pNavs);
    // Without a fitting copy there is nothing to sample from, so the dab changes nothing and
    // reports no error.
    if (!CopyFits(pCells))
        return kErrNone;
    // Squeezes hardness 0 .. 1 into 0.005 .. 0.995, so that the division for the bias stays
    // finite. Hardness 0.5 gives a bias of 0, hardness 0 gives 198 and hardness 1 about -0.995.
    const float v = std::clamp(std::isnan(m_rHardness) ? 0.5f : m_rHardness, 0.0f, 1.0f) * 0.99f + 0.005f;
    const auto unit = [](float f, float fallback) { return std::isnan(f) ? fallback : std::clamp(f, -1.0f, 1.0f); };
    // At the default 0.5 the factor is 0.4, so a segment of 10 pixels pushes by 4.
    const float move = unit(m_rMove, 0.5f) * 0.8f;
    SWarpDab dab;
    dab.cx = job.ptCentre.x;
    dab.cy = job.ptCentre.y;
    dab.r2 = job.rRadius * job.rRadius;
    dab.strength = job.rStrength;
    dab.bias = 1.0f / v - 2.0f;
    dab.px = job.ptMove.x * move;
    dab.py = job.ptMove.y * move;
    // Expand and swirl both shrink to at most 0.05 per dab, with the sign turned: a setting of 1
    // gives -0.05.
    dab.expand = unit(m_rExpand, 0) / -20.0f;
    dab.twist = unit(m_rSwirl, 0) / -20.0f;
    // The last column and row serve as the extents, held at 1 or more even for a map one cell wide
    // or high.
    dab.wd = float(std::max(1, pCells->Width() - 1));
    dab.hd = float(std::max(1, pCells->Height() - 1));
    dab.fRestore = job.fRestore;

    const gCRect& band = job.band;
    const int32_t w = band.right - band.left;
    SRowScratch& row = Scratch();
    row.Size(w);
    CTileMapNavBase<gCRPoint> vectors(&m_tmVectorMap, nullptr);
    CPaintCellNav source(m_pSourceCells.get(), nullptr);
    CPaintCellNav target(pCells, nullptr);
    // The mask is applied only when there is also a mask cell map, which receives the tiles kept
    // by CopyTileForMask.
    const CImNav16* pMask = job.pNavs->m_pMaskCellNav ? job.pNavs->m_pMaskNav : nullptr;
    CPaintCellMap* pMaskCells = pMask ? job.pNavs->m_pMaskCellNav->Map() : nullptr;
    int rc = kErrNone;
    int32_t firstRow = -1, lastRow = -1, lastCopied = -1;
    for (int32_t y = band.top; y < band.bottom; ++y) {
        for (int32_t i = 0; i < w; ++i) {
            // A restoring dab asks for existing tiles only. There a missing tile means that
            // nothing was warped and counts as a zero vector; for a warping dab it is an out of
            // memory error.
            gCRPoint* p = i == 0 ? vectors.MoveTo(band.left, y, dab.fRestore) : vectors.Next(dab.fRestore);
            if (!p && !dab.fRestore)
                rc = kErrOutOfMemory;
            row.vectors[size_t(i)] = p;
            row.vx[size_t(i)] = p ? p->x : 0.0f;
            row.vy[size_t(i)] = p ? p->y : 0.0f;
            uint8_t open = 1;
            if (pMask) {
                const uint32_t weight = MaskWeight(*pMask, band.left + i, y);
                // Weights under 255 close the cell: masking 254 with stencil 1 gives 1 x 254 =
                // 254, closed, while stencil 0 gives 255, open.
                open = weight >= 255 ? 1 : 0;
                const int32_t slot = pCells->SlotOf(band.left + i, y);
                // Only partly masked cells need their tile kept, and this must come before the
                // row's cells are written below. Remembering the last slot saves taking the mutex
                // again for each neighbouring cell of a tile.
                if (open && weight < 65025 && slot != lastCopied) {
                    rc = rc ? rc : CopyTileForMask(pCells, pMaskCells, slot);
                    lastCopied = slot;
                }
            }
            row.open[size_t(i)] = open;
        }
        vectors.Unlock();
        WarpRow(dab, y, band.left, w, row.vx.data(), row.vy.data(), pMask ? row.open.data() : nullptr,
                row.sx.data(), row.sy.data(), row.changed.data());
        int32_t lo = -1, hi = -1;
        target.StartAt(band.left, y);
        for (int32_t i = 0; i < w; ++i) {
            // Unchanged cells still move the target on, or the later cells of the row would be
            // written in the wrong columns.
            if (!row.changed[size_t(i)]) {
                (void)target.GetNext();
                continue;
            }
            // The pointer can be null when restoring where no vector tile exists; then there is no
            // vector to write back.
            if (gCRPoint* p = row.vectors[size_t(i)])
                *p = gCRPoint{row.vx[size_t(i)], row.vy[size_t(i)]};
            const CPaintCell cell = source.SubSample(row.sx[size_t(i)], row.sy[size_t(i)]);
            target.SetNext(&cell);
            lo = lo < 0 ? band.left + i : lo;
            hi = band.left + i;
        }
        // Both ends are inclusive: changes at columns 12 and 17 report 12 to 17. Rows without a
        // change are not reported.
        if (lo >= 0) {
            firstRow = firstRow < 0 ? y : firstRow;
            lastRow = y;
            if (m_pCanvas) {
                // The canvas's changed range is shared by all bands, so it is updated under the
                // mutex.
                CMutexLock lock(m_mxDab);
                m_pCanvas->SetStartEndColumn(y, lo, hi);
                m_pCanvas->AddMinMaxX(lo, hi);
            }
        }
    }
    target.Unlock();
    if (firstRow >= 0 && m_pCanvas) {
        CMutexLock lock(m_mxDab);
        m_pCanvas->SetStartEndRow(firstRow, lastRow);
    }
    // An error does not stop the band; the remaining rows are still worked through before it is
    // returned.
    return rc;
}

// A partly masked cell keeps the layer's tile as it was in the mask cell
// map, so that the mask can weigh the change; made once. The test is made
// under the mutex only: a copy seen without it may still be being filled.
int CWarpTool::CopyTileForMask(CPaintCellMap* pCells, CPaintCellMap* pMaskCells, int32_t nSlot)
{
    if (!pMaskCells)
        return kErrNone;
    CMutexLock lock(m_mxDab);
    // An earlier dab or another band may have kept this tile already; copying again would store
    // cells that are already warped.
    if (pMaskCells->PeekTile(nSlot))
        return kErrNone;
    return pMaskCells->CopyTile(nSlot, pCells->GetTile(nSlot, 1));
}
