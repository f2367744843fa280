// The vector body of the resampling row: one pixel per 32-bit lane. Lanes
// whose four neighbours lie inside the image and share one alpha take the
// plain bilinear blend here; the rest (edges, mixed alpha) go through the
// reference, pixel by pixel.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "widgets/XFormRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "widgets/XFormRow.h"

HWY_BEFORE_NAMESPACE();
namespace XFormRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

#if HWY_TARGET != HWY_SCALAR
using DU16 = hn::Repartition<uint16_t, D>;

// Two channels at once, in the low bytes of the 16-bit halves of each lane:
// v toward w by f of 0..255, rounding as the reference,
// v ± ((|w - v| * f + 127) >> 8). No product leaves 16 bits.
// With round 0 and f of 0..256 it truncates instead (CPixel's LerpTrunc).
HWY_INLINE V LerpPair(V v, V w, V f, uint16_t round = 127)
{
    const DU16 d16;
    const auto v16 = hn::BitCast(d16, v), w16 = hn::BitCast(d16, w);
    const auto up = hn::SaturatedSub(w16, v16), down = hn::SaturatedSub(v16, w16);
    const auto delta = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Or(up, down), hn::BitCast(d16, f)), hn::Set(d16, round)));
    return hn::BitCast(D(), hn::IfThenElse(hn::Eq(up, hn::Zero(d16)), hn::Sub(v16, delta), hn::Add(v16, delta)));
}

// Red and blue, then alpha and green, of a pixel in the pair layout.
HWY_INLINE V RedBlue(V px) { return hn::And(px, K(0x00FF00FF)); }
HWY_INLINE V AlphaGreen(V px) { return hn::And(hn::ShiftRight<8>(px), K(0x00FF00FF)); }

// The plain bilinear blend of four pixels by the fractions.
HWY_INLINE V Blerp(V tl, V tr, V bl, V br, V fx, V fy)
{
    const V fx2 = hn::Or(fx, hn::ShiftLeft<16>(fx)), fy2 = hn::Or(fy, hn::ShiftLeft<16>(fy));
    const V rb = LerpPair(LerpPair(RedBlue(tl), RedBlue(tr), fx2), LerpPair(RedBlue(bl), RedBlue(br), fx2), fy2);
    const V ag = LerpPair(LerpPair(AlphaGreen(tl), AlphaGreen(tr), fx2), LerpPair(AlphaGreen(bl), AlphaGreen(br), fx2), fy2);
    return hn::Or(rb, hn::ShiftLeft<8>(ag));
}

HWY_INLINE V Alpha(V px) { return hn::And(hn::ShiftRight<24>(px), K(0xFF)); }
#endif

