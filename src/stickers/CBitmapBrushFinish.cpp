// The bitmap brush at pen-up: with smoothing or a taper the live dabs were
// previews, so the layer goes back to its state before the stroke and the
// stroke is painted again from its recorded points, smoothed, evenly
// resampled and tapered at both ends.
#include "base/ErrorCodes.h"
#include "base/CTimer.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "stickers/CBitmapBrush.h"
#include "tools/StrokeMaths.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Repaints a finished stroke from its recorded points. ToolUpStrokeCompleted decides whether
// smoothing or a taper calls for it and hands over to Repaint, which copies the raw points, has
// the live stroke taken off and lets SmoothArray and Resample rewrite m_aPoints. Repaint then
// walks two lists by one index: the raw copy is replayed measure-only, the new list is painted.
// SavePass and RestorePass swap the running brush state between the two. Both go through
// PlacePoint, CalcInputEffectsBeforeStrokeSegment and StrokeMain in that order, since each relies
// on what the one before has set.
constexpr float kRepaintMin = 0.006f;
constexpr uint32_t kRefreshMs = 200;
// Must equal the constant of the same name beside StrokeMain, which returns it for a finished dab;
// Repaint has to tell it from an error.
constexpr int32_t kDabDone = 2;

using SPoint = CBitmapBrush::SSmoothPoint;

// The three weights add up to 1: A = 0.25 gives 0.5 for the point and 0.25 for each neighbour, and
// A = 0 leaves the averaged fields as they were.
SPoint Mix(const SPoint& self, const SPoint& prev, const SPoint& next, float A, bool fAll)
{
    SPoint out = self;
    const auto mix = [A](float s, float p, float n) { return (1 - 2 * A) * s + A * (p + n); };
    out.x = mix(self.x, prev.x, next.x);
    out.y = mix(self.y, prev.y, next.y);
    out.dirX = mix(self.dirX, prev.dirX, next.dirX);
    out.dirY = mix(self.dirY, prev.dirY, next.dirY);
    if (fAll) {
        out.pressure = mix(self.pressure, prev.pressure, next.pressure);
        out.tilt = mix(self.tilt, prev.tilt, next.tilt);
        out.wheel = mix(self.wheel, prev.wheel, next.wheel);
        // Turns cannot be averaged like lengths: the mean of 0.9 and 0.1 is 0.5, the opposite way.
        // They are taken whole from the previous point of the chain.
        out.direction = prev.direction;
        out.rotation = prev.rotation;
    }
    return out;
}

// One pass along the chains s, s + D, s + 2D, ...: the ends of a chain lean
// on the stroke's first and last points as they were before any pass.
void ChainPass(gCArray<SPoint>& a, int32_t D, float A, bool fAll, const SPoint& first, const SPoint& last)
{
    const int32_t n = a.GetSize();
    gCArray<SPoint> before;
    // Neighbours are read from this copy because a[i - D] is already overwritten when a[i] is
    // computed. If the copy fails, the pass is skipped and the points keep their values.
    if (before.InsertAt(0, a) != kErrNone)
        return;
    // With n = 5 and D = 2 the chains are 0, 2, 4 and 1, 3; point 1 takes first for its missing
    // neighbour and point 3 takes last.
    for (int32_t s = 0; s < D && s < n; ++s)
        for (int32_t i = s; i < n; i += D) {
            const SPoint& prev = i - D >= 0 ? before[i - D] : first;
            const SPoint& next = i + D < n ? before[i + D] : last;
            a[i] = Mix(before[i], prev, next, A, fAll);
        }
}

gCRPoint Normalised(float x, float y)
{
    const float l = std::hypot(x, y);
    return l > 0 ? gCRPoint{x / l, y / l} : gCRPoint{x, y};
}

// A point that lies at the segment's length from p toward q, or the mirror
// of far through p when q is p.
gCRPoint Phantom(gCRPoint p, gCRPoint q, gCRPoint far, float length)
{
    const gCRPoint d = Sub(q, p);
    const float l = Length(d);
    // At a stroke end the caller passes p itself as q, so l is 0: p = (10, 0) and far = (14, 0)
    // give (6, 0).
    return l > 0 ? Add(p, Scale(d, length / l)) : Sub(Scale(p, 2), far);
}

} // namespace

