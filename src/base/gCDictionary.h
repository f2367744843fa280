#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCArray.h"

// Tells the user that a dictionary was filled before its owner set a compare
// callback (a programming error; nothing is added).
void gReportMissingDictionaryCallback();

// A gCArray kept in ascending order by a compare callback.
//
// The callback answers how the key (first argument) stands to the element
// (second argument): positive when the key sorts before the element, negative
// when it sorts after it, 0 when they are equal. Searches compare with the
// first and the last element and then halve the range, so keys that arrive in
// ascending order cost two callback calls each.
//
// A key equal to an element is refused with kErrDuplicateKey unless equal keys
// are allowed; then it goes before the equal element the search met, except
// that a key equal to the last element goes behind it. The dictionary never
// deletes what pointer elements point to.
template <class T>
class gCDictionary : public gCArray<T> {
public:
    using CompareProc = int32_t (*)(const T& key, const T& element, void* pContext);

    gCDictionary() = default;
    virtual ~gCDictionary() = default;

    virtual void SetCompareCallback(CompareProc pCompare, void* pContext)
    {
        m_pCompare = pCompare;
        m_pContext = pContext;
    }
    void SetAllowEqualKeys(int fAllow) { m_fAllowEqualKeys = fAllow; }

    // kErrNone, kErrOutOfMemory, kErrDuplicateKey, or kErrInvalidObject when
    // no callback is set (nothing is added).
    int AddKey(const T& key)
    {
        if (!m_pCompare) {
            gReportMissingDictionaryCallback();
            return kErrInvalidObject;
        }
        const int nIndex = InsertionIndex(key);
        return nIndex < 0 ? kErrDuplicateKey : this->InsertAt(nIndex, key);
    }

    // Places the key as AddKey does and answers where it now stands; -1 when
    // there is no callback, for a refused equal key and when memory runs out.
    int AddKeyReturnIndex(const T& key)
    {
        if (!m_pCompare)
            return -1;
        const int nIndex = InsertionIndex(key);
        if (nIndex < 0 || this->InsertAt(nIndex, key) != kErrNone)
            return -1;
        return nIndex;
    }

    // Index of an element equal to the key, or -1.
    int GetIndexOfElement(const T& key) const
    {
        const int n = this->m_nCount;
        if (n == 0 || !m_pCompare)
            return -1;
        const int c0 = Cmp(key, 0);
        if (c0 == 0)
            return 0;
        if (n == 1 || c0 > 0)
            return -1;
        const int cLast = Cmp(key, n - 1);
        if (cLast == 0)
            return n - 1;
        if (cLast < 0)
            return -1;
        Range r;
        return Halve(key, r) == EStop::Equal ? r.mid : -1;
    }

    // Index of the last element that does not sort after the key, or -1.
    int GetIndexOfElementLeq(const T& key) const
    {
        const int n = this->m_nCount;
        if (n == 0 || !m_pCompare)
            return -1;
        const int c0 = Cmp(key, 0);
        if (c0 > 0)
            return -1;
        if (n == 1 || c0 == 0)
            return 0;
        if (Cmp(key, n - 1) <= 0)
            return n - 1;
        Range r;
        return Halve(key, r) == EStop::Before ? r.lo : r.mid;
    }

    // Removes one element equal to the key: kErrNone, kErrKeyNotFound, or
    // kErrInvalidObject when no callback is set.
    virtual int RemoveElement(const T& key)
    {
        if (!m_pCompare)
            return kErrInvalidObject;
        const int nIndex = GetIndexOfElement(key);
        if (nIndex < 0)
            return kErrKeyNotFound;
        this->RemoveAt(nIndex, 1);
        return kErrNone;
    }
    int RemoveKey(const T& key) { return RemoveElement(key); }

protected:
    CompareProc m_pCompare = nullptr;
    void* m_pContext = nullptr;
    int32_t m_fAllowEqualKeys = 0;

private:
    int Cmp(const T& key, int nIndex) const { return m_pCompare(key, this->m_pElements[nIndex], m_pContext); }

    // Where the key goes, or -1 when it is a refused equal key.
    int InsertionIndex(const T& key) const
    {
        const int n = this->m_nCount;
        if (n == 0)
            return 0;
        const int c0 = Cmp(key, 0);
        if (n == 1) {
            if (c0 == 0)
                return m_fAllowEqualKeys ? 1 : -1;
            return c0 < 0 ? 1 : 0;
        }
        if (c0 >= 0)
            return c0 > 0 || m_fAllowEqualKeys ? 0 : -1;
        const int cLast = Cmp(key, n - 1);
        if (cLast <= 0)
            return cLast < 0 || m_fAllowEqualKeys ? n : -1;
        Range r;
        switch (Halve(key, r)) {
        case EStop::Equal:
            return m_fAllowEqualKeys ? r.mid : -1;
        case EStop::After:
            return r.hi;
        case EStop::Before:
            break;
        }
        return r.mid;
    }

    // How a halving search ended: at an element equal to the key, or with
    // the key between mid and hi = mid + 1 (After), or between lo = mid - 1
    // and mid (Before).
    enum class EStop { Equal, After, Before };
    struct Range {
        int lo = 0, mid = 0, hi = 0;
    };

    // The halving search for a key known to sort after element 0 and before
    // element n - 1 (n >= 2).
    EStop Halve(const T& key, Range& r) const
    {
        r.lo = 0;
        r.hi = this->m_nCount - 1;
        r.mid = this->m_nCount / 2;
        for (;;) {
            const int c = Cmp(key, r.mid);
            if (c == 0)
                return EStop::Equal;
            if (c < 0) {
                if (r.mid + 1 >= r.hi)
                    return EStop::After;
                r.lo = r.mid;
                r.mid += (r.hi - r.mid) / 2;
            } else {
                if (r.mid - 1 <= r.lo)
                    return EStop::Before;
                r.hi = r.mid;
                r.mid = r.lo + (r.mid - r.lo) / 2;
            }
        }
    }
};

// Key compare procedures: 1 when key < element, -1 when key > element, else 0
// (so a float comparison involving a NaN answers 0). The context is ignored.
template <class K>
int32_t gCompareKeys(const K& key, const K& element, void*)
{
    if (key < element)
        return 1;
    if (element < key)
        return -1;
    return 0;
}

struct gCDictionaryInt32 {
    static int32_t Compare(const int32_t& key, const int32_t& element, void* pContext)
    {
        return gCompareKeys(key, element, pContext);
    }
};

struct gCDictionaryReal {
    static int32_t Compare(const float& key, const float& element, void* pContext)
    {
        return gCompareKeys(key, element, pContext);
    }
};

// A dictionary of unsigned 32-bit values that refuses equal keys.
class gCDictionaryUint32 : public gCDictionary<uint32_t> {
public:
    gCDictionaryUint32() { SetCompareCallback(Compare, nullptr); }
    ~gCDictionaryUint32() override = default;

    static int32_t Compare(const uint32_t& key, const uint32_t& element, void* pContext)
    {
        return gCompareKeys(key, element, pContext);
    }
};
