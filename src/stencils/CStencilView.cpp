/*
 * Converts points between canvas pixels, window pixels and the stroke edge map. Set stores the
 * scale, the turn and the view rectangle in window coordinates, and derives the pivot of the
 * rotation from them. The two window mappings use these values in opposite directions, and the
 * edge-map pair adds the mirrors and a half-pixel shift around them. Set leaves the mirrors and
 * the widget rectangle alone, so the constructors handle those separately.
 */
#include "stencils/CStencilView.h"
#include "canvas/CCanvas.h"
#include "widgets/CWidget.h"
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;

} // namespace

CStencilView::CStencilView(int32_t width, int32_t height) : m_nWidth(width), m_nHeight(height)
{
    Set(1.0f, 0.0f, gCRect{0, 0, width, height}, gCPoint{0, 0});
    m_rcWidget = gCRect{0, 0, width, height};
}

CStencilView::CStencilView(const CCanvas& canvas) : m_nWidth(canvas.Width()), m_nHeight(canvas.Height())
{
    gCPoint origin{0, 0};
    gCRect widget{0, 0, m_nWidth, m_nHeight};
    if (CWidget* w = canvas.CanvasWidget()) {
        w->LocalToBackdrop(origin);
        widget = gCRect{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    }
    Set(canvas.Scale(), canvas.Rotation(), canvas.CanvasWidget() ? canvas.ViewRect() : widget, origin);
    m_rcWidget = widget;
    SetMirrors(canvas.MirrorH(), canvas.MirrorV());
}

void CStencilView::Set(float scale, float turns, const gCRect& viewRect, gCPoint origin)
{
    // WindowToCanvas divides by the scale, so zero or less is replaced by 1.
    m_rScale = scale > 0 ? scale : 1.0f;
    m_rTurns = turns;
    m_rcView = gCRect{viewRect.left + origin.x, viewRect.top + origin.y, viewRect.right + origin.x,
                      viewRect.bottom + origin.y};
    // The pivot, relative to the view's corner, falls on a whole pixel: edges 10 and 15 give 12 -
    // 10 = 2, not 2.5.
    m_rCx = float(((m_rcView.left + m_rcView.right) >> 1) - m_rcView.left);
    m_rCy = float(((m_rcView.top + m_rcView.bottom) >> 1) - m_rcView.top);
}

gCRPoint CStencilView::CanvasToWindow(gCRPoint p) const
{
    const float t = kTwoPi * m_rTurns, c = std::cos(t), s = std::sin(t);
    // Without a turn the pivot cancels out: at scale 2 and a view starting at 100, x = 10 lands on
    // 120.
    const float u = m_rScale * p.x - m_rCx, v = m_rScale * p.y - m_rCy;
    return {float(m_rcView.left) + c * u - s * v + m_rCx, float(m_rcView.top) + s * u + c * v + m_rCy};
}

gCRPoint CStencilView::WindowToCanvas(gCRPoint p) const
{
    const float t = kTwoPi * m_rTurns, c = std::cos(t), s = std::sin(t);
    const float u = p.x - float(m_rcView.left) - m_rCx, v = p.y - float(m_rcView.top) - m_rCy;
    // The opposite rotation, then the pivot is put back before the scale is divided out.
    return {(c * u + s * v + m_rCx) / m_rScale, (c * v - s * u + m_rCy) / m_rScale};
}

gCRPoint CStencilView::CanvasToEdgeMap(gCRPoint p) const
{
    // Mirroring happens in canvas space, before the view: on a canvas 100 wide, x = 30 becomes 70.
    // EdgeMapToCanvas therefore undoes it last.
    const gCRPoint m{m_fMirrorH ? float(m_nWidth) - p.x : p.x, m_fMirrorV ? float(m_nHeight) - p.y : p.y};
    const gCRPoint w = CanvasToWindow(m);
    return {w.x + 0.5f, w.y + 0.5f};
}

gCRPoint CStencilView::EdgeMapToCanvas(gCRPoint p) const
{
    const gCRPoint c = WindowToCanvas(gCRPoint{p.x - 0.5f, p.y - 0.5f});
    return {m_fMirrorH ? float(m_nWidth) - c.x : c.x, m_fMirrorV ? float(m_nHeight) - c.y : c.y};
}
