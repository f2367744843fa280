#pragma once
#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/CMutex.h"
#include "framework/CThreadSignal.h"
#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <semaphore.h>

class CThreadGroup;

// The worker pool. It has no queue: a job goes straight to an idle worker
// (idle workers are taken first-in, first-out); when none is idle a new one is
// started while there are fewer than the maximum, and otherwise the caller
// waits until a worker becomes idle. When no worker can be started at all the
// job runs on the calling thread, so a hand-out is never lost.
class CThreadPool : public gCBaseObject {
public:
    class CPoolThr;

    // The unit of work, run by one worker.
    class CJob : public gCBaseObject {
    public:
        virtual ~CJob() = default;
        virtual void Run(void* data) = 0;

        // The worker running the job; null when it is not running.
        std::atomic<CPoolThr*> m_pWorker{nullptr};
    };

    // Calls proc(data), then lowers the count of its group, if any.
    class CSimpleJob : public CJob {
    public:
        CSimpleJob(void (*proc)(void*), CThreadGroup* group) : m_pProc(proc), m_pGroup(group) {}
        void Run(void* data) override;

    private:
        void (*m_pProc)(void*);
        CThreadGroup* m_pGroup;
    };

    // Calls proc(user, data), then lowers the count of its group, if any.
    class CHandlerJob : public CJob {
    public:
        CHandlerJob(void (*proc)(void*, void*), void* user, CThreadGroup* group)
            : m_pProc(proc), m_pUser(user), m_pGroup(group) {}
        void Run(void* data) override;

    private:
        void (*m_pProc)(void*, void*);
        void* m_pUser;
        CThreadGroup* m_pGroup;
    };

    // A platform thread whose entry calls Run.
    class CThread : public gCBaseObject {
    public:
        explicit CThread(int index);
        virtual ~CThread();
        CThread(const CThread&) = delete;
        CThread& operator=(const CThread&) = delete;

        virtual void Run() = 0;
        // Creates the platform thread once; a second Start does nothing.
        // Returns kErrNone, or kErrCreateObject when the platform refuses the thread.
        virtual int Start(int fDetached, int fSystemScope);
        // Waits for a started, joinable thread to end.
        void Join();
        int Index() const { return m_nIndex; }

    private:
        static void* Entry(void* self);

        pthread_attr_t m_Attr;
        pthread_t m_Thread{};
        int32_t m_fStarted = 0;
        int32_t m_fJoinable = 0;
        int32_t m_nIndex;
    };

    // One worker: waits for a job, runs it, returns itself to the idle list.
    class CPoolThr : public CThread {
    public:
        CPoolThr(CThreadPool* pool, int index);
        ~CPoolThr() override;

        void Run() override;
        // Takes the busy signal and gives the worker its job.
        void Hand(CJob* job, void* data, int fDeleteAfterRun);
        // Waits until the worker is not running a job.
        void WaitWhileBusy();
        // Waits for the current job, then makes the loop end.
        void Quit();

    private:
        void TakeBusy();
        void GiveBusy() { sem_post(&m_Busy); }

        CThreadPool* m_pPool;
        CJob* m_pJob = nullptr;
        void* m_pData = nullptr;
        int32_t m_fDeleteAfterRun = 0;
        int32_t m_fQuit = 0;
        CMutex m_JobMutex;     // over the job fields and the quit flag
        CThreadSignal m_Wake;  // waited on with m_JobMutex
        sem_t m_Busy;          // taken by a hand-out, given back when the job is done
    };

    explicit CThreadPool(int maxThreads);
    virtual ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    // Hands the job to a worker; deletes it after its run when asked. Returns kErrNone.
    int Run(CJob* job, void* data, int fDeleteAfterRun);
    // Hands the job to a worker only when one is idle or can be started, and
    // never waits: kErrBusy (the job is neither run nor deleted) otherwise.
    int TryRun(CJob* job, void* data, int fDeleteAfterRun);
    // For a job handed out without deletion: waits until it has finished.
    void Sync(CJob* job);
    // Waits until no worker is running a job.
    void SyncAll();
    void AppendIdle(CPoolThr* worker);

    int GetThreadCount();
    int GetIdleCount();
    // Whether a hand-out is waiting for a worker to become idle.
    bool HasWaiters() const { return m_nWaiting.load(std::memory_order_relaxed) > 0; }

private:
    // With fWait 0 it returns null instead of waiting for a busy worker.
    CPoolThr* GetIdle(int fWait = 1);
    CPoolThr* AddWorker();
    static void RunInline(CJob* job, void* data, int fDeleteAfterRun);

    gCArray<CPoolThr*> m_aWorkers;  // in order of creation
    gCArray<CPoolThr*> m_aIdle;     // first in, first out
    CMutex m_PoolMutex;             // over both lists
    CThreadSignal m_IdleSignal;     // waited on with m_PoolMutex
    int32_t m_nMaxThreads;
    std::atomic<int32_t> m_nWaiting{0};  // hand-outs waiting on m_IdleSignal
};
