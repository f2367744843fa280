#include "base/CFlagArray.h"

#include <algorithm>

#include "base/gCMemory.h"

template <class Word>
bool CPackedFlagArray<Word>::ValidWidth() const
{
    return m_fBitField ? m_nWidth == 2 || m_nWidth == 4 || m_nWidth == 8 : m_nWidth == 1;
}

template <class Word>
uint64_t CPackedFlagArray<Word>::AutoStep() const
{
    return std::clamp<uint64_t>(m_nCount / (uint64_t(PerWord()) * m_nAutoDivisor), 2, 2048);
}

template <class Word>
int CPackedFlagArray<Word>::SetSize(uint32_t nCount, int32_t nGrowBy)
{
    if (!ValidWidth())
        return kErrBadParam;
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    if (nCount == m_nCount)
        return kErrNone;
    if (nCount == 0) {
        RemoveAll();
        return kErrNone;
    }
    if (nCount > m_nCapacity) {
        // The capacity in entries must stay a 32-bit number.
        const uint64_t nMaxWords = UINT32_MAX / PerWord();
        const uint64_t nNeeded = WordsFor(nCount);
        if (nNeeded > nMaxWords)
            return kErrOutOfMemory;
        const uint64_t nStep = m_nGrowBy == -1 ? AutoStep() : uint64_t(m_nGrowBy);
        const uint64_t nWords = m_pWords ? std::max(CapacityWords() + nStep, nNeeded) : nNeeded;
        if (Reallocate(std::min(nWords, nMaxWords)) != kErrNone)
            return kErrOutOfMemory;
        ClearEntries(m_nCount, m_nCapacity);
    } else if (nCount > m_nCount) {
        ClearEntries(m_nCount, nCount);
    }
    m_nCount = nCount;
    return kErrNone;
}

template <class Word>
int CPackedFlagArray<Word>::InsertAt(uint32_t nIndex, uint32_t value)
{
    if (!ValidWidth())
        return kErrBadParam;
    const bool fInside = nIndex < m_nCount;
    const int nErr = Grow(fInside ? uint64_t(m_nCount) + 1 : uint64_t(nIndex) + 1);
    if (nErr != kErrNone)
        return nErr;
    if (fInside)
        ShiftUp(nIndex);
    Store(nIndex, value);
    return kErrNone;
}

template <class Word>
void CPackedFlagArray<Word>::RemoveAt(uint32_t nIndex)
{
    if (!ValidWidth() || nIndex >= m_nCount)
        return;
    ShiftDown(nIndex);
    --m_nCount;
}

template <class Word>
void CPackedFlagArray<Word>::FreeExtra()
{
    if (!ValidWidth())
        return;
    const uint64_t nWords = WordsFor(m_nCount);
    if (nWords == 0)
        RemoveAll();
    else if (nWords != CapacityWords())
        Reallocate(nWords);  // a failed shrink keeps the larger words
}

template <class Word>
void CPackedFlagArray<Word>::RemoveAll()
{
    if (m_pWords)
        gCMemory::m_pFreeProc(m_pWords);
    m_pWords = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
}

template <class Word>
uint32_t CPackedFlagArray<Word>::GetAt(uint32_t nIndex) const
{
    if (nIndex >= m_nCount)
        return 0;
    const uint32_t nShift = (nIndex % PerWord()) * uint32_t(m_nWidth);
    return uint32_t((m_pWords[nIndex / PerWord()] >> nShift) & EntryMask());
}

template <class Word>
void CPackedFlagArray<Word>::SetAt(uint32_t nIndex, uint32_t value)
{
    if (nIndex < m_nCount)
        Store(nIndex, value);
}

template <class Word>
int CPackedFlagArray<Word>::Reallocate(uint64_t nWords)
{
    const uint64_t nBytes = nWords * sizeof(Word);
    void* p = m_pWords ? gCMemory::m_pReallocProc(m_pWords, nBytes) : gCMemory::m_pAllocProc(nBytes);
    if (!p)
        return kErrOutOfMemory;
    m_pWords = static_cast<Word*>(p);
    m_nCapacity = uint32_t(nWords * PerWord());
    return kErrNone;
}

// SetSize for a count that may not fit the 32-bit count field.
template <class Word>
int CPackedFlagArray<Word>::Grow(uint64_t nCount)
{
    return nCount > UINT32_MAX ? kErrOutOfMemory : SetSize(uint32_t(nCount));
}

// Sets the entries nFrom .. nTo - 1 to 0.
template <class Word>
void CPackedFlagArray<Word>::ClearEntries(uint64_t nFrom, uint64_t nTo)
{
    uint64_t nBit = nFrom * uint32_t(m_nWidth);
    const uint64_t nEnd = nTo * uint32_t(m_nWidth);
    while (nBit < nEnd) {
        const uint32_t nOffset = uint32_t(nBit % kWordBits);
        const uint64_t nBits = std::min<uint64_t>(kWordBits - nOffset, nEnd - nBit);
        const Word mask = nBits == kWordBits ? ~Word(0) : ((Word(1) << nBits) - 1) << nOffset;
        m_pWords[nBit / kWordBits] &= ~mask;
        nBit += nBits;
    }
}

// Moves the entries from nIndex to the end of the capacity up one place; each
// word's top entry is carried into the bottom of the next word.
template <class Word>
void CPackedFlagArray<Word>::ShiftUp(uint32_t nIndex)
{
    const uint32_t nWidth = uint32_t(m_nWidth);
    const uint64_t nFirst = nIndex / PerWord();
    const Word below = (Word(1) << ((nIndex % PerWord()) * nWidth)) - 1;
    Word word = m_pWords[nFirst];
    Word carry = word >> (kWordBits - nWidth);
    m_pWords[nFirst] = (word & below) | ((word & ~below) << nWidth);
    for (uint64_t w = nFirst + 1; w < CapacityWords(); ++w) {
        word = m_pWords[w];
        m_pWords[w] = (word << nWidth) | carry;
        carry = word >> (kWordBits - nWidth);
    }
}

// The mirror of ShiftUp: entry nIndex is dropped and every entry above it,
// up to the end of the capacity, moves down one place.
template <class Word>
void CPackedFlagArray<Word>::ShiftDown(uint32_t nIndex)
{
    const uint32_t nWidth = uint32_t(m_nWidth);
    const uint32_t nTop = kWordBits - nWidth;
    const uint64_t nFirst = nIndex / PerWord();
    const uint32_t nOffset = (nIndex % PerWord()) * nWidth;
    Word carry = 0;
    for (uint64_t w = CapacityWords() - 1; w > nFirst; --w) {
        const Word word = m_pWords[w];
        m_pWords[w] = (word >> nWidth) | (carry << nTop);
        carry = word & EntryMask();
    }
    const Word word = m_pWords[nFirst];
    const Word below = (Word(1) << nOffset) - 1;
    const Word above = word & ~below & ~(EntryMask() << nOffset);
    m_pWords[nFirst] = (word & below) | (above >> nWidth) | (carry << nTop);
}

template <class Word>
void CPackedFlagArray<Word>::Store(uint32_t nIndex, uint32_t value)
{
    const Word entry = m_fBitField ? Word(value) & EntryMask() : Word(value != 0);
    const uint32_t nShift = (nIndex % PerWord()) * uint32_t(m_nWidth);
    Word& word = m_pWords[nIndex / PerWord()];
    word = (word & ~(EntryMask() << nShift)) | (entry << nShift);
}

template class CPackedFlagArray<uint32_t>;
template class CPackedFlagArray<uint64_t>;
