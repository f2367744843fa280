// The vector form of CSparkle::Glow: one pixel a 32-bit lane, the four taps
// of the filtered map taken from the two map rows under the image row (one
// load of each row spread over the lanes, gathered at the row's end), the
// means and the spill worked out for every lane; white pixels and those over
// a dark patch keep their value.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cells/CSparkleVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstring>

#include "cells/CSparkle.h"
#include "cells/CSpillLanes-inl.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace SparkleVector {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using PixelLanes::HWY_NAMESPACE::Channel;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

// What every lane of a row shares: the two map rows, which of them the
// odd image row also reads, and the map's last column.
struct SRow {
    const int32_t* pTop;
    const int32_t* pBottom;
    bool fOddRow;
    int32_t nLastColumn;
};

// The channel's glow over the taps, as Glow's mean and curve give it.
template <int kShift>
HWY_INLINE V Glowing(const SRow& row, V fOddColumn, V a, V b, V c, V d)
{
    const V ca = Channel<kShift>(a), cb = Channel<kShift>(b);
    V mean;
    if (row.fOddRow) {
        const V cc = Channel<kShift>(c);
        mean = hn::IfThenElse(hn::Ne(fOddColumn, K(0)),
                              hn::ShiftRight<2>(hn::Add(hn::Add(ca, cb), hn::Add(cc, Channel<kShift>(d)))),
                              hn::ShiftRight<1>(hn::Add(ca, cc)));
    } else {
        mean = hn::IfThenElse(hn::Ne(fOddColumn, K(0)), hn::ShiftRight<1>(hn::Add(ca, cb)), ca);
    }
    const V g = hn::Min(hn::ShiftRight<8>(hn::Mul(mean, K(2200))), K(270));
    return hn::Max(hn::Sub(g, K(15)), K(0));
}

// The four taps of the lanes of image columns x .. x + lanes - 1: the map
// pixel under each column and the one right of it on odd columns, in the top
// and bottom map rows.
struct STaps {
    V a, b, c, e;
};

HWY_INLINE STaps Taps(int32_t x, const SRow& row)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const V nLane = hn::Iota(d, 0);
    const int32_t sx = x >> 1;
    if (nLanes >= 4 && sx + nLanes - 1 <= row.nLastColumn) {
        // Every tap lies within the lanes of one load from sx, clamped nowhere:
        // the lanes spread the loaded pixels two columns a pixel.
        const V nOdd = hn::Add(nLane, K(x & 1));
        const auto iUnder = hn::IndicesFromVec(d, hn::ShiftRight<1>(nOdd));
        const auto iRight = hn::IndicesFromVec(d, hn::ShiftRight<1>(hn::Add(nOdd, K(1))));
        const V nTop = hn::LoadU(d, row.pTop + sx), nBottom = hn::LoadU(d, row.pBottom + sx);
        return STaps{hn::TableLookupLanes(nTop, iUnder), hn::TableLookupLanes(nTop, iRight),
                     hn::TableLookupLanes(nBottom, iUnder), hn::TableLookupLanes(nBottom, iRight)};
    }
    const V xs = hn::Add(nLane, K(x));
    const V sxs = hn::Min(hn::ShiftRight<1>(xs), K(row.nLastColumn));
    const V sx1 = hn::Min(hn::Add(sxs, hn::And(xs, K(1))), K(row.nLastColumn));
    return STaps{hn::GatherIndex(d, row.pTop, sxs), hn::GatherIndex(d, row.pTop, sx1),
                 hn::GatherIndex(d, row.pBottom, sxs), hn::GatherIndex(d, row.pBottom, sx1)};
}

