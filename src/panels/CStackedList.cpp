/*
 * Keeps a scrolled column of widget blocks for a pane. Build makes the clip, list and bar; the
 * owner then adds blocks with Add and calls Stack to place them. To rebuild, it calls Retire,
 * which parks the old blocks and their controls, and later FreeRetired, once none of those
 * controls can still be running.
 */
#include "panels/CStackedList.h"
#include "base/ErrorCodes.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5Pane.h"
#include "ui/UIUnits.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

constexpr float kBarWidth = 10;

bool Inside(const CWidget* widget, const CWidget* ancestor)
{
    for (const CWidget* w = widget; w; w = w->Parent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

// The explicit call fixes the order: left to the members' own destruction, the blocks, declared
// last, would go before the controls bound to them.
CStackedList::~CStackedList()
{
    FreeRetired();
}

int CStackedList::Build(CPV5Pane& pane, CWidget* content, uint32_t barID, uint32_t clipID, uint32_t listID,
                        int32_t barControl, float top)
{
    if (!content)
        return kErrCreateObject;
    const float width = float(UIUnits::Width(content)), height = float(UIUnits::Height(content)) - top;
    CWidget* bar = PlaceWidget<CWidget>(content, barID, width - kBarWidth, top, kBarWidth, height);
    m_pClip = PlaceWidget<CWidget>(content, clipID, 0, top, width - kBarWidth, height);
    m_pList = m_pClip ? PlaceWidget<CWidget>(m_pClip, listID, 0, 0, width - kBarWidth, 0) : nullptr;
    if (!bar || !m_pList)
        return kErrCreateObject;
    // Both follow the content's height as the pane is resized.
    bar->Positioner().m_fHeightLess = m_pClip->Positioner().m_fHeightLess = 1;
    // With m_fHeightLess set, the height is an amount to subtract: a top of 40 in a content 300
    // high leaves 260.
    bar->Positioner().m_rHeight = m_pClip->Positioner().m_rHeight = top;
    bar->Positioner().m_fXFromRight = bar->Positioner().m_fXPlacesRight = 1;
    bar->Positioner().m_rX = 0;
    for (CWidget* widget : {bar, m_pClip, m_pList})
        widget->RecalcSizePosition(0);
    m_pBar = pane.AddScroller(bar, barControl, m_pClip, m_pList, 0);
    return m_pBar ? int(kErrNone) : int(kErrCreateObject);
}

int CStackedList::Width() const
{
    return m_pList ? UIUnits::Width(m_pList) : 0;
}

void CStackedList::Retire(Controls& controls)
{
    // Must come before the blocks are detached: Inside climbs the parents up to the list, and a
    // removed block no longer leads there.
    for (auto it = controls.begin(); it != controls.end();) {
        if ((*it)->Widget() && Inside((*it)->Widget(), m_pList)) {
            m_aRetiredControls.push_back(std::move(*it));
            it = controls.erase(it);
        } else {
            ++it;
        }
    }
    while (m_pList && m_pList->ChildCount() > 0) {
        CWidget* block = m_pList->Child(m_pList->ChildCount() - 1);
        (void)block->SetVisibility(0, 0);
        (void)m_pList->RemoveChildNoDelete(block, 0);
        // The list gave the block up without deleting it, so this vector is now its owner.
        m_aRetiredBlocks.emplace_back(block);
    }
    m_aBlocks.clear();
}

void CStackedList::FreeRetired()
{
    // The controls first: they let go of their widgets.
    m_aRetiredControls.clear();
    m_aRetiredBlocks.clear();
}

void CStackedList::Stack(int redraw)
{
    if (!m_pList)
        return;
    int y = 0;
    for (CWidget* block : m_aBlocks) {
        (void)block->SetPosition(0, y, 0);
        y = block->Rect().bottom + kBlockGap;
    }
    (void)m_pList->SetHeight(std::max(y - 1, 0), 0);
    if (m_pBar)
        m_pBar->ContentSizeChanged(0);
    if (redraw && m_pClip)
        m_pClip->InvalidateTotal(1);
}

void CStackedList::EnsureVisible(CWidget* item, int redraw)
{
    if (m_pBar)
        (void)m_pBar->EnsureItemVisible(item, redraw);
}
