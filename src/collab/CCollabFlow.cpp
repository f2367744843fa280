/*
 * Sets the pace of a reliable transfer and keeps track of what to acknowledge. The free functions
 * compute the next timeout, delay or window from their arguments alone, while CFlowDelay keeps one
 * delay for the whole process behind a mutex. CAckLedger collects arrivals through Accrue until
 * Take turns them into datagrams; it takes no lock of its own, so calls on one ledger must not
 * overlap.
 */
#include "collab/CCollabFlow.h"
#include "base/CTimer.h"
#include "collab/CCollabDatagram.h"
#include <algorithm>

namespace CCollabFlow {

// Draws the timeout towards the range of 3 to 10 samples, quickly upwards and slowly downwards.
// Before the clamp, 100000 with a sample of 50000 goes halfway to 150000, giving 125000; 1000000
// with a sample of 20000 loses 1/32 of its excess over 200000, giving 975000.
uint32_t AdjustPacketTimeout(uint32_t timeout, uint32_t sample)
{
    const uint64_t three = 3ull * sample, ten = 10ull * sample;
    uint64_t t = timeout;
    if (three > t)
        t += (three - t) / 2;
    else if (t > ten)
        t -= (t - ten) / 32;
    return uint32_t(std::clamp<uint64_t>(t, kMinTimeout, kMaxTimeout));
}

uint32_t FlowDelayAfterLoss(uint32_t delay)
{
    if (delay == 0)
        return 10;
    // Grows by an eighth but by at least 2, as an eighth of a small delay rounds to little or
    // nothing: 10 becomes 12 and 100 becomes 112.
    return std::min(kMaxFlowDelay, std::max(delay + 2, uint32_t(uint64_t(delay) * 36 / 32)));
}

uint32_t NextWindow(uint32_t window, uint32_t losses, uint32_t acked, uint32_t elapsedMs, bool full,
                    uint32_t sample, bool& newPeriod)
{
    newPeriod = false;
    if (losses >= 3) {
        newPeriod = true;
        return std::max(kMinWindow, uint32_t(uint64_t(window) * 3 / 4));
    }
    if (elapsedMs < 21 || !full || acked == 0)
        return window;
    newPeriod = true;
    const uint64_t rate = uint64_t(acked) * 1000 / elapsedMs;
    // The packets acknowledged during one sample's time: 100 in 50 ms are 2000 a second, and a
    // sample of 40000 microseconds makes that 80.
    const uint64_t target = std::min<uint64_t>(kMaxWindow, rate * sample / 1000000);
    if (window > target)
        return window;
    // Moves an eighth of the way: window 40 and target 80 give 45. Division rounds down, so the
    // window grows only when the target is at least 8 above it.
    return uint32_t(std::min<uint64_t>(kMaxWindow, (target + 7ull * window) / 8));
}

namespace {

std::mutex s_mtxFlow;
uint32_t s_nDelay = kStartFlowDelay;
uint32_t s_nConsecutive = 0;
uint64_t s_nLastRaise = 0;

} // namespace

uint32_t CFlowDelay::Get()
{
    std::lock_guard lock(s_mtxFlow);
    return s_nDelay;
}

void CFlowDelay::Set(uint32_t delay)
{
    std::lock_guard lock(s_mtxFlow);
    s_nDelay = delay;
    s_nConsecutive = 0;
    s_nLastRaise = 0;
}

void CFlowDelay::Adjust(int64_t value)
{
    std::lock_guard lock(s_mtxFlow);
    // The value -1 reports a loss; other values are measurements, of which half is compared with
    // the delay.
    if (value == -1) {
        s_nConsecutive = 0;
        const uint64_t now = CTimer::MicroSeconds();
        // One raise per delay's length, so that a burst of losses counts once.
        if (s_nLastRaise == 0 || now - s_nLastRaise >= s_nDelay) {
            s_nDelay = FlowDelayAfterLoss(s_nDelay);
            s_nLastRaise = now;
        }
        return;
    }
    ++s_nConsecutive;
    // A half at or below the delay replaces it at once: 400 turns 320 into 200. A larger half
    // lowers it by 1/32, and only once three reports have been counted since the last loss or such
    // step: 320 becomes 310.
    if (value / 2 <= int64_t(s_nDelay)) {
        s_nDelay = uint32_t(std::max<int64_t>(0, value / 2));
    } else if (s_nConsecutive >= 3) {
        s_nConsecutive = 0;
        s_nDelay = uint32_t(uint64_t(s_nDelay) * 31 / 32);
    }
}

bool CAckLedger::Accrue(uint32_t number)
{
    // Set for repeats too, so that a sender who missed the acknowledgement gets another.
    m_fPending = true;
    if (number <= m_nCumulative)
        return false;
    // A copy of a packet above the cumulative number: its acknowledgement was lost.
    if (!m_aAbove.insert(number).second) {
        m_aPackets.insert(number);
        return false;
    }
    m_aPackets.insert(number);
    while (!m_aAbove.empty() && *m_aAbove.begin() == m_nCumulative + 1) {
        m_nCumulative = *m_aAbove.begin();
        m_aAbove.erase(m_aAbove.begin());
    }
    // Numbers the cumulative one now covers need no entry. With cumulative 4, packet 6 is listed;
    // when 5 arrives the number moves to 6 and both entries go.
    m_aPackets.erase(m_aPackets.begin(), m_aPackets.upper_bound(m_nCumulative));
    return true;
}

std::vector<std::vector<uint8_t>> CAckLedger::Take()
{
    using namespace CCollabDatagram;
    std::vector<std::vector<uint8_t>> datagrams = Acks(m_nCumulative, kAckPackets, {m_aPackets.begin(), m_aPackets.end()});
    for (auto [set, kind] : {std::pair{&m_aComplete, kAckComplete}, std::pair{&m_aStopped, kAckStopped}})
        if (!set->empty())
            for (auto& datagram : Acks(m_nCumulative, kind, {set->begin(), set->end()}))
                datagrams.push_back(std::move(datagram));
    // m_aAbove is kept, so Accrue still recognises repeats of packets already acknowledged.
    m_aPackets.clear();
    m_aComplete.clear();
    m_aStopped.clear();
    m_fPending = false;
    return datagrams;
}

} // namespace CCollabFlow
