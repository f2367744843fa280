// Bands run on the caller and the pool's idle workers together: every band
// once, whoever takes it, and the runner outlives no worker that took a run.
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "framework/CThreadPoolBands.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The application's threading settings for one test.
class Threading {
public:
    Threading(int32_t fMulti, int32_t nProcessors)
        : m_fMulti(CAppBase::m_fMultiThreadEnabled), m_nProcessors(CAppBase::m_nProcessorCount)
    {
        CAppBase::m_fMultiThreadEnabled = fMulti;
        CAppBase::m_nProcessorCount = nProcessors;
    }
    ~Threading()
    {
        CAppBase::m_fMultiThreadEnabled = m_fMulti;
        CAppBase::m_nProcessorCount = m_nProcessors;
    }

private:
    int32_t m_fMulti, m_nProcessors;
};

// Counts, by band, how often each ran, and notes the threads that ran them.
struct SCounts {
    explicit SCounts(int32_t n) : m_aRuns(size_t(n)) {}
    std::vector<std::atomic<int>> m_aRuns;
    std::mutex m_Mutex;
    std::vector<std::thread::id> m_aThreads;
    std::vector<int32_t> m_aOrder;
};

void CountBand(void* pUser, int32_t nBand)
{
    auto& counts = *static_cast<SCounts*>(pUser);
    counts.m_aRuns[size_t(nBand)]++;
    std::lock_guard lock(counts.m_Mutex);
    counts.m_aThreads.push_back(std::this_thread::get_id());
    counts.m_aOrder.push_back(nBand);
}

TEST(ThreadPoolBandsTest, EveryBandRunsOnceInRunAfterRun)
{
    Threading on(1, 8);
    CThreadPool pool(20);
    CThreadPoolBands bands;
    for (int32_t n : {2, 3, 16, 1, 40, 7}) {
        for (int run = 0; run < 200; ++run) {
            SCounts counts(n);
            bands.Run(n, CountBand, &counts, &pool);
            for (int32_t i = 0; i < n; ++i)
                ASSERT_EQ(counts.m_aRuns[size_t(i)].load(), 1) << "band " << i << " of " << n << ", run " << run;
        }
    }
}

TEST(ThreadPoolBandsTest, OneBandMultiThreadingOffOrOneProcessorStayOnTheCallerInOrder)
{
    CThreadPool pool(20);
    struct Case {
        int32_t fMulti, nProcessors, nBands;
    } cases[] = {{1, 8, 1}, {0, 8, 6}, {1, 1, 6}};
    for (const Case& c : cases) {
        Threading threading(c.fMulti, c.nProcessors);
        CThreadPoolBands bands;
        SCounts counts(c.nBands);
        bands.Run(c.nBands, CountBand, &counts, &pool);
        std::vector<int32_t> inOrder;
        for (int32_t i = 0; i < c.nBands; ++i)
            inOrder.push_back(i);
        EXPECT_EQ(counts.m_aOrder, inOrder) << c.fMulti << " " << c.nProcessors;
        for (std::thread::id id : counts.m_aThreads)
            EXPECT_EQ(id, std::this_thread::get_id());
    }
    EXPECT_EQ(pool.GetThreadCount(), 0);
}

