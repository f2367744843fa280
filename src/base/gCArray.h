#pragma once
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "base/ErrorCodes.h"
#include "base/gCBaseObject.h"
#include "base/gCMemory.h"

template <class T> class gCArray;

// Assigns a value into a constructed element and says whether it arrived
// whole. An element type whose assignment can run out of memory declares its
// own overload next to the type (found by argument-dependent lookup) that
// returns kErrOutOfMemory, so the array can report the failure.
template <class T>
int gAssignElement(T& dst, const T& src)
{
    dst = src;
    return kErrNone;
}

template <class T>
int gAssignElement(gCArray<T>& dst, const gCArray<T>& src);

// The dynamic array behind nearly every list of the system.
//
// Storage comes from the gCMemory procedures. The first storage holds exactly
// the needed count; later growth adds the growth step, or with step -1 a
// quarter of the count (at least 8, at most 2048). New slots are zero-filled
// and then default-constructed (so an array of strings gets valid empty
// strings), removed slots are destroyed, values enter by assignment, and
// elements are relocated bitwise: element types must stay valid when their
// bytes are moved. The array never deletes what pointer elements point to.
//
// Changing operations return kErrNone, kErrOutOfMemory (array unchanged) or
// kErrBadParam. Indexing clamps the index into the array.
template <class T>
class gCArray : public gCBaseObject {
public:
    gCArray() = default;
    gCArray(const gCArray& other) : gCBaseObject() { Copy(other); }
    gCArray& operator=(const gCArray& other)
    {
        Copy(other);
        return *this;
    }
    ~gCArray() { RemoveAll(); }

    int GetSize() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    int GetGrowBy() const { return m_nGrowBy; }
    T* GetData() { return m_pElements; }
    const T* GetData() const { return m_pElements; }

    // Clamped: a negative index gives element 0, one at or past the count the
    // last element. The array must not be empty.
    T& operator[](int nIndex) { return m_pElements[ClampIndex(nIndex)]; }
    const T& operator[](int nIndex) const { return m_pElements[ClampIndex(nIndex)]; }

