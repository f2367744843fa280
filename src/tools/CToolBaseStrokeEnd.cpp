// Pen up: the last points of the stroke, the oil taper, the repaint of a
// smoothed stroke and the merge of the stroke into the layer.
#include "tools/CToolBase.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CRenderCanvas.h"
#include "raster/CRegion.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CToolCanvas.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int kIdToolSettingsChanged = int(0xFF00105C);
constexpr uint32_t kFlushMs = 300;
constexpr uint32_t kRepaintMs = 200;
constexpr int kTaperPending = 5;
constexpr float kTaperStart = 0.95f;
constexpr float kTaperStep = 0.04995f;
constexpr float kLastTaperStep = 0.0499f;
constexpr float kTaperStop = 0.1f;
constexpr float kSmoothingScale = 20.0f;

bool Empty(const gCRect& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

int CToolBase::ToolUp(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt)
{
    m_pCanvas = pCanvas;
    m_fBusy = 1;
    int err = ToolUpCompleteStroke(pCanvas, pNavs, pt);
    if (err == kErrNone)
        err = ToolUpStrokeCompleted(pCanvas, pNavs);
    m_fBusy = 0;
    m_pCanvas = nullptr;
    return err;
}

// One segment of the flush: the segment end moves to a queue point and the
// tool paints up to it; its area joins the dirty rectangle.
int CToolBase::FlushSegment(CLayerNavs* pNavs, gCRect& dirty)
{
    CalcInputEffectsBeforeStrokeSegment();
    gCRect rect{};
    const int err = StrokeMain(pNavs, rect);
    if (!SegmentOK(err))
        return err;
    JoinRects(dirty, rect);
    return kErrNone;
}

int CToolBase::ToolUpCompleteStroke(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt)
{
    m_rMaxPressure = std::max(m_rMaxPressure, pt.pressure);
    if (pCanvas && pCanvas->m_fStencilEdges && m_aPending.GetSize() > 0) {
        if (const int err = ToolMove(pCanvas, pNavs, pt, 0); err != kErrNone)
            return err;
    }
    m_Trail.Note(CStrokeTrail::kPenUp);
    float f = 1.0f;
    gCRect dirty{};
    if (m_nSegmentIndex > 0) {
        f = kTaperStart;
        if (const int err = FlushPending(pCanvas, pNavs, pt, f, dirty); err != kErrNone)
            return err;
    }
    // The pen-up sample goes into the recording once its flush is done, so
    // that it carries what the flush decided.
    if (Recording(pCanvas) && Type() != kTypeFill) {
        if (const int err = m_pRecorder->RecordStrokeEventEnd(CStrokePoint::From(pt), this); err != kErrNone)
            return err;
    }
    if (m_nMoveCount > 3 && m_nSegmentIndex > 1 && !m_fStencilPath) {
        NextFlushPoint(m_aQueue[1], f);
        if (const int err = FlushSegment(pNavs, dirty); err != kErrNone)
            return err;
        m_nSegmentIndex++;
        f *= f + kLastTaperStep;
    }
    NextFlushPoint(m_aQueue[2], 1.0f);
    if (ContinuousFlowRegulation() && m_nSegmentIndex == 0)
        m_ptSegStart.pressure = m_ptSegEnd.pressure = m_rMaxPressure;
    else if (OilTaper())
        m_ptSegEnd.pressure *= f;
    CalcInputEffectsBeforeStrokeSegment();
    if (Recording(pCanvas) && Type() == kTypeFill)
        m_ptCurrent = CStrokePoint::From(pt);
    gCRect rect{};
    if (const int err = StrokeEnd(pNavs, rect); !SegmentOK(err))
        return err;
    JoinRects(dirty, rect);
    m_nSegmentIndex++;
    if (const int err = ShowDirty(pCanvas, pNavs, dirty); err != kErrNone)
        return err;
    const int t = Type();
    if (t != kTypeAirbrush && t != kTypeClone && t != kTypeGlitter)
        m_aPending.RemoveAll();
    return kErrNone;
}

// The segment start takes the segment end and the end the given queue point,
// with the oil taper's factor; the directions turn as while hovering.
void CToolBase::NextFlushPoint(const CStrokePoint& next, float f)
{
    m_ptStartDir = m_ptEndDir;
    FormPerpendiculars();
    m_ptSegStart = m_ptSegEnd;
    m_ptSegEnd = next;
    if (f != 1.0f && OilTaper())
        m_ptSegEnd.pressure *= f;
}

// The samples still pending are painted out: the last point goes in twice
// so the spline reaches it, and the oil brush thins out over the last ones.
int CToolBase::FlushPending(CCanvas* pCanvas, CLayerNavs* pNavs, const CTabletPoint& pt, float& f, gCRect& dirty)
{
    const CStrokePoint last = CStrokePoint::From(pt);
    if (m_aPending.Add(last) != kErrNone || m_aPending.Add(last) != kErrNone)
        return kErrOutOfMemory;
    CTimer timLoop;
    bool fStop = false;
    while (!fStop && MorePoints() && GenSmoothPoint(pCanvas)) {
        m_ptSegStart = m_ptSegEnd;
        m_ptSegEnd = m_aQueue[0];
        if (m_aPending.GetSize() < kTaperPending) {
            if (OilTaper()) {
                m_ptSegEnd.pressure *= f;
                fStop = m_ptSegEnd.pressure < kTaperStop;
            }
            f *= f + kTaperStep;
        }
        if (m_ptEndDir.x != 0 || m_ptEndDir.y != 0) {
            if (const int err = FlushSegment(pNavs, dirty); err != kErrNone)
                return err;
        }
        m_nSegmentIndex++;
        if (timLoop.ElapsedMilliSeconds() > kFlushMs && !Empty(dirty)) {
            if (const int err = ShowDirty(pCanvas, pNavs, dirty); err != kErrNone)
                return err;
            timLoop.StartTimer();
        }
        fStop = fStop || StopRequested();
    }
    return ShowDirty(pCanvas, pNavs, dirty);
}

int CToolBase::ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs)
{
    return ToolUpStrokeCompleted(pCanvas, pNavs, 0);
}

