// Stroke input: tool down, the samples of each move with their gates, the
// render loop that keeps the application responsive, and hover tracking.
#include "tools/CToolBase.h"
#include "app/CCursorHost.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasSnap.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/CMousePressure.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CToolCanvas.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kIdLayerLocked = int(0xFF0010DD);
constexpr int kIdStylusSample = int(0xFF00000F);
constexpr uint32_t kEscapeKey = 27;
constexpr uint32_t kSampleIntervalMs = 18;
constexpr uint32_t kPollIntervalMs = 25;
constexpr uint32_t kBudgetMs = 30;
constexpr uint32_t kBehindBudgetMs = 60;
constexpr int kBehindPending = 5;
constexpr float kHoverStepPx = 0.901f;
constexpr float kHoverNear = 1.42f;
constexpr float kHoverDirWeight = 8.0f;
constexpr float kAirbrushUpright = 0.98f;
constexpr float kNoEdge = -10000.0f;

// Restores the busy flag on every way out of a move.
class CBusyScope {
public:
    explicit CBusyScope(int32_t& flag) : m_rFlag(flag), m_nSaved(flag) { flag = 1; }
    ~CBusyScope() { m_rFlag = m_nSaved; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    int32_t& m_rFlag;
    int32_t m_nSaved;
};

// The point moved halfway back to the current sample (position, pressure,
// tilt and wheel; the point keeps its direction and rotation).
void AverageWith(CTabletPoint& pt, const CToolBase::CStrokePoint& current)
{
    pt.x = (pt.x + current.x) * 0.5f;
    pt.y = (pt.y + current.y) * 0.5f;
    pt.pressure = (pt.pressure + current.pressure) * 0.5f;
    pt.tilt = (pt.tilt + current.tilt) * 0.5f;
    pt.wheel = (pt.wheel + current.wheel) * 0.5f;
}

// The point of the tool the user holds keeps to the painting's drawing aids
// (symmetry copies follow the points it was given): 0, or the error of a
// stroke redrawn along its sketch-snap direction.
int SnapToAids(CCanvas* pCanvas, CLayerNavs* pNavs, CToolBase& tool, CTabletPoint& pt)
{
    CCanvasSnap* snap = pCanvas ? pCanvas->Snap() : nullptr;
    if (!snap || tool.m_nSymmetryCopy != 0)
        return kErrNone;
    snap->GridSnapPoint(pt);
    return snap->SketchSnap(pNavs, &tool, pt);
}

} // namespace

int CToolBase::EditRefused(CLayerNavs* pNavs)
{
    const CLayerBase* pLayer = pNavs ? pNavs->m_pLayer : nullptr;
    if (!pLayer || pLayer->CanBeChanged())
        return -1;
    return SetUIData(kIdLayerLocked, nullptr, 0);
}

CPaintCellMap* CToolBase::CellMapOf(CLayerNavs* pNavs)
{
    return pNavs && pNavs->m_pCellNav ? pNavs->m_pCellNav->Map() : nullptr;
}

int CToolBase::InTransit(CLayerNavs* pNavs)
{
    const CPaintCellMap* pMap = CellMapOf(pNavs);
    return pMap && pMap->m_fTransitUsed.load();
}

int CToolBase::Recording(const CCanvas* pCanvas) const
{
    return m_pRecorder && m_pRecorder->Recording() && IsMainCanvas(pCanvas) && m_nSymmetryCopy == 0;
}

int CToolBase::StopRequested()
{
    if (m_fUseWatchdog && m_timWatchdog.ElapsedMilliSeconds() > kWatchdogMs)
        return 1;
    return CAppBase::m_pApp && CAppBase::m_pApp->IsKeyDown(kEscapeKey);
}

int CToolBase::UnregulatedFlow()
{
    return ContinuousFlow() && !ContinuousFlowRegulation();
}

