#pragma once

namespace platform {

// Marks of the program's start, for measuring how long it takes to show
// its first painting. With PICTOVA_STARTUP_TRACE set in the environment
// each stage prints one line to stderr the first time it is reached:
//   pictova-startup <stage> <CLOCK_MONOTONIC microseconds> <page faults>
// where the page faults are the process's first touches of memory so far.
// Without it every mark costs one test of a flag.
void TraceStartup(const char* stage);

// The painting is about to be shown: the next frame a window presents
// carries it.
void TraceStartupShowingPainting();

// A window handed a frame to the desktop (the backend's present) or put
// it on screen (the desktop's draw). The first of each after the painting
// began to be shown are the stages "painting-presented" and "painting-frame".
void TraceStartupPresented();
void TraceStartupDrawn();

} // namespace platform
