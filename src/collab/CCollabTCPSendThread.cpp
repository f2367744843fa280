/*
 * Runs the sending half of a link as a loop of passes. A pass sends the acknowledgements owed,
 * then either one resend picked by ChooseResend or, if the window has room, one new chunk pulled
 * from the owner. ProcessAck works from the other end: it removes acknowledged chunks from the
 * resend queue and turns their round-trip time into a new time-out and window. The queue, the
 * timer values, the ledger and the wake signal have a mutex each; the timer lock may be taken
 * inside the state lock, not the other way round.
 */
#include "collab/CCollabTCPSendThread.h"
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabDatagram.h"
#include "collab/CCollabICETCP.h"
#include "collab/CCollabLinkPort.h"
#include <algorithm>
#include <chrono>

using namespace CCollabDatagram;

namespace {

// A signal that comes while the thread is busy is remembered; the wait is
// also cut short now and then so that resend time-outs are seen without
// the main thread's heartbeat.
constexpr auto kLongestWait = std::chrono::milliseconds(50);

uint64_t Now()
{
    return CTimer::MicroSeconds();
}

} // namespace

uint32_t CCollabTCPSendThread::SChunk::Number() const
{
    return ReadU32(aBytes.data() + 2);
}

uint32_t CCollabTCPSendThread::SChunk::Transfer() const
{
    return ReadU32(aBytes.data() + 6);
}

CCollabTCPSendThread::CCollabTCPSendThread(CCollabICETCP& owner, CCollabLinkPort& port)
    : m_rOwner(owner), m_rPort(port)
{
}

CCollabTCPSendThread::~CCollabTCPSendThread()
{
    Stop();
}

void CCollabTCPSendThread::Start(bool ownThread)
{
    // A former thread must be gone first: assigning to a std::thread that is still joinable
    // terminates the program.
    Join();
    {
        std::lock_guard state(m_mtxState);
        m_aResend.clear();
        m_nSequence = 0;
        m_nWindow = CCollabFlow::kMinWindow;
        m_nLosses = m_nAcked = m_nSmoothed = 0;
        m_nWindowStart = m_nLastAdjust = Now();
    }
    {
        std::lock_guard timer(m_mtxTimer);
        m_nPacketTimeout = CCollabFlow::kStartTimeout;
        m_nAckTime = Now();
    }
    m_fRunning = true;
    if (ownThread)
        m_Thread = std::thread([this] { Run(); });
}

void CCollabTCPSendThread::Join()
{
    // Cleared before the wake, so that a thread leaving Wait finds it false and ends instead of
    // waiting once more. A link driven by hand has no thread to join.
    m_fRunning = false;
    ResumeThread();
    if (m_Thread.joinable())
        m_Thread.join();
}

void CCollabTCPSendThread::Stop()
{
    Join();
    {
        std::lock_guard state(m_mtxState);
        m_aResend.clear();
    }
    // What the peer sent before belongs to the link that ended.
    std::lock_guard ack(m_mtxAck);
    m_cLedger.Reset();
}

void CCollabTCPSendThread::ResumeThread()
{
    std::lock_guard signal(m_mtxSignal);
    // Set under the mutex that Wait tests it under; otherwise a signal falling between its test
    // and its sleep would be lost.
    m_fSignalled = true;
    m_cvSignal.notify_one();
}

void CCollabTCPSendThread::TestTimerResume(size_t outQueueLength)
{
    bool wake = outQueueLength > 0;
    {
        std::lock_guard state(m_mtxState);
        wake = wake || !m_aResend.empty();
    }
    {
        std::lock_guard ack(m_mtxAck);
        wake = wake || m_cLedger.Pending();
    }
    if (wake)
        ResumeThread();
}

