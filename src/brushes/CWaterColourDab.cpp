// The watercolour dab: its geometry, the order of its passes and the bands
// they run in.
#include "brushes/CWaterColour.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CSmudgeCells.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "raster/CImNav16.h"
#include "tools/CPaperRange.h"
#include "tools/CToolBands.h"

using mixmath::Round;

namespace {

// Bands of the dab's passes are at least this many rows; fewer rows than
// the split minimum, or too few cells for the workers, make one band.
constexpr int32_t kMinBandRows = 8;
constexpr int32_t kMinSplitRows = 12;

std::vector<CRenderBands::SBand> DabBands(int32_t nRows, int32_t nColumns)
{
    return SplitWorkRows(0, nRows, nColumns, kMinBandRows, kMinSplitRows);
}

// How much the dab keeps of its strength at stroke segment n (of 65536).
uint32_t FadeWeight(int32_t fPlainDab, float w54, int32_t n)
{
    if (fPlainDab)
        return 65536;
    const float w = std::clamp(w54, 0.0f, 1.0f);
    const float fall = std::min(65536.0f, (1 - w / (1 - 0.75f * (1 - w))) * float(n) * 1000.0f);
    return 65536 - uint32_t(Round(fall));
}

} // namespace

int CWaterColour::StrokeStart(CLayerNavs* pNavs, gCRect& rect) { return Dab(pNavs, rect); }

int CWaterColour::StrokeMain(CLayerNavs* pNavs, gCRect& rect) { return Dab(pNavs, rect); }

int CWaterColour::StrokeEnd(CLayerNavs* pNavs, gCRect& rect) { return Dab(pNavs, rect); }

void CWaterColour::PlaceDab(const CPaintCellMap& map)
{
    SDab& D = m_Dab;
    CTabletPoint probe = m_ptSegEnd.ToTablet();
    probe.pressure = std::clamp(m_rSegMeanPressure, 0.0f, 1.0f);
    D.m = ToolPixelSize(probe);
    D.cx = m_ptSegEnd.x;
    D.cy = m_ptSegEnd.y;
    D.rcx = Round(D.cx);
    D.rcy = Round(D.cy);
    D.r = D.m / 2;
    D.ri = D.r / 2;
    D.t = std::max(10, Round(D.m) + 2);
    D.t78 = std::min(D.t, kDirectExtent);
    D.half = D.t / 2;
    const int32_t left = D.rcx - D.half, top = D.rcy - D.half;
    D.rcDab = gCRect{std::max(0, left), std::max(0, top), std::min(map.Width(), left + D.t),
                     std::min(map.Height(), top + D.t)};
    const int32_t seep = kCentre - (D.t78 + 2) / 2;
    D.rcSeep = gCRect{seep, seep, seep + D.t78 + 2, seep + D.t78 + 2};
    const int32_t sample = kCentre - D.t78 / 2;
    D.rcSample = gCRect{sample, sample, sample + D.t78, sample + D.t78};
    D.k = FadeWeight(m_fPlainDab, m_rSegPaintLoad, m_nSegmentIndex);
}

int CWaterColour::Dab(CLayerNavs* pNavs, gCRect& rect)
{
    CPaintCellMap* pMap = CellMapOf(pNavs);
    if (!pMap)
        return kErrOutOfMemory;
    if (m_nSegmentIndex == 0)
        m_ptPrevDab = m_ptSegEnd;
    if (m_ptSegEnd.corner)
        m_fReversed = !m_fReversed;
    PlaceDab(*pMap);
    rect = m_Dab.rcDab;
    if (rect.right > rect.left && rect.bottom > rect.top) {
        if (const int err = PaintDab(pNavs); err != kErrNone)
            return err;
    }
    m_rStrokeLength += std::hypot(m_ptSegEnd.x - m_ptPrevDab.x, m_ptSegEnd.y - m_ptPrevDab.y);
    m_ptPrevDab = m_ptSegEnd;
    return kErrHandled;
}

int CWaterColour::PaintDab(CLayerNavs* pNavs)
{
    const CSmudgeCells cells(pNavs, m_pCanvas, m_ToolMutex);
    if (cells.Result() != kErrNone)
        return cells.Result();
    CPaintCellMap::CPaintCellTileNav well(&m_Well);
    CImNav16 map(&m_imDiffuse);
    if (!well.m_pData || !map.m_pData)
        return kErrOutOfMemory;
    m_pCells = &cells;
    m_pWellNav = &well;
    m_pMapNav = &map;
    m_pxTool = CurrentColour();
    m_nToolMetal = uint32_t(Round(CurrentMetallicity() * 255));
    int err = m_fTransit ? kErrNone : BlurPaintWell(m_Dab.rcSeep);
    if (err == kErrNone && !m_fPlainDab)
        err = BuildDiffuseMap(pNavs);
    if (err == kErrNone && m_pCanvas)
        err = m_pCanvas->ProtectArea(pNavs, m_Dab.rcDab);
    if (err == kErrNone) {
        MeasureGrain(pNavs);
        if (!m_fTransit)
            err = RunBlobPass(pNavs, &CWaterColour::SampleBlob, true);
    }
    if (err == kErrNone)
        err = RunBlobPass(pNavs, &CWaterColour::DiffuseBlob, false);
    m_pCells = nullptr;
    m_pWellNav = nullptr;
    m_pMapNav = nullptr;
    return err;
}

