/*
 * Shoots the box on a second thread, pausing 20 ms between shots, until one passes the test or the
 * destructor sets the stop flag and joins.
 */
#include "window/ScreenWatch.h"

#include <chrono>

namespace {

// Often enough for what shows a tenth of a second.
constexpr std::chrono::milliseconds kPoll{20};

} // namespace

// m_Thread is declared last, so the other members exist before Watch uses them. The session is
// held by reference and must outlive the watch.
ScreenWatch::ScreenWatch(const WindowSession& session, const ScreenBox& box,
                         std::function<bool(const Screenshot&)> shows)
    : m_Shows(std::move(shows)), m_Thread([this, &session, box] { Watch(session, box); })
{
}

ScreenWatch::~ScreenWatch()
{
    m_fStop = true;
    m_Thread.join();
}

std::optional<Screenshot> ScreenWatch::Seen() const
{
    const std::lock_guard lock(m_Lock);
    return m_Seen;
}

void ScreenWatch::Watch(const WindowSession& session, const ScreenBox& box)
{
    while (!m_fStop) {
        Screenshot shot = session.Shoot(box);
        if (!shot.Empty() && m_Shows(shot)) {
            const std::lock_guard lock(m_Lock);
            m_Seen = std::move(shot);
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
}
