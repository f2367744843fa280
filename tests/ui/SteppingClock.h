#pragma once
#include "platform/PlatformClock.h"

// A clock that moves on by a step (a millisecond unless told) each time it
// is read, so that a loop waiting for time ends without the test sleeping;
// a long step stands for a program that looks only now and then.
class SteppingClock : public platform::PlatformClock {
public:
    explicit SteppingClock(int64_t stepMicros = 1000) : m_nStep(stepMicros) {}
    int64_t MonotonicMicros() const override { return m_nMicros += m_nStep; }
    double WallSeconds() const override { return double(m_nMicros) / 1e6; }
    mutable int64_t m_nMicros = 0;

private:
    int64_t m_nStep;
};
