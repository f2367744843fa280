/*
 * Runs panes on a headless desktop whose time moves only when a test calls Beat. Make configures a
 * pane and builds its root, the pane's overridden hooks append to its log, and the test then
 * compares that log and the last hide result with what it expects. The fixture owns both the clock
 * and the panes, so they must be released in order at the end.
 */
#pragma once
#include "UITestKit.h"
#include "platform/PlatformClock.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV5Pane.h"
#include "widgets/CPaletteWindow.h"
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A pane of the test content (4242) whose configuration the test sets and
// whose hooks log what reaches them.
class ProbePane : public CPV5Pane {
public:
    explicit ProbePane(int modal = 0)
    {
        m_nPanelID = 4242;
        m_fModal = modal;
    }
    // The configuration a derived pane sets in its constructor.
    using CPV5Pane::m_fAutoLayout;
    using CPV5Pane::m_fCanDock;
    using CPV5Pane::m_fFixedInWindow;
    using CPV5Pane::m_nPersistencyID;
    using CPV5Pane::m_fDestroyOnHide;
    using CPV5Pane::m_fHasTitlebar;
    using CPV5Pane::m_fOKCancel;
    using CPV5Pane::m_fPopupDisplay;
    using CPV5Pane::m_fResizable;
    using CPV5Pane::m_fSoftModal;
    using CPV5Pane::m_fTitlebarMenu;
    using CPV5Pane::m_nMinContentHeight;
    using CPV5Pane::m_nOKCancelAlign;
    using CPV5Pane::m_nPanelID;
    void SetPopupTarget(gCCmdTarget* target) { m_pPopupTarget = target; }
    int PrepareForShow(int, int, int64_t value) override
    {
        m_aLog.push_back("show " + std::to_string(value));
        return 0;
    }
    int DoPostHideOperations(int64_t value) override
    {
        m_aLog.push_back("post " + std::to_string(value));
        m_nResult = value;
        return 0;
    }
    int HideAnimationComplete() override
    {
        m_aLog.push_back("complete");
        return 0;
    }
    int LocalUpdatePanelForUILightingModeChange(int mode) override
    {
        m_aLog.push_back("lighting " + std::to_string(mode));
        return 0;
    }
    int LocalSliderAdjusted(CPV3Control*, float value, int final) override
    {
        // The value is cut toward zero: 2.7 with final 1 logs "slider 2 1".
        m_aLog.push_back("slider " + std::to_string(int(value)) + " " + std::to_string(final));
        return 0;
    }
    // Whole entries are compared, so "show" does not count "show 3".
    int Count(const std::string& entry) const { return int(std::count(m_aLog.begin(), m_aLog.end(), entry)); }

    std::vector<std::string> m_aLog;
    // Stays -1 until DoPostHideOperations runs, which tells a hide with result 0 from no hide.
    int64_t m_nResult = -1;
};

// Panes on the headless desktop with the panel states, the pointer and the
// clock in the test's hands.
class PaneFixture : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_pDesktop->UseClock(&m_Clock);
    }
    void TearDown() override
    {
        // Panes go first, while the desktop and the base fixture they were set up on still stand.
        m_aPanes.clear();
        m_pDesktop->UseClock(nullptr);
        UIFixture::TearDown();
    }
    // A pane configured and set up floating (null parent) or inside the
    // parent; the test keeps it.
    ProbePane& Make(int modal, CWidget* parent = nullptr, const std::function<void(ProbePane&)>& configure = {})
    {
        // Each pane has its own allocation, so references returned earlier stay valid when the
        // vector grows.
        m_aPanes.push_back(std::make_unique<ProbePane>(modal));
        ProbePane& pane = *m_aPanes.back();
        // Settings must be in place before SetupRoot runs; a change made after Make comes too late
        // for it.
        if (configure)
            configure(pane);
        EXPECT_EQ(pane.SetupRoot(nullptr, parent, 0), kErrNone);
        return pane;
    }
    CPV3PanelStateManager* States() { return CPV3PanelStateManager::Of(m_pUI.get()); }
    void Beat(int milliseconds)
    {
        // The clock takes microseconds, so 260 becomes 260000. Time jumps once and each window
        // then gets a single heartbeat, which is enough to carry a 250 millisecond fade past its
        // end.
        m_Clock.Advance(int64_t(milliseconds) * 1000);
        for (int i = 0; i < CAppBase::m_awndWindows.GetSize(); ++i)
            CAppBase::m_awndWindows[i]->Heartbeat();
    }
    static platform::HeadlessWindow* Shown(CMacWindow* window)
    {
        // The cast is unchecked and holds only for windows made on the headless desktop.
        return static_cast<platform::HeadlessWindow*>(window->PlatformWindow());
    }

    platform::ManualClock m_Clock;
    std::vector<std::unique_ptr<ProbePane>> m_aPanes;
};
