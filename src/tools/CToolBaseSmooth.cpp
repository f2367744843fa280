// Stroke smoothing: pending samples become evenly spaced points on a
// corner-aware Catmull-Rom spline, and each point runs through a three-point
// queue that softens it and fixes the direction of travel.
#include "tools/CToolBase.h"
#include "tools/CToolCanvas.h"
#include "tools/StrokeMaths.h"
#include <algorithm>
#include <cmath>

namespace {

// Compared with squared distances, so each leg at a corner must be longer than 0.01.
constexpr float kCornerMinSq = 0.0001f;
constexpr float kStandStillLen = 0.0002f;
constexpr uint32_t kStandStillMs = 3;
constexpr float kOilSpacingFloor = 1.1f;
constexpr float kSpacingFloor = 0.5f;

// Moves a control point to distance d from its anchor, along the line from
// it through the anchor.
gCRPoint Equalise(gCRPoint anchor, gCRPoint p, float d)
{
    // A point lying on its anchor gives no direction to move along. This happens at the ends of
    // the pending list, where SpanAt clamps a neighbour to the anchor's own sample.
    if (p.x == anchor.x && p.y == anchor.y)
        return p;
    return Sub(anchor, Scale(Unit(Sub(anchor, p)), d));
}

} // namespace

// The spline span the position t runs in, with its control points made
// equally spaced; corners and stencil paths mirror the neighbour instead.
CToolBase::CSpan CToolBase::SpanAt(int i) const
{
    const int n = m_aPending.GetSize();
    CSpan span;
    span.P1 = m_aPending[i];
    span.P2 = m_aPending[std::min(i + 1, n - 1)];
    const CStrokePoint& P0 = m_aPending[std::max(i - 1, 0)];
    const CStrokePoint& P3 = m_aPending[std::min(i + 2, n - 1)];
    const gCRPoint p1 = Pos(span.P1), p2 = Pos(span.P2);
    // AppendSample sets the corner flag on the sample after the turn, so a flagged P2 means the
    // path turned at P1. Mirroring then keeps the leg before the turn from bending this span: p1
    // (0,0) and p2 (2,0) give A (-2,0).
    gCRPoint A = (span.P2.corner || m_fStencilPath) ? Sub(Scale(p1, 2), p2) : Pos(P0);
    gCRPoint B = (P3.corner || m_fStencilPath) ? Sub(Scale(p2, 2), p1) : Pos(P3);
    span.d12 = Length(Sub(p2, p1));
    A = Equalise(p1, A, span.d12);
    B = Equalise(p2, B, span.d12);
    span.curve = CCatmullRom::Through(A, p1, p2, B);
    return span;
}

float CToolBase::SpanAdvance(const CSpan& span, float frac)
{
    CStrokePoint probe = span.P2;
    probe.pressure = std::clamp(span.P2.pressure + (span.P1.pressure - span.P2.pressure) * frac, 0.0f, 1.0f);
    return ToolAdvance(ToolPixelSize(probe.ToTablet()));
}

CToolBase::CStrokePoint CToolBase::PointOnSpan(const CSpan& span, float u) const
{
    // Whatever is not interpolated below, such as wheel and direction, comes from the span's far
    // end. The corner flag is cleared because PushQueue judges corners afresh.
    CStrokePoint n = span.P2;
    const gCRPoint p = span.curve.At(u);
    n.x = p.x;
    n.y = p.y;
    n.pressure = std::max(0.0f, span.P1.pressure + (span.P2.pressure - span.P1.pressure) * u);
    n.tilt = std::clamp(span.P1.tilt + (span.P2.tilt - span.P1.tilt) * u, 0.0f, 1.0f);
    n.corner = 0;
    return n;
}

int CToolBase::GenSmoothPoint(CCanvas* pCanvas)
{
    // A trail holds each spaced point and each time the samples ran out
    // (resting points the walk notes itself); a followed one moves on past them.
    const int r = NextSmoothPoint(CanvasZoom(pCanvas));
    if (r == 1) {
        m_Trail.Note(CStrokeTrail::kSpaced);
        m_Trail.Expect(CStrokeTrail::kSpaced);
    } else if (r == 0) {
        m_Trail.Note(CStrokeTrail::kDry);
        m_Trail.Expect(CStrokeTrail::kDry);
    }
    // A resting point comes back as 2 and counts as a point too; 0 ends the render loop.
    return r > 0 ? 1 : 0;
}

