// The outline and the proxies drawn over the canvas widget's image, after the
// canvas itself.
#include "menus/CPV2CursorManager.h"
#include "base/CLine.h"
#include "base/gMaths.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "framework/CAppBase.h"
#include "menus/COutlineRing.h"
#include "raster/CCircle.h"
#include "raster/CImNav.h"
#include "tools/CToolBase.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// From this interface scale on, lines, rings and bands are drawn wider.
constexpr float kWideScale = 1.8f;
constexpr float kRingHalfWidth = 1.7f, kWideRingHalfWidth = 2.7f;
constexpr uint32_t kCircleOpacity = 220;
constexpr float kWideCircleBand = 5.0f;
// Above this ratio of its radii an oval is drawn as dashes.
constexpr float kDashRatio = 8.0f;
constexpr float kFullTurn = 6.28318548f;

// Rectangles that don't meet give an inverted result: 0 to 10 and 20 to 30 yield left 20 and right
// 10. Callers have to test it with IsEmpty before use.
gCRect Intersect(const gCRect& a, const gCRect& b)
{
    return gCRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const gCRect& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// The box of a shape of half extent e about the point: left and top
// truncated, right and bottom rounded after adding 0.5.
gCRect BoxAbout(float x, float y, float e)
{
    // Right and bottom are exclusive, hence the extra half pixel. For x = 10 and e = 3.2 the box
    // runs from 6 to 14, so 13 is the last column.
    return gCRect{TruncToInt(x - e), TruncToInt(y - e), RoundToInt(x + e + 0.5f), RoundToInt(y + e + 0.5f)};
}

// Each row of the box (clipped to the image) through the row procedure.
template <class Ring, class RowProc>
void DrawRows(CImage* image, gCRect box, const Ring& ring, RowProc row)
{
    // The box is clipped to the image first, so the navigator is never asked for rows or columns
    // outside it.
    box = Intersect(box, gCRect{0, 0, image->Width(), image->Height()});
    if (IsEmpty(box))
        return;
    CImNav nav(image, &box);
    if (!nav.m_pData)
        return;
    // The ring works in image coordinates and gets y itself, while the navigator counts its rows
    // from the top of the box.
    for (int32_t y = box.top; y < box.bottom; ++y)
        row(ring, y, box.left, box.right - box.left, reinterpret_cast<uint32_t*>(nav.Row(y - box.top)));
}

// The axes are built as in AxesOf of the invalidating code. If the two differed, the ring would be
// drawn outside the area invalidated for it.
template <class Ring> void SetAxes(Ring& ring, float x, float y, float rotation)
{
    float s = 0, c = 1;
    LookUpSinCos(rotation, s, c);
    ring.cx = x, ring.cy = y;
    ring.ux = c, ring.uy = -s, ring.vx = s, ring.vy = c;
}

} // namespace

int CPV2CursorManager::RenderArea(const gCRect& area, CImage* image)
{
    // Cleared before the tests, so each early return reports that nothing was drawn.
    // InvalidateOutlineCursorLocation reads the flag.
    m_fOutlineDrawn = 0;
    if (!m_pCanvas || !image || m_pCanvas->ViewDragging())
        return kErrNone;
    const int32_t kind = m_Location.m_nKind;
    const bool proxy = kind == kKindLineProxy || kind == kKindEllipseProxy;
    const bool shift = CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown();
    // The precise style has no outline, but shift brings it back and a proxy is drawn in each
    // style.
    if (m_nCursorStyle == kStylePrecise && !shift && !proxy)
        return kErrNone;
    // A kind of -1 marks a location without an outline.
    if (kind < 1 || m_Location.m_fEraseRequest)
        return kErrNone;
    RenderByKind(area, image);
    m_fOutlineDrawn = 1;
    return kErrNone;
}

