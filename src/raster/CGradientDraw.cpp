#include "raster/CGradient.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

// The colour table, its lookups and the fill of images with the ramp.

namespace {

constexpr CPixel kOpaqueBlack(0xFF000000);
constexpr CPixel kOpaqueWhite(0xFFFFFFFF);
constexpr uint32_t kGreyWhite = 0xFF00FFFF; // white in the grey form
constexpr uint32_t kLastPosition = uint32_t(CGradient::kTableSteps) * 256;

// An 8-bit fraction 0..255 as a LerpPixel256 weight 0..256 (255 -> 256, 128 -> 129).
uint32_t Widen(uint32_t f) { return uint32_t((uint64_t(f) * 8454401) >> 23); }

// The ease 3t^2 - 2t^3 of an 8-bit fraction, 0..255, in unsigned 32-bit arithmetic.
uint32_t Ease8(uint32_t f)
{
    const uint32_t s = f * 257;
    return ((196608 - 514 * f) * ((s * s) / 65536)) / 16777216;
}

// The same ease of a 16-bit fraction, 0..65535.
uint32_t Ease16(uint32_t u) { return ((196608 - 2 * u) * ((u * u) / 65536)) / 65536; }

// a + (b - a) * u / 2^shift, rounded down.
int32_t LerpDown(int32_t a, int32_t b, int64_t u, int nShift) { return a + int32_t(((b - a) * u) >> nShift); }

// The Catmull-Rom curve from p1 (t = 0) to p2 (t = 1), the point before p1
// taken equal to p1 and p3 the point after p2; rounded and limited to 0..nMax.
int32_t Spline(int32_t p1, int32_t p2, int32_t p3, float t, int32_t nMax)
{
    const float P1 = float(p1), P2 = float(p2), P3 = float(p3);
    const float v = 0.5f * ((((3.0f * (P1 - P2) - P1 + P3) * t + (2.0f * P1 - 5.0f * P1 + 4.0f * P2 - P3)) * t +
                             (P2 - P1)) * t + 2.0f * P1);
    return std::clamp(RoundToInt(v), 0, nMax);
}

uint32_t Channel(CPixel px, int nShift) { return CPixel::ChannelAt(px.m_nValue, nShift); }
int32_t Grey(CPixel px) { return int32_t(px.m_nValue & 0xFFFF); }
int32_t Alpha(CPixel px) { return int32_t(px.Alpha()); }
CPixel GreyWord(int32_t nAlpha, int32_t nGrey) { return CPixel((uint32_t(nAlpha) << 24) | uint32_t(nGrey)); }

CPixel ColourSpline(CPixel e, CPixel l, CPixel f, float t)
{
    uint32_t nValue = 0;
    for (int nShift = 24; nShift >= 0; nShift -= 8)
        nValue |= uint32_t(Spline(Channel(e, nShift), Channel(l, nShift), Channel(f, nShift), t, 255)) << nShift;
    return CPixel(nValue);
}

// A grey entry between two grey words by a 16-bit weight.
CPixel GreyLerp(CPixel a, CPixel b, int64_t u, int nShift)
{
    return GreyWord(LerpDown(Alpha(a), Alpha(b), u, nShift), LerpDown(Grey(a), Grey(b), u, nShift));
}

} // namespace

CPixel CGradient::TableForm(CPixel px) const
{
    if (!m_fGrey)
        return px;
    const int32_t g = int32_t((px.Red() + px.Green() + px.Blue()) / 3);
    return GreyWord(Alpha(px), g * 257);
}

// Step j of n from E toward l; F is the colour after l, for the spline.
CPixel CGradient::Interpolate(CPixel e, CPixel l, CPixel f, int j, int n) const
{
    const float t = float(j) / float(n);
    if (m_fGrey) {
        const uint32_t u = uint32_t((int64_t(j) * 65536) / n);
        if (m_nInterpolation == kSpline)
            return GreyWord(Spline(Alpha(e), Alpha(l), Alpha(f), t, 255), Spline(Grey(e), Grey(l), Grey(f), t, 65535));
        return GreyLerp(e, l, m_nInterpolation == kSmooth ? Ease16(u) : u, 16);
    }
    if (m_nInterpolation == kSpline)
        return ColourSpline(e, l, f, t);
    const uint32_t nFraction = uint32_t((256 * j) / n);
    return CPixel::LerpPixel256(e, l, Widen(m_nInterpolation == kSmooth ? Ease8(nFraction) : nFraction));
}