    // Makes the count nNewSize, constructing or destroying elements. A growth
    // step of 0 or more is stored; -1 keeps the current one. A negative size
    // is refused with kErrBadParam.
    int SetSize(int nNewSize, int nGrowBy = -1)
    {
        if (nNewSize < 0)
            return kErrBadParam;
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize == m_nCount)
            return kErrNone;
        if (nNewSize == 0) {
            RemoveAll();
            return kErrNone;
        }
        if (nNewSize < m_nCount) {
            Truncate(nNewSize);
            return kErrNone;
        }
        return GrowCount(nNewSize);
    }

    int Add(const T& x) { return InsertAt(m_nCount, x); }

    // Inserts a copy of x at nIndex; an index past the end first fills the gap
    // with default elements. x may be an element of this array.
    int InsertAt(int nIndex, const T& x)
    {
        if (nIndex < 0)
            return kErrBadParam;
        const int nOldCount = m_nCount;
        int nSource = IndexOf(&x);
        int nErr = nIndex < nOldCount ? OpenGap(nIndex, 1) : GrowCount(int64_t(nIndex) + 1);
        if (nErr != kErrNone)
            return nErr;
        if (nSource >= nIndex && nIndex < nOldCount)
            ++nSource;
        const T& src = nSource >= 0 ? m_pElements[nSource] : x;
        if (gAssignElement(m_pElements[nIndex], src) == kErrNone)
            return kErrNone;
        UndoInsert(nIndex, 1, nOldCount);
        return kErrOutOfMemory;
    }

    // Inserts copies of all elements of src at nIndex; an index past the end
    // first fills the gap with default elements (even when src is empty).
    int InsertAt(int nIndex, const gCArray& src)
    {
        if (nIndex < 0)
            return kErrBadParam;
        if (&src == this)
            return InsertCopyOfSelf(nIndex);
        const int nOldCount = m_nCount;
        const int n = src.m_nCount;
        int nErr = kErrNone;
        if (nIndex >= nOldCount)
            nErr = GrowCount(int64_t(nIndex) + n);
        else if (n > 0)
            nErr = OpenGap(nIndex, n);
        if (nErr != kErrNone)
            return nErr;
        if (AssignRun(nIndex, src) == kErrNone)
            return kErrNone;
        UndoInsert(nIndex, n, nOldCount);
        return kErrOutOfMemory;
    }

    int Append(const gCArray& src) { return InsertAt(m_nCount, src); }

    // Makes this array an element-by-element copy of src; the growth step is
    // kept. When an element's assignment runs out of memory the result is
    // kErrOutOfMemory and that element keeps what its assignment left.
    int Copy(const gCArray& src)
    {
        if (&src == this)
            return kErrNone;
        int nErr = SetSize(src.m_nCount);
        return nErr != kErrNone ? nErr : AssignRun(0, src);
    }

    // Removes up to nCount elements from nIndex on; indices outside the
    // array and counts below 1 remove nothing. The storage is kept.
    void RemoveAt(int nIndex, int nCount = 1)
    {
        if (nIndex < 0 || nIndex >= m_nCount || nCount < 1)
            return;
        const int k = std::min(nCount, m_nCount - nIndex);
        DestroyElement(m_pElements + nIndex, k);
        MoveBytes(nIndex, nIndex + k, m_nCount - nIndex - k);
        m_nCount -= k;
    }

    // Destroys every element and frees the storage; the growth step stays.
    void RemoveAll()
    {
        DestroyElement(m_pElements, m_nCount);
        if (m_pElements)
            gCMemory::m_pFreeProc(m_pElements);
        m_pElements = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
    }

    // Moves one element to another place (both indices clamped), shifting the
    // elements between; nothing is constructed, destroyed or assigned.
    void Move(int nFrom, int nTo)
    {
        if (m_nCount == 0)
            return;
        nFrom = ClampIndex(nFrom);
        nTo = ClampIndex(nTo);
        if (nFrom == nTo)
            return;
        alignas(T) unsigned char aside[sizeof(T)];
        std::memcpy(aside, static_cast<void*>(m_pElements + nFrom), sizeof(T));
        if (nTo < nFrom)
            MoveBytes(nTo + 1, nTo, nFrom - nTo);
        else
            MoveBytes(nFrom, nFrom + 1, nTo - nFrom);
        std::memcpy(static_cast<void*>(m_pElements + nTo), aside, sizeof(T));
    }

    // Destroys n consecutive elements in place, in ascending order.
    static void DestroyElement(T* p, int n)
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int i = 0; i < n; ++i)
                p[i].~T();
        }
    }

protected:
    T* m_pElements = nullptr;
    int32_t m_nCount = 0;
    int32_t m_nCapacity = 0;
    int32_t m_nGrowBy = -1;

