// Segment rendering: the segment's rectangle, the paper range under the
// tool, the fold test, and the cell-by-cell traversal in bands on the worker
// threads.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav8.h"
#include "tools/CGaussLut.h"
#include "tools/CPaperGrain.h"
#include "tools/CPaperRange.h"
#include "tools/CPaperRangeBands.h"
#include "tools/CSegmentQuad.h"
#include "tools/CSegmentRaster.h"
#include "tools/CToolBands.h"
#include "tools/CToolBase.h"
#include "tools/StrokeMaths.h"

static_assert(CToolBase::kGaussLutSize == kGaussLutSize, "the tool's Gaussian table is the table's size");

namespace {

gCRPoint EdgeMiddle(const gCRPoint edge[2]) { return gCRPoint{(edge[0].x + edge[1].x) / 2, (edge[0].y + edge[1].y) / 2}; }

// The columns that the segment's quadrilateral spans, at most the canvas's
// largest width.
int64_t QuadColumns(const CToolBase& tool)
{
    const float rLeft = std::min({tool.m_aStartEdge[0].x, tool.m_aStartEdge[1].x, tool.m_aEndEdge[0].x, tool.m_aEndEdge[1].x});
    const float rRight = std::max({tool.m_aStartEdge[0].x, tool.m_aStartEdge[1].x, tool.m_aEndEdge[0].x, tool.m_aEndEdge[1].x});
    const double rColumns = double(rRight) - double(rLeft) + 1;
    return rColumns > 0 ? int64_t(std::min(rColumns, 1e9)) : 0;
}

void PutCell(void* pUser, CPaintCell& cell, int32_t nPaper, const gCRPoint& ptPosition, float rWidth, uint32_t nCoverage)
{
    static_cast<CToolBase*>(pUser)->PutToSurface(cell, nPaper, ptPosition, rWidth, nCoverage);
}

void PutRun(void* pUser, const CSegmentRaster::SCellRun& run) { static_cast<CToolBase*>(pUser)->PutToSurfaceRun(run); }

} // namespace

void CToolBase::CreateGaussLut()
{
    static std::once_flag s_Filled;
    std::call_once(s_Filled, [] { FillGaussLut(m_rGaussLut); });
}

int CToolBase::RenderSegment(CLayerNavs* pNavs, gCRect& rect)
{
    const CPaintCellMap* pMap = CellMapOf(pNavs);
    const int32_t nWidth = m_pCanvas ? m_pCanvas->Width() : pMap ? pMap->Width() : 0;
    const int32_t nHeight = m_pCanvas ? m_pCanvas->Height() : pMap ? pMap->Height() : 0;
    const gCRPoint corners[4] = {m_aStartEdge[0], m_aStartEdge[1], m_aEndEdge[0], m_aEndEdge[1]};
    float rLeft = corners[0].x, rTop = corners[0].y, rRight = corners[0].x, rBottom = corners[0].y;
    for (const gCRPoint& pt : corners) {
        rLeft = std::min(rLeft, pt.x);
        rTop = std::min(rTop, pt.y);
        rRight = std::max(rRight, pt.x);
        rBottom = std::max(rBottom, pt.y);
    }
    rect.left = std::max(0, int32_t(std::lround(rLeft - 2)));
    rect.top = std::max(0, int32_t(std::lround(rTop - 2)));
    rect.right = std::min(nWidth, int32_t(std::lround(rRight + 2)));
    rect.bottom = std::min(nHeight, int32_t(std::lround(rBottom + 2)));
    if (m_fInvalidateOnly)
        return kErrNone;
    const float rHalfWidth = HalfWidth(m_ptSegEnd);
    if (rHalfWidth == 0)
        return kErrNone;

    MeasurePaper(pNavs, rect, 2 * rHalfWidth, 1);

    const bool fPrecise = NeedsPreciseUVAdvance() != 0;
    if (!fPrecise) {
        m_ptCurAnchor = EdgeMiddle(m_aEndEdge);
        if (m_ptPrevAnchor.x == kNoAnchor)
            m_ptPrevAnchor = m_ptCurAnchor;
        m_rSegmentLength = Distance(m_ptPrevAnchor, m_ptCurAnchor);
        m_rStrokeLength += m_rSegmentLength;
        m_ptPrevAnchor = m_ptCurAnchor;
    }
    if (rect.right > rect.left && rect.bottom > rect.top) {
        if (m_pCanvas) {
            if (const int nResult = m_pCanvas->ProtectArea(pNavs, rect); nResult != kErrNone)
                return nResult;
        }
        gCRPoint ptCrossing;
        const int32_t nMode =
            CSegmentQuad(m_aStartEdge[0], m_aStartEdge[1], m_aEndEdge[0], m_aEndEdge[1]).FoldMode(m_ptEndDir, m_ptEndPerp, ptCrossing);
        if (const int nResult = TraverseSegment(pNavs, uint32_t(nMode), ptCrossing); nResult != kErrNone)
            return nResult;
    }
    if (fPrecise) {
        // A stroke whose first segment covered no row has no earlier anchor.
        if (m_ptPrevAnchor.x == kNoAnchor)
            m_ptPrevAnchor = m_ptCurAnchor;
        m_rStrokeLength += Distance(m_ptPrevAnchor, m_ptCurAnchor);
        m_ptPrevAnchor = m_ptCurAnchor;
    }
    std::copy(m_aEndEdge, m_aEndEdge + 2, m_aStartEdge);
    return kErrNone;
}

