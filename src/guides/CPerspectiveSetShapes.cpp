// The default perspectives, and the walls that follow a moved point.
#include "guides/CPerspectiveSet.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <cmath>

// Divisions, tool mode and sketch snapping keep their values.
void CPerspectiveSet::Clear()
{
    m_aPoints.clear();
    m_nActiveVP = m_nActiveWall = -1;
    m_aHorizon[0] = {-0.5f, kHorizonY};
    m_aHorizon[1] = {0.5f, kHorizonY};
}

float CPerspectiveSet::DefaultProjection(const CPerspWall& wall, gCPoint size)
{
    // Normalised x and y have different pixel lengths, so each is scaled by its own side. A
    // full-height wall on 800 by 600 measures 600 / 600 = 1 and gives 1 / 2.1 + 0.08, about 0.556.
    const float dx = (wall.p2.x - wall.p1.x) * float(size.x), dy = (wall.p2.y - wall.p1.y) * float(size.y);
    const float side = float(std::max(1, std::min(size.x, size.y)));
    return std::hypot(dx, dy) / side / 2.1f + 0.08f;
}

int CPerspectiveSet::CreateDefaultPerspective(int32_t kind, gCPoint size)
{
    // Runs before the kind is checked, so an unknown kind also leaves the set empty.
    Clear();
    if (kind < 0 || kind > 3)
        return kErrNotImplemented;
    const float w = float(std::max(1, size.x)), h = float(std::max(1, size.y));
    if (kind == 0 || kind == 2) {
        m_aPoints.push_back({{0.0f, kHorizonY}, {}});
    } else {
        // Places each point half the longer side from the centre: on 600 by 1200, x is 1.0, or 600
        // pixels.
        const float x = h <= w ? 0.5f : h / w * 0.5f;
        m_aPoints.push_back({{-x, kHorizonY}, {}});
        m_aPoints.push_back({{x, kHorizonY}, {}});
    }
    const auto wall = [size](gCRPoint p1, gCRPoint p2) {
        CPerspWall made;
        made.p1 = p1;
        made.p2 = p2;
        made.rProjection = DefaultProjection(made, size);
        return made;
    };
    // On 800 by 600, xh is 0.375 and yh is 0.5, both 300 pixels.
    if (kind == 0) {
        // A room: a centred square of the shorter side, its four walls.
        const float xh = h <= w ? h / w * 0.5f : 0.5f, yh = h <= w ? 0.5f : w / h * 0.5f;
        auto& walls = m_aPoints[0].aWalls;
        walls.push_back(wall({-xh, yh}, {-xh, -yh}));
        walls.push_back(wall({-xh, -yh}, {xh, -yh}));
        walls.push_back(wall({xh, yh}, {xh, -yh}));
        walls.push_back(wall({-xh, yh}, {xh, yh}));
        // The sides are equal in pixels; sharing one value removes rounding differences between
        // them.
        for (CPerspWall& each : walls)
            each.rProjection = walls[0].rProjection;
    } else if (kind == 1) {
        for (CVanishingPoint& point : m_aPoints)
            point.aWalls.push_back(wall({0.0f, 0.5f}, {0.0f, -0.5f}));
    }
    return kErrNone;
}

void CPerspectiveSet::MoveVanishingPoint(int32_t vp, gCRPoint delta)
{
    if (!ValidPoint(vp))
        return;
    gCRPoint& location = m_aPoints[size_t(vp)].ptLocation;
    // A copy, since location is a reference about to be overwritten and the ratios below need the
    // former place.
    const gCRPoint old = location;
    location = {old.x + delta.x, old.y + delta.y};
    for (size_t i = 0; i < m_aPoints.size(); ++i) {
        if (int32_t(i) == vp)
            continue;
        for (CPerspWall& wall : m_aPoints[i].aWalls) {
            if (wall.nSecondVP != vp)
                continue;
            const float d1 = std::hypot(wall.p1.x - old.x, wall.p1.y - old.y);
            // With p1 on the old location there is no ratio to keep, so the wall stays as it is.
            if (!(d1 > 0))
                continue;
            // Keeps the ratio of the two distances. With the point moving from (0, 0) to (0, 1),
            // p1 at (1, 0) and p2 at (0.5, 0), r is 0.5 and p2 becomes (0.5, 0.5).
            const float r = std::hypot(wall.p2.x - old.x, wall.p2.y - old.y) / d1;
            wall.p2 = {location.x + (wall.p1.x - location.x) * r, location.y + (wall.p1.y - location.y) * r};
        }
    }
}
