#pragma once
// Two reliable transfers joined in memory by a link that loses, repeats,
// reorders and damages datagrams, for the headless tests and the transfer
// benchmark. Nothing runs on a thread of its own: the link steps both send
// threads by hand on a clock of its own, so a seed, or a rule of a test's
// own, gives the same run every time, however busy the machine is.
#include "base/ErrorCodes.h"
#include "collab/CCollabDatagram.h"
#include "collab/CCollabICETCP.h"
#include "collab/CCollabLinkPort.h"
#include "collab/CCollabManager.h"
#include "platform/PlatformBackend.h"
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

struct LossyOdds {
    double loss = 0, repeat = 0, reorder = 0, damage = 0; // each of a datagram
};

// What becomes of one datagram on the link: it arrives after the link's
// latency, is lost, arrives twice, arrives late (after those sent behind
// it), or arrives with one byte changed.
enum class EFate { kDeliver, kLose, kRepeat, kLate, kDamage };

class LossyPair;

// One side: sends into the link and keeps what arrives, in order.
class LossySide : public CCollabLinkPort {
public:
    LossySide(LossyPair& link, int index, EICEConnectionType kind)
        : m_cTransfer(kind, *this), m_rLink(link), m_nIndex(index)
    {
    }
    int NetSendChunk(const uint8_t* data, size_t length, bool) override;
    void Deliver(std::unique_ptr<CCollabIncoming> message) override { m_aArrived.push_back(std::move(message)); }
    void GaveUp() override { m_fGaveUp = true; }

    CCollabICETCP m_cTransfer;
    std::vector<std::unique_ptr<CCollabIncoming>> m_aArrived;
    bool m_fGaveUp = false;

private:
    LossyPair& m_rLink;
    const int m_nIndex;
};

// Both sides, joined and started, and the link's time.
class LossyPair {
public:
    static constexpr int64_t kLatency = 1000, kTick = 1000, kBeat = 10000; // µs
    // Decides each datagram's fate by what it is: side 0 (a) or 1 (b) sent it.
    using FateRule = std::function<EFate(int from, const CCollabDatagram::SDatagram&)>;

    LossyPair(EICEConnectionType kind, LossyOdds odds, unsigned seed, const std::string& folderA = "",
              const std::string& folderB = "")
        : a(*this, 0, kind), b(*this, 1, kind), m_Random(seed)
    {
        fnFate = [this, odds](int, const CCollabDatagram::SDatagram&) { return Chance(odds); };
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        m_Clock.Advance(1000000000);
        a.m_cTransfer.Init(1, folderA);
        b.m_cTransfer.Init(2, folderB);
        a.m_cTransfer.ICENegotiationComplete(false);
        b.m_cTransfer.ICENegotiationComplete(false);
    }
    ~LossyPair()
    {
        a.m_cTransfer.Stop();
        b.m_cTransfer.Stop();
        platform::PlatformBackend::Get().UseClock(nullptr);
    }

    // A datagram into the link.
    void Post(int from, const uint8_t* data, size_t length)
    {
        std::vector<uint8_t> bytes(data, data + length);
        CCollabDatagram::SDatagram datagram;
        const EFate fate = CCollabDatagram::Parse(bytes.data(), bytes.size(), datagram) ? fnFate(from, datagram)
                                                                                         : EFate::kDeliver;
        const int64_t due = m_Clock.MonotonicMicros() + kLatency;
        switch (fate) {
        case EFate::kLose:
            return;
        case EFate::kRepeat:
            Queue(due + kLatency, 1 - from, bytes);
            break;
        case EFate::kLate:
            Queue(due + 4 * kLatency, 1 - from, std::move(bytes));
            return;
        case EFate::kDamage:
            bytes[m_Random() % bytes.size()] ^= uint8_t(1 + m_Random() % 255);
            break;
        case EFate::kDeliver:
            break;
        }
        Queue(due, 1 - from, std::move(bytes));
    }

    // Runs the link until `done` holds (true) or `limit` µs of its time
    // passed (false): datagrams arrive when due, both sides send what they
    // may, and their heartbeats beat.
    bool RunUntil(const std::function<bool()>& done, int64_t limit = 600000000)
    {
        const int64_t end = m_Clock.MonotonicMicros() + limit;
        while (!done()) {
            if (m_Clock.MonotonicMicros() >= end)
                return false;
            Tick();
        }
        return true;
    }
    void RunFor(int64_t micros)
    {
        RunUntil([] { return false; }, micros);
    }

    LossySide a, b;
    FateRule fnFate;

private:
    struct SInFlight {
        int64_t nDue;
        uint64_t nOrder;
        int nTo;
        std::vector<uint8_t> aBytes;
    };
    void Queue(int64_t due, int to, std::vector<uint8_t> bytes)
    {
        m_aInFlight.push_back({due, m_nOrder++, to, std::move(bytes)});
    }
    EFate Chance(const LossyOdds& odds)
    {
        double roll = std::uniform_real_distribution<double>(0, 1)(m_Random);
        for (auto [odd, fate] : {std::pair{odds.loss, EFate::kLose}, std::pair{odds.repeat, EFate::kRepeat},
                                 std::pair{odds.reorder, EFate::kLate}, std::pair{odds.damage, EFate::kDamage}}) {
            if (roll < odd)
                return fate;
            roll -= odd;
        }
        return EFate::kDeliver;
    }
    void Tick()
    {
        const int64_t now = m_Clock.MonotonicMicros();
        std::sort(m_aInFlight.begin(), m_aInFlight.end(),
                  [](const SInFlight& x, const SInFlight& y) { return std::tie(x.nDue, x.nOrder) < std::tie(y.nDue, y.nOrder); });
        size_t due = 0;
        while (due < m_aInFlight.size() && m_aInFlight[due].nDue <= now)
            ++due;
        std::vector<SInFlight> arriving(std::make_move_iterator(m_aInFlight.begin()),
                                        std::make_move_iterator(m_aInFlight.begin() + ptrdiff_t(due)));
        m_aInFlight.erase(m_aInFlight.begin(), m_aInFlight.begin() + ptrdiff_t(due));
        for (const SInFlight& datagram : arriving)
            (void)(datagram.nTo ? b : a).m_cTransfer.RXData(datagram.aBytes.data(), datagram.aBytes.size());
        bool worked = false;
        for (LossySide* side : {&a, &b})
            for (int pass = 0; pass < kPassesPerTick && side->m_cTransfer.SendThread().Pass(); ++pass)
                worked = true;
        if (now >= m_nNextBeat) {
            (void)a.m_cTransfer.Heartbeat();
            (void)b.m_cTransfer.Heartbeat();
            m_nNextBeat = now + kBeat;
        }
        // A quiet link skips ahead to its next heartbeat.
        m_Clock.Advance(worked || !m_aInFlight.empty() ? kTick : std::max(kTick, m_nNextBeat - now));
    }

    static constexpr int kPassesPerTick = 2000;
    platform::ManualClock m_Clock;
    std::mt19937 m_Random;
    std::vector<SInFlight> m_aInFlight;
    uint64_t m_nOrder = 0;
    int64_t m_nNextBeat = 0;
};

inline int LossySide::NetSendChunk(const uint8_t* data, size_t length, bool)
{
    m_rLink.Post(m_nIndex, data, length);
    return kErrNone;
}