void CCollabTCPSendThread::Wait()
{
    {
        std::lock_guard ack(m_mtxAck);
        if (m_cLedger.Pending())
            return;
    }
    std::unique_lock signal(m_mtxSignal);
    // No predicate is needed: a spurious wake only runs a pass early.
    if (!m_fSignalled)
        m_cvSignal.wait_for(signal, kLongestWait);
    m_fSignalled = false;
}

bool CCollabTCPSendThread::AccrueACK(uint32_t number)
{
    bool fresh;
    {
        std::lock_guard ack(m_mtxAck);
        fresh = m_cLedger.Accrue(number);
    }
    ResumeThread();
    return fresh;
}

void CCollabTCPSendThread::ACKFile(uint32_t id, bool stopped)
{
    {
        std::lock_guard ack(m_mtxAck);
        stopped ? m_cLedger.Stopped(id) : m_cLedger.Complete(id);
    }
    ResumeThread();
}

void CCollabTCPSendThread::SendAcks()
{
    std::vector<std::vector<uint8_t>> datagrams;
    {
        std::lock_guard ack(m_mtxAck);
        if (!m_cLedger.Pending())
            return;
        // Taken under the lock but sent outside it, so that AccrueACK and ACKFile do not have to
        // wait for the port.
        datagrams = m_cLedger.Take();
    }
    for (const auto& datagram : datagrams)
        if (m_rPort.NetSendChunk(datagram.data(), datagram.size(), true) > kErrHandled)
            return;
}

void CCollabTCPSendThread::CountLoss()
{
    // Only the first loss of a measuring period slows the flow.
    if (m_nLosses++ == 0)
        CCollabFlow::CFlowDelay::Adjust(-1);
}

// Needs m_mtxState held, and the chunk returned may be used only while it stays held. The queue is
// in packet order, so the oldest chunk that qualifies wins.
CCollabTCPSendThread::SChunk* CCollabTCPSendThread::ChooseResend(bool& barrier, bool& stalled)
{
    const uint64_t now = Now();
    uint64_t ackTime;
    uint32_t packetTimeout;
    {
        std::lock_guard timer(m_mtxTimer);
        ackTime = m_nAckTime;
        packetTimeout = m_nPacketTimeout;
    }
    const SChunk* previous = nullptr;
    for (auto& owned : m_aResend) {
        SChunk& chunk = *owned;
        if (chunk.nResends >= kGiveUpResends) {
            stalled = true;
            return &chunk;
        }
        // A transfer whose order matters waits for the one before it.
        const bool crosses = previous && previous->Transfer() != chunk.Transfer() &&
                             (previous->fReset || chunk.fReset);
        previous = &chunk;
        // Say chunks of transfer 7 are queued and the first chunk of a resetting transfer 8
        // follows them. That chunk is passed over for resending, and the barrier keeps RunPass
        // from pulling new data, until the last chunk of 7 is acknowledged.
        if (!barrier && crosses) {
            barrier = true;
            continue;
        }
        // Two clocks must run out: the time since any acknowledgement came and the time since this
        // chunk was last sent.
        if (now - ackTime > chunk.nTimeout && now - chunk.nSent > chunk.nTimeout) {
            // 300000 µs becomes 500000; the product is taken in 64 bits so that it cannot
            // overflow. The longer value feeds AdjustPacketTimeout below, and RunPass then gives
            // the chunk the shared time-out.
            chunk.nTimeout = uint32_t(uint64_t(chunk.nTimeout) * 5 / 3);
            CountLoss();
            // At most one adjustment per time-out, so that several chunks expiring together do not
            // stretch the shared value several times over.
            if (now - m_nLastAdjust > packetTimeout) {
                std::lock_guard timer(m_mtxTimer);
                m_nPacketTimeout = CCollabFlow::AdjustPacketTimeout(m_nPacketTimeout, chunk.nTimeout);
                m_nLastAdjust = now;
            }
            return &chunk;
        }
        // The wait of one smoothed round trip gives the last copy time to be acknowledged before
        // another goes out.
        if (chunk.nDuplicates >= kFastResendDuplicates && now - chunk.nSent > m_nSmoothed) {
            CountLoss();
            // Later packets are getting through, so the count towards giving up starts again;
            // RunPass raises it to 1 at once. Three more later acknowledgements are needed before
            // the next fast resend.
            chunk.nResends = chunk.nDuplicates = 0;
            return &chunk;
        }
    }
    return nullptr;
}

