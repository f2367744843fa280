#pragma once
#include "collab/CCollabFlow.h"
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CCollabICETCP;
class CCollabLinkPort;

// The one sender of a link's datagrams: it numbers and sends the chunks the
// transfer hands it, keeps a copy of each until the peer acknowledges it,
// resends on time-out or after three later packets were acknowledged, sends
// the acknowledgements the receiving side owes, and adapts its packet
// time-out and window to the round-trip time. A datagram that goes
// unanswered through kGiveUpResends resends gives the link up.
class CCollabTCPSendThread {
public:
    static constexpr uint32_t kGiveUpResends = 11;
    static constexpr uint8_t kMaxDuplicates = 5, kFastResendDuplicates = 3;
    using Points = std::map<uint32_t, uint32_t>; // transfer id -> chunks newly acknowledged

    CCollabTCPSendThread(CCollabICETCP& owner, CCollabLinkPort& port);
    ~CCollabTCPSendThread();

    // Starts the thread for a newly negotiated link, its packet numbers
    // from 1. What the peer sent already (it may be ready first) is kept.
    // Without a thread of its own the link is driven by hand, pass by pass.
    void Start(bool ownThread = true);
    // One pass of the thread's loop: the acknowledgements owed, then at
    // most one data datagram. False when the thread would wait now (or
    // has ended). For a link driven by hand, on a clock the caller moves.
    bool Pass();
    // Ends the thread and waits for it; queued copies and what the peer's
    // packets were are dropped.
    void Stop();
    void ResumeThread();
    // Main-thread heartbeat: wakes the thread while anything is outstanding.
    void TestTimerResume(size_t outQueueLength);

    // The receiving side: a data datagram arrived; a transfer was received
    // whole (or refused) and must be announced.
    // False when the packet arrived before (its copy is not used again).
    bool AccrueACK(uint32_t number);
    void ACKFile(uint32_t id, bool stopped);
    // The peer's acknowledgement: of packets (transfer 0, with its entries)
    // or of a complete transfer. Fills points with the chunks newly
    // acknowledged, for each transfer they belong to.
    void ProcessAck(uint32_t cumulative, uint32_t transfer, std::vector<uint32_t> entries, Points& points);

    // Every packet of the peer numbered up to this one arrived.
    uint32_t Cumulative();
    bool Running() const { return m_fRunning; }
    uint32_t Window() const;
    uint32_t PacketTimeout() const;
    size_t InFlight() const;

private:
    struct SChunk {
        std::vector<uint8_t> aBytes;
        uint64_t nSent = 0;     // µs
        uint32_t nTimeout = 0;  // µs
        uint8_t nResends = 0, nDuplicates = 0;
        bool fReset = false;
        uint32_t Number() const;
        uint32_t Transfer() const;
    };
    enum class EPass { kWorked, kIdle, kEnded };
    void Run();
    EPass RunPass(uint8_t* buffer);
    void Join();
    void SendAcks();
    // The chunk to resend, or null; `barrier` when a transfer's order held
    // new data back, `stalled` when a chunk ran out of resends.
    SChunk* ChooseResend(bool& barrier, bool& stalled);
    void CountLoss();
    void Wait();
    // Sends a copy of the chunk's bytes with the state lock released.
    void SendChunk(SChunk& chunk, std::unique_lock<std::mutex>& state);
    void GiveUp(std::unique_lock<std::mutex>& state);

    CCollabICETCP& m_rOwner;
    CCollabLinkPort& m_rPort;
    std::thread m_Thread;
    std::atomic<bool> m_fRunning{false};

    mutable std::mutex m_mtxState; // the resend queue, sequence and window fields
    std::deque<std::unique_ptr<SChunk>> m_aResend;
    uint32_t m_nSequence = 0;
    uint32_t m_nWindow = CCollabFlow::kMinWindow;
    uint32_t m_nLosses = 0, m_nAcked = 0;
    uint32_t m_nSmoothed = 0;
    uint64_t m_nWindowStart = 0, m_nLastAdjust = 0;

    mutable std::mutex m_mtxTimer; // the acknowledgement time and the packet time-out
    uint64_t m_nAckTime = 0;
    uint32_t m_nPacketTimeout = CCollabFlow::kStartTimeout;

    std::mutex m_mtxAck;
    CCollabFlow::CAckLedger m_cLedger;

    std::mutex m_mtxSignal;
    std::condition_variable m_cvSignal;
    bool m_fSignalled = false;
};
