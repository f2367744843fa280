#include "raster/CColourTriangle.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"

namespace {

// Far corners saturate to the int32 range; the set-up works in 64 bits (one
// product in 128) so that no coordinate can overflow it.
using SVertex = CColourTriangle::SVertex;

// A corner rounded to whole pixels, with its channels widened to 16 bits.
template <int N>
struct CCorner {
    int64_t x = 0;
    int64_t y = 0;
    std::array<int64_t, N> v{};
};

// One edge from corner a down to corner b (b below a): positions in a row
// follow a 16.16 fraction of the way down.
template <int N>
struct CEdge {
    const CCorner<N>& a;
    const CCorner<N>& b;

    int64_t Fraction(int64_t y) const { return (y - a.y) * (65536 / (b.y - a.y)); }
    int64_t X(int64_t f) const { return a.x + ((f * (b.x - a.x)) >> 16); }
    // A channel's value times 256 (16-bit value in bits 8..23).
    int64_t Value(int64_t f, int c) const { return a.v[c] * 256 + ((f * (b.v[c] - a.v[c])) >> 8); }
};

// The 8-bit value of a running channel: bits 16..23, kept within 0..255 where
// the stepping overshoots the span's end.
uint32_t ChannelByte(int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, 0xFFFFFF) >> 16); }

template <int N>
class CRasteriser {
public:
    CRasteriser(const SVertex (&aVertex)[3], const std::array<int, N>& aShift, int32_t w, int32_t h)
        : m_nWidth(w), m_nHeight(h)
    {
        std::array<const SVertex*, 3> p = {&aVertex[0], &aVertex[1], &aVertex[2]};
        for (int i = 1; i < 3; ++i)  // stable: corners on one row keep their order
            for (int j = i; j > 0 && p[j]->m_rY < p[j - 1]->m_rY; --j)
                std::swap(p[j], p[j - 1]);
        for (int i = 0; i < 3; ++i) {
            m_aCorner[i].x = RoundToInt(p[i]->m_rX);
            m_aCorner[i].y = RoundToInt(p[i]->m_rY);
            for (int c = 0; c < N; ++c)
                m_aCorner[i].v[c] = CPixel::ChannelAt(p[i]->m_pxColour.m_nValue, aShift[c]) * 257;
        }
    }

    // Calls put (x, y, 8-bit channel values) for every pixel of the triangle
    // inside the w x h area.
    template <class F>
    void Draw(F&& put)
    {
        if (!IsVisible() || !SetSteps())
            return;
        const CCorner<N>& t = m_aCorner[0];
        const CCorner<N>& m = m_aCorner[1];
        const CCorner<N>& b = m_aCorner[2];
        const CEdge<N> longEdge{t, b};
        for (int64_t y = std::max<int64_t>(t.y, 0); y < std::min<int64_t>(m.y, m_nHeight); ++y)
            Row(y, longEdge, CEdge<N>{t, m}, put);
        if (b.y == m.y)
            return;
        for (int64_t y = std::max<int64_t>(m.y, 0); y < std::min<int64_t>(b.y, m_nHeight); ++y)
            Row(y, longEdge, CEdge<N>{m, b}, put);
    }

private:
    bool IsVisible() const
    {
        const auto& [t, m, b] = m_aCorner;
        const bool fAllLeft = t.x < 0 && m.x < 0 && b.x < 0;
        const bool fAllRight = t.x >= m_nWidth && m.x >= m_nWidth && b.x >= m_nWidth;
        return t.y < m_nHeight && b.y >= 0 && !fAllLeft && !fAllRight && b.y != t.y;
    }

    // The change per pixel along a row, from the width at the middle row;
    // false when that width is 0.
    bool SetSteps()
    {
        const auto& [t, m, b] = m_aCorner;
        int64_t nSpan;
        std::array<int64_t, N> aDiff;
        if (m.y == t.y) {
            nSpan = m.x - t.x;
            for (int c = 0; c < N; ++c)
                aDiff[c] = m.v[c] - t.v[c];
        } else if (b.y == m.y) {
            nSpan = b.x - m.x;
            for (int c = 0; c < N; ++c)
                aDiff[c] = b.v[c] - m.v[c];
        } else {
            const int64_t dyL = b.y - t.y;
            const int64_t dyM = m.y - t.y;
            nSpan = (t.x - m.x) + int64_t(__int128(b.x - t.x) * dyM / dyL);
            for (int c = 0; c < N; ++c)
                aDiff[c] = (t.v[c] - m.v[c]) + (b.v[c] - t.v[c]) * dyM / dyL;
        }
        if (nSpan == 0)
            return false;
        for (int c = 0; c < N; ++c)
            m_aStep[c] = aDiff[c] * 256 / nSpan;
        return true;
    }

    template <class F>
    void Row(int64_t y, const CEdge<N>& longEdge, const CEdge<N>& shortEdge, F&& put) const
    {
        const int64_t fL = longEdge.Fraction(y);
        const int64_t fS = shortEdge.Fraction(y);
        const int64_t xLong = longEdge.X(fL);
        const int64_t xShort = shortEdge.X(fS);
        const bool fLongLeft = xLong < xShort;
        const CEdge<N>& left = fLongLeft ? longEdge : shortEdge;
        const int64_t f = fLongLeft ? fL : fS;
        int64_t x = std::min(xLong, xShort);
        const int64_t xEnd = std::min<int64_t>(std::max(xLong, xShort), m_nWidth);
        const int64_t nCut = x < 0 ? -x : 0;
        std::array<int64_t, N> aValue;
        for (int c = 0; c < N; ++c)
            aValue[c] = left.Value(f, c) + m_aStep[c] * nCut;
        std::array<uint32_t, N> aByte;
        for (x += nCut; x < xEnd; ++x) {
            for (int c = 0; c < N; ++c) {
                aByte[c] = ChannelByte(aValue[c]);
                aValue[c] += m_aStep[c];
            }
            put(int32_t(x), int32_t(y), aByte);
        }
    }

    int32_t m_nWidth;
    int32_t m_nHeight;
    std::array<CCorner<N>, 3> m_aCorner;  // top, middle, bottom
    std::array<int64_t, N> m_aStep{};
};

} // namespace

void CColourTriangle::DrawTriangle(CImNav& nav) const
{
    if (!nav.m_pData)
        return;
    CRasteriser<4> r(m_aVertex, {24, 16, 8, 0}, nav.m_nWidth, nav.m_nHeight);
    r.Draw([&nav](int32_t x, int32_t y, const std::array<uint32_t, 4>& v) {
        if (v[0] != 0)
            nav.Row(y)[x].AlphaBlend255(v[0], CPixel(0xFF000000u | (v[1] << 16) | (v[2] << 8) | v[3]));
    });
}

void CColourTriangle::DrawTriangle(CImNav8& nav, int nMode) const
{
    if (!nav.m_pData)
        return;
    CRasteriser<1> r(m_aVertex, {24}, nav.m_nWidth, nav.m_nHeight);
    r.Draw([&nav, nMode](int32_t x, int32_t y, const std::array<uint32_t, 1>& v) {
        const uint32_t a = v[0];
        uint8_t& p = nav.Row(y)[x];
        if (a == 0)
            return;
        if (nMode == kAccumulate)
            p = uint8_t(p + ((255u - p) * CPixel::CoverageWeight(a) + 127) / 256);
        else if (p < a)
            p = uint8_t(a);
    });
}
