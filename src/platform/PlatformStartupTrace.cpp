/*
 * Prints startup stages to stderr, each at most once, with the time and the page fault count. One
 * shared StartupTrace holds the stages reached and the frame state, both guarded by its mutex.
 * TraceStartup prints its stage directly, while the other three marks go through Advance, which
 * accepts them only in the order shown, presented, drawn.
 */
#include "platform/PlatformStartupTrace.h"
#include "platform/PlatformClock.h"
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <sys/resource.h>

namespace platform {

namespace {

enum class EFrameState { kWaiting, kShowingPainting, kPaintingPresented, kDone };

struct StartupTrace {
    // Read once and constant afterwards, so the marks can test it before taking the lock.
    const bool fOn = std::getenv("PICTOVA_STARTUP_TRACE") != nullptr;
    std::mutex lock;
    std::set<std::string> reached;
    EFrameState frame = EFrameState::kWaiting;
};

// Built on first use, so a mark made by a static constructor finds it.
StartupTrace& Trace() {
    static StartupTrace trace;
    return trace;
}

// The caller must hold the lock, because the set of stages changes here.
void Print(StartupTrace& trace, const char* stage) {
    if (!trace.reached.insert(stage).second)
        return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "pictova-startup %s %lld %ld\n", stage, (long long)SystemClock().MonotonicMicros(),
                 usage.ru_minflt);
    std::fflush(stderr);
}

// Moves the frame marks on from `from` to `to`, printing `stage` as it does.
void Advance(EFrameState from, EFrameState to, const char* stage) {
    StartupTrace& trace = Trace();
    if (!trace.fOn)
        return;
    std::lock_guard<std::mutex> hold(trace.lock);
    // Frames presented before the painting is shown still find kWaiting and are passed over.
    if (trace.frame != from)
        return;
    trace.frame = to;
    Print(trace, stage);
}

} // namespace

void TraceStartup(const char* stage) {
    StartupTrace& trace = Trace();
    if (!trace.fOn)
        return;
    std::lock_guard<std::mutex> hold(trace.lock);
    Print(trace, stage);
}

void TraceStartupShowingPainting() {
    Advance(EFrameState::kWaiting, EFrameState::kShowingPainting, "showing-painting");
}

void TraceStartupPresented() {
    Advance(EFrameState::kShowingPainting, EFrameState::kPaintingPresented, "painting-presented");
}

void TraceStartupDrawn() {
    Advance(EFrameState::kPaintingPresented, EFrameState::kDone, "painting-frame");
}

} // namespace platform
