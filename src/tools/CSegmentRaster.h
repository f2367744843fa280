#pragma once
#include <cstdint>
#include <vector>

#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "tools/CPaperGrain.h"
#include "tools/CSegmentQuad.h"

class CImNav16;
class CMutex;
class CPaintCellMap;
class CRenderRangeSink;
struct CPaintCell;

// Fills one segment's quadrilateral row by row, a band of rows per call,
// several bands at once on worker threads: every covered cell of the layer goes to the tool's paint
// procedure with its position in the segment, the local stroke width, the
// paper grain under it and its coverage; masked cells are left out (a
// partly masked tile is copied into the mask cell map once, before it is
// first painted), preserved transparency turns lost opacity into paper
// colour, and the 3 x 3 neighbourhood of every changed cell joins the render
// range. Bands share the tool mutex for the mask copies and the render range.
class CSegmentRaster {
public:
    // Paints one covered cell: the layer's cell, the paper value, (v, u),
    // the width in cells and the coverage 0..256. Runs on several threads at
    // once for different rows.
    using PutProc = void (*)(void* pUser, CPaintCell& cell, int32_t nPaper, const gCRPoint& ptPosition, float rWidth,
                             uint32_t nCoverage);

    // A run of a row's covered cells that lie side by side in one tile, with
    // what PutProc is told of each: the paper value, the position along the
    // segment (v) and across it (u), the width and the coverage.
    struct SCellRun {
        CPaintCell* pCells = nullptr;
        const int32_t* pPaper = nullptr;
        const float* pAlong = nullptr;
        const float* pAcross = nullptr;
        const float* pWidth = nullptr;
        const uint32_t* pCoverage = nullptr;
        int32_t n = 0;
    };
    // Paints every cell of a run as PutProc paints it, on the same threads.
    using PutRunProc = void (*)(void* pUser, const SCellRun& run);

    struct STarget {
        CPaintCellMap* m_pCells = nullptr;
        // Receives a copy of each tile before masked painting first changes
        // it; null when no mask is in force (then m_pMask is not read).
        CPaintCellMap* m_pMaskCells = nullptr;
        CImNav16* m_pMask = nullptr;
        const CPaperGrain* m_pGrain = nullptr;
        // 0: no grain; negative: inverted grain.
        int32_t m_nPaperDepth = 0;
        int32_t m_fPreserveTransparency = 0;
        CPixel m_pxPaper{0xFFFFFFFFu};
        CMutex* m_pMutex = nullptr;
        CRenderRangeSink* m_pSink = nullptr;
        PutProc m_pPut = nullptr;
        // Unmasked rows go through it in runs when it is given.
        PutRunProc m_pPutRun = nullptr;
        void* m_pUser = nullptr;
    };

    CSegmentRaster(const STarget& target, const CSegmentQuad& quad, int32_t nMode, gCRPoint ptCrossing);

    // Rows nFirst..nEnd - 1 on the calling thread: 0; 5 when a tile could
    // not be had (its cells are left out, the rest is painted); or the
    // error of loading swapped-out paint.
    int Band(int32_t nFirst, int32_t nEnd);

private:
    struct SBandState;
    void PaintRow(SBandState& band, int32_t y, const CSegmentQuad::SSpan& span);
    // The row's cells, cell by cell or in runs through the run procedure;
    // nLow..nHigh widen to the columns that changed.
    void PaintCells(SBandState& band, int32_t y, const CSegmentQuad::SSpan& span, int32_t& nLow, int32_t& nHigh);
    void PaintRuns(SBandState& band, int32_t y, const CSegmentQuad::SSpan& span, int32_t& nLow, int32_t& nHigh);
    bool MaskAllows(SBandState& band, int32_t x, int32_t y);
    void CopyTileForMask(SBandState& band, int32_t nSlot);
    void MarkRow(SBandState& band, int32_t y, int32_t nLow, int32_t nHigh);
    void MarkNeighbours(const SBandState& band);
    void PreserveTransparency(const CPaintCell& old, CPaintCell& cell) const;

    STarget m_Target;
    CSegmentQuad m_Quad;
    int32_t m_nMode;
    gCRPoint m_ptCrossing;
};
