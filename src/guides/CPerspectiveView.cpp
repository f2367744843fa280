// A perspective set through the canvas's view: coordinates and wall mappings.
#include "guides/CPerspectiveView.h"
#include "base/ErrorCodes.h"
#include "guides/CSymmetryOverlay.h"
#include <cmath>

namespace {

// Converts points between normalised, canvas and view coordinates and keeps each wall's mapping
// between the view and a unit square. CalculateProjectionMatix writes the mappings into the set
// from the current view; the extent and hit tests only read them, so it has to run first and again
// after the view, the canvas size or the set changes.
constexpr double kTurn = 6.283185307179586;

} // namespace

gCRPoint CPerspectiveView::NormalToCanvas(gCRPoint p) const
{
    // The normalised origin is the canvas centre with y upwards: (-0.5, 0.5) is the top left
    // corner, pixel (0, 0).
    return {(p.x + 0.5f) * float(m_ptSize.x), (0.5f - p.y) * float(m_ptSize.y)};
}

gCRPoint CPerspectiveView::CanvasToNormal(gCRPoint p) const
{
    // An empty side counts as 1 pixel to avoid dividing by zero.
    const float w = float(m_ptSize.x > 0 ? m_ptSize.x : 1), h = float(m_ptSize.y > 0 ? m_ptSize.y : 1);
    return {p.x / w - 0.5f, 0.5f - p.y / h};
}

gCRPoint CPerspectiveView::CanvasToView(gCRPoint p) const
{
    return CSymmetryOverlay::CanvasToView(m_View, m_ptSize, p);
}

gCRPoint CPerspectiveView::ViewToCanvas(gCRPoint p) const
{
    const gCRect& r = m_View.m_rcCanvas;
    // The integer halving must match the one in CSymmetryOverlay::CanvasToView, or a canvas
    // rectangle of odd size would not convert back to the same point.
    const double cx = double((r.left + r.right) / 2 - r.left), cy = double((r.top + r.bottom) / 2 - r.top);
    const double c = std::cos(kTurn * m_View.m_rRotation), s = std::sin(kTurn * m_View.m_rRotation);
    const double dx = p.x - r.left - cx, dy = p.y - r.top - cy;
    const double z = m_View.m_rScale > 0 ? m_View.m_rScale : 1.0;
    // Undoes CanvasToView in reverse order: the turn, then the zoom, and the mirroring last
    // because it was applied first, in canvas pixels.
    double x = (c * dx + s * dy + cx) / z, y = (-s * dx + c * dy + cy) / z;
    if (m_View.m_fFlipH)
        x = m_ptSize.x - x;
    if (m_View.m_fFlipV)
        y = m_ptSize.y - y;
    return {float(x), float(y)};
}

void CPerspectiveView::CalculateProjectionMatix(CPerspectiveSet& set) const
{
    const int32_t count = int32_t(set.m_aPoints.size());
    for (int32_t i = 0; i < count; ++i) {
        const gCRPoint V = PointView(set, i);
        for (CPerspWall& wall : set.m_aPoints[size_t(i)].aWalls) {
            // Projection 0.5 puts the far side at 0.45 of the way to the vanishing point; for 0 to
            // 1 it stays between 0.1 and 0.8, clear of both the base and the point.
            const float f = wall.rProjection * 0.7f + 0.1f;
            const gCRPoint A = ToView(wall.p1), B = ToView(wall.p2);
            const gCRPoint C{A.x + (V.x - A.x) * f, A.y + (V.y - A.y) * f};
            gCRPoint D{B.x + (V.x - B.x) * f, B.y + (V.y - B.y) * f};
            const int32_t s = wall.nSecondVP;
            // With a second vanishing point the far side runs from C towards it, and D is where
            // that line meets the edge from B. The wall's own point is excluded because both edges
            // meet there, which would collapse the quad.
            if (s >= 0 && s < count && s != i) {
                const gCRPoint X = CLine::LineIntersection(B, V, C, PointView(set, s));
                if (X.x != CLine::kNoAnswer)
                    D = X;
            }
            const gCRPoint corners[4] = {A, C, D, B};
            wall.mapping.CreateMapping(corners, gCRRect{0, 0, 1, 1});
        }
    }
}

bool CPerspectiveView::WallExtentLine(const CPerspWall& wall, gCRPoint V, CLine& line, float& depth) const
{
    line = {V, V};
    if (!wall.HasExtent())
        return false;
    const gCRPoint M = wall.mapping.Reverse({0, 0.5f});
    // The extent is a fraction of the way in the view, which is not proportional to depth, so the
    // point is put through the mapping to get its depth.
    const gCRPoint P{M.x + (V.x - M.x) * wall.rExtent, M.y + (V.y - M.y) * wall.rExtent};
    depth = wall.mapping.TransformUnclipped(P).x;
    line = {wall.mapping.Reverse({depth, 0}), wall.mapping.Reverse({depth, 1})};
    return true;
}

bool CPerspectiveView::IsPointInWall(const CPerspWall& wall, gCRPoint pt, gCRPoint V) const
{
    const gCRPoint uv = wall.mapping.TransformUnclipped(pt);
    // Written as a negated test so that a NaN from the mapping counts as outside.
    if (!(uv.x >= 0 && uv.x < kDepthLimit && uv.y >= 0 && uv.y <= 1))
        return false;
    CLine extent;
    float depth = 0;
    return !WallExtentLine(wall, V, extent, depth) || uv.x <= depth;
}

int CPerspectiveView::GetHitWall(const CPerspectiveSet& set, gCRPoint pt, int32_t& vp, int32_t& wall) const
{
    vp = wall = -1;
    float best = kDepthLimit;
    for (size_t i = 0; i < set.m_aPoints.size(); ++i) {
        const auto& walls = set.m_aPoints[i].aWalls;
        for (size_t j = 0; j < walls.size(); ++j) {
            const gCRPoint uv = walls[j].mapping.TransformUnclipped(pt);
            // Points exactly on the base or an edge belong to no wall here, unlike in
            // IsPointInWall, and the extent is not considered. On equal depth the earlier wall
            // stays.
            if (uv.x > 0 && uv.x < best && uv.y > 0 && uv.y < 1) {
                best = uv.x;
                vp = int32_t(i);
                wall = int32_t(j);
            }
        }
    }
    return vp >= 0 ? int(kErrNone) : int(kErrHandled);
}
