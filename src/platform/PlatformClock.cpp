/*
 * Reads the system's monotonic and real-time clocks through one shared, stateless object.
 */
#include "platform/PlatformClock.h"
#include <ctime>

namespace platform {

namespace {

class SystemClocks : public PlatformClock {
public:
    int64_t MonotonicMicros() const override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Nanoseconds are cut down to whole microseconds: 2 s and 1500 ns give 2000001.
        return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }
    double WallSeconds() const override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return double(ts.tv_sec) + ts.tv_nsec / 1e9;
    }
};

} // namespace

PlatformClock& SystemClock() {
    static SystemClocks clock;
    return clock;
}

} // namespace platform