private:
    int ClampIndex(int nIndex) const
    {
        assert(m_nCount > 0 && "indexing an empty gCArray");
        return std::clamp(nIndex, 0, m_nCount - 1);
    }

    // Index of the element at p, or -1 when p is not one of the live elements.
    int IndexOf(const T* p) const
    {
        const auto address = reinterpret_cast<uintptr_t>(p);
        const auto first = reinterpret_cast<uintptr_t>(m_pElements);
        if (!m_pElements || address < first || address >= first + uint64_t(m_nCount) * sizeof(T))
            return -1;
        return int((address - first) / sizeof(T));
    }

    // Zero-fills n slots and default-constructs them in ascending order.
    static void ConstructElements(T* p, int n)
    {
        std::memset(static_cast<void*>(p), 0, size_t(n) * sizeof(T));
        if constexpr (!std::is_trivially_default_constructible_v<T>) {
            for (int i = 0; i < n; ++i)
                new (p + i) T();
        }
    }

    // Moves n elements bitwise from index nSrc to index nDst.
    void MoveBytes(int nDst, int nSrc, int n)
    {
        if (n > 0)
            std::memmove(static_cast<void*>(m_pElements + nDst), static_cast<void*>(m_pElements + nSrc),
                         size_t(n) * sizeof(T));
    }

    // Capacity that a growth from the current count reaches for nNeeded slots.
    int64_t GrownCapacity(int64_t nNeeded) const
    {
        const int64_t d = m_nGrowBy == -1 ? std::clamp(m_nCount >> 2, 8, 2048) : m_nGrowBy;
        const int64_t nGrown = m_nCount + d;
        return nGrown >= nNeeded ? nGrown : nNeeded + d;
    }

    // Makes room for nNeeded slots: exactly that many for the first storage,
    // by the growth rule afterwards. On failure nothing changes.
    int MakeRoom(int64_t nNeeded)
    {
        if (nNeeded <= m_nCapacity)
            return kErrNone;
        if (nNeeded > INT32_MAX)
            return kErrOutOfMemory;
        const int64_t nCapacity = m_pElements ? std::min<int64_t>(GrownCapacity(nNeeded), INT32_MAX) : nNeeded;
        const uint64_t nBytes = uint64_t(nCapacity) * sizeof(T);
        void* p = m_pElements ? gCMemory::m_pReallocProc(m_pElements, nBytes) : gCMemory::m_pAllocProc(nBytes);
        if (!p)
            return kErrOutOfMemory;
        m_pElements = static_cast<T*>(p);
        m_nCapacity = int32_t(nCapacity);
        return kErrNone;
    }

    // Raises the count to nNewSize (> count), constructing the new elements.
    int GrowCount(int64_t nNewSize)
    {
        if (nNewSize == m_nCount)
            return kErrNone;
        const int nErr = MakeRoom(nNewSize);
        if (nErr != kErrNone)
            return nErr;
        ConstructElements(m_pElements + m_nCount, int(nNewSize - m_nCount));
        m_nCount = int32_t(nNewSize);
        return kErrNone;
    }

    // Lowers the count to nNewSize, destroying the removed elements.
    void Truncate(int nNewSize)
    {
        DestroyElement(m_pElements + nNewSize, m_nCount - nNewSize);
        m_nCount = nNewSize;
    }

    // Opens n default-constructed slots at nIndex (inside the array).
    int OpenGap(int nIndex, int n)
    {
        const int nErr = MakeRoom(int64_t(m_nCount) + n);
        if (nErr != kErrNone)
            return nErr;
        MoveBytes(nIndex + n, nIndex, m_nCount - nIndex);
        ConstructElements(m_pElements + nIndex, n);
        m_nCount += n;
        return kErrNone;
    }

    // Takes back an insertion of n elements at nIndex that could not be
    // completed, leaving the elements as they were before it.
    void UndoInsert(int nIndex, int n, int nOldCount)
    {
        if (nIndex < nOldCount)
            RemoveAt(nIndex, n);
        else
            Truncate(nOldCount);
    }

    // Assigns the elements of src, in order, to the elements from nAt on.
    int AssignRun(int nAt, const gCArray& src)
    {
        for (int i = 0; i < src.m_nCount; ++i) {
            if (gAssignElement(m_pElements[nAt + i], src.m_pElements[i]) != kErrNone)
                return kErrOutOfMemory;
        }
        return kErrNone;
    }

    int InsertCopyOfSelf(int nIndex)
    {
        gCArray copy;
        if (copy.Copy(*this) != kErrNone)
            return kErrOutOfMemory;
        return InsertAt(nIndex, copy);
    }
};

// Arrays nested in arrays (or in records held by arrays) copy deeply and
// report running out of memory.
template <class T>
int gAssignElement(gCArray<T>& dst, const gCArray<T>& src)
{
    return dst.Copy(src);
}
