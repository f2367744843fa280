#pragma once
#include "base/CTimer.h"
#include "base/gCString.h"
#include <cstdint>

// The progress of a long operation, reported to whichever panes listen. It
// lives on the operation's stack and draws nothing: it passes the messages
// created, shown, update and ended through the application's message path
// (gCAppServices::PassProgress, which the framework turns into
// CAppBase::PassMessage, data = this reporter, size = the value). It
// announces itself as shown only 200 ms after construction, so that short
// operations do not flash a window, and sends updates at most every 50 ms.
// A non-zero reply to created or shown cancels it: every later SetPos
// returns kErrCancelled until SetSteps resets it. While it exists the platform's cursor
// is shown in place of the drawn one. Without an application object it sends
// nothing. Main thread only.
class gCProgress : public gCBaseObject {
public:
    // Kind 0 is a progress bar with the title, 1 a busy indicator with the
    // title (the receivers tell them apart), 2 a silent reporter.
    enum EKind : int32_t { kBar = 0, kBusy = 1, kSilent = 2 };

    gCProgress(int nSteps, gCString sTitle, int nKind);
    virtual ~gCProgress();
    gCProgress(const gCProgress&) = delete;
    gCProgress& operator=(const gCProgress&) = delete;

    // Sets the total and resets step and position to 0 (a cancelled reporter too).
    void SetSteps(int nSteps);
    // Adds n to the step and sets the position step / steps.
    int Advance(int n);
    // A steps value of -1 keeps the total.
    int SetPos(int nStep, int nSteps);
    // kErrCancelled when cancelled; a non-zero reply to shown or update is returned.
    int SetPos(float rPosition);

    const gCString& Title() const { return m_sTitle; }
    int Kind() const { return m_nKind; }
    int Steps() const { return m_nSteps; }
    int CurrentStep() const { return m_nStep; }
    float Position() const { return m_rPosition; } // -1 when cancelled
    uint64_t& UserData() { return m_nUser; }       // for the receivers' use

    // The value of an update: the position scaled to 0 .. 0xFFFFFF.
    static uint64_t ScaledPosition(float rPosition);

private:
    int Send(int32_t nMessage, uint64_t nValue);

    gCString m_sTitle;
    int32_t m_nKind;
    int32_t m_nSteps;
    int32_t m_nStep = 0;
    float m_rPosition = 0.0f;
    CTimer m_Timer;
    uint32_t m_nUpdateInterval = 50; // milliseconds
    uint32_t m_nShowDelay = 200;     // milliseconds
    int32_t m_fNotShown = 1;
    uint64_t m_nUser = 0;
};
