// The vector form of a gradient's rows: one position a lane. A vector's
// lanes mostly lie in one region of each list, whose constants are then
// broadcast; lanes across regions take each region's values in turn. The
// float operations are the scalar evaluation's in the same order, each
// branch a selection, and the pixels are packed in the lanes.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "gradients/CGradientLanes.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstring>

#include "gradients/CGradientLanes.h"

HWY_BEFORE_NAMESPACE();
namespace GradientLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using V = hn::Vec<DF>;
using VU = hn::Vec<DU>;
using M = hn::Mask<DF>;
using SList = SGradientLanes::SList;
using SRegion = SGradientLanes::SRegion;

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(float);

HWY_INLINE V K(float r) { return hn::Set(DF(), r); }

// A half's constants in every lane.
struct SHalfLanes {
    V base, slope, p0, p1, q2, q3;
};

HWY_INLINE SHalfLanes Broadcast(const SGradientHalf& h)
{
    return SHalfLanes{K(h.rBase), K(h.rSlope), K(h.rP0), K(h.rP1), K(h.rQ2), K(h.rQ3)};
}

// The first half's constants where fFirst, else the second's.
HWY_INLINE SHalfLanes Select(M fFirst, const SGradientHalf& a, const SGradientHalf& b)
{
    const auto pick = [fFirst](float x, float y) { return hn::IfThenElse(fFirst, K(x), K(y)); };
    return SHalfLanes{pick(a.rBase, b.rBase), pick(a.rSlope, b.rSlope), pick(a.rP0, b.rP0),
                      pick(a.rP1, b.rP1),     pick(a.rQ2, b.rQ2),       pick(a.rQ3, b.rQ3)};
}

// How far through its half each lane is, with the square and cube.
struct SPlaceLanes {
    V t, t2, t3;
};

// SGradientHalf::Value lane for lane.
HWY_INLINE V HalfValue(const SHalfLanes& h, const SPlaceLanes& at, float k)
{
    const V straight = hn::Add(h.base, hn::Mul(at.t, h.slope));
    if (!(k > 0))
        return straight;
    const V p = hn::Add(hn::Add(hn::Add(h.p0, hn::Mul(h.p1, at.t)), hn::Mul(h.q2, at.t2)), hn::Mul(h.q3, at.t3));
    V c = hn::Mul(K(0.5f), p);
    c = hn::IfThenElse(hn::Lt(c, K(0.0f)), K(0.0f), hn::IfThenElse(hn::Gt(c, K(1.0f)), K(1.0f), c));
    return hn::Add(straight, hn::Mul(K(k), hn::Sub(c, straight)));
}

// The region's values at x for its first kChannels channels, every lane
// taken to lie in it.
template <size_t kChannels>
HWY_INLINE void RegionValues(const SRegion& region, V x, float k, V* pOut)
{
    if (region.fConstant) {
        for (size_t c = 0; c < kChannels; ++c)
            pOut[c] = K(region.aConstant[c]);
        return;
    }
    const DF d;
    const V m = K(region.rMidpoint);
    const V s = hn::Div(hn::Sub(x, K(region.rStart)), K(region.rWidth));
    const M fFirst = hn::Le(s, m);
    SPlaceLanes at;
    at.t = hn::Div(hn::IfThenElse(fFirst, s, hn::Sub(s, m)), hn::IfThenElse(fFirst, m, K(region.rRest)));
    // A midpoint of 0 leaves only the point itself in the first half.
    if (!(region.rMidpoint > 0))
        at.t = hn::IfThenZeroElse(fFirst, at.t);
    at.t2 = at.t3 = at.t;
    if (k > 0) {
        at.t2 = hn::Mul(at.t, at.t);
        at.t3 = hn::Mul(at.t2, at.t);
    }
    const bool fAllFirst = hn::AllTrue(d, fFirst);
    const bool fMixed = !fAllFirst && !hn::AllFalse(d, fFirst);
    for (size_t c = 0; c < kChannels; ++c) {
        const SHalfLanes h = fMixed ? Select(fFirst, region.aHalf[0][c], region.aHalf[1][c])
                                    : Broadcast(region.aHalf[fAllFirst ? 0 : 1][c]);
        pOut[c] = HalfValue(h, at, k);
    }
}

HWY_INLINE M InRegion(const float* pBound, int32_t r, V x)
{
    return hn::And(hn::Ge(x, K(pBound[r])), hn::Lt(x, K(pBound[r + 1])));
}

