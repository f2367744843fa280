// Segments between smoothed points: the start stub, ordinary segments split
// at turns, corner stubs, the end cap and the single dab, and the smoothing
// of the kept points after a stroke.
#include "tools/CToolBase.h"
#include "tools/CToolCanvas.h"
#include "tools/StrokeMaths.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kOilCapReach = 0.7f;
constexpr float kCapReach = 0.5f;
constexpr uint32_t kEndNoiseStep = 500;
constexpr float kSingleDabLength = 10000.0f;

int RoundNoise(float v) { return int(std::lround(v)); }

// The edge through p across perp: left p - perp h, right p + perp h.
void EdgeAcross(gCRPoint* edge, gCRPoint p, gCRPoint perp, float h)
{
    edge[0] = Sub(p, Scale(perp, h));
    edge[1] = Add(p, Scale(perp, h));
}

void JoinRect(gCRect& into, const gCRect& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (into.right <= into.left || into.bottom <= into.top) {
        into = r;
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

} // namespace

void CToolBase::JoinRects(gCRect& into, const gCRect& r) { JoinRect(into, r); }

int CToolBase::SegmentOK(int err) { return err == kErrNone || err == kErrHandled; }

float CToolBase::HalfWidth(const CStrokePoint& p)
{
    CStrokePoint probe = p;
    probe.pressure = std::clamp(probe.pressure, 0.0f, 1.0f);
    return ToolPixelSize(probe.ToTablet()) * 0.5f;
}

int CToolBase::StrokeStart(CLayerNavs* pNavs, gCRect& rect)
{
    m_fRepaint = 0;
    m_fInvalidateOnly = 0;
    m_aKept.RemoveAll();
    return StrokeStart(pNavs, rect, 0, m_rSmoothing < kSmoothingMin);
}

int CToolBase::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    return StrokeMain(pNavs, rect, 0, m_rSmoothing < kSmoothingMin);
}

int CToolBase::StrokeEnd(CLayerNavs* pNavs, gCRect& rect)
{
    return StrokeEnd(pNavs, rect, 0, m_rSmoothing < kSmoothingMin);
}

// What all three segment forms do first; kErrOutOfMemory when the kept
// point cannot be added.
int CToolBase::BeginSegment(int fInvalidateOnly, int fFirst)
{
    m_fInvalidateOnly = fInvalidateOnly;
    if (!fInvalidateOnly) {
        if (fFirst) {
            m_ptPrevAnchor = {kNoAnchor, 0};
        } else {
            m_ptCurAnchor = Pos(m_ptSegEnd);
            m_rSegmentLength = Length(Sub(m_ptCurAnchor, m_ptPrevAnchor));
        }
    }
    if (!m_fRepaint && m_aKept.Add(m_ptSegEnd.ToTablet()) != kErrNone) {
        m_fInvalidateOnly = 0;
        return kErrOutOfMemory;
    }
    if (m_ptSegEnd.corner)
        m_fReversed = !m_fReversed;
    return kErrNone;
}

// Prepares the head and renders one piece; the stroke length and anchor come
// back as they were when the piece fails or only marks its area.
int CToolBase::RenderPiece(CLayerNavs* pNavs, gCRect& rect)
{
    const float rLength = m_rStrokeLength;
    const gCRPoint ptAnchor = m_ptPrevAnchor;
    PrepareToolHead(pNavs);
    rect = gCRect{};
    const int err = RenderSegment(pNavs, rect);
    if (!SegmentOK(err) || m_fInvalidateOnly) {
        m_rStrokeLength = rLength;
        m_ptPrevAnchor = ptAnchor;
    }
    return err;
}

// On success the noise offset moves on and an invalidate-only segment marks
// its area for rendering.
int CToolBase::EndSegment(int err, const gCRect& rect, uint32_t noiseStep)
{
    if (SegmentOK(err)) {
        m_nSmoothNoiseX += noiseStep;
        if (m_fInvalidateOnly)
            AddCanvasInvalidation(m_pCanvas, rect);
    }
    m_fInvalidateOnly = 0;
    return err;
}

int CToolBase::StrokeStart(CLayerNavs* pNavs, gCRect& rect, int fInvalidateOnly, int)
{
    int err = BeginSegment(fInvalidateOnly, 1);
    if (err != kErrNone)
        return err;
    const float hE = HalfWidth(m_ptSegEnd), hS = HalfWidth(m_ptSegStart);
    const float m = (hE + hS) * 0.5f;
    EdgeAcross(m_aEndEdge, Pos(m_ptSegEnd), m_ptEndPerp, hE);
    const gCRPoint start = Sub(Pos(m_ptSegEnd), Scale(m_ptEndDir, m * StartSegmentAspect()));
    m_ptSegStart.x = start.x;
    m_ptSegStart.y = start.y;
    m_ptSegStart.corner = 0;
    EdgeAcross(m_aStartEdge, start, m_ptEndPerp, hS);
    m_nSegmentKind = kSegStart;
    err = RenderPiece(pNavs, rect);
    return EndSegment(err, rect, uint32_t(RoundNoise(m + 5.5f)));
}

