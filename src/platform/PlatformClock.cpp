#include "platform/PlatformClock.h"
#include <atomic>
#include <ctime>

namespace {

class SystemClock : public PlatformClock {
public:
    int64_t MonotonicMicros() const override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }
    double WallSeconds() const override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return double(ts.tv_sec) + ts.tv_nsec / 1e9;
    }
};

SystemClock g_systemClock;
std::atomic<PlatformClock*> g_installed{nullptr};

} // namespace

PlatformClock& PlatformClock::Get() {
    PlatformClock* clock = g_installed.load(std::memory_order_acquire);
    return clock ? *clock : g_systemClock;
}

void PlatformClock::Install(PlatformClock* clock) {
    g_installed.store(clock, std::memory_order_release);
}
