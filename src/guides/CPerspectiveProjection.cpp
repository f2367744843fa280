// Content laid onto a perspective wall: the scale at a point and a
// transformed quad's projection.
#include "guides/CPerspectiveView.h"
#include <algorithm>
#include <cmath>

namespace {

// Twice the signed area of the triangle a, b, c: the sign tells which way it turns, and zero means
// the three lie on one line.
float Winding(gCRPoint a, gCRPoint b, gCRPoint c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

float CPerspectiveView::GetAffineScaleAtPoint(const CPerspectiveSet& set, gCRPoint viewPt) const
{
    int32_t vp = set.m_nActiveVP, wall = set.m_nActiveWall;
    const auto inside = [&](int32_t i, int32_t j) {
        const gCRPoint uv = set.m_aPoints[size_t(i)].aWalls[size_t(j)].mapping.TransformUnclipped(viewPt);
        return uv.x >= 0 && uv.x < kDepthLimit && uv.y >= 0 && uv.y < 1;
    };
    // The active wall wins wherever it covers the point. The indexing below has no check of its
    // own, so a zero return must leave vp and wall naming a wall.
    if (!set.ValidWall(vp, wall) || !inside(vp, wall))
        if (GetHitWall(set, viewPt, vp, wall))
            return 1.0f;
    const CPerspWall& w = set.m_aPoints[size_t(vp)].aWalls[size_t(wall)];
    const float u = w.mapping.TransformUnclipped(viewPt).x;
    const gCRPoint a = w.mapping.Reverse({u, 0}), b = w.mapping.Reverse({u, 1});
    const gCRPoint A = ToView(w.p1), B = ToView(w.p2);
    const float base = std::hypot(B.x - A.x, B.y - A.y);
    return base > 0 ? std::hypot(b.x - a.x, b.y - a.y) / base : 1.0f;
}

bool CPerspectiveView::ProjectQuad(const CPerspectiveSet& set, gCRPoint (&quad)[4], gCRPoint origin, float height) const
{
    if (!set.ValidWall(set.m_nActiveVP, set.m_nActiveWall))
        return false;
    const CPerspWall& wall = set.m_aPoints[size_t(set.m_nActiveVP)].aWalls[size_t(set.m_nActiveWall)];
    const gCRPoint o = wall.mapping.TransformUnclipped(CanvasToView(origin));
    if (!(o.x >= 0 && o.x < kDepthLimit && o.y >= 0 && o.y <= 1))
        return false;
    const gCRPoint p1 = NormalToCanvas(wall.p1), p2 = NormalToCanvas(wall.p2);
    // One divisor serves both axes: with a base line of 400 and a height of 100, a corner 100 from
    // the origin lands 0.25 away on the unit square.
    const float scale = std::max(height, std::hypot(p2.x - p1.x, p2.y - p1.y));
    if (!(scale > 0))
        return false;
    gCRPoint out[4];
    for (int k = 0; k < 4; ++k)
        out[k] = ViewToCanvas(wall.mapping.Reverse(
            {o.x + (quad[k].x - origin.x) / scale, o.y + (quad[k].y - origin.y) / scale}));
    const float w1 = Winding(out[0], out[1], out[2]), w2 = Winding(out[2], out[3], out[0]);
    // The halves on either side of the diagonal must turn the same way, or the quad is folded. A
    // NaN winding slips through the sign test, hence the finite checks.
    if (w1 * w2 < 0 || !std::isfinite(w1) || !std::isfinite(w2))
        return false;
    // Copied only now, so a false return leaves the caller's quad as it was.
    std::copy(std::begin(out), std::end(out), std::begin(quad));
    return true;
}
