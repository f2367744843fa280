/*
 * Shows a text beside the pointer and takes it away once the pointer leaves. PrepareForShow hands
 * the text to SetTipText, which sizes the pane, records the pointer as anchor and arms the tip.
 * From then on the root's heartbeat compares the pointer with that anchor and hides the tip when
 * it has strayed, and HideAnimationComplete tells the current UI manager that the tip is gone.
 */
#include "ui/CPV3ToolTip.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/DesktopRects.h"
#include "text/CTxWidget.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include <algorithm>
#include <cstdlib>

namespace {

gCPoint Pointer()
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->CursorLoc() : gCPoint{0, 0};
}

} // namespace

CPV3ToolTip::CPV3ToolTip()
{
    m_nPanelID = kPanelID;
    m_fFramed = 0;
    m_fHasTitlebar = 0;
    m_fCloseButton = 0;
    m_fTitlebarDrag = 0;
    m_fShadow = 0;
    m_fAnimate = 0;
    m_fDefaultPosition = 1;
    // The pane outlives a hide and is used again, so SetTipText has to set the anchor and the
    // armed flag anew for each text.
    m_fDestroyOnHide = 0;
    m_fCanDock = 0;
}

int CPV3ToolTip::LocalSetup(int64_t)
{
    m_pTipBackground = m_pContent ? m_pContent->FindByID(kBackgroundID) : nullptr;
    m_pText = m_pContent ? dynamic_cast<CTxWidget*>(m_pContent->FindByID(kTextID)) : nullptr;
    if (!m_pTipBackground || !m_pText)
        return kErrCreateObject;
    // The tip has no frame: its root is opaque all the same.
    m_pRoot->SetOpacity(255, 0);
    m_pRoot->DisableEvent(CWidget::kEventMouseGesture);
    m_pRoot->SetButtonDownL(nullptr, nullptr);
    // This heartbeat stands in for the pane's usual one, which is why ControlHeart calls RootHeart
    // first.
    m_pRoot->SetHeartbeat(&ControlHeart, this);
    PassPointerThrough();
    return kErrNone;
}

void CPV3ToolTip::PassPointerThrough()
{
    if (m_pPaletteWindow)
        m_pPaletteWindow->SetPassThroughMouse(1);
}

int CPV3ToolTip::SetTipText(const gCString& text, int redraw, int reposition)
{
    if (!m_pText)
        return kErrNone;
    m_pText->SetText(text, 1, 0);
    const int width = m_pText->UIWidth();
    SetContentSize(width + kTextMargin, -1, 0, 0);
    LayoutPanelContents(0, 1);
    m_ptAnchor = Pointer();
    gCRect screen;
    gDesktopRectForPoint(screen, m_ptAnchor, 0);
    if (reposition && m_pPaletteWindow) {
        // Only the right and bottom edges are checked. With a screen ending at 1920, the pointer
        // at x 1850 and a text 100 wide, right is 1990, overRight is 70 and the tip moves to x
        // 1780.
        const int right = m_ptAnchor.x + kTextMargin + width, bottom = m_ptAnchor.y + kTextMargin;
        const int overRight = std::max(0, right - screen.right), overBottom = std::max(0, bottom - screen.bottom);
        m_pPaletteWindow->SetPosition(m_ptAnchor.x - overRight, m_ptAnchor.y - overBottom, 0);
    }
    if (redraw && m_pContent)
        m_pContent->InvalidateTotal(1);
    // Armed last, when the anchor is already fresh; an old anchor could hide the tip at the next
    // heartbeat.
    m_fArmed = 1;
    return kErrNone;
}

int CPV3ToolTip::PrepareForShow(int, int, int64_t value)
{
    PassPointerThrough();
    const auto* text = reinterpret_cast<const gCString*>(intptr_t(value));
    if (!text)
        return kErrHandled;
    return SetTipText(*text, 0, 1);
}

int CPV3ToolTip::DoPostShowOperations()
{
    m_pRoot->DisableEvent(CWidget::kEventMouseGesture);
    if (CBackdrop* backdrop = m_pRoot->Backdrop())
        backdrop->DisableEvent(CWidget::kEventMouseGesture);
    return kErrNone;
}

int CPV3ToolTip::HideAnimationComplete()
{
    // Covers hides that did not come from WatchPointer, which would leave the tip armed.
    m_fArmed = 0;
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->TooltipGone();
    return kErrNone;
}

int CPV3ToolTip::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    positioner->m_fCentre = 0;
    positioner->m_nX = -5;
    positioner->m_nY = 15;
    positioner->m_nArea = CPV5PanePositioner::kAreaCursor;
    positioner->m_nAlign = 6;
    return kErrHandled;
}

int CPV3ToolTip::ControlHeart(void* user, CWidget* widget)
{
    RootHeart(user, widget);
    return static_cast<CPV3ToolTip*>(user)->WatchPointer();
}

int CPV3ToolTip::WatchPointer()
{
    if (!m_fArmed)
        return kErrNone;
    const gCPoint at = Pointer();
    // Each axis is tested by itself: a move of 4 across and 4 down keeps the tip, 5 across alone
    // hides it.
    if (std::abs(at.x - m_ptAnchor.x) >= kMoveLimit || std::abs(at.y - m_ptAnchor.y) >= kMoveLimit) {
        // Disarmed before the hide, so later heartbeats do not ask for it again.
        m_fArmed = 0;
        Hide(0, 1, 0);
    }
    return kErrNone;
}
