// The vector bodies of the blur's column filters: a lane per column, the two
// 16-bit halves of a word in lanes of their own, the filter's integer
// arithmetic unchanged (its sums stay below 2^32, as in the one-column
// routines). See VECTOR.md for how this file is built once per instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raster/CBlurVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>

#include "raster/CBlurVector.h"

HWY_BEFORE_NAMESPACE();
namespace BlurVector {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(uint32_t n) { return hn::Set(D(), n); }

// The values a layout filters in a vector of words, and the words with
// filtered values put back: kHalves 1 is the low half, 2 the high half,
// 3 both (two values per word).
template <int kHalves>
struct SValues {
    V m_nLow;
    V m_nHigh;

    static HWY_INLINE SValues Of(V w) { return SValues{hn::And(w, K(0xFFFF)), hn::ShiftRight<16>(w)}; }
    HWY_INLINE V Into(V w) const
    {
        if constexpr (kHalves == 1)
            return hn::Or(hn::And(w, K(0xFFFF0000u)), m_nLow);
        else if constexpr (kHalves == 2)
            return hn::Or(hn::And(w, K(0xFFFF)), hn::ShiftLeft<16>(m_nHigh));
        else
            return hn::Or(m_nLow, hn::ShiftLeft<16>(m_nHigh));
    }
};

// The first pass in 16.16 fixed point: [q, c, q], truncated.
struct SWeighted {
    V m_nSide;
    V m_nCentre;
    HWY_INLINE V operator()(V l, V c, V r) const
    {
        return hn::ShiftRight<16>(hn::Add(hn::Mul(hn::Add(l, r), m_nSide), hn::Mul(c, m_nCentre)));
    }
};

// The [1, 2, 1]/4 passes of columns, truncated.
struct SSmooth {
    HWY_INLINE V operator()(V l, V c, V r) const { return hn::ShiftRight<2>(hn::Add(hn::Add(l, hn::Add(c, c)), r)); }
};

// One pass at a gap over the vector of columns at p, chain by chain, each
// chain carrying its previous input; the ends take the frozen end values.
template <int kHalves, class TOp>
HWY_INLINE void Pass(uint32_t* p, size_t nGap, size_t nLength, size_t nStride, const SValues<kHalves>& first,
                     const SValues<kHalves>& last, const TOp& op)
{
    const D d;
    for (size_t i = 0; i < nGap; ++i) {
        SValues<kHalves> prev = first;
        for (size_t nPos = i; nPos < nLength; nPos += nGap) {
            uint32_t* pWord = p + nPos * nStride;
            const V w = hn::LoadU(d, pWord);
            const SValues<kHalves> c = SValues<kHalves>::Of(w);
            const SValues<kHalves> r =
                nPos + nGap < nLength ? SValues<kHalves>::Of(hn::LoadU(d, pWord + nGap * nStride)) : last;
            SValues<kHalves> out = c;
            if constexpr (kHalves != 2)
                out.m_nLow = op(prev.m_nLow, c.m_nLow, r.m_nLow);
            if constexpr (kHalves != 1)
                out.m_nHigh = op(prev.m_nHigh, c.m_nHigh, r.m_nHigh);
            hn::StoreU(out.Into(w), d, pWord);
            prev = c;
        }
    }
}

// The whole cascade of CBlur's line filter over one vector of columns.
template <int kHalves>
HWY_INLINE void Filter(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, size_t nStride)
{
    const D d;
    while (nStep > nLength) {
        nStep >>= 1;
        nFraction = 65536;
    }
    if (nStep == 0)
        return;
    const SValues<kHalves> first = SValues<kHalves>::Of(hn::LoadU(d, p));
    const SValues<kHalves> last = SValues<kHalves>::Of(hn::LoadU(d, p + (nLength - 1) * nStride));
    if (nFraction != 0) {
        const uint32_t nSide = nFraction >> 2;
        Pass<kHalves>(p, nStep, nLength, nStride, first, last, SWeighted{K(nSide), K(65536 - 2 * nSide)});
    }
    for (size_t nGap = nStep >> 1; nGap != 0; nGap >>= 1)
        Pass<kHalves>(p, nGap, nLength, nStride, first, last, SSmooth());
}

template <int kHalves>
int32_t Columns(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
                int32_t nColumns)
{
    const int32_t nLanes = int32_t(hn::Lanes(D()));
    int32_t x = 0;
    for (; x + nLanes <= nColumns; x += nLanes)
        Filter<kHalves>(pTop + x, nStep, nFraction, nLength, nStride);
    return x;
}

int32_t Low16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
              int32_t nColumns)
{
    return Columns<1>(pTop, nStep, nFraction, nLength, nStride, nColumns);
}

int32_t High16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
               int32_t nColumns)
{
    return Columns<2>(pTop, nStep, nFraction, nLength, nStride, nColumns);
}

