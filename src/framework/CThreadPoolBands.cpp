#include "framework/CThreadPoolBands.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

namespace {

// How often the caller looks at the finished bands before it sleeps: about
// the time a worker takes to wake.
constexpr int kSpins = 4000;

uint64_t Ticket(uint32_t nGeneration, int32_t nCount, int32_t nNext)
{
    return (uint64_t(nGeneration) << 32) | (uint64_t(nCount) << 16) | uint64_t(nNext);
}

} // namespace

void CThreadPoolBands::Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

CThreadPoolBands::~CThreadPoolBands()
{
    m_fClosing.store(true, std::memory_order_release);
    while (m_nHelpers.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
}

CThreadPoolBands& CThreadPoolBands::ForThisThread()
{
    static thread_local CThreadPoolBands s_Runner;
    return s_Runner;
}

void CThreadPoolBands::Run(int32_t nCount, BandProc pProc, void* pUser, CThreadPool* pPool)
{
    nCount = std::min(nCount, kMaxBands);
    if (nCount <= 0)
        return;
    if (!pPool && CAppBase::m_pApp)
        pPool = CAppBase::m_pApp->ThreadPool();
    if (nCount == 1 || !pPool || m_fRunning || !CAppBase::m_fMultiThreadEnabled || CAppBase::m_nProcessorCount < 2) {
        for (int32_t i = 0; i < nCount; ++i)
            pProc(pUser, i);
        return;
    }
    m_fRunning = 1;
    const uint32_t nGeneration = ++m_nGeneration;
    m_pProc.store(pProc, std::memory_order_relaxed);
    m_pUser.store(pUser, std::memory_order_relaxed);
    // One helper fewer than processors: the caller is the last.
    m_nHelpersLeft.store(std::min(nCount, CAppBase::m_nProcessorCount) - 1, std::memory_order_relaxed);
    m_nDone.store(0, std::memory_order_relaxed);
    m_pRunPool.store(pPool, std::memory_order_relaxed);
    m_nTicket.store(Ticket(nGeneration, nCount, 0), std::memory_order_release);
    // Helpers still waiting from the last run join this one and call the
    // rest; the caller wakes one only when none waits.
    if (m_nLingering.load(std::memory_order_acquire) == 0)
        CallHelper(pPool, nGeneration);
    Work(nGeneration);
    WaitForBands(nCount);
    m_fRunning = 0;
}

// Helpers are called one by one, each by the one before while bands are
// left, so that the caller pays for one hand-out and no worker is woken for
// work that is already done.
void CThreadPoolBands::CallHelper(CThreadPool* pPool, uint32_t nGeneration)
{
    const uint64_t nTicket = m_nTicket.load(std::memory_order_acquire);
    if (uint32_t(nTicket >> 32) != nGeneration || int32_t(nTicket & 0xFFFF) >= int32_t((nTicket >> 16) & 0xFFFF))
        return;
    if (m_nHelpersLeft.fetch_sub(1, std::memory_order_relaxed) <= 0)
        return;
    auto* pJob = new (std::nothrow) CHelperJob(this, pPool, nGeneration);
    if (!pJob)
        return;
    m_nHelpers.fetch_add(1, std::memory_order_relaxed);
    if (pPool->TryRun(pJob, nullptr, 1) != kErrNone) {
        delete pJob;
        m_nHelpers.fetch_sub(1, std::memory_order_release);
    }
}

// A helper runs on a worker of the run's pool, which therefore outlives it,
// and hands the next helper to the same pool.
void CThreadPoolBands::CHelperJob::Run(void*)
{
    uint32_t nGeneration = m_nGeneration;
    do {
        m_pBands->CallHelper(m_pPool, nGeneration);
        m_pBands->Work(nGeneration);
    } while (m_pBands->AwaitNextRun(m_pPool, nGeneration));
    // The last touch of the runner: its owner may end it from now on.
    m_pBands->m_nHelpers.fetch_sub(1, std::memory_order_release);
}

// A band is taken only while the ticket still names this run and has bands
// left; the run's procedure and data cannot change before that band is done.
void CThreadPoolBands::Work(uint32_t nGeneration)
{
    uint64_t nTicket = m_nTicket.load(std::memory_order_acquire);
    for (;;) {
        const int32_t nCount = int32_t((nTicket >> 16) & 0xFFFF);
        const int32_t nBand = int32_t(nTicket & 0xFFFF);
        if (uint32_t(nTicket >> 32) != nGeneration || nBand >= nCount)
            return;
        if (!m_nTicket.compare_exchange_weak(nTicket, nTicket + 1, std::memory_order_acq_rel))
            continue;
        m_pProc.load(std::memory_order_relaxed)(m_pUser.load(std::memory_order_relaxed), nBand);
        if (m_nDone.fetch_add(1, std::memory_order_acq_rel) + 1 == nCount) {
            CMutexLock lock(m_Mutex);
            m_Signal.Broadcast();
        }
        nTicket = m_nTicket.load(std::memory_order_acquire);
    }
}

bool CThreadPoolBands::AwaitNextRun(CThreadPool* pPool, uint32_t& nGeneration)
{
    m_nLingering.fetch_add(1, std::memory_order_acq_rel);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kLingerMicroseconds);
    bool fJoined = false;
    // A hand-out waiting for a worker of the pool takes precedence.
    for (uint32_t i = 1; !fJoined && !m_fClosing.load(std::memory_order_acquire) && !pPool->HasWaiters(); ++i) {
        const uint64_t nTicket = m_nTicket.load(std::memory_order_acquire);
        if (uint32_t(nTicket >> 32) != nGeneration) {
            // A run seen once is joined then or not at all.
            nGeneration = uint32_t(nTicket >> 32);
            fJoined = int32_t(nTicket & 0xFFFF) < int32_t((nTicket >> 16) & 0xFFFF) &&
                      m_pRunPool.load(std::memory_order_relaxed) == pPool &&
                      m_nHelpersLeft.fetch_sub(1, std::memory_order_relaxed) > 0;
        } else if (i % 16 == 0 && std::chrono::steady_clock::now() >= until) {
            break;
        } else {
            // Yielding, not spinning: on an idle machine this returns at
            // once, on a busy one the caller, whose next run this waits
            // for, may need the core.
            std::this_thread::yield();
        }
    }
    m_nLingering.fetch_sub(1, std::memory_order_acq_rel);
    return fJoined;
}

void CThreadPoolBands::WaitForBands(int32_t nCount)
{
    for (int i = 0; i < kSpins; ++i) {
        if (m_nDone.load(std::memory_order_acquire) >= nCount)
            return;
        Relax();
    }
    CMutexLock lock(m_Mutex);
    while (m_nDone.load(std::memory_order_acquire) < nCount)
        m_Signal.Wait(m_Mutex);
}
