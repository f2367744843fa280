#pragma once
#include "base/CTimeStep.h"
#include "base/gCArray.h"
#include <cstdint>

// Plays a list of moves one after another, each as a CTimeStep that takes
// the event's duration in steps of the event's length.
class CComplexTimeStep : public gCBaseObject {
public:
    struct CEvent {
        uint32_t nID = 0;
        float rFrom = 0.0f;
        float rTo = 0.0f;
        uint32_t nDuration = 0;  // milliseconds
        uint32_t nMsPerStep = 0;
    };

    CComplexTimeStep();

    // Appends an event; kErrOutOfMemory when memory runs out.
    int AddEvent(uint32_t nID, float rFrom, float rTo, uint32_t nDuration, uint32_t nMsPerStep);
    void RemoveEvent(int nIndex);
    // Removes the first event with the id; nothing when there is none.
    void RemoveEventByID(uint32_t nID);
    void RemoveAll();

    // Plays from the first event (active only when there is one).
    void Start();
    // Skips to the last event, so the next GetEvent hands out its end value and then finishes.
    void End();
    void Abort() { m_fActive = 0; }

    // 0 when a new value is handed out, 2 when there is none.
    int GetEvent(uint32_t& nID, float& rValue);

    int IsActive() const { return m_fActive; }
    int EventCount() const { return m_aEvents.GetSize(); }
    CTimeStep& Step() { return m_Step; }

private:
    int BeginEvent(int nIndex, uint32_t& nID, float& rValue);
    void Rewind(int nIndex, float rLast);

    gCArray<CEvent> m_aEvents;
    int32_t m_fActive = 0;
    int32_t m_nIndex = -1;
    float m_rLast = 0.0f;
    CTimeStep m_Step;
};
