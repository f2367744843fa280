#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/CWidgetEffectRecord.h"
#include "widgets/WidgetRects.h"

uint32_t CWidgetEffectBorder::TypeID() const
{
    return gFourCC("bdfx");
}

int CWidgetEffectBorder::Changed(int redraw)
{
    return m_pWidget ? m_pWidget->EffectChanged(this, redraw) : kErrNone;
}

int CWidgetEffectBorder::SetBorderThickness(float thickness, int redraw)
{
    m_rThickness = thickness;
    return Changed(redraw);
}

template <class F>
void CWidgetEffectBorder::ForEdges(uint32_t edges, F f)
{
    if (edges & kTop)
        f(m_pxTop, m_nTopStyle);
    if (edges & kBottom)
        f(m_pxBottom, m_nBottomStyle);
    if (edges & kLeft)
        f(m_pxLeft, m_nLeftStyle);
    if (edges & kRight)
        f(m_pxRight, m_nRightStyle);
}

int CWidgetEffectBorder::SetEdgeStyle(uint32_t edges, uint32_t pattern, int redraw)
{
    ForEdges(edges, [pattern](CPixel&, uint32_t& style) { style = pattern; });
    return Changed(redraw);
}

int CWidgetEffectBorder::SetEdgeColour(uint32_t edges, CPixel colour, int redraw)
{
    ForEdges(edges, [colour](CPixel& edge, uint32_t&) { edge = colour; });
    return Changed(redraw);
}

CPixel CWidgetEffectBorder::EdgeColour(uint32_t edge) const
{
    return edge == kTop ? m_pxTop : edge == kBottom ? m_pxBottom : edge == kLeft ? m_pxLeft : m_pxRight;
}

uint32_t CWidgetEffectBorder::EdgeStyle(uint32_t edge) const
{
    return edge == kTop ? m_nTopStyle : edge == kBottom ? m_nBottomStyle : edge == kLeft ? m_nLeftStyle : m_nRightStyle;
}

void CWidgetEffectBorder::ApplyRecord(const CWidgetEffectRecord& record)
{
    using R = CWidgetEffectRecord;
    CWidgetEffectBase::ApplyRecord(record);
    m_pxTop = record.m_apxEdgeColour[R::kEdgeTop];
    m_pxLeft = record.m_apxEdgeColour[R::kEdgeLeft];
    m_pxRight = record.m_apxEdgeColour[R::kEdgeRight];
    m_pxBottom = record.m_apxEdgeColour[R::kEdgeBottom];
    uint32_t mask = 0;
    const uint32_t bits[R::kEdgeCount] = {kTop, kLeft, kRight, kBottom};
    for (int i = 0; i < R::kEdgeCount; ++i)
        if (record.m_afEdgeActive[i] == 1)
            mask |= bits[i];
    static const uint32_t kPatterns[] = {0xFFFFFFFF, 0x55555555, 0xCCCCCCCC, 0xF0F0F0F0, 0xFCCCFCCC};
    const int32_t style = record.m_nEdgeStyle;
    const uint32_t pattern = style >= 1 && style <= 4 ? kPatterns[style] : kPatterns[0];
    ForEdges(mask, [pattern](CPixel&, uint32_t& edgeStyle) { edgeStyle = pattern; });
    m_rThickness = record.m_rWidth;
}

int CWidgetEffectBorder::WidgetChanged()
{
    CoverOwner();
    return kErrNone;
}

int CWidgetEffectBorder::WidgetChanged(CImage*)
{
    return WidgetChanged();
}

// Each edge is drawn in the part of the area that reaches it, so a widget
// composited in bands gets each edge once.
int CWidgetEffectBorder::RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    const gCRect part = IntersectRects(rect, m_rcEffect);
    if (IsEmptyArea(part))
        return kErrNone;
    CImNav nav(image, &part);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const uint32_t op = std::min(opacity, 255u) + 1;
    const auto colour = [op](CPixel c) {
        return CPixel((((c.m_nValue >> 8) * op) & 0xFF000000u) | (c.m_nValue & 0xFFFFFF));
    };
    const gCPoint o = image->Origin();
    const int32_t left = nav.m_rcLock.left - o.x, top = nav.m_rcLock.top - o.y;
    const int32_t right = left + nav.m_nWidth, bottom = top + nav.m_nHeight;
    const auto column = [&](int32_t x, CPixel c) {
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            CPixel::m_pBlendProc(nav.Row(y) + (x - left), c);
    };
    const auto row = [&](int32_t y, CPixel c) {
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            CPixel::m_pBlendProc(nav.Row(y - top) + x, c);
    };
    if (nav.m_nWidth == 0 || nav.m_nHeight == 0)
        return kErrNone;
    if (left == m_rcEffect.left)
        column(left, colour(m_pxLeft));
    if (top == m_rcEffect.top)
        row(top, colour(m_pxTop));
    if (right == m_rcEffect.right)
        column(right - 1, colour(m_pxRight));
    if (bottom == m_rcEffect.bottom)
        row(bottom - 1, colour(m_pxBottom));
    return kErrNone;
}
