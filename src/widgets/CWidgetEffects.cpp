/*
 * Manages a widget's effects and draws them. Each slot owns its effect: adding one deletes what
 * was there, has the new effect prepare itself and then recomputes the total area, which decides
 * how much must be repainted. Effect areas are relative to the widget, while the total area shares
 * the coordinates of the widget's own rectangle. Drawing clips every effect to its area and
 * combines its own opacity with the one passed in.
 */
#include "widgets/CWidget.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "widgets/CWidgetEffectBase.h"
#include "widgets/WidgetRects.h"

// The widget's side of its twelve effect slots: four under its own pixels,
// four between them and its children, four over everything. The total area
// is the rectangle grown by the effects' areas.

int CWidget::AddEffectU(CWidgetEffectBase* effect, int index, int redraw)
{
    return AddEffect(m_apEffectsU, 0, effect, index, redraw);
}

int CWidget::AddEffectB(CWidgetEffectBase* effect, int index, int redraw)
{
    return AddEffect(m_apEffectsB, 1, effect, index, redraw);
}

int CWidget::AddEffectO(CWidgetEffectBase* effect, int index, int redraw)
{
    return AddEffect(m_apEffectsO, 2, effect, index, redraw);
}

int CWidget::AddEffect(CWidgetEffectBase** slots, uint32_t priority, CWidgetEffectBase* effect, int index,
                       int redraw)
{
    // Refused before anything is touched, so the slot keeps its present effect.
    if (!effect || index < 0 || index > 3)
        return kErrBadParam;
    effect->SetUIScale(m_rUIScale);
    DestroyEffect(slots, index);
    slots[index] = effect;
    effect->SetPriority(priority);
    // The owner has to be set before EffectChanged, since effects take their size from it.
    effect->SetWidget(this);
    if (const int rc = EffectChanged(effect, 0)) {
        // The new effect is only detached, not deleted, and so stays with the caller. The previous
        // one is already gone and the slot ends up empty.
        slots[index] = nullptr;
        effect->SetWidget(nullptr);
        return rc;
    }
    RebuildTotalAreaRect();
    // EffectChanged ran with redraw 0 above, so the caller's own choice is first passed on here.
    InvalidateTotal(redraw);
    return kErrNone;
}

void CWidget::DestroyEffect(CWidgetEffectBase** slots, int index)
{
    if (index < 0 || index > 3 || !slots[index])
        return;
    CWidgetEffectBase* effect = slots[index];
    // Cleared before the delete so that nothing running during destruction finds the dying effect
    // in its slot. The total area is not recomputed here.
    slots[index] = nullptr;
    delete effect;
}

CWidgetEffectBase* CWidget::EffectAt(CWidgetEffectBase* const* slots, int index)
{
    return (index < 0 || index > 3) ? nullptr : slots[index];
}

void CWidget::DestroyEffects()
{
    for (CWidgetEffectBase** slots : {m_apEffectsU, m_apEffectsB, m_apEffectsO})
        for (int i = 0; i < 4; ++i)
            DestroyEffect(slots, i);
}

int CWidget::EffectChanged(CWidgetEffectBase* effect, int redraw)
{
    // Marks the area as it was before the change, and the second call marks the new one. Without
    // the first, a shadow that shrinks or moves would leave its old edge on screen.
    InvalidateTotal(0);
    const int rc = effect->WidgetChanged();
    if (rc == kErrNone) {
        RebuildTotalAreaRect();
        InvalidateTotal(redraw);
    }
    return rc;
}

// Goes slot by slot through the three groups and stops at the first failure, leaving later effects
// as they were.
int CWidget::UpdateAllEffects()
{
    for (int i = 0; i < 4; ++i)
        for (CWidgetEffectBase* effect : {m_apEffectsU[i], m_apEffectsB[i], m_apEffectsO[i]})
            if (effect)
                if (const int rc = EffectChanged(effect, 0))
                    return rc;
    return kErrNone;
}

void CWidget::RebuildTotalAreaRect()
{
    gCRect united{};
    for (CWidgetEffectBase** slots : {m_apEffectsU, m_apEffectsB, m_apEffectsO})
        for (int i = 0; i < 4; ++i)
            if (slots[i])
                united = IsEmptyArea(united) ? slots[i]->Area() : UniteRects(united, slots[i]->Area());
    // The union is moved from widget coordinates to those of m_rRect. A widget at 10, 20, 110, 70
    // with an effect area of -7, -7, 123, 73 gets a total area of 3, 13, 133, 93.
    m_rTotalArea = IsEmptyArea(united)
                       ? m_rRect
                       : UniteRects(m_rRect, MovedRect(united, m_rRect.left, m_rRect.top));
}

