// The view transform: scale, rotation about the scaled canvas's centre,
// position and mirrors, and the conversions between view and canvas.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// Keeps the placement of the canvas in its widget and converts points both ways. The state is
// m_rcView, the scaled but unturned canvas rectangle, with m_rScale, m_rRotation in turns and the
// two mirror flags. The setters change these and end in RedrawView, and scaling also runs the
// result through ConstrainCanvasToBackdrop. Translate and UnTranslate read the same state, so the
// rectangle's size has to match the scale for them to agree with what is shown.
constexpr float kTwoPi = 6.2831855f;

// The centre of a rectangle measured from its left and top edges.
gCPoint CentreOffset(const gCRect& rc)
{
    // The result is half the size rounded down, wherever the rectangle lies: edges -3 and 4 give 0
    // + 3 = 3.
    return gCPoint{((rc.left + rc.right) >> 1) - rc.left, ((rc.top + rc.bottom) >> 1) - rc.top};
}

int32_t RoundToInt(float v)
{
    return int32_t(std::lround(v));
}

} // namespace

// Goes from view to canvas by undoing UnTranslate's steps in reverse order: turn back about the
// centre, divide by the scale, then mirror. With a view of 100, 50, 500, 350, scale 2 and a
// quarter turn, the point 300, 50 lies 0, -150 from the centre, turns to -150, 0 and becomes
// canvas point 25, 75.
void CCanvas::Translate(CTabletPoint& point) const
{
    const gCPoint c = CentreOffset(m_rcView);
    const float cx = float(c.x), cy = float(c.y);
    const float theta = -m_rRotation * kTwoPi;
    const float dx = point.x - float(m_rcView.left) - cx;
    const float dy = point.y - float(m_rcView.top) - cy;
    float x = (std::cos(theta) * dx - std::sin(theta) * dy + cx) / m_rScale;
    float y = (std::sin(theta) * dx + std::cos(theta) * dy + cy) / m_rScale;
    if (m_fMirrorH)
        x = float(m_nWidth) - x;
    if (m_fMirrorV)
        y = float(m_nHeight) - y;
    point.x = x;
    point.y = y;
}

// Mirrors first, in canvas pixels, then scales and turns. A change to the order or a sign here
// needs its counterpart in Translate, or points no longer survive the round trip.
void CCanvas::UnTranslate(CTabletPoint& point) const
{
    const gCPoint c = CentreOffset(m_rcView);
    const float cx = float(c.x), cy = float(c.y);
    const float theta = m_rRotation * kTwoPi;
    const float x = m_fMirrorH ? float(m_nWidth) - point.x : point.x;
    const float y = m_fMirrorV ? float(m_nHeight) - point.y : point.y;
    const float u = x * m_rScale - cx;
    const float v = y * m_rScale - cy;
    point.x = float(m_rcView.left) + std::cos(theta) * u - std::sin(theta) * v + cx;
    point.y = float(m_rcView.top) + std::sin(theta) * u + std::cos(theta) * v + cy;
}

void CCanvas::SetScale(float scale, int redraw)
{
    SetScaleWithin(scale, kMinScale, kMaxScale, redraw);
}

void CCanvas::SetScaleWithin(float scale, float lowest, float highest, int redraw)
{
    // A scale outside the view's limits (or none at all) would make the
    // conversions divide by zero or lose the canvas.
    if (std::isfinite(scale))
        m_rScale = std::clamp(scale, lowest, highest);
    // Without a widget the scale alone changes and the rectangle keeps its old size.
    if (m_pCanvasWidget) {
        const int32_t w = RoundToInt(float(m_nWidth) * m_rScale);
        const int32_t h = RoundToInt(float(m_nHeight) * m_rScale);
        const gCRect& v = m_rcView;
        // The anchor is the parent's centre, or without a parent the view's own corner, which then
        // stays put.
        gCPoint p{v.left, v.top};
        if (CWidget* parent = m_pCanvasWidget->Parent())
            p = CentreOffset(parent->Rect());
        int32_t left, top;
        if (p.x >= v.left && p.x <= v.right && p.y >= v.top && p.y <= v.bottom && v.right > v.left &&
            v.bottom > v.top) {
            // The anchor keeps its relative place in the rectangle. With edges 100 and 500 and the
            // anchor at 400, the fraction is 0.75; at a new width of 800 the left edge becomes 400
            // - 600 = -200.
            const float fx = float(p.x - v.left) / float(v.right - v.left);
            const float fy = float(p.y - v.top) / float(v.bottom - v.top);
            left = p.x - RoundToInt(float(w) * fx);
            top = p.y - RoundToInt(float(h) * fy);
        } else {
            // When the anchor lies outside the view, or the view is empty and the fractions would
            // divide by zero, the view grows about its own centre.
            left = ((v.left + v.right) >> 1) - w / 2;
            top = ((v.top + v.bottom) >> 1) - h / 2;
        }
        m_rcView = gCRect{left, top, left + w, top + h};
        ConstrainCanvasToBackdrop(0);
    }
    RedrawView(redraw);
}

