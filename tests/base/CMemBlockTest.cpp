/*
 * Pins down how a memory block is resized, working straight on its public pointer and count.
 * Resize returns 1 when the new count is in force and 0 when it was refused, and a refusal leaves
 * pointer, count and contents as they were. Its second argument asks for zeroed elements. The last
 * test swaps in a block type for borrowed memory, whose owner stays responsible for the bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "base/CMemBlock.h"
#include "base/ScopedMemoryFailure.h"

namespace {

void Fill(CMemBlock& block, unsigned char value)
{
    // m_nCount counts elements, which equals bytes here because an element is one unsigned char.
    std::memset(block.m_pData, value, block.m_nCount);
}

bool AllEqual(const CMemBlock& block, unsigned char value)
{
    for (uint64_t i = 0; i < block.m_nCount; ++i)
        if (block.m_pData[i] != value)
            return false;
    return true;
}

} // namespace

TEST(CMemBlock, ResizeKeepsLeadingBytesAndFreesAtZero)
{
    CMemBlock block;
    EXPECT_EQ(block.m_nCount, 0u);
    EXPECT_EQ(block.m_pData, nullptr);
    ASSERT_EQ(block.Resize(4, 0), 1);
    Fill(block, 0xAB);
    ASSERT_EQ(block.Resize(100, 0), 1);
    EXPECT_EQ(block.m_nCount, 100u);
    EXPECT_EQ(block.m_pData[3], 0xAB);
    ASSERT_EQ(block.Resize(2, 0), 1);
    EXPECT_EQ(block.m_pData[1], 0xAB);

    EXPECT_EQ(block.Resize(0, 0), 1);
    EXPECT_EQ(block.m_nCount, 0u);
    EXPECT_EQ(block.m_pData, nullptr);
}

TEST(CMemBlock, ZeroFlagClearsEveryElement)
{
    CMemBlock block;
    block.Resize(8, 0);
    Fill(block, 0x5A);
    unsigned char* pData = block.m_pData;
    EXPECT_EQ(block.Resize(8, 1), 1);
    EXPECT_EQ(block.m_pData, pData) << "same count: cleared in place";
    EXPECT_TRUE(AllEqual(block, 0));

    Fill(block, 0x5A);
    EXPECT_EQ(block.Resize(32, 1), 1);
    EXPECT_TRUE(AllEqual(block, 0)) << "old elements are cleared too";
}

TEST(CMemBlock, TypedBlockCountsElements)
{
    CMemBlockT<uint32_t> block;
    ASSERT_EQ(block.Resize(3, 1), 1);
    // Element 2 covers bytes 8 to 11, so copying 3 bytes instead of 3 elements would lose it.
    block.m_pData[2] = 0xFFFFFFFFu;
    ASSERT_EQ(block.Resize(5, 0), 1);
    EXPECT_EQ(block.m_pData[2], 0xFFFFFFFFu);
    // Nearly 2^63 elements of 4 bytes come to almost 2^65 bytes, which a 64-bit size cannot
    // express.
    EXPECT_EQ(block.Resize(UINT64_MAX / 2, 0), 0) << "a size beyond the address space";
    EXPECT_EQ(block.m_nCount, 5u);
}

TEST(CMemBlock, OutOfMemoryLeavesTheBlockUnchanged)
{
    CMemBlock empty;
    CMemBlock block;
    block.Resize(4, 0);
    Fill(block, 7);
    unsigned char* pData = block.m_pData;
    {
        ScopedMemoryFailure failure;
        EXPECT_EQ(empty.Resize(16, 1), 0);
        EXPECT_EQ(block.Resize(4096, 1), 0);
    }
    EXPECT_EQ(empty.m_pData, nullptr);
    EXPECT_EQ(empty.m_nCount, 0u);
    EXPECT_EQ(block.m_pData, pData);
    EXPECT_EQ(block.m_nCount, 4u);
    EXPECT_TRUE(AllEqual(block, 7));
}

TEST(gCOSMemBlock, RefusesToResizeAndFreesNothing)
{
    unsigned char aBorrowed[6] = {1, 2, 3, 4, 5, 6};
    {
        std::unique_ptr<CMemBlock> pBlock = std::make_unique<gCOSMemBlock>();
        pBlock->m_pData = aBorrowed;
        pBlock->m_nCount = sizeof(aBorrowed);
        EXPECT_EQ(pBlock->Resize(100, 1), 0);
        EXPECT_EQ(pBlock->Resize(0, 0), 0);
        // A plain block would clear its elements in place for this call; here even the matching
        // count is refused, so the 6 checked at the end survives.
        EXPECT_EQ(pBlock->Resize(6, 1), 0);
        EXPECT_EQ(pBlock->m_pData, aBorrowed);
        EXPECT_EQ(pBlock->m_nCount, 6u);
    } // deleting through the base must not free the borrowed bytes
    EXPECT_EQ(aBorrowed[5], 6);
}
