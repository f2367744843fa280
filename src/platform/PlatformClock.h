#pragma once
#include <cstdint>

namespace platform {

// The one source of time for the whole program: monotonic microseconds for
// intervals and wall-clock seconds for dates. The backend hands it out
// (PlatformBackend::Clock); tests put in their own so that timing rules are
// checked without sleeping.
class PlatformClock {
public:
    virtual ~PlatformClock() = default;
    virtual int64_t MonotonicMicros() const = 0;
    virtual double WallSeconds() const = 0;
};

// The system's clocks.
PlatformClock& SystemClock();

// A clock that only moves when told to; for tests.
class ManualClock : public PlatformClock {
public:
    int64_t MonotonicMicros() const override { return m_nMicros; }
    double WallSeconds() const override { return m_rWall; }
    void Advance(int64_t micros) { m_nMicros += micros; m_rWall += micros / 1e6; }
private:
    int64_t m_nMicros = 0;
    double m_rWall = 0;
};

} // namespace platform
