// One press of the perspective tool: a drag that moves part of the set, an
// added wall or construction line, or a deletion.
#include "guides/CPerspectiveEdit.h"
#include "base/gCMemFile.h"
#include "documents/CDrawingAidSet.h"
#include <algorithm>
#include <cmath>

namespace {

// The set in its saved form, which Cancel can load again. A failed save gives an empty vector.
std::vector<uint8_t> Bytes(const CDrawingAidSet& set)
{
    gCMemFile file;
    if (set.Save(file))
        return {};
    return {file.Data(), file.Data() + file.Length()};
}

float Length(gCRPoint a, gCRPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// Each edit ends here. The projection is recalculated on the working copy before it is written to
// the live set, so the two agree. Needs m_pLive, and marks the press as changed for Release.
void CPerspectiveEdit::Store()
{
    m_View.CalculateProjectionMatix(m_Set);
    m_Set.Write(*m_pLive);
    m_fChanged = true;
}

// Works on m_Set, a copy of the live set. True means that a drag may follow; false means that the
// press wasn't taken or was a deletion, which is complete at once.
bool CPerspectiveEdit::Press(CDrawingAidSet& live, const CPerspectiveView& view, float s, gCRPoint p, int32_t mode,
                             Snapper snap, Snapper gridSnap)
{
    // Cleared first, so that after a press that misses, Drag and Cancel find no live set and do
    // nothing.
    m_pLive = nullptr;
    m_fChanged = false;
    m_View = view;
    m_Snap = std::move(snap);
    m_GridSnap = std::move(gridSnap);
    m_Set.Read(live);
    m_View.CalculateProjectionMatix(m_Set);
    m_Hit = HitObject(m_Set, m_View, p, s);
    // Modes from kAddVertical upwards add something, but only on an empty spot: a press on an
    // existing part drags that part even in an adding mode.
    const bool adding = mode >= kAddVertical;
    if (!adding && !m_Hit.nType) {
        // No part was hit, so the press can still select the wall beneath it. The hit keeps type
        // 0, for which Drag does nothing. Without a vanishing point the live set stays untouched.
        int32_t vp = -1, wall = -1;
        (void)m_View.GetHitWall(m_Set, p, vp, wall);
        if (vp < 0)
            return false;
        m_Set.m_nActiveVP = vp;
        m_Set.m_nActiveWall = wall;
        m_Hit = {0, vp, wall, -1};
    }
    // Taken from the live set before the first write to it, so it holds the state that Cancel
    // restores and Release hands out.
    m_aSnapshot = Bytes(live);
    m_pLive = &live;
    m_ptDown = m_ptOld = m_View.ToNormal(p);
    if (adding && !m_Hit.nType) {
        AddComponent(p, mode);
        // AddComponent reports success only by filling in m_Hit.
        if (!m_Hit.nType) {
            // Nothing added: the press is not taken.
            m_pLive = nullptr;
            return false;
        }
        // Cleared just for this store; the new part's point and wall become active further down.
        m_Set.m_nActiveVP = m_Set.m_nActiveWall = -1;
        Store();
    } else if (mode == kDelete) {
        // m_fChanged survives a stored deletion although m_pLive is dropped, so Release still
        // hands over the snapshot.
        Delete();
        m_pLive = nullptr;
        return false;
    }
    if (m_Set.ValidWall(m_Hit.nVP, m_Hit.nWall)) {
        const auto& wall = m_Set.m_aPoints[size_t(m_Hit.nVP)].aWalls[size_t(m_Hit.nWall)];
        // Drags start from these positions rather than from the last step, so rounding and
        // snapping don't add up during a long drag.
        m_aWallAtDown[0] = wall.p1;
        m_aWallAtDown[1] = wall.p2;
        const float def = CPerspectiveSet::DefaultProjection(wall, m_View.CanvasSize());
        // Keeps the wall's projection in proportion to its default while the wall changes. A
        // projection of 0.3 with a default of 0.4 gives 0.75; if the default grows to 0.6, the
        // wall gets 0.45.
        m_rProjectionRatio = def > 0 ? wall.rProjection / def : 1;
    }
    m_aHorizonAtDown[0] = m_Set.m_aHorizon[0];
    m_aHorizonAtDown[1] = m_Set.m_aHorizon[1];
    if (m_Set.ValidPoint(m_Hit.nVP)) {
        m_ptPointAtDown = m_Set.m_aPoints[size_t(m_Hit.nVP)].ptLocation;
        m_Set.m_nActiveVP = m_Hit.nVP;
        m_Set.m_nActiveWall = m_Set.ValidWall(m_Hit.nVP, m_Hit.nWall) ? m_Hit.nWall : -1;
    } else if (!adding) {
        m_Set.m_nActiveVP = m_Set.m_nActiveWall = -1;
    }
    m_View.CalculateProjectionMatix(m_Set);
    // Writes the new selection without setting m_fChanged, so a press that merely selects isn't
    // reported by Release.
    m_Set.Write(*m_pLive);
    return true;
}

void CPerspectiveEdit::Delete()
{
    m_Set.m_nActiveVP = m_Set.m_nActiveWall = -1;
    // Returns before Store, so the live set keeps its own selection.
    if (!m_Set.ValidWall(m_Hit.nVP, m_Hit.nWall))
        return;
    m_Set.m_nActiveVP = m_Hit.nVP;
    auto& walls = m_Set.m_aPoints[size_t(m_Hit.nVP)].aWalls;
    auto& wall = walls[size_t(m_Hit.nWall)];
    // Types 1 to 4 are the wall itself and its handles, and remove it whole. Later walls then move
    // down one index, so no wall is left active. Removing a line keeps its wall active.
    if (m_Hit.nType >= 1 && m_Hit.nType <= 4) {
        walls.erase(walls.begin() + m_Hit.nWall);
    } else {
        auto& lines = m_Hit.nType == 5 ? wall.aLong : wall.aShort;
        if (m_Hit.nLine >= 0 && size_t(m_Hit.nLine) < lines.size())
            lines.erase(lines.begin() + m_Hit.nLine);
        m_Set.m_nActiveWall = m_Hit.nWall;
    }
    // The stored indices may now point at a different wall or line.
    m_Hit = {};
    Store();
}

void CPerspectiveEdit::Drag(gCRPoint p, bool shift)
{
    if (!m_pLive)
        return;
    const gCRPoint q = m_View.ToNormal(p);
    if (q.x == m_ptOld.x && q.y == m_ptOld.y)
        return;
    m_ptOld = q;
    // The whole movement since the press, not since the last call.
    const gCRPoint delta{q.x - m_ptDown.x, q.y - m_ptDown.y};
    const int32_t type = m_Hit.nType;
    if (type >= 1 && type <= 6 && !m_Set.ValidWall(m_Hit.nVP, m_Hit.nWall))
        return;
    // The wall and its ends are moved in normal coordinates (q). The extent and the construction
    // lines take the raw point p, since the wall's mapping works on view points.
    switch (type) {
    case 1: EditWall(q, shift); break;
    case 2:
    case 3: EditWallEndpoint(q); break;
    case 4: EditWallExtents(p); break;
    case 5:
    case 6: EditConstruction(p); break;
    // A vanishing point slides sideways only; snapping may change y too, but just the x difference
    // is used. MoveVanishingPoint takes a step, so a target of 0.5 with the point already at 0.4
    // passes 0.1.
    case 7: {
        gCRPoint target{m_ptPointAtDown.x + delta.x, m_ptPointAtDown.y};
        int32_t snapped = 0;
        if (m_Snap)
            target = m_View.CanvasToNormal(m_Snap(m_View.NormalToCanvas(target), snapped));
        const gCRPoint now = m_Set.m_aPoints[size_t(m_Hit.nVP)].ptLocation;
        m_Set.MoveVanishingPoint(m_Hit.nVP, {target.x - now.x, 0});
        break;
    }
    case 8: {
        const float oldY = m_Set.m_aHorizon[0].y;
        float y = m_aHorizonAtDown[0].y + delta.y;
        // The horizon's start snaps to the canvas grid's rows.
        if (int32_t snapped = 0; m_GridSnap) {
            const gCRPoint start = m_GridSnap(m_View.NormalToCanvas({m_aHorizonAtDown[0].x, y}), snapped);
            if (snapped)
                y = m_View.CanvasToNormal(start).y;
        }
        // Clamped before the step is worked out, so the points move exactly as far as the horizon:
        // from 2.9 towards 3.4 it stops at 3, and each point moves 0.1.
        y = std::clamp(y, -3.0f, 3.0f);
        m_Set.m_aHorizon[0].y = m_Set.m_aHorizon[1].y = y;
        for (int32_t i = 0; i < int32_t(m_Set.m_aPoints.size()); ++i)
            m_Set.MoveVanishingPoint(i, {0, y - oldY});
        break;
    }
    // Returns without Store, so dragging after a press on a bare wall leaves the press unchanged.
    default:
        return;
    }
    Store();
}

void CPerspectiveEdit::EditWall(gCRPoint cur, bool shift)
{
    auto& wall = m_Set.m_aPoints[size_t(m_Hit.nVP)].aWalls[size_t(m_Hit.nWall)];
    // Shift holds the move to the axis with the larger movement; a tie goes to the vertical.
    if (shift) {
        const float dx = cur.x - m_ptDown.x, dy = cur.y - m_ptDown.y;
        cur = std::fabs(dy) < std::fabs(dx) ? gCRPoint{cur.x, m_ptDown.y} : gCRPoint{m_ptDown.x, cur.y};
    }
    const int32_t s = wall.nSecondVP;
    // A wall tied to a second vanishing point has to keep pointing at it, so it turns about S
    // instead of being shifted.
    const bool second = m_Set.ValidPoint(s) && s != m_Hit.nVP;
    const gCRPoint S = second ? m_Set.m_aPoints[size_t(s)].ptLocation : gCRPoint{};
    const float downFromS = Length(m_ptDown, S);
    // Keeps p1 and p2 on the ray from the second point through cur.
    const auto onRay = [&](gCRPoint through, gCRPoint end) {
        // Each end keeps its share of the press's distance from S. With the press 2 away and the
        // end 1 away, r is 0.5 and the end lies halfway from S to the pointer.
        const float r = downFromS > 0 ? Length(end, S) / downFromS : 1;
        return gCRPoint{S.x + (through.x - S.x) * r, S.y + (through.y - S.y) * r};
    };
    if (second && downFromS > 0) {
        wall.p1 = onRay(cur, m_aWallAtDown[0]);
        wall.p2 = onRay(cur, m_aWallAtDown[1]);
    } else {
        const gCRPoint d{cur.x - m_ptDown.x, cur.y - m_ptDown.y};
        wall.p1 = {m_aWallAtDown[0].x + d.x, m_aWallAtDown[0].y + d.y};
        wall.p2 = {m_aWallAtDown[1].x + d.x, m_aWallAtDown[1].y + d.y};
    }
    if (m_Snap) {
        int32_t f1 = 0, f2 = 0;
        const gCRPoint c1 = m_View.NormalToCanvas(wall.p1), c2 = m_View.NormalToCanvas(wall.p2);
        const gCRPoint s1 = m_Snap(c1, f1), s2 = m_Snap(c2, f2);
        if (f1 || f2) {
            // The end with the higher snap flag wins; with equal flags it is the one that moves
            // less, and p1 on a tie. Both ends then shift by that one offset, so snapping doesn't
            // turn or stretch the wall on the canvas.
            const bool first = f1 != f2 ? f1 > f2 : Length(s1, c1) <= Length(s2, c2);
            const gCRPoint from = first ? c1 : c2, to = first ? s1 : s2;
            const gCRPoint shiftBy{to.x - from.x, to.y - from.y};
            wall.p1 = m_View.CanvasToNormal({c1.x + shiftBy.x, c1.y + shiftBy.y});
            wall.p2 = m_View.CanvasToNormal({c2.x + shiftBy.x, c2.y + shiftBy.y});
        }
    }
    wall.rProjection = std::clamp(CPerspectiveSet::DefaultProjection(wall, m_View.CanvasSize()) * m_rProjectionRatio,
                                  0.0f, 1.0f);
}

void CPerspectiveEdit::EditWallEndpoint(gCRPoint q)
{
    auto& wall = m_Set.m_aPoints[size_t(m_Hit.nVP)].aWalls[size_t(m_Hit.nWall)];
    // The pointer is dropped at a right angle onto the wall's line as it was at the press, so the
    // end slides along the line and the wall keeps its direction.
    const gCRPoint foot = CLine::PointOnLinePerpendicular(m_aWallAtDown[0], m_aWallAtDown[1], q);
    if (foot.x == CLine::kNoAnswer)
        return;
    (m_Hit.nType == 2 ? wall.p1 : wall.p2) = foot;
    wall.rProjection = std::clamp(CPerspectiveSet::DefaultProjection(wall, m_View.CanvasSize()) * m_rProjectionRatio,
                                  0.0f, 1.0f);
}

void CPerspectiveEdit::EditWallExtents(gCRPoint p)
{
    auto& wall = m_Set.m_aPoints[size_t(m_Hit.nVP)].aWalls[size_t(m_Hit.nWall)];
    const gCRPoint V = m_View.PointView(m_Set, m_Hit.nVP);
    const float u = wall.mapping.TransformUnclipped(p).x;
    // M lies at the pointer's depth, halfway across the wall. X is where the line from the
    // vanishing point V through M meets the wall's own line.
    const gCRPoint M = wall.mapping.Reverse({u, 0.5f});
    const gCRPoint X = CLine::LineIntersection(M, V, m_View.ToView(wall.p1), m_View.ToView(wall.p2));
    if (X.x == CLine::kNoAnswer)
        return;
    const float vx = Length(V, X);
    float extent = -1;
    if (u > 0 && vx > 0 && vx > Length(X, M)) {
        // The share of the way from X to V that M has covered: with V 10 from X and 4 from M, it
        // is 0.6. Where no value strictly between 0 and 1 comes out, -1 is stored.
        const float f = 1 - Length(V, M) / vx;
        extent = f > 0 && f < 1 ? f : -1;
    }
    wall.rExtent = extent;
}

void CPerspectiveEdit::EditConstruction(gCRPoint p)
{
    auto& wall = m_Set.m_aPoints[size_t(m_Hit.nVP)].aWalls[size_t(m_Hit.nWall)];
    auto& lines = m_Hit.nType == 5 ? wall.aLong : wall.aShort;
    if (m_Hit.nLine < 0 || size_t(m_Hit.nLine) >= lines.size())
        return;
    // A type 6 line is stored as a depth, read directly from the mapping. A type 5 line runs
    // towards V, so it is stored as the place where the line through V and the pointer crosses the
    // wall's own line.
    if (m_Hit.nType == 6) {
        lines[size_t(m_Hit.nLine)] = std::clamp(wall.mapping.TransformUnclipped(p).x, 0.0f, 50.0f);
        return;
    }
    const gCRPoint V = m_View.PointView(m_Set, m_Hit.nVP);
    const gCRPoint X = CLine::LineIntersection(m_View.ToView(wall.p1), m_View.ToView(wall.p2), V, p);
    if (X.x != CLine::kNoAnswer)
        lines[size_t(m_Hit.nLine)] = std::clamp(wall.mapping.TransformUnclipped(X).y, 0.0f, 1.0f);
}

// Loads the press-time bytes over everything that Store wrote since. The first failing step is
// returned and skips the rest, but the press ends either way.
int CPerspectiveEdit::Cancel()
{
    if (!m_pLive)
        return 0;
    gCMemFile file;
    int rc = file.WriteBlock(m_aSnapshot.data(), (long long)m_aSnapshot.size());
    rc = rc ? rc : file.Rewind();
    rc = rc ? rc : m_pLive->Load(file);
    m_pLive = nullptr;
    m_fChanged = false;
    m_Hit = {};
    return rc;
}

// Gives out the press-time bytes if something was stored, and otherwise leaves the caller's buffer
// as it was.
bool CPerspectiveEdit::Release(std::vector<uint8_t>& before)
{
    const bool changed = m_fChanged;
    if (changed)
        before = m_aSnapshot;
    m_pLive = nullptr;
    m_fChanged = false;
    m_Hit = {};
    return changed;
}

void CPerspectiveEdit::AddComponent(gCRPoint p, int32_t mode)
{
    if (mode == kAddVertical || mode == kAddHorizontal) {
        // A wall belongs to a vanishing point, so an empty set first gets a default perspective.
        if (m_Set.m_aPoints.empty())
            (void)m_Set.CreateDefaultPerspective(2, m_View.CanvasSize());
        const gCRPoint q = m_View.ToNormal(p);
        // With no active point, -1 becomes 0. The clamp needs at least one point, or its upper
        // bound would lie below its lower one.
        const int32_t vp = std::clamp(m_Set.m_nActiveVP, 0, int32_t(m_Set.m_aPoints.size()) - 1);
        CPerspectiveSet::CPerspWall wall;
        if (mode == kAddVertical) {
            // Puts one end at 0.5 or -0.5 and the press in the middle: at y = -0.1 the wall runs
            // from 0.3 to -0.5, at y = 0.2 from 0.5 to -0.1.
            wall.p1 = q.y <= 0 ? gCRPoint{q.x, 2 * q.y + 0.5f} : gCRPoint{q.x, 0.5f};
            wall.p2 = q.y <= 0 ? gCRPoint{q.x, -0.5f} : gCRPoint{q.x, 2 * q.y - 0.5f};
        } else if (m_Set.m_aPoints.size() == 1) {
            wall.p1 = q.x <= 0 ? gCRPoint{2 * q.x + 0.5f, q.y} : gCRPoint{0.5f, q.y};
            wall.p2 = q.x <= 0 ? gCRPoint{-0.5f, q.y} : gCRPoint{2 * q.x - 0.5f, q.y};
        } else {
            const int32_t other = vp == 0 ? 1 : 0;
            const gCRPoint O = m_Set.m_aPoints[size_t(other)].ptLocation;
            // The wall lies on the line from the other point O through the press. The direction is
            // cut to a length of 0.5, so a press 0.9 from O puts p1 about 0.167 beyond the press
            // and p2 about 0.056 back towards O.
            gCRPoint d{q.x - O.x, q.y - O.y};
            const float len = std::hypot(d.x, d.y);
            if (len > 0.5f)
                d = {d.x * 0.5f / len, d.y * 0.5f / len};
            wall.p1 = {q.x + d.x / 3, q.y + d.y / 3};
            wall.p2 = {q.x - d.x / 9, q.y - d.y / 9};
            wall.nSecondVP = other;
        }
        wall.rProjection = CPerspectiveSet::DefaultProjection(wall, m_View.CanvasSize());
        auto& walls = m_Set.m_aPoints[size_t(vp)].aWalls;
        // At the limit m_Hit stays at type 0, which Press takes as nothing added.
        if (walls.size() >= CPerspectiveSet::kMaxWalls)
            return;
        walls.push_back(wall);
        m_Set.m_nActiveVP = vp;
        // Type 1, so the same press goes on to drag the new wall as a whole.
        m_Hit = {1, vp, int32_t(walls.size()) - 1, -1};
        return;
    }
    // A construction line goes on the wall under the press.
    if (CPerspectiveSet::CPerspWall* active = m_Set.ActiveWall()) {
        // The active wall comes first if the press lies on it, even where another overlaps;
        // otherwise GetHitWall picks the wall below.
        const gCRPoint uv = active->mapping.TransformUnclipped(p);
        if (!(uv.x >= 0 && uv.x < CPerspectiveView::kDepthLimit && uv.y >= 0 && uv.y < 1))
            active = nullptr;
        if (!active)
            m_Set.m_nActiveWall = -1;
    }
    if (!m_Set.ActiveWall())
        (void)m_View.GetHitWall(m_Set, p, m_Set.m_nActiveVP, m_Set.m_nActiveWall);
    CPerspectiveSet::CPerspWall* wall = m_Set.ActiveWall();
    if (!wall)
        return;
    const gCRPoint uv = wall->mapping.TransformUnclipped(p);
    // Stricter than the test above: a press exactly on an edge adds no line. The negated form also
    // turns away NaN coordinates.
    if (!(uv.x > 0 && uv.x < CPerspectiveView::kDepthLimit && uv.y > 0 && uv.y < 1))
        return;
    auto& lines = mode == kAddLong ? wall->aLong : wall->aShort;
    if (lines.size() >= CPerspectiveSet::kMaxLines)
        return;
    float value = uv.x;
    if (mode == kAddLong) {
        // The same measure that EditConstruction uses, so a new long line stays where it was put
        // when its drag begins.
        const gCRPoint V = m_View.PointView(m_Set, m_Set.m_nActiveVP);
        const gCRPoint X = CLine::LineIntersection(V, p, m_View.ToView(wall->p1), m_View.ToView(wall->p2));
        if (X.x == CLine::kNoAnswer)
            return;
        value = std::clamp(wall->mapping.TransformUnclipped(X).y, 0.0f, 1.0f);
    }
    lines.push_back(value);
    m_Hit = {mode == kAddLong ? 5 : 6, m_Set.m_nActiveVP, m_Set.m_nActiveWall, int32_t(lines.size()) - 1};
}
