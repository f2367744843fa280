#pragma once
#include "base/CMutex.h"
#include "framework/CThreadPool.h"
#include "framework/CThreadSignal.h"
#include <cstdint>

// Fork and join over the thread pool: the caller hands out jobs with
// RunThread and then waits for all of them with WaitForThreads. With
// multi-threading switched off every job runs at once on the calling thread.
class CThreadGroup {
public:
    static constexpr uint32_t kNoLimit = 0xFFFFFFFF;

    // At most `limit` jobs of the group are outstanding at a time (a limit
    // below 2 counts as 1). Without a pool the application's pool is used.
    explicit CThreadGroup(uint32_t limit = kNoLimit, CThreadPool* pool = nullptr);
    CThreadGroup(const CThreadGroup&) = delete;
    CThreadGroup& operator=(const CThreadGroup&) = delete;

    // Returns kErrNone, or kErrResourceNotFound when multi-threading is on and there is no pool.
    int RunThread(void (*proc)(void*), void* data);
    int RunThread(void (*proc)(void*, void*), void* user, void* data);

    // Counts a job in, waiting while the limit's worth of jobs are outstanding.
    void AddCount();
    // Counts a finished job out.
    void RemoveCount();
    // Returns when every job handed out has finished.
    void WaitForThreads();
    uint32_t GetCount();

private:
    CThreadPool* Pool() const;
    int Hand(CThreadPool::CJob* job, void* data);

    CThreadPool* m_pPool;
    uint32_t m_nCount = 0;
    uint32_t m_nLimit;
    int32_t m_fWaiting = 0;
    CMutex m_Mutex;
    CThreadSignal m_Signal;
};
