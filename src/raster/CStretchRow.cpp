// The vector bodies of the 32-bit stretch rows. A pixel is one 32-bit lane;
// the lerps split it into two 16-bit lanes of channel pairs (blue and red,
// green and alpha), where the rounding lerp's products (at most
// 255 * 255 + 127) fit. See VECTOR.md for how this file is built once per
// instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raster/CStretchRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "raster/CPixelLanes-inl.h"
#include "raster/CStretchRow.h"

HWY_BEFORE_NAMESPACE();
namespace StretchRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Unsigned lanes: the lerps multiply a channel pair by a fraction, which
// runs past the top bit of the lane by design.
using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;
using DI = hn::RebindToSigned<D>;
using VI = hn::Vec<DI>;
using DF = hn::RebindToFloat<D>;

HWY_INLINE V K(uint32_t n) { return hn::Set(D(), n); }

using PixelLanes::HWY_NAMESPACE::StoreFirst;

using PixelLanes::HWY_NAMESPACE::LerpPixels;

// Lane k's index i + k, held at nLast for lanes past it.
HWY_INLINE VI Indices(int32_t i, int32_t nLast) { return hn::Min(hn::Iota(DI(), i), hn::Set(DI(), nLast)); }

HWY_INLINE VI KI(int32_t n) { return hn::Set(DI(), n); }

// The vectors of row[c] and row[c + 1] for the lanes' columns c.
struct SNeighbours {
    V m_nLeft;
    V m_nRight;
};

// Gathered one by one: any columns.
HWY_INLINE SNeighbours Gathered(const uint32_t* pRow, VI c)
{
    return SNeighbours{hn::GatherIndex(D(), pRow, c), hn::GatherIndex(D(), pRow, hn::Add(c, KI(1)))};
}

// Permuted from the pixels at c0 onward: columns c0 .. c0 + lanes - 1, as
// enlarging gives them, whose lanes + 1 pixels the caller has checked.
HWY_INLINE SNeighbours Permuted(const uint32_t* pRow, int32_t c0, VI c)
{
    const D d;
    const auto nLane = hn::IndicesFromVec(d, hn::Sub(c, KI(c0)));
    return SNeighbours{hn::TableLookupLanes(hn::LoadU(d, pRow + c0), nLane),
                       hn::TableLookupLanes(hn::LoadU(d, pRow + c0 + 1), nLane)};
}

void LerpAcross(uint32_t* pOut, const uint32_t* pRow, int32_t x0, int32_t fx, int32_t n)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    int32_t i = 0;
    // A step of exactly 2 keeps the fraction and reads every pair of pixels
    // from c onward.
    if (fx == 0x20000) {
        const uint32_t* pPairs = pRow + (x0 >> 16);
        const V t = K(uint32_t(x0 >> 8) & 0xFF);
        for (; i + nLanes <= n; i += nLanes) {
            V nLeft, nRight;
            hn::LoadInterleaved2(d, pPairs + 2 * i, nLeft, nRight);
            hn::StoreU(LerpPixels(nLeft, nRight, t), d, pOut + i);
        }
    }
    // Past this column a vector's pixels could leave the row.
    const int64_t nLastRight = ((int64_t(x0) + int64_t(n - 1) * fx) >> 16) + 1;
    for (; i < n; i += nLanes) {
        const VI x = hn::Add(KI(x0), hn::Mul(Indices(i, n - 1), KI(fx)));
        const VI c = hn::ShiftRight<16>(x);
        const V t = hn::BitCast(d, hn::And(hn::ShiftRight<8>(x), KI(255)));
        const int32_t c0 = int32_t((int64_t(x0) + int64_t(i) * fx) >> 16);
        const SNeighbours px = fx <= 0x10000 && c0 + nLanes <= nLastRight ? Permuted(pRow, c0, c) : Gathered(pRow, c);
        const V v = LerpPixels(px.m_nLeft, px.m_nRight, t);
        if (i + nLanes <= n)
            hn::StoreU(v, d, pOut + i);
        else
            StoreFirst(v, pOut + i, size_t(n - i));
    }
}

void LerpBetween(uint32_t* pOut, const uint32_t* pA, const uint32_t* pB, uint32_t t, int32_t n)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const V f = K(t);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes)
        hn::StoreU(LerpPixels(hn::LoadU(d, pA + i), hn::LoadU(d, pB + i), f), d, pOut + i);
    if (i < n) {
        const VI nIndex = Indices(i, n - 1);
        StoreFirst(LerpPixels(hn::GatherIndex(d, pA, nIndex), hn::GatherIndex(d, pB, nIndex), f), pOut + i,
                   size_t(n - i));
    }
}

