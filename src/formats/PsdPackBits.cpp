#include "formats/PsdPackBits.h"

namespace {

constexpr int kMostSamples = 127;

// The length of the run of samples equal to row[i] from i, at most 127.
int RunFrom(const uint8_t* p, int i, int n)
{
    const int nEnd = i + kMostSamples < n ? i + kMostSamples : n;
    int k = i + 1;
    while (k < nEnd && p[k] == p[i])
        ++k;
    return k - i;
}

// The length of the literal from i: samples while each differs from the
// one before it, at most 127.
int LiteralFrom(const uint8_t* p, int i, int n)
{
    const int nEnd = i + kMostSamples < n ? i + kMostSamples : n;
    int k = i + 1;
    while (k < nEnd && p[k] != p[k - 1])
        ++k;
    return k - i;
}

// Walks the packets of a row; emit(run, count, at) for each.
template <class Emit>
void WalkPackets(const uint8_t* p, int n, Emit&& emit)
{
    int i = 0;
    while (i < n) {
        const int nRun = i + 1 < n ? RunFrom(p, i, n) : 1;
        if (nRun >= 2) {
            if (!emit(true, nRun, i))
                return;
            i += nRun;
            continue;
        }
        const int nLiteral = LiteralFrom(p, i, n);
        if (!emit(false, nLiteral, i))
            return;
        i += nLiteral;
    }
}

} // namespace

const uint8_t* CChannelRows::Row(int32_t y)
{
    const uint8_t* pRow = m_pFirst + size_t(y) * m_nRowBytes;
    if (m_nStep == 1)
        return pRow;
    m_row.resize(size_t(m_nWidth));
    uint8_t* pOut = m_row.data();
    if (m_nStep == 4) {
        // Whole pixel words shifted: the loop the compiler turns into vector code.
        const unsigned nShift = unsigned(m_nByte) * 8;
        for (int32_t x = 0; x < m_nWidth; ++x) {
            uint32_t v;
            __builtin_memcpy(&v, pRow + size_t(x) * 4, 4);
            pOut[x] = uint8_t(v >> nShift);
        }
        return pOut;
    }
    for (int32_t x = 0; x < m_nWidth; ++x)
        pOut[x] = pRow[size_t(x) * size_t(m_nStep) + size_t(m_nByte)];
    return pOut;
}

uint16_t PackedRowLength(const uint8_t* pRow, int nWidth)
{
    unsigned n = 0;
    WalkPackets(pRow, nWidth, [&](bool fRun, int nCount, int) {
        n += fRun ? 2u : unsigned(nCount) + 1u;
        return true;
    });
    return uint16_t(n);
}

int PackRow(const uint8_t* pRow, int nWidth, uint8_t* pOut, int nOutSize)
{
    int o = 0;
    WalkPackets(pRow, nWidth, [&](bool fRun, int nCount, int at) {
        const int nBytes = fRun ? 2 : nCount + 1;
        if (o + nBytes > nOutSize)
            return false;
        pOut[o++] = uint8_t(fRun ? 1 - nCount : nCount - 1);
        for (int k = 0; k < (fRun ? 1 : nCount); ++k)
            pOut[o++] = pRow[at + k];
        return true;
    });
    return o;
}
