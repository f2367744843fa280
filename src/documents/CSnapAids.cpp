// The drawing aids' snapping geometry as it is until their subsystem
// supplies its own.
#include "documents/CSnapAids.h"
#include "documents/CPaintSymmetryManager.h"

SAxisSnap CSnapAids::GridSnap(const gCRPoint& point)
{
    // Both moved flags stay 0, which tells the caller that neither axis was snapped.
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
    // The direction is kept as two points, not as a vector: vector (3, 4) at point (10, 10) stores
    // (10, 10) and (13, 14). A zero vector makes the points equal, which HasDirection treats as no
    // direction.
    m_State.aDirection[1] = {point.x + vector.x, point.y + vector.y};
}

gCRPoint CSnapAids::SnapToSketchSnapDirection(const gCRPoint& point) const
{
    // This test also keeps the divisor below from being zero.
    if (!m_State.HasDirection())
        return point;
    const gCRPoint& a = m_State.aDirection[0];
    const gCRPoint& b = m_State.aDirection[1];
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    // The position along the line, 0 at a and 1 at b, is not limited to that range, so points
    // beyond either end project too. From (0, 0) to (10, 0), point (5, 3) gives 50 / 100 = 0.5 and
    // lands on (5, 0).
    const double t = ((double(point.x) - a.x) * dx + (double(point.y) - a.y) * dy) / (dx * dx + dy * dy);
    return {float(a.x + t * dx), float(a.y + t * dy)};
}

int32_t CSnapAids::SymmetryOn() const
{
    // With no symmetry manager set, this and the forwarding calls below answer 0.
    return m_pSymmetry ? m_pSymmetry->On() : 0;
}

int32_t CSnapAids::InSegment(const gCRPoint& point) const
{
    return m_pSymmetry ? m_pSymmetry->InSegment(point) : 0;
}

int CSnapAids::SymmetryToolDown(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point, int32_t segment)
{
    return m_pSymmetry ? m_pSymmetry->ToolDown(canvas, navs, point, segment) : 0;
}

int CSnapAids::SymmetryToolMove(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point)
{
    return m_pSymmetry ? m_pSymmetry->ToolMove(canvas, navs, point) : 0;
}

int CSnapAids::SymmetryMouseMove(CCanvas* canvas, const CTabletPoint& point)
{
    return m_pSymmetry ? m_pSymmetry->MouseMove(canvas, point) : 0;
}

int CSnapAids::SymmetryToolUp(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point)
{
    return m_pSymmetry ? m_pSymmetry->ToolUp(canvas, navs, point) : 0;
}
