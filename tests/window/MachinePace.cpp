#include "window/MachinePace.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// The fixed work and what it takes on a quiet machine of the smallest kind
// the tests run on; the program's start, likewise.
constexpr int kWorkRounds = 4'000'000;
constexpr double kQuietWorkMs = 8.0;
// The work is timed this many times, and the middle time taken.
constexpr int kTimings = 3;
constexpr double kQuietStartMs = 1500.0;
// Beyond this a machine is not slow but stuck, and the case had better fail.
constexpr double kMostFactor = 12.0;

std::atomic<double> g_rWork{1.0};
std::atomic<double> g_rStart{1.0};

double Clamped(double factor)
{
    return std::clamp(factor, 1.0, kMostFactor);
}

// A loop the compiler cannot drop or fold: each round needs the last.
uint64_t Work()
{
    volatile uint64_t seed = 0x9E3779B97F4A7C15ull;
    uint64_t x = seed;
    for (int i = 0; i < kWorkRounds; ++i)
        x = x * 6364136223846793005ull + 1442695040888963407ull;
    return x;
}

} // namespace

double MachinePace::Factor()
{
    return std::max(g_rWork.load(), g_rStart.load());
}

std::chrono::milliseconds MachinePace::Stretch(std::chrono::milliseconds limit)
{
    return std::chrono::milliseconds(int64_t(double(limit.count()) * Factor()));
}

void MachinePace::Measure()
{
    double ms[kTimings];
    uint64_t results = 0;
    for (double& took : ms) {
        const Clock::time_point begin = Clock::now();
        results ^= Work();
        took = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    }
    // Kept, so that the work is done.
    static std::atomic<uint64_t> s_nResults;
    s_nResults = results;
    std::sort(ms, ms + kTimings);
    g_rWork = Clamped(ms[kTimings / 2] / kQuietWorkMs);
}

void MachinePace::ProgramStarted(std::chrono::milliseconds took)
{
    g_rStart = Clamped(double(took.count()) / kQuietStartMs);
    if (Factor() > 1.0)
        std::fprintf(stderr, "the machine is %.1f times slower than a quiet one: the case waits longer\n", Factor());
}
