#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "ui/CPV5Pane.h"

// The small floating pane that shows a control's tooltip beside the
// pointer. The pointer's events pass through it to what lies below, it
// stays inside the screen that holds the pointer, and it goes once the
// pointer has moved 5 points away from where the text was set.
class CPV3ToolTip : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 128400, kBackgroundID = 128041, kTextID = 128402;
    // The room around the text, and how far the pointer may stray.
    static constexpr int kTextMargin = 40, kMoveLimit = 5;

    CPV3ToolTip();

    // The text in the tip; the content as wide as the text; the anchor at
    // the pointer; with reposition the tip's corner at the pointer, pulled
    // back left and up where it would leave the pointer's screen. 0.
    int SetTipText(const gCString& text, int redraw, int reposition);
    int Armed() const { return m_fArmed; }
    gCPoint Anchor() const { return m_ptAnchor; }
    // The tip keeps no panel state.
    int UpdatePanelStateData() override { return 0; }
    // The root's heartbeat: the tip hides once the pointer has moved away.
    static int ControlHeart(void* user, CWidget* widget);
    // Hides the armed tip once the pointer is 5 or more away from its anchor. 0.
    int WatchPointer();

protected:
    int LocalSetup(int64_t value) override;
    // The show's value is the address of the text; without one the tip does not show.
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int HideAnimationComplete() override;
    int DoPostShowOperations() override;
    // Bottom left 5 points left of and 5 above the pointer.
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;

private:
    void PassPointerThrough();

    CWidget* m_pTipBackground = nullptr;
    CTxWidget* m_pText = nullptr;
    gCPoint m_ptAnchor;
    int32_t m_fArmed = 0;
};