// The pixels x .. x + lanes - 1 of pRow, at p.
HWY_INLINE void Block(int32_t* p, int32_t x, const SRow& row)
{
    const D d;
    const V fOddColumn = hn::And(hn::Add(hn::Iota(d, 0), K(x)), K(1));
    const auto [a, b, c, e] = Taps(x, row);
    const V px = hn::LoadU(d, p);
    const auto fWhite = hn::Eq(hn::And(px, K(0xFFFFFF)), K(0xFFFFFF));
    const auto fDark = hn::Eq(hn::And(hn::Or(hn::Or(a, b), hn::Or(c, e)), K(0xFEFEFE)), K(0));
    const auto fKeep = hn::Or(fWhite, fDark);
    if (hn::AllTrue(d, fKeep))
        return;
    V r = hn::Add(Channel<16>(px), Glowing<16>(row, fOddColumn, a, b, c, e));
    V g = hn::Add(Channel<8>(px), Glowing<8>(row, fOddColumn, a, b, c, e));
    V bl = hn::Add(Channel<0>(px), Glowing<0>(row, fOddColumn, a, b, c, e));
    SpillLanes::HWY_NAMESPACE::Spill(r, g, bl, K(255));
    const V nGlowed = hn::Or(hn::And(px, K(int32_t(0xFF000000u))),
                             hn::Or(hn::ShiftLeft<16>(r), hn::Or(hn::ShiftLeft<8>(g), bl)));
    hn::StoreU(hn::IfThenElse(fKeep, px, nGlowed), d, p);
}

// The 3-tap blur of each lane: red, green and blue of before + 2 x pixel +
// after, quartered, two channels at a time; with the threshold only beside
// a bright pixel (red + green + blue above 191), else black.
HWY_INLINE V Tap(V nBefore, V n, V nAfter, bool fThreshold, V& nPassed)
{
    const V nPairs = K(0x00FF00FF);
    const auto Quarter = [&](V a, V b, V c) {
        return hn::And(hn::ShiftRight<2>(hn::Add(hn::Add(a, hn::Add(b, b)), c)), nPairs);
    };
    const V nLow = Quarter(hn::And(nBefore, nPairs), hn::And(n, nPairs), hn::And(nAfter, nPairs));
    const V nHigh = Quarter(hn::And(hn::ShiftRight<8>(nBefore), nPairs), hn::And(hn::ShiftRight<8>(n), nPairs),
                            hn::And(hn::ShiftRight<8>(nAfter), nPairs));
    const V nTap = hn::Or(K(int32_t(0xFF000000u)), hn::Or(nLow, hn::ShiftLeft<8>(hn::And(nHigh, K(0xFF)))));
    if (!fThreshold) {
        nPassed = K(-1);
        return nTap;
    }
    const auto Bright = [&](V px) {
        return hn::Gt(hn::Add(hn::Add(Channel<0>(px), Channel<8>(px)), Channel<16>(px)), K(191));
    };
    const auto fPass = hn::Or(Bright(nBefore), Bright(nAfter));
    nPassed = hn::Or(nPassed, hn::VecFromMask(D(), fPass));
    return hn::IfThenElse(fPass, nTap, K(int32_t(0xFF000000u)));
}

// Pixels i .. i + lanes - 1 of a pass, from the three inputs at i.
HWY_INLINE void FilterBlock(const int32_t* pBefore, const int32_t* pRow, const int32_t* pAfter, int32_t* pOut,
                            bool fThreshold, V& nPassed)
{
    const D d;
    hn::StoreU(Tap(hn::LoadU(d, pBefore), hn::LoadU(d, pRow), hn::LoadU(d, pAfter), fThreshold, nPassed), d, pOut);
}

bool FilterAcross(const CPixel* pBefore, const CPixel* pRow, const CPixel* pAfter, int32_t n, CPixel* pOut,
                  bool fThreshold)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const auto I = [](const CPixel* p) { return reinterpret_cast<const int32_t*>(p); };
    V nPassed = hn::Zero(d);
    int32_t x = 0;
    for (; x + nLanes <= n; x += nLanes)
        FilterBlock(I(pBefore + x), I(pRow + x), I(pAfter + x), reinterpret_cast<int32_t*>(pOut + x), fThreshold,
                    nPassed);
    const bool fTail = x < n && CSparkle::FilterAcrossScalar(pBefore + x, pRow + x, pAfter + x, n - x, pOut + x,
                                                             fThreshold);
    return fTail || !hn::AllFalse(d, hn::Ne(nPassed, hn::Zero(d)));
}