TEST(ThreadPoolBandsTest, WithoutAnApplicationPoolTheCallerRunsEveryBand)
{
    ASSERT_EQ(CAppBase::m_pApp, nullptr);
    Threading on(1, 8);
    CThreadPoolBands bands;
    SCounts counts(5);
    bands.Run(5, CountBand, &counts);
    EXPECT_EQ(counts.m_aOrder, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// The caller does not wait for a worker that has not come: with every worker
// busy the caller takes all the bands itself.
TEST(ThreadPoolBandsTest, BusyWorkersLeaveTheBandsToTheCaller)
{
    Threading on(1, 8);
    CThreadPool pool(1);
    std::mutex mutex;
    std::condition_variable cond;
    bool open = false;
    struct SBlock {
        std::mutex* m;
        std::condition_variable* c;
        bool* open;
    } block{&mutex, &cond, &open};
    auto wait = [](void* p) {
        auto& b = *static_cast<SBlock*>(p);
        std::unique_lock lock(*b.m);
        b.c->wait(lock, [&] { return *b.open; });
    };
    auto* blocker = new CThreadPool::CSimpleJob(wait, nullptr);
    ASSERT_EQ(pool.TryRun(blocker, &block, 1), kErrNone);
    auto* refused = new CThreadPool::CSimpleJob(wait, nullptr);
    EXPECT_EQ(pool.TryRun(refused, &block, 1), kErrBusy) << "no idle worker and none may be started";
    delete refused;
    {
        CThreadPoolBands bands;
        SCounts counts(9);
        bands.Run(9, CountBand, &counts, &pool);
        for (std::thread::id id : counts.m_aThreads)
            EXPECT_EQ(id, std::this_thread::get_id());
        EXPECT_EQ(counts.m_aOrder.size(), 9u);
    }
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    cond.notify_all();
    pool.SyncAll();
}

// A band may cut its own work into bands: on the thread that runs it, with
// that thread's runner.
TEST(ThreadPoolBandsTest, BandsInsideBandsEachRunOnce)
{
    Threading on(1, 8);
    CThreadPool pool(20);
    struct SOuter {
        CThreadPool* pPool;
        std::vector<std::unique_ptr<SCounts>> aInner;
    } outer{&pool, {}};
    for (int i = 0; i < 6; ++i)
        outer.aInner.push_back(std::make_unique<SCounts>(5));
    auto band = [](void* p, int32_t nBand) {
        auto& o = *static_cast<SOuter*>(p);
        CThreadPoolBands::ForThisThread().Run(5, CountBand, o.aInner[size_t(nBand)].get(), o.pPool);
    };
    for (int run = 0; run < 50; ++run) {
        for (auto& inner : outer.aInner)
            for (auto& n : inner->m_aRuns)
                n = 0;
        CThreadPoolBands::ForThisThread().Run(6, band, &outer, &pool);
        for (auto& inner : outer.aInner)
            for (auto& n : inner->m_aRuns)
                ASSERT_EQ(n.load(), 1);
    }
}

// Workers that stay for their caller's next run join it only on their own
// pool: a run handed to another pool never runs on the first pool's workers.
TEST(ThreadPoolBandsTest, WaitingWorkersJoinOnlyRunsOnTheirOwnPool)
{
    Threading on(1, 4);
    CThreadPool first(20), second(20);
    CThreadPoolBands bands;
    auto slow = [](void* p, int32_t nBand) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        CountBand(p, nBand);
    };
    std::vector<std::thread::id> firstHelpers;
    for (int run = 0; run < 50 && firstHelpers.empty(); ++run) {
        SCounts counts(8);
        bands.Run(8, slow, &counts, &first);
        for (std::thread::id id : counts.m_aThreads)
            if (id != std::this_thread::get_id())
                firstHelpers.push_back(id);
    }
    ASSERT_FALSE(firstHelpers.empty()) << "no worker of the first pool took a band";
    SCounts counts(8);
    bands.Run(8, slow, &counts, &second);
    for (std::thread::id id : counts.m_aThreads)
        EXPECT_EQ(std::count(firstHelpers.begin(), firstHelpers.end(), id), 0);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(counts.m_aRuns[size_t(i)].load(), 1);
}

// Slow bands keep the workers in them; the runner's end waits for them.
TEST(ThreadPoolBandsTest, TheRunnerEndsAfterTheWorkersThatTookItsBands)
{
    Threading on(1, 4);
    CThreadPool pool(20);
    std::atomic<int> finished{0};
    {
        CThreadPoolBands bands;
        auto slow = [](void* p, int32_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++*static_cast<std::atomic<int>*>(p);
        };
        for (int run = 0; run < 20; ++run)
            bands.Run(4, slow, &finished, &pool);
    }
    EXPECT_EQ(finished.load(), 80);
}

} // namespace