int CToolBase::ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs, int mode)
{
    CPaintCellMap* pMap = CellMapOf(pNavs);
    if (!pMap)
        return kErrNone;
    if (m_rSmoothing >= kSmoothingMin && m_aKept.GetSize() >= 2) {
        if (const int err = RepaintSmoothed(pCanvas, pNavs, mode); err != kErrNone)
            return err;
    }
    m_aKept.RemoveAll();
    m_nStrokeCount = m_nStrokeCount < INT32_MAX ? m_nStrokeCount + 1 : 0;
    m_aRandom[0] = 0;
    m_aRandom[1] = uint32_t(m_nStrokeCount);
    m_rStrokeLength = 0;
    if (InTransit(pNavs) && m_nSymmetryCopy == 0) {
        if (const int err = MergeStroke(pCanvas, pNavs, *pMap); err != kErrNone)
            return err;
    }
    if (m_fWheelChanged) {
        m_fWheelChanged = 0;
        SetBackboneData(kIdToolSettingsChanged, nullptr, 0);
    }
    return kErrNone;
}

// The stroke's transit tiles go into the layer's cells; a failed merge is
// reported, never passed off as done.
int CToolBase::MergeStroke(CCanvas* pCanvas, CLayerNavs* pNavs, CPaintCellMap& map)
{
    // The merged cells replace the stroke's preview on screen.
    gCRect merged = pCanvas ? map.GetLayerActiveTransitArea() : gCRect{};
    if (const int err = MergeTransitCells(pCanvas, pNavs, map); err != kErrNone)
        return err;
    if (IsMainCanvas(pCanvas))
        SetBackboneData(kIdLayerPainted, nullptr, 0);
    if (!pCanvas)
        return kErrNone;
    const int err = Empty(merged) ? int(kErrNone) : pCanvas->Render(merged, 1);
    pCanvas->ResetInvLut();
    return err;
}

int CToolBase::MergeTransitCells(CCanvas* pCanvas, CLayerNavs* pNavs, CPaintCellMap& map)
{
    const STransitPaint paint = STransitPaint::Of(CurrentColour(), CurrentMetallicity());
    return map.MergeTransit(pCanvas, m_gtGammaTable, paint.m_pxColour, paint.m_nGloss, paint.m_nMetallic,
                            PreserveTransparency(pNavs));
}

// The stroke painted again from its smoothed kept points: the first painting
// is taken off the layer, and each point is visited twice, once to mark the
// first painting's area and once to paint the smoothed form.
int CToolBase::RepaintSmoothed(CCanvas* pCanvas, CLayerNavs* pNavs, int mode)
{
    float amount = m_rSmoothing * kSmoothingScale;
    if (mode) {
        amount *= 2 * m_rSize + 1;
        const CTabletPoint first = m_aKept[0], last = m_aKept[m_aKept.GetSize() - 1];
        if (const int err = m_aKept.InsertAt(0, first); err != kErrNone)
            return err;
        if (const int err = m_aKept.Add(last); err != kErrNone)
            return err;
    }
    gCArray<CTabletPoint> raw;
    if (raw.InsertAt(0, m_aKept) != kErrNone || raw.GetSize() != m_aKept.GetSize())
        return kErrOutOfMemory;
    m_fRepaint = 1;
    int err = SmoothArray(amount) ? RepaintPoints(pCanvas, pNavs, mode, raw) : kErrNone;
    m_fRepaint = 0;
    return err;
}

