// The vector body of a table line over an opaque background: one pixel per
// 32-bit lane, the branches of the reference in CTableRowScalar.cpp as
// selections, the leftover pixels of a line done by the reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "text/CTableRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "text/CTableRow.h"

HWY_BEFORE_NAMESPACE();
namespace TableRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<int32_t>;
using V = hn::Vec<D>;

HWY_INLINE V K(int32_t n) { return hn::Set(D(), n); }

// One channel (at the shift) moved from the background toward the content.
template <int kShift>
HWY_INLINE V Channel(V content, V background, V w)
{
    const V c = hn::And(hn::ShiftRight<kShift>(content), K(255));
    const V b = hn::And(hn::ShiftRight<kShift>(background), K(255));
    const V step = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Abs(hn::Sub(c, b)), w), K(127)));
    return hn::ShiftLeft<kShift>(hn::IfThenElse(hn::Gt(b, c), hn::Sub(b, step), hn::Add(b, step)));
}

void OverOpaque(uint32_t* pOut, const uint32_t* pIn, uint32_t background, uint32_t k, int32_t n)
{
    const D d;
    const hn::RebindToUnsigned<D> du;
    const int32_t N = int32_t(hn::Lanes(d));
    const V bg = K(int32_t(background));
    const auto kk = hn::Set(du, k);
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const auto in = hn::LoadU(du, pIn + i);
        const auto alphaU = hn::ShiftRight<24>(hn::Mul(hn::ShiftRight<8>(in), kk));
        const V alpha = hn::BitCast(d, alphaU);
        const V rgb = hn::And(hn::BitCast(d, in), K(0xFFFFFF));
        const V w = hn::BitCast(d, hn::ShiftRight<22>(hn::Mul(alphaU, hn::Set(du, 0x40807Fu))));
        V mixed = hn::Or(K(int32_t(0xFF000000u)),
                         hn::Or(Channel<16>(rgb, bg, w), hn::Or(Channel<8>(rgb, bg, w), Channel<0>(rgb, bg, w))));
        mixed = hn::IfThenElse(hn::Eq(rgb, hn::And(bg, K(0xFFFFFF))), bg, mixed);
        mixed = hn::IfThenElse(hn::Eq(alpha, K(255)), hn::Or(rgb, K(int32_t(0xFF000000u))), mixed);
        mixed = hn::IfThenElse(hn::Eq(alpha, K(0)), bg, mixed);
        hn::StoreU(mixed, d, reinterpret_cast<int32_t*>(pOut + i));
    }
    ScalarOverOpaque(pOut + i, pIn + i, background, k, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace TableRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace TableRow {
HWY_EXPORT(OverOpaque);

void OverOpaque(uint32_t* pOut, const uint32_t* pIn, uint32_t background, uint32_t k, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(OverOpaque)(pOut, pIn, background, k, n);
}
}  // namespace TableRow
#endif