int CToolBase::RecordHeader()
{
    std::unique_ptr<CStrokeHeaderInfo> header(new (std::nothrow) CStrokeHeaderInfo);
    if (!header)
        return kErrOutOfMemory;
    CStrokeHeaderInfo& h = *header;
    h.ptPress = CStrokePoint::From(m_ptPress);
    h.fInverted = CTabletPoint::m_fInverted;
    SaveStrokeState(h);
    std::copy(m_aRandom, m_aRandom + 2, h.aRandom);
    h.pTool = this;
    return m_pRecorder->RecordStrokeEventStart(h);
}

// The stroke's first sample: pending alone, and the current and previous
// samples and the whole queue at it.
int CToolBase::StartSamples(CCanvas* pCanvas, CTabletPoint& pt)
{
    m_rSplinePos = 0;
    m_aPending.RemoveAll();
    if (pCanvas && pCanvas->m_fStencilEdges)
        pCanvas->FirstUnmaskedPoint(pt, m_nSymmetryCopy);
    const CStrokePoint sp = CStrokePoint::From(pt);
    if (m_aPending.Add(sp) != kErrNone)
        return kErrOutOfMemory;
    m_ptCurrent = m_ptPrevious = sp;
    std::fill(m_aQueue, m_aQueue + 3, sp);
    m_aStartEdge[0] = m_aStartEdge[1] = {kNoEdge, kNoEdge};
    m_fPointEmitted = 0;
    return kErrNone;
}

int CToolBase::ToolDown(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt)
{
    if (const int refused = EditRefused(pNavs); refused >= 0)
        return refused;
    m_pCanvas = pCanvas;
    m_fBusy = 1;
    m_fStencilPath = 0;
    m_ptPress = pt;
    // Pen-down first follows the hover to the point; a replay gives the
    // state the recorded pen-down had after it instead.
    if (!m_fStateGiven) {
        if (const int err = MouseMove(pCanvas, pt); err != kErrNone)
            return err;
    }
    m_fStateGiven = 0;
    m_Trail.Start(Recording(pCanvas));
    if (Recording(pCanvas)) {
        if (const int err = RecordHeader(); err != kErrNone)
            return err;
    }
    m_nSegmentIndex = 0;
    m_nMoveCount = 0;
    m_rMaxPressure = kNoPressureYet;
    m_rSpacing = 0;
    m_aPrevPaperRange[0] = m_aPrevPaperRange[1] = -1;
    m_ptPrevAnchor = {kNoAnchor, 0};
    m_timSample.StartTimer();
    if (const int err = StartSamples(pCanvas, pt); err != kErrNone)
        return err;
    // The stroke's opacity and threshold curve travel with the cells it
    // paints into transit.
    if (CPaintCellMap* pMap = CellMapOf(pNavs))
        InstallTransitSettings(pMap->m_Transit);
    if (pCanvas)
        pCanvas->ResetInvLut();
    if (m_nStrokeCount == 0 || m_fCleanHead)
        std::fill(m_aEndHead, m_aEndHead + kHeadCells, CHeadCell{});
    CalcInputEffectsBeforeStrokeSegment();
    LoadToolHead();
    m_fCleanHead = 0;
    std::copy(m_aEndHead, m_aEndHead + kHeadCells, m_aStartHead);
    return kErrNone;
}

void CToolBase::InstallTransitSettings(STransitSettings& transit) const
{
    const float* p = m_aStrokeBlendParams;
    transit.m_rStrength = p[kBlendOpacity];
    transit.m_fCurve = p[kBlendCurveOn] != 0;
    transit.m_rThreshold = p[kBlendThreshold];
    transit.m_rRamp = p[kBlendRamp];
    transit.m_rPlateau = p[kBlendPlateau];
    transit.m_rFall = p[kBlendFall];
    transit.m_rEndLevel = p[kBlendCore];
}

// Until the first segment, every sample of the stroke takes the strongest
// pressure reached so far: a stroke never starts weaker than that.
void CToolBase::RampPressure(CTabletPoint& pt)
{
    m_rMaxPressure = std::max(m_rMaxPressure, pt.pressure);
    if (m_nSegmentIndex != 0)
        return;
    pt.pressure = m_rMaxPressure;
    m_ptCurrent.pressure = m_rMaxPressure;
    for (CStrokePoint& q : m_aQueue)
        q.pressure = m_rMaxPressure;
    for (int i = 0; i < m_aPending.GetSize(); ++i)
        m_aPending[i].pressure = m_rMaxPressure;
}

