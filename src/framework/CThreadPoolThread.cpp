/*
 * Runs pool jobs on pthreads. The base thread object owns the thread attributes and handles start
 * and join, while the pool worker on top of it sleeps until Hand gives it a job, runs the job and
 * then puts itself on the pool's idle list. The m_Busy semaphore is held from Hand until the job
 * is done, so taking it means waiting for the worker. m_JobMutex guards the job fields and the
 * quit flag, and m_Wake signals a change to them.
 */
#include "framework/CThreadPool.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits.h>

namespace {

// The C library keeps static thread-local storage on the thread's stack, so
// the stack is far larger than the jobs need; untouched pages cost nothing.
size_t WorkerStackSize() {
    // pthread_attr_setstacksize refuses sizes below PTHREAD_STACK_MIN, hence the maximum.
    return std::max<size_t>(256 * 1024, PTHREAD_STACK_MIN);
}

} // namespace

// --- CThread ---------------------------------------------------------------

CThreadPool::CThread::CThread(int index) : m_nIndex(index) {
    pthread_attr_init(&m_Attr);
}

CThreadPool::CThread::~CThread() {
    pthread_attr_destroy(&m_Attr);
}

void* CThreadPool::CThread::Entry(void* self) {
    static_cast<CThread*>(self)->Run();
    return nullptr;
}

int CThreadPool::CThread::Start(int fDetached, int fSystemScope) {
    // A repeated Start succeeds without a second thread; the flag is set only after pthread_create
    // worked, so a failed start can be tried again.
    if (m_fStarted)
        return kErrNone;
    pthread_attr_setstacksize(&m_Attr, WorkerStackSize());
    pthread_attr_setdetachstate(&m_Attr, fDetached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
    if (fSystemScope)
        pthread_attr_setscope(&m_Attr, PTHREAD_SCOPE_SYSTEM);
    if (pthread_create(&m_Thread, &m_Attr, Entry, this) != 0)
        return kErrCreateObject;
    m_fStarted = 1;
    m_fJoinable = fDetached ? 0 : 1;
    return kErrNone;
}

// Does nothing for a thread that is detached, not started or already joined.
void CThreadPool::CThread::Join() {
    if (!m_fJoinable)
        return;
    pthread_join(m_Thread, nullptr);
    m_fJoinable = 0;
}

// --- CPoolThr --------------------------------------------------------------

CThreadPool::CPoolThr::CPoolThr(CThreadPool* pool, int index) : CThread(index), m_pPool(pool) {
    sem_init(&m_Busy, 0, 1);
}

CThreadPool::CPoolThr::~CPoolThr() {
    sem_destroy(&m_Busy);
}

void CThreadPool::CPoolThr::TakeBusy() {
    // A signal handler can interrupt sem_wait with EINTR, which must not count as having taken the
    // semaphore.
    while (sem_wait(&m_Busy) != 0 && errno == EINTR) {
    }
}

// Blocks until the previous job is done. The semaphore taken here is given back by Run on the
// worker's own thread, which a mutex would not allow.
void CThreadPool::CPoolThr::Hand(CJob* job, void* data, int fDeleteAfterRun) {
    TakeBusy();
    CMutexLock lock(m_JobMutex);
    m_pJob = job;
    m_pData = data;
    m_fDeleteAfterRun = fDeleteAfterRun;
    job->m_pWorker = this;
    m_Wake.Signal();
}

void CThreadPool::CPoolThr::WaitWhileBusy() {
    TakeBusy();
    GiveBusy();
}

// Taking m_Busy first lets a running job finish before the quit flag is set.
void CThreadPool::CPoolThr::Quit() {
    TakeBusy();
    {
        CMutexLock lock(m_JobMutex);
        m_fQuit = 1;
        m_Wake.Signal();
    }
    GiveBusy();
}

void CThreadPool::CPoolThr::Run() {
    for (;;) {
        CMutexLock lock(m_JobMutex);
        // The loop covers spurious wake-ups and a signal sent before this thread began to wait.
        while (!m_pJob && !m_fQuit)
            m_Wake.Wait(m_JobMutex);
        if (!m_pJob)
            return;
        CJob* job = m_pJob;
        void* data = m_pData;
        const int fDelete = m_fDeleteAfterRun;
        lock.Unlock();

        job->Run(data);
        job->m_pWorker = nullptr;
        if (fDelete)
            delete job;

        lock.Lock();
        // The fields must be cleared before GiveBusy: a Hand waiting on the semaphore could
        // otherwise store its job and have it wiped here. Only then does the worker list itself as
        // idle, so the next Hand need not wait for this job.
        m_pJob = nullptr;
        m_pData = nullptr;
        m_fDeleteAfterRun = 0;
        lock.Unlock();
        GiveBusy();
        m_pPool->AppendIdle(this);
    }
}
