/*
 * Tests of the scoped mutex lock, the worker pool and the groups that fork jobs onto a pool and
 * join them. Gates hold jobs inside their workers, so a test decides which worker becomes free and
 * when, and recording jobs tell which worker ran them. The group tests sum number ranges in
 * parallel and compare the total with a closed formula, so a lost, repeated or unfinished job
 * shows up as a wrong sum. Jobs, gates and data that the test owns are declared before the pool,
 * because the pool's destruction waits for jobs that still use them.
 */
#include "framework/CAppBase.h"
#include "base/CMutex.h"
#include "framework/CThreadGroup.h"
#include "framework/CThreadPool.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A one-shot barrier a job waits at until the test opens it.
class Gate {
public:
    // The condition is tested before sleeping, so a job that arrives after Open passes straight
    // through.
    void Wait() {
        std::unique_lock lock(m_Mutex);
        m_Cond.wait(lock, [this] { return m_fOpen; });
    }
    // Nothing sets the flag back, so opening a gate a second time is harmless; tests rely on that
    // when they open all gates at the end.
    void Open() {
        std::lock_guard lock(m_Mutex);
        m_fOpen = true;
        m_Cond.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_fOpen = false;
};

// Records the index of the worker that ran it; waits at its gate, if any.
class RecordingJob : public CThreadPool::CJob {
public:
    void Run(void*) override {
        // Noted before the wait at the gate, so the index is already stored while the job still
        // blocks its worker.
        m_nWorker = m_pWorker.load()->Index();
        if (m_pGate)
            m_pGate->Wait();
    }
    Gate* m_pGate = nullptr;
    // -1 means the job has not run. Atomic because the worker writes it and the test thread reads
    // it.
    std::atomic<int> m_nWorker{-1};
};

// Waits until count workers of the pool are idle; false when they are not
// within ten seconds, so that a stuck pool fails the test instead of hanging it.
[[nodiscard]] bool WaitForIdle(CThreadPool& pool, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pool.GetIdleCount() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Opens every gate when it ends. Made after the pool, it ends before it, so
// a test that stops early still lets its jobs finish and the pool's
// destruction, which waits for them, returns.
class OpenAtExit {
public:
    OpenAtExit(Gate* gates, int count) : m_pGates(gates), m_nCount(count) {}
    ~OpenAtExit() {
        for (int i = 0; i < m_nCount; ++i)
            m_pGates[i].Open();
    }

private:
    Gate* m_pGates;
    int m_nCount;
};

// Sets the multi-threading switch for one test and restores it afterwards.
class MultiThreadSwitch {
public:
    explicit MultiThreadSwitch(int32_t on) : m_fSaved(CAppBase::m_fMultiThreadEnabled) {
        CAppBase::m_fMultiThreadEnabled = on;
    }
    ~MultiThreadSwitch() { CAppBase::m_fMultiThreadEnabled = m_fSaved; }

private:
    int32_t m_fSaved;
};

// Returns 1 while some thread holds the mutex. The attempt is made on a fresh thread, so the
// answer does not depend on how the mutex treats a second lock by its owner. A successful attempt
// is undone at once, and the join makes fLocked ready to read.
int IsLockedElsewhere(CMutex& mutex) {
    int fLocked = 1;
    std::thread([&] {
        if (pthread_mutex_trylock(mutex.Handle()) == 0) {
            fLocked = 0;
            mutex.Unlock();
        }
    }).join();
    return fLocked;
}

// Works on the caller's lock object by reference, so the caller's destructor sees the state left
// here.
void ReleaseAndRetake(CMutexLock& lock, CMutex& mutex, int& lockedMeanwhile) {
    lock.Unlock();
    lockedMeanwhile = IsLockedElsewhere(mutex);
    lock.Lock();
    lock.Lock(); // already held: must not deadlock
}

// The final check shows that the doubled Lock left a single hold: one unlock at the end of the
// scope frees the mutex.
TEST(MutexLockTest, CalleeReleasesAndRetakesOnce) {
    CMutex mutex;
    int lockedMeanwhile = -1;
    {
        CMutexLock lock(mutex);
        ReleaseAndRetake(lock, mutex, lockedMeanwhile);
        EXPECT_EQ(IsLockedElsewhere(mutex), 1);
    }
    EXPECT_EQ(lockedMeanwhile, 0);
    EXPECT_EQ(IsLockedElsewhere(mutex), 0);
}

TEST(MutexLockTest, LockReleasedInCalleeIsNotUnlockedAgain) {
    CMutex mutex;
    auto outer = std::make_unique<CMutexLock>(mutex);
    outer->Unlock();
    CMutexLock second(mutex);
    outer.reset(); // a second unlock here would release the hold of `second`
    EXPECT_EQ(IsLockedElsewhere(mutex), 1);
}

// Twenty gated jobs occupy all twenty workers, so the last one has to wait inside Run. Opening
// gate 7 frees only worker 7, which must therefore take job 20.
TEST(ThreadPoolTest, TwentyFirstHandOutWaitsAndReusesTheFreedWorker) {
    std::vector<std::unique_ptr<RecordingJob>> jobs;
    std::vector<std::unique_ptr<Gate>> gates;
    for (int i = 0; i < 21; ++i) {
        jobs.push_back(std::make_unique<RecordingJob>());
        gates.push_back(std::make_unique<Gate>());
        jobs[i]->m_pGate = gates[i].get();
    }
    CThreadPool pool(20);
    EXPECT_EQ(pool.GetThreadCount(), 0);
    // The last argument is 0 for jobs the test keeps and destroys itself; jobs made with new and
    // left to the pool pass 1.
    for (int i = 0; i < 20; ++i)
        pool.Run(jobs[i].get(), nullptr, 0);
    EXPECT_EQ(pool.GetThreadCount(), 20);

    std::thread producer([&] { pool.Run(jobs[20].get(), nullptr, 0); });
    // The outcome does not hang on this pause: if the producer comes late, worker 7 is still the
    // only one that can be free.
    std::this_thread::sleep_for(std::chrono::milliseconds(10)); // let the hand-out block
    gates[7]->Open();
    producer.join();
    // Must precede the Sync, which would otherwise wait for a job stuck at its gate.
    gates[20]->Open();
    pool.Sync(jobs[20].get());
    EXPECT_EQ(jobs[20]->m_nWorker.load(), 7);
    EXPECT_EQ(pool.GetThreadCount(), 20);

    for (auto& gate : gates)
        gate->Open();
    pool.SyncAll();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(jobs[i]->m_nWorker.load(), i) << "a new worker takes the hand-out that made it";
}

// The workers are released in the order 2, 0, 1 and must be reused in that order. Taking the most
// recently idle worker instead would start with 1.
TEST(ThreadPoolTest, IdleWorkersAreTakenInTheOrderTheyBecameIdle) {
    RecordingJob first[3], second[3];
    Gate gates[3];
    CThreadPool pool(3);
    const OpenAtExit opener(gates, 3);
    for (int i = 0; i < 3; ++i) {
        first[i].m_pGate = &gates[i];
        pool.Run(&first[i], nullptr, 0);
    }
    const int releaseOrder[3] = {2, 0, 1};
    for (int n = 0; n < 3; ++n) {
        gates[releaseOrder[n]].Open();
        // Waiting after each release fixes the order; with two gates open at once, either worker
        // could become idle first.
        ASSERT_TRUE(WaitForIdle(pool, n + 1)) << "released " << n + 1;
    }
    for (int n = 0; n < 3; ++n) {
        pool.Run(&second[n], nullptr, 0);
        // Syncing before the next hand-out also shows that a worker which has just finished queues
        // behind those idle for longer.
        pool.Sync(&second[n]);
    }
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(second[n].m_nWorker.load(), releaseOrder[n]);
}

// There is no Sync here: the count of 4 after the delete can only come from the destructor waiting
// for the sleeping jobs.
TEST(ThreadPoolTest, DestructionWaitsForBusyJobs) {
    std::atomic<int> finished{0};
    auto* pool = new CThreadPool(4);
    auto slowJob = [](void* data) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++*static_cast<std::atomic<int>*>(data);
    };
    for (int i = 0; i < 4; ++i)
        pool->Run(new CThreadPool::CSimpleJob(slowJob, nullptr), &finished, 1);
    delete pool;
    EXPECT_EQ(finished.load(), 4);
}

// With a limit of zero workers, Run still succeeds, and the job has finished by the time it
// returns, so ranOn can be read without a wait.
TEST(ThreadPoolTest, PoolThatCannotStartAWorkerRunsTheJobOnTheCaller) {
    CThreadPool pool(0);
    std::thread::id ranOn;
    auto* job = new CThreadPool::CHandlerJob(
        [](void* user, void*) { *static_cast<std::thread::id*>(user) = std::this_thread::get_id(); }, &ranOn,
        nullptr);
    EXPECT_EQ(pool.Run(job, nullptr, 1), 0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(pool.GetThreadCount(), 0);
}

// --- Groups ------------------------------------------------------------------

struct Band {
    int64_t m_nFrom = 0, m_nTo = 0, m_nSum = 0;
};

// The upper end is excluded, so neighbouring bands share no value: 0 to 10 gives 45. Each job
// writes only its own band and needs no lock.
void SumBand(void* data) {
    auto* band = static_cast<Band*>(data);
    for (int64_t v = band->m_nFrom; v < band->m_nTo; ++v)
        band->m_nSum += v;
}

// The factor is shared by many jobs, which is fine because they only read it.
void ScaledSumBand(void* user, void* data) {
    SumBand(data);
    static_cast<Band*>(data)->m_nSum *= *static_cast<int*>(user);
}

// Hands out `count` bands of 10 values each, half of them as handler jobs
// with the factor 1, waits, and returns the total.
int64_t ForkJoinSum(CThreadGroup& group, int count) {
    // Sized once, before any hand-out, since the jobs hold pointers to the elements and a growing
    // vector would move them.
    std::vector<Band> bands(count);
    int factor = 1;
    for (int i = 0; i < count; ++i) {
        bands[i].m_nFrom = i * 10;
        bands[i].m_nTo = i * 10 + 10;
        const int err = i % 2 ? group.RunThread(ScaledSumBand, &factor, &bands[i]) : group.RunThread(SumBand, &bands[i]);
        if (err != 0)
            return -1;
    }
    // The sums may be read only after this, and the jobs still point at the local bands and factor
    // until then.
    group.WaitForThreads();
    int64_t total = 0;
    for (const Band& band : bands)
        total += band.m_nSum;
    return total;
}

// Sum of 0 to n - 1, where n is ten values per band: 25 bands give 250 * 249 / 2 = 31125.
int64_t Expected(int count) {
    const int64_t n = int64_t(count) * 10;
    return n * (n - 1) / 2;
}

TEST(ThreadGroupTest, WaitWithNothingHandedOutReturnsAtOnce) {
    CThreadPool pool(20);
    CThreadGroup group(CThreadGroup::kNoLimit, &pool);
    group.WaitForThreads();
    EXPECT_EQ(group.GetCount(), 0u);
    EXPECT_EQ(pool.GetThreadCount(), 0);
}

// Far more jobs than workers, so most hand-outs depend on a worker being freed and used again.
TEST(ThreadGroupTest, ManySmallJobsSumCorrectly) {
    MultiThreadSwitch on(1);
    CThreadPool pool(20);
    CThreadGroup group(CThreadGroup::kNoLimit, &pool);
    EXPECT_EQ(ForkJoinSum(group, 2000), Expected(2000));
    EXPECT_EQ(group.GetCount(), 0u);
    EXPECT_LE(pool.GetThreadCount(), 20);
    EXPECT_EQ(ForkJoinSum(group, 50), Expected(50)) << "a group is reusable after a wait";
}

TEST(ThreadGroupTest, LimitOfOneRunsJobsOneAfterAnother) {
    MultiThreadSwitch on(1);
    CThreadPool pool(20);
    // A limit of 0 still lets one job through at a time; the test expects exactly one active job,
    // not none.
    CThreadGroup group(0, &pool);
    struct Shared {
        std::atomic<int> active{0}, most{0};
    } shared;
    auto job = [](void* data) {
        auto* s = static_cast<Shared*>(data);
        const int now = ++s->active;
        if (now > s->most)
            s->most = now;
        // Gives other threads a chance to run while this job counts as active, so that an overlap
        // would be noticed.
        std::this_thread::yield();
        --s->active;
    };
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(group.RunThread(job, &shared), 0);
    group.WaitForThreads();
    EXPECT_EQ(shared.most.load(), 1);
}

// With the switch off the group needs no pool: each job runs inside RunThread, and the count is
// back at 0 when it returns.
TEST(ThreadGroupTest, MultiThreadingOffRunsOnTheCaller) {
    MultiThreadSwitch off(0);
    CThreadGroup group; // no pool needed
    std::thread::id ranOn;
    auto record = [](void* data) { *static_cast<std::thread::id*>(data) = std::this_thread::get_id(); };
    ASSERT_EQ(group.RunThread(record, &ranOn), 0);
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "the job ran before RunThread returned";
    EXPECT_EQ(group.GetCount(), 0u);
    group.WaitForThreads();
    EXPECT_EQ(ForkJoinSum(group, 30), Expected(30));
}

// The group was given no pool and there is no application to supply one. The failed hand-out must
// not be counted, or the wait at the end would be for a job that never finishes.
TEST(ThreadGroupTest, NoPoolGives22AndRunsNothing) {
    ASSERT_EQ(CAppBase::m_pApp, nullptr);
    MultiThreadSwitch on(1);
    CThreadGroup group;
    Band band{0, 10, 0};
    EXPECT_EQ(group.RunThread(SumBand, &band), kErrResourceNotFound);
    EXPECT_EQ(band.m_nSum, 0);
    EXPECT_EQ(group.GetCount(), 0u);
    group.WaitForThreads();
}

// Two producers compete for a pool smaller than their demand, so hand-outs
// keep waking together for the same freed worker.
TEST(ThreadGroupTest, TwoProducersShareASmallPool) {
    MultiThreadSwitch on(1);
    CThreadPool pool(3);
    int64_t totals[2] = {0, 0};
    std::thread producers[2];
    // p is captured by value because the loop goes on changing it. Each producer writes only its
    // own total, and the totals are read after both joins.
    for (int p = 0; p < 2; ++p)
        producers[p] = std::thread([&pool, &totals, p] {
            CThreadGroup group(CThreadGroup::kNoLimit, &pool);
            for (int round = 0; round < 20; ++round)
                totals[p] += ForkJoinSum(group, 25);
        });
    for (auto& producer : producers)
        producer.join();
    EXPECT_EQ(totals[0], 20 * Expected(25));
    EXPECT_EQ(totals[1], 20 * Expected(25));
    // The demand of both producers together drives the pool to its limit but not past it.
    EXPECT_EQ(pool.GetThreadCount(), 3);
}

} // namespace