// The cases have to match those of InvalidateByKind. The lines, rectangles and tilted rings drawn
// here take m_aCorners as the last invalidation left them, so a shape must have been invalidated
// before it is rendered.
void CPV2CursorManager::RenderByKind(const gCRect& area, CImage* image)
{
    const CLocationData& l = m_Location;
    const bool round = l.m_nShape == -1, button = l.m_fButtonDown != 0;
    switch (l.m_nKind) {
    case kToolOil:
    case kToolInkPen:
        if (round)
            RenderOvalArea(area, image, 1);
        else
            RenderRectangleArea(area, image);
        break;
    case kToolKnife:
        // A round knife shows ring and line with the button up and the line alone when pressed. A
        // square one shows the ring in both states.
        if (!button || !round)
            RenderCircleArea(area, image);
        // InvalidateLineArea left the two ends here: 0.6 of the radius from the centre with the
        // button up, the whole radius with it down.
        if (round)
            RenderOneLine(area, image, m_aCorners[0], m_aCorners[1]);
        break;
    case kToolSampler:
        RenderRectangleArea(area, image);
        break;
    case kToolGlitter:
    case kToolAirbrush:
    case kToolClone:
        RenderTiltedArea(area, image);
        break;
    case kToolRoller:
        // InvalidateByKind invalidates the rectangle last when the button is down and the short
        // line last when it is up, so the corners fit the branch taken.
        if (button) {
            RenderRectangleArea(area, image);
        } else {
            RenderCircleArea(area, image);
            RenderOneLine(area, image, m_aCorners[0], m_aCorners[1]);
        }
        break;
    case kKindEllipseProxy:
        if (round)
            RenderOvalArea(area, image, 0);
        else
            RenderRectangleArea(area, image);
        break;
    case kKindLineProxy:
        RenderPolygonProxy(area, image);
        break;
    default:
        RenderCircleArea(area, image);
        break;
    }
}

float CPV2CursorManager::CanvasUIScale() const
{
    const CWidget* widget = CanvasWidget();
    return widget ? widget->UIScale() : 1.0f;
}

float CPV2CursorManager::RingHalfWidth() const
{
    return CanvasUIScale() > kWideScale ? kWideRingHalfWidth : kRingHalfWidth;
}

// A dark line on the path and a light one a pixel beside it keep the outline visible on both light
// and dark images. The light side depends on the order of the ends: from (0, 0) to (10, 0) the
// normal is (0, 1), and swapping the ends moves the light line to the other side.
void CPV2CursorManager::RenderOneLine(const gCRect& area, CImage* image, const gCRPoint& p, const gCRPoint& q)
{
    const float dx = q.x - p.x, dy = q.y - p.y, length2 = dx * dx + dy * dy;
    // Ends less than about 0.22 pixels apart draw nothing, which also keeps the division by the
    // length away from zero.
    if (length2 <= 0.05f)
        return;
    const float length = std::sqrt(length2);
    const gCRPoint n{-dy / length, dx / length};
    // Lines through the area's navigator take coordinates from its corner.
    const auto line = [&](float offset, uint32_t colour) {
        const float ox = offset * n.x - float(area.left), oy = offset * n.y - float(area.top);
        CLine::Line(p.x + ox, p.y + oy, q.x + ox, q.y + oy, CPixel(colour), area, image);
    };
    line(0, OutlineRing::kDark);
    line(1.0f, OutlineRing::kLight);
    // The extra pair lies outside the first two, dark at -0.6 and light at 1.6, so each colour
    // grows outward.
    if (CanvasUIScale() >= kWideScale) {
        line(-0.6f, OutlineRing::kDark);
        line(1.6f, OutlineRing::kLight);
    }
}

void CPV2CursorManager::RenderCircleArea(const gCRect& area, CImage* image)
{
    const CLocationData& l = m_Location;
    const bool whole = l.m_nKind == kToolKnife || l.m_nKind == kToolRoller;
    // The radius must agree with InvalidateCircleArea: whole for the knife and the roller, 0.9 of
    // it for other kinds.
    const float r = whole ? l.m_rRadius : 0.9f * l.m_rRadius;
    const gCRect box = Intersect(BoxAbout(l.m_Point.x, l.m_Point.y, r + 2.25f), area);
    if (IsEmpty(box) || !CImNav(image, &box).m_pData)
        return;
    const gCRPoint centre{l.m_Point.x, l.m_Point.y};
    if (CanvasUIScale() >= kWideScale)
        CCircle::BlackWhiteCircleRenderProc(box, image, int(kCircleOpacity), centre, r, kWideCircleBand,
                                            CToolBase::m_gtGammaTable);
    else
        CCircle::BlackWhiteCircleRenderProc(box, image, int(kCircleOpacity), centre, r, CToolBase::m_gtGammaTable);
}

