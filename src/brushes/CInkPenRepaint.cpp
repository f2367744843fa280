// The ink pen at pen-up: the kept samples smoothed and tapered, the stroke
// drawn again from them, then merged by the base.
#include "brushes/CInkPen.h"
#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr uint32_t kRefreshMs = 300;

int Last(const gCArray<CTabletPoint>& a, int k) { return std::clamp(k, 0, a.GetSize() - 1); }

} // namespace

// A failed copy of the kept samples still merges the stroke as drawn, and
// then reports the failure: the stroke neither vanishes nor joins the next.
int CInkPen::ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs)
{
    CPaintCellMap* pMap = CellMapOf(pNavs);
    if (!pMap)
        return kErrNone;
    const bool fFirstCopy = m_nMultiToolCount < 2 || m_nSymmetryCopy == 1;
    if (fFirstCopy)
        HadTransit() = InTransit(pNavs);
    int err = kErrNone;
    if (m_aKept.GetSize() > 0 && HadTransit() && (m_rSmoothing >= kReworkMin || m_rTaper >= kReworkMin))
        err = ReRender(pCanvas, pNavs);
    m_fKeepSamples = 1;
    m_aKept.RemoveAll();
    const int merged = CToolBase::ToolUpStrokeCompleted(pCanvas, pNavs, 0);
    return err != kErrNone ? err : merged;
}

int CInkPen::ReRender(CCanvas* pCanvas, CLayerNavs* pNavs)
{
    gCArray<CTabletPoint> raw;
    if (raw.InsertAt(0, m_aKept) != kErrNone || raw.GetSize() != m_aKept.GetSize())
        return kErrOutOfMemory;
    m_fKeepSamples = 0;
    if (const int err = SmoothInkArray(); err != kErrNone)
        return err;
    if (m_nMultiToolCount < 2 || m_nSymmetryCopy == 1)
        CellMapOf(pNavs)->ZeroTransit();
    const float angleBefore = m_rPrevAngle;
    m_nSegmentIndex = 0;
    m_rStrokeLength = 0;
    m_aPrevPaperRange[0] = m_aPrevPaperRange[1] = -1;
    m_ptDabCentre = m_ptPrevCentre = Pos(m_ptSegEnd);
    if (pCanvas)
        pCanvas->ResetInvLut();
    CTimer timRefresh;
    std::unique_ptr<gCProgress> progress;
    gCRect dirty{};
    const int n = m_aKept.GetSize();
    int err = kErrNone;
    for (int k = 0; k < n && err == kErrNone; ++k) {
        err = ReRenderIndex(pNavs, raw, k, dirty);
        if (err != kErrNone || (k != n - 1 && timRefresh.ElapsedMilliSeconds() <= kRefreshMs))
            continue;
        if (dirty.right > dirty.left && dirty.bottom > dirty.top && pCanvas) {
            if (pNavs->m_pLayer)
                pNavs->m_pLayer->UpdateLayerEffects(dirty, this);
            err = pCanvas->Render(dirty, 1);
            pCanvas->ResetInvLut();
        }
        if (!progress && k < n / 3)
            progress = std::make_unique<gCProgress>(n, gCString(), gCProgress::kBar);
        if (progress)
            progress->SetPos(k, n);
        timRefresh.StartTimer();
    }
    m_rPrevAngle = angleBefore;
    return err;
}

void CInkPen::PlaceSamples(const gCArray<CTabletPoint>& a, int k)
{
    m_ptSegStart = CStrokePoint::From(a[Last(a, std::max(0, k - 1))]);
    m_ptSegEnd = CStrokePoint::From(a[Last(a, k)]);
    m_ptSegStart.corner = m_ptSegEnd.corner = 0;
}

// Index k twice: the raw stroke's area is marked for redrawing, then the
// reworked stroke is drawn. The angle state chains through the marking
// passes; each drawing pass starts where the marking pass at its index left.
int CInkPen::ReRenderIndex(CLayerNavs* pNavs, const gCArray<CTabletPoint>& raw, int k, gCRect& dirty)
{
    m_nSegmentIndex = k;
    PlaceSamples(raw, k);
    CalcInputEffectsBeforeStrokeSegment();
    const float marked = m_rPrevAngle;
    gCRect rect{};
    int err = StrokeMain(pNavs, rect, 1, 0);
    if (err != kErrNone && err != 2)
        return err;
    JoinRects(dirty, rect);
    PlaceSamples(m_aKept, k);
    CalcInputEffectsBeforeStrokeSegment();
    m_rPrevAngle = marked;
    err = StrokeMain(pNavs, rect, 0, 1);
    if (err != kErrNone && err != 2)
        return err;
    JoinRects(dirty, rect);
    return kErrNone;
}
