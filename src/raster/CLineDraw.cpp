#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "base/CLine.h"
#include "base/gRound.h"

namespace {

// Beyond this the 16.16 minor position no longer fits 32 bits; images are
// never this large, so such a raw line lies outside any navigator.
constexpr float kMaxRawCoordinate = 32000.0f;

bool RawCoordinate(float v) { return std::fabs(v) <= kMaxRawCoordinate; }

// The stepping rule of every one-pixel line. Plot (i, j, weight) receives
// major index i and minor index j, both already inside the extents.
class CLineStepper {
public:
    CLineStepper(int32_t nMajorExtent, int32_t nMinorExtent, uint32_t nStrength)
        : m_nMajor(nMajorExtent), m_nMinor(nMinorExtent), m_nS(nStrength) {}

    template <class FPlot>
    void Run(float a0, float b0, float a1, float b1, FPlot&& plot) const
    {
        const float rDa = a1 - a0;
        const int32_t A = RoundToInt(a0 * 256);
        int32_t B = RoundToInt(b0 * 65536);
        const int32_t i0 = A >> 8;
        const int32_t iE = TruncToInt(a1);
        if (rDa < 1 && i0 == iE) {
            if (A >= 0 && i0 < m_nMajor) {
                const uint32_t F = uint32_t(RoundToInt(rDa * float(m_nS)));
                Pair(i0, B, 16, [F](uint32_t g) { return (g * F) >> 8; }, plot);
            }
            return;
        }
        const uint32_t u = 255 - uint32_t(A & 0xFF);
        if (A >= 0 && i0 < m_nMajor)
            Pair(i0, B, 16, [this, u](uint32_t g) { return (u * m_nS * g) >> 16; }, plot);
        int32_t e = i0 + 1;
        if (i0 < iE) {
            int32_t s = RoundToInt((b1 - b0) * 65536 / rDa);
            if (s < 0)
                s += 1;
            B += int32_t(u * s) >> 8;
            for (int32_t i = i0 + 1; i <= iE; ++i, B += s)
                if (i >= 0 && i < m_nMajor)
                    Pair(i, B, 16, [this](uint32_t g) { return (g * m_nS) >> 8; }, plot);
            e = iE + 1;
        }
        uint32_t w = uint32_t(RoundToInt(a1 * 256)) & 0xFF;
        if (w == 0) {
            if (a1 != float(e))
                return;
            w = 255;
        }
        if (e < 0 || e >= m_nMajor)
            return;
        Pair(e, RoundToInt(b1 * 256), 8, [this, w](uint32_t g) { return (w * m_nS * g) >> 16; }, plot);
    }

private:
    // The two pixels straddling minor position P (fixed point with nBits
    // fraction bits) at major index i: the upper one weighted by 255 - f,
    // the lower one by f, where f is the position's 8-bit fraction.
    template <class FWeight, class FPlot>
    void Pair(int32_t i, int32_t P, int nBits, FWeight&& weight, FPlot& plot) const
    {
        const int32_t j = P >> nBits;
        const uint32_t f = uint32_t(P >> (nBits - 8)) & 0xFF;
        if (P >= 0 && j < m_nMinor)
            plot(i, j, weight(255 - f));
        if (P >= -(1 << nBits) && f != 0 && j < m_nMinor - 1)
            plot(i, j + 1, weight(f));
    }