int CWidget::EffectParentMoved(CWidget* moved, const gCRect& rect)
{
    // A widget without a parent or one that is hidden stops the notice, for its children too.
    if (!m_pParent || !m_fVisible)
        return kErrNone;
    for (int i = 0; i < 4; ++i)
        for (CWidgetEffectBase* effect : {m_apEffectsU[i], m_apEffectsB[i]})
            if (effect)
                if (const int rc = effect->EffectParentMoved(moved, rect))
                    return rc;
    // Children hold their rectangles relative to this widget, so the moved area is shifted by its
    // corner. They are told after the lower two groups and before the top one, the order in which
    // things are stacked.
    const gCRect local = MovedRect(rect, -m_rRect.left, -m_rRect.top);
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
        m_aChildren[i]->EffectParentMoved(moved, local);
    for (int i = 0; i < 4; ++i)
        if (m_apEffectsO[i])
            if (const int rc = m_apEffectsO[i]->EffectParentMoved(moved, rect))
                return rc;
    return kErrNone;
}

// The search begins with this widget's own slots, lowest group and index first, and only then
// climbs. Null means that no widget up to the root has such an effect.
CWidgetEffectBase* CWidget::FindFirstParentEffect(uint32_t typeID)
{
    for (CWidgetEffectBase** slots : {m_apEffectsU, m_apEffectsB, m_apEffectsO})
        for (int i = 0; i < 4; ++i)
            if (slots[i] && slots[i]->TypeID() == typeID)
                return slots[i];
    return m_pParent ? m_pParent->FindFirstParentEffect(typeID) : nullptr;
}

// --- Drawing ---

int CWidget::RenderEffectsU(const gCRect& rect, CImage* image, uint32_t opacity)
{
    return RenderEffectsOneArray(m_apEffectsU, rect, image, opacity);
}

int CWidget::RenderEffectsB(const gCRect& rect, CImage* image, uint32_t opacity)
{
    return RenderEffectsOneArray(m_apEffectsB, rect, image, opacity);
}

int CWidget::RenderEffectsO(const gCRect& rect, CImage* image, uint32_t opacity)
{
    return RenderEffectsOneArray(m_apEffectsO, rect, image, opacity);
}

namespace {

// An effect's own opacity, held to 0..255.
uint32_t OwnOpacity(const CWidgetEffectBase* effect)
{
    return uint32_t(std::clamp(effect->Opacity(), 0, 255));
}

} // namespace

// Each effect draws the part of rect inside its area, less its exclusions.
int CWidget::RenderEffectsOneArray(CWidgetEffectBase* const* effects, const gCRect& rect, CImage* image,
                                   uint32_t opacity)
{
    for (int i = 0; i < 4; ++i) {
        CWidgetEffectBase* effect = effects[i];
        if (!effect)
            continue;
        // Rect and the effect's area are both in widget coordinates here; an effect that does not
        // touch rect is skipped.
        const gCRect part = IntersectRects(rect, effect->Area());
        if (IsEmptyArea(part))
            continue;
        CRegion region(part);
        if (const int rc = region.Subtract(effect->Exclusion()))
            return rc;
        gCArray<gCRect> pieces;
        if (const int rc = region.GetRects(pieces))
            return rc;
        // Exclusions can split the part, so one effect may be called several times in a pass. Its
        // opacity is combined with the caller's for each piece, and the first failure ends the
        // whole group.
        for (int p = 0; p < pieces.GetSize(); ++p)
            if (const int rc = effect->RenderEffect(pieces[p], image, ScaleOpacity(OwnOpacity(effect), opacity)))
                return rc;
    }
    return kErrNone;
}

int CWidget::NotifyPreRenderEffects(CWidgetEffectBase* const* effects, const gCRect& rect, CImage* image,
                                    uint32_t opacity)
{
    for (int i = 0; i < 4; ++i) {
        CWidgetEffectBase* effect = effects[i];
        if (!effect)
            continue;
        // Clipped to the area as in drawing, but exclusions are not taken out, so an effect gets
        // at most one notice per call, covering its whole part.
        const gCRect part = IntersectRects(rect, effect->Area());
        if (!IsEmptyArea(part))
            if (const int rc = effect->PreRenderNotification(part, image, ScaleOpacity(OwnOpacity(effect), opacity)))
                return rc;
    }
    return kErrNone;
}
