// Snapping points and stroke directions to a perspective set.
#include "guides/CPerspectiveSnap.h"
#include "base/gRound.h"
#include "documents/CDrawingAidSet.h"
#include <algorithm>
#include <cmath>

namespace {

using SLineSnap = CPerspectiveSnap::SLineSnap;
using CPerspWall = CPerspectiveSet::CPerspWall;
// Finds the line nearest to a canvas point among a perspective set's walls, its horizon and the
// guides, and moves the point onto it or onto its crossing with another line. SnapToGrid works in
// view coordinates: WallCandidates and GuideCandidate add lines with their squared distances to
// one list, one line is chosen, and the result goes back to canvas pixels. The choice is kept in
// the caller's state, so later calls go on with that line. SetSketchSnapDirection fills the same
// state from a stroke's direction instead.
constexpr float kPi = 3.14159265f;

float SegSq(gCRPoint a, gCRPoint b, gCRPoint p)
{
    return CLine::DistanceToLineSegmentSq(a, b, p);
}

bool Differs(const CLine& l)
{
    return l.m_ptStart.x != l.m_ptEnd.x || l.m_ptStart.y != l.m_ptEnd.y;
}

// The nearest line of a run, each taken only while it is nearer than the
// running best; after one was taken the first that is not nearer ends it.
template <class F> int32_t NearestOfRun(size_t n, F segment, gCRPoint P, float& best)
{
    int32_t found = -1;
    for (size_t k = 0; k < n; ++k) {
        const CLine l = segment(k);
        const float d = SegSq(l.m_ptStart, l.m_ptEnd, P);
        if (d < best) {
            best = d;
            found = int32_t(k);
        } else if (found >= 0) {
            // The run must be in order across the wall for this to be right: with distances 9, 4,
            // 6, 1 and a starting best of 16 the second line is taken and the third ends the
            // search, so the 1 is never looked at.
            break;
        }
    }
    return found;
}

float Rounded(float value, int32_t divisions)
{
    // 0.37 with 4 divisions is 1.48, rounded to 1, which gives 0.25. Divisions of 0 would divide
    // by zero, so callers test for more than 0 first.
    return float(RoundHalfAway(value * float(divisions))) / float(divisions);
}

// The angle of a direction modulo a half turn, 0 vertical.
float HalfTurnAngle(gCRPoint d)
{
    float a = std::atan2(d.x, d.y);
    // fmod keeps the sign, so a negative angle is raised by half a turn: (-1, 1) gives -pi/4 and
    // becomes 3 pi/4, the same as its opposite (1, -1).
    a = std::fmod(a, kPi);
    return a < 0 ? a + kPi : a;
}

} // namespace

