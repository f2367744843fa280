// The drawing aids' snapping geometry as it is until their subsystem
// supplies its own.
#include "documents/CSnapAids.h"

SAxisSnap CSnapAids::GridSnap(const gCRPoint& point)
{
    return SAxisSnap{point};
}

SAxisSnap CSnapAids::GuideSnap(const gCRPoint& point)
{
    return SAxisSnap{point};
}

gCRPoint CSnapAids::PerspectiveSnap(const gCRPoint& point, const CDrawingAidSet&, int32_t& count)
{
    count = 0;
    return point;
}

void CSnapAids::SetSketchSnapDirection(const gCRPoint& vector, const gCRPoint& point)
{
    m_State.fDirectionSet = 1;
    m_State.aDirection[0] = point;
    m_State.aDirection[1] = {point.x + vector.x, point.y + vector.y};
}

gCRPoint CSnapAids::SnapToSketchSnapDirection(const gCRPoint& point) const
{
    if (!m_State.HasDirection())
        return point;
    const gCRPoint& a = m_State.aDirection[0];
    const gCRPoint& b = m_State.aDirection[1];
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double t = ((double(point.x) - a.x) * dx + (double(point.y) - a.y) * dy) / (dx * dx + dy * dy);
    return {float(a.x + t * dx), float(a.y + t * dy)};
}
