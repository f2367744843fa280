#pragma once
#include "base/CMutex.h"
#include "framework/CThreadPool.h"
#include "framework/CThreadSignal.h"
#include <atomic>
#include <cstdint>


// Runs the bands of one piece of work, each once, on the calling thread and
// on idle workers of the thread pool together, and returns when every band
// has finished. Bands are taken in order from a shared counter, so a worker
// that wakes late finds nothing left and the caller never waits for it; the
// caller waits only for bands already under way, spinning briefly before it
// sleeps. Each worker that joins wakes the next while bands are left, up to
// one fewer than the processors. A worker that finds no band left stays a
// short while (kLingerMicroseconds) for the caller's next run on the same
// pool and joins it at once: the pieces of one stroke follow one another
// closer than a sleeping worker wakes. Nothing is allocated but the hand-outs, and a run
// with one band, with multi-threading off or with fewer than two processors
// stays on the calling thread.
//
// One object serves one calling thread; runs follow one another, and a run
// started from inside a band of the same object runs on its caller alone.
// Each thread that needs one keeps its own (see ForThisThread).
class CThreadPoolBands {
public:
    using BandProc = void (*)(void* pUser, int32_t nBand);

    CThreadPoolBands() = default;
    // Waits until the workers that were handed a run have left it.
    ~CThreadPoolBands();
    CThreadPoolBands(const CThreadPoolBands&) = delete;
    CThreadPoolBands& operator=(const CThreadPoolBands&) = delete;

    // The calling thread's own runner, kept from run to run.
    static CThreadPoolBands& ForThisThread();

    // proc(user, i) for every i in 0..count - 1 (at most 65535 bands), with
    // the pool's workers; without a pool the application's.
    void Run(int32_t nCount, BandProc pProc, void* pUser, CThreadPool* pPool = nullptr);

    // A pause of a thread that spins on another's progress: it lets the
    // processor's other thread run meanwhile.
    static void Relax();

    // The most bands that a run takes.
    static constexpr int32_t kMaxBands = 0xFFFF;
    // How long a worker that finished its bands waits for the next run.
    static constexpr int32_t kLingerMicroseconds = 300;

private:
    // A worker's part in one run.
    class CHelperJob : public CThreadPool::CJob {
    public:
        CHelperJob(CThreadPoolBands* pBands, CThreadPool* pPool, uint32_t nGeneration)
            : m_pBands(pBands), m_pPool(pPool), m_nGeneration(nGeneration) {}
        void Run(void* pData) override;

    private:
        CThreadPoolBands* m_pBands;
        CThreadPool* m_pPool;
        uint32_t m_nGeneration;
    };

    // Wakes one more helper for the run while it has bands left.
    void CallHelper(CThreadPool* pPool, uint32_t nGeneration);
    // Takes and runs bands of the run of that generation until none is left.
    void Work(uint32_t nGeneration);
    // Waits up to kLingerMicroseconds for a later run on the pool than
    // nGeneration that has bands and a helper's place left, and takes the
    // place: whether one came, its generation then in nGeneration.
    bool AwaitNextRun(CThreadPool* pPool, uint32_t& nGeneration);
    void WaitForBands(int32_t nCount);

    uint32_t m_nGeneration = 0;
    int32_t m_fRunning = 0;
    // The run's generation (bits 32-63), band count (16-31) and next band (0-15).
    std::atomic<uint64_t> m_nTicket{0};
    std::atomic<int32_t> m_nDone{0};
    std::atomic<int32_t> m_nHelpers{0};
    std::atomic<BandProc> m_pProc{nullptr};
    std::atomic<void*> m_pUser{nullptr};
    std::atomic<int32_t> m_nHelpersLeft{0};
    std::atomic<CThreadPool*> m_pRunPool{nullptr};
    // Helpers waiting for the next run; set when the runner ends.
    std::atomic<int32_t> m_nLingering{0};
    std::atomic<bool> m_fClosing{false};
    CMutex m_Mutex;
    CThreadSignal m_Signal;
};
