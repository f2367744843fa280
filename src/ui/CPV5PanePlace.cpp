// Placing a pane: its default place, the placement areas, a point with its
// alignment, keeping a floating pane on its screen, and the panel state
// that remembers where it stood.
#include "ui/CPV5Pane.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "framework/DesktopRects.h"
#include "ui/CPV3PanelState.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV5PanePositioner.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

using Positioner = CPV5PanePositioner;

gCPoint Cursor()
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->CursorLoc() : gCPoint{0, 0};
}

gCRect MainWindowArea()
{
    CWindowBase* main = CWindowBase::AppWindow();
    return main ? main->ClientArea() : gCRect{};
}

// The rectangle of a placement area, in desktop coordinates (empty when
// the area needs a main window there is not).
gCRect AreaRect(int area)
{
    gCRect rect;
    switch (area) {
    case Positioner::kAreaMainScreen:
        gMainDisplayRect(rect);
        break;
    case Positioner::kAreaWindowScreen:
        if (CWindowBase::AppWindow()) {
            const gCRect window = MainWindowArea();
            gDesktopRectForPoint(rect, gCPoint{(window.left + window.right) / 2, (window.top + window.bottom) / 2}, 0);
        }
        break;
    case Positioner::kAreaWindow:
        rect = MainWindowArea();
        break;
    case Positioner::kAreaCursor: {
        const gCPoint at = Cursor();
        rect = gCRect{at.x - 1, at.y - 1, at.x + 1, at.y + 1};
        break;
    }
    default:
        gVirtualDesktopRect(rect);
        break;
    }
    return rect;
}

// A scaled length in interface units, rounded: the scale need not be whole.
int ToUnits(int pixels, float scale)
{
    return scale > 0.0f ? int(std::lround(float(pixels) / scale)) : pixels;
}

} // namespace

int CPV5Pane::GetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    if (!positioner)
        return kErrBadParam;
    *positioner = CPV5PanePositioner{};
    if (LocalGetDefaultPositionForPane(positioner) == kErrHandled)
        return kErrNone;
    positioner->m_fCentre = 1;
    positioner->m_nArea = m_fDefaultAtCursor ? Positioner::kAreaCursor : Positioner::kAreaWindow;
    return kErrNone;
}

int CPV5Pane::SetPosition(const CPV5PanePositioner* positioner, int redraw)
{
    if (!positioner)
        return kErrNone;
    if (positioner->m_fCentre)
        return CenterOnArea(positioner->m_nArea, redraw);
    return SetPanelPosition(positioner->m_nX, positioner->m_nY, redraw, positioner->m_nAlign, positioner->m_nArea);
}

int CPV5Pane::CenterOnArea(int area, int redraw)
{
    if (!m_pRoot)
        return kErrNone;
    if (!m_pPaletteWindow && m_pRoot->Parent()) {
        CWidget* parent = m_pRoot->Parent();
        return SetPanelPosition((parent->UIWidth() - m_pRoot->UIWidth()) / 2,
                                (parent->UIHeight() - m_pRoot->UIHeight()) / 2, redraw, 0, Positioner::kAreaDesktop);
    }
    const gCRect rect = AreaRect(area);
    return SetPanelPosition((rect.left + rect.right) / 2 - m_pRoot->UIWidth() / 2,
                            (rect.top + rect.bottom) / 2 - m_pRoot->UIHeight() / 2, redraw, 0,
                            Positioner::kAreaDesktop);
}

int CPV5Pane::SetPanelPosition(int x, int y, int redraw, int align, int area)
{
    if (!m_pRoot)
        return kErrNone;
    if (area == Positioner::kAreaCursor) {
        const gCPoint at = Cursor();
        x += at.x - Positioner::kCursorInset;
        y += at.y - Positioner::kCursorInset;
    }
    const int width = m_pRoot->UIWidth(), height = m_pRoot->UIHeight();
    if (align & Positioner::kAlignBottom)
        y -= height;
    if (align & Positioner::kAlignRight)
        x -= width;
    if (align & Positioner::kAlignHCentre)
        x -= width / 2;
    if (align & Positioner::kAlignVCentre)
        y -= height / 2;
    if (m_pPaletteWindow) {
        if (area >= Positioner::kAreaMainScreen && area <= Positioner::kAreaWindow) {
            const gCRect rect = AreaRect(area);
            x += rect.left;
            y += rect.top;
        }
        m_pPaletteWindow->SetPosition(x, y, redraw);
    } else {
        // A pane inside the window is placed in interface units, like its size.
        m_pRoot->SetPosition(x, y, redraw);
    }
    return UpdatePanelStateData();
}