int CToolBase::RepaintPoints(CCanvas* pCanvas, CLayerNavs* pNavs, int mode, const gCArray<CTabletPoint>& raw)
{
    if (m_nMultiToolCount < 2 || m_nSymmetryCopy == 1) {
        if (const int err = TakeOffStroke(pCanvas, pNavs, mode); err != kErrNone)
            return err;
    }
    m_nSegmentIndex = 0;
    m_nMoveCount = 0;
    m_rStrokeLength = 0;
    m_rMaxPressure = kNoPressureYet;
    m_aPrevPaperRange[0] = m_aPrevPaperRange[1] = -1;
    m_ptPrevAnchor = m_ptCurAnchor = Pos(m_ptSegEnd);
    m_rSplinePos = 0;
    m_rSpacing = 0;
    CTimer timRepaint;
    gCRect dirty{};
    if (pCanvas)
        pCanvas->ResetInvLut();
    m_nSegmentIndex = -1;
    const int n = raw.GetSize();
    for (int i = 0; i < n; ++i) {
        for (int pass = 0; pass < 2; ++pass) {
            const uint32_t noise = m_nSmoothNoiseX;
            const int err = RepaintPoint(pCanvas, pNavs, mode, pass ? m_aKept : raw, i, pass, dirty);
            if (pass == 0)
                m_nSmoothNoiseX = noise;
            if (err != kErrNone)
                return err;
        }
        if (i == n - 1 || timRepaint.ElapsedMilliSeconds() > kRepaintMs) {
            if (const int err = ShowDirty(pCanvas, pNavs, dirty); err != kErrNone)
                return err;
            timRepaint.StartTimer();
        }
    }
    return kErrNone;
}

// Only one copy of a symmetric stroke restores the layer and drops the
// transit, before any copy paints again.
int CToolBase::TakeOffStroke(CCanvas* pCanvas, CLayerNavs* pNavs, int mode)
{
    if (mode == 0) {
        if (pCanvas && pCanvas->Type() == CCanvas::kPreviewFollowing) {
            pNavs->m_pCellNav->Fill(CPaintCell{});
        } else if (pCanvas) {
            CRegion none;
            if (const int err = pCanvas->RestoreLayerDataFromStrokeBuffer(pNavs, none); err != kErrNone)
                return err;
        }
    }
    CellMapOf(pNavs)->ZeroTransit();
    return kErrNone;
}

// Sets the segment's end and start from kept point i and its neighbours.
// False when the point does not move on from the one before.
bool CToolBase::PlaceKeptSegment(const gCArray<CTabletPoint>& A, int i)
{
    m_ptSegEnd = CStrokePoint::From(A[i]);
    gCRPoint endDir = i == 0 ? Sub(Pos(A[1]), Pos(A[0])) : Sub(Pos(A[i]), Pos(A[i - 1]));
    if (endDir.x == 0 && endDir.y == 0)
        return false;
    m_ptEndDir = Unit(endDir);
    m_ptEndPerp = Perp(m_ptEndDir);
    m_ptSegStart = CStrokePoint::From(A[std::max(i - 1, 0)]);
    gCRPoint startDir = i < 2 ? m_ptEndDir : Sub(Pos(A[i - 1]), Pos(A[i - 2]));
    if (startDir.x == 0 && startDir.y == 0)
        startDir = m_ptEndDir;
    m_ptStartDir = Unit(startDir);
    m_ptStartPerp = Perp(m_ptStartDir);
    m_rSpacing = 0;
    return true;
}

int CToolBase::RepaintPoint(CCanvas* pCanvas, CLayerNavs* pNavs, int mode, const gCArray<CTabletPoint>& A, int i,
                            int pass, gCRect& dirty)
{
    if (!PlaceKeptSegment(A, i))
        return kErrNone;
    if (pass == 0)
        m_nSegmentIndex++;
    const int fMark = pass == 0;
    gCRect rect{};
    if (mode == 0 && m_nSegmentIndex == 0) {
        if (const int err = RestartAt(pCanvas, A[i]); err != kErrNone)
            return err;
        CalcInputEffectsBeforeStrokeSegment();
        if (const int err = CToolBase::StrokeStart(pNavs, rect, fMark, !fMark); !SegmentOK(err))
            return err;
        JoinRects(dirty, rect);
    }
    if (m_nSegmentIndex != 0) {
        m_nSegmentIndex--;
        const float h = HalfWidth(m_ptSegStart);
        m_nSegmentIndex++;
        m_aStartEdge[0] = Sub(Pos(m_ptSegStart), Scale(m_ptStartPerp, h));
        m_aStartEdge[1] = Add(Pos(m_ptSegStart), Scale(m_ptStartPerp, h));
    }
    CalcInputEffectsBeforeStrokeSegment();
    if (const int err = StrokeMain(pNavs, rect, fMark, !fMark); !SegmentOK(err))
        return err;
    JoinRects(dirty, rect);
    if (i == A.GetSize() - 1) {
        if (const int err = CToolBase::StrokeEnd(pNavs, rect, fMark, !fMark); !SegmentOK(err))
            return err;
        JoinRects(dirty, rect);
    }
    return kErrNone;
}

// The repaint's first point: the hover state catches up with it and the
// samples start there, as at tool down.
int CToolBase::RestartAt(CCanvas* pCanvas, const CTabletPoint& first)
{
    CTabletPoint pt = first;
    for (int k = 0; k < 2; ++k) {
        if (const int err = MouseMove(pCanvas, pt); err != kErrNone)
            return err;
    }
    return StartSamples(pCanvas, pt);
}
