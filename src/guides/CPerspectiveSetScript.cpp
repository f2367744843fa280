// The perspective as a script records and replays it: a change of the set
// becomes events of its horizon, points, walls and construction lines, and
// each event is applied again to the set.
#include "guides/CPerspectiveSet.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kMaxShortLine = 80;

int32_t Resolve(int32_t index, int32_t active)
{
    // The active index may itself be -1, so callers still have to check the result.
    return index == -1 ? active : index;
}

// An exact comparison, so even the smallest move counts as a change.
bool Same(gCRPoint a, gCRPoint b)
{
    return a.x == b.x && a.y == b.y;
}

// NaN and both infinities become 0. The limit on the rest keeps the differences and distances
// computed from these coordinates finite.
float Finite(float v)
{
    return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f;
}

gCRPoint Finite(gCRPoint p)
{
    return {Finite(p.x), Finite(p.y)};
}

} // namespace

void CPerspectiveSet::UnscriptHorizon(gCRPoint a)
{
    const float y = std::isfinite(a.y) ? std::clamp(a.y, -3.0f, 3.0f) : kHorizonY;
    // Taken before the ends are overwritten. Points move by the difference, so one lying 0.1 above
    // the old horizon stays 0.1 above the new one, up to rounding.
    const float dy = y - m_aHorizon[0].y;
    m_aHorizon[0] = {-0.5f, y};
    m_aHorizon[1] = {0.5f, y};
    for (int32_t i = 0; i < int32_t(m_aPoints.size()); ++i)
        MoveVanishingPoint(i, {0, dy});
}

void CPerspectiveSet::UnscriptVanishingPoint(int32_t vp, gCRPoint location)
{
    vp = Resolve(vp, m_nActiveVP);
    location = Finite(location);
    if (ValidPoint(vp)) {
        const gCRPoint now = m_aPoints[size_t(vp)].ptLocation;
        // Goes through MoveVanishingPoint rather than assigning the location, so that walls using
        // this point as their second one follow it.
        MoveVanishingPoint(vp, {location.x - now.x, location.y - now.y});
    } else if (vp >= 0 && size_t(vp) == m_aPoints.size() && m_aPoints.size() < kMaxPoints) {
        m_aPoints.push_back({location, {}});
    }
}

void CPerspectiveSet::UnscriptWall(int32_t vp, int32_t wall, gCRPoint a, gCRPoint b, float stretch, int32_t perpVP,
                                   gCPoint size)
{
    vp = Resolve(vp, m_nActiveVP);
    if (!ValidPoint(vp))
        return;
    auto& walls = m_aPoints[size_t(vp)].aWalls;
    // The active wall index means something only on the active point. With (0, 2) active, a wall
    // of -1 on point 1 stays -1 and so adds a wall there instead of changing its wall 2.
    wall = Resolve(wall, vp == m_nActiveVP ? m_nActiveWall : -1);
    CPerspWall* target = ValidWall(vp, wall) ? &walls[size_t(wall)] : nullptr;
    a = Finite(a), b = Finite(b);
    if (!target) {
        // Equal ends block only the adding of a wall; an existing one takes them as given.
        if (Same(a, b) || walls.size() >= kMaxWalls)
            return;
        walls.emplace_back();
        target = &walls.back();
    }
    target->p1 = a;
    target->p2 = b;
    // DefaultProjection measures the base line, so both ends must be set by now. Other values are
    // clamped: 1.5 becomes 1 and -0.5 becomes 0.
    target->rProjection = stretch == -1.0f || std::isnan(stretch) ? DefaultProjection(*target, size)
                                                                  : std::clamp(stretch, 0.0f, 1.0f);
    // There are three outcomes: another existing point is taken, -1 clears the second point, and
    // anything else, the wall's own point included, leaves it unchanged.
    if (ValidPoint(perpVP) && perpVP != vp)
        target->nSecondVP = perpVP;
    else if (perpVP == -1)
        target->nSecondVP = -1;
}

void CPerspectiveSet::UnscriptConstructionLine(int32_t vp, int32_t wall, int32_t line, int32_t fLong, float position)
{
    vp = Resolve(vp, m_nActiveVP);
    wall = Resolve(wall, vp == m_nActiveVP ? m_nActiveWall : -1);
    if (!ValidWall(vp, wall))
        return;
    CPerspWall& target = m_aPoints[size_t(vp)].aWalls[size_t(wall)];
    auto& lines = fLong ? target.aLong : target.aShort;
    const float at = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, fLong ? 1.0f : kMaxShortLine);
    // An index in range moves that line; any other, -1 included, appends one while there is room.
    if (line >= 0 && size_t(line) < lines.size())
        lines[size_t(line)] = at;
    else if (lines.size() < kMaxLines)
        lines.push_back(at);
}

void CPerspectiveSet::UnscriptDeleteObject(int32_t vp, int32_t wall, int32_t line, int32_t fLong)
{
    vp = Resolve(vp, m_nActiveVP);
    wall = Resolve(wall, vp == m_nActiveVP ? m_nActiveWall : -1);
    if (!ValidWall(vp, wall))
        return;
    auto& walls = m_aPoints[size_t(vp)].aWalls;
    if (line < 0) {
        walls.erase(walls.begin() + wall);
    } else {
        auto& lines = fLong ? walls[size_t(wall)].aLong : walls[size_t(wall)].aShort;
        if (size_t(line) < lines.size())
            lines.erase(lines.begin() + line);
    }
    // Erasing a wall shifts the later ones down by one, so the active index may now lie past the
    // end; both active indices are then reset.
    ValidateActive();
}

