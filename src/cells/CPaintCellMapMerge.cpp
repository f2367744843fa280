#include <algorithm>

#include "base/ErrorCodes.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "cells/CRenderRangeSink.h"

namespace {

// The stroke's paint as it reaches the cells.
struct SStrokePaint {
    CPixel m_pxColour;
    uint32_t m_nGloss;
    uint32_t m_nMetallic;
    bool m_fPreserveAlpha;
};

// Lays the stroke over one cell at weight a (1..256).
void MergeCell(CPaintCell& cell, const SStrokePaint& paint, uint32_t a, CPaintCellMap::TransitBlendProc blend,
               const CPixel::CGammaTable& gt)
{
    const uint32_t nAlpha = cell.Alpha();
    // Where the stroke outweighs the paint below, the relief flattens in proportion.
    cell.m_nHeight = uint16_t(std::min<uint32_t>(cell.m_nHeight, nAlpha * cell.m_nHeight / a));
    const CPixel pxSource((paint.m_pxColour.m_nValue & 0xFFFFFF) | ((paint.m_pxColour.Alpha() * a) >> 8) << 24);
    const CPixel pxBlended = blend(cell.Colour(), pxSource, gt);
    cell.m_nColour = paint.m_fPreserveAlpha ? (pxBlended.m_nValue & 0xFFFFFF) | (nAlpha << 24) : pxBlended.m_nValue;
    cell.m_nMetallic = uint8_t(CPaintCell::RoundLerp(cell.m_nMetallic, paint.m_nMetallic, a));
    const uint32_t nGloss = CPaintCell::RoundLerp(cell.Gloss(), paint.m_nGloss & 0xFE, a) & 0xFE;
    cell.m_nGlossWet = uint8_t(nGloss | (a >= 129 ? 0 : cell.Wet()));
}

// The changed rows of a merge and their report to the canvas.
class CChangeReport {
public:
    CChangeReport(CRenderRangeSink* pSink, CMutex& mutex) : m_pSink(pSink), m_Mutex(mutex) {}

    void Row(int32_t y, int32_t x0, int32_t x1)
    {
        m_nFirstRow = std::min(m_nFirstRow, y);
        m_nLastRow = std::max(m_nLastRow, y);
        if (!m_pSink)
            return;
        CMutexLock lock(m_Mutex);
        m_pSink->SetStartEndColumn(y, x0, x1);
        m_pSink->AddMinMaxX(x0, x1);
    }

    ~CChangeReport()
    {
        if (!m_pSink || m_nFirstRow > m_nLastRow)
            return;
        CMutexLock lock(m_Mutex);
        m_pSink->SetStartEndRow(m_nFirstRow, m_nLastRow);
    }

private:
    CRenderRangeSink* m_pSink;
    CMutex& m_Mutex;
    int32_t m_nFirstRow = INT32_MAX;
    int32_t m_nLastRow = INT32_MIN;
};

} // namespace

int CPaintCellMap::MergeTransit(CRenderRangeSink* pSink, const CPixel::CGammaTable& gt, CPixel pxColour,
                                uint32_t nGloss, uint32_t nMetallic, int fPreserveAlpha)
{
    if (!(m_Transit.m_rStrength > 0)) {
        ZeroTransit();
        return kErrNone;
    }
    if (const int nLoad = Load(); nLoad != kErrNone)
        return nLoad;
    const SStrokePaint paint{pxColour, nGloss, nMetallic, fPreserveAlpha != 0};
    const TransitBlendProc blend = m_pTransitBlend ? m_pTransitBlend : TransitBlendProc(&CPixel::GammaAlphaBlend);
    {
        CChangeReport report(pSink, m_Mutex);
        for (int32_t nSlot = 0; nSlot < SlotCount(); ++nSlot) {
            CTransitTile* pTransit = GetTransitTile(nSlot, 1);
            const uint16_t* pCoverage = pTransit ? pTransit->Values() : nullptr;
            if (!pCoverage)
                continue;
            CPaintCellTile* pTile = GetTile(nSlot, 0);
            CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
            if (!pCells)
                continue;
            // Only the part of an edge tile inside the map holds cells.
            gCRect rc = SlotRect(nSlot);
            rc.right = std::min(rc.right, Width());
            rc.bottom = std::min(rc.bottom, Height());
            for (int32_t r = 0; r < rc.bottom - rc.top; ++r) {
                int32_t x0 = INT32_MAX, x1 = INT32_MIN;
                for (int32_t c = 0; c < rc.right - rc.left; ++c) {
                    const int32_t nIndex = r * kTileSide + c;
                    const int32_t a = m_Transit.Weight(pCoverage[nIndex]);
                    if (a == 0)
                        continue;
                    MergeCell(pCells[nIndex], paint, uint32_t(a), blend, gt);
                    x0 = std::min(x0, rc.left + c);
                    x1 = std::max(x1, rc.left + c);
                }
                if (x0 <= x1)
                    report.Row(rc.top + r, x0, x1);
            }
        }
    }
    ZeroTransit();
    return kErrNone;
}
