#pragma once
#include "framework/CAppBase.h"
#include <cstdint>

// Sets the processor count and the multi-threading switch for a scope, and
// puts the application's values back when it ends.
class ThreadingSwitches {
public:
    ThreadingSwitches(int32_t nProcessors, int32_t fMulti)
        : m_nSavedCount(CAppBase::m_nProcessorCount), m_fSavedMulti(CAppBase::m_fMultiThreadEnabled)
    {
        CAppBase::m_nProcessorCount = nProcessors;
        CAppBase::m_fMultiThreadEnabled = fMulti;
    }
    ~ThreadingSwitches()
    {
        CAppBase::m_nProcessorCount = m_nSavedCount;
        CAppBase::m_fMultiThreadEnabled = m_fSavedMulti;
    }
    ThreadingSwitches(const ThreadingSwitches&) = delete;
    ThreadingSwitches& operator=(const ThreadingSwitches&) = delete;

private:
    int32_t m_nSavedCount, m_fSavedMulti;
};
