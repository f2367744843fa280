#pragma once
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

// The arithmetic of a link's flow: the packet time-out that follows the
// round-trip time, the window of datagrams in flight and the process-wide
// flow delay that paces every link. Pure functions, so their tables can be
// checked without a link.
namespace CCollabFlow {

constexpr uint32_t kMinTimeout = 350000, kMaxTimeout = 5000000, kStartTimeout = 1000000; // µs
constexpr uint32_t kMinWindow = 100, kMaxWindow = 10000;
constexpr uint32_t kStartFlowDelay = 1000, kMaxFlowDelay = 15000; // µs per 1500 bytes

// The packet time-out t after a round-trip sample s: it rises halfway
// toward 3s, or falls by 1/32 of its excess over 10s, held in range.
uint32_t AdjustPacketTimeout(uint32_t timeout, uint32_t sample);
// The flow delay after a loss.
uint32_t FlowDelayAfterLoss(uint32_t delay);
// The window at the end of a measuring period of `elapsedMs` with `losses`
// and `acked` datagrams acknowledged, the window full or not, and the
// round-trip sample in µs; `newPeriod` tells whether a new period starts.
uint32_t NextWindow(uint32_t window, uint32_t losses, uint32_t acked, uint32_t elapsedMs, bool full,
                    uint32_t sample, bool& newPeriod);
// The smoothed round-trip time after a sample (0: none yet).
inline uint32_t Smooth(uint32_t smoothed, uint32_t sample)
{
    return smoothed == 0 ? sample : uint32_t((9ull * smoothed + sample) / 10);
}

// The process-wide flow delay, shared by all links.
class CFlowDelay {
public:
    static uint32_t Get();
    static void Set(uint32_t delay);
    // A loss (-1), or the smoothed round-trip time in µs.
    static void Adjust(int64_t value);
};

// What a receiving side owes its peer: the cumulative packet number (every
// packet up to it arrived), the packets above it to acknowledge, and the
// transfers to announce complete or stopped. Not locked: the send thread's
// acknowledgement mutex guards it.
class CAckLedger {
public:
    // A data datagram of that number arrived: false when it had before.
    bool Accrue(uint32_t number);
    void Complete(uint32_t id) { m_aComplete.insert(id), m_fPending = true; }
    void Stopped(uint32_t id) { m_aStopped.insert(id), m_fPending = true; }
    bool Pending() const { return m_fPending; }
    uint32_t Cumulative() const { return m_nCumulative; }
    // The acknowledgement datagrams owed, in order (packets, complete,
    // stopped); the sets are emptied and nothing is pending afterwards.
    std::vector<std::vector<uint8_t>> Take();
    void Reset() { *this = CAckLedger(); }

private:
    uint32_t m_nCumulative = 0;
    std::set<uint32_t> m_aAbove;   // arrived above the cumulative number
    std::set<uint32_t> m_aPackets; // of those, not yet acknowledged
    std::set<uint32_t> m_aComplete, m_aStopped;
    bool m_fPending = false;
};

} // namespace CCollabFlow