// a / b truncated, for integers 0 <= a < 2^24 and b >= 1: the single-precision
// quotient never rounds up to the next integer there.
HWY_INLINE V SmallQuotient(V a, V b)
{
    const DF df;
    const DI di;
    const auto q = hn::Div(hn::ConvertTo(df, hn::BitCast(di, a)), hn::ConvertTo(df, hn::BitCast(di, b)));
    return hn::BitCast(D(), hn::ConvertTo(di, q));
}

// The pixel of four channel sums over n.
HWY_INLINE V Average(const V (&aSum)[4], V n)
{
    const V nLow = hn::Or(SmallQuotient(aSum[0], n), hn::ShiftLeft<8>(SmallQuotient(aSum[1], n)));
    const V nHigh = hn::Or(SmallQuotient(aSum[2], n), hn::ShiftLeft<8>(SmallQuotient(aSum[3], n)));
    return hn::Or(nLow, hn::ShiftLeft<16>(nHigh));
}

// Channel sums of one box per lane, made inside the vector functions (a
// member initialiser would be compiled for no instruction set).
struct SBoxSums {
    V m_a[4];

    HWY_INLINE void Add(V px)
    {
        m_a[0] = hn::Add(m_a[0], hn::And(px, K(255)));
        m_a[1] = hn::Add(m_a[1], hn::And(hn::ShiftRight<8>(px), K(255)));
        m_a[2] = hn::Add(m_a[2], hn::And(hn::ShiftRight<16>(px), K(255)));
        m_a[3] = hn::Add(m_a[3], hn::ShiftRight<24>(px));
    }
    HWY_INLINE V Average(V n) const { return HWY_NAMESPACE::Average(m_a, n); }
};

// The same for boxes of at most 257 pixels: blue and red, green and alpha
// summed in the two 16-bit halves of a lane, which hold 257 * 255.
struct SPairSums {
    static constexpr int32_t kLargest = 257;
    V m_nLow;
    V m_nHigh;

    HWY_INLINE void Add(V px)
    {
        m_nLow = hn::Add(m_nLow, hn::And(px, K(0x00FF00FF)));
        m_nHigh = hn::Add(m_nHigh, hn::And(hn::ShiftRight<8>(px), K(0x00FF00FF)));
    }
    HWY_INLINE V Average(V n) const
    {
        const V aSum[4] = {hn::And(m_nLow, K(0xFFFF)), hn::And(m_nHigh, K(0xFFFF)), hn::ShiftRight<16>(m_nLow),
                           hn::ShiftRight<16>(m_nHigh)};
        return HWY_NAMESPACE::Average(aSum, n);
    }
    // The average of boxes of 2^k pixels: each half shifted down.
    HWY_INLINE V Shifted(int nShift) const
    {
        const V nLow = hn::And(hn::ShiftRightSame(m_nLow, nShift), K(0x00FF00FF));
        const V nHigh = hn::And(hn::ShiftRightSame(m_nHigh, nShift), K(0x00FF00FF));
        return hn::Or(nLow, hn::ShiftLeft<8>(nHigh));
    }
};

// Boxes two source columns wide (a step of exactly 2): the even and the odd
// pixels of the row are the two columns of each box.
template <class TSums>
HWY_INLINE void AddPairs(TSums& sums, const uint32_t* pRow)
{
    V nEven, nOdd;
    hn::LoadInterleaved2(D(), pRow, nEven, nOdd);
    sums.Add(nEven);
    sums.Add(nOdd);
}

// Boxes of any width: column m of each box while m is inside it.
template <class TSums>
HWY_INLINE void AddColumns(TSums& sums, const uint32_t* pRow, VI nFirst, VI nWidth, int32_t nMaxWidth)
{
    for (int32_t m = 0; m < nMaxWidth; ++m) {
        const auto fInside = hn::Lt(KI(m), nWidth);
        const VI nIndex = hn::IfThenElse(fInside, hn::Add(nFirst, KI(m)), nFirst);
        sums.Add(hn::IfThenElseZero(hn::RebindMask(D(), fInside), hn::GatherIndex(D(), pRow, nIndex)));
    }
}

