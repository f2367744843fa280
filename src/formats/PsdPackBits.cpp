#include "formats/PsdPackBits.h"

namespace {

constexpr int kMostSamples = 127;

// The samples of a row S bytes apart: 1 for grey rows, 4 for one byte of
// each pixel word.
template <int S>
struct SSamples {
    const uint8_t* p;
    uint8_t operator[](int i) const { return p[size_t(i) * S]; }
};

// The length of the run of samples equal to row[i] from i, at most 127.
template <class Row>
int RunFrom(const Row& p, int i, int n)
{
    const int nEnd = i + kMostSamples < n ? i + kMostSamples : n;
    int k = i + 1;
    while (k < nEnd && p[k] == p[i])
        ++k;
    return k - i;
}

// The length of the literal from i: samples while each differs from the
// one before it, at most 127.
template <class Row>
int LiteralFrom(const Row& p, int i, int n)
{
    const int nEnd = i + kMostSamples < n ? i + kMostSamples : n;
    int k = i + 1;
    while (k < nEnd && p[k] != p[k - 1])
        ++k;
    return k - i;
}

// Walks the packets of a row; emit(run, count, at) for each.
template <class Row, class Emit>
void WalkPackets(const Row& p, int n, Emit&& emit)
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

template <class Row>
uint16_t LengthOf(const Row& p, int n)
{
    unsigned nBytes = 0;
    WalkPackets(p, n, [&](bool fRun, int nCount, int) {
        nBytes += fRun ? 2u : unsigned(nCount) + 1u;
        return true;
    });
    return uint16_t(nBytes);
}

template <class Row>
int Pack(const Row& p, int n, uint8_t* pOut, int nOutSize)
{
    int o = 0;
    WalkPackets(p, n, [&](bool fRun, int nCount, int at) {
        const int nBytes = fRun ? 2 : nCount + 1;
        if (o + nBytes > nOutSize)
            return false;
        pOut[o++] = uint8_t(fRun ? 1 - nCount : nCount - 1);
        for (int k = 0; k < (fRun ? 1 : nCount); ++k)
            pOut[o++] = p[at + k];
        return true;
    });
    return o;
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

uint16_t PackedRowLength(const uint8_t* pRow, int nWidth) { return LengthOf(SSamples<1>{pRow}, nWidth); }

int PackRow(const uint8_t* pRow, int nWidth, uint8_t* pOut, int nOutSize)
{
    return Pack(SSamples<1>{pRow}, nWidth, pOut, nOutSize);
}

uint16_t PackedRowLength(CChannelRows& c, int32_t y)
{
    if (c.Step() == 4)
        return LengthOf(SSamples<4>{c.Samples(y)}, c.Width());
    return PackedRowLength(c.Row(y), c.Width());
}

int PackRow(CChannelRows& c, int32_t y, uint8_t* pOut, int nOutSize)
{
    if (c.Step() == 4)
        return Pack(SSamples<4>{c.Samples(y)}, c.Width(), pOut, nOutSize);
    return PackRow(c.Row(y), c.Width(), pOut, nOutSize);
}
