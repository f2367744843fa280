#pragma once
#include "window/Screenshot.h"
#include "window/WindowSession.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Watches a box of the screen from its own thread, from the moment it is
// made, for what may show only for a moment while the case goes on with
// other steps (a transfer's ring over the few tenths of a second its file
// takes): keeps the first shot for which the test holds.
class ScreenWatch {
public:
    ScreenWatch(const WindowSession& session, const ScreenBox& box, std::function<bool(const Screenshot&)> shows);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // The first shot that showed it, once one has.
    std::optional<Screenshot> Seen() const;

private:
    void Watch(const WindowSession& session, const ScreenBox& box);

    std::function<bool(const Screenshot&)> m_Shows;
    mutable std::mutex m_Lock;
    std::optional<Screenshot> m_Seen;
    std::atomic<bool> m_fStop{false};
    std::thread m_Thread;
};