    int32_t m_nMajor;
    int32_t m_nMinor;
    uint32_t m_nS;
};

// Orders the end points along the major axis and runs the stepper; put
// (x, y, weight) receives column and row.
template <class T, class FPut>
void StepLine(float x1, float y1, float x2, float y2, const CImNavT<T>& nav, uint32_t nStrength, FPut&& put)
{
    if (!nav.m_pData || !RawCoordinate(x1) || !RawCoordinate(y1) || !RawCoordinate(x2) || !RawCoordinate(y2))
        return;
    const float dx = x2 - x1, dy = y2 - y1;
    const bool fXMajor = std::fabs(dx) >= std::fabs(dy);
    const float rMajor = fXMajor ? dx : dy;
    if (rMajor == 0)
        return;
    if (rMajor < 0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (fXMajor) {
        CLineStepper(nav.m_nWidth, nav.m_nHeight, nStrength)
            .Run(x1, y1, x2, y2, [&](int32_t i, int32_t j, uint32_t w) { put(nav.Row(j)[i], w); });
    } else {
        CLineStepper(nav.m_nHeight, nav.m_nWidth, nStrength)
            .Run(y1, x1, y2, x2, [&](int32_t i, int32_t j, uint32_t w) { put(nav.Row(i)[j], w); });
    }
}

// The colour line through a blend procedure, at the colour's alpha.
void BlendLine(float x1, float y1, float x2, float y2, CPixel px, const CImNav& nav, CPixel::Blend255ProcPtr blend)
{
    const uint32_t nStrength = (px.Alpha() * 0x810101u) >> 23;
    StepLine(x1, y1, x2, y2, nav, nStrength, [blend, px](CPixel& d, uint32_t w) { blend(&d, int(w), px); });
}

// The strength of an 8-bit line: its value, limited to 0..1, in 256ths.
uint32_t MaskStrength(float rValue)
{
    const float v = rValue > 0 ? (rValue < 1 ? rValue : 1.0f) : 0.0f;
    return uint32_t(RoundToInt(v * 256));
}

// Clips to the navigator grown by one pixel on every side.
template <class TNav>
bool ClipToNavigatorMargin(float& x1, float& y1, float& x2, float& y2, const TNav& nav)
{
    return CLine::Clip(x1, y1, x2, y2, gCRect{-1, -1, nav.m_nWidth + 1, nav.m_nHeight + 1}) == 0;
}

// Cohen-Sutherland outcodes against the inclusive area of rc.
int OutCode(float x, float y, const gCRect& rc)
{
    int n = 0;
    if (y < float(rc.top))
        n = 2;
    else if (y > float(rc.bottom - 1))
        n = 1;
    if (x < float(rc.left))
        n |= 4;
    else if (x > float(rc.right - 1))
        n |= 8;
    return n;
}

// Moves (x, y) of outcode n onto the first boundary it lies beyond.
void MoveOntoBoundary(int n, float& x, float& y, float x1, float y1, float x2, float y2, const gCRect& rc)
{
    if (n & 3) {
        y = float((n & 1) ? rc.bottom - 1 : rc.top);
        x = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
    } else {
        x = float((n & 8) ? rc.right - 1 : rc.left);
        y = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    }
}

} // namespace

int CLine::Clip(float& x1, float& y1, float& x2, float& y2, const gCRect& rc)
{
    int n1 = OutCode(x1, y1, rc);
    int n2 = OutCode(x2, y2, rc);
    // Each move clears a bit for good; more rounds only come from rounding.
    for (int nRound = 0; n1 | n2; ++nRound) {
        if ((n1 & n2) || nRound == 8)
            return 2;
        if (n1) {
            MoveOntoBoundary(n1, x1, y1, x1, y1, x2, y2, rc);
            n1 = OutCode(x1, y1, rc);
        } else {
            MoveOntoBoundary(n2, x2, y2, x1, y1, x2, y2, rc);
            n2 = OutCode(x2, y2, rc);
        }
    }
    return 0;
}

void CLine::LineRaw(float x1, float y1, float x2, float y2, CPixel px, CImNav* pNav)
{
    if (pNav)
        BlendLine(x1, y1, x2, y2, px, *pNav, CPixel::m_pBlend255Proc);
}

void CLine::Line(float x1, float y1, float x2, float y2, CPixel px, CImNav* pNav)
{
    if (pNav && ClipToNavigatorMargin(x1, y1, x2, y2, *pNav))
        LineRaw(x1, y1, x2, y2, px, pNav);
}

void CLine::Line(float x1, float y1, float x2, float y2, CPixel px, const gCRect& rc, CImage* pImage)
{
    CImNav nav(pImage, &rc);
    if (!nav.m_fLocked)
        return;
    const float l = float(rc.left), t = float(rc.top);
    Line(x1 - l, y1 - t, x2 - l, y2 - t, px, &nav);
}

void CLine::LineRaw(float x1, float y1, float x2, float y2, float rValue, CImNav8* pNav)
{
    if (!pNav)
        return;
    StepLine(x1, y1, x2, y2, *pNav, MaskStrength(rValue), [](uint8_t& d, uint32_t w) {
        if (d == 0)
            d = uint8_t(w);
        else
            d = uint8_t(d + ((((w * 0x40807Fu) >> 22) * (255u - d) + 127) >> 8));
    });
}

void CLine::Line(float x1, float y1, float x2, float y2, float rValue, CImNav8* pNav)
{
    if (pNav && ClipToNavigatorMargin(x1, y1, x2, y2, *pNav))
        LineRaw(x1, y1, x2, y2, rValue, pNav);
}

void CLine::LineRawMax(float x1, float y1, float x2, float y2, float rValue, CImNav8* pNav)
{
    if (!pNav)
        return;
    StepLine(x1, y1, x2, y2, *pNav, MaskStrength(rValue), [](uint8_t& d, uint32_t w) {
        if (w > d)
            d = uint8_t(w);
    });
}

void CLine::LineMax(float x1, float y1, float x2, float y2, float rValue, CImNav8* pNav)
{
    if (pNav && ClipToNavigatorMargin(x1, y1, x2, y2, *pNav))
        LineRawMax(x1, y1, x2, y2, rValue, pNav);
}

void CLine::AlphaLine(float x1, float y1, float x2, float y2, CPixel px, CImNav* pNav)
{
    if (pNav && Clip(x1, y1, x2, y2, gCRect{0, 0, pNav->m_nWidth, pNav->m_nHeight}) == 0)
        BlendLine(x1, y1, x2, y2, px, *pNav, &CPixel::AlphaBlend255Proc);
}

namespace {

// A dashed line in navigator coordinates with y growing from p1 to p2; the
// dash pattern counts from the origin o.
struct CDash {
    gCRPoint p1, p2, o;
    float dx = 0, dy = 0, L = 0, cx = 0, sy = 0;
    CPixel pxFirst, pxSecond;