void CCollabTCPSendThread::SendChunk(SChunk& chunk, std::unique_lock<std::mutex>& state)
{
    chunk.nSent = Now();
    // Once the lock is released ProcessAck may erase the chunk, so neither it nor its bytes may be
    // touched after that. The result of the send is ignored because the queued chunk comes due
    // again if no acknowledgement arrives.
    const std::vector<uint8_t> bytes = chunk.aBytes;
    state.unlock();
    (void)m_rPort.NetSendChunk(bytes.data(), bytes.size(), true);
}

void CCollabTCPSendThread::GiveUp(std::unique_lock<std::mutex>& state)
{
    m_fRunning = false;
    m_aResend.clear();
    state.unlock();
    // Runs on the sender thread if there is one, with the state lock released. Stop or Start must
    // not be called from inside it, as the thread would then join itself.
    m_rPort.GaveUp();
}

void CCollabTCPSendThread::Run()
{
    uint8_t buffer[kMaxLength];
    for (EPass pass = EPass::kWorked; pass != EPass::kEnded && m_fRunning;)
        if ((pass = RunPass(buffer)) == EPass::kIdle)
            Wait();
}

bool CCollabTCPSendThread::Pass()
{
    uint8_t buffer[kMaxLength];
    return m_fRunning && RunPass(buffer) == EPass::kWorked;
}

CCollabTCPSendThread::EPass CCollabTCPSendThread::RunPass(uint8_t* buffer)
{
    SendAcks();
    std::unique_lock state(m_mtxState);
    bool barrier = false, stalled = false;
    if (SChunk* chunk = ChooseResend(barrier, stalled)) {
        if (stalled) {
            GiveUp(state);
            return EPass::kEnded;
        }
        ++chunk->nResends;
        chunk->nTimeout = PacketTimeout();
        SendChunk(*chunk, state);
        return EPass::kWorked;
    }
    if (barrier || m_aResend.size() >= m_nWindow)
        return EPass::kIdle;
    // Released so that ProcessAck can go on while the owner prepares data. Only this method adds
    // to the queue, so it cannot have grown when the lock is taken again.
    state.unlock();
    size_t length = 0;
    bool reset = false;
    // The owner writes from byte 6, where SChunk::Transfer expects the transfer id. The packet
    // number goes into bytes 2 to 5 below.
    const int rc = m_rOwner.BufferDataCallback(buffer + 6, kMaxLength - 6, length, reset);
    if (rc == kErrHandled)
        return EPass::kIdle;
    // Unlike kErrHandled, which lets the thread wait, other codes bring the loop straight back for
    // another try.
    if (rc != kErrNone)
        return EPass::kWorked;
    state.lock();
    auto chunk = std::make_unique<SChunk>();
    // Numbered only once there is data: a number used up without a datagram would leave a gap that
    // the peer's cumulative number could not pass.
    WriteU32(buffer + 2, ++m_nSequence);
    Seal(buffer, length + 6);
    chunk->aBytes.assign(buffer, buffer + length + 6);
    chunk->nTimeout = PacketTimeout();
    chunk->fReset = reset;
    m_aResend.push_back(std::move(chunk));
    SendChunk(*m_aResend.back(), state);
    return EPass::kWorked;
}