// Appends a sample; with the corner test it is marked when the path turns
// back by more than a right angle at the current sample.
int CToolBase::AppendSample(CCanvas* pCanvas, const CTabletPoint& pt, float d2, int fCornerTest)
{
    CStrokePoint sp = CStrokePoint::From(pt);
    if (fCornerTest && m_aPending.GetSize() >= 2) {
        const float dPrev = DistSq(m_ptPrevious, sp);
        if (dPrev > 0 && dPrev < d2 + DistSq(m_ptPrevious, m_ptCurrent))
            sp.corner = 1;
    }
    if (m_aPending.Add(sp) != kErrNone)
        return kErrOutOfMemory;
    if (fCornerTest && Recording(pCanvas)) {
        if (const int err = m_pRecorder->RecordStrokeEventMove(sp, this); err != kErrNone)
            return err;
    }
    m_ptPrevious = m_ptCurrent;
    m_ptCurrent = sp;
    return kErrNone;
}

// The gate of a live sample: far enough from the current one (squared
// distance above 1/zoom), or any distance for unregulated continuous flow.
int CToolBase::PassesGate(CCanvas* pCanvas, float d2)
{
    if (m_aPending.GetSize() >= kMaxPending)
        return 0;
    return d2 > 1.0f / CanvasZoom(pCanvas) || (UnregulatedFlow() && !m_fStencilPath);
}

int CToolBase::ToolMove(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt, int live)
{
    m_pCanvas = pCanvas;
    if (const int err = SnapToAids(pCanvas, pNavs, *this, pt); err != kErrNone)
        return err;
    CBusyScope busy(m_fBusy);
    RampPressure(pt);
    if (pCanvas && pCanvas->m_fStencilEdges && !m_fStencilPath) {
        if (const int err = FollowStencilPath(pCanvas, pNavs, pt, live); err != kErrNone)
            return err;
    }
    m_cTabletPoint = pt;
    if (m_fStencilPath) {
        if (const int err = AppendSample(pCanvas, pt, 0, 0); err != kErrNone)
            return err;
    } else {
        AverageWith(pt, m_ptCurrent);
        const float d2 = DistSq(pt, m_ptCurrent);
        bool taken = false;
        if (!live || m_timSample.ElapsedMilliSeconds() >= kSampleIntervalMs) {
            m_timSample.StartTimer();
            if (PassesGate(pCanvas, d2)) {
                if (const int err = AppendSample(pCanvas, pt, d2, 1); err != kErrNone)
                    return err;
                taken = true;
            }
        }
        if (!taken)
            m_Trail.Note(CStrokeTrail::kNoSample);
    }
    int fStopped = 0;
    const int err = RenderPending(pCanvas, pNavs, live, 0, fStopped);
    if (err != kErrNone)
        return err;
    m_nMoveCount++;
    m_timMove.StartTimer();
    return kErrNone;
}

int CToolBase::FollowStencilPath(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt, int live)
{
    std::vector<gCRPoint> way;
    m_fStencilPath = 1;
    int err = pCanvas->PathUnmaskedPoints(gCRPoint{pt.x, pt.y}, way, m_nSymmetryCopy);
    const CStrokePoint from = m_ptCurrent;
    const CTabletPoint target = pt;
    const size_t k = way.size();
    for (size_t s = 1; err == kErrNone && s <= k; ++s) {
        // Pressure, tilt and wheel go the same share of the way as the point.
        const float f = float(s) / float(k);
        CTabletPoint step = target;
        step.pressure = from.pressure + (target.pressure - from.pressure) * f;
        step.tilt = from.tilt + (target.tilt - from.tilt) * f;
        step.wheel = from.wheel + (target.wheel - from.wheel) * f;
        step.x = way[s - 1].x;
        step.y = way[s - 1].y;
        if (s < k)
            err = ToolMove(pCanvas, pNavs, step, live);
        else
            pt = step;
    }
    m_fStencilPath = 0;
    return err;
}

