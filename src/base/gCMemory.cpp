#include "base/gCMemory.h"

#include <cstdlib>
#include <cstring>

// Constant-initialised, so they are valid before any static constructor runs.
constinit gCMemory::AllocFn gCMemory::m_pAllocProc = &gCMemory::MallocProc;
constinit gCMemory::FreeFn gCMemory::m_pFreeProc = &gCMemory::FreeProc;
constinit gCMemory::ReallocFn gCMemory::m_pReallocProc = &gCMemory::ReallocProc;
constinit gCMemory::FreeSpaceFn gCMemory::m_pFreeSpaceProc = &gCMemory::FreeSpaceProc;

void* gCMemory::MallocProc(uint64_t nBytes)
{
    return std::malloc(nBytes ? nBytes : 1);
}

void gCMemory::FreeProc(void* p)
{
    std::free(p);
}

void* gCMemory::ReallocProc(void* p, uint64_t nBytes)
{
    return std::realloc(p, nBytes ? nBytes : 1);
}

void* gCMemory::AllocZeroed(uint64_t nBytes)
{
    if (m_pAllocProc == &MallocProc)
        return std::calloc(nBytes ? nBytes : 1, 1);
    void* p = m_pAllocProc(nBytes);
    if (p)
        std::memset(p, 0, nBytes);
    return p;
}

int64_t gCMemory::FreeSpaceProc()
{
    return 2147483647;
}

void gCMemory::ResetProcs()
{
    m_pAllocProc = &MallocProc;
    m_pFreeProc = &FreeProc;
    m_pReallocProc = &ReallocProc;
    m_pFreeSpaceProc = &FreeSpaceProc;
}

void gCMemory::DisplayAllocationInfo(void*, const char*, int)
{
}
