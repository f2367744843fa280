/*
 * Keeps a grid of bits in one zeroed block of words. GetFlag and SetFlag both find their word
 * through WordOf, whose null for a position outside the grid makes reads give 0 and writes do
 * nothing.
 */
#include "base/CSimpleFlagMap.h"

#include <cstdlib>
#include <cstring>

int CSimpleFlagMap::SetSize(uint32_t nWidth, uint32_t nHeight)
{
    if (nWidth == m_nWidth && nHeight == m_nHeight) {
        Zero();
        return kErrNone;
    }
    DestroySurface();
    // The sum is taken in 64 bits so that a width near the 32-bit limit does not wrap to a tiny
    // row; 33 columns take 2 words.
    const uint32_t nWordsPerRow = uint32_t((uint64_t(nWidth) + 31) / 32);
    const uint64_t nWords = uint64_t(nWordsPerRow) * nHeight;
    if (nWords > kMaxWords)
        return kErrOutOfMemory;
    // With a zero side the pointer stays null, and the bounds test in WordOf rejects every
    // position before using it.
    if (nWords > 0) {
        m_pWords = static_cast<uint32_t*>(std::calloc(nWords, sizeof(uint32_t)));
        if (!m_pWords)
            return kErrOutOfMemory;
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nWordsPerRow = nWordsPerRow;
    return kErrNone;
}

void CSimpleFlagMap::Zero()
{
    if (m_pWords)
        std::memset(m_pWords, 0, WordCount() * sizeof(uint32_t));
}

void CSimpleFlagMap::DestroySurface()
{
    std::free(m_pWords);
    m_pWords = nullptr;
    m_nWidth = m_nHeight = m_nWordsPerRow = 0;
}

int CSimpleFlagMap::GetFlag(uint32_t x, uint32_t y) const
{
    const uint32_t* pWord = WordOf(x, y);
    return pWord ? int((*pWord >> (x % 32)) & 1) : 0;
}

void CSimpleFlagMap::SetFlag(uint32_t x, uint32_t y, int value)
{
    uint32_t* pWord = WordOf(x, y);
    if (!pWord)
        return;
    const uint32_t bit = uint32_t(1) << (x % 32);
    *pWord = value ? *pWord | bit : *pWord & ~bit;
}

// The word that holds the flag of column x in row y, or null outside the map.
uint32_t* CSimpleFlagMap::WordOf(uint32_t x, uint32_t y) const
{
    if (x >= m_nWidth || y >= m_nHeight)
        return nullptr;
    return m_pWords + uint64_t(y) * m_nWordsPerRow + x / 32;
}