// Turns the smoothing amount into the widest neighbour distance D, a power of two, and the weight
// A of that first pass. Smoothing 0.5 at spacing 0.0625 gives u = 0.5 * (100 - 49.75) = 25.125, Lv
// about 5.65, D0 = 32 and A about 0.16.
CBitmapBrush::SSmoothPlan CBitmapBrush::PlanSmoothing(float smoothing, float spacing, int32_t n)
{
    SSmoothPlan plan;
    plan.u = smoothing * (100 - 99.5f * std::pow(spacing, 0.25f));
    // From u = 0.5 upward Lv is not negative, so D0 is at least 1. Below that the plan goes back
    // without a distance, which SmoothArray tests for.
    if (smoothing < kRepaintMin || plan.u < 0.5f)
        return plan;
    plan.Lv = std::log2(plan.u) + 1;
    plan.D0 = int32_t(std::exp2(std::floor(plan.Lv)));
    plan.D = plan.D0;
    while (plan.D > n)
        plan.D /= 2;
    // The fraction of Lv fades the widest pass in, from 0 when D0 has just doubled to nearly 0.25
    // before it doubles again, so positions do not jump as the setting moves. If D0 exceeds n, the
    // pass that still fits runs at full weight.
    plan.A = plan.D0 <= n ? 0.25f * (plan.Lv - std::floor(plan.Lv)) : 0.25f;
    return plan;
}

// The profile climbs to 1 at T and falls back to 0 at the end, and its part below L is stretched
// into a ramp. With T = 0.5 and L = 0.25, t = 0.1 gives a profile of 0.2 and a value of 0.8.
float CBitmapBrush::TaperValue(float t) const
{
    const float T = m_Settings.rTaperPosition, L = m_Settings.rTaperLength;
    float profile = t;
    // With the peak this close to the end, the falling side would divide by almost nothing, so the
    // profile just rises.
    if (T < 0.99f)
        profile = t < T ? t / T : 1 - (t - T) / (1 - T);
    return profile < L ? profile / L : 1.0f;
}

void CBitmapBrush::SmoothArray()
{
    const int32_t n = m_aPoints.GetSize();
    // This leaves out Resample too, so such short strokes keep their recorded points and weights.
    if (n < 3)
        return;
    const SSmoothPlan plan = PlanSmoothing(SmoothStroke(), m_Settings.rSpacing, n);
    if (plan.D > 0) {
        // Copies, because the passes overwrite both end points while every pass must lean on the
        // original ones.
        const SPoint first = m_aPoints[0], last = m_aPoints[n - 1];
        ChainPass(m_aPoints, plan.D, plan.A, false, first, last);
        // A plan with D = 32 goes on with 16, 8, 4, 2 and 1. The widest pass mixed just position
        // and direction vector; these also mix pressure, tilt and wheel.
        for (int32_t D = plan.D / 2; D >= 1; D /= 2)
            ChainPass(m_aPoints, D, 0.25f, true, first, last);
    }
    Resample();
}

