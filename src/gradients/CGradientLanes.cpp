// The vector form of a gradient's row of colours: one position a lane, the
// segment found by a halving search through gathers, and the scalar
// evaluation's float operations in the same order, each branch a selection.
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
using V = hn::Vec<DF>;
using VI = hn::Vec<DI>;

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(float);

HWY_INLINE V K(float r) { return hn::Set(DF(), r); }

// The count of knots at or before each lane's x (the knots sorted, their
// count a power of two).
HWY_INLINE VI KnotsAtOrBefore(const std::vector<float>& aKnots, V x)
{
    const DI di;
    VI base = hn::Zero(di);
    for (size_t n = aKnots.size(); n > 1; n -= n / 2) {
        const VI probe = hn::Add(base, hn::Set(di, int32_t(n / 2)));
        const auto fAt = hn::RebindMask(di, hn::Le(hn::GatherIndex(DF(), aKnots.data(), probe), x));
        base = hn::IfThenElse(fAt, probe, base);
    }
    const auto fLast = hn::RebindMask(di, hn::Le(hn::GatherIndex(DF(), aKnots.data(), base), x));
    return hn::IfThenElse(fLast, hn::Add(base, hn::Set(di, 1)), base);
}

// One per-segment value for each lane: a broadcast when all lanes stand in
// one segment, else a gather.
struct SPick {
    VI index;
    bool fOne;
    int32_t nOne;

    V operator()(const std::vector<float>& a) const
    {
        return fOne ? hn::Set(DF(), a[size_t(nOne)]) : hn::GatherIndex(DF(), a.data(), index);
    }
};

// Where each lane stands in its segment: in the half before the midpoint or
// after it, and how far through that half.
struct SHalf {
    hn::Mask<DF> fFirst;
    V t;
};

HWY_INLINE SHalf HalfOf(V s, V m)
{
    const auto fFirst = hn::Le(s, m);
    const V t1 = hn::IfThenElse(hn::Gt(m, K(0.0f)), hn::Div(s, m), K(0.0f));
    const V t2 = hn::Div(hn::Sub(s, m), hn::Sub(K(1.0f), m));
    return SHalf{fFirst, hn::IfThenElse(fFirst, t1, t2)};
}

// The segment value for one channel (SegmentValue lane for lane).
HWY_INLINE V SegmentValue(const SPick& pick, const SGradientLanes::SList& list, int c, const SHalf& half, float k)
{
    const V a = pick(list.aA[c]), b = pick(list.aB[c]), mid = pick(list.aMean[c]);
    const auto fFirst = half.fFirst;
    const V t = half.t;
    const V straight = hn::IfThenElse(fFirst, hn::Add(a, hn::Mul(t, hn::Sub(mid, a))), hn::Add(mid, hn::Mul(t, hn::Sub(b, mid))));
    if (!(k > 0))
        return straight;
    const V c0 = hn::IfThenElse(fFirst, pick(list.aPrev[c]), a);
    const V c1 = hn::IfThenElse(fFirst, a, mid);
    const V c2 = hn::IfThenElse(fFirst, mid, b);
    const V c3 = hn::IfThenElse(fFirst, b, pick(list.aNext[c]));
    const V tt2 = hn::Mul(t, t), tt3 = hn::Mul(tt2, t);
    V p = hn::Add(hn::Mul(K(2.0f), c1), hn::Mul(hn::Sub(c2, c0), t));
    const V q2 = hn::Sub(hn::Add(hn::Sub(hn::Mul(K(2.0f), c0), hn::Mul(K(5.0f), c1)), hn::Mul(K(4.0f), c2)), c3);
    p = hn::Add(p, hn::Mul(q2, tt2));
    const V q3 = hn::Add(hn::Sub(hn::Add(hn::Neg(c0), hn::Mul(K(3.0f), c1)), hn::Mul(K(3.0f), c2)), c3);
    p = hn::Add(p, hn::Mul(q3, tt3));
    V cv = hn::Mul(K(0.5f), p);
    cv = hn::IfThenElse(hn::Lt(cv, K(0.0f)), K(0.0f), hn::IfThenElse(hn::Gt(cv, K(1.0f)), K(1.0f), cv));
    return hn::Add(straight, hn::Mul(K(k), hn::Sub(cv, straight)));
}

