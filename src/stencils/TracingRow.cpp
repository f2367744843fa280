// The vector body of the tracing veil; the leftover pixels of a row are
// done by the reference.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each processor target, so the path must
// be this file's own and be set before that include.
#define HWY_TARGET_INCLUDE "stencils/TracingRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "stencils/TracingRow.h"

HWY_BEFORE_NAMESPACE();
namespace TracingRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void Veil(uint32_t* pView, const uint32_t* pSamples, int32_t opacity, int32_t n)
{
    // Scaled converts the opacity to unsigned, so a negative one must not reach it.
    if (opacity <= 0)
        return;
    const hn::ScalableTag<uint32_t> d;
    const int32_t N = int32_t(hn::Lanes(d));
    const auto f = hn::Set(d, Scaled(opacity));
    const auto alpha = hn::Set(d, opacity >= 255 ? 0xFF000000u : 0u);
    const auto byte = hn::Set(d, 0xFFu);
    const auto round = hn::Set(d, 127u);
    const auto weight = hn::Set(d, 121u);
    // The same factor as in Scaled. The k it multiplies is at most 120, so the product fits 32
    // bits.
    const auto spread = hn::Set(d, 0x40807Fu);
    // One channel: the paper's value from the sample's, then the view's
    // moved toward it.
    const auto channel = [&](auto s, auto v, auto kf) {
        const auto t = hn::Sub(byte, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(byte, s), kf), round)));
        // Max minus Min is the unsigned distance; a plain t - v would wrap where the view is
        // brighter. The sign comes back in the choice between Sub and Add.
        const auto delta = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(hn::Max(t, v), hn::Min(t, v)), f), round));
        return hn::IfThenElse(hn::Lt(t, v), hn::Sub(v, delta), hn::Add(v, delta));
    };
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const auto s = hn::LoadU(d, pSamples + i);
        const auto v = hn::LoadU(d, pView + i);
        // Red and green stay below the alpha as its fraction and can tip k by one, so they must
        // not be masked off if the result is to equal Paper's.
        const auto k = hn::ShiftRight<24>(hn::Mul(hn::ShiftRight<8>(s), weight));
        const auto kf = hn::ShiftRight<22>(hn::Mul(k, spread));
        const auto b = channel(hn::And(s, byte), hn::And(v, byte), kf);
        const auto g = channel(hn::And(hn::ShiftRight<8>(s), byte), hn::And(hn::ShiftRight<8>(v), byte), kf);
        const auto r = channel(hn::And(hn::ShiftRight<16>(s), byte), hn::And(hn::ShiftRight<16>(v), byte), kf);
        // The view's alpha is kept, or forced to 255 when the opacity is 255 or more.
        auto out = hn::Or(hn::And(v, hn::Set(d, 0xFF000000u)), alpha);
        out = hn::Or(out, hn::Or(b, hn::Or(hn::ShiftLeft<8>(g), hn::ShiftLeft<16>(r))));
        hn::StoreU(out, d, pView + i);
    }
    ScalarVeil(pView + i, pSamples + i, opacity, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace TracingRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace TracingRow {
HWY_EXPORT(Veil);

void Veil(uint32_t* pView, const uint32_t* pSamples, int32_t opacity, int32_t n)
{
    // Calls the build of Veil that suits the processor the program runs on.
    HWY_DYNAMIC_DISPATCH(Veil)(pView, pSamples, opacity, n);
}
}  // namespace TracingRow
#endif