// The points walked again in tenth-pixel steps along a curve through them,
// one kept where the dab's advance is reached, each with its taper weight.
void CBitmapBrush::Resample()
{
    const int32_t n = m_aPoints.GetSize();
    const float size = m_rSize;
    const auto sizeFor = [&](float w) { return size * (1 - m_Settings.rSizeTaper * (1 - w)); };
    // The advance depends on m_rSize through ToolPixelSize, so the tapered size has to be stored
    // there before each call and the full size put back on the way out.
    const auto advanceAt = [&](const SPoint& p) {
        CTabletPoint t;
        t.pressure = p.pressure;
        return ToolAdvance(ToolPixelSize(t));
    };
    gCArray<SPoint> out;
    SPoint head = m_aPoints[0];
    const gCRPoint d0 = Normalised(head.dirX, head.dirY);
    head.dirX = d0.x, head.dirY = d0.y;
    head.weight = TaperWeight(TaperValue(0));
    m_rSize = sizeFor(head.weight);
    float lastHalf = advanceAt(head) / 2;
    if (out.Add(head) != kErrNone) {
        m_rSize = size;
        return;
    }
    float walked = 0, carry = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const SPoint& p1 = m_aPoints[i];
        const SPoint& p2 = m_aPoints[i + 1];
        const gCRPoint P1 = Pos(p1), P2 = Pos(p2);
        const float length = Distance(P1, P2);
        // The outer control points lie at this segment's own length, so a much longer or shorter
        // neighbour gives the curve its heading but not its distance.
        const gCRPoint A = Phantom(P1, Pos(m_aPoints[std::max(i - 1, 0)]), P2, length);
        const gCRPoint B = Phantom(P2, Pos(m_aPoints[std::min(i + 2, n - 1)]), P1, length);
        const CCatmullRom curve = CCatmullRom::Through(A, P1, P2, B);
        // Measures how far the curve moves in 0.001 of u. A straight segment of 50 pixels gives
        // 0.05, hence dt = 0.002 and steps of 0.1 pixel.
        const float probe = Distance(curve.At(0.376f), curve.At(0.375f));
        const float dt = probe > 0 ? 0.0001f / probe : 100000.0f;
        const float a0 = TaperValue(float(i) / float(n - 1)), a1 = TaperValue(float(i + 1) / float(n - 1));
        float u = carry;
        if (length < 0.0002f)
            u = std::max(0.0f, 1 - 0.9f * dt);
        gCRPoint prev = curve.At(u);
        for (; u < 1; u += dt) {
            const gCRPoint at = curve.At(u);
            walked += Distance(prev, at);
            prev = at;
            SPoint s = p2;
            s.x = at.x, s.y = at.y;
            s.pressure = std::max(0.0f, p1.pressure + (p2.pressure - p1.pressure) * u);
            s.tilt = std::clamp(p1.tilt + (p2.tilt - p1.tilt) * u, 0.0f, 1.0f);
            s.weight = TaperWeight(a0 + (a1 - a0) * u);
            m_rSize = sizeFor(s.weight);
            const float half = advanceAt(s) / 2;
            // Neighbouring dabs lie half of each one's advance apart, so spacing tightens with the
            // taper: halves of 3 and 2 pixels keep a point once 5 pixels are walked.
            if (walked < lastHalf + half)
                continue;
            s.flag = 0;
            s.grainX = s.grainY = 0;
            const gCRPoint d = Normalised(p1.dirX + (p2.dirX - p1.dirX) * u, p1.dirY + (p2.dirY - p1.dirY) * u);
            s.dirX = d.x, s.dirY = d.y;
            if (out.Add(s) != kErrNone)
                break;
            walked = 0;
            lastHalf = half;
        }
        carry = u - 1;
    }
    m_rSize = size;
    m_aPoints.RemoveAll();
    m_aPoints.InsertAt(0, out);
}

// The stroke state a repaint pass carries from dab to dab.
CBitmapBrush::SPassState CBitmapBrush::SavePass() const
{
    // The braces fill SPassState by position, so a new member needs its value at the matching
    // place here and a line in RestorePass.
    return {m_rPrevDabAngle, m_rPrevDirection, m_rDirectionTurn, {m_aGrainTracker[0], m_aGrainTracker[1]},
            {m_aLoadTracker[0], m_aLoadTracker[1]}, m_ptGrainOffset, m_ptLoadOffset, m_rStrokeLength,
            m_ptPrevDabCentre};
}

void CBitmapBrush::RestorePass(const SPassState& s)
{
    m_rPrevDabAngle = s.rPrevDabAngle;
    m_rPrevDirection = s.rPrevDirection;
    m_rDirectionTurn = s.rDirectionTurn;
    std::copy(s.aGrain, s.aGrain + 2, m_aGrainTracker);
    std::copy(s.aLoad, s.aLoad + 2, m_aLoadTracker);
    m_ptGrainOffset = s.ptGrain;
    m_ptLoadOffset = s.ptLoad;
    m_rStrokeLength = s.rStrokeLength;
    m_ptPrevDabCentre = s.ptPrevDabCentre;
}

void CBitmapBrush::PlacePoint(const gCArray<SSmoothPoint>& a, int i)
{
    const auto place = [](const SSmoothPoint& p, CStrokePoint& into) {
        into.x = p.x, into.y = p.y, into.pressure = p.pressure, into.tilt = p.tilt;
        into.direction = p.direction, into.flag = p.flag, into.rotation = p.rotation, into.wheel = p.wheel;
        // A cleared corner keeps StrokeMain from flipping m_fReversed during the repaint.
        into.corner = 0;
    };
    place(a[i], m_ptSegEnd);
    place(a[std::max(i - 1, 0)], m_ptSegStart);
    m_ptEndDir = {a[i].dirX, a[i].dirY};
}

// The points are copied before the layer is touched, and the stroke is
// always completed: a failed copy leaves the live dabs as they are.
int CBitmapBrush::ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs)
{
    const bool fPrimary = m_nMultiToolCount < 2 || m_nSymmetryCopy == 1;
    CPaintCellMap* pMap = CellMapOf(pNavs);
    if (fPrimary)
        HadTransit() = Mode() == kTransit && pMap && !InTransit(pNavs) ? 0 : 1;
    int err = kErrNone;
    // Repaint reads the first recorded point, so an empty list has to be stopped here.
    if (m_aPoints.GetSize() > 0 && HadTransit() &&
        (SmoothStroke() >= kRepaintMin || m_Settings.rTaperLength >= kRepaintMin) && pMap)
        err = Repaint(pCanvas, pNavs);
    m_aPoints.RemoveAll();
    m_fStopRecording = 0;
    m_LoadedColour.SetSize(1, 1);
    const int done = CToolBase::ToolUpStrokeCompleted(pCanvas, pNavs, 0);
    return err != kErrNone ? err : done;
}

