#pragma once
#include <cstdint>

// The four replaceable memory procedures through which every container of the
// framework (arrays, memory blocks, string storage) allocates. Tests replace
// them to simulate running out of memory; ResetProcs puts the defaults back.
class gCMemory {
public:
    using AllocFn = void* (*)(uint64_t nBytes);
    using FreeFn = void (*)(void* p);
    using ReallocFn = void* (*)(void* p, uint64_t nBytes);
    using FreeSpaceFn = int64_t (*)();

    // Defaults: the C library's allocator; requests of 0 bytes ask for 1 byte.
    static void* MallocProc(uint64_t nBytes);
    static void FreeProc(void* p);
    static void* ReallocProc(void* p, uint64_t nBytes);
    // Always 2147483647: the largest amount reported to plug-ins.
    static int64_t FreeSpaceProc();

    // Zeroed memory from the allocation procedure. With the C library's
    // allocator a large block comes as fresh zero pages, which cost their
    // first touch only where they are written, not all at once to clear them.
    static void* AllocZeroed(uint64_t nBytes);

    static void ResetProcs();
    // Diagnostic hook; shows nothing.
    static void DisplayAllocationInfo(void* p, const char* pszSource, int nNumber);

    static AllocFn m_pAllocProc;
    static FreeFn m_pFreeProc;
    static ReallocFn m_pReallocProc;
    static FreeSpaceFn m_pFreeSpaceProc;
};