// A floating pane partly off its screen comes back onto it: the screen is
// the one under the middle of its top edge (pulled into the desktop first),
// and the pane's top left stays on it.
int CPV5Pane::ClampToWindow(int redraw)
{
    if (!m_pPaletteWindow || !m_pRoot)
        return kErrNone;
    const gCRect area = m_pPaletteWindow->ClientArea();
    const int width = area.right - area.left, height = area.bottom - area.top;
    gCRect desktop;
    gVirtualDesktopRect(desktop);
    gCPoint probe{area.left + width / 2, area.top};
    if (desktop.right > desktop.left && desktop.bottom > desktop.top)
        probe = gCPoint{std::clamp(probe.x, desktop.left, desktop.right - 1),
                        std::clamp(probe.y, desktop.top, desktop.bottom - 1)};
    gCRect screen;
    gDesktopRectForPoint(screen, probe, 0);
    if (screen.right <= screen.left || screen.bottom <= screen.top)
        return kErrNone;
    const int x = std::max(std::min(area.left, screen.right - width), screen.left);
    const int y = std::max(std::min(area.top, screen.bottom - height), screen.top);
    if (x != area.left || y != area.top)
        m_pPaletteWindow->SetPosition(x, y, redraw);
    return kErrNone;
}

// Where Show puts the pane: at its default place, or where its panel state
// remembers it.
void CPV5Pane::PlaceForShow()
{
    if (m_fPopupDisplay && !m_fDefaultPosition)
        return;
    CPV3PanelStateManager* states = PanelStates();
    CPV3PanelState* state = states && m_nPersistencyID != -1 ? states->GetStateForPanel(m_nPersistencyID, 0) : nullptr;
    if (m_fDefaultPosition || !state || state->m_fUseDefaultPosition) {
        // Panes inside a parent keep the place their layout gives them.
        if (!m_pPaletteWindow)
            return;
        CPV5PanePositioner positioner;
        if (GetDefaultPositionForPane(&positioner) == kErrNone)
            SetPosition(&positioner, 0);
        return;
    }
    if (m_pPaletteWindow)
        m_pPaletteWindow->SetPosition(state->m_nX, state->m_nY, 0);
    else
        SetPanelPosition(state->m_nX, state->m_nY, 0, 0, Positioner::kAreaDesktop);
}

// --- The panel state ---

int CPV5Pane::UpdatePanelStateData()
{
    CPV3PanelStateManager* states = PanelStates();
    if (m_fPopupDisplay || m_nPersistencyID == -1 || !states || !m_pRoot)
        return kErrNone;
    CPV3PanelState* state = states->GetStateForPanel(m_nPersistencyID, 1);
    if (!state)
        return kErrNone;
    state->m_nPaneValue = m_nPanelStateValue;
    if (!m_pDockTarget)
        state->m_fUseDefaultPosition = 0;
    state->m_fVisible = Visible();
    state->m_fInWindow = 1;
    if (m_pPaletteWindow) {
        const gCRect area = m_pPaletteWindow->ClientArea();
        state->m_nX = area.left;
        state->m_nY = area.top;
        state->m_fInWindow = 0;
    } else if (!m_pDockTarget && !m_fFixedInWindow) {
        const float scale = m_pRoot->UIScale();
        state->m_nX = ToUnits(m_pRoot->Rect().left, scale);
        state->m_nY = ToUnits(m_pRoot->Rect().top, scale);
    }
    UpdatePanelDockStateData(state);
    if (m_fResizable && m_pContent)
        state->m_nContentHeight = m_pContent->UIHeight();
    return UpdateLocalPanelState(state);
}

int CPV5Pane::UpdatePanelDockStateData(CPV3PanelState* state)
{
    CPV3PanelStateManager* states = PanelStates();
    if (m_nPersistencyID == -1)
        return kErrNone;
    if (!state)
        state = states ? states->GetStateForPanel(m_nPersistencyID, 1) : nullptr;
    if (!state)
        return kErrNone;
    if (!m_pPaletteWindow)
        state->m_fInWindow = 1;
    if (m_pDockTarget) {
        int32_t place[2] = {-2, 0};
        (void)m_pDockTarget->ProcessData(kDataTrayPlace, this, int64_t(reinterpret_cast<intptr_t>(place)), 0);
        state->m_nDockTray = place[0];
        state->m_nDockSlot = place[1];
    }
    return kErrNone;
}