// Single lanes gain nothing over the reference.
void Sample(uint32_t* pOut, const SSource& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n)
{
#if HWY_TARGET == HWY_SCALAR
    ScalarSample(pOut, src, x, y, dx, dy, n);
#else
    const D d;
    const int32_t N = int32_t(hn::Lanes(d));
    const auto* base = reinterpret_cast<const int32_t*>(src.m_pPixels);
    const V steps = hn::Iota(d, 0);
    const V vdx = hn::Mul(steps, K(dx)), vdy = hn::Mul(steps, K(dy));
    HWY_ALIGN int32_t slow[hn::MaxLanes(d)];
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const V X = hn::Add(K(int32_t(uint32_t(x) + uint32_t(i) * uint32_t(dx))), vdx);
        const V Y = hn::Add(K(int32_t(uint32_t(y) + uint32_t(i) * uint32_t(dy))), vdy);
        const V ix = hn::ShiftRight<16>(X), iy = hn::ShiftRight<16>(Y);
        const V fx = hn::And(hn::ShiftRight<8>(X), K(0xFF)), fy = hn::And(hn::ShiftRight<8>(Y), K(0xFF));
        const auto inside = hn::And(hn::And(hn::Gt(ix, K(-1)), hn::Gt(iy, K(-1))),
                                    hn::And(hn::Lt(ix, K(src.m_nWidth - 1)), hn::Lt(iy, K(src.m_nHeight - 1))));
        // Lanes outside read pixel 0, and the reference redoes them.
        const V at = hn::Add(hn::Mul(iy, K(src.m_nStride)), ix);
        const auto read = [&](int32_t offset) {
            return hn::GatherIndex(d, base, hn::IfThenElseZero(inside, hn::Add(at, K(offset))));
        };
        const V tl = read(0), tr = read(1), bl = read(src.m_nStride), br = read(src.m_nStride + 1);
        const V a = Alpha(tl);
        const auto sameAlpha = hn::And(hn::And(hn::Eq(a, Alpha(tr)), hn::Eq(a, Alpha(bl))), hn::Eq(a, Alpha(br)));
        const V out = hn::IfThenZeroElse(hn::Eq(a, K(0)), Blerp(tl, tr, bl, br, fx, fy));
        hn::StoreU(out, d, reinterpret_cast<int32_t*>(pOut + i));
        const auto fast = hn::And(inside, sameAlpha);
        if (hn::AllTrue(d, fast))
            continue;
        hn::Store(hn::VecFromMask(d, fast), d, slow);
        for (int32_t k = 0; k < N; ++k)
            if (!slow[k])
                pOut[i + k] = SamplePixel(src, int32_t(uint32_t(x) + uint32_t(i + k) * uint32_t(dx)),
                                          int32_t(uint32_t(y) + uint32_t(i + k) * uint32_t(dy)));
    }
    ScalarSample(pOut + i, src, int32_t(uint32_t(x) + uint32_t(i) * uint32_t(dx)),
                 int32_t(uint32_t(y) + uint32_t(i) * uint32_t(dy)), dx, dy, n - i);
#endif
}

// Lanes where both samples show and differ in colour lerp here; the rest
// (a clear sample, one colour) go through the reference.
void Mix(uint32_t* pFirst, const uint32_t* pSecond, uint32_t tt, int32_t n)
{
#if HWY_TARGET == HWY_SCALAR
    ScalarMix(pFirst, pSecond, tt, n);
#else
    const D d;
    const int32_t N = int32_t(hn::Lanes(d));
    const V t2 = K(int32_t(tt | (tt << 16)));
    HWY_ALIGN int32_t slow[hn::MaxLanes(d)];
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        int32_t* first = reinterpret_cast<int32_t*>(pFirst + i);
        const V p = hn::LoadU(d, first), q = hn::LoadU(d, reinterpret_cast<const int32_t*>(pSecond + i));
        const V rb = LerpPair(RedBlue(p), RedBlue(q), t2, 0), ag = LerpPair(AlphaGreen(p), AlphaGreen(q), t2, 0);
        const auto visible = hn::And(hn::Ne(Alpha(p), K(0)), hn::Ne(Alpha(q), K(0)));
        const auto fast = hn::And(visible, hn::Ne(hn::And(hn::Xor(p, q), K(0xFFFFFF)), K(0)));
        hn::StoreU(hn::IfThenElse(fast, hn::Or(rb, hn::ShiftLeft<8>(ag)), p), d, first);
        if (hn::AllTrue(d, fast))
            continue;
        hn::Store(hn::VecFromMask(d, fast), d, slow);
        for (int32_t k = 0; k < N; ++k)
            if (!slow[k])
                pFirst[i + k] = MixPixel(pFirst[i + k], pSecond[i + k], tt);
    }
    ScalarMix(pFirst + i, pSecond + i, tt, n - i);
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace XFormRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace XFormRow {
HWY_EXPORT(Sample);
HWY_EXPORT(Mix);

void Mix(uint32_t* pFirst, const uint32_t* pSecond, uint32_t tt, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Mix)(pFirst, pSecond, tt, n);
}

void Sample(uint32_t* pOut, const SSource& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Sample)(pOut, src, x, y, dx, dy, n);
}
}  // namespace XFormRow
#endif