// nRows rows of the boxes into sums; the first column of each lane's box
// and its width.
template <class TSums>
HWY_INLINE void AddBoxes(TSums& sums, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows, int32_t nFirstColumn,
                         bool fPairs, VI nFirst, VI nWidth, int32_t nMaxWidth)
{
    for (int32_t y = 0; y < nRows; ++y) {
        const auto* pRow = reinterpret_cast<const uint32_t*>(pFirstRow + y * nStride);
        if (fPairs)
            AddPairs(sums, pRow + nFirstColumn);
        else
            AddColumns(sums, pRow, nFirst, nWidth, nMaxWidth);
    }
}

void BoxAverages(uint32_t* pOut, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows, int32_t j0,
                 int32_t fx, int32_t n)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const int32_t nMaxWidth = (fx >> 16) + 1;
    const bool fSmall = nMaxWidth * nRows <= SPairSums::kLargest;
    for (int32_t i = 0; i < n; i += nLanes) {
        const bool fWhole = i + nLanes <= n;
        const bool fPairs = fx == 0x20000 && fWhole;
        const VI j = Indices(j0 + i, j0 + n - 1);
        const VI nFirst = hn::ShiftRight<16>(hn::Mul(j, KI(fx)));
        const VI nWidth = hn::Sub(hn::ShiftRight<16>(hn::Mul(hn::Add(j, KI(1)), KI(fx))), nFirst);
        const V nCount = hn::BitCast(d, hn::Mul(nWidth, KI(nRows)));
        V v;
        if (fSmall) {
            SPairSums sums{K(0), K(0)};
            AddBoxes(sums, pFirstRow, nStride, nRows, 2 * (j0 + i), fPairs, nFirst, nWidth, nMaxWidth);
            // Two by two: a quarter of each sum.
            v = fPairs && nRows == 2 ? sums.Shifted(2) : sums.Average(nCount);
        } else {
            SBoxSums sums{{K(0), K(0), K(0), K(0)}};
            AddBoxes(sums, pFirstRow, nStride, nRows, 2 * (j0 + i), fPairs, nFirst, nWidth, nMaxWidth);
            v = sums.Average(nCount);
        }
        if (fWhole)
            hn::StoreU(v, d, pOut + i);
        else
            StoreFirst(v, pOut + i, size_t(n - i));
    }
}

void LerpColumns(uint32_t* pOut, const uint32_t* pRow, const int32_t* pLeft, const int32_t* pRight,
                 const uint8_t* pWeights, int32_t n)
{
    const D d;
    const DI di;
    const hn::Rebind<uint8_t, D> d8;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const V f = hn::PromoteTo(d, hn::LoadU(d8, pWeights + i));
        const V v = LerpPixels(hn::GatherIndex(d, pRow, hn::LoadU(di, pLeft + i)),
                               hn::GatherIndex(d, pRow, hn::LoadU(di, pRight + i)), f);
        hn::StoreU(v, d, pOut + i);
    }
    if (i >= n)
        return;
    // The tail repeats the row's last column in its spare lanes.
    const VI nLane = Indices(i, n - 1);
    HWY_ALIGN uint8_t aWeights[HWY_MAX_BYTES] = {};
    std::memcpy(aWeights, pWeights + i, size_t(n - i));
    const V f = hn::PromoteTo(d, hn::LoadU(d8, aWeights));
    const V v = LerpPixels(hn::GatherIndex(d, pRow, hn::GatherIndex(di, pLeft, nLane)),
                           hn::GatherIndex(d, pRow, hn::GatherIndex(di, pRight, nLane)), f);
    StoreFirst(v, pOut + i, size_t(n - i));
}

}  // namespace HWY_NAMESPACE
}  // namespace StretchRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace StretchRow {

HWY_EXPORT(LerpAcross);
HWY_EXPORT(LerpBetween);
HWY_EXPORT(BoxAverages);
HWY_EXPORT(LerpColumns);

void LerpColumns(uint32_t* pOut, const uint32_t* pRow, const int32_t* pLeft, const int32_t* pRight,
                 const uint8_t* pWeights, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(LerpColumns)(pOut, pRow, pLeft, pRight, pWeights, n);
}

void LerpAcross(uint32_t* pOut, const uint32_t* pRow, int32_t x0, int32_t fx, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(LerpAcross)(pOut, pRow, x0, fx, n);
}

void LerpBetween(uint32_t* pOut, const uint32_t* pA, const uint32_t* pB, uint32_t t, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(LerpBetween)(pOut, pA, pB, t, n);
}

void BoxAverages(uint32_t* pOut, const uint8_t* pFirstRow, ptrdiff_t nStride, int32_t nRows, int32_t j0,
                 int32_t fx, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(BoxAverages)(pOut, pFirstRow, nStride, nRows, j0, fx, n);
}

}  // namespace StretchRow
#endif
