#include "widgets/CWidget.h"

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "widgets/CBackdrop.h"
#include "widgets/WidgetRects.h"

// A pure move of a widget whose pixels are its own is handed to the backdrop
// as blit requests: only the uncovered destination, the area the widget left
// and the fringes of its effects need drawing again.

namespace {

// IntersectRect leaves a region unchanged when the rectangle is empty.
void ClipRegion(CRegion& region, const gCRect& rect)
{
    if (!region.IntersectRect(rect))
        region.Reset();
}

bool Overlap(const gCRect& a, const gCRect& b)
{
    return !IsEmptyArea(IntersectRects(a, b));
}

} // namespace

int CWidget::DirectBlit(const gCRect& oldRect, const gCRect& newRect)
{
    if (!m_pParent)
        return kErrNone;
    const CRegion region(oldRect);
    return DirectBlit(region, gCPoint{newRect.left - oldRect.left, newRect.top - oldRect.top});
}

int CWidget::DirectBlit(const CRegion& region, const gCPoint& offset)
{
    if (!m_pParent)
        return kErrNone;
    const gCRect bounds{0, 0, m_pParent->Width(), m_pParent->Height()};
    CRegion source(region);
    ClipRegion(source, bounds);
    source.Offset(offset);
    ClipRegion(source, bounds);
    CRegion above;
    if (const int rc = GetWidgetAreasAbove(above, gCPoint{0, 0}))
        return rc;
    source.Subtract(above);
    source.Offset(gCPoint{-offset.x, -offset.y});
    source.Subtract(above);
    if (const int rc = DirectBlitNoCheck(source, offset))
        return rc;
    CRegion changed(region);
    changed.Offset(offset);
    changed.Add(region);
    CRegion handedOver(source);
    handedOver.Offset(offset);
    changed.Subtract(handedOver);
    return ChangeCoverage(changed);
}

// The requests go in an order in which no moved rectangle lands on a source
// rectangle not yet handed over.
int CWidget::DirectBlitNoCheck(const CRegion& region, const gCPoint& offset)
{
    CBackdrop* backdrop = Backdrop();
    if (!backdrop)
        return kErrNone;
    gCArray<gCRect> rects;
    if (const int rc = region.GetRects(rects))
        return rc;
    while (rects.GetSize() > 0) {
        int pick = 0;
        for (int k = 0; k < rects.GetSize(); ++k) {
            const gCRect moved = MovedRect(rects[k], offset.x, offset.y);
            bool free = true;
            for (int j = 0; j < rects.GetSize() && free; ++j)
                free = j == k || !Overlap(moved, rects[j]);
            if (free) {
                pick = k;
                break;
            }
        }
        gCRect r = rects[pick];
        if (m_pParent)
            m_pParent->LocalToBackdrop(r);
        if (const int rc = backdrop->AddDirectBlitDef(r, offset))
            return rc;
        rects.RemoveAt(pick, 1);
    }
    return kErrNone;
}

// The areas of the parent's siblings lie in the grandparent's pixels: the
// parent's offset turns them into the parent's local pixels.
int CWidget::GetWidgetAreasAbove(CRegion& region, const gCPoint& offset)
{
    if (!m_pParent)
        return kErrNone;
    const int me = m_pParent->GetChildIndex(this);
    for (int i = 0; i < me; ++i) {
        const CWidget* sibling = m_pParent->m_aChildren[i];
        if (sibling->TypeID() == gFourCC("wdgt")) {
            for (int c = 0; c < sibling->m_aChildren.GetSize(); ++c) {
                const CWidget* child = sibling->m_aChildren[c];
                if (!child->m_fVisible)
                    continue;
                const gCRect area = MovedRect(child->m_rTotalArea, sibling->m_rRect.left + offset.x,
                                              sibling->m_rRect.top + offset.y);
                if (const int rc = region.AddRect(area))
                    return rc;
            }
        } else if (sibling->m_fVisible) {
            if (const int rc = region.AddRect(MovedRect(sibling->m_rTotalArea, offset.x, offset.y)))
                return rc;
        }
    }
    const gCPoint up{offset.x - m_pParent->m_rRect.left, offset.y - m_pParent->m_rRect.top};
    return m_pParent->GetWidgetAreasAbove(region, up);
}
