#include "base/CLine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr gCRPoint kNoPoint{CLine::kNoAnswer, CLine::kNoAnswer};

gCRPoint Sub(gCRPoint a, gCRPoint b) { return gCRPoint{a.x - b.x, a.y - b.y}; }
float LengthSq(gCRPoint v) { return v.x * v.x + v.y * v.y; }

bool RangesApart(float a1, float a2, float b1, float b2)
{
    return std::max(a1, a2) < std::min(b1, b2) || std::max(b1, b2) < std::min(a1, a2);
}

// d within 0..f when f is positive, within f..0 otherwise.
bool Between(float d, float f)
{
    return f > 0 ? d >= 0 && d <= f : d >= f && d <= 0;
}

// The side value k of p against the direction d from a, and the segment
// parameter of p's projection; shared by the segment distances.
struct CSegmentMeasure {
    gCRPoint d, ap, bp;
    float rL2 = 0, k = 0, t = 0;

    CSegmentMeasure(gCRPoint a, gCRPoint b, gCRPoint p)
        : d(Sub(b, a)), ap(Sub(p, a)), bp(Sub(p, b)), rL2(LengthSq(d))
    {
        k = d.x * ap.y - d.y * ap.x;
        if (rL2 != 0)
            t = (d.x * ap.x + d.y * ap.y) / rL2;
    }
    bool Degenerate() const { return rL2 == 0; }
    bool Outside() const { return t < 0 || t > 1; }
    // The nearer end's squared distance (b's on a tie).
    float EndDistanceSq() const { return std::min(LengthSq(bp), LengthSq(ap)); }
};

// The signed line value ((a.y - p.y) d.x - d.y (a.x - p.x)).
float LineSide(gCRPoint a, gCRPoint d, gCRPoint p)
{
    return (a.y - p.y) * d.x - d.y * (a.x - p.x);
}

} // namespace

gCRPoint CLine::LineSegmentIntersection(gCRPoint a1, gCRPoint a2, gCRPoint b1, gCRPoint b2)
{
    if (RangesApart(a1.x, a2.x, b1.x, b2.x) || RangesApart(a1.y, a2.y, b1.y, b2.y))
        return kNoPoint;
    const gCRPoint A = Sub(a2, a1), B = Sub(b1, b2), C = Sub(a1, b1);
    const float d = B.y * C.x - B.x * C.y;
    const float f = A.y * B.x - A.x * B.y;
    const float e = A.x * C.y - A.y * C.x;
    if (f == 0 || !Between(d, f) || !Between(e, f))
        return kNoPoint;
    const float s = d / f;
    return gCRPoint{a1.x + A.x * s, a1.y + A.y * s};
}

gCRPoint CLine::LineIntersection(gCRPoint a1, gCRPoint a2, gCRPoint b1, gCRPoint b2)
{
    const gCRPoint D1 = Sub(a1, a2), D2 = Sub(b1, b2);
    const float den = D2.y * D1.x - D2.x * D1.y;
    if (den == 0)
        return kNoPoint;
    const float c1 = a1.x * a2.y - a1.y * a2.x;
    const float c2 = b1.x * b2.y - b1.y * b2.x;
    const float inv = 1.0f / den;
    return gCRPoint{inv * (c1 * D2.x - D1.x * c2), inv * (c1 * D2.y - D1.y * c2)};
}

float CLine::YIntersection(gCRPoint a, gCRPoint b, float y)
{
    if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
        return kNoAnswer;
    return YIntersectionExtrapolate(a, b, y);
}

float CLine::YIntersectionExtrapolate(gCRPoint a, gCRPoint b, float y)
{
    if (a.y == b.y)
        return kNoAnswer;
    return a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y));
}

float CLine::DistanceToLine(gCRPoint a, gCRPoint b, gCRPoint p)
{
    const gCRPoint d = Sub(b, a);
    const float rL2 = LengthSq(d);
    if (rL2 == 0)
        return std::sqrt(LengthSq(Sub(p, a)));
    return std::sqrt(rL2) * (LineSide(a, d, p) / rL2);
}

float CLine::DistanceToLineSq(gCRPoint a, gCRPoint b, gCRPoint p)
{
    const gCRPoint d = Sub(b, a);
    const float rL2 = LengthSq(d);
    if (rL2 == 0)
        return LengthSq(Sub(p, a));
    const float s = LineSide(a, d, p);
    return s * s / rL2;
}

float CLine::DistanceToLineAbs(gCRPoint a, gCRPoint b, gCRPoint p)
{
    return std::fabs(DistanceToLine(a, b, p));
}

float CLine::DistanceToLineSegment(gCRPoint a, gCRPoint b, gCRPoint p)
{
    const CSegmentMeasure m(a, b, p);
    if (m.Degenerate())
        return std::sqrt(LengthSq(m.ap));
    if (m.Outside())
        return std::sqrt(m.EndDistanceSq()) * (m.k >= 0 ? 1.0f : -1.0f);
    return std::sqrt(m.rL2) * (m.k / m.rL2);
}

float CLine::DistanceToLineSegmentSq(gCRPoint a, gCRPoint b, gCRPoint p)
{
    const CSegmentMeasure m(a, b, p);
    if (m.Degenerate())
        return LengthSq(m.ap);
    if (m.Outside())
        return m.EndDistanceSq();
    return m.k * m.k / m.rL2;
}

float CLine::DistanceToLineSegmentAbs(gCRPoint a, gCRPoint b, gCRPoint p)
{
    return std::fabs(DistanceToLineSegment(a, b, p));
}

gCRPoint CLine::PointOnLinePerpendicular(gCRPoint a, gCRPoint b, gCRPoint p)
{
    const gCRPoint d = Sub(b, a);
    const float rL2 = LengthSq(d);
    if (rL2 == 0)
        return a;
    const float s = ((p.x - a.x) * d.y - (p.y - a.y) * d.x) / rL2;
    return gCRPoint{p.x - d.y * s, p.y + d.x * s};
}