int CToolBase::ToolMoveScripted(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt, int live)
{
    if (const int refused = EditRefused(pNavs); refused >= 0)
        return refused;
    m_pCanvas = pCanvas;
    CBusyScope busy(m_fBusy);
    // A sample the live tool took while painting was neither ramped nor
    // counted as a move.
    const bool polled = m_Trail.Skip(CStrokeTrail::kPolled);
    if (!polled)
        RampPressure(pt);
    int err = kErrNone;
    const float d2 = DistSq(pt, m_ptCurrent);
    if (m_Trail.Following()) {
        // The recorded stroke took every sample it holds.
        err = AppendScripted(pt, d2);
    } else if (live && !m_fStencilPath) {
        const int n = m_aPending.GetSize();
        if (d2 > 1.0f ? n < kMaxPending : UnregulatedFlow() && n < kMaxPending)
            err = AppendScripted(pt, d2);
    } else {
        err = AppendScripted(pt, -1);
    }
    if (err != kErrNone)
        return err;
    int fStopped = 0;
    err = RenderFollowed(pCanvas, pNavs, live, fStopped);
    if (err != kErrNone)
        return err;
    m_nMoveCount += polled ? 0 : 1;
    return fStopped ? kErrCancelled : kErrNone;
}

int CToolBase::FollowTrail(CCanvas* pCanvas, CLayerNavs* pNavs)
{
    if (const int refused = EditRefused(pNavs); refused >= 0)
        return refused;
    m_pCanvas = pCanvas;
    CBusyScope busy(m_fBusy);
    int fStopped = 0;
    const int err = FollowMoves(pCanvas, pNavs, fStopped);
    return err != kErrNone ? err : fStopped ? int(kErrCancelled) : int(kErrNone);
}

int CToolBase::RenderFollowed(CCanvas* pCanvas, CLayerNavs* pNavs, int live, int& fStopped)
{
    if (const int err = RenderPending(pCanvas, pNavs, live, 1, fStopped); err != kErrNone || fStopped)
        return err;
    return FollowMoves(pCanvas, pNavs, fStopped);
}

// The recorded moves that took no sample, each with its render loop.
int CToolBase::FollowMoves(CCanvas* pCanvas, CLayerNavs* pNavs, int& fStopped)
{
    while (!fStopped && m_Trail.Skip(CStrokeTrail::kNoSample)) {
        m_nMoveCount++;
        if (const int err = RenderPending(pCanvas, pNavs, 1, 1, fStopped); err != kErrNone)
            return err;
    }
    return kErrNone;
}

// Replayed samples are never recorded again; a negative distance skips the
// corner test.
int CToolBase::AppendScripted(const CTabletPoint& pt, float d2)
{
    return AppendSample(nullptr, pt, std::max(d2, 0.0f), d2 >= 0);
}

