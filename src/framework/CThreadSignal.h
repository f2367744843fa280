#pragma once
#include "base/CMutex.h"
#include <pthread.h>

// A platform condition variable. Wait must be called with the mutex held and
// inside a loop that tests the awaited condition.
class CThreadSignal {
public:
    CThreadSignal() { pthread_cond_init(&m_Cond, nullptr); }
    ~CThreadSignal() { pthread_cond_destroy(&m_Cond); }
    CThreadSignal(const CThreadSignal&) = delete;
    CThreadSignal& operator=(const CThreadSignal&) = delete;

    void Wait(CMutex& mutex) { pthread_cond_wait(&m_Cond, mutex.Handle()); }
    void Signal() { pthread_cond_signal(&m_Cond); }
    void Broadcast() { pthread_cond_broadcast(&m_Cond); }

private:
    pthread_cond_t m_Cond;
};