int CToolBase::NextSmoothPoint(float zoom)
{
    if (m_aPending.GetSize() < 4)
        return 0;
    for (;;) {
        int fEmitted = 0;
        const int n = m_aPending.GetSize();
        if (m_rSplinePos < float(n - 1)) {
            const int i = int(m_rSplinePos);
            const float frac = m_rSplinePos - float(i);
            const CSpan span = SpanAt(i);
            const float advance = SpanAdvance(span, frac);
            int r = ContinuousFlow() ? WalkContinuous(span, i, frac, advance, zoom)
                                     : WalkSpaced(span, i, frac, advance, zoom);
            if (r < 0)
                return 0;
            fEmitted = r;
        }
        // Only spans 0 and 1 are walked before the list is trimmed. A position of 2.0 becomes 1.0
        // once the oldest sample goes, so the next span still has a real neighbour before it. With
        // four samples that leaves three, and the walk waits for another.
        if (m_rSplinePos >= 2.0f) {
            m_aPending.RemoveAt(0);
            m_rSplinePos -= 1.0f;
        }
        if (fEmitted) {
            // StandStill measures its resting interval from here, so every emitted point restarts
            // it.
            m_timEmit.StartTimer();
            return fEmitted;
        }
        if (m_aPending.GetSize() < 4)
            return 0;
    }
}

int CToolBase::WalkSpaced(const CSpan& span, int i, float frac, float advance, float zoom)
{
    if (zoom > 1.0f) {
        // Zooming in tightens the spacing down to a floor: an advance of 4 at zoom 4 becomes 1,
        // but 1.1 for oil and the palette knife.
        const int t = Type();
        const float floor = (t == kTypeOil || t == kTypePaletteKnife) ? kOilSpacingFloor : kSpacingFloor;
        advance = std::max(floor, advance / zoom);
    }
    const float d12 = span.d12;
    if (d12 > 0 && d12 + m_rSpacing >= advance) {
        // Distance from the span's start to the next point, measured on the straight line P1 to
        // P2. With d12 10, advance 4 and 1 already covered, points fall at u 0.3 and 0.7; the
        // remaining 3 carries into the next span through m_rSpacing.
        const float s = (advance - m_rSpacing) + frac * d12;
        if (s < d12) {
            Emit(span, i, std::max(0.0f, s / d12));
            return 1;
        }
    }
    m_rSpacing += (1.0f - frac) * d12;
    m_rSplinePos = float(i + 1);
    return 0;
}

int CToolBase::WalkContinuous(const CSpan& span, int i, float frac, float advance, float zoom)
{
    // A short probe near the middle of the curve estimates how far u moves per unit of length, and
    // q is the step covering about 1/40 of a zoomed pixel. A curve of even speed and length 10 at
    // zoom 1 gets q 0.0025, or 400 steps.
    const float du = std::max(1.0f, zoom) / 10000.0f;
    const float speed = Length(Sub(span.curve.At(0.375f + du), span.curve.At(0.375f)));
    const float q = (speed == 0 ? 1e6f : du / speed) / (zoom * 40.0f);
    float u = frac;
    // Starting 0.9 of a step before the end lets the loop test a motionless span just once before
    // StandStill decides.
    if (span.d12 < kStandStillLen)
        u = std::max(0.0f, 1.0f - 0.9f * q);
    gCRPoint prev = span.curve.At(u);
    while (u < 1.0f) {
        const gCRPoint p = span.curve.At(u);
        m_rSpacing += Length(Sub(p, prev));
        prev = p;
        if (m_rSpacing >= advance) {
            Emit(span, i, u);
            return 1;
        }
        u += q;
    }
    m_rSplinePos = float(i + 1);
    return StandStill(span);
}

// Continuous flow with the stylus held still: a point about every 4 ms,
// or where a followed trail laid one (2 for such a resting point). Under
// symmetry the copies take turns; -1 asks the caller to stop at once.
int CToolBase::StandStill(const CSpan& span)
{
    if (ContinuousFlowRegulation() || m_fStencilPath)
        return 0;
    bool rest = false;
    if (m_Trail.Skip(CStrokeTrail::kRest)) {
        rest = true;
    } else if (!m_Trail.Skip(CStrokeTrail::kNoRest)) {
        m_Trail.Lose();
        rest = m_timEmit.ElapsedMilliSeconds() > kStandStillMs;
        m_Trail.Note(rest ? CStrokeTrail::kRest : CStrokeTrail::kNoRest);
    }
    if (!rest)
        return 0;
    if (m_nMultiToolCount > 1) {
        // With three copies the turn runs 0, 1, 2, 0; a copy out of turn lays nothing.
        if (m_nSymmetryCopy != m_nMultiToolDabSeqIndex)
            return -1;
        m_nMultiToolDabSeqIndex = (m_nMultiToolDabSeqIndex + 1) % m_nMultiToolCount;
    }
    PushQueue(span.P2, 1);
    m_rSpacing = 0;
    return 2;
}

void CToolBase::Emit(const CSpan& span, int i, float u)
{
    // The next call resumes from this fraction of the span, with the distance counted from zero.
    m_rSplinePos = float(i) + u;
    m_rSpacing = 0;
    PushQueue(PointOnSpan(span, u), 0);
}