// Adds either the base, the extent and the nearer edge, as far as they are within reach, or at
// most one line of each kind from inside the wall. All distances are squared view pixels, to
// compare with the squared limit.
void CPerspectiveSnap::WallCandidates(gCRPoint P, int32_t i, int32_t j, const CPerspectiveSet::CHitObject& dragged,
                                      std::vector<SLineSnap>& out) const
{
    const CPerspWall& wall = m_rSet.m_aPoints[size_t(i)].aWalls[size_t(j)];
    const auto& map = wall.mapping;
    const gCRPoint V = m_rView.PointView(m_rSet, i);
    const gCRPoint A = m_rView.ToView(wall.p1), B = m_rView.ToView(wall.p2);
    const float T = m_rLimit;
    const float d0 = SegSq(A, B, P);
    bool nearBase = d0 < T;
    float best = std::min(d0, T);
    CLine extent;
    float depth = 0;
    const bool hasExtent = m_rView.WallExtentLine(wall, V, extent, depth);
    bool extentHit = false;
    float dE = 0;
    // In a drag of type 4 no extent line is offered, but its depth still bounds the lines inside
    // the wall.
    if (hasExtent && dragged.nType != 4) {
        dE = SegSq(extent.m_ptStart, extent.m_ptEnd, P);
        if (dE < T) {
            extentHit = true;
            best = dE;
        }
    }
    bool edgeHit = false;
    float dEdge = T;
    CLine edge;
    for (const gCRPoint end : {A, B}) {
        const float d = SegSq(end, V, P);
        // Each hit lowers dEdge, so one edge at most is kept: the nearer, or the one from A on a
        // tie.
        if (d < dEdge) {
            dEdge = d;
            edge = {end, V};
            edgeHit = true;
        }
    }
    const gCRPoint uv = map.TransformUnclipped(P);
    const auto add = [&](int32_t kind, const CLine& line, float d) { out.push_back({i, j, kind, line, d}); };
    // Lines inside the wall are sought only when the base, the extent and both edges are out of
    // reach, so the wall's outline takes precedence even over a nearer inner line.
    if (!nearBase && !extentHit && !edgeHit && m_rView.IsPointInWall(wall, P, V)) {
        float dLong = edgeHit ? dEdge : T;
        const auto longLine = [&](size_t k) { return CLine{map.Reverse({0, wall.aLong[k]}), V}; };
        // The search also lowers dLong to the distance of the line it found, which the grid line
        // below then has to beat.
        const int32_t bestLong = NearestOfRun(wall.aLong.size(), longLine, P, dLong);
        float dShort = best;
        const auto shortLine = [&](size_t k) {
            const float s = wall.aShort[k];
            // A line at or past the extent becomes a point far outside any view. It is never
            // within reach, yet k still matches the index in aShort.
            return hasExtent && s >= depth ? CLine{{1e9f, 1e9f}, {1e9f, 1e9f}}
                                           : CLine{map.Reverse({s, 0}), map.Reverse({s, 1})};
        };
        int32_t bestShort = NearestOfRun(wall.aShort.size(), shortLine, P, dShort);
        const gCPoint div = m_rSet.m_ptDivisions;
        if (div.x > 0) {
            // Grid lines are evenly spaced in the mapping, so rounding finds the nearest one:
            // depth 0.6 with 4 divisions gives 0.5.
            const float us = Rounded(uv.x, div.x);
            const CLine across{map.Reverse({us, 0}), map.Reverse({us, 1})};
            const float d = SegSq(across.m_ptStart, across.m_ptEnd, P);
            // The grid line has to be strictly nearer than the construction line and lie before
            // the extent. Clearing bestShort then keeps the construction line from being added as
            // well.
            if (d < dShort && (!hasExtent || us < depth)) {
                add(6, across, d);
                extentHit = nearBase = false;
                bestShort = -1;
            }
        }
        bool towards = false;
        if (div.y > 0) {
            const CLine line{map.Reverse({0, Rounded(uv.y, div.y)}), V};
            const float d = SegSq(line.m_ptStart, line.m_ptEnd, P);
            if (d < dLong) {
                add(5, line, d);
                towards = true;
            }
        }
        if (!towards && bestLong >= 0) {
            add(5, longLine(size_t(bestLong)), dLong);
            towards = true;
        }
        if (towards)
            edgeHit = false;
        if (bestShort >= 0) {
            add(6, shortLine(size_t(bestShort)), dShort);
            extentHit = nearBase = false;
        }
    }
    if (nearBase)
        add(6, {A, B}, d0);
    if (extentHit)
        add(6, extent, dE);
    if (edgeHit)
        add(5, edge, dEdge);
}