void CCollabTCPSendThread::ProcessAck(uint32_t cumulative, uint32_t transfer, std::vector<uint32_t> entries,
                                      Points& points)
{
    const uint64_t now = Now();
    {
        std::lock_guard timer(m_mtxTimer);
        m_nAckTime = now;
    }
    std::unique_lock state(m_mtxState);
    // Taken before anything is erased, as NextWindow is to know whether the window was filled when
    // the acknowledgement came.
    const bool full = m_aResend.size() >= m_nWindow;
    uint64_t candidate = 0;
    for (auto it = m_aResend.begin(); it != m_aResend.end();) {
        SChunk& chunk = **it;
        const uint32_t p = chunk.Number(), t = chunk.Transfer();
        bool acked = false, counts = false;
        // What the cumulative number covers counts for its own transfer,
        // whichever kind of acknowledgement carried it: no other will come.
        if (p <= cumulative) {
            acked = counts = true;
        } else if (transfer != 0) {
            // An acknowledged transfer settles all its queued chunks at once and counts as one
            // later arrival for chunks of lower transfer ids.
            if (t == transfer)
                acked = counts = true;
            else if (t < transfer && chunk.nDuplicates < kMaxDuplicates)
                ++chunk.nDuplicates;
        } else {
            // The entries must be in ascending order. With entries 7, 9 and 10, packet 8 is
            // missing and two later ones arrived, so its duplicates rise by 2; at
            // kFastResendDuplicates it qualifies for a fast resend.
            const auto found = std::lower_bound(entries.begin(), entries.end(), p);
            if (found != entries.end() && *found == p) {
                entries.erase(found);
                acked = counts = true;
            } else {
                const size_t later = size_t(entries.end() - found);
                chunk.nDuplicates = uint8_t(std::min<size_t>(kMaxDuplicates, chunk.nDuplicates + later));
            }
        }
        if (!acked) {
            ++it;
            continue;
        }
        if (counts)
            ++points[t];
        ++m_nAcked;
        // Only a chunk sent once and not overtaken gives a sample, since an acknowledgement does
        // not tell which copy it answers. The latest send time is used, which gives the most
        // recent round trip.
        if (chunk.nResends == 0 && chunk.nDuplicates == 0)
            candidate = std::max(candidate, chunk.nSent);
        it = m_aResend.erase(it);
    }
    // Without a sample the time-out and window stay as they are, while the loss and
    // acknowledgement counts run on.
    if (candidate) {
        const uint32_t sample = uint32_t(std::min<uint64_t>(now - candidate, UINT32_MAX));
        m_nSmoothed = CCollabFlow::Smooth(m_nSmoothed, sample);
        CCollabFlow::CFlowDelay::Adjust(m_nSmoothed);
        {
            std::lock_guard timer(m_mtxTimer);
            m_nPacketTimeout = CCollabFlow::AdjustPacketTimeout(m_nPacketTimeout, m_nSmoothed);
        }
        bool newPeriod = false;
        const uint32_t elapsed = uint32_t(std::min<uint64_t>((now - m_nWindowStart) / 1000, UINT32_MAX));
        m_nWindow = CCollabFlow::NextWindow(m_nWindow, m_nLosses, m_nAcked, elapsed, full, sample, newPeriod);
        if (newPeriod) {
            m_nWindowStart = now;
            m_nLosses = m_nAcked = 0;
        }
    }
    state.unlock();
    // Room in the window or a lifted barrier may let the sender go on now.
    ResumeThread();
}

uint32_t CCollabTCPSendThread::Cumulative()
{
    std::lock_guard ack(m_mtxAck);
    return m_cLedger.Cumulative();
}

uint32_t CCollabTCPSendThread::Window() const
{
    std::lock_guard state(m_mtxState);
    return m_nWindow;
}

uint32_t CCollabTCPSendThread::PacketTimeout() const
{
    std::lock_guard timer(m_mtxTimer);
    return m_nPacketTimeout;
}

size_t CCollabTCPSendThread::InFlight() const
{
    std::lock_guard state(m_mtxState);
    return m_aResend.size();
}