    // The coverage-scaled colour at column x of row r, composited into d.
    void Put(CPixel& d, int32_t x, int32_t r, uint32_t c) const
    {
        const float t = std::fabs(cx) < 0.3f ? (o.y - float(r)) / sy : (o.x - float(x)) / cx;
        const uint32_t n = uint32_t(std::abs(int64_t(RoundToInt(t))));
        const CPixel px = (n & 8) ? pxFirst : pxSecond;
        const uint32_t a = ((px.m_nValue >> 8) * c) >> 24;
        d.AlphaBlend255(a, CPixel((px.m_nValue & 0xFFFFFF) | (a << 24)));
    }
};

uint32_t Coverage256(float v)
{
    const int32_t c = RoundToInt(v * 256);
    return uint32_t(c < 0 ? 0 : (c > 256 ? 256 : c));
}

// Column limits, kept within a small margin of the navigator before the
// conversion so that far-away positions stay defined.
float ClampColumn(float v, int32_t nWidth)
{
    return v < -2.0f ? -2.0f : (v > float(nWidth) + 2.0f ? float(nWidth) + 2.0f : v);
}

void DashRow(const CDash& dash, const CImNav& nav, int32_t r)
{
    const int32_t w = nav.m_nWidth;
    const float xMin = std::fmin(dash.p1.x, dash.p2.x), xMax = std::fmax(dash.p1.x, dash.p2.x);
    CPixel* pRow = nav.Row(r);
    if (dash.dy < 1e-10f) {
        const int32_t xs = std::max(0, TruncToInt(ClampColumn(xMin, w)));
        const int32_t xe = std::min(w, TruncToInt(ClampColumn(xMax, w)) + 1);
        const uint32_t c = Coverage256(1 - std::fabs(float(r) - dash.p2.y));
        for (int32_t x = xs; x < xe; ++x)
            dash.Put(pRow[x], x, r, c);
        return;
    }
    const float xc = dash.p1.x + (float(r) - dash.p1.y) * dash.dx / dash.dy;
    const float h = dash.L / dash.dy;
    int32_t xs = std::max(0, TruncToInt(ClampColumn(xc - h, w)));
    int32_t xe = std::min(w, RoundToInt(ClampColumn(xc + h + 1.5f, w)));
    if (std::fabs(dash.dx) <= std::fabs(dash.dy)) {
        if (r < RoundToInt(dash.p1.y) || r > RoundToInt(dash.p2.y))
            return;
    } else {
        xs = std::max(xs, RoundToInt(ClampColumn(xMin, w)));
        xe = std::min(xe, RoundToInt(ClampColumn(xMax + 1, w)));
    }
    for (int32_t x = xs; x < xe; ++x)
        dash.Put(pRow[x], x, r, Coverage256(1 - std::fabs((float(x) - xc) * dash.sy)));
}

} // namespace

void CLine::DashedLine(CPixel pxFirst, CPixel pxSecond, gCRPoint pt1, gCRPoint pt2, const gCRect& rc,
                       CImage* pImage)
{
    const gCRPoint ptOrigin = pt1;
    const gCRect rcClip{rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1};
    if (Clip(pt1.x, pt1.y, pt2.x, pt2.y, rcClip) != 0)
        return;
    CImNav nav(pImage, &rc);
    if (!nav.m_fLocked)
        return;
    const gCRPoint shift{float(rc.left), float(rc.top)};
    CDash dash;
    dash.p1 = gCRPoint{pt1.x - shift.x, pt1.y - shift.y};
    dash.p2 = gCRPoint{pt2.x - shift.x, pt2.y - shift.y};
    dash.o = gCRPoint{ptOrigin.x - shift.x, ptOrigin.y - shift.y};
    if (dash.p2.y < dash.p1.y)
        std::swap(dash.p1, dash.p2);
    dash.dx = dash.p2.x - dash.p1.x;
    dash.dy = dash.p2.y - dash.p1.y;
    dash.L = std::sqrt(dash.dx * dash.dx + dash.dy * dash.dy);
    // Coincident end points have no direction to dash along.
    if (!(dash.L > 0))
        return;
    dash.cx = dash.dx / dash.L;
    dash.sy = dash.dy / dash.L;
    dash.pxFirst = pxFirst;
    dash.pxSecond = pxSecond;
    for (int32_t r = 0; r < nav.m_nHeight; ++r)
        DashRow(dash, nav, r);
}