void CCanvas::SetRotation(float turns, int redraw)
{
    if (!std::isfinite(turns))
        return;
    // This has to come before m_rRotation changes, because the helper takes the angle from the old
    // value to the new one.
    if (m_fViewDragging && m_pCanvasWidget && m_pCanvasWidget->Parent())
        TurnViewAboutBackdrop(turns);
    // Brings the value into 0 up to, but not including, 1: 2.5 becomes 0.5 and -0.25 becomes 0.75.
    m_rRotation = std::fmod(turns, 1.0f);
    if (m_rRotation < 0)
        m_rRotation += 1.0f;
    // A tiny negative remainder can round up to a whole turn.
    if (m_rRotation >= 1.0f)
        m_rRotation = 0;
    RedrawView(redraw);
}

void CCanvas::TurnViewAboutBackdrop(float turns)
{
    const gCRect& b = m_pCanvasWidget->Parent()->Rect();
    const int32_t vw = m_rcView.right - m_rcView.left, vh = m_rcView.bottom - m_rcView.top;
    // A backdrop at least ten ninths of the view's size both ways leaves the position alone, so
    // the view turns about its own centre.
    if ((b.right - b.left) >= vw * 10 / 9 && (b.bottom - b.top) >= vh * 10 / 9)
        return;
    const float delta = (turns - m_rRotation) * kTwoPi;
    const int32_t bx = (b.left + b.right) >> 1, by = (b.top + b.bottom) >> 1;
    const float ox = float(bx - ((m_rcView.left + m_rcView.right) >> 1));
    const float oy = float(by - ((m_rcView.top + m_rcView.bottom) >> 1));
    // Turning the vector from the view's centre to the backdrop's keeps the same canvas spot under
    // the backdrop's centre. A view centred 100 to the left has the vector 100, 0; after a quarter
    // turn it is 0, 100, so the view's centre moves to 100 above.
    const float u = std::cos(delta) * ox - std::sin(delta) * oy;
    const float v = std::sin(delta) * ox + std::cos(delta) * oy;
    const int32_t left = bx - RoundToInt(u) - (vw >> 1);
    const int32_t top = by - RoundToInt(v) - (vh >> 1);
    m_rcView = gCRect{left, top, left + vw, top + vh};
}

void CCanvas::SetVirtualCanvasPos(int32_t left, int32_t top, int redraw)
{
    m_rcView = gCRect{left, top, left + m_rcView.right - m_rcView.left, top + m_rcView.bottom - m_rcView.top};
    RedrawView(redraw);
}

void CCanvas::ConstrainCanvasToBackdrop(int redraw)
{
    if (!m_pCanvasWidget || !m_pCanvasWidget->Parent())
        return;
    const gCRect bounds = m_rcView.GetBoundsRotate(m_rRotation * kTwoPi);
    const int32_t bw = bounds.right - bounds.left, bh = bounds.bottom - bounds.top;
    // Half of what turning adds to each side, negative where it narrows it. It carries limits
    // meant for the turned bounds over to the unturned rectangle.
    const int32_t ex = (bw - (m_rcView.right - m_rcView.left)) / 2;
    const int32_t ey = (bh - (m_rcView.bottom - m_rcView.top)) / 2;
    const int32_t W = m_pCanvasWidget->Parent()->Width(), H = m_pCanvasWidget->Parent()->Height();
    // With a parent 1000 wide, an unturned canvas 400 wide may have its left edge from 0 to 600
    // and so stays inside. One 1600 wide may be moved until an edge reaches the middle at 500.
    const int32_t leftLimit = std::max(W - bw, W / 2) + ex;
    const int32_t rightLimit = std::min(bw, W / 2) - ex;
    const int32_t topLimit = std::max(H - bh, H / 2) + ey;
    const int32_t bottomLimit = std::min(bh, H / 2) - ey;
    int32_t dx = 0, dy = 0;
    if (m_rcView.left > leftLimit)
        dx = leftLimit - m_rcView.left;
    else if (m_rcView.right < rightLimit)
        dx = rightLimit - m_rcView.right;
    if (m_rcView.top > topLimit)
        dy = topLimit - m_rcView.top;
    else if (m_rcView.bottom < bottomLimit)
        dy = bottomLimit - m_rcView.bottom;
    // Opposite edges shift by the same amount, so the size still fits the scale.
    m_rcView = gCRect{m_rcView.left + dx, m_rcView.top + dy, m_rcView.right + dx, m_rcView.bottom + dy};
    RedrawView(redraw);
}

void CCanvas::RedrawView(int redraw)
{
    RenderView().ViewChanged(redraw);
}
