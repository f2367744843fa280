#include "framework/CThreadPool.h"
#include "base/ErrorCodes.h"
#include "framework/CThreadGroup.h"
#include <algorithm>
#include <new>

void CThreadPool::CSimpleJob::Run(void* data) {
    m_pProc(data);
    if (m_pGroup)
        m_pGroup->RemoveCount();
}

void CThreadPool::CHandlerJob::Run(void* data) {
    m_pProc(m_pUser, data);
    if (m_pGroup)
        m_pGroup->RemoveCount();
}

CThreadPool::CThreadPool(int maxThreads) : m_nMaxThreads(std::clamp(maxThreads, 0, 10000)) {}

// Waits for every job, ends every worker and waits for its thread to end.
CThreadPool::~CThreadPool() {
    SyncAll();
    for (int i = 0; i < m_aWorkers.GetSize(); ++i)
        m_aWorkers[i]->Quit();
    for (int i = 0; i < m_aWorkers.GetSize(); ++i) {
        m_aWorkers[i]->Join();
        delete m_aWorkers[i];
    }
}

int CThreadPool::Run(CJob* job, void* data, int fDeleteAfterRun) {
    if (CPoolThr* worker = GetIdle())
        worker->Hand(job, data, fDeleteAfterRun);
    else
        RunInline(job, data, fDeleteAfterRun);
    return kErrNone;
}

int CThreadPool::TryRun(CJob* job, void* data, int fDeleteAfterRun) {
    CPoolThr* worker = GetIdle(0);
    if (!worker)
        return kErrBusy;
    worker->Hand(job, data, fDeleteAfterRun);
    return kErrNone;
}

void CThreadPool::RunInline(CJob* job, void* data, int fDeleteAfterRun) {
    job->Run(data);
    if (fDeleteAfterRun)
        delete job;
}

// The list is tested and the worker taken under one lock, so two hand-outs
// woken together cannot both take the last idle worker; the loser waits again.
// Returns null when a new worker was needed but could not be started; the
// caller then runs the job itself rather than wait for a worker that may
// never come.
CThreadPool::CPoolThr* CThreadPool::GetIdle(int fWait) {
    CMutexLock lock(m_PoolMutex);
    for (;;) {
        if (m_aIdle.GetSize() > 0) {
            CPoolThr* worker = m_aIdle[0];
            m_aIdle.RemoveAt(0);
            return worker;
        }
        if (m_aWorkers.GetSize() < m_nMaxThreads || m_aWorkers.GetSize() == 0)
            return AddWorker();
        if (!fWait)
            return nullptr;
        m_nWaiting.fetch_add(1, std::memory_order_relaxed);
        m_IdleSignal.Wait(m_PoolMutex);
        m_nWaiting.fetch_sub(1, std::memory_order_relaxed);
    }
}

// Called with the pool mutex held. The new worker goes straight to the job of
// the hand-out that made it, so it is not put on the idle list.
CThreadPool::CPoolThr* CThreadPool::AddWorker() {
    if (m_aWorkers.GetSize() >= m_nMaxThreads)
        return nullptr;
    auto* worker = new (std::nothrow) CPoolThr(this, m_aWorkers.GetSize());
    if (!worker)
        return nullptr;
    if (m_aWorkers.Add(worker) != 0) {
        delete worker;
        return nullptr;
    }
    if (worker->Start(0, 0) != 0) {
        m_aWorkers.RemoveAt(m_aWorkers.GetSize() - 1);
        delete worker;
        return nullptr;
    }
    return worker;
}

void CThreadPool::AppendIdle(CPoolThr* worker) {
    CMutexLock lock(m_PoolMutex);
    for (int i = 0; i < m_aIdle.GetSize(); ++i)
        if (m_aIdle[i] == worker)
            return;
    m_aIdle.Add(worker);
    m_IdleSignal.Broadcast();
}

void CThreadPool::Sync(CJob* job) {
    if (CPoolThr* worker = job->m_pWorker.load())
        worker->WaitWhileBusy();
}

// Waits on a copy of the list, so that hand-outs can go on meanwhile; workers
// live as long as the pool, so the copy stays valid.
void CThreadPool::SyncAll() {
    gCArray<CPoolThr*> workers;
    {
        CMutexLock lock(m_PoolMutex);
        if (workers.Copy(m_aWorkers) != 0)
            return;
    }
    for (int i = 0; i < workers.GetSize(); ++i)
        workers[i]->WaitWhileBusy();
}

int CThreadPool::GetThreadCount() {
    CMutexLock lock(m_PoolMutex);
    return m_aWorkers.GetSize();
}

int CThreadPool::GetIdleCount() {
    CMutexLock lock(m_PoolMutex);
    return m_aIdle.GetSize();
}
