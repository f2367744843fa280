// What lies under a point of the view: the perspective's hit test.
#include "guides/CPerspectiveEdit.h"
#include "base/gRound.h"
#include <algorithm>
#include <cmath>

namespace {

using CHitObject = CPerspectiveSet::CHitObject;
using CPerspWall = CPerspectiveSet::CPerspWall;

float DistSq(gCRPoint a, gCRPoint b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Tries the base line first and the construction lines after it, leaving the point and wall
// indices at -1 for ForPoint to fill in. The wall's mapping must be current for the view, because
// what Reverse returns is compared with p in view pixels.
CHitObject OnWall(const CPerspectiveView& view, gCRPoint p, const CPerspWall& wall, gCRPoint V, float s)
{
    const float T = (4 * s) * (4 * s);
    const gCRPoint A = view.ToView(wall.p1), B = view.ToView(wall.p2);
    // The ends win over the line between them: within 4 * s pixels of p1 the type is 2, of p2 it
    // is 3, elsewhere along the segment 1.
    if (CLine::DistanceToLineSegmentSq(A, B, p) <= T)
        return {DistSq(p, A) < T ? 2 : DistSq(p, B) < T ? 3 : 1, -1, -1, -1};
    CHitObject hit;
    if (!view.IsPointInWall(wall, p, V))
        return hit;
    // Starts at the tolerance and shrinks with each match, so the nearest line wins across both
    // loops. On a tie the earlier one stays, which puts short lines before long ones.
    float best = T;
    for (size_t k = 0; k < wall.aShort.size(); ++k) {
        const float d = CLine::DistanceToLineSegmentSq(wall.mapping.Reverse({wall.aShort[k], 0}),
                                                       wall.mapping.Reverse({wall.aShort[k], 1}), p);
        if (d < best) {
            best = d;
            hit = {6, -1, -1, int32_t(k)};
        }
    }
    for (size_t k = 0; k < wall.aLong.size(); ++k) {
        const float d = CLine::DistanceToLineSegmentSq(wall.mapping.Reverse({0, wall.aLong[k]}), V, p);
        if (d < best) {
            best = d;
            hit = {5, -1, -1, int32_t(k)};
        }
    }
    return hit;
}

// The projection handle of the active wall: a small triangle on its base
// (or extent) line pointing into the wall.
bool OnHandle(const CPerspectiveView& view, gCRPoint p, const CPerspWall& wall, gCRPoint V, float s)
{
    CLine line{view.ToView(wall.p1), view.ToView(wall.p2)};
    float depth = 0;
    CLine extent;
    if (view.WallExtentLine(wall, V, extent, depth))
        line = extent;
    const gCRPoint M{(line.m_ptStart.x + line.m_ptEnd.x) / 2, (line.m_ptStart.y + line.m_ptEnd.y) / 2};
    const float len = std::sqrt(DistSq(line.m_ptStart, line.m_ptEnd));
    // A line without length gives no direction to divide by; put this way round, the test turns
    // away a NaN as well.
    if (!(len > 0))
        return false;
    const gCRPoint u{(line.m_ptEnd.x - line.m_ptStart.x) / len, (line.m_ptEnd.y - line.m_ptStart.y) / len};
    const float a = 4.5f * s;
    const gCRPoint c1{M.x - a * u.x, M.y - a * u.y}, c2{M.x + a * u.x, M.y + a * u.y};
    // The sign of this cross product tells on which side of the line V lies, and n is the normal
    // to that side. With s = 1, a level line running right through its middle (100, 100) and V at
    // (100, 0), it is -900, n is (0, -1) and the apex lies near (100, 92.2).
    const float winding = (c2.x - c1.x) * (V.y - c1.y) - (c2.y - c1.y) * (V.x - c1.x);
    const gCRPoint n = winding >= 0 ? gCRPoint{-u.y, u.x} : gCRPoint{u.y, -u.x};
    const gCRPoint apex{M.x + a * 1.7320508f * n.x, M.y + a * 1.7320508f * n.y};
    // The test takes the triangle's bounding box, widened by one pixel on the left and top and two
    // on the right and bottom.
    const float left = std::min({c1.x, c2.x, apex.x}) - 1, right = std::max({c1.x, c2.x, apex.x}) + 2;
    const float top = std::min({c1.y, c2.y, apex.y}) - 1, bottom = std::max({c1.y, c2.y, apex.y}) + 2;
    const float x = float(RoundHalfAway(p.x)), y = float(RoundHalfAway(p.y));
    return x >= left && x <= right && y >= top && y <= bottom;
}

CHitObject ForPoint(const CPerspectiveSet& set, const CPerspectiveView& view, gCRPoint p, int32_t vp, int32_t active,
                    float s)
{
    const gCRPoint V = view.PointView(set, vp);
    // The square around the vanishing point goes first, since the long lines of its walls run into
    // it and would otherwise take the press.
    if (std::fabs(p.x - V.x) <= 9 * s && std::fabs(p.y - V.y) <= 9 * s)
        return {7, vp, -1, -1};
    const auto& walls = set.m_aPoints[size_t(vp)].aWalls;
    const auto withWall = [vp](CHitObject hit, int32_t wall) {
        hit.nVP = vp;
        hit.nWall = wall;
        return hit;
    };
    // The handle sits in the middle of the base line when there is no extent, where OnWall would
    // answer 1, so it has to be tried before the wall.
    if (active >= 0 && size_t(active) < walls.size()) {
        if (OnHandle(view, p, walls[size_t(active)], V, s))
            return {4, vp, active, -1};
        if (const CHitObject hit = OnWall(view, p, walls[size_t(active)], V, s); hit.nType)
            return withWall(hit, active);
    }
    // The first wall in list order that is hit wins, even if a later one is nearer.
    for (size_t j = 0; j < walls.size(); ++j)
        if (int32_t(j) != active)
            if (const CHitObject hit = OnWall(view, p, walls[j], V, s); hit.nType)
                return withWall(hit, int32_t(j));
    return {};
}

} // namespace

int32_t CPerspectiveEdit::PressMode(int32_t toolMode, bool ctrl, bool eraser, bool alt)
{
    // Deleting wins when alt is held too. A tool mode out of range is brought to the nearest valid
    // one, so 9 becomes 5.
    return ctrl || eraser ? kDelete : alt ? kMove : std::clamp(toolMode, 0, int32_t(kAddShort));
}

CPerspectiveEdit::CHitObject CPerspectiveEdit::HitObject(const CPerspectiveSet& set, const CPerspectiveView& view,
                                                         gCRPoint p, float s)
{
    if (set.ValidPoint(set.m_nActiveVP))
        if (const CHitObject hit = ForPoint(set, view, p, set.m_nActiveVP, set.m_nActiveWall, s); hit.nType)
            return hit;
    // The active wall's index counts within the active point's walls only, so the other points are
    // searched with -1 and offer no handle.
    for (int32_t i = 0; i < int32_t(set.m_aPoints.size()); ++i)
        if (i != set.m_nActiveVP)
            if (const CHitObject hit = ForPoint(set, view, p, i, -1, s); hit.nType)
                return hit;
    const gCRPoint h1 = set.m_aHorizon[0], h2 = set.m_aHorizon[1];
    const gCRPoint d{h2.x - h1.x, h2.y - h1.y};
    // Lengthens the horizon by eight times its own length at both ends, in canvas units. Ends less
    // than one unit apart give no usable direction, so a level stretch of 8 each way stands in.
    const gCRPoint e = d.x * d.x + d.y * d.y < 1 ? gCRPoint{8, 0} : gCRPoint{8 * d.x, 8 * d.y};
    const gCRPoint a = view.ToView({h1.x - e.x, h1.y - e.y}), b = view.ToView({h2.x + e.x, h2.y + e.y});
    if (CLine::DistanceToLineSq(a, b, p) <= (4 * s) * (4 * s))
        return {8, -1, -1, -1};
    return {};
}

int32_t CPerspectiveEdit::CursorID(const CPerspectiveSet& set, const CPerspectiveView& view, float s, gCRPoint p,
                                   int32_t mode, float viewTurns)
{
    // Arrows by eighths of a turn: up-down, left-right and the diagonals.
    static constexpr int32_t kArrows[8] = {32, 30, 33, 31, 32, 30, 33, 31};
    constexpr int32_t kCursorNothingToDelete = 34, kCursorDelete = 43, kCursorMoveWall = 35;
    const CHitObject hit = HitObject(set, view, p, s);
    if (mode == kDelete)
        return hit.nType == 0 || hit.nType == 7 || hit.nType == 8 ? kCursorNothingToDelete : kCursorDelete;
    // Rounds to the nearest eighth and wraps into 0..7; the second remainder is for negative
    // turns, so -0.25 gives -2 and then 6.
    const auto eighth = [](double turns) { return int32_t(((std::lround(turns * 8) % 8) + 8) % 8); };
    switch (hit.nType) {
    case 0: return 0;
    case 1: return kCursorMoveWall;
    case 7: return kArrows[(eighth(viewTurns) + 3) % 8];
    case 8: return kArrows[(eighth(viewTurns) + 1) % 8];
    default: break;
    }
    if (!set.ValidWall(hit.nVP, hit.nWall))
        return 0;
    const CPerspectiveSet::CPerspWall& wall = set.m_aPoints[size_t(hit.nVP)].aWalls[size_t(hit.nWall)];
    const gCRPoint V = view.PointView(set, hit.nVP);
    gCRPoint from = view.ToView(wall.p1), to = view.ToView(wall.p2);
    const bool longLine = hit.nType == 5 && hit.nLine >= 0 && size_t(hit.nLine) < wall.aLong.size();
    // The handle and the short lines take their direction from the middle of the base line to V, a
    // long line from its own start to V; the wall's ends keep the direction of the base line.
    if (hit.nType == 4 || hit.nType == 6)
        from = wall.mapping.Reverse({0, 0.5f}), to = V;
    else if (longLine)
        from = wall.mapping.Reverse({0, wall.aLong[size_t(hit.nLine)]}), to = V;
    // The added half turn brings the range to 0..1 and leaves the arrow as it is, because the
    // table repeats after four entries.
    const double direction = std::atan2(double(to.y - from.y), double(to.x - from.x)) / (2 * M_PI) + 0.5;
    // An offset of 3 picks the arrow along the direction and 1 the arrow a quarter turn from it,
    // as a long line is dragged sideways. A level base line gives 0.5 turns, eighth 4, entry 7 and
    // so cursor 31.
    return kArrows[(eighth(direction) + (hit.nType == 5 ? 1 : 3)) % 8];
}
