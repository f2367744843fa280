// The gamma table, the blends in linear space and the colour matcher of CPixel.
#include "base/CPixel.h"

#include <algorithm>
#include <cmath>

namespace {

// Half away from zero, then truncation.
int32_t Nearest(double x) { return int32_t(x > 0 ? x + 0.5 : x - 0.5); }
int32_t Nearest(float x) { return int32_t(x > 0 ? x + 0.5f : x - 0.5f); }

// Opaque blend of s into d by the 16-bit alpha A (1..65534), in linear space.
CPixel LinearBlend(uint32_t d, uint32_t s, uint32_t A, const CPixel::CGammaTable& gt)
{
    uint32_t nResult = 0xFF000000;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const uint32_t x = gt.m_aToLinear[CPixel::ChannelAt(d, nShift)];
        const uint32_t y = gt.m_aToLinear[CPixel::ChannelAt(s, nShift)];
        // Step16 stays between x and y, so the index is within the table. With gamma 2, white over
        // black at alpha 128 reaches linear 2055 and channel 181, where BlendProc's arithmetic
        // gives 128.
        nResult |= uint32_t(gt.m_aFromLinear[CPixel::Step16(x, y, A)]) << nShift;
    }
    return CPixel(nResult);
}

// Source-over compositing of s onto d in linear space, both alphas 1..254,
// with R the composite 16-bit alpha. The weighted mean never exceeds 4095.
CPixel LinearComposite(uint32_t d, uint32_t s, uint32_t R, const CPixel::CGammaTable& gt)
{
    const uint32_t A = (s >> 24) * 257;
    const uint32_t nDestWeight = ((d >> 24) * 257 * (65536 - A)) >> 16;
    uint32_t nResult = (R >> 8) << 24;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        // A and nDestWeight together are at most R, which keeps the quotient a valid index.
        // Dividing by R also takes the alpha weighting back out, since pixels hold straight
        // colour.
        const uint32_t nSum = gt.m_aToLinear[CPixel::ChannelAt(s, nShift)] * A + gt.m_aToLinear[CPixel::ChannelAt(d, nShift)] * nDestWeight;
        nResult |= uint32_t(gt.m_aFromLinear[nSum / R]) << nShift;
    }
    return CPixel(nResult);
}

float LinearUnit(const CPixel::CGammaTable& gt, uint32_t nChannel) { return float(gt.m_aToLinear[nChannel]) / 4095.0f; }

}  // namespace

// The two tables are inverses up to rounding: with g = 2, channel 128 becomes 1032 and returns as
// 128, but channel 1 becomes 0 and stays 0. g has to be positive, as the second table takes 1 / g.
void CPixel::CGammaTable::SetGamma(double g)
{
    for (int i = 0; i < 256; ++i)
        m_aToLinear[i] = uint16_t(Nearest(std::pow(i / 255.0, g) * 4095.0));
    for (int i = 0; i < 4096; ++i)
        m_aFromLinear[i] = uint8_t(Nearest(std::pow(i / 4095.0, 1.0 / g) * 255.0));
}

CPixel CPixel::GammaBlend(CPixel pxDest, CPixel pxSource, const CGammaTable& gt)
{
    const uint32_t A = pxSource.Alpha() * 257;
    if (A == 65535)
        return pxSource;
    if (A == 0)
        return pxDest;
    return LinearBlend(pxDest.m_nValue, pxSource.m_nValue, A, gt);
}

void CPixel::GammaBlend(CPixel pxSource, const CGammaTable& gt)
{
    const uint32_t nAlpha = pxSource.Alpha();
    if (nAlpha == 0)
        return;
    if (nAlpha == 255) {
        *this = pxSource;
        return;
    }
    // Equal colours skip the tables, whose rounding could otherwise shift dark channels.
    if (SameColour(pxSource))
        return;
    *this = LinearBlend(m_nValue, pxSource.m_nValue, nAlpha * 257, gt);
}

CPixel CPixel::GammaAlphaBlend(CPixel pxDest, CPixel pxSource, const CGammaTable& gt)
{
    const uint32_t nAlpha = pxSource.Alpha();
    const uint32_t nDestAlpha = pxDest.Alpha();
    if (nAlpha == 0)
        return pxDest;
    if (nAlpha == 255 || nDestAlpha == 0)
        return pxSource;
    // An opaque destination stays opaque, so the simpler blend serves and LinearComposite gets
    // only alphas 1..254.
    if (nDestAlpha == 255)
        return GammaBlend(pxDest, pxSource, gt);
    const uint32_t R = CPixel::CompositeAlpha16(nDestAlpha * 257, nAlpha * 257);
    return LinearComposite(pxDest.m_nValue, pxSource.m_nValue, R, gt);
}

