#pragma once
#include "base/gCBaseObject.h"
#include <cstdint>

// The stopwatch under every animation and progress report. It reads the
// platform backend's monotonic clock, so tests can drive it by hand.
// Elapsed milliseconds are the difference of the low 32 bits of the
// millisecond clock, read as unsigned, which stays right across their wrap.
class CTimer : public gCBaseObject {
public:
    CTimer() { StartTimer(); }

    // Takes the calendar seconds and the millisecond and microsecond clocks as the start.
    void StartTimer();

    // The current clock; they read no member.
    static uint64_t MilliSeconds();
    static uint64_t MicroSeconds();

    // Milliseconds since the start: (now - start) of the 32-bit millisecond stamps.
    uint32_t ElapsedMilliSeconds() const;

    int32_t StartSeconds() const { return m_nStartSeconds; }
    uint32_t StartMilliSeconds() const { return m_nStartMillis; }
    uint64_t StartMicroSeconds() const { return m_nStartMicros; }

private:
    int32_t m_nStartSeconds = 0; // calendar seconds since 2001-01-01 00:00 UTC
    uint32_t m_nStartMillis = 0; // low 32 bits of the millisecond clock
    uint64_t m_nStartMicros = 0;
};
