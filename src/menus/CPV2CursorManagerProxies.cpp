// The line, polygon and ellipse proxies: the chain or ellipse drawn over the
// canvas while a straight line or a selection is being drawn.
#include "menus/CPV2CursorManager.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// A half side of the ellipse's box is at least this.
constexpr float kMinHalfSide = 2.0f;
// LookUpSinCos gives about s = 1 and c = 0 for this turn, which lays the length axis along y.
constexpr float kQuarterTurn = 1.5707964f;

} // namespace

// The corners may come in either order. The larger half side goes into m_rRadius and the turn
// makes up for the swap, so the ratio of the radii is at least 1. Corners (0, 0) and (20, 60) give
// halves 10 and 30, hence radii 33.3 and 11.1, a quarter turn and the centre (10, 30). Fields not
// set here, the shape among them, keep the caller's values.
void CPV2CursorManager::EllipseFromCorners(const gCRPoint& corner1, const gCRPoint& corner2, CLocationData& location)
{
    // The oval ring draws 0.9 of the radii, so that the ring lies on the box.
    const auto half = [](float a, float b) { return std::max(std::fabs(b - a) / 2, kMinHalfSide) / 0.9f; };
    // Equal corners still give a half side of 2, so neither radius can be zero when the ratio is
    // taken.
    const float hx = half(corner1.x, corner2.x), hy = half(corner1.y, corner2.y);
    location.m_Point.x = (corner1.x + corner2.x) / 2;
    location.m_Point.y = (corner1.y + corner2.y) / 2;
    location.m_rRadius = hx < hy ? hy : hx;
    location.m_rRadius2 = hx < hy ? hx : hy;
    location.m_rRotation = hx < hy ? kQuarterTurn : 0.0f;
    location.m_rZoom = 1.0f;
    location.m_nKind = kKindEllipseProxy;
}

// The button is read once, and the caller hands the same value to EndProxy, so one update doesn't
// mix two button states.
int CPV2CursorManager::BeginProxy()
{
    const int button = ButtonState();
    m_Location.m_fButtonDown = button;
    return button;
}

void CPV2CursorManager::EndProxy(int button, int redraw)
{
    if (redraw)
        if (CWidget* widget = CanvasWidget())
            widget->PassRedraw();
    // Stored last, because InvalidateByKind compares it with the next button state to learn which
    // shapes the old outline had.
    m_fLastButtonDown = button;
}

int CPV2CursorManager::PrepareForLineProxy(const gCRPoint& point)
{
    Rollover(nullptr, nullptr, 1);
    return CCursorHost::PrepareForLineProxy(point);
}

void CPV2CursorManager::AddLineProxyPoint(const gCRPoint& point, int redraw)
{
    // The size before the base call shows afterwards whether the point was really added. If not,
    // there is no new segment to invalidate.
    const int count = m_aLineProxy.GetSize();
    CCursorHost::AddLineProxyPoint(point, redraw);
    if (m_aLineProxy.GetSize() == count || !CanvasWidget())
        return;
    const int button = BeginProxy();
    // The first point makes no segment, so the location is left showing what it did.
    if (count > 0) {
        m_Location.m_nKind = kKindLineProxy;
        InvalidateOneLine(m_aLineProxy[count - 1], point);
        m_Location.m_fEraseRequest = 0;
    }
    EndProxy(button, redraw);
}

void CPV2CursorManager::RenderLineProxy(const gCRPoint& point, int redraw)
{
    if (m_aLineProxy.GetSize() == 0)
        return;
    // Taken before the base call moves the end, as the old segment must be invalidated too or it
    // would stay on screen.
    const gCRPoint oldEnd = m_aLineProxy[m_aLineProxy.GetSize() - 1];
    CCursorHost::RenderLineProxy(point, redraw);
    const int count = m_aLineProxy.GetSize();
    if (count < 2 || !CanvasWidget())
        return;
    const int button = BeginProxy();
    // The fixed end of the last segment: with three points it is index 1, and index 2 follows the
    // pointer.
    const gCRPoint anchor = m_aLineProxy[count - 2];
    m_Location.m_nKind = kKindLineProxy;
    InvalidateOneLine(anchor, oldEnd);
    InvalidateOneLine(anchor, point);
    m_Location.m_fEraseRequest = 0;
    EndProxy(button, redraw);
}