void CPerspectiveSnap::GuideCandidate(gCRPoint P, const CDrawingAidSet& guides, std::vector<SLineSnap>& out) const
{
    const gCPoint size = m_rView.CanvasSize();
    SLineSnap taken;
    for (int32_t across = 0; across <= 1; ++across)
        for (int32_t at : guides.Lines(across)) {
            const float p = float(at);
            const gCRPoint a = m_rView.CanvasToView(across ? gCRPoint{0, p} : gCRPoint{p, 0});
            const gCRPoint b = m_rView.CanvasToView(across ? gCRPoint{float(size.x), p} : gCRPoint{p, float(size.y)});
            const float d = CLine::DistanceToLineSq(a, b, P);
            // Guides count as endless lines here, and of two equally near ones the later wins.
            // Differs drops a guide whose ends coincide, which has no direction to project onto.
            if (d <= taken.rDist && Differs({a, b}))
                taken = {-1, -1, 9, {a, b}, d};
        }
    if (taken.nKind && taken.rDist < m_rLimit)
        out.push_back(taken);
}

gCRPoint CPerspectiveSnap::SnapToGrid(gCRPoint canvasPt, const CDrawingAidSet* guides, SPerspectiveSnapState& state,
                                      int32_t& count, const CPerspectiveSet::CHitObject& dragged) const
{
    count = 0;
    if (dragged.nType == 8)
        return canvasPt;
    const gCRPoint P = m_rView.CanvasToView(canvasPt);
    const float T = m_rLimit;
    std::vector<SLineSnap> list;
    const bool held = state.HasDirection();
    // The held line goes in first because chosen stays 0 for it below. It is stored in canvas
    // pixels and converted with the current view.
    if (held)
        list.push_back({state.aObject[0], state.aObject[1], state.fDirectionSet,
                        {m_rView.CanvasToView(state.aDirection[0]), m_rView.CanvasToView(state.aDirection[1])},
                        float(state.rBestDistance)});
    for (int32_t i = 0; i < int32_t(m_rSet.m_aPoints.size()); ++i) {
        // A drag of type 7 leaves out all the walls of its vanishing point, other types from 1 up
        // only the one wall.
        if (dragged.nType == 7 && dragged.nVP == i)
            continue;
        for (int32_t j = 0; j < int32_t(m_rSet.m_aPoints[size_t(i)].aWalls.size()); ++j)
            if (!(dragged.nType >= 1 && dragged.nVP == i && dragged.nWall == j))
                WallCandidates(P, i, j, dragged, list);
    }
    const gCRPoint h1 = m_rSet.m_aHorizon[0], h2 = m_rSet.m_aHorizon[1];
    const gCRPoint d{h2.x - h1.x, h2.y - h1.y};
    // The horizon is lengthened by 8 times its own span at both ends, so that crossings far
    // outside its two points are still found.
    const CLine horizon{m_rView.ToView({h1.x - 8 * d.x, h1.y - 8 * d.y}), m_rView.ToView({h2.x + 8 * d.x, h2.y + 8 * d.y})};
    const float dh = CLine::DistanceToLineSq(horizon.m_ptStart, horizon.m_ptEnd, P);
    if (dh <= T && Differs(horizon))
        list.push_back({-1, -1, 8, horizon, dh});
    if (guides)
        GuideCandidate(P, *guides, list);
    if (list.empty())
        return canvasPt;
    size_t chosen = 0;
    if (!held) {
        float best = T;
        chosen = list.size();
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].rDist < best) {
                best = list[k].rDist;
                chosen = k;
            }
        // The horizon is listed up to and including the limit but chosen only below it, so a list
        // holding just a horizon exactly at the limit ends here.
        if (chosen == list.size()) {
            state.Clear();
            return canvasPt;
        }
        const SLineSnap& c = list[chosen];
        state.aObject[0] = c.nVP;
        state.aObject[1] = c.nWall;
        state.fDirectionSet = c.nKind;
        state.aDirection[0] = m_rView.ViewToCanvas(c.line.m_ptStart);
        state.aDirection[1] = m_rView.ViewToCanvas(c.line.m_ptEnd);
        state.rBestDistance = c.rDist;
    }
    const SLineSnap& c = list[chosen];
    float best = T;
    gCRPoint crossing{};
    for (size_t k = 0; k < list.size(); ++k) {
        if (k == chosen)
            continue;
        const SLineSnap& o = list[k];
        // Lines without a wall carry -1 and must not count as sharing one, hence the test of nVP.
        const bool sameWall = c.nVP >= 0 && c.nVP == o.nVP && c.nWall == o.nWall;
        // Two lines of one kind on one wall either meet at the vanishing point or both run across
        // it, so their crossing is no useful target.
        if (sameWall && c.nKind == o.nKind)
            continue;
        const gCRPoint X = sameWall ? CLine::LineIntersection(c.line.m_ptStart, c.line.m_ptEnd, o.line.m_ptStart, o.line.m_ptEnd)
                                    : CLine::LineSegmentIntersection(c.line.m_ptStart, c.line.m_ptEnd, o.line.m_ptStart,
                                                                     o.line.m_ptEnd);
        if (X.x == CLine::kNoAnswer)
            continue;
        const float dx = X.x - P.x, dy = X.y - P.y;
        // The crossing is measured from the pointer, not from its foot on the chosen line, and
        // must lie within the snap distance itself.
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            crossing = X;
        }
    }
    if (best < T) {
        count = 2;
        return m_rView.ViewToCanvas(crossing);
    }
    count = 1;
    // There is no distance test here: a held line keeps the point on it however far the pointer
    // has moved away.
    return m_rView.ViewToCanvas(CLine::PointOnLinePerpendicular(c.line.m_ptStart, c.line.m_ptEnd, P));
}