int CToolBase::StrokeMain(CLayerNavs* pNavs, gCRect& rect, int fInvalidateOnly, int)
{
    int err = BeginSegment(fInvalidateOnly, 0);
    if (err != kErrNone)
        return err;
    m_nSegmentKind = kSegMain;
    const float h = HalfWidth(m_ptSegEnd);
    rect = gCRect{};
    err = m_ptSegEnd.corner ? MainCorner(pNavs, rect, h) : MainPieces(pNavs, rect, h);
    return EndSegment(err, rect, uint32_t(RoundNoise(m_ptSegEnd.pressure * 20.0f + 5.5f)));
}

// An ordinary segment: one piece, or several when the head turns so much
// that one quadrilateral would fold.
int CToolBase::MainPieces(CLayerNavs* pNavs, gCRect& rect, float h)
{
    CStrokePoint probe = m_ptSegEnd;
    probe.pressure = std::clamp(probe.pressure, 0.0f, 1.0f);
    const float advance = ToolAdvance(ToolPixelSize(probe.ToTablet()));
    const float angle = std::acos(std::clamp(Dot(m_ptEndPerp, m_ptStartPerp), -1.0f, 1.0f));
    const float turn = std::fabs(angle * h);
    if (turn <= advance / 3.0f) {
        EdgeAcross(m_aEndEdge, Pos(m_ptSegEnd), m_ptEndPerp, h);
        return RenderPiece(pNavs, rect);
    }
    const int n = std::max(1, int(std::lround((turn + advance) / (0.75f * advance))));
    const CStrokePoint S = m_ptSegStart, E = m_ptSegEnd;
    const gCRPoint sPerp = Unit(m_ptStartPerp), sDir = m_ptStartDir, ePerp = m_ptEndPerp, eDir = m_ptEndDir;
    const float hS = Length(Sub(m_aStartEdge[1], m_aStartEdge[0])) * 0.5f;
    for (int k = 1; k <= n; ++k) {
        const float f = float(k) / float(n);
        const bool last = k == n;
        m_ptSegEnd = last ? E : Between(S, E, f);
        m_ptSegEnd.corner = 0;
        m_ptEndPerp = last ? ePerp : Unit(Add(sPerp, Scale(Sub(ePerp, sPerp), f)));
        m_ptEndDir = last ? eDir : Unit(Add(sDir, Scale(Sub(eDir, sDir), f)));
        EdgeAcross(m_aEndEdge, Pos(m_ptSegEnd), m_ptEndPerp, last ? h : hS + (h - hS) * f);
        CalcInputEffectsBeforeStrokeSegment();
        gCRect piece;
        const int err = RenderPiece(pNavs, piece);
        if (!SegmentOK(err))
            return err;
        JoinRect(rect, piece);
        if (!last) {
            m_ptSegStart = m_ptSegEnd;
            std::copy(m_aEndEdge, m_aEndEdge + 2, m_aStartEdge);
            m_ptStartDir = m_ptEndDir;
            m_ptStartPerp = m_ptEndPerp;
        }
    }
    return kErrNone;
}

CToolBase::CStrokePoint CToolBase::Between(const CStrokePoint& a, const CStrokePoint& b, float f)
{
    CStrokePoint p = a;
    p.x = a.x + (b.x - a.x) * f;
    p.y = a.y + (b.y - a.y) * f;
    p.pressure = a.pressure + (b.pressure - a.pressure) * f;
    p.tilt = a.tilt + (b.tilt - a.tilt) * f;
    p.wheel = a.wheel + (b.wheel - a.wheel) * f;
    return p;
}

// A sharp turn at the segment start: a stub forward along the old direction,
// then one back from the new end, the head's sides swapped between them.
int CToolBase::MainCorner(CLayerNavs* pNavs, gCRect& rect, float h)
{
    const float reach = h * ExceptionSegmentAspect();
    const gCRPoint push = Scale(m_ptStartDir, reach);
    m_aEndEdge[0] = Add(m_aStartEdge[0], push);
    m_aEndEdge[1] = Add(m_aStartEdge[1], push);
    m_nSegmentKind = kSegCornerFirst;
    int err = RenderPiece(pNavs, rect);
    if (!SegmentOK(err))
        return err;
    m_fReversed = !m_fReversed;
    EdgeAcross(m_aEndEdge, Pos(m_ptSegEnd), m_ptEndPerp, h);
    const gCRPoint back = Scale(m_ptEndDir, reach);
    m_aStartEdge[0] = Sub(m_aEndEdge[0], back);
    m_aStartEdge[1] = Sub(m_aEndEdge[1], back);
    m_nSegmentKind = kSegCornerSecond;
    gCRect second;
    err = RenderPiece(pNavs, second);
    JoinRect(rect, second);
    return err;
}

