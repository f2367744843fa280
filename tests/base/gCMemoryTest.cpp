/*
 * Checks the replaceable allocation procedures of gCMemory: the defaults must return a block even
 * for zero bytes, and ResetProcs must restore all four.
 */
#include <gtest/gtest.h>

#include "base/gCMemory.h"

TEST(gCMemory, DefaultProceduresServeEmptyRequests)
{
    void* p = gCMemory::m_pAllocProc(0);
    ASSERT_NE(p, nullptr);
    *static_cast<unsigned char*>(p) = 0xFF;
    // Plain realloc may free the block and return null for size 0; this one must still return a
    // block to free.
    p = gCMemory::m_pReallocProc(p, 0);
    ASSERT_NE(p, nullptr);
    gCMemory::m_pFreeProc(p);

    void* q = gCMemory::m_pReallocProc(nullptr, 16);
    ASSERT_NE(q, nullptr);
    gCMemory::m_pFreeProc(q);
    EXPECT_EQ(gCMemory::m_pFreeSpaceProc(), 2147483647);
}

TEST(gCMemory, ResetProcsRestoresTheDefaults)
{
    gCMemory::m_pAllocProc = [](uint64_t) -> void* { return nullptr; };
    gCMemory::m_pFreeProc = [](void*) {};
    gCMemory::m_pReallocProc = [](void*, uint64_t) -> void* { return nullptr; };
    gCMemory::m_pFreeSpaceProc = []() -> int64_t { return 0; };
    gCMemory::ResetProcs();
    EXPECT_EQ(gCMemory::m_pAllocProc, &gCMemory::MallocProc);
    EXPECT_EQ(gCMemory::m_pFreeProc, &gCMemory::FreeProc);
    EXPECT_EQ(gCMemory::m_pReallocProc, &gCMemory::ReallocProc);
    EXPECT_EQ(gCMemory::m_pFreeSpaceProc, &gCMemory::FreeSpaceProc);
}
