#include "widgets/CWidget.h"

#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "widgets/CWidgetEffectBase.h"
#include "widgets/WidgetRects.h"

// Changed areas rise from widget to parent, clipped at every level, to the
// backdrop's dirty region. Containers have no pixels: they pass on only the
// parts of an area where children or opaque areas lie.

void CWidget::PassRedraw()
{
    if (m_pParent)
        m_pParent->PassRedraw();
}

void CWidget::PassInvalidatedAreaToParent(const gCRect& rect, int redraw)
{
    if (!m_pParent)
        return;
    if (!m_fVisible || !m_pParent->m_fVisible) {
        if (redraw)
            m_pParent->PassRedraw();
        return;
    }
    gCRect r = IntersectRects(MovedRect(rect, m_rRect.left, m_rRect.top), m_rTotalArea);
    r = IntersectRects(r, gCRect{0, 0, m_pParent->Width(), m_pParent->Height()});
    if (!IsEmptyArea(r))
        m_pParent->PassInvalidatedAreaToParent(r, redraw);
    else if (redraw)
        m_pParent->PassRedraw();
}

void CWidget::PassChangeCoverageToParent(const gCRect& rect, int redraw)
{
    if (!m_pParent) {
        PassInvalidatedAreaToParent(MovedRect(rect, -m_rRect.left, -m_rRect.top), redraw);
        return;
    }
    const gCRect r = IntersectRects(rect, gCRect{0, 0, m_pParent->Width(), m_pParent->Height()});
    if (!IsEmptyArea(r))
        m_pParent->PassInvalidatedAreaToParent(r, redraw);
    else if (redraw)
        m_pParent->PassRedraw();
}

void CWidget::InvalidateArea(const gCRect& rect, int redraw)
{
    if (!m_pParent)
        return;
    const gCRect r = IntersectRects(MovedRect(rect, m_rRect.left, m_rRect.top), m_rRect);
    if (IsEmptyArea(r)) {
        if (redraw)
            m_pParent->PassRedraw();
    } else if (TypeID() == gFourCC("wdgt")) {
        InvalidateContainerChildren(MovedRect(r, -m_rRect.left, -m_rRect.top), redraw);
    } else {
        m_pParent->PassInvalidatedAreaToParent(r, redraw);
    }
}

void CWidget::InvalidateTotal(int redraw)
{
    if (TypeID() == gFourCC("wdgt"))
        InvalidateContainerChildren(redraw);
    else
        PassInvalidatedAreaToParent(MovedRect(m_rTotalArea, -m_rRect.left, -m_rRect.top), redraw);
}

void CWidget::InvalidateClient(int redraw)
{
    const gCRect client{0, 0, Width(), Height()};
    if (TypeID() != gFourCC("wdgt") || m_fOpaqueBlit)
        PassInvalidatedAreaToParent(client, redraw);
    else
        InvalidateContainerChildren(client, redraw);
}

void CWidget::InvalidateContainerChildren(int redraw)
{
    const gCRect total = MovedRect(m_rTotalArea, -m_rRect.left, -m_rRect.top);
    if (m_fOpaqueBlit)
        PassInvalidatedAreaToParent(total, redraw);
    else
        InvalidateContainerChildren(total, redraw);
}

void CWidget::InvalidateContainerChildren(const gCRect& rect, int redraw)
{
    bool hasEffect = false;
    for (int i = 0; i < 4; ++i)
        hasEffect = hasEffect || m_apEffectsU[i] || m_apEffectsB[i] || m_apEffectsO[i];
    if (m_fOpaqueBlit || hasEffect) {
        PassInvalidatedAreaToParent(rect, 0);
        if (redraw)
            PassRedraw();
        return;
    }
    gCArray<gCRect> pieces;
    if (!m_rgnOpaque.IsEmpty()) {
        m_fOpaqueBlit = 1;
        m_rgnOpaque.GetRects(pieces);
        for (int i = 0; i < pieces.GetSize(); ++i)
            if (!IsEmptyArea(IntersectRects(pieces[i], rect)))
                PassInvalidatedAreaToParent(pieces[i], 0);
        m_fOpaqueBlit = 0;
    }
    pieces.RemoveAll();
    if (m_rgnTransparent.IsEmpty())
        pieces.Add(rect);
    else
        m_rgnTransparent.GetRects(pieces);
    for (int p = 0; p < pieces.GetSize(); ++p) {
        const gCRect piece = IntersectRects(pieces[p], rect);
        if (IsEmptyArea(piece))
            continue;
        for (int i = 0; i < m_aChildren.GetSize(); ++i) {
            CWidget* child = m_aChildren[i];
            const gCRect overlap = IntersectRects(piece, child->m_rTotalArea);
            if (IsEmptyArea(overlap))
                continue;
            if (child->TypeID() == gFourCC("wdgt"))
                child->InvalidateContainerChildren(MovedRect(overlap, -child->m_rRect.left, -child->m_rRect.top), 0);
            else
                PassInvalidatedAreaToParent(overlap, 0);
        }
    }
    if (redraw)
        PassRedraw();
}

