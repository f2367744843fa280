#pragma once
#include "base/CTimeStep.h"
#include "base/CTimer.h"
#include "ui/CPV3Control.h"
#include <memory>

// A bare widget as a button (a list row, a thumbnail, an icon, a title
// bar's drag area): its own opacity fades up while the pointer rests on it
// (when it is 254 or less in the resources), and it can tell a double click
// (a second press within 500 milliseconds of the first, as the desktop saw
// them) from a single one, which it then reports only once the double-click
// time has passed.
class CPV5BorderlessButton : public CPV3Control {
public:
    static constexpr uint32_t kDoubleClickMs = 500;

    CPV5BorderlessButton();
    ~CPV5BorderlessButton() override;

    int LocalSetup(int64_t data) override;
    int ResetAnimations() override;
    int LockState(int lock, int apply, int redraw) override;
    int UnlockState() override;
    int SetActive(int active, int apply, int redraw) override;
    int Active() override;
    int LocalUpdateControlForLightingStyle(int style) override;

    int ClickPending() const { return m_fClickPending; }
    CTimeStep* Fade() const { return m_pFade.get(); }

    // Owners set these directly after construction or set-up.
    float m_rRestOpacity = 255.0f;
    float m_rRolloverOpacity = 240.0f;
    float m_rStepTime = 1.0f;
    int32_t m_fRollover = 1;
    int32_t m_fDoubleClick = 0;
    int32_t m_nLabelID = -1;

    static int PressLeft(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PressRight(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int Heart(void* user, CWidget* widget);

private:
    int HandlePress(gCPoint point);
    int HandleDoubleClickPress(gCPoint point);
    // The press, made at the desktop's time given, told as a click or a double click.
    int JudgePress(uint32_t pressed);
    int DoHeartbeat();
    // The fade heads for the target from where it stands, when it does not yet.
    bool FadeTowards(float target);

    std::unique_ptr<CTimeStep> m_pFade;
    std::unique_ptr<CTimer> m_pClickTimer;
    int32_t m_fClickPending = 0;
    // A press is being handed to the owner, who may pump the heartbeat.
    int32_t m_fAnnouncing = 0;
    gCPoint m_ptClick{0, 0};
    // The desktop's time of the waiting click's press.
    uint32_t m_nPressTime = 0;
};
