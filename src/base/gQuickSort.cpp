#include "base/gQuickSort.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

struct SSortRun {
    unsigned char* pBase;
    int nSize;
    QuickSortCompare fnCompare;
    unsigned long long nContext;

    unsigned char* At(int i) const { return pBase + int64_t(i) * nSize; }
    int Compare(int i, int j) const { return fnCompare(At(i), At(j), nContext); }
    void Swap(int i, int j) const;
    void Sort(int nFirst, int nLast) const;
};

template <class Word>
void SwapWords(unsigned char*& a, unsigned char*& b, int& nBytes)
{
    for (; nBytes >= int(sizeof(Word)); nBytes -= int(sizeof(Word)), a += sizeof(Word), b += sizeof(Word)) {
        Word x, y;
        std::memcpy(&x, a, sizeof(Word));
        std::memcpy(&y, b, sizeof(Word));
        std::memcpy(a, &y, sizeof(Word));
        std::memcpy(b, &x, sizeof(Word));
    }
}

void SSortRun::Swap(int i, int j) const
{
    if (i == j)
        return;
    unsigned char* a = At(i);
    unsigned char* b = At(j);
    int nBytes = nSize;
    if (nBytes == 8)
        SwapWords<uint64_t>(a, b, nBytes);
    SwapWords<uint32_t>(a, b, nBytes);
    SwapWords<uint8_t>(a, b, nBytes);
}

// Three-way partition around the middle element: smaller, equal, larger.
// The equal block is done; the smaller side is sorted by recursion (at most
// half the range, so the depth stays below log2 of the count) and the larger
// side by the loop.
void SSortRun::Sort(int nFirst, int nLast) const
{
    while (nFirst < nLast) {
        Swap(nFirst + (nLast - nFirst) / 2, nFirst);
        int nLess = nFirst, i = nFirst + 1, nMore = nLast;
        // [nLess, i) holds keys equal to the pivot, which sits at nLess.
        while (i <= nMore) {
            int c = Compare(i, nLess);
            if (c < 0)
                Swap(nLess++, i++);
            else if (c > 0)
                Swap(i, nMore--);
            else
                ++i;
        }
        if (nLess - nFirst < nLast - nMore) {
            Sort(nFirst, nLess - 1);
            nFirst = nMore + 1;
        } else {
            Sort(nMore + 1, nLast);
            nLast = nLess - 1;
        }
    }
}

} // namespace

void QuickSort(void* pBase, int nCount, QuickSortCompare fnCompare, unsigned long long nContext)
{
    QuickSort(pBase, nCount, int(sizeof(void*)), fnCompare, nContext);
}

void QuickSort(void* pBase, int nCount, int nSize, QuickSortCompare fnCompare, unsigned long long nContext)
{
    if (!pBase || !fnCompare || nCount < 2 || nSize <= 0)
        return;
    SSortRun run{static_cast<unsigned char*>(pBase), nSize, fnCompare, nContext};
    run.Sort(0, nCount - 1);
}