// Compares angles modulo a half turn, so a stroke and its reverse choose the same line. A zero
// direction leaves the state as it was.
void CPerspectiveSnap::SetSketchSnapDirection(gCRPoint direction, gCRPoint canvasPt, SPerspectiveSnapState& state) const
{
    if (direction.x == 0 && direction.y == 0)
        return;
    const gCRPoint P = m_rView.CanvasToView(canvasPt);
    const float a = HalfTurnAngle(direction);
    // Vertical is both 0 and pi: an angle of 3.0 is 0.14 away from it, not 3.0.
    const float fromVertical = std::min(a, std::fabs(kPi - a)), fromHorizontal = std::fabs(a - kPi / 2);
    gCRPoint dir{0, 1};
    float best = fromVertical;
    // Horizontal is offered only with exactly one vanishing point; otherwise vertical is the only
    // axis.
    if (m_rSet.m_aPoints.size() == 1 && fromVertical > fromHorizontal) {
        dir = {1, 0};
        best = fromHorizontal;
    }
    for (size_t i = 0; i < m_rSet.m_aPoints.size(); ++i) {
        const gCRPoint V = m_rView.PointView(m_rSet, int32_t(i));
        const gCRPoint w{P.x - V.x, P.y - V.y};
        const float len = std::hypot(w.x, w.y);
        // At the vanishing point itself there is no direction towards it, and the division by len
        // below would fail.
        if (!(len > 0))
            continue;
        const float b = HalfTurnAngle(w);
        // The two shifted terms handle the wrap at pi: for a = 0.1 and b = 3.1 the plain
        // difference is 3.0, but a - (b - pi) gives the true 0.14.
        const float d = std::min({std::fabs(a - b), std::fabs(a - (kPi + b)), std::fabs(a - (b - kPi))});
        if (d < best) {
            best = d;
            dir = {w.x / len, w.y / len};
        }
    }
    const gCPoint size = m_rView.CanvasSize();
    // The zoom cancels out on the way back to canvas pixels: the line reaches 8 times the longer
    // canvas side in both directions.
    const float L = 8.0f * float(std::max(size.x, size.y)) * float(m_rView.Zoom());
    state.fDirectionSet = 9;
    state.aDirection[0] = m_rView.ViewToCanvas({P.x - dir.x * L, P.y - dir.y * L});
    state.aDirection[1] = m_rView.ViewToCanvas({P.x + dir.x * L, P.y + dir.y * L});
}