int CToolBase::StrokeEnd(CLayerNavs* pNavs, gCRect& rect, int fInvalidateOnly, int)
{
    int err = BeginSegment(fInvalidateOnly, 0);
    if (err != kErrNone)
        return err;
    if (m_nSegmentIndex == 0)
        PlaceSingleDab();
    else
        PlaceEndCap();
    err = RenderPiece(pNavs, rect);
    return EndSegment(err, rect, kEndNoiseStep);
}

// A stroke without segments: a square of the tool's size at the maximum
// pressure, turned by the dab rotation.
void CToolBase::PlaceSingleDab()
{
    m_ptSegEnd.pressure = m_rMaxPressure;
    m_ptSegStart.pressure = m_rMaxPressure;
    m_rStrokeLength = kSingleDabLength;
    CStrokePoint probe = m_ptSegEnd;
    probe.pressure = std::clamp(probe.pressure, 0.0f, 1.0f);
    const float size = SingleDabSize(probe.ToTablet());
    float s = 0, c = 1;
    if (!m_fLockedRotation) {
        const float a = SingleDabRotation(m_ptSegEnd.ToTablet());
        s = std::sin(a);
        c = std::cos(a);
    } else {
        m_ptStartPerp = m_ptEndPerp;
        const float a = (1.5f - m_ptSegEnd.direction + CalcLockedRotation()) * kTwoPi;
        s = std::sin(a);
        c = std::cos(a);
        m_ptEndPerp = {c, -s};
    }
    const float hs = s * size * 0.5f, hc = c * size * 0.5f;
    const gCRPoint shift = Scale(gCRPoint{hs, hc}, SingleDabAspect());
    const gCRPoint p = Pos(m_ptSegEnd);
    m_aEndEdge[0] = Add(gCRPoint{p.x - hc, p.y + hs}, shift);
    m_aEndEdge[1] = Add(gCRPoint{p.x + hc, p.y - hs}, shift);
    m_aStartEdge[0] = Sub(m_aEndEdge[0], Scale(shift, 2));
    m_aStartEdge[1] = Sub(m_aEndEdge[1], Scale(shift, 2));
    m_nSegmentKind = kSegSingleDab;
}

// The end cap: narrower than the stroke, reaching past the last point.
void CToolBase::PlaceEndCap()
{
    const float h = HalfWidth(m_ptSegEnd);
    const float k = (OilTaper() ? kOilCapReach : kCapReach * EndSegmentAspect()) * h;
    const gCRPoint p = Pos(m_ptSegEnd);
    m_aEndEdge[0] = Add(p, Scale(Sub(m_ptStartDir, m_ptEndPerp), k));
    m_aEndEdge[1] = Add(p, Scale(Add(m_ptStartDir, m_ptEndPerp), k));
    m_nSegmentKind = kSegEndCap;
}

int CToolBase::OilTaper()
{
    return Type() == kTypeOil && GetLocalToolProperty(kPropOilNoTaper) == 0;
}

int CToolBase::SmoothArray(float amount)
{
    const int n = m_aKept.GetSize();
    if (!(amount >= 0.5f) || n <= 2)
        return 0;
    const float L = std::log2(amount) + 1.0f;
    const int k = int(L);
    const int step = 1 << std::min(k, 30);
    int stride = step;
    while (stride > n)
        stride /= 2;
    const float w = step <= n ? (L - float(k)) / 4.0f : 0.25f;
    SmoothPass(stride, [w](CTabletPoint& p, const CTabletPoint& prev, const CTabletPoint& next) {
        p.x = (1 - 2 * w) * p.x + w * (prev.x + next.x);
        p.y = (1 - 2 * w) * p.y + w * (prev.y + next.y);
    });
    for (stride /= 2; stride >= 1; stride /= 2) {
        SmoothPass(stride, [](CTabletPoint& p, const CTabletPoint& prev, const CTabletPoint& next) {
            const auto mean = [](float a, float v, float b) { return (a + 2 * v + b) / 4; };
            p.x = mean(prev.x, p.x, next.x);
            p.y = mean(prev.y, p.y, next.y);
            p.pressure = mean(prev.pressure, p.pressure, next.pressure);
            p.tilt = mean(prev.tilt, p.tilt, next.tilt);
            p.wheel = mean(prev.wheel, p.wheel, next.wheel);
            p.direction = prev.direction;
            p.rotation = prev.rotation;
        });
    }
    return 1;
}

// Walks the chains o, o + s, o + 2s, ... for every offset o below the stride
// and replaces each point from its neighbours as they were before the pass;
// the array's first and last points stand in for missing neighbours.
template <class F> void CToolBase::SmoothPass(int stride, F replace)
{
    const gCArray<CTabletPoint> before = m_aKept;
    const int n = before.GetSize();
    for (int o = 0; o < stride && o < n; ++o) {
        for (int i = o; i < n; i += stride) {
            const CTabletPoint& prev = i - stride >= 0 ? before[i - stride] : before[0];
            const CTabletPoint& next = i + stride < n ? before[i + stride] : before[n - 1];
            replace(m_aKept[i], prev, next);
        }
    }
}