// The kept range becomes the previous dab's, and this dab reads its own;
// the first dab of a stroke keeps its own at once. The range is measured
// in one pass, as the segment renderer measures it: each extreme is pulled
// in from the range found so far, so bands merged afterwards would make
// the dab depend on the number of processors.
void CWaterColour::MeasureGrain(CLayerNavs* pNavs)
{
    SDab& D = m_Dab;
    D.aGrain[0] = D.aGrain[1] = 0;
    if (pNavs->m_nPaperDepth != 0) {
        m_aPaperRange[0] = SPaperRange::kUnmeasured;
        m_aPaperRange[1] = 0;
        CalcPaperExtents(pNavs, D.rcDab, D.m, 0, D.rcDab.bottom - D.rcDab.top, 1);
        if (m_aPaperRange[0] != SPaperRange::kUnmeasured) {
            D.aGrain[0] = m_aPaperRange[0];
            D.aGrain[1] = m_aPaperRange[1];
        }
    }
    const bool fFirst = m_nSegmentIndex == 0;
    m_aPaperRange[0] = fFirst ? D.aGrain[0] : m_aKeptGrain[0];
    m_aPaperRange[1] = fFirst ? D.aGrain[1] : m_aKeptGrain[1];
    m_aKeptGrain[0] = D.aGrain[0];
    m_aKeptGrain[1] = D.aGrain[1];
}

// Sampling bands of a wide dab end where the well row changes, so that
// two bands never write one well cell and each cell is taken by the first
// canvas row that reaches it, as on one thread.
int CWaterColour::RunBlobPass(CLayerNavs* pNavs, void (CWaterColour::*pEntry)(SBlobThreadData&), bool fByWellRows)
{
    const SDab& D = m_Dab;
    const int32_t nRows = D.rcDab.bottom - D.rcDab.top;
    m_aBlobThreadData.RemoveAll();
    int32_t nStart = 0;
    for (const CRenderBands::SBand& band : DabBands(nRows, D.rcDab.right - D.rcDab.left)) {
        int32_t nEnd = std::max(nStart, band.m_nLast + 1);
        while (fByWellRows && nEnd < nRows && WellIndexY(D.rcDab.top + nEnd) == WellIndexY(D.rcDab.top + nEnd - 1))
            ++nEnd;
        if (nEnd <= nStart)
            continue;
        if (m_aBlobThreadData.Add(SBlobThreadData{pNavs, D.rcDab, D.m, nStart, nEnd - nStart, 0}) != kErrNone)
            return kErrOutOfMemory;
        nStart = nEnd;
    }
    RunBandEntries(m_aBlobThreadData, m_aBlobThreadData.GetSize(),
                   [this, pEntry](SBlobThreadData& job) { (this->*pEntry)(job); });
    for (int i = 0; i < m_aBlobThreadData.GetSize(); ++i)
        if (m_aBlobThreadData[i].nResult != kErrNone)
            return m_aBlobThreadData[i].nResult;
    return kErrNone;
}

int32_t CWaterColour::WellIndexX(int32_t x) const
{
    return std::clamp(Round(m_Dab.WellX(x)), m_Dab.rcSample.left, m_Dab.rcSample.right - 1);
}

int32_t CWaterColour::WellIndexY(int32_t y) const
{
    return std::clamp(Round(m_Dab.WellY(y)), m_Dab.rcSample.top, m_Dab.rcSample.bottom - 1);
}

// A wide dab reads the map between cells at the unrounded position.
uint32_t CWaterColour::MapAt(int32_t x, int32_t y) const
{
    const SDab& D = m_Dab;
    if (!D.Scaled())
        return m_pMapNav->Row(WellIndexY(y))[WellIndexX(x)];
    const float u = std::clamp(D.WellX(x), float(D.rcSample.left), float(D.rcSample.right - 1));
    const float v = std::clamp(D.WellY(y), float(D.rcSample.top), float(D.rcSample.bottom - 1));
    return m_pMapNav->SubSample(int32_t(u * 65536.0f), int32_t(v * 65536.0f));
}

CPixel CWaterColour::WellColourAt(int32_t x, int32_t y) const
{
    const SDab& D = m_Dab;
    if (!D.Scaled())
        return m_pWellNav->Row(WellIndexY(y))[WellIndexX(x)].Colour();
    const float u = std::clamp(D.WellX(x), float(D.rcSample.left), float(D.rcSample.right - 1));
    const float v = std::clamp(D.WellY(y), float(D.rcSample.top), float(D.rcSample.bottom - 1));
    return m_pWellNav->SubSamplePixel(int32_t(u * 65536.0f), int32_t(v * 65536.0f));
}
