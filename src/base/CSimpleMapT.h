#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "base/ErrorCodes.h"

// A grid of width x height values, row after row: the value of column x in
// row y is element y * width + x. The sizes may come from peers, so the
// element count is taken in 64 bits and limited.
template <class T>
class CSimpleMapT {
    static_assert(std::is_trivially_copyable_v<T>, "map elements are cleared bytewise");

public:
    // Largest number of elements a map holds.
    static constexpr uint64_t kMaxElements = INT32_MAX;

    CSimpleMapT() = default;
    CSimpleMapT(const CSimpleMapT&) = delete;
    CSimpleMapT& operator=(const CSimpleMapT&) = delete;
    ~CSimpleMapT() { delete[] m_pData; }

    // The same sizes keep the data and zero it; other sizes replace it with
    // zeroed data. kErrOutOfMemory when the count is past kMaxElements or
    // memory runs out: the map is then empty (no data, sizes 0).
    int SetSize(uint32_t nWidth, uint32_t nHeight)
    {
        const uint64_t nCount = uint64_t(nWidth) * nHeight;
        if (m_pData && nWidth == m_nWidth && nHeight == m_nHeight) {
            std::memset(static_cast<void*>(m_pData), 0, nCount * sizeof(T));
            return kErrNone;
        }
        delete[] m_pData;
        m_pData = nullptr;
        m_nWidth = m_nHeight = 0;
        if (nCount > kMaxElements)
            return kErrOutOfMemory;
        m_pData = new (std::nothrow) T[nCount]();
        if (!m_pData)
            return kErrOutOfMemory;
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        return kErrNone;
    }

    uint32_t GetWidth() const { return m_nWidth; }
    uint32_t GetHeight() const { return m_nHeight; }
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }

    // The value of column x in row y, or null outside the map.
    T* GetAt(uint32_t x, uint32_t y)
    {
        return x < m_nWidth && y < m_nHeight ? m_pData + uint64_t(y) * m_nWidth + x : nullptr;
    }

private:
    T* m_pData = nullptr;
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
};

using CSimpleMapUint32 = CSimpleMapT<uint32_t>;
