/*
 * Counts a group's outstanding jobs so that a caller can limit them and wait for their end.
 * RunThread wraps the procedure in a job, Hand counts it in and passes it to the pool, and the job
 * itself calls RemoveCount when done. With multi-threading off, neither count nor pool is touched.
 */
#include "framework/CThreadGroup.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include <new>

// A limit of 0 would leave AddCount waiting forever.
CThreadGroup::CThreadGroup(uint32_t limit, CThreadPool* pool)
    : m_pPool(pool), m_nLimit(limit < 2 ? 1 : limit) {}

CThreadPool* CThreadGroup::Pool() const {
    if (m_pPool)
        return m_pPool;
    return CAppBase::m_pApp ? CAppBase::m_pApp->ThreadPool() : nullptr;
}

int CThreadGroup::RunThread(void (*proc)(void*), void* data) {
    if (!CAppBase::m_fMultiThreadEnabled) {
        proc(data);
        return kErrNone;
    }
    return Hand(new (std::nothrow) CThreadPool::CSimpleJob(proc, this), data);
}

int CThreadGroup::RunThread(void (*proc)(void*, void*), void* user, void* data) {
    if (!CAppBase::m_fMultiThreadEnabled) {
        proc(user, data);
        return kErrNone;
    }
    return Hand(new (std::nothrow) CThreadPool::CHandlerJob(proc, user, this), data);
}

int CThreadGroup::Hand(CThreadPool::CJob* job, void* data) {
    CThreadPool* pool = Pool();
    if (!pool) {
        delete job;
        return kErrResourceNotFound;
    }
    if (!job)
        return kErrOutOfMemory;
    // Must precede Run: a job that finished first would find the count at 0, and the later
    // increment would never be undone.
    AddCount();
    return pool->Run(job, data, 1);
}

// The count is raised only below the limit, so a group with the limit 1 runs
// its jobs one after another instead of waiting for a job it never handed out.
void CThreadGroup::AddCount() {
    CMutexLock lock(m_Mutex);
    while (m_nCount >= m_nLimit)
        m_Signal.Wait(m_Mutex);
    ++m_nCount;
}

void CThreadGroup::RemoveCount() {
    CMutexLock lock(m_Mutex);
    if (m_nCount == 0)
        return;
    const uint32_t before = m_nCount--;
    // Wakes the joiner at zero, or hand-outs blocked at the limit: with limit 4, going from 4 to 3
    // signals, from 3 to 2 does not.
    if ((before == 1 && m_fWaiting) || before == m_nLimit)
        m_Signal.Broadcast();
}

void CThreadGroup::WaitForThreads() {
    CMutexLock lock(m_Mutex);
    if (m_nCount != 0) {
        m_fWaiting = 1;
        while (m_nCount != 0)
            m_Signal.Wait(m_Mutex);
    }
    m_nCount = 0;
    m_fWaiting = 0;
}

uint32_t CThreadGroup::GetCount() {
    CMutexLock lock(m_Mutex);
    return m_nCount;
}
