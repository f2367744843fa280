/*
 * Carries points between a quadrilateral and a rectangle by way of unit-square coordinates (a, b),
 * once projectively and once as a bilinear patch. CreateMapping has to come first: it reduces the
 * corners to coefficients and keeps the rectangle, and the const methods read that state.
 * Quadrilateral points are solved for (a, b), tested and snapped when clipped, then scaled onto
 * the rectangle; Reverse scales back and evaluates the mapping directly. Computed results leave
 * through Finite, which catches divisions by zero made on the way.
 */
#include "raster/CDistortion.h"

#include <cmath>

namespace {

// NoPoint for a result that is not a number or infinite: degenerate corners
// and points on the horizon of a perspective must never reach the integer
// conversions of the drawing code.
gCRPoint Finite(double x, double y)
{
    // Narrowing comes before the test, so a double too large for a float turns infinite and is
    // caught too.
    const gCRPoint p{float(x), float(y)};
    return std::isfinite(p.x) && std::isfinite(p.y) ? p : CDistortion::NoPoint();
}

// Single-precision rounding leaves a corner of the quadrilateral a few units
// in the last place off the unit square (1.00000012, 0.99999994, -6e-9): a
// coordinate within the slack of the square counts as inside, and one within
// it of an edge is put on the edge, so that each corner lands exactly on its
// rectangle corner.
constexpr float kUnitSlack = 1e-5f;

// A NaN fails both comparisons and so counts as outside.
bool InUnit(double v)
{
    const float f = float(v);
    return f >= -kUnitSlack && f <= 1.0f + kUnitSlack;
}

// Expects a value that InUnit accepted, as everything below the slack becomes 0, negatives
// included: 0.999995 becomes 1, 0.5 stays.
template <class T>
T OntoEdge(T v)
{
    if (v < T(kUnitSlack))
        return T(0);
    return v > T(1.0f - kUnitSlack) ? T(1) : v;
}

double Cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

} // namespace

void CDistortion::CPerspective::CreateMapping(const gCRPoint corners[4], const gCRRect& rect)
{
    const gCRPoint p0 = corners[0];
    m_ptOrigin = p0;
    m_mEdges = CMatrix2x2{corners[1].x - p0.x, corners[3].x - p0.x, corners[1].y - p0.y, corners[3].y - p0.y};
    m_mInverse = m_mEdges;
    const bool fInverted = m_mInverse.Invert() == 0;

    // (s2, t2) is p2 in the basis of the two edges, and g and h are chosen so that it maps to (1,
    // 1). For s2 = 2, t2 = 1: g = 0, h = 1, the divisor g s + h t + 1 is 2, a = 2 * 1 / 2 = 1 and
    // b = 1 * 2 / 2 = 1. A parallelogram has s2 = t2 = 1, so g = h = 0 and the mapping is affine.
    const float dx = corners[2].x - p0.x, dy = corners[2].y - p0.y;
    const float s2 = m_mInverse.m00 * dx + m_mInverse.m01 * dy;
    const float t2 = m_mInverse.m10 * dx + m_mInverse.m11 * dy;
    const float d = s2 + t2 - 1.0f;
    // These three are divisors below. Each is 0 when p2 lies on a line through two other corners:
    // p0 and p3 for s2, p0 and p1 for t2, p1 and p3 for d.
    m_fValid = fInverted && s2 != 0.0f && t2 != 0.0f && d != 0.0f;
    if (m_fValid) {
        m_rG = (t2 - 1.0f) / s2;
        m_rH = (s2 - 1.0f) / t2;
        m_rG1 = m_rG + 1.0f;
        m_rH1 = m_rH + 1.0f;
        m_aReverse[0] = (1.0f - t2) / d;
        m_aReverse[1] = (1.0f - s2) / d;
        m_aReverse[2] = s2 / d;
        m_aReverse[3] = t2 / d;
        m_fValid = std::isfinite(m_rG) && std::isfinite(m_rH) && std::isfinite(m_aReverse[2]) &&
                   std::isfinite(m_aReverse[3]);
    }
    m_rWidth = rect.right - rect.left;
    m_rHeight = rect.bottom - rect.top;
    m_rLeft = rect.left;
    m_rTop = rect.top;
}

bool CDistortion::CPerspective::UnitCoords(gCRPoint q, float& a, float& b) const
{
    if (!m_fValid)
        return false;
    const float dx = q.x - m_ptOrigin.x, dy = q.y - m_ptOrigin.y;
    const float s = m_mInverse.m00 * dx + m_mInverse.m01 * dy;
    const float t = m_mInverse.m10 * dx + m_mInverse.m11 * dy;
    // On the horizon the divisor is 0; the infinity or NaN that follows makes the result false,
    // with a and b already overwritten.
    const float w = 1.0f / (m_rG * s + m_rH * t + 1.0f);
    a = s * w * m_rG1;
    b = t * w * m_rH1;
    return std::isfinite(a) && std::isfinite(b);
}

gCRPoint CDistortion::CPerspective::Transform(gCRPoint q) const
{
    float a = 0, b = 0;
    if (!UnitCoords(q, a, b) || !InUnit(a) || !InUnit(b))
        return NoPoint();
    return Finite(m_rLeft + OntoEdge(a) * m_rWidth, m_rTop + OntoEdge(b) * m_rHeight);
}

gCRPoint CDistortion::CPerspective::TransformUnclipped(gCRPoint q) const
{
    float a = 0, b = 0;
    if (!UnitCoords(q, a, b))
        return NoPoint();
    return Finite(m_rLeft + a * m_rWidth, m_rTop + b * m_rHeight);
}

