// A pane's scroll bars, and folding a pane without a window of its own to
// its title bar and back.
#include "ui/CPV5Pane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3ScrollBar.h"
#include "widgets/CWidget.h"
#include <new>

CPV3ScrollBar* CPV5Pane::AddScroller(CWidget* widget, int32_t id, CWidget* clip, CWidget* content)
{
    if (!widget || !clip || !content)
        return nullptr;
    CPV3ScrollBarConstruction construction;
    construction.m_pClip = clip;
    construction.m_pContent = content;
    auto bar = std::unique_ptr<CPV3ScrollBar>(new (std::nothrow) CPV3ScrollBar);
    if (!bar || bar->SetupRoot(widget, this, id, int64_t(intptr_t(&construction))) != kErrNone)
        return nullptr;
    try {
        m_aControls.push_back(std::move(bar));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return static_cast<CPV3ScrollBar*>(m_aControls.back().get());
}

int CPV5Pane::AddTrayExpander()
{
    if (m_pPaletteWindow || !m_pTitlebar)
        return kErrHandled;
    if (GetControl(kTrayExpanderID))
        return kErrNone;
    return AddButtonToRootControlArea(kAreaTitlebar, kTrayExpanderID, kTrayExpanderID, 1, 0, 0) ? int(kErrNone)
                                                                                               : int(kErrCreateObject);
}

// Folded, the root is as high as its title bar and the rest is hidden;
// unfolded, the content's size is applied again, which lays the pane out.
int CPV5Pane::ToggleDockTrayExpandedState(CPV3Control* expander)
{
    if (m_pPaletteWindow || !m_pTitlebar || !m_pRoot)
        return kErrHandled;
    m_fTrayCollapsed = m_fTrayCollapsed ? 0 : 1;
    LocalToggleDockTrayExpandedState(m_fTrayCollapsed);
    m_pRoot->InvalidateTotal(0);
    const int shown = m_fTrayCollapsed ? 0 : 1;
    for (CWidget* part : {m_pContent, m_pOKCancelArea})
        if (part)
            part->SetVisibility(shown, 0);
    if (m_fTrayCollapsed) {
        m_pRoot->Positioner().m_rHeight = float(kTitlebarHeight);
        m_pRoot->RecalcSizePosition(0);
    } else {
        SetContentSize(-1, -1, 0, 0);
    }
    if (!expander)
        expander = GetControl(kTrayExpanderID);
    if (auto* button = dynamic_cast<CPV3PushButton*>(expander))
        if (CTxWidget* caption = button->Caption()) {
            caption->SetText(AppString(uint32_t(button->CaptionID()), m_fTrayCollapsed), 1, 0);
            caption->RecalcSizePosition(0);
        }
    m_pRoot->InvalidateTotal(1);
    return kErrNone;
}