void CGradient::FillSegment(int d, int n, CPixel e, CPixel l, CPixel f)
{
    if (m_nInterpolation != kSmooth && m_nInterpolation != kLinear && m_nInterpolation != kSpline)
        return;
    for (int j = 0; j < n; ++j)
        m_aTable[d + j] = Interpolate(e, l, f, j, n);
}

int CGradient::TableIndex(float rPosition)
{
    return std::clamp(RoundToInt(rPosition * float(kTableSteps)), 0, kTableSteps);
}

void CGradient::Rebuild()
{
    m_fDirty = 0;
    CPixel e = kOpaqueBlack;
    int d = 0;
    const int nCount = m_aPoints.GetSize();
    for (int k = 0; k < nCount; ++k) {
        const int h = TableIndex(m_aPoints[k].m_rPosition);
        const CPixel l = TableForm(m_aPoints[k].m_pxColour);
        const CPixel f = TableForm(m_aPoints[std::min(k + 1, nCount - 1)].m_pxColour);
        if (h > d)
            FillSegment(d, h - d, e, l, f);
        e = l;
        d = h;
    }
    if (nCount > 0 && d == kTableSteps) {
        m_aTable[kTableSteps] = e;
        return;
    }
    // The tail fades to white; its end is the last entry, so that lookups at
    // the end of the ramp never meet an unfilled entry.
    const CPixel white = m_fGrey ? CPixel(kGreyWhite) : kOpaqueWhite;
    FillSegment(d, kTableSteps - d, e, white, white);
    m_aTable[kTableSteps] = white;
}

void CGradient::RebuildIfDirty()
{
    if (m_fDirty)
        Rebuild();
}

const CPixel* CGradient::Table()
{
    RebuildIfDirty();
    return m_aTable;
}

CPixel CGradient::GetInterpColour(uint32_t nPosition)
{
    RebuildIfDirty();
    nPosition = std::min(nPosition, kLastPosition);
    const uint32_t i = nPosition >> 8;
    const uint32_t f = nPosition & 0xFF;
    const CPixel a = m_aTable[i];
    const CPixel b = m_aTable[i + 1];
    return m_fGrey ? GreyLerp(a, b, f, 8) : CPixel::LerpPixel256(a, b, Widen(f));
}

CPixel CGradient::GetColourAtPoint(int i, int n)
{
    RebuildIfDirty();
    if (n < 1)
        return m_aTable[0];
    if (n <= 2047)
        return m_aTable[std::clamp<int64_t>((int64_t(i) * 4096) / n, 0, kTableSteps)];
    return GetInterpColour(uint32_t(std::clamp<int64_t>((int64_t(i) * kLastPosition) / n, 0, kLastPosition)));
}

CPixel CGradient::GetColourAtPoint(float rPosition)
{
    const float rLimited = rPosition > 0.0f ? std::min(rPosition, 1.0f) : 0.0f;
    return GetInterpColour(uint32_t(RoundToInt(rLimited * float(kTableSteps) * 256.0f)));
}

// --- Filling images ---

namespace {

// The colour as drawn: opaque grey from the high byte of a grey entry.
CPixel DrawnColour(CPixel px, int fGrey)
{
    return fGrey ? CPixel(0xFF000000 | (((px.m_nValue >> 8) & 0xFF) * 0x010101)) : px;
}

// The colour laid over the 4 x 4 checkerboard square of (x, y); opaque.
CPixel OverChecker(CPixel px, int32_t x, int32_t y)
{
    CPixel square(((x ^ y) & 4) == 0 ? 0xFFFFFFFF : 0xFFCCCCCC);
    square.AlphaBlend255(px.Alpha(), px);
    return square;
}

} // namespace

int CGradient::FillGradientImage(CImNav& nav, int fVertical, int fChecker)
{
    if (!nav.m_fLocked || !nav.m_pData)
        return kErrBadParam;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* pRow = nav.Row(y);
        const CPixel rowColour = fVertical ? DrawnColour(GetColourAtPoint(y, nav.m_nHeight), m_fGrey) : CPixel();
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const CPixel px = fVertical ? rowColour : DrawnColour(GetColourAtPoint(x, nav.m_nWidth), m_fGrey);
            pRow[x] = fChecker ? OverChecker(px, x, y) : px;
        }
    }
    return kErrNone;
}

int CGradient::FillGradientImage(CImage* pImage, int fVertical, int fChecker)
{
    CImNav nav(pImage);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    return FillGradientImage(nav, fVertical, fChecker);
}