void CPV2CursorManager::ChangeLineProxyPoint(int index, const gCRPoint& point, int redraw)
{
    const int count = m_aLineProxy.GetSize();
    if (index < 0 || index >= count)
        return;
    const gCRPoint old = m_aLineProxy[index];
    CCursorHost::ChangeLineProxyPoint(index, point, redraw);
    if (count == 1 || !CanvasWidget())
        return;
    const int button = BeginProxy();
    m_Location.m_nKind = kKindLineProxy;
    // An inner point moves two segments and an end point one. With four points, index 2 touches 1
    // and 3, while index 0 touches just 1.
    for (const int neighbour : {index - 1, index + 1})
        if (neighbour >= 0 && neighbour < count) {
            InvalidateOneLine(m_aLineProxy[neighbour], old);
            InvalidateOneLine(m_aLineProxy[neighbour], point);
        }
    m_Location.m_fEraseRequest = 0;
    EndProxy(button, redraw);
}

void CPV2CursorManager::RemoveLineProxy(int redraw)
{
    if (!CanvasWidget()) {
        CCursorHost::RemoveLineProxy(redraw);
        return;
    }
    const int button = BeginProxy();
    // While this is set RenderArea draws nothing, so the redraw paints the canvas without the
    // chain. It is cleared only after EndProxy for that reason.
    m_Location.m_fEraseRequest = 1;
    m_Location.m_nKind = kKindLineProxy;
    // The segments are walked before the base call, while the points are still at hand.
    for (int i = 0; i + 1 < m_aLineProxy.GetSize(); ++i)
        InvalidateOneLine(m_aLineProxy[i], m_aLineProxy[i + 1]);
    CCursorHost::RemoveLineProxy(redraw);
    EndProxy(button, redraw);
    m_Location.m_fEraseRequest = 0;
}

void CPV2CursorManager::RenderCircleProxy(const gCRPoint& corner1, const gCRPoint& corner2, int redraw)
{
    if (!CanvasWidget()) {
        CCursorHost::RenderCircleProxy(corner1, corner2, redraw);
        return;
    }
    const int button = BeginProxy();
    CLocationData next = m_Location;
    next.m_nKind = kKindEllipseProxy;
    next.m_rZoom = 1.0f;
    // Two stored points are taken as the corners of the ellipse shown before. Otherwise the array
    // is resized, and its contents are not used as an old ellipse.
    const bool previous = m_aLineProxy.GetSize() == 2;
    if (!previous && m_aLineProxy.SetSize(2) != kErrNone)
        return;
    const gCRPoint old1 = m_aLineProxy[0], old2 = m_aLineProxy[1];
    const auto same = [](const gCRPoint& a, const gCRPoint& b) { return a.x == b.x && a.y == b.y; };
    if (!previous || !same(old1, corner1) || !same(old2, corner2)) {
        if (previous) {
            // A copy carries the old corners, so the old ring is invalidated without disturbing
            // the new record. The new ellipse goes second, which leaves m_aCorners holding its
            // box.
            CLocationData before = next;
            EllipseFromCorners(old1, old2, before);
            InvalidateOvalArea(before, 0);
        }
        EllipseFromCorners(corner1, corner2, next);
        InvalidateOvalArea(next, 0);
    }
    CCursorHost::RenderCircleProxy(corner1, corner2, redraw);
    // The location must be in place before EndProxy, whose redraw may draw from it.
    m_Location = next;
    m_Location.m_fEraseRequest = 0;
    EndProxy(button, redraw);
}

void CPV2CursorManager::RemoveCircleProxy(const gCRPoint& corner1, const gCRPoint& corner2, int redraw)
{
    if (!CanvasWidget()) {
        CCursorHost::RemoveCircleProxy(corner1, corner2, redraw);
        return;
    }
    const int button = BeginProxy();
    EllipseFromCorners(corner1, corner2, m_Location);
    // The request is still set on return, so the ring stays away until something clears it, as
    // RenderCircleProxy does.
    m_Location.m_fEraseRequest = 1;
    InvalidateOvalArea(m_Location, 0);
    EndProxy(button, redraw);
    CCursorHost::RemoveCircleProxy(corner1, corner2, redraw);
}
