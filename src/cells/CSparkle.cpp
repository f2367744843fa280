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

// One row of n pixels blurred from a copy in line into out. Returns whether
// some pixel passed the threshold.
bool FilterRow(const std::vector<CPixel>& line, CPixel* pOut, bool fThreshold)
{
    const int32_t n = int32_t(line.size());
    bool fPassed = false;
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = FilterPixel(line[size_t(std::max(i - 1, 0))], line[size_t(i)],
                              line[size_t(std::min(i + 1, n - 1))], fThreshold, fPassed);
    return fPassed;
}

// The columns pass in place, row after row: each row is blurred from copies
// of itself and of the row above as they were, and the row below, not yet
// changed.
void FilterColumns(const CSparkle::SPixels& m, bool fThreshold)
{
    std::vector<CPixel> above(m.Row(0), m.Row(0) + m.m_nWidth), current(above.size());
    bool fPassed = false;
    for (int32_t y = 0; y < m.m_nHeight; ++y) {
        CPixel* pRow = m.Row(y);
        std::copy_n(pRow, m.m_nWidth, current.begin());
        const CPixel* pBelow = y + 1 < m.m_nHeight ? m.Row(y + 1) : current.data();
        for (int32_t x = 0; x < m.m_nWidth; ++x)
            pRow[x] = FilterPixel(above[size_t(x)], current[size_t(x)], pBelow[x], fThreshold, fPassed);
        std::swap(above, current);
    }
}

// The mean of the filtered map around image pixel (x, y) at half size.
uint32_t GlowSample(const CSparkle::SPixels& m, int32_t x, int32_t y, int nShift)
{
    const int32_t sx = std::min(x / 2, m.m_nWidth - 1);
    const int32_t sy = std::min(y / 2, m.m_nHeight - 1);
    const int32_t sx1 = (x & 1) ? std::min(sx + 1, m.m_nWidth - 1) : sx;
    const int32_t sy1 = (y & 1) ? std::min(sy + 1, m.m_nHeight - 1) : sy;
    const uint32_t a = CPixel::ChannelAt(m.Row(sy)[sx].m_nValue, nShift);
    const uint32_t b = CPixel::ChannelAt(m.Row(sy)[sx1].m_nValue, nShift);
    const uint32_t c = CPixel::ChannelAt(m.Row(sy1)[sx].m_nValue, nShift);
    const uint32_t d = CPixel::ChannelAt(m.Row(sy1)[sx1].m_nValue, nShift);
    if ((x & 1) && (y & 1))
        return (a + b + c + d) / 4;
    if (x & 1)
        return (a + b) / 2;
    if (y & 1)
        return (a + c) / 2;
    return a;
}

} // namespace

int CSparkle::TriFilter(const SPixels& dest, const SPixels& source, bool fThreshold)
{
    if (dest.m_nWidth <= 0 || dest.m_nHeight <= 0)
        return fThreshold ? 0 : 1;
    std::vector<CPixel> line(size_t(dest.m_nWidth));
    bool fPassed = false;
    for (int32_t y = 0; y < dest.m_nHeight; ++y) {
        std::copy_n(source.Row(y), dest.m_nWidth, line.begin());
        fPassed = FilterRow(line, dest.Row(y), fThreshold) || fPassed;
    }
    if (fThreshold && !fPassed)
        return 0;
    FilterColumns(dest, fThreshold);
    return 1;
}

void CSparkle::Glow(CPixel* pRow, int32_t x0, int32_t x1, int32_t y, const SPixels& filtered)
{
    for (int32_t x = x0; x <= x1; ++x) {
        CPixel& px = pRow[x];
        if ((px.m_nValue & 0xFFFFFF) == 0xFFFFFF)
            continue;
        int64_t aChannel[3];
        for (int i = 0; i < 3; ++i) {
            const int nShift = 16 - 8 * i;
            const int64_t g = std::min<int64_t>((int64_t(GlowSample(filtered, x, y, nShift)) * 2200) >> 8, 270);
            aChannel[i] = CPixel::ChannelAt(px.m_nValue, nShift) + std::max<int64_t>(g - 15, 0);
        }
        CCellLighting::Spill(aChannel[0], aChannel[1], aChannel[2], 255);
        px = CPixel((px.m_nValue & 0xFF000000) | uint32_t(aChannel[0]) << 16 | uint32_t(aChannel[1]) << 8 |
                    uint32_t(aChannel[2]));
    }
}
