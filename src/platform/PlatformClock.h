#pragma once
#include <cstdint>

// The one source of time for the whole program: monotonic microseconds for
// intervals and wall-clock seconds for dates. Tests install their own clock
// so that timing rules are checked without sleeping.
class PlatformClock {
public:
    virtual ~PlatformClock() = default;
    virtual int64_t MonotonicMicros() const = 0;
    virtual double WallSeconds() const = 0;

    static PlatformClock& Get();
    // Installs a replacement clock (null restores the system clock); the caller keeps ownership.
    static void Install(PlatformClock* clock);
};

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