// The values of the lanes of fIn, which lie in region r, and of each other
// region that lanes lie in, in turn: inRegion(r) gives a region's lanes and
// next(lanes left) the region of one of them.
template <size_t kChannels, class InRegionFn, class NextFn>
HWY_INLINE void RegionsInTurn(const SList& list, V x, float k, M fIn, int32_t& r, const InRegionFn& inRegion,
                              const NextFn& next, V* pOut)
{
    const DF d;
    M fLeft = hn::FirstN(d, hn::Lanes(d));
    bool fSome = false;
    for (;;) {
        if (!hn::AllFalse(d, fIn)) {
            V v[kChannels];
            RegionValues<kChannels>(list.aRegion[size_t(r)], x, k, v);
            for (size_t c = 0; c < kChannels; ++c)
                pOut[c] = fSome ? hn::IfThenElse(fIn, v[c], pOut[c]) : v[c];
            fSome = true;
            fLeft = hn::AndNot(fIn, fLeft);
            if (hn::AllFalse(d, fLeft))
                return;
        }
        r = next(fLeft);
        fIn = hn::And(fLeft, inRegion(r));
    }
}

// The list's values at x for its first kChannels channels. nHint is the
// region the last vector ended in, and becomes this vector's.
template <size_t kChannels>
HWY_INLINE void ListValues(const SList& list, V x, float k, int32_t& nHint, V* pOut)
{
    const DF d;
    if (HWY_UNLIKELY(!list.fOrdered)) {
        // Each lane's region as the halving search finds it.
        const DI di;
        HWY_ALIGN float aX[kMaxLanes];
        HWY_ALIGN int32_t aRegion[kMaxLanes];
        hn::Store(x, d, aX);
        for (size_t i = 0; i < hn::Lanes(d); ++i)
            aRegion[i] = list.RegionOf(aX[i]);
        const auto regions = hn::Load(di, aRegion);
        const auto inRegion = [&](int32_t r) { return hn::RebindMask(d, hn::Eq(regions, hn::Set(di, r))); };
        int32_t r = aRegion[0];
        RegionsInTurn<kChannels>(list, x, k, inRegion(r), r, inRegion,
                                 [&](M fLeft) { return aRegion[hn::FindKnownFirstTrue(d, fLeft)]; }, pOut);
        return;
    }
    const float* pBound = list.aBound.data();
    const auto inRegion = [&](int32_t r) { return InRegion(pBound, r, x); };
    const M fIn = inRegion(nHint);
    if (HWY_LIKELY(hn::AllTrue(d, fIn))) {
        RegionValues<kChannels>(list.aRegion[size_t(nHint)], x, k, pOut);
        return;
    }
    RegionsInTurn<kChannels>(
        list, x, k, fIn, nHint, inRegion,
        [&](M fLeft) { return list.RegionNear(hn::ExtractLane(x, hn::FindKnownFirstTrue(d, fLeft)), nHint); }, pOut);
}

// Positions to x as PointAt takes them: reversed, then held to 0..1 with
// not-a-number at 0.
HWY_INLINE V Position(V p, int fReverse)
{
    V x = fReverse ? hn::Sub(K(1.0f), p) : p;
    x = hn::IfThenElse(hn::Lt(x, K(0.0f)), K(0.0f), hn::IfThenElse(hn::Lt(K(1.0f), x), K(1.0f), x));
    return hn::IfThenElse(hn::IsNaN(x), K(0.0f), x);
}

// The regions the last vector of a row ended in, one a list.
struct SHints {
    int32_t nAlpha = 0, nColour = 0;
};

// Red, green, blue and alpha at positions p, and the lanes where the alpha
// is 0, whose colour is all 0 (the stores clear it; it is not even
// worked out when the whole vector is clear).
HWY_INLINE M Colours(const SGradientLanes& lanes, V p, int fReverse, SHints& hints, V* pRGBA)
{
    const V x = Position(p, fReverse);
    ListValues<1>(lanes.m_Alpha, x, lanes.m_rSmooth, hints.nAlpha, &pRGBA[3]);
    const M fClear = hn::Eq(pRGBA[3], K(0.0f));
    if (hn::AllTrue(DF(), fClear)) {
        for (int c = 0; c < 3; ++c)
            pRGBA[c] = K(0.0f);
        return fClear;
    }
    ListValues<3>(lanes.m_Colour, x, lanes.m_rSmooth, hints.nColour, pRGBA);
    return fClear;
}

// The positions in vectors, store(i, colours, clear lanes, count) taking
// the colours of positions i to i + count - 1. The row's tail runs in a full
// vector whose spare lanes repeat the last position, so that they add no
// region.
template <class Store>
HWY_INLINE void Rows(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, const Store& store)
{
    const DF d;
    const size_t N = hn::Lanes(d);
    SHints hints;
    V rgba[4];
    size_t i = 0;
    for (; i + N <= size_t(n); i += N)
        store(i, rgba, Colours(lanes, hn::LoadU(d, pPositions + i), fReverse, hints, rgba), N);
    if (i == size_t(n))
        return;
    HWY_ALIGN float aIn[kMaxLanes];
    const size_t nLeft = size_t(n) - i;
    std::copy(pPositions + i, pPositions + n, aIn);
    std::fill(aIn + nLeft, aIn + N, pPositions[n - 1]);
    store(i, rgba, Colours(lanes, hn::Load(d, aIn), fReverse, hints, rgba), nLeft);
}

