#pragma once
#include <cstdint>
#include <new>

#include "base/ErrorCodes.h"
#include "base/CMutex.h"

// A doubly linked queue of owned objects, oldest at the head. The queue
// deletes the objects of its items when an item is removed or replaced and
// when the queue is destroyed. It does not lock itself: code that appends,
// removes or walks a queue shared between threads holds a CMutexLock on
// m_Mutex (or on a mutex of the owner that guards the queue) for the whole
// operation or walk.
template <class T>
class CQueue {
public:
    struct CQueueItem {
        explicit CQueueItem(T* pValue) : m_pValue(pValue) {}
        CQueueItem(const CQueueItem&) = delete;
        CQueueItem& operator=(const CQueueItem&) = delete;
        ~CQueueItem() { delete m_pValue; }

        T* m_pValue;
        CQueueItem* m_pNext = nullptr;  // towards the tail
        CQueueItem* m_pPrev = nullptr;  // towards the head
    };

    CQueue() = default;
    CQueue(const CQueue&) = delete;
    CQueue& operator=(const CQueue&) = delete;
    ~CQueue() { RemoveAll(); }

    CQueueItem* GetHead() const { return m_pHead; }
    CQueueItem* GetTail() const { return m_pTail; }
    int GetCount() const { return m_nCount; }

    // Appends an item holding pValue, which the queue owns from then on.
    // kErrOutOfMemory when the item cannot be made: the caller keeps pValue.
    int Append(T* pValue)
    {
        CQueueItem* pItem = new (std::nothrow) CQueueItem(pValue);
        if (!pItem)
            return kErrOutOfMemory;
        if (m_pHead) {
            m_pTail->m_pNext = pItem;
            pItem->m_pPrev = m_pTail;
            m_pTail = pItem;
        } else {
            m_pHead = m_pTail = pItem;
        }
        ++m_nCount;
        return kErrNone;
    }

    // Unlinks an item of this queue and destroys it with its object.
    void Remove(CQueueItem* pItem)
    {
        if (!pItem)
            return;
        if (pItem->m_pNext)
            pItem->m_pNext->m_pPrev = pItem->m_pPrev;
        if (pItem->m_pPrev)
            pItem->m_pPrev->m_pNext = pItem->m_pNext;
        if (pItem == m_pHead)
            m_pHead = pItem->m_pNext;
        if (pItem == m_pTail)
            m_pTail = pItem->m_pPrev;
        delete pItem;
        --m_nCount;
        if (m_pHead && m_pHead == m_pTail)
            m_pHead->m_pNext = m_pHead->m_pPrev = nullptr;
    }

    // Deletes the object the item holds and stores pValue in its place.
    void ReplaceCurrent(CQueueItem* pItem, T* pValue)
    {
        if (pItem->m_pValue == pValue)
            return;
        delete pItem->m_pValue;
        pItem->m_pValue = pValue;
    }

    void RemoveAll()
    {
        while (m_pHead)
            Remove(m_pHead);
    }

    CMutex m_Mutex;

private:
    CQueueItem* m_pHead = nullptr;
    CQueueItem* m_pTail = nullptr;
    int32_t m_nCount = 0;
};
