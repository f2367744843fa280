#pragma once
#include <chrono>
#include <functional>
#include <thread>

// Runs step until done answers true, for at most a minute of short passes:
// the network's answers arrive between the passes.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        step();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