CToolBase::CStrokePoint CToolBase::MidPoint(const CStrokePoint& a, const CStrokePoint& b)
{
    CStrokePoint m = b;
    m.x = (a.x + b.x) * 0.5f;
    m.y = (a.y + b.y) * 0.5f;
    m.pressure = (a.pressure + b.pressure) * 0.5f;
    m.tilt = (a.tilt + b.tilt) * 0.5f;
    m.wheel = (a.wheel + b.wheel) * 0.5f;
    m.corner = 0;
    return m;
}

// The squared lengths tell the angle at q1: below the sum means the path turns by more than a
// right angle. (0,0), (2,0), (1,1) gives 2 < 6, a corner; (0,0), (2,0), (2,2) gives 8 against 8,
// none.
int CToolBase::IsCorner(const CStrokePoint& q0, const CStrokePoint& q1, const CStrokePoint& q2, int fNeedLengths)
{
    const float d01 = DistSq(q0, q1), d12 = DistSq(q1, q2);
    if (fNeedLengths && !(d01 > kCornerMinSq && d12 > kCornerMinSq))
        return 0;
    return DistSq(q0, q2) < d01 + d12;
}

void CToolBase::PushQueue(const CStrokePoint& point, int fStandStill)
{
    CStrokePoint* Q = m_aQueue;
    Q[0] = Q[1];
    Q[1] = Q[2];
    Q[2] = point;
    Q[2].corner = fStandStill ? point.corner : 0;
    // A standing-still point is judged as the spaced tools judge theirs.
    const int fContinuous = ContinuousFlow();
    // Corners are judged before DirectSpaced replaces Q[1] with a midpoint. RenderPending takes
    // Q[0] as the segment end only afterwards, so m_ptSegEnd is still the previous end throughout
    // this call.
    if (fContinuous && !fStandStill ? m_nSegmentIndex > 0 && IsCorner(Q[0], Q[1], Q[2], 0)
                                    : IsCorner(Q[0], Q[1], Q[2], 1))
        Q[2].corner = 1;
    if (fContinuous)
        DirectContinuous(point);
    else
        DirectSpaced(point);
    m_ptEndDir = Unit(m_ptEndDir);
    if (m_ptStartDir.x == 0 && m_ptStartDir.y == 0)
        m_ptStartDir = m_ptEndDir;
    FormPerpendiculars();
}

void CToolBase::DirectContinuous(const CStrokePoint& point)
{
    m_ptStartDir = m_ptEndDir;
    // No segment of this stroke has set m_ptSegEnd yet, so the first direction comes from the
    // queue itself.
    if (m_nSegmentIndex == 0) {
        m_aQueue[0] = m_aQueue[1];
        m_ptEndDir = Sub(Pos(point), Pos(m_aQueue[0]));
        m_ptStartDir = m_ptEndDir;
    } else {
        SmoothEndDirection();
    }
}

void CToolBase::DirectSpaced(const CStrokePoint& point)
{
    CStrokePoint* Q = m_aQueue;
    // Near a corner neither midpoints nor the old direction are blended in, which keeps the turn
    // sharp.
    if (Q[0].corner || Q[1].corner || Q[2].corner) {
        m_ptStartDir = m_ptEndDir;
        m_ptEndDir = Sub(Pos(Q[0]), Pos(m_ptSegEnd));
        return;
    }
    if (!m_fStencilPath)
        Q[1] = MidPoint(Q[0], point);
    m_ptStartDir = m_ptEndDir;
    if (m_nSegmentIndex == 0) {
        // From start (0,0) and point (4,0), Q[0] becomes (2,0) and Q[1] (3,0), so the first
        // segment ends halfway to the point.
        Q[0] = Q[1];
        Q[1] = MidPoint(Q[0], Q[2]);
        m_ptEndDir = Sub(Pos(Q[2]), Pos(Q[0]));
        m_ptStartDir = m_ptEndDir;
    } else {
        SmoothEndDirection();
    }
}

void CToolBase::SmoothEndDirection()
{
    // Callers must first copy the previous unit direction into m_ptStartDir. The step is not
    // normalised, so a longer one turns the direction more.
    m_ptEndDir = Add(Sub(Pos(m_aQueue[0]), Pos(m_ptSegEnd)), Scale(m_ptStartDir, DirectionSmoothing()));
}

void CToolBase::FormPerpendiculars()
{
    if (!m_fLockedRotation) {
        m_ptStartPerp = Perp(m_ptStartDir);
        m_ptEndPerp = Perp(m_ptEndDir);
        return;
    }
    // The old end perpendicular must move to the start before it is overwritten, so that
    // consecutive segments join. Angles are in turns: direction 0.25 with no locked rotation gives
    // 1.5 turns, hence (0,-1).
    m_ptStartPerp = m_ptEndPerp;
    const float a = (1.75f - m_ptSegEnd.direction + CalcLockedRotation()) * kTwoPi;
    m_ptEndPerp = {std::sin(a), std::cos(a)};
}