void CPV2CursorManager::RenderRectangleArea(const gCRect& area, CImage* image)
{
    // The order of the corners from RectangleCorners puts the light line of each side on the
    // inside. The remainder closes the shape from corner 3 back to 0.
    for (int i = 0; i < 4; ++i)
        RenderOneLine(area, image, m_aCorners[i], m_aCorners[(i + 1) % 4]);
}

void CPV2CursorManager::RenderTiltedArea(const gCRect& area, CImage* image)
{
    const CLocationData& l = m_Location;
    OutlineRing::STilted ring;
    SetAxes(ring, l.m_Point.x, l.m_Point.y, l.m_rRotation);
    ring.w = RingHalfWidth();
    ring.r = 0.9f * l.m_rRadius;
    ring.t = l.m_Point.tilt;
    // The corners were set by InvalidateTiltedArea and already include its margin, so only their
    // bounds are needed here.
    float x0 = m_aCorners[0].x, y0 = m_aCorners[0].y, x1 = x0, y1 = y0;
    for (const gCRPoint& corner : m_aCorners) {
        x0 = std::min(x0, corner.x), y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x), y1 = std::max(y1, corner.y);
    }
    // Half a pixel is added where the invalidated box adds a whole one, so drawing stays within
    // that box.
    const gCRect box{TruncToInt(x0), TruncToInt(y0), RoundToInt(x1 + 0.5f), RoundToInt(y1 + 0.5f)};
    DrawRows(image, Intersect(box, area), ring, OutlineRing::TiltedRow);
}

void CPV2CursorManager::RenderOvalArea(const gCRect& area, CImage* image, int minimumWidth)
{
    const CLocationData& l = m_Location;
    // With equal radii the rotation has no effect, and the circle drawing gives the same ring.
    if (l.m_rRadius == l.m_rRadius2) {
        RenderCircleArea(area, image);
        return;
    }
    OutlineRing::SDashes oval;
    SetAxes(oval, l.m_Point.x, l.m_Point.y, l.m_rRotation);
    oval.w = RingHalfWidth();
    oval.a = 0.9f * l.m_rRadius;
    oval.b = 0.9f * l.m_rRadius2;
    // Keeps a thin head visible and must match InvalidateOvalArea: a = 90 and b = 3 make b = 9.
    // The ellipse proxy passes 0 and keeps its true width.
    if (minimumWidth)
        oval.b = std::max(oval.b, 0.1f * oval.a);
    // The larger half axis is used both ways, so the box holds the ring at any rotation.
    const gCRect box = Intersect(BoxAbout(oval.cx, oval.cy, std::max(oval.a, oval.b) + oval.w), area);
    // The ratio is of the radii before the minimum width: 100 to 20 gives 5 and a plain ring, 100
    // to 10 gives 10 and dashes.
    if (l.m_rRadius / l.m_rRadius2 <= kDashRatio) {
        DrawRows(image, box, static_cast<const OutlineRing::SOval&>(oval), OutlineRing::OvalRow);
        return;
    }
    // The remainder keeps the sign of the rotation, so a negative one gets a full turn added:
    // -1.57 becomes about 4.71.
    const float turn = std::fmod(l.m_rRotation, kFullTurn);
    oval.turn = turn < 0 ? turn + kFullTurn : turn;
    DrawRows(image, box, oval, OutlineRing::DashRow);
}

void CPV2CursorManager::RenderPolygonProxy(const gCRect& area, CImage* image)
{
    // The chain is left open, with no line from the last point to the first, and fewer than two
    // points draw nothing.
    for (int i = 0; i + 1 < m_aLineProxy.GetSize(); ++i)
        RenderOneLine(area, image, m_aLineProxy[i], m_aLineProxy[i + 1]);
    m_fOutlineDrawn = 1;
}
