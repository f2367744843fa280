#pragma once
#include "framework/CAppBase.h"

// The platform layer of the application object: start-up, the event pump,
// button, key and cursor state and quitting, on the desktop of this machine.
class CAppMac : public CAppBase {
public:
    CAppMac() = default;

    void Hide() override {}
    void Show() override {}
    int LButtonDown() const override { return 0; }
    int RButtonDown() const override { return 0; }
    int MButtonDown() const override { return 0; }
    int LButtonStillDown() const override { return 0; }
    int RButtonStillDown() const override { return 0; }
    int MButtonStillDown() const override { return 0; }
    int AnyButtonDown() const override { return 0; }
    int AnyButtonStillDown() const override { return 0; }
    int ButtonDownsInQueue() const override { return 0; }
    int IsKeyDown(uint32_t) const override { return 0; }
    int IsShiftKeyDown() const override { return 0; }
    int IsCtrlKeyDown() const override { return 0; }
    int IsAltKeyDown() const override { return 0; }
    int IsMenuKeyDown() const override { return 0; }
    gCPoint CursorLoc() const override { return gCPoint{}; }
    void HideSystemCursor() override { ++m_nSystemCursorHides; }
    void ShowSystemCursor() override;
    int PumpMessage() override;
    int AppHeartbeat() override;
    void DoSystemQuit() override;
    int Run() override { m_fTimerOn = 0; return 0; }
    int CalculateProcessorCount() override;

    // The start-up sequence: resources, services, then Initialize.
    int MacMain(gCString commandLine);

    int TimerOn() const { return m_fTimerOn; }
    void SetTimerOn(int on) { m_fTimerOn = on; }
    int InTick() const { return m_fInTick; }
    void SetInTick(int inTick) { m_fInTick = inTick; }

protected:
    int32_t m_fCommandKey = 0;
    int32_t m_fMBarHidden = 0;
    int32_t m_fMBarWasHidden = 0;
    int32_t m_fTimerOn = 0;
    int32_t m_fInTick = 0;
};

// The class an application derives from.
class CApp : public CAppMac {
public:
    void AppClosing() override {}
};
