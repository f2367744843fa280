#pragma once
#include "base/CTimeTrack.h"
#include "widgets/CTransitionWidget.h"
#include <memory>

// A transition widget that stands in for a pane's root while the root
// appears or disappears: it lies on the root's backdrop over the root grown
// by a margin, runs its procedure from time 1 to 0 when showing and from 0
// to 1 when hiding, and swallows every key. Its heartbeat calls the owner
// back, which advances it; removing it (or its end) takes it off the modal
// stack and off the backdrop.
class CPaneTransition {
public:
    static constexpr int kMargin = 30;

    CPaneTransition() = default;
    ~CPaneTransition() { Remove(); }
    CPaneTransition(const CPaneTransition&) = delete;
    CPaneTransition& operator=(const CPaneTransition&) = delete;

    // Null when it cannot be made, added or attached (the root then comes or
    // goes at once); a running one is replaced.
    CTransitionWidget* Start(CWidget* root, int showing, int milliseconds, CTransitionWidget::TransitionProc proc,
                             CWidget::HeartbeatProc heart, void* user);
    // Draws the current time: true once it has arrived.
    bool Advance();
    void Remove();
    // The widget while it runs, else null.
    CTransitionWidget* Widget() const { return m_Life.expired() ? nullptr : m_pWidget; }
    int Showing() const { return m_fShowing; }

private:
    CTransitionWidget* m_pWidget = nullptr; // owned by the backdrop
    std::weak_ptr<int> m_Life;
    std::unique_ptr<CTimeTrack> m_pTrack;
    int32_t m_fShowing = 0;
};
