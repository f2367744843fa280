#include "raster/CRoundedRect.h"

#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav.h"

namespace {

// The coverage of a pixel outside an arc: it is cleared, not scaled.
constexpr float kCleared = -1.0f;

// min(v, 1), or 0 when that is not positive (NaN included).
float Clamp1(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }

// The inset's soft edge along one axis of n pixels at position v.
float InsetTerm(float v, float s, int32_t n) { return Clamp1(v - s + 1) * Clamp1(float(n) - s - v); }

// Scales cov by an arc's soft edge at offset (dx, dy) from its centre; false
// when the point lies a pixel or more beyond the arc.
bool ApplyArc(float dx, float dy, float r, float& cov)
{
    const float d2 = dx * dx + dy * dy;
    if (d2 >= (r + 1) * (r + 1))
        return false;
    if (d2 > r * r)
        cov *= r + 1 - std::sqrt(d2);
    return true;
}

// The shape over a w x h rectangle.
struct CShape {
    float r;
    float s;
    unsigned nFlags;
    int32_t w;
    int32_t h;

    // Rows near a rounded corner, which carry the arc and the vertical inset.
    bool IsCornerRow(int32_t y) const
    {
        const float fy = float(y);
        const float e = r + 2 + s;
        return ((nFlags & (CRoundedRect::kTopLeft | CRoundedRect::kTopRight)) && fy <= e) ||
               ((nFlags & (CRoundedRect::kBottomLeft | CRoundedRect::kBottomRight)) && fy >= float(h - 1) - e);
    }

    // The coverage in a corner row, or kCleared outside an arc. An arc acts
    // only on pixels beyond its centre on both axes: those beside it lie
    // along a straight edge, which a zero radius leaves square.
    float CornerCoverage(int32_t x, int32_t y) const
    {
        const float fx = float(x);
        const float fy = float(y);
        float cov = s == 0 ? 1.0f : InsetTerm(fy, s, h) * InsetTerm(fx, s, w);
        const float dxL = r + s - fx;
        const float dxR = fx - (float(w - 1) - r - s);
        const float dyT = r + s - fy;
        const float dyB = fy - (float(h - 1) - r - s);
        const struct {
            unsigned nBit;
            float dx;
            float dy;
        } arcs[4] = {{CRoundedRect::kTopLeft, dxL, dyT},
                     {CRoundedRect::kTopRight, dxR, dyT},
                     {CRoundedRect::kBottomLeft, dxL, dyB},
                     {CRoundedRect::kBottomRight, dxR, dyB}};
        for (const auto& a : arcs)
            if ((nFlags & a.nBit) && a.dx >= 0 && a.dy >= 0 && !ApplyArc(a.dx, a.dy, r, cov))
                return kCleared;
        return cov;
    }

    // The coverage in a middle row: the horizontal inset only (1 when s <= 0).
    float MiddleCoverage(int32_t x) const
    {
        const float fx = float(x);
        if (fx < s + 1 || fx > float(w - 1) - s)
            return InsetTerm(fx, s, w);
        return 1.0f;
    }
};

// Calls put (element, coverage, corner row) for every pixel of the navigator.
template <class T, class F>
void ForEachCoverage(const CImNavBase& nav, const CShape& shape, F&& put)
{
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        T* pRow = reinterpret_cast<T*>(nav.RowAddress(y));
        const bool fCorner = shape.IsCornerRow(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            put(pRow[x], fCorner ? shape.CornerCoverage(x, y) : shape.MiddleCoverage(x), fCorner);
    }
}

// round(v) limited to 0..255.
uint32_t ToByte(float v)
{
    const int32_t n = RoundToInt(v);
    return uint32_t(n < 0 ? 0 : (n > 255 ? 255 : n));
}

// The word with its alpha scaled by the coverage in 256ths: bits 24..31 of
// (k + 1) x (word >> 8), k = round(cov x 255); the colour bytes stay.
CPixel ScaleAlpha(CPixel px, float cov)
{
    const uint32_t k = ToByte(cov * 255);
    return CPixel((px.m_nValue & 0xFFFFFFu) | ((((k + 1) * (px.m_nValue >> 8)) >> 24) << 24));
}

// The colour at the coverage of a middle-row pixel of the inset's edge.
CPixel InsetEdgePixel(CPixel px, float cov)
{
    const uint64_t nScaled = uint64_t(RoundToInt(cov * 16777216.0f)) * px.Alpha();
    return CPixel((px.m_nValue & 0xFFFFFFu) | (uint32_t(nScaled >> 24) << 24));
}

CShape ShapeOf(const CImNavBase& nav, float r, unsigned nFlags, float s)
{
    return CShape{r, s, nFlags, nav.m_nWidth, nav.m_nHeight};
}

} // namespace

int CRoundedRect::RoundedRect(CImageBase* pImage, float r, CPixel px, unsigned nFlags, float s)
{
    if (!pImage || !pImage->IsValid())
        return kErrBadParam;
    CImNavBase nav(pImage, nullptr);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    return RoundedRect(&nav, r, px, nFlags, s);
}

int CRoundedRect::RoundedRect(CImNavBase* pNav, float r, CPixel px, unsigned nFlags, float s)
{
    if (!pNav || !pNav->m_fLocked || !pNav->m_pData)
        return kErrBadParam;
    const CShape shape = ShapeOf(*pNav, r, nFlags, s);
    if (pNav->m_nBytesPerPixel == 4) {
        ForEachCoverage<CPixel>(*pNav, shape, [px](CPixel& d, float cov, bool fCorner) {
            if (cov < 0)
                d = CPixel(0);
            else if (fCorner)
                d = ScaleAlpha(px, cov);
            else
                d = cov >= 1 ? px : InsetEdgePixel(px, cov);
        });
    } else if (pNav->m_nBytesPerPixel == 1) {
        const float a = float(px.Alpha());
        ForEachCoverage<uint8_t>(*pNav, shape, [a](uint8_t& d, float cov, bool) {
            d = cov < 0 ? 0 : uint8_t(ToByte(cov * a));
        });
    }
    return kErrNone;
}

int CRoundedRect::RoundedRectAlpha(CImage* pImage, float r, unsigned nFlags, float s)
{
    if (!pImage || !pImage->IsValid())
        return kErrBadParam;
    CImNav nav(pImage);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    return RoundedRectAlpha(&nav, r, nFlags, s);
}

int CRoundedRect::RoundedRectAlpha(CImNav* pNav, float r, unsigned nFlags, float s)
{
    if (!pNav || !pNav->m_fLocked || !pNav->m_pData)
        return kErrBadParam;
    // Full coverage keeps the alpha in both kinds of row, so one rule serves.
    ForEachCoverage<CPixel>(*pNav, ShapeOf(*pNav, r, nFlags, s), [](CPixel& d, float cov, bool) {
        if (cov < 0)
            d = CPixel(d.m_nValue & 0xFFFFFFu);
        else if (cov < 1)
            d = ScaleAlpha(d, cov);
    });
    return kErrNone;
}