bool FilterAlong(const CPixel* pIn, int32_t n, CPixel* pOut, bool fThreshold)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    if (n < nLanes + 2)
        return CSparkle::FilterAlongScalar(pIn, n, pOut, fThreshold);
    // The first and last pixels clamp their neighbours to themselves.
    bool fPassed = CSparkle::FilterAcrossScalar(pIn, pIn, pIn + 1, 1, pOut, fThreshold);
    fPassed = CSparkle::FilterAcrossScalar(pIn + n - 2, pIn + n - 1, pIn + n - 1, 1, pOut + n - 1, fThreshold) ||
              fPassed;
    const int32_t* p = reinterpret_cast<const int32_t*>(pIn);
    V nPassed = hn::Zero(d);
    int32_t i = 1;
    for (; i + nLanes <= n - 1; i += nLanes)
        FilterBlock(p + i - 1, p + i, p + i + 1, reinterpret_cast<int32_t*>(pOut + i), fThreshold, nPassed);
    if (i < n - 1)
        fPassed = CSparkle::FilterAcrossScalar(pIn + i - 1, pIn + i, pIn + i + 1, n - 1 - i, pOut + i, fThreshold) ||
                  fPassed;
    return fPassed || !hn::AllFalse(d, hn::Ne(nPassed, hn::Zero(d)));
}

void Glow(CPixel* pRow, int32_t x0, int32_t x1, int32_t y, const CSparkle::SPixels& filtered)
{
    const D d;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const int32_t sy = std::min(y / 2, filtered.m_nHeight - 1);
    const int32_t sy1 = (y & 1) ? std::min(sy + 1, filtered.m_nHeight - 1) : sy;
    const SRow row{reinterpret_cast<const int32_t*>(filtered.Row(sy)),
                   reinterpret_cast<const int32_t*>(filtered.Row(sy1)), (y & 1) != 0, filtered.m_nWidth - 1};
    int32_t x = x0;
    for (; x + nLanes - 1 <= x1; x += nLanes)
        Block(reinterpret_cast<int32_t*>(pRow + x), x, row);
    if (x > x1)
        return;
    // The row's tail through padded lanes: nothing past the row is touched.
    HWY_ALIGN int32_t aTail[HWY_MAX_BYTES / sizeof(int32_t)];
    std::fill(aTail, aTail + nLanes, int32_t(0xFFFFFFFFu));
    std::memcpy(aTail, pRow + x, size_t(x1 - x + 1) * sizeof(CPixel));
    Block(aTail, x, row);
    std::memcpy(pRow + x, aTail, size_t(x1 - x + 1) * sizeof(CPixel));
}

}  // namespace HWY_NAMESPACE
}  // namespace SparkleVector
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace SparkleVector {
HWY_EXPORT(Glow);
HWY_EXPORT(FilterAcross);
HWY_EXPORT(FilterAlong);
}  // namespace SparkleVector

bool CSparkle::FilterAlong(const CPixel* pIn, int32_t n, CPixel* pOut, bool fThreshold)
{
    return n > 0 && HWY_DYNAMIC_DISPATCH(SparkleVector::FilterAlong)(pIn, n, pOut, fThreshold);
}

bool CSparkle::FilterAcross(const CPixel* pBefore, const CPixel* pRow, const CPixel* pAfter, int32_t n, CPixel* pOut,
                            bool fThreshold)
{
    return n > 0 && HWY_DYNAMIC_DISPATCH(SparkleVector::FilterAcross)(pBefore, pRow, pAfter, n, pOut, fThreshold);
}

void CSparkle::Glow(CPixel* pRow, int32_t x0, int32_t x1, int32_t y, const SPixels& filtered)
{
    if (x0 <= x1 && filtered.m_nWidth > 0 && filtered.m_nHeight > 0)
        HWY_DYNAMIC_DISPATCH(SparkleVector::Glow)(pRow, x0, x1, y, filtered);
}
#endif