int32_t Both16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
               int32_t nColumns)
{
    return Columns<3>(pTop, nStep, nFraction, nLength, nStride, nColumns);
}

// --- Rows --------------------------------------------------------------------

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(uint32_t);
static_assert(kMaxLanes <= kRowPad, "a row copy has room for the last vector");

// The [1, 2, 1]/4 passes of rows, rounded to nearest.
struct SRoundedSmooth {
    HWY_INLINE V operator()(V l, V c, V r) const
    {
        return hn::ShiftRight<2>(hn::Add(hn::Add(hn::Add(l, hn::Add(c, c)), r), K(2)));
    }
};

// One pass at a gap over a row: the row copied into the scratch between
// nGap copies of each end value (and a vector's worth after), then every
// position from its neighbours in the copy.
template <int kHalves, class TOp>
HWY_INLINE void RowPass(uint32_t* p, size_t nGap, size_t nLength, uint32_t nFirst, uint32_t nLast, uint32_t* pCopy,
                        const TOp& op)
{
    const D d;
    const size_t nLanes = hn::Lanes(d);
    std::fill(pCopy, pCopy + nGap, nFirst);
    std::copy(p, p + nLength, pCopy + nGap);
    std::fill(pCopy + nGap + nLength, pCopy + 2 * nGap + nLength + nLanes, nLast);
    for (size_t i = 0; i < nLength; i += nLanes) {
        const V w = hn::LoadU(d, pCopy + nGap + i);
        const SValues<kHalves> l = SValues<kHalves>::Of(hn::LoadU(d, pCopy + i));
        const SValues<kHalves> c = SValues<kHalves>::Of(w);
        const SValues<kHalves> r = SValues<kHalves>::Of(hn::LoadU(d, pCopy + 2 * nGap + i));
        SValues<kHalves> out = c;
        if constexpr (kHalves != 2)
            out.m_nLow = op(l.m_nLow, c.m_nLow, r.m_nLow);
        if constexpr (kHalves != 1)
            out.m_nHigh = op(l.m_nHigh, c.m_nHigh, r.m_nHigh);
        if (i + nLanes <= nLength) {
            hn::StoreU(out.Into(w), d, p + i);
        } else {
            HWY_ALIGN uint32_t aOut[kMaxLanes];
            hn::Store(out.Into(w), d, aOut);
            std::copy(aOut, aOut + (nLength - i), p + i);
        }
    }
}

template <int kHalves>
void Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch)
{
    while (nStep > nLength) {
        nStep >>= 1;
        nFraction = 65536;
    }
    if (nStep == 0)
        return;
    const uint32_t nFirst = p[0], nLast = p[nLength - 1];
    if (nFraction != 0) {
        const uint32_t nSide = nFraction >> 2;
        RowPass<kHalves>(p, nStep, nLength, nFirst, nLast, pScratch, SWeighted{K(nSide), K(65536 - 2 * nSide)});
    }
    for (size_t nGap = nStep >> 1; nGap != 0; nGap >>= 1)
        RowPass<kHalves>(p, nGap, nLength, nFirst, nLast, pScratch, SRoundedSmooth());
}

void Low16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch)
{
    Row<1>(p, nStep, nFraction, nLength, pScratch);
}

void High16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch)
{
    Row<2>(p, nStep, nFraction, nLength, pScratch);
}

void Both16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch)
{
    Row<3>(p, nStep, nFraction, nLength, pScratch);
}

}  // namespace HWY_NAMESPACE
}  // namespace BlurVector
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace BlurVector {

HWY_EXPORT(Low16);
HWY_EXPORT(High16);
HWY_EXPORT(Both16);

int32_t Low16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
              int32_t nColumns)
{
    return HWY_DYNAMIC_DISPATCH(Low16)(pTop, nStep, nFraction, nLength, nStride, nColumns);
}

int32_t High16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
               int32_t nColumns)
{
    return HWY_DYNAMIC_DISPATCH(High16)(pTop, nStep, nFraction, nLength, nStride, nColumns);
}

int32_t Both16(uint32_t* pTop, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t nStride,
               int32_t nColumns)
{
    return HWY_DYNAMIC_DISPATCH(Both16)(pTop, nStep, nFraction, nLength, nStride, nColumns);
}

HWY_EXPORT(Low16Row);
HWY_EXPORT(High16Row);
HWY_EXPORT(Both16Row);

void Low16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch)
{
    HWY_DYNAMIC_DISPATCH(Low16Row)(p, nStep, nFraction, nLength, pScratch);
}

void High16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch)
{
    HWY_DYNAMIC_DISPATCH(High16Row)(p, nStep, nFraction, nLength, pScratch);
}

void Both16Row(uint32_t* p, uint32_t nStep, uint32_t nFraction, uint32_t nLength, uint32_t* pScratch)
{
    HWY_DYNAMIC_DISPATCH(Both16Row)(p, nStep, nFraction, nLength, pScratch);
}

}  // namespace BlurVector
#endif
