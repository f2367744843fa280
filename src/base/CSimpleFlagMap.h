#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"

// A fixed grid of flags in rows of 32-bit words: the flag of column x in row
// y is bit (x mod 32) of word (y * words per row + x / 32). The words come
// from the plain C allocator. The sizes may come from peers, so the word
// count is taken in 64 bits and limited.
class CSimpleFlagMap {
public:
    // Largest number of words a map holds.
    static constexpr uint64_t kMaxWords = INT32_MAX;

    CSimpleFlagMap() = default;
    CSimpleFlagMap(const CSimpleFlagMap&) = delete;
    CSimpleFlagMap& operator=(const CSimpleFlagMap&) = delete;
    ~CSimpleFlagMap() { DestroySurface(); }

    // The same sizes clear every flag and keep the words; other sizes make
    // new zeroed words. kErrOutOfMemory (too many words, or no memory) leaves
    // the map empty.
    int SetSize(uint32_t nWidth, uint32_t nHeight);
    // Clears every flag.
    void Zero();
    // Frees the words; all sizes become 0.
    void DestroySurface();

    uint32_t GetWidth() const { return m_nWidth; }
    uint32_t GetHeight() const { return m_nHeight; }
    uint32_t GetWordsPerRow() const { return m_nWordsPerRow; }
    uint32_t* GetData() { return m_pWords; }

    // The flag of column x in row y; 0 outside the map.
    int GetFlag(uint32_t x, uint32_t y) const;
    // Sets (value non-zero) or clears a flag; nothing outside the map.
    void SetFlag(uint32_t x, uint32_t y, int value);

private:
    uint64_t WordCount() const { return uint64_t(m_nWordsPerRow) * m_nHeight; }
    uint32_t* WordOf(uint32_t x, uint32_t y) const;

    uint32_t* m_pWords = nullptr;
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    uint32_t m_nWordsPerRow = 0;
};