// Smoothed points become segments until the pending samples run dry, the
// time budget is spent or the user stops. fStopped tells of a stop by
// Escape or the watchdog.
int CToolBase::RenderPending(CCanvas* pCanvas, CLayerNavs* pNavs, int live, int fScripted, int& fStopped)
{
    CTimer timA;
    CTimer timPoll;
    gCRect dirty{};
    m_fPointEmitted = 0;
    fStopped = 0;
    bool fEnd = false;
    // A followed trail, not the clock, says where a loop ends.
    const bool timed = !m_Trail.Following();
    while (!fEnd && MorePoints() && GenSmoothPoint(pCanvas)) {
        m_fPointEmitted = 1;
        m_ptSegStart = m_ptSegEnd;
        m_ptSegEnd = m_aQueue[0];
        const bool behind = m_aPending.GetSize() > kBehindPending;
        CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        const int err = m_nSegmentIndex == 0 ? StrokeStart(pNavs, rect) : StrokeMain(pNavs, rect);
        if (!SegmentOK(err))
            return err;
        m_nSegmentIndex++;
        JoinRects(dirty, rect);
        if (!fScripted) {
            if (const int poll = PollStylus(pCanvas, pNavs, live, timPoll); poll != kErrNone)
                return poll;
        }
        if (behind) {
            if (!fScripted)
                FollowWhileBehind(pCanvas, pNavs);
            fEnd = timed && timA.ElapsedMilliSeconds() > kBehindBudgetMs;
        } else if (timed && timA.ElapsedMilliSeconds() > kBudgetMs && (fScripted || IsMainCanvas(pCanvas))) {
            if (!fScripted)
                Beat(0);
            fEnd = true;
        }
        if (StopRequested()) {
            fStopped = 1;
            fEnd = true;
        }
    }
    if (!fScripted)
        ShowCursorAtSample(pCanvas, dirty);
    return ShowDirty(pCanvas, pNavs, dirty);
}

// The cursor follows the stylus on the main canvas; a move that painted
// something shows it with the paint rather than at once.
void CToolBase::ShowCursorAtSample(CCanvas* pCanvas, const gCRect& dirty)
{
    if (!IsMainCanvas(pCanvas) || m_fStencilPath || m_nSymmetryCopy != 0 || !pCanvas->CanvasWidget())
        return;
    const int painted = dirty.right > dirty.left && dirty.bottom > dirty.top;
    CCursorHost::Get().Rollover(pCanvas->CanvasWidget(), &m_cTabletPoint, painted ? 0 : 1);
}

// Lets the application run: one loop beat while behind, else a heartbeat;
// a script that plays only keeps alive.
void CToolBase::Beat(int fLoopBeat)
{
    CAppBase* pApp = CAppBase::m_pApp;
    if (!pApp)
        return;
    if (m_pRecorder && m_pRecorder->Playing())
        pApp->KeepAlive();
    else if (fLoopBeat)
        pApp->LoopHeart(1);
    else
        pApp->AppHeartbeat();
}

// A fresh stylus sample in canvas coordinates: 1 when there is one. Samples
// come in window pixels, as the canvas's own loop reads them; without a
// stylus reading the mouse's pressure comes from the weight settings.
int CToolBase::FreshSample(CCanvas* pCanvas, CTabletPoint& pt, int fPressureCurve)
{
    CAppBase* pApp = CAppBase::m_pApp;
    CTabletServices* pServices = pApp ? pApp->TabletServices() : nullptr;
    if (!pServices || !pCanvas || !pServices->ButtonDown())
        return 0;
    pt = CTabletPoint{};
    pt.pressure = 1.0f;
    const int fMouse = pServices->GetPoint(pt);
    pt.direction -= pCanvas->Rotation();
    const gCPoint offset = pCanvas->WidgetSampleOffset();
    pt.x += float(offset.x);
    pt.y += float(offset.y);
    if (fMouse && fPressureCurve)
        pt.pressure = MousePressure(Type(), 0, CTabletServices::m_rGlobalWeight, CTabletServices::m_rLocalWeight);
    SetUIData(kIdStylusSample, &pt, sizeof pt);
    pCanvas->Translate(pt);
    return 1;
}

// While painting, the stylus is read again every 25 ms so that no sample of
// a live stroke is lost while the segments are drawn.
int CToolBase::PollStylus(CCanvas* pCanvas, CLayerNavs* pNavs, int live, CTimer& timPoll)
{
    if (m_fNoStylusPoll || !IsMainCanvas(pCanvas) || !live || m_fStencilPath)
        return kErrNone;
    if (timPoll.ElapsedMilliSeconds() <= kPollIntervalMs)
        return kErrNone;
    timPoll.StartTimer();
    CTabletPoint pt;
    if (!FreshSample(pCanvas, pt, 1))
        return kErrNone;
    AverageWith(pt, m_ptCurrent);
    const float d2 = DistSq(pt, m_ptCurrent);
    if (!PassesGate(pCanvas, d2))
        return kErrNone;
    m_timSample.StartTimer();
    m_Trail.Note(CStrokeTrail::kPolled);
    return AppendSample(pCanvas, pt, d2, 1);
}

