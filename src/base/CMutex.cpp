/*
 * Wraps the set-up and tear-down of a pthread mutex, and lets a scoped lock be released and
 * retaken, guarded by its flag.
 */
#include "base/CMutex.h"

CMutex::CMutex() {
    pthread_mutexattr_init(&m_Attr);
    pthread_mutex_init(&m_Mutex, &m_Attr);
}

CMutex::~CMutex() {
    pthread_mutex_destroy(&m_Mutex);
    pthread_mutexattr_destroy(&m_Attr);
}

void CMutexLock::Lock() {
    if (m_fLocked)
        return;
    m_pMutex->Lock();
    m_fLocked = 1;
}

void CMutexLock::Unlock() {
    if (!m_fLocked)
        return;
    m_fLocked = 0;
    m_pMutex->Unlock();
}