gCRPoint CDistortion::CPerspective::Reverse(gCRPoint r) const
{
    if (!m_fValid)
        return NoPoint();
    const float a = (r.x - m_rLeft) / m_rWidth;
    const float b = (r.y - m_rTop) / m_rHeight;
    // Undoes UnitCoords: at a = b = 1 the divisor is 1 / d, so w = d and (s, t) comes back as (s2,
    // t2).
    const float w = 1.0f / (m_aReverse[1] * b + m_aReverse[0] * a + 1.0f);
    const float s = a * m_aReverse[2] * w;
    const float t = b * m_aReverse[3] * w;
    return Finite(m_ptOrigin.x + s * m_mEdges.m00 + t * m_mEdges.m01,
                  m_ptOrigin.y + s * m_mEdges.m10 + t * m_mEdges.m11);
}

void CDistortion::CBilinear::CreateMapping(const gCRPoint corners[4], const gCRRect& rect)
{
    const gCRPoint &p0 = corners[0], &p1 = corners[1], &p2 = corners[2], &p3 = corners[3];
    m_vA[0] = p1.x - p0.x;
    m_vA[1] = p1.y - p0.y;
    m_vB[0] = p3.x - p0.x;
    m_vB[1] = p3.y - p0.y;
    m_vC[0] = p2.x + p0.x - p1.x - p3.x;
    m_vC[1] = p2.y + p0.y - p1.y - p3.y;
    m_dAB = Cross(m_vA[0], m_vA[1], m_vB[0], m_vB[1]);
    m_dAC = Cross(m_vA[0], m_vA[1], m_vC[0], m_vC[1]);
    m_rBC = float(Cross(m_vB[0], m_vB[1], m_vC[0], m_vC[1]));
    m_rWidth = rect.right - rect.left;
    m_rHeight = rect.bottom - rect.top;
    m_rLeft = rect.left;
    m_rTop = rect.top;
    for (int i = 0; i < 4; ++i)
        m_aCorners[i] = corners[i];
}

// Solves q = P(a, b) for the patch coordinates. With fClip a root must lie
// in the unit square; without it the second root (or the linear solution)
// is taken untested.
gCRPoint CDistortion::CBilinear::Solve(gCRPoint q, bool fClip) const
{
    // Crossing (p0 - q) + aA + bB + abC = 0 with A gives bOf; eliminating b leaves ab * ac * a^2 +
    // E * a + ab * c = 0.
    const double dx = double(m_aCorners[0].x) - q.x, dy = double(m_aCorners[0].y) - q.y;
    const double c = Cross(dx, dy, m_vB[0], m_vB[1]);
    const double e = Cross(dx, dy, m_vA[0], m_vA[1]);
    const double ab = m_dAB, ac = m_dAC;
    const double E = c * ac + ab * ab - double(m_rBC) * e;
    auto bOf = [&](double a) { return e / (ab + a * ac); };
    double a = 0, b = 0;
    if (std::fabs(ab * ac) > 1e-9) {
        // Corners (0,0), (4,0), (4,2), (0,4) and q = (2, 1.5) give ab = 16, ac = -8, E = 320 and
        // disc = 36864. The first root, a = 2, is refused; the second gives a = 0.5, b = 6 / 12 =
        // 0.5.
        const double disc = E * E - 4.0 * ab * c * ab * ac;
        // Written as a negation so that a NaN is refused as well.
        if (!(disc > 0))
            return NoPoint();
        const double r = std::sqrt(disc), k = 0.5 / (ab * ac);
        a = (-E - r) * k;
        b = bOf(a);
        if (!(InUnit(a) && InUnit(b))) {
            a = (r - E) * k;
            b = bOf(a);
            if (fClip && !(InUnit(a) && InUnit(b)))
                return NoPoint();
        }
    } else {
        // The squared term has vanished, as for a parallelogram, and dividing by it would blow up.
        // If E or ab is 0, a or b becomes infinite or NaN, which InUnit or Finite turns into
        // NoPoint.
        a = -ab * c / E;
        b = bOf(a);
        if (fClip && !(InUnit(a) && InUnit(b)))
            return NoPoint();
    }
    if (fClip) {
        a = OntoEdge(a);
        b = OntoEdge(b);
    }
    return Finite(m_rLeft + a * m_rWidth, m_rTop + b * m_rHeight);
}

gCRPoint CDistortion::CBilinear::Transform(gCRPoint q) const
{
    return Solve(q, true);
}

gCRPoint CDistortion::CBilinear::TransformUnclipped(gCRPoint q) const
{
    return Solve(q, false);
}

gCRPoint CDistortion::CBilinear::Reverse(gCRPoint r) const
{
    const double a = (double(r.x) - m_rLeft) / m_rWidth;
    const double b = (double(r.y) - m_rTop) / m_rHeight;
    const gCRPoint &p0 = m_aCorners[0], &p1 = m_aCorners[1], &p2 = m_aCorners[2], &p3 = m_aCorners[3];
    // Blends along p3-p2 and p0-p1, then between them. At a = b = 1 the other corners have weight
    // 0, so p2 comes back exactly; points outside the rectangle are extrapolated.
    return Finite((p2.x * a + p3.x * (1 - a)) * b + (p1.x * a + p0.x * (1 - a)) * (1 - b),
                  (p2.y * a + p3.y * (1 - a)) * b + (p1.y * a + p0.y * (1 - a)) * (1 - b));
}
