#include "cells/CSparkle.h"

#include <algorithm>
#include <vector>

#include "cells/CCellLighting.h"

namespace {

constexpr uint32_t kBright = 191;

uint32_t Brightness(CPixel px)
{
    return px.Red() + px.Green() + px.Blue();
}

CPixel Tap(CPixel a, CPixel b, CPixel c)
{
    uint32_t n = 0xFF000000;
    for (int nShift = 0; nShift <= 16; nShift += 8)
        n |= ((CPixel::ChannelAt(a.m_nValue, nShift) + 2 * CPixel::ChannelAt(b.m_nValue, nShift) +
               CPixel::ChannelAt(c.m_nValue, nShift)) >>
              2)
             << nShift;
    return CPixel(n);
}

// The blur of one pixel from its neighbours before and after it (along a row
// or a column); with the threshold only beside a bright pixel, else black.
CPixel FilterPixel(CPixel pxBefore, CPixel px, CPixel pxAfter, bool fThreshold, bool& fPassed)
{
    const bool fPass = !fThreshold || Brightness(pxBefore) > kBright || Brightness(pxAfter) > kBright;
    fPassed = fPassed || fPass;
    return fPass ? Tap(pxBefore, px, pxAfter) : CPixel(0xFF000000);
}

// Row y blurred down the columns of source, the rows above and below clamped
// to the map, into pOut (not a row of source).
void FilterColumnsRow(const CSparkle::SPixels& source, int32_t y, CPixel* pOut, bool fThreshold)
{
    const CPixel* pAbove = source.Row(std::max(y - 1, 0));
    const CPixel* pBelow = source.Row(std::min(y + 1, source.m_nHeight - 1));
    CSparkle::FilterAcross(pAbove, source.Row(y), pBelow, source.m_nWidth, pOut, fThreshold);
}

// The four pixels of the filtered map around image pixel (x, y) at half
// size: the one under it, then right, below and below right of it where the
// pixel lies between map pixels (else the one under it again).
struct SGlowTaps {
    CPixel m_a, m_b, m_c, m_d;

    SGlowTaps(const CSparkle::SPixels& m, int32_t x, int32_t y)
    {
        const int32_t sx = std::min(x / 2, m.m_nWidth - 1);
        const int32_t sy = std::min(y / 2, m.m_nHeight - 1);
        const int32_t sx1 = (x & 1) ? std::min(sx + 1, m.m_nWidth - 1) : sx;
        const int32_t sy1 = (y & 1) ? std::min(sy + 1, m.m_nHeight - 1) : sy;
        m_a = m.Row(sy)[sx];
        m_b = m.Row(sy)[sx1];
        m_c = m.Row(sy1)[sx];
        m_d = m.Row(sy1)[sx1];
    }

    // No channel above 1: a glow of at most 8, too faint to add anything.
    bool Dark() const { return ((m_a.m_nValue | m_b.m_nValue | m_c.m_nValue | m_d.m_nValue) & 0xFEFEFE) == 0; }

    // The mean of one channel over the taps pixel (x, y) uses.
    uint32_t Mean(int32_t x, int32_t y, int nShift) const
    {
        const uint32_t a = CPixel::ChannelAt(m_a.m_nValue, nShift), b = CPixel::ChannelAt(m_b.m_nValue, nShift);
        const uint32_t c = CPixel::ChannelAt(m_c.m_nValue, nShift), d = CPixel::ChannelAt(m_d.m_nValue, nShift);
        if ((x & 1) && (y & 1))
            return (a + b + c + d) / 4;
        if (x & 1)
            return (a + b) / 2;
        if (y & 1)
            return (a + c) / 2;
        return a;
    }
};

} // namespace

int CSparkle::TriFilter(const SPixels& dest, const SPixels& source, bool fThreshold)
{
    if (dest.m_nWidth <= 0 || dest.m_nHeight <= 0)
        return fThreshold ? 0 : 1;
    std::vector<CPixel> rows(size_t(dest.m_nWidth) * size_t(dest.m_nHeight));
    const SPixels across{rows.data(), dest.m_nWidth, dest.m_nHeight, dest.m_nWidth};
    bool fPassed = false;
    for (int32_t y = 0; y < dest.m_nHeight; ++y)
        fPassed = FilterAlong(source.Row(y), dest.m_nWidth, across.Row(y), fThreshold) || fPassed;
    if (fThreshold && !fPassed)
        return 0;
    for (int32_t y = 0; y < dest.m_nHeight; ++y)
        FilterColumnsRow(across, y, dest.Row(y), fThreshold);
    return 1;
}

bool CSparkle::GlintRows(const SPixels& sparkle, const SPixels& filtered, int32_t nFirst, int32_t nLast)
{
    bool fPassed = false;
    for (int32_t y = nFirst; y <= nLast; ++y)
        fPassed = FilterAlong(sparkle.Row(y), sparkle.m_nWidth, filtered.Row(y), true) || fPassed;
    return fPassed;
}

void CSparkle::GlintColumnsBlurRows(const SPixels& filtered, const SPixels& scratch, int32_t nFirst, int32_t nLast,
                                    CPixel* pLine)
{
    for (int32_t y = nFirst; y <= nLast; ++y) {
        FilterColumnsRow(filtered, y, pLine, true);
        FilterAlong(pLine, filtered.m_nWidth, scratch.Row(y), false);
    }
}

void CSparkle::BlurColumns(const SPixels& scratch, const SPixels& filtered, int32_t nFirst, int32_t nLast)
{
    for (int32_t y = nFirst; y <= nLast; ++y)
        FilterColumnsRow(scratch, y, filtered.Row(y), false);
}

bool CSparkle::FilterAlongScalar(const CPixel* pIn, int32_t n, CPixel* pOut, bool fThreshold)
{
    bool fPassed = false;
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = FilterPixel(pIn[std::max(i - 1, 0)], pIn[i], pIn[std::min(i + 1, n - 1)], fThreshold, fPassed);
    return fPassed;
}

bool CSparkle::FilterAcrossScalar(const CPixel* pBefore, const CPixel* pRow, const CPixel* pAfter, int32_t n,
                                  CPixel* pOut, bool fThreshold)
{
    bool fPassed = false;
    for (int32_t x = 0; x < n; ++x)
        pOut[x] = FilterPixel(pBefore[x], pRow[x], pAfter[x], fThreshold, fPassed);
    return fPassed;
}

void CSparkle::GlowScalar(CPixel* pRow, int32_t x0, int32_t x1, int32_t y, const SPixels& filtered)
{
    for (int32_t x = x0; x <= x1; ++x) {
        CPixel& px = pRow[x];
        if ((px.m_nValue & 0xFFFFFF) == 0xFFFFFF)
            continue;
        const SGlowTaps taps(filtered, x, y);
        if (taps.Dark())
            continue;
        int64_t aChannel[3];
        for (int i = 0; i < 3; ++i) {
            const int nShift = 16 - 8 * i;
            const int64_t g = std::min<int64_t>((int64_t(taps.Mean(x, y, nShift)) * 2200) >> 8, 270);
            aChannel[i] = CPixel::ChannelAt(px.m_nValue, nShift) + std::max<int64_t>(g - 15, 0);
        }
        CCellLighting::Spill(aChannel[0], aChannel[1], aChannel[2], 255);
        px = CPixel((px.m_nValue & 0xFF000000) | uint32_t(aChannel[0]) << 16 | uint32_t(aChannel[1]) << 8 |
                    uint32_t(aChannel[2]));
    }
}