void CPixel::GammaAlphaBlend(CPixel pxSource, const CGammaTable& gt)
{
    const uint32_t nAlpha = pxSource.Alpha();
    const uint32_t nDestAlpha = Alpha();
    if (nAlpha == 0)
        return;
    if (nAlpha == 255 || nDestAlpha == 0) {
        *this = pxSource;
        return;
    }
    if (nDestAlpha == 255) {
        GammaBlend(pxSource, gt);
        return;
    }
    const uint32_t R = CPixel::CompositeAlpha16(nDestAlpha * 257, nAlpha * 257);
    // Only the alpha has to change when the colours match; two pixels of alpha 128 give R = 49280,
    // hence alpha 192.
    if (SameColour(pxSource))
        m_nValue = ((R >> 8) << 24) | (m_nValue & 0xFFFFFF);
    else
        *this = LinearComposite(m_nValue, pxSource.m_nValue, R, gt);
}

// The largest of the three channel differences counts, so a tolerance spans a cube around the
// reference in linear space.
float CPixel::CUnBlend::Distance(CPixel px, const CGammaTable& gt) const
{
    const float rRed = std::fabs(m_rRed - LinearUnit(gt, px.Red()));
    const float rGreen = std::fabs(m_rGreen - LinearUnit(gt, px.Green()));
    const float rBlue = std::fabs(m_rBlue - LinearUnit(gt, px.Blue()));
    return std::max(rRed, std::max(rGreen, rBlue));
}

uint16_t CPixel::CUnBlend::GenAlpha(CPixel px, const CGammaTable& gt) const
{
    const uint32_t nAlpha = px.Alpha();
    if (m_nAlpha == 0) {
        if (nAlpha == 0)
            return 0xFFFF;
        const int64_t L = Nearest(m_rTolerance * 65535.0f);
        if (int64_t(nAlpha * 257) >= L)
            return 0;
        if (!m_fSoft)
            return 0xFFFF;
        // 16842495 is 65535 * 257, so strength falls in proportion to alpha, and the product fits
        // 32 bits even at alpha 255. At tolerance 0.5, L is 32768 and alpha 64 gives 32640.
        return uint16_t(0xFFFF - (nAlpha * 16842495u) / uint32_t(L));
    }
    if (nAlpha == 0)
        return 0;
    const float rDistance = Distance(px, gt);
    if (rDistance > m_rTolerance)
        return 0;
    if (!m_fSoft)
        return 0xFFFF;
    // The tolerance is too small to grade over: only an exact match counts, and the division below
    // never sees a zero.
    if (m_rTolerance < 0.001f)
        return rDistance == 0 ? 0xFFFF : 0;
    uint32_t nStrength = uint16_t(0xFFFF - Nearest(std::min(1.0f, rDistance / m_rTolerance) * 65535.0f));
    // A pixel fainter than the reference counts less: half the tolerance away gives 32767, and
    // alpha 64 against a reference alpha of 128 halves that to 16383.
    if (nAlpha < m_nAlpha)
        nStrength = nStrength * nAlpha / m_nAlpha;
    return uint16_t(nStrength);
}

CPixel CPixel::CUnBlend::Extract(CPixel px, const CGammaTable& gt) const
{
    if (px.Alpha() == 0)
        return CPixel(0);
    const float rDistance = Distance(px, gt);
    if (rDistance > m_rTolerance)
        return CPixel(px.m_nValue & 0xFFFFFF);
    // Past this test the tolerance is at least 0.001 too, so o is above 0 and can be divided by.
    if (rDistance < 0.001f)
        return CPixel(0);
    const float o = std::min(1.0f, rDistance / m_rTolerance);
    const float aReference[3] = {m_rBlue, m_rGreen, m_rRed};
    uint32_t nResult = uint32_t(Nearest(float(px.Alpha()) * o)) << 24;
    for (int i = 0; i < 3; ++i) {
        // Solves channel = reference * (1 - o) + x * o for x: reference 0.2, channel 0.4 and o =
        // 0.5 give 0.6. The clamp that follows keeps the table index within 0..4095.
        float x = (LinearUnit(gt, CPixel::ChannelAt(px.m_nValue, 8 * i)) - aReference[i]) / o + aReference[i];
        if (x > 1)
            x = 1;
        else if (!(x > 0))
            x = 0;
        nResult |= uint32_t(gt.m_aFromLinear[Nearest(x * 4095.0f)]) << (8 * i);
    }
    return CPixel(nResult);
}
