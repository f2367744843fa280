#pragma once
#include <cstdint>
#include <cstring>

#include "base/gCBaseObject.h"
#include "base/gCMemory.h"

// An owned block of elements of one type, allocated through the gCMemory
// procedures. Resize is virtual so that a block which does not own its bytes
// (gCOSMemBlock) can refuse to grow.
template <class T>
class CMemBlockT : public gCBaseObject {
public:
    CMemBlockT() = default;
    CMemBlockT(const CMemBlockT&) = delete;
    CMemBlockT& operator=(const CMemBlockT&) = delete;
    virtual ~CMemBlockT() { Release(); }

    // Gives the block nCount elements, keeping the leading ones; with fZero
    // set every element (old ones included) is cleared to zero bytes. A count
    // of 0 frees the data. Returns 1, or 0 when memory runs out (block unchanged).
    virtual int Resize(uint64_t nCount, int fZero)
    {
        if (nCount == 0) {
            Release();
            return 1;
        }
        if (nCount != m_nCount || !m_pData) {
            if (nCount > UINT64_MAX / sizeof(T))
                return 0;
            const uint64_t nBytes = nCount * sizeof(T);
            void* p = m_pData ? gCMemory::m_pReallocProc(m_pData, nBytes) : gCMemory::m_pAllocProc(nBytes);
            if (!p)
                return 0;
            m_pData = static_cast<T*>(p);
            m_nCount = nCount;
        }
        if (fZero)
            std::memset(static_cast<void*>(m_pData), 0, m_nCount * sizeof(T));
        return 1;
    }

    uint64_t m_nCount = 0;
    T* m_pData = nullptr;

private:
    void Release()
    {
        if (m_pData)
            gCMemory::m_pFreeProc(m_pData);
        m_pData = nullptr;
        m_nCount = 0;
    }
};

// The byte block under memory streams.
class CMemBlock : public CMemBlockT<unsigned char> {
};

// Bytes that belong to somebody else (pasteboard data, a string's units),
// wrapped so that a memory stream can read them. The user sets m_pData and
// m_nCount after construction. The block never grows and frees nothing.
class gCOSMemBlock : public CMemBlock {
public:
    gCOSMemBlock() = default;
    ~gCOSMemBlock() override;
    int Resize(uint64_t nCount, int fZero) override;
};
