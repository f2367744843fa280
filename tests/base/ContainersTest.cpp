/*
 * Exercises a linked queue that owns its objects, a small stack and a two-dimensional map. The
 * queue tests share a fixture: Fill appends numbered messages, each message logs its number when
 * destroyed, and Walk reads back order, links and count together. Comparing that log with the walk
 * shows both what was unlinked and what was deleted. The map tests watch the data pointer to tell
 * clearing in place from fresh storage.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/CQueue.h"
#include "base/CSimpleMapT.h"
#include "base/gCStack.h"

namespace {

// A queued object that records its destruction.
struct Message {
    explicit Message(int n, std::vector<int>* pDeleted) : m_n(n), m_pDeleted(pDeleted) {}
    ~Message() { m_pDeleted->push_back(m_n); }
    int m_n;
    std::vector<int>* m_pDeleted;
};

class CQueueTest : public ::testing::Test {
protected:
    using Item = CQueue<Message>::CQueueItem;

    void Fill(int n)
    {
        // Numbers start at 1, so the expected lists below read as positions. A failed ASSERT
        // leaves only this helper, not the test that called it.
        for (int i = 1; i <= n; ++i)
            ASSERT_EQ(m_queue.Append(new Message(i, &m_aDeleted)), kErrNone);
    }
    // The values from head to tail, checking every back link on the way.
    std::vector<int> Walk()
    {
        std::vector<int> values;
        Item* pPrev = nullptr;
        for (Item* p = m_queue.GetHead(); p; pPrev = p, p = p->m_pNext) {
            EXPECT_EQ(p->m_pPrev, pPrev);
            values.push_back(p->m_pValue->m_n);
        }
        // pPrev now holds the last item visited, or null for an empty queue, so one comparison
        // covers both cases.
        EXPECT_EQ(m_queue.GetTail(), pPrev);
        EXPECT_EQ(int(values.size()), m_queue.GetCount());
        return values;
    }

    std::vector<int> m_aDeleted;  // declared first: outlives the queue
    CQueue<Message> m_queue;
};

TEST_F(CQueueTest, AppendsAtTheTail)
{
    Fill(3);
    EXPECT_EQ(Walk(), (std::vector<int>{1, 2, 3}));
}

TEST_F(CQueueTest, RemovingTheOnlyItemEmptiesTheQueue)
{
    Fill(1);
    m_queue.Remove(m_queue.GetHead());
    EXPECT_EQ(m_queue.GetHead(), nullptr);
    EXPECT_EQ(m_queue.GetTail(), nullptr);
    EXPECT_EQ(m_queue.GetCount(), 0);
    EXPECT_EQ(m_aDeleted, (std::vector<int>{1}));
}

TEST_F(CQueueTest, RemovingOneOfTwoLeavesAnUnlinkedItem)
{
    for (int fRemoveTail = 0; fRemoveTail <= 1; ++fRemoveTail) {
        SCOPED_TRACE(fRemoveTail);
        m_queue.RemoveAll();
        Fill(2);
        m_queue.Remove(fRemoveTail ? m_queue.GetTail() : m_queue.GetHead());
        Item* pLeft = m_queue.GetHead();
        ASSERT_NE(pLeft, nullptr);
        EXPECT_EQ(pLeft, m_queue.GetTail());
        EXPECT_EQ(pLeft->m_pNext, nullptr);
        EXPECT_EQ(pLeft->m_pPrev, nullptr);
        EXPECT_EQ(pLeft->m_pValue->m_n, fRemoveTail ? 1 : 2);
        EXPECT_EQ(m_queue.GetCount(), 1);
    }
}

TEST_F(CQueueTest, RemovingFromTheMiddleRelinks)
{
    Fill(4);
    m_queue.Remove(m_queue.GetHead()->m_pNext);
    EXPECT_EQ(Walk(), (std::vector<int>{1, 3, 4}));
    m_queue.Remove(m_queue.GetTail());
    EXPECT_EQ(Walk(), (std::vector<int>{1, 3}));
    EXPECT_EQ(m_aDeleted, (std::vector<int>{2, 4}));
}

TEST_F(CQueueTest, ReplaceCurrentDeletesTheOldObject)
{
    Fill(2);
    Item* pItem = m_queue.GetTail();
    m_queue.ReplaceCurrent(pItem, new Message(9, &m_aDeleted));
    EXPECT_EQ(m_aDeleted, (std::vector<int>{2}));
    // Deleting the old object without comparing the pointers first would leave the item with a
    // dangling pointer here, and Walk would read freed memory.
    m_queue.ReplaceCurrent(pItem, pItem->m_pValue);  // the same object stays alive
    EXPECT_EQ(Walk(), (std::vector<int>{1, 9}));
}

TEST_F(CQueueTest, DestroyingTheQueueDeletesEveryObject)
{
    // Declared outside the block because the messages write to it while the queue is being
    // destroyed.
    std::vector<int> deleted;
    {
        CQueue<Message> queue;
        for (int i = 1; i <= 3; ++i)
            queue.Append(new Message(i, &deleted));
        // The lock is declared after the queue and so goes first, while the mutex it refers to
        // still exists.
        CMutexLock lock(queue.m_Mutex);
    }
    EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
}

TEST(gCStackTest, PushPopAndTop)
{
    gCStack<int> stack;
    EXPECT_EQ(stack.Top(), nullptr);
    stack.Pop();  // an empty pop does nothing
    EXPECT_TRUE(stack.IsEmpty());
    for (int v : {4, 7})
        EXPECT_EQ(stack.Push(v), kErrNone);
    ASSERT_NE(stack.Top(), nullptr);
    EXPECT_EQ(*stack.Top(), 7);
    EXPECT_EQ(stack[0], 4);
    stack.Pop();
    EXPECT_EQ(*stack.Top(), 4);
    stack.Pop();
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(CSimpleMapTest, SameSizeZeroesInPlaceOtherSizeReplaces)
{
    CSimpleMapUint32 map;
    ASSERT_EQ(map.SetSize(3, 2), kErrNone);
    uint32_t* pData = map.GetData();
    *map.GetAt(2, 1) = 7;
    // Cells are stored row by row: column 2 of row 1 at width 3 is index 5, the cell read again
    // after the next SetSize.
    EXPECT_EQ(pData[1 * 3 + 2], 7u);
    EXPECT_EQ(map.GetAt(3, 0), nullptr);
    EXPECT_EQ(map.GetAt(0, 2), nullptr);

    ASSERT_EQ(map.SetSize(3, 2), kErrNone);
    EXPECT_EQ(map.GetData(), pData);
    EXPECT_EQ(pData[5], 0u);

    *map.GetAt(0, 0) = 1;
    // Both 3 by 2 and 2 by 3 hold six cells, so comparing the product alone would miss this change
    // of shape.
    ASSERT_EQ(map.SetSize(2, 3), kErrNone);
    EXPECT_EQ(map.GetWidth(), 2u);
    EXPECT_EQ(map.GetHeight(), 3u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(map.GetData()[i], 0u);

    ASSERT_EQ(map.SetSize(0, 0), kErrNone);
    EXPECT_NE(map.GetData(), nullptr);  // zero-length data
    EXPECT_EQ(map.SetSize(0, 0), kErrNone);
}

// Sizes partly come from peers: a product past 32 bits must not wrap into a
// small allocation.
TEST(CSimpleMapTest, OversizedProductIsRefused)
{
    CSimpleMapUint32 map;
    ASSERT_EQ(map.SetSize(4, 4), kErrNone);
    // 65536 times 65536 is 2^32, which becomes 0 in 32 bits. The refusal also drops the earlier 4
    // by 4 data.
    EXPECT_EQ(map.SetSize(65536, 65536), kErrOutOfMemory);
    EXPECT_EQ(map.GetData(), nullptr);
    EXPECT_EQ(map.GetWidth(), 0u);
    EXPECT_EQ(map.GetHeight(), 0u);
    EXPECT_EQ(map.GetAt(0, 0), nullptr);
}

} // namespace
