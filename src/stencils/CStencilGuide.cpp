/*
 * Keeps stroke points out of guides by searching an edge map for free pixels and walking along a
 * guide's border. FirstUnmaskedPoint starts a slot: it stores the point and, when that lies inside
 * a guide, replaces it with what NearestFree finds. PathUnmaskedPoints goes on from the stored
 * point toward a new target, so the slot must be started first. Points arrive and leave in canvas
 * pixels, while the stored ones are in edge map pixels.
 */
#include "stencils/CStencilGuide.h"
#include "base/ErrorCodes.h"
#include "raster/CImNav8.h"
#include "stencils/CStencilView.h"
#include <algorithm>
#include <cmath>

namespace {

bool Inside(const CImNav8& map, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < map.m_nWidth && y < map.m_nHeight;
}

int32_t Value(const CImNav8& map, int32_t x, int32_t y)
{
    return map.Row(y)[x];
}

float DistSq(gCRPoint a, gCRPoint b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The sub-pixel offset along one axis from the pixel's value c and its two
// neighbours (a before, b after), each present or not.
float EdgeOffset(float c, bool hasA, float a, bool hasB, float b)
{
    if (!hasA) {
        if (!hasB)
            return 0.5f;
        if (b < c)
            return (c - b) / 256 + 0.5f;
        return b - c > 128 ? 1 - (b - c - 128) / 256 : 0.5f;
    }
    // A higher neighbour pushes the offset away from itself as c rises: a = 255, c = 127, b = 0
    // gives about 0.996, and with a and b swapped about 0.004. Three equal values give 0.5, the
    // pixel's centre.
    const float d = a - c;
    if (a > c) {
        const float f = d > 128 ? (d - 128) / 256 : 0.5f;
        if (!hasB)
            return f;
        return b > c ? 0.5f : (c - b) * (1 - f) / 128 + f;
    }
    if (!hasB)
        return (1 - (c - a) / 128) * 0.5f;
    if (b < c)
        return (a - b) / 128 + 0.5f;
    const float g = b - c > 128 ? 1 - (b - c - 128) / 256 : 0.5f;
    return (1 - (c - a) / 128) * g;
}

const CStencilGuide::SRuler* NearestRuler(const std::vector<CStencilGuide::SRuler>& rulers, gCRPoint q)
{
    const CStencilGuide::SRuler* chosen = nullptr;
    float best = 1e8f;
    for (const CStencilGuide::SRuler& ruler : rulers) {
        const float d = CStencilGuide::DistSqToRulerEdge(ruler, q, 1);
        if (d >= 0 && d < best)
            best = d, chosen = &ruler;
    }
    return chosen;
}

} // namespace

float CStencilGuide::DistSqToRulerEdge(const SRuler& ruler, gCRPoint p, int strict)
{
    const gCRect& r = ruler.rect;
    if (p.x < float(r.left) || p.x > float(r.right) || p.y < float(r.top) || p.y > float(r.bottom))
        return -1;
    const float c = std::cos(ruler.angle), s = std::sin(ruler.angle);
    const float dx = p.x - ruler.centre.x, dy = p.y - ruler.centre.y;
    const float along = dx * c + dy * s, across = dy * c - dx * s;
    if (strict && std::fabs(along) > ruler.halfLength)
        return -1;
    const float half = ruler.thickness / 2;
    if (std::fabs(across) > half)
        return -1;
    // The nearer long edge is on the point's own side: with a thickness of 40 and a point 15
    // across, the result is 25. A point right on the edge gives 0, so callers test for zero or
    // more.
    const float e = across >= 0 ? half : -half;
    return (e - across) * (e - across);
}

void CStencilGuide::TweakOutlinePoint(gCRPoint& p, const CImNav8& map)
{
    const int32_t x = int32_t(p.x), y = int32_t(p.y);
    // The cast cuts toward zero, so -0.5 would pass as pixel 0 without the sign tests.
    if (p.x < 0 || p.y < 0 || !Inside(map, x, y))
        return;
    const float c = float(Value(map, x, y));
    if (c >= kInside)
        return;
    const bool left = x > 0, right = x + 1 < map.m_nWidth, up = y > 0, down = y + 1 < map.m_nHeight;
    const float fx = EdgeOffset(c, left, left ? float(Value(map, x - 1, y)) : 0, right,
                                right ? float(Value(map, x + 1, y)) : 0);
    const float fy = EdgeOffset(c, up, up ? float(Value(map, x, y - 1)) : 0, down,
                                down ? float(Value(map, x, y + 1)) : 0);
    p = {float(x) + fx, float(y) + fy};
}

// Square rings outward from q's pixel; a ring's kept candidate wins once it
// is nearer than the next ring can be.
gCRPoint CStencilGuide::NearestFree(const CImNav8& map, gCRPoint q, const SRuler* ruler) const
{
    const int32_t ix = int32_t(q.x), iy = int32_t(q.y);
    float best = 1e20f;
    gCPoint found{-1, -1};
    const auto consider = [&](int32_t x, int32_t y) {
        if (!Inside(map, x, y) || Value(map, x, y) >= kInside)
            return;
        // With strict off, pixels past the ruler's ends are refused too while they lie in its
        // rectangle, so the search favours leaving by a long side.
        if (ruler && DistSqToRulerEdge(*ruler, gCRPoint{float(x), float(y)}, 0) >= 0)
            return;
        const float d = DistSq(q, gCRPoint{float(x), float(y)});
        if (d < best)
            best = d, found = {x, y};
    };
    for (int32_t k = 0;; ++k) {
        const int32_t lo = -k - 1, hi = k + 1;
        for (int32_t i = lo; i <= hi; ++i) {
            consider(ix + i, iy + lo), consider(ix + i, iy + hi);
            consider(ix + lo, iy + i), consider(ix + hi, iy + i);
        }
        // The ring just searched is k + 1 pixels out, but stopping needs a candidate nearer than
        // k: one at distance 3.2 ends the search at k = 4.
        if (found.x >= 0 && best < float(k) * float(k))
            break;
        const int32_t n = k + 1;
        const bool more = (iy - n - 1 >= 0) || (iy + n + 1 < map.m_nHeight) || (ix - n - 1 >= 0) ||
                          (ix + n + 1 < map.m_nWidth);
        if (!more)
            break;
    }
    if (found.x < 0)
        return {kNowhere, kNowhere};
    gCRPoint p{float(found.x), float(found.y)};
    TweakOutlinePoint(p, map);
    return p;
}

void CStencilGuide::FirstUnmaskedPoint(const CStencilView& view, const CImNav8& map, const std::vector<SRuler>& rulers,
                                       gCRPoint& point, int32_t slot)
{
    if (!map.m_pData || map.m_nHeight <= 0 || slot < 0)
        return;
    const gCRPoint q = view.CanvasToEdgeMap(point);
    if (int32_t(m_aLastPoints.size()) <= slot)
        m_aLastPoints.resize(size_t(slot) + 1, q);
    // Stored before the tests, so a start that is free or off the map also opens the slot, and its
    // point is left untouched.
    m_aLastPoints[size_t(slot)] = q;
    const int32_t ix = int32_t(q.x), iy = int32_t(q.y);
    if (q.x < 0 || q.y < 0 || !Inside(map, ix, iy) || Value(map, ix, iy) < kInside)
        return;
    const gCRPoint result = NearestFree(map, q, NearestRuler(rulers, q));
    // When nothing is free this stores kNowhere, whose negative coordinates make
    // PathUnmaskedPoints add nothing for the slot.
    m_aLastPoints[size_t(slot)] = result;
    point = view.EdgeMapToCanvas(result);
}

int CStencilGuide::PathUnmaskedPoints(const CStencilView& view, const CImNav8& map, const std::vector<SRuler>& rulers,
                                      const gCRPoint& to, std::vector<gCRPoint>& out, int32_t slot)
{
    if (!map.m_pData || map.m_nHeight <= 0)
        return kErrNone;
    if (slot < 0 || slot >= int32_t(m_aLastPoints.size()))
        return kErrBadParam;
    gCRPoint& last = m_aLastPoints[size_t(slot)];
    int32_t cx = int32_t(last.x), cy = int32_t(last.y);
    if (last.x < 0 || last.y < 0 || !Inside(map, cx, cy))
        return kErrNone;
    // The stored point can lie inside a guide when the map has changed since. It is moved out
    // again, and this call goes no further toward the target.
    if (Value(map, cx, cy) >= kInside) {
        gCRPoint p = view.EdgeMapToCanvas(last);
        FirstUnmaskedPoint(view, map, rulers, p, slot);
        out.push_back(p);
        return kErrNone;
    }
    const gCRPoint t = view.CanvasToEdgeMap(to);
    // A step must bring best down, so the walk cannot circle and has to end. In free space from
    // (5.5, 5.5) to (10.5, 5.5) it goes 25, 16, 9, 4, 1, 0.
    float best = DistSq(t, last);
    for (;;) {
        bool chosen = false, touched = false;
        gCRPoint pick{0, 0};
        gCPoint next{cx, cy};
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const int32_t x = cx + dx, y = cy + dy;
                if ((dx == 0 && dy == 0) || !Inside(map, x, y))
                    continue;
                if (Value(map, x, y) >= kInside) {
                    touched = true;
                    continue;
                }
                gCRPoint refined{float(x), float(y)};
                TweakOutlinePoint(refined, map);
                const float d = DistSq(refined, t);
                if (d < best)
                    best = d, pick = refined, next = {x, y}, chosen = true;
            }
        if (!chosen) {
            // No neighbour is nearer, so the walk ends. Points already in out stand as the path;
            // otherwise a stroke held by a guide repeats its last point, and one in free space
            // goes straight to the target.
            if (!out.empty())
                return kErrNone;
            if (touched) {
                out.push_back(view.EdgeMapToCanvas(last));
            } else {
                out.push_back(to);
                last = t;
            }
            return kErrNone;
        }
        // Steps through free space leave no points; those beside a guide are recorded, and the
        // last of them is where the next call starts.
        if (touched) {
            last = pick;
            out.push_back(view.EdgeMapToCanvas(pick));
        }
        cx = next.x, cy = next.y;
    }
}