void CToolBase::MeasurePaper(CLayerNavs* pNavs, const gCRect& rect, float diameter, int32_t fScaled)
{
    // The first segment of a stroke finds no previous range (-1, -1).
    const bool fFirstRange = m_aPrevPaperRange[0] == -1 && m_aPrevPaperRange[1] == -1;
    std::copy(m_aPaperRange, m_aPaperRange + 2, m_aPrevPaperRange);
    m_aPaperRange[0] = SPaperRange::kUnmeasured;
    m_aPaperRange[1] = 0;
    if (pNavs && pNavs->m_nPaperDepth != 0) {
        // Each extreme is pulled in from the range found so far, so the
        // rows are folded in order (whatever threads read them): ranges
        // measured in bands and merged would make the range, and every
        // cell painted with it, depend on the number of processors.
        CalcPaperExtents(pNavs, rect, diameter, 0, rect.bottom - rect.top, fScaled);
    }
    if (m_aPaperRange[0] == SPaperRange::kUnmeasured)
        m_aPaperRange[0] = m_aPaperRange[1] = 0;
    if (fFirstRange)
        std::copy(m_aPaperRange, m_aPaperRange + 2, m_aPrevPaperRange);
}

void CToolBase::CalcPaperExtents(CLayerNavs* pNavs, const gCRect& rect, float diameter, int32_t firstRow,
                                 int32_t rowCount, int32_t fScaled)
{
    const CPaintCellMap* pMap = CellMapOf(pNavs);
    if (!pMap || pNavs->m_nPaperDepth == 0)
        return;
    // The rows' values are read in bands on the workers while the range is
    // pulled over them in order, as one pass would pull it.
    m_PaperScan.Plan(rect, firstRow, rowCount, diameter, gCRPoint{m_ptSegEnd.x, m_ptSegEnd.y});
    static thread_local CPaperRangeBands s_Bands;
    const CPaperGrain grain = CPaperGrain::Of(*pNavs, *pMap);
    SPaperRange merged{m_aPaperRange[0], m_aPaperRange[1]};
    merged.Merge(s_Bands.Measure(m_PaperScan, grain, pNavs->m_nPaperDepth, fScaled != 0,
                                 SplitWorkRows(0, m_PaperScan.Rows(), int64_t(std::ceil(diameter)), 4, 12),
                                 m_rGaussLut));
    m_aPaperRange[0] = merged.m_nLow;
    m_aPaperRange[1] = merged.m_nHigh;
}

