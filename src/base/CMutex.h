#pragma once
#include <cstdint>
#include <pthread.h>

// The system's mutex: the platform's default, non-recursive kind. A thread
// that holds it must not lock it again.
class CMutex {
public:
    CMutex();
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }
    pthread_mutex_t* Handle() { return &m_Mutex; }

private:
    pthread_mutexattr_t m_Attr;
    pthread_mutex_t m_Mutex;
};

// Scoped lock. A callee that receives the lock by reference may release it
// around a slow operation and retake it; the flag makes every Unlock and the
// destructor release the mutex at most once, and Lock take it at most once.
class CMutexLock {
public:
    explicit CMutexLock(CMutex& mutex) : m_pMutex(&mutex), m_fLocked(1) { m_pMutex->Lock(); }
    ~CMutexLock() { Unlock(); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

    void Lock();
    void Unlock();
    int IsLocked() const { return m_fLocked; }

private:
    CMutex* m_pMutex;
    int32_t m_fLocked;
};
