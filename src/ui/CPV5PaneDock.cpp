// Where a pane stands: the default place of a floating pane and keeping it
// on its screen, whether it may dock, and folding a pane without a window of
// its own to its title bar and back.
#include "ui/CPV5Pane.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "framework/DesktopRects.h"
#include "ui/CPV3Control.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// The expander's icon: frame 1 while the pane is open, 0 while it is folded.
void ShowExpanderFrame(CWidget* titlebar, int open)
{
    if (auto* icon = titlebar ? dynamic_cast<CMaskWidget*>(titlebar->FindByID(CPV5Pane::kTrayExpanderID)) : nullptr)
        icon->SetImage(open, 0, 0);
}

} // namespace

int CPV5Pane::PanelCanDock()
{
    const int local = LocalPanelCanDock();
    if (local != kErrHandled)
        return local == kErrNone ? 1 : 0;
    return m_fCanDock && !m_fModal && !m_fSoftModal ? 1 : 0;
}

// Centred on the main window, or (m_fDefaultAtCursor) on the pointer.
int CPV5Pane::GetDefaultPositionForPane(gCPoint& at)
{
    if (!m_pRoot)
        return kErrInvalidObject;
    gCPoint centre;
    if (m_fDefaultAtCursor && CAppBase::m_pApp) {
        centre = CAppBase::m_pApp->CursorLoc();
    } else if (CWindowBase* main = CWindowBase::AppWindow()) {
        const gCRect area = main->ClientArea();
        centre = gCPoint{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    } else {
        return kErrInvalidObject;
    }
    at = gCPoint{centre.x - m_pRoot->UIWidth() / 2, centre.y - m_pRoot->UIHeight() / 2};
    return kErrNone;
}

// A floating pane partly off its screen comes back onto it, its top left
// first.
int CPV5Pane::ClampToWindow(int redraw)
{
    if (!m_pPaletteWindow)
        return kErrNone;
    const gCRect area = m_pPaletteWindow->ClientArea();
    gCRect screen;
    gDesktopRectForPoint(screen, gCPoint{area.left, area.top}, 0);
    if (screen.right <= screen.left || screen.bottom <= screen.top)
        return kErrNone;
    const int width = area.right - area.left, height = area.bottom - area.top;
    const int x = std::max(std::min(area.left, screen.right - width), screen.left);
    const int y = std::max(std::min(area.top, screen.bottom - height), screen.top);
    if (x != area.left || y != area.top)
        m_pPaletteWindow->SetPosition(x, y, redraw);
    return kErrNone;
}

int CPV5Pane::AddTrayExpander()
{
    if (m_pPaletteWindow || !m_pTitlebar)
        return kErrHandled;
    if (GetControl(kTrayExpanderID))
        return kErrNone;
    if (!AddButtonToRootControlArea(kAreaTitlebar, kTrayExpanderID, 0, 1, 0, 0))
        return kErrCreateObject;
    ShowExpanderFrame(m_pTitlebar, m_fTrayCollapsed ? 0 : 1);
    return kErrNone;
}

// Folded, the root is as high as its title bar and the rest is hidden.
int CPV5Pane::ToggleDockTrayExpandedState(CPV3Control*)
{
    if (m_pPaletteWindow || !m_pTitlebar || !m_pRoot)
        return kErrHandled;
    m_fTrayCollapsed = m_fTrayCollapsed ? 0 : 1;
    m_pRoot->InvalidateTotal(0);
    const int shown = m_fTrayCollapsed ? 0 : 1;
    for (CWidget* part : {m_pContent, m_pOKCancelArea, m_pResizer})
        if (part)
            part->SetVisibility(shown, 0);
    if (m_fTrayCollapsed)
        m_pRoot->SetHeight(m_pTitlebar->UIHeight(), 0);
    else
        LayoutPanelContents(0, 0);
    ShowExpanderFrame(m_pTitlebar, shown);
    LocalToggleDockTrayExpandedState(m_fTrayCollapsed);
    m_pRoot->InvalidateTotal(1);
    return kErrNone;
}