// Behind the stylus: the cursor follows the live position for one loop beat,
// and the segment state comes back as it was.
void CToolBase::FollowWhileBehind(CCanvas* pCanvas, CLayerNavs*)
{
    CTabletPoint pt;
    if (m_fNoStylusPoll || !IsMainCanvas(pCanvas) || !FreshSample(pCanvas, pt, 0))
        return;
    const CStrokePoint segEnd = m_ptSegEnd;
    gCRPoint edge[2] = {m_aEndEdge[0], m_aEndEdge[1]};
    const gCRPoint dir = m_ptEndDir, perp = m_ptEndPerp;
    const auto head = std::make_unique<CHeadCell[]>(kHeadCells);
    std::copy(m_aEndHead, m_aEndHead + kHeadCells, head.get());
    const int32_t range[2] = {m_aPaperRange[0], m_aPaperRange[1]};
    m_ptSegEnd = CStrokePoint::From(pt);
    m_cTabletPoint = pt;
    Beat(1);
    m_ptSegEnd = segEnd;
    std::copy(edge, edge + 2, m_aEndEdge);
    m_ptEndDir = dir;
    m_ptEndPerp = perp;
    std::copy(head.get(), head.get() + kHeadCells, m_aEndHead);
    std::copy(range, range + 2, m_aPaperRange);
}

// Shows what the segments changed: the layer's effects follow the paint,
// the renderer redraws the rectangle with what they changed and, unless the
// stroke waits in transit tiles, live peers hear of the paint.
int CToolBase::ShowDirty(CCanvas* pCanvas, CLayerNavs* pNavs, gCRect& dirty)
{
    if (dirty.right <= dirty.left || dirty.bottom <= dirty.top)
        return kErrNone;
    if (pNavs && pNavs->m_pLayer)
        (void)pNavs->m_pLayer->UpdateLayerEffects(dirty, this);
    if (IsMainCanvas(pCanvas) && !InTransit(pNavs))
        SetBackboneData(kIdLayerPainted, nullptr, 0);
    int err = kErrNone;
    if (pCanvas) {
        err = pCanvas->Render(dirty, 1);
        pCanvas->ResetInvLut();
    }
    dirty = gCRect{};
    return err;
}

int CToolBase::MouseMove(CCanvas* pCanvas, CTabletPoint& pt)
{
    const int t = Type();
    if (t == kTypeAirbrush || t == kTypeClone || t == kTypeGlitter)
        HoverSpray(pCanvas, pt);
    else
        HoverOther(pCanvas, pt);
    return kErrNone;
}

