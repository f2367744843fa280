#pragma once
#include <cstdlib>

#include "base/gCMemory.h"

// Replaces the gCMemory allocation procedures for the length of a scope:
// the first nAllowed allocations and reallocations succeed, later ones return
// null. Freeing stays the default. The procedures are reset afterwards.
class ScopedMemoryFailure {
public:
    explicit ScopedMemoryFailure(int nAllowed = 0)
    {
        s_nAllowed = nAllowed;
        gCMemory::m_pAllocProc = [](uint64_t nBytes) { return Take() ? gCMemory::MallocProc(nBytes) : nullptr; };
        gCMemory::m_pReallocProc = [](void* p, uint64_t nBytes) {
            return Take() ? gCMemory::ReallocProc(p, nBytes) : nullptr;
        };
    }
    ScopedMemoryFailure(const ScopedMemoryFailure&) = delete;
    ScopedMemoryFailure& operator=(const ScopedMemoryFailure&) = delete;
    ~ScopedMemoryFailure() { gCMemory::ResetProcs(); }

private:
    static bool Take() { return s_nAllowed-- > 0; }
    static inline int s_nAllowed = 0;
};