int CBitmapBrush::Repaint(CCanvas* pCanvas, CLayerNavs* pNavs)
{
    gCArray<SSmoothPoint> copy;
    if (copy.InsertAt(0, m_aPoints) != kErrNone || copy.GetSize() != m_aPoints.GetSize())
        return kErrOutOfMemory;
    const bool fPrimary = m_nMultiToolCount < 2 || m_nSymmetryCopy == 1;
    if (fPrimary) {
        if (const int err = TakeOffStroke(pCanvas, pNavs, Mode() == kTransit ? 1 : 0))
            return err;
    }
    m_fRefill = 1;
    // Without this StrokeMain would append every painted point to the list being repainted.
    m_fStopRecording = 1;
    SmoothArray();
    m_nSegmentIndex = 0;
    m_nMoveCount = 0;
    m_ptGrainOffset = m_ptLoadOffset = {0, 0};
    m_rMaxPressure = kNoPressureYet;
    m_rStrokeLength = 0;
    m_aPaperRange[0] = m_aPaperRange[1] = m_aPrevPaperRange[0] = m_aPrevPaperRange[1] = -1;
    m_rSplinePos = 0;
    // The live stroke left this at its last dab; the first painted dab would otherwise count the
    // way back as drag and stroke length.
    m_ptPrevDabCentre = Pos(copy[0]);
    if (pCanvas)
        pCanvas->ResetInvLut();
    SPassState measured = SavePass();
    CTimer timRefresh;
    std::unique_ptr<gCProgress> progress;
    bool fRefreshed = false;
    gCRect dirty{};
    // Resampling can leave more or fewer points than were recorded, so either list may run out
    // first.
    const int32_t count = std::max(copy.GetSize(), m_aPoints.GetSize());
    int err = kErrNone;
    for (int32_t i = 0; i < count && err == kErrNone; ++i) {
        m_nSegmentIndex = i;
        gCRect rect{};
        if (i < copy.GetSize()) {
            // The painting state is set aside while the raw point is replayed from the state its
            // own pass had reached, so neither pass sees the other's angles or offsets.
            const SPassState painting = SavePass();
            RestorePass(measured);
            m_ptGrainOffset = {copy[i].grainX, copy[i].grainY};
            PlacePoint(copy, i);
            CalcInputEffectsBeforeStrokeSegment();
            err = StrokeMain(pNavs, rect, 1, 0);
            JoinRects(dirty, rect);
            measured = SavePass();
            RestorePass(painting);
        }
        if (err == kDabDone && i < m_aPoints.GetSize())
            err = kErrNone;
        if (err == kErrNone && i < m_aPoints.GetSize()) {
            // Size and strength are scaled before the input effects read them and restored
            // afterwards, or the taper would compound from dab to dab. Strength 0.8 with a full
            // strength taper and weight 0.5 paints at 0.4.
            const float size = m_rSize, strength = m_Settings.rStrength, w = m_aPoints[i].weight;
            m_rSize = size * (1 - m_Settings.rSizeTaper * (1 - w));
            m_Settings.rStrength = strength * (1 - m_Settings.rStrengthTaper * (1 - w));
            PlacePoint(m_aPoints, i);
            CalcInputEffectsBeforeStrokeSegment();
            err = StrokeMain(pNavs, rect, 0, 1);
            m_rSize = size;
            m_Settings.rStrength = strength;
            JoinRects(dirty, rect);
        }
        if (err == kDabDone)
            err = kErrNone;
        if (err != kErrNone || (i != count - 1 && timRefresh.ElapsedMilliSeconds() <= kRefreshMs))
            continue;
        // A bar appears only if the first refresh falls in the first third, a sign of a long
        // repaint: with 300 points, at index 80 but not at 120.
        if (!fRefreshed && i < count / 3)
            progress = std::make_unique<gCProgress>(count, gCString(), gCProgress::kBar);
        if (progress)
            progress->SetPos(i, count);
        fRefreshed = true;
        err = ShowDirty(pCanvas, pNavs, dirty);
        timRefresh.StartTimer();
    }
    return err;
}