namespace {

SPerspectiveEvent Event(SPerspectiveEvent::EKind kind, int32_t vp = -1, int32_t wall = -1, int32_t line = -1)
{
    SPerspectiveEvent event;
    event.eKind = kind;
    event.nVP = vp;
    event.nWall = wall;
    event.nLine = line;
    return event;
}

void LineChanges(int32_t vp, int32_t wall, int32_t fLong, const std::vector<float>& before,
                 const std::vector<float>& after, std::vector<SPerspectiveEvent>& events)
{
    for (size_t k = 0; k < after.size(); ++k)
        if (k >= before.size() || before[k] != after[k]) {
            SPerspectiveEvent event = Event(SPerspectiveEvent::kConstructionLine, vp, wall, int32_t(k));
            event.fLong = fLong;
            event.rPosition = after[k];
            events.push_back(event);
        }
    // Deletes from the highest index down, so no deletion shifts a line still to be deleted: going
    // from 4 to 2 lines removes 3, then 2.
    for (size_t k = before.size(); k-- > after.size();) {
        SPerspectiveEvent event = Event(SPerspectiveEvent::kDeleteObject, vp, wall, int32_t(k));
        event.fLong = fLong;
        events.push_back(event);
    }
}

SPerspectiveEvent WallEvent(int32_t vp, int32_t index, const CPerspectiveSet::CPerspWall& wall)
{
    SPerspectiveEvent event = Event(SPerspectiveEvent::kWall, vp, index);
    event.ptA = wall.p1;
    event.ptB = wall.p2;
    event.rStretch = wall.rProjection;
    event.nPerpVP = wall.nSecondVP;
    return event;
}

} // namespace

void CPerspectiveSet::ScriptChanges(const CPerspectiveSet& before, const CPerspectiveSet& after,
                                    std::vector<SPerspectiveEvent>& events)
{
    // A working copy that takes on the effect of the reset and horizon events, so later
    // comparisons see what a replay would have by then.
    CPerspectiveSet from = before;
    // A deletion event removes a wall or a line but not a point, so with fewer points the set is
    // emptied and built up again from nothing.
    if (after.m_aPoints.size() < from.m_aPoints.size()) {
        events.push_back(Event(SPerspectiveEvent::kResetSet));
        from.Clear();
    }
    if (after.m_aHorizon[0].y != from.m_aHorizon[0].y) {
        SPerspectiveEvent event = Event(SPerspectiveEvent::kHorizon);
        event.ptA = after.m_aHorizon[0];
        event.ptB = after.m_aHorizon[1];
        events.push_back(event);
        // Without this, points that merely moved along with the horizon would be compared at their
        // old height and recorded as moved a second time.
        from.UnscriptHorizon(after.m_aHorizon[0]);
    }
    for (size_t i = 0; i < after.m_aPoints.size(); ++i) {
        const CVanishingPoint& now = after.m_aPoints[i];
        // Points go out in ascending order, so an added one has the index just past the end, which
        // UnscriptVanishingPoint appends.
        const bool added = i >= from.m_aPoints.size();
        if (added || !Same(from.m_aPoints[i].ptLocation, now.ptLocation)) {
            SPerspectiveEvent event = Event(SPerspectiveEvent::kVanishingPoint, int32_t(i));
            event.ptA = now.ptLocation;
            events.push_back(event);
        }
        static const std::vector<CPerspWall> kNone;
        const std::vector<CPerspWall>& was = added ? kNone : from.m_aPoints[i].aWalls;
        for (size_t j = 0; j < now.aWalls.size(); ++j) {
            const CPerspWall& wall = now.aWalls[j];
            const CPerspWall* old = j < was.size() ? &was[j] : nullptr;
            // The wall's event precedes those of its lines, because a replay can place lines only
            // on a wall that exists.
            if (!old || !Same(old->p1, wall.p1) || !Same(old->p2, wall.p2) || old->rProjection != wall.rProjection ||
                old->nSecondVP != wall.nSecondVP)
                events.push_back(WallEvent(int32_t(i), int32_t(j), wall));
            static const std::vector<float> kNoLines;
            LineChanges(int32_t(i), int32_t(j), 1, old ? old->aLong : kNoLines, wall.aLong, events);
            LineChanges(int32_t(i), int32_t(j), 0, old ? old->aShort : kNoLines, wall.aShort, events);
        }
        for (size_t j = was.size(); j-- > now.aWalls.size();)
            events.push_back(Event(SPerspectiveEvent::kDeleteObject, int32_t(i), int32_t(j)));
    }
    // Comes last, once the points and walls that the active pair names are in place.
    if (after.m_nActiveVP != from.m_nActiveVP || after.m_nActiveWall != from.m_nActiveWall ||
        after.m_ptDivisions.x != from.m_ptDivisions.x || after.m_ptDivisions.y != from.m_ptDivisions.y) {
        SPerspectiveEvent event = Event(SPerspectiveEvent::kParams, after.m_nActiveVP, after.m_nActiveWall);
        event.ptGrid = after.m_ptDivisions;
        events.push_back(event);
    }
}
