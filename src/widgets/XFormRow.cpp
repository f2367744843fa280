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

// One 8-bit channel of v toward w by f of 0..255, rounding as the reference:
// v ± ((|w - v| * f + 127) >> 8).
HWY_INLINE V LerpChannel(V v, V w, V f)
{
    const V delta = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Abs(hn::Sub(w, v)), f), K(127)));
    return hn::IfThenElse(hn::Not(hn::Lt(w, v)), hn::Add(v, delta), hn::Sub(v, delta));
}

HWY_INLINE V Channel(V px, int shift)
{
    return hn::And(hn::ShiftRightSame(px, shift), K(0xFF));
}

void Sample(uint32_t* pOut, const SSource& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n)
{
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
        const V a = Channel(tl, 24);
        const auto sameAlpha = hn::And(hn::And(hn::Eq(a, Channel(tr, 24)), hn::Eq(a, Channel(bl, 24))),
                                       hn::Eq(a, Channel(br, 24)));
        V out = K(0);
        for (int shift = 0; shift < 32; shift += 8) {
            const V top = LerpChannel(Channel(tl, shift), Channel(tr, shift), fx);
            const V bottom = LerpChannel(Channel(bl, shift), Channel(br, shift), fx);
            out = hn::Or(out, hn::ShiftLeftSame(LerpChannel(top, bottom, fy), shift));
        }
        out = hn::IfThenZeroElse(hn::Eq(a, K(0)), out);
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
}

}  // namespace HWY_NAMESPACE
}  // namespace XFormRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace XFormRow {
HWY_EXPORT(Sample);

void Sample(uint32_t* pOut, const SSource& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Sample)(pOut, src, x, y, dx, dy, n);
}
}  // namespace XFormRow
#endif
