#pragma once
#include "framework/CAppBase.h"
#include <cstdint>

// Renders on the calling thread while it lives: tests have no thread pool.
class SingleThreaded {
public:
    SingleThreaded() : m_fSaved(CAppBase::m_fMultiThreadEnabled) { CAppBase::m_fMultiThreadEnabled = 0; }
    ~SingleThreaded() { CAppBase::m_fMultiThreadEnabled = m_fSaved; }
    SingleThreaded(const SingleThreaded&) = delete;
    SingleThreaded& operator=(const SingleThreaded&) = delete;

private:
    int32_t m_fSaved;
};
