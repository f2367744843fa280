#pragma once
// How much slower the machine answers now than a quiet one: the factor by
// which a window case stretches its limits, so that a case waits as long
// as the busy machine needs and no case depends on its speed.
//
// It is the larger of two readings, each at least 1: a fixed piece of work
// timed in this process (which waits behind every other busy process), and
// the time the program under test took to show its first painting. Both are
// taken again at every start of the program.
#include <chrono>

class MachinePace {
public:
    // The factor now (1 on a quiet machine).
    static double Factor();
    // The limit stretched by the factor.
    static std::chrono::milliseconds Stretch(std::chrono::milliseconds limit);
    // Times the fixed work again.
    static void Measure();
    // Tells how long the program took to show its first painting.
    static void ProgramStarted(std::chrono::milliseconds took);
};