int CToolBase::TraverseSegment(CLayerNavs* pNavs, uint32_t mode, const gCRPoint& ptCross)
{
    CPaintCellMap* pMap = CellMapOf(pNavs);
    if (!pMap || !pNavs->m_pPaperNav)
        return kErrOutOfMemory;
    int32_t nFirst = 0, nEnd = 0;
    CSegmentQuad(m_aStartEdge[0], m_aStartEdge[1], m_aEndEdge[0], m_aEndEdge[1]).Rows(pMap->Height(), nFirst, nEnd);
    if (nEnd <= nFirst)
        return kErrNone;
    if (NeedsPreciseUVAdvance()) {
        m_ptCurAnchor = EdgeMiddle(m_aEndEdge);
        if (m_ptPrevAnchor.x == kNoAnchor)
            m_ptPrevAnchor = EdgeMiddle(m_aStartEdge);
        m_rSegmentLength = Distance(m_ptPrevAnchor, m_ptCurAnchor);
    }
    // Segments of fewer than 12 rows are not split; bands have at least 4
    // rows. Small work stays on the calling thread: waking a worker would
    // cost more than it saves.
    m_aBandJobs.RemoveAll();
    for (const CRenderBands::SBand& band : SplitWorkRows(nFirst, nEnd, QuadColumns(*this), 4, 12)) {
        if (m_aBandJobs.Add(SRenderSegThreadData{pNavs, mode, ptCross, band.m_nFirst, band.m_nLast + 1, 0}) != kErrNone)
            return kErrOutOfMemory;
    }
    RunBandEntries(m_aBandJobs, m_aBandJobs.GetSize(),
                   [this](SRenderSegThreadData& job) { TraverseSegmentChunkThreadEntry(this, &job); });
    // Every band's result counts: a band that failed fails the segment.
    for (int i = 0; i < m_aBandJobs.GetSize(); ++i) {
        if (m_aBandJobs[i].nResult != kErrNone)
            return m_aBandJobs[i].nResult;
    }
    return kErrNone;
}

int CToolBase::TraverseSegmentChunk(CLayerNavs* pNavs, uint32_t mode, const gCRPoint& ptCross, int32_t firstRow,
                                    int32_t endRow)
{
    CPaintCellMap* pMap = CellMapOf(pNavs);
    if (!pMap || !pNavs->m_pPaperNav)
        return kErrOutOfMemory;
    const CPaperGrain grain = CPaperGrain::Of(*pNavs, *pMap);
    CSegmentRaster::STarget target;
    target.m_pCells = pMap;
    target.m_pMaskCells = pNavs->m_pMaskCellNav ? pNavs->m_pMaskCellNav->Map() : nullptr;
    target.m_pMask = pNavs->m_pMaskNav;
    target.m_pGrain = &grain;
    target.m_nPaperDepth = pNavs->m_nPaperDepth;
    target.m_fPreserveTransparency = PreserveTransparency(pNavs);
    target.m_pxPaper = PaperColour(m_pCanvas);
    target.m_pMutex = &m_ToolMutex;
    target.m_pSink = m_pCanvas;
    target.m_pPut = PutCell;
    target.m_pPutRun = PutRun;
    target.m_pUser = this;
    const CSegmentQuad quad(m_aStartEdge[0], m_aStartEdge[1], m_aEndEdge[0], m_aEndEdge[1]);
    return CSegmentRaster(target, quad, int32_t(mode), ptCross).Band(firstRow, endRow);
}

void CToolBase::PutToSurfaceRun(const CSegmentRaster::SCellRun& run)
{
    for (int32_t i = 0; i < run.n; ++i)
        PutToSurface(run.pCells[i], run.pPaper[i], gCRPoint{run.pAlong[i], run.pAcross[i]}, run.pWidth[i],
                     run.pCoverage[i]);
}

void CToolBase::TraverseSegmentChunkThreadEntry(CToolBase* pTool, SRenderSegThreadData* pJob)
{
    pJob->nResult =
        pTool->TraverseSegmentChunk(pJob->pNavs, pJob->nCrossMode, pJob->ptCross, pJob->nFirstRow, pJob->nEndRow);
}