int CWidget::SetVisibility(int visible, int redraw)
{
    if (visible != m_fVisible) {
        if (!visible) {
            EffectParentMoved(this, m_rRect);
            InvalidateTotal(0);
            m_fVisible = visible;
        } else {
            m_fVisible = visible;
            EffectParentMoved(this, m_rRect);
            InvalidateTotal(0);
        }
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CWidget::SetOpacity(uint32_t opacity, int redraw)
{
    if (opacity > 255)
        opacity = 255;
    if (opacity != m_nOpacity) {
        m_nOpacity = opacity;
        if (m_fVisible) {
            EffectParentMoved(this, m_rRect);
            InvalidateTotal(0);
        }
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

// --- Opaque areas ---

int CWidget::AddOpaqueArea(const gCRect& rect)
{
    if (m_rgnOpaque.IsEmpty()) {
        m_rgnTransparent.Reset();
        if (const int rc = m_rgnTransparent.AddRect(MovedRect(m_rTotalArea, -m_rRect.left, -m_rRect.top)))
            return rc;
    }
    if (const int rc = m_rgnOpaque.AddRect(rect))
        return rc;
    return m_rgnTransparent.RemoveRect(rect);
}

int CWidget::RemoveOpaqueArea(const gCRect& rect)
{
    if (const int rc = m_rgnOpaque.RemoveRect(rect))
        return rc;
    return m_rgnTransparent.AddRect(rect);
}

void CWidget::ResetOpaqueRegion()
{
    m_rgnOpaque.Reset();
    m_rgnTransparent.Reset();
}

// --- Circles ---

// The outline of a circle (the disc when the line width is 0) as twelve
// rectangles around the ring, or seven when the inner ones join.
void CWidget::InvalidateCircularArea(const gCRPoint& centre, float radius, float lineWidth, int redraw)
{
    const float cx = centre.x, cy = centre.y;
    const float h = lineWidth * 0.5f + 0.5f;
    const float ro = radius + h, ri = radius - h;
    const float a = ro * 0.5f;
    const float b = std::sqrt(ro * ro - a * a);
    const float d = radius * 0.70710677f;
    const float e = std::sqrt(ro * ro - d * d);
    const auto inner = [ri](float t) { return std::fabs(t) < ri ? std::sqrt(ri * ri - t * t) : 0.0f; };
    const auto lo = [](float v) { return TruncToInt(v); };
    const auto hi = [](float v) { return RoundToInt(v + 0.5f); };
    const int32_t y1 = lo(cy - b), y2 = lo(cy - d), y3 = hi(cy + b), y4 = hi(cy + d);
    const int32_t x1 = lo(cx - b), x2 = hi(cx + b);
    const float fx1 = float(x1) - cx, fx2 = float(x2) - cx;
    const gCRect ring[12] = {
        {lo(cx - a), lo(cy - ro), hi(cx + a), y1},
        {lo(cx - a), y3, hi(cx + a), hi(cy + ro)},
        {lo(cx - ro), lo(cy - a), x1, hi(cy + a)},
        {x2, lo(cy - a), hi(cx + ro), hi(cy + a)},
        {lo(cx + inner(float(y1) - cy)), y1, hi(cx + e), y2},
        {lo(cx - e), y1, hi(cx - inner(float(y1) - cy)), y2},
        {lo(cx + inner(float(y2) - cy)), y2, x2, hi(cy - inner(fx2))},
        {x1, y2, hi(cx - inner(float(y2) - cy)), hi(cy - inner(fx1))},
        {lo(cx + inner(float(y3) - cy)), y4, hi(cx + e), y3},
        {lo(cx - e), y4, hi(cx - inner(float(y3) - cy)), y3},
        {lo(cx + inner(float(y4) - cy)), lo(cy + inner(fx1)), x2, y4},
        {x1, lo(cy + inner(fx1)), hi(cx - inner(float(y4) - cy)), y4},
    };
    if (lineWidth != 0) {
        for (int i = 0; i < 12; ++i)
            InvalidateArea(ring[i], i == 11 ? redraw : 0);
        return;
    }
    // (left of the first, top of the first, right of the second, bottom of the second)
    const auto join = [&ring](int first, int second) {
        return gCRect{ring[first].left, ring[first].top, ring[second].right, ring[second].bottom};
    };
    const gCRect disc[7] = {ring[0], ring[1], join(2, 3), join(5, 4), join(7, 6), join(11, 10), join(9, 8)};
    for (int i = 0; i < 7; ++i)
        InvalidateArea(disc[i], i == 6 ? redraw : 0);
}