// Hover tracking of the spraying tools: the queue and samples follow the
// stylus, and a tilted airbrush points where the stylus leans.
void CToolBase::HoverSpray(CCanvas* pCanvas, const CTabletPoint& pt)
{
    const CStrokePoint P = CStrokePoint::From(pt);
    if (!m_fHoverTracking) {
        std::fill(m_aQueue, m_aQueue + 3, P);
        m_ptCurrent = m_ptPrevious = P;
        m_aPending.RemoveAll();
        m_aPending.Add(P);
        m_fHoverTracking = 1;
    }
    const float zoom = CanvasZoom(pCanvas);
    const float d2 = DistSq(P, m_ptCurrent);
    if (d2 > (zoom > 1.0f ? 1.0f / zoom : 1.0f)) {
        m_ptSegStart = m_ptSegEnd;
        m_ptStartDir = m_ptEndDir;
        CStrokePoint* Q = m_aQueue;
        Q[0] = Q[1];
        Q[1] = Q[2];
        Q[2] = P;
        const float dPrev = DistSq(m_ptPrevious, P);
        Q[2].corner = dPrev > 0 && dPrev < d2 + DistSq(m_ptPrevious, m_ptCurrent);
        m_ptPrevious = m_ptCurrent;
        m_ptCurrent = P;
        if (m_nSegmentIndex > 0 && DistSq(Q[0], P) < DistSq(Q[1], P) + DistSq(Q[0], Q[1]))
            Q[0].corner = 1;
        if (Q[0].corner || Q[1].corner || Q[2].corner) {
            m_ptEndDir = Sub(Pos(P), Pos(m_ptSegEnd));
        } else {
            Q[1] = MidPoint(P, Q[0]);
            m_ptEndDir = Add(Sub(Pos(P), Pos(m_ptSegEnd)), Scale(m_ptStartDir, kHoverDirWeight));
        }
        m_ptEndDir = Unit(m_ptEndDir);
        if (m_ptStartDir.x == 0 && m_ptStartDir.y == 0)
            m_ptStartDir = m_ptEndDir;
        m_ptStartPerp = Perp(m_ptStartDir);
        m_ptEndPerp = Perp(m_ptEndDir);
        m_ptSegEnd = Q[2];
        if (m_ptSegEnd.corner)
            m_fReversed = !m_fReversed;
        m_aPending.Add(P);
        while (m_aPending.GetSize() > 3)
            m_aPending.RemoveAt(0);
    }
    if ((m_ptSegStart.tilt + m_ptSegEnd.tilt) * 0.5f <= kAirbrushUpright) {
        const float a = (1.75f - m_ptSegEnd.direction) * kTwoPi;
        m_ptEndPerp = {std::sin(a), std::cos(a)};
    }
}

// Hover tracking of every other tool: the segment end follows the stylus and
// the direction turns smoothly towards it.
void CToolBase::HoverOther(CCanvas* pCanvas, const CTabletPoint& pt)
{
    const CStrokePoint P = CStrokePoint::From(pt);
    CStrokePoint* Q = m_aQueue;
    if (!m_fHoverTracking) {
        std::fill(m_aQueue, m_aQueue + 3, P);
        m_fHoverTracking = 1;
    }
    if (std::sqrt(DistSq(P, m_ptSegEnd)) * CanvasZoom(pCanvas) > kHoverStepPx) {
        m_ptSegStart = m_ptSegEnd;
        m_ptStartDir = m_ptEndDir;
        Q[0] = Q[1];
        Q[1] = Q[2];
        Q[2].x = P.x;
        Q[2].y = P.y;
        Q[2].corner = 0;
        gCRPoint dir = Sub(Pos(P), Pos(m_ptSegEnd));
        if (DistSq(Q[0], Q[1]) < kHoverNear * kHoverNear && DistSq(Q[1], P) < kHoverNear * kHoverNear) {
            Q[1] = MidPoint(Q[2], Q[0]);
            dir = Sub(Pos(P), Pos(Q[0]));
        }
        m_ptEndDir = Unit(Add(dir, Scale(m_ptStartDir, kHoverDirWeight)));
    }
    FormPerpendiculars();
    m_ptSegEnd = P;
}

int CToolBase::PreserveTransparency(CLayerNavs* pNavs)
{
    return pNavs && pNavs->m_pLayer && pNavs->m_pLayer->TransparencyLocked() ? 1 : 0;
}

CPixel CToolBase::PaperColour(CCanvas* pCanvas)
{
    return pCanvas ? pCanvas->LayerManager().m_PaperColour : CPixel(0xFFFFFFFFu);
}

void CToolBase::ReportPaintedRow(int32_t y, int32_t first, int32_t last, int32_t& low, int32_t& high)
{
    low = std::min(low, y);
    high = y;
    if (!m_pCanvas)
        return;
    CMutexLock lock(m_ToolMutex);
    m_pCanvas->SetStartEndColumn(y, first, last);
    m_pCanvas->AddMinMaxX(first, last);
}

void CToolBase::ReportPaintedRows(int32_t low, int32_t high)
{
    if (high < low || !m_pCanvas)
        return;
    CMutexLock lock(m_ToolMutex);
    m_pCanvas->SetStartEndRow(low, high);
}