// The list's values at x for its first nChannels channels.
HWY_INLINE void ListValues(const SGradientLanes::SList& list, V x, float k, int nChannels, V* pOut)
{
    const DI di;
    const VI i = hn::Sub(KnotsAtOrBefore(list.aKnots, x), hn::Set(di, 1));
    const auto fBefore = hn::RebindMask(DF(), hn::Lt(i, hn::Zero(di)));
    const auto fAfter = hn::RebindMask(DF(), hn::Eq(i, hn::Set(di, list.nLast)));
    if (list.aStart.empty()) {
        for (int c = 0; c < nChannels; ++c)
            pOut[c] = hn::IfThenElse(fBefore, K(list.aFirst[c]), K(list.aLast[c]));
        return;
    }
    // Lanes outside the segments read segment 0 and take a constant.
    const VI index = hn::Min(hn::Max(i, hn::Zero(di)), hn::Set(di, int32_t(list.aStart.size()) - 1));
    const int32_t nFirst = hn::GetLane(index);
    const SPick pick{index, hn::AllTrue(di, hn::Eq(index, hn::Set(di, nFirst))), nFirst};
    const V pa = pick(list.aStart), m = pick(list.aMidpoint);
    const SHalf half = HalfOf(hn::Div(hn::Sub(x, pa), hn::Sub(pick(list.aEnd), pa)), m);
    for (int c = 0; c < nChannels; ++c) {
        const V v = SegmentValue(pick, list, c, half, k);
        pOut[c] = hn::IfThenElse(fBefore, K(list.aFirst[c]), hn::IfThenElse(fAfter, K(list.aLast[c]), v));
    }
}

// Positions to x as PointAt takes them: reversed, then held to 0..1 with
// not-a-number at 0.
HWY_INLINE V Position(V p, int fReverse)
{
    V x = fReverse ? hn::Sub(K(1.0f), p) : p;
    x = hn::IfThenElse(hn::Lt(x, K(0.0f)), K(0.0f), hn::IfThenElse(hn::Lt(K(1.0f), x), K(1.0f), x));
    return hn::IfThenElse(hn::IsNaN(x), K(0.0f), x);
}

HWY_INLINE void Colours(const SGradientLanes& lanes, V p, int fReverse, float* pOut)
{
    const DF d;
    const V x = Position(p, fReverse);
    V alpha, rgb[3];
    ListValues(lanes.m_Alpha, x, lanes.m_rSmooth, 1, &alpha);
    ListValues(lanes.m_Colour, x, lanes.m_rSmooth, 3, rgb);
    const auto fClear = hn::Eq(alpha, K(0.0f));
    for (V& v : rgb)
        v = hn::IfThenZeroElse(fClear, v);
    hn::StoreInterleaved4(rgb[0], rgb[1], rgb[2], hn::IfThenZeroElse(fClear, alpha), d, pOut);
}

void Row(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, SFillColour* pOut)
{
    const DF d;
    const size_t N = hn::Lanes(d);
    float* pFloats = reinterpret_cast<float*>(pOut);
    size_t i = 0;
    for (; i + N <= size_t(n); i += N)
        Colours(lanes, hn::LoadU(d, pPositions + i), fReverse, pFloats + 4 * i);
    if (i == size_t(n))
        return;
    // The row's tail through padded lanes: nothing past the row is touched.
    HWY_ALIGN float aIn[kMaxLanes] = {};
    HWY_ALIGN float aOut[4 * kMaxLanes];
    const size_t nLeft = size_t(n) - i;
    std::memcpy(aIn, pPositions + i, nLeft * sizeof(float));
    Colours(lanes, hn::Load(d, aIn), fReverse, aOut);
    std::memcpy(pFloats + 4 * i, aOut, 4 * nLeft * sizeof(float));
}

} // namespace HWY_NAMESPACE
} // namespace GradientLanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace GradientLanes {
HWY_EXPORT(Row);

static_assert(sizeof(SFillColour) == 4 * sizeof(float), "a colour is four floats in a row");

void Row(const SGradientLanes& lanes, const float* pPositions, int32_t n, int fReverse, SFillColour* pOut)
{
    HWY_DYNAMIC_DISPATCH(Row)(lanes, pPositions, n, fReverse, pOut);
}

} // namespace GradientLanes
#endif
