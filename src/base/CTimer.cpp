#include "base/CTimer.h"
#include "platform/ChosenClock.h"

namespace {

// Calendar seconds are counted from 2001-01-01 00:00 UTC, which keeps them
// within a signed 32-bit number for decades to come.
constexpr double kReferenceDateUnixSeconds = 978307200.0;

} // namespace

void CTimer::StartTimer()
{
    m_nStartSeconds = int32_t(int64_t(platform::ChosenClock().WallSeconds() - kReferenceDateUnixSeconds));
    m_nStartMicros = MicroSeconds();
    m_nStartMillis = uint32_t(m_nStartMicros / 1000);
}

uint64_t CTimer::MicroSeconds()
{
    return uint64_t(platform::ChosenClock().MonotonicMicros());
}

uint64_t CTimer::MilliSeconds()
{
    return MicroSeconds() / 1000;
}

uint32_t CTimer::ElapsedMilliSeconds() const
{
    return uint32_t(MilliSeconds()) - m_nStartMillis;
}