void Row(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, SFillColour* pOut)
{
    const DF d;
    float* pFloats = reinterpret_cast<float*>(pOut);
    Rows(lanes, pPositions, n, fReverse, [&](size_t i, V* rgba, M fClear, size_t nCount) {
        for (int c = 0; c < 4; ++c)
            rgba[c] = hn::IfThenZeroElse(fClear, rgba[c]);
        if (nCount == hn::Lanes(d)) {
            hn::StoreInterleaved4(rgba[0], rgba[1], rgba[2], rgba[3], d, pFloats + 4 * i);
            return;
        }
        HWY_ALIGN float aOut[4 * kMaxLanes];
        hn::StoreInterleaved4(rgba[0], rgba[1], rgba[2], rgba[3], d, aOut);
        std::memcpy(pFloats + 4 * i, aOut, 4 * nCount * sizeof(float));
    });
}

// RoundToInt of v held to 0..255 (half away from zero, not-a-number 0) in
// the word's low byte: v + 0.5 held to 0..255 and floored, plus 2^23, a
// float whose mantissa's low bits count whole units.
HWY_INLINE VU ByteBits(V v)
{
    const V y = hn::IfThenElseZero(hn::Gt(v, K(0.0f)), hn::Add(v, K(0.5f)));
    return hn::BitCast(DU(), hn::Add(hn::Floor(hn::Min(y, K(255.0f))), K(8388608.0f)));
}

void PixelRow(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, float rOpacity,
              CPixel* pOut)
{
    const DU du;
    uint32_t* pWords = reinterpret_cast<uint32_t*>(pOut);
    Rows(lanes, pPositions, n, fReverse, [&](size_t i, const V* rgba, M fClear, size_t nCount) {
        // Each byte shifted into place; the bits above it fall off the word.
        const V k255 = K(255.0f);
        const VU a = hn::ShiftLeft<24>(ByteBits(hn::Mul(hn::Mul(rgba[3], k255), K(rOpacity))));
        const VU r = hn::ShiftLeft<16>(ByteBits(hn::Mul(rgba[0], k255)));
        const VU g = hn::ShiftLeft<8>(ByteBits(hn::Mul(rgba[1], k255)));
        const VU b = hn::And(ByteBits(hn::Mul(rgba[2], k255)), hn::Set(du, 0xFFu));
        const VU pixels = hn::IfThenZeroElse(hn::RebindMask(du, fClear), hn::Or(hn::Or(a, r), hn::Or(g, b)));
        if (nCount == hn::Lanes(du)) {
            hn::StoreU(pixels, du, pWords + i);
            return;
        }
        HWY_ALIGN uint32_t aOut[kMaxLanes];
        hn::Store(pixels, du, aOut);
        std::memcpy(pWords + i, aOut, nCount * sizeof(uint32_t));
    });
}

} // namespace HWY_NAMESPACE
} // namespace GradientLanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
int32_t SGradientLanes::SList::RegionOf(float x) const
{
    const float* pKnots = aBound.data() + 1;
    return int32_t(std::upper_bound(pKnots, aBound.data() + aBound.size() - 1, x) - pKnots);
}

int32_t SGradientLanes::SList::RegionNear(float x, int32_t nHint) const
{
    const float* pBound = aBound.data();
    const int32_t nRegions = int32_t(aRegion.size());
    if (x >= pBound[nHint + 1]) {
        if (nHint + 1 < nRegions && x < pBound[nHint + 2])
            return nHint + 1;
    } else if (x >= pBound[nHint]) {
        return nHint;
    } else if (nHint > 0 && x >= pBound[nHint - 1]) {
        return nHint - 1;
    }
    return RegionOf(x);
}

namespace GradientLanes {
HWY_EXPORT(Row);
HWY_EXPORT(PixelRow);

static_assert(sizeof(SFillColour) == 4 * sizeof(float), "a colour is four floats in a row");
static_assert(sizeof(CPixel) == sizeof(uint32_t), "a pixel is one word");

void Row(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, SFillColour* pOut)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(Row)(lanes, pPositions, n, fReverse, pOut);
}

void PixelRow(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, float rOpacity,
              CPixel* pOut)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(PixelRow)(lanes, pPositions, n, fReverse, rOpacity, pOut);
}

} // namespace GradientLanes
#endif
