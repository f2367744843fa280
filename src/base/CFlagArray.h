#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"

// A growable array of packed entries of 1, 2, 4 or 8 bits in words of 32 or
// 64 bits. Entry i lives in word i / E (E entries per word) at bit offset
// (i mod E) * width, least significant bits first. Entries can be inserted
// and removed in the middle like the elements of a gCArray; whenever the
// array grows, the entries beyond the old count start as 0. The words come
// from the gCMemory procedures.
//
// The growth step is in words; -1 grows automatically by count / (E * k)
// words (k = 2: half the words in use; k = 1: all of them), clamped to
// 2 .. 2048. Bit-field widths other than 2, 4 or 8 are refused with
// kErrBadParam by SetSize and InsertAt and ignored by RemoveAt and FreeExtra.
template <class Word>
class CPackedFlagArray {
public:
    CPackedFlagArray(const CPackedFlagArray&) = delete;
    CPackedFlagArray& operator=(const CPackedFlagArray&) = delete;

    uint32_t GetSize() const { return m_nCount; }
    uint32_t GetCapacity() const { return m_nCapacity; }
    int32_t GetGrowBy() const { return m_nGrowBy; }
    int32_t GetWidth() const { return m_nWidth; }
    Word* GetData() { return m_pWords; }
    const Word* GetData() const { return m_pWords; }

    // A step >= 0 is stored first (-1 keeps the stored one). kErrOutOfMemory
    // leaves the array as it was.
    int SetSize(uint32_t nCount, int32_t nGrowBy = -1);
    // Inserts value at nIndex (entries from nIndex on move up one place); an
    // index at or past the count grows the array to nIndex + 1 first. A
    // 1-bit array stores 1 for any non-zero value, a bit-field array
    // value & (2^width - 1).
    int InsertAt(uint32_t nIndex, uint32_t value);
    // Removes entry nIndex, moving the entries above it down; an index at or
    // past the count does nothing.
    void RemoveAt(uint32_t nIndex);
    // Shrinks the words to exactly those the count needs.
    void FreeExtra();

    // Entry nIndex, 0 past the count.
    uint32_t GetAt(uint32_t nIndex) const;
    // Stores value at nIndex as InsertAt does; nothing past the count.
    void SetAt(uint32_t nIndex, uint32_t value);

protected:
    // fBitField: entries are fields of 2, 4 or 8 bits, not flags.
    CPackedFlagArray(int32_t nWidth, uint32_t nAutoDivisor, bool fBitField)
        : m_nWidth(nWidth), m_nAutoDivisor(nAutoDivisor), m_fBitField(fBitField)
    {
    }
    ~CPackedFlagArray() { RemoveAll(); }

    void RemoveAll();

private:
    static constexpr uint32_t kWordBits = sizeof(Word) * 8;

    bool ValidWidth() const;
    uint32_t PerWord() const { return kWordBits / uint32_t(m_nWidth); }
    Word EntryMask() const { return (Word(1) << m_nWidth) - 1; }
    uint64_t WordsFor(uint64_t nEntries) const { return (nEntries + PerWord() - 1) / PerWord(); }
    uint64_t CapacityWords() const { return m_nCapacity / PerWord(); }
    uint64_t AutoStep() const;
    int Reallocate(uint64_t nWords);
    int Grow(uint64_t nCount);
    void ClearEntries(uint64_t nFrom, uint64_t nTo);
    void ShiftUp(uint32_t nIndex);
    void ShiftDown(uint32_t nIndex);
    void Store(uint32_t nIndex, uint32_t value);

    Word* m_pWords = nullptr;
    uint32_t m_nCount = 0;
    uint32_t m_nCapacity = 0;
    int32_t m_nGrowBy = -1;
    int32_t m_nWidth;
    uint32_t m_nAutoDivisor;
    bool m_fBitField;
};

extern template class CPackedFlagArray<uint32_t>;
extern template class CPackedFlagArray<uint64_t>;

// Flags in 32-bit words; automatic growth: half the words in use.
class CFlagArray : public CPackedFlagArray<uint32_t> {
public:
    CFlagArray() : CPackedFlagArray(1, 2, false) {}
    using CPackedFlagArray::RemoveAll;
};

// Flags in 64-bit words; automatic growth: all the words in use.
class CFlagArray64 : public CPackedFlagArray<uint64_t> {
public:
    CFlagArray64() : CPackedFlagArray(1, 1, false) {}
    using CPackedFlagArray::RemoveAll;
};

// Fields of 2, 4 or 8 bits in 32-bit words; automatic growth: half the words.
class CBitFlagArray : public CPackedFlagArray<uint32_t> {
public:
    explicit CBitFlagArray(int32_t nWidth) : CPackedFlagArray(nWidth, 2, true) {}
};

// Fields of 2, 4 or 8 bits in 64-bit words; automatic growth: half the words.
class CBitFlagArray64 : public CPackedFlagArray<uint64_t> {
public:
    explicit CBitFlagArray64(int32_t nWidth) : CPackedFlagArray(nWidth, 2, true) {}
};
