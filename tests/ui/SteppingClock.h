#pragma once
#include "platform/PlatformClock.h"

// A clock that moves on by a millisecond each time it is read, so that a
// loop waiting for time ends without the test sleeping.
class SteppingClock : public platform::PlatformClock {
public:
    int64_t MonotonicMicros() const override { return m_nMicros += 1000; }
    double WallSeconds() const override { return double(m_nMicros) / 1e6; }
    mutable int64_t m_nMicros = 0;
};
