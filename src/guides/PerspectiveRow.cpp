// The vector body of the perspective guides' tint: one pixel per 32-bit
// lane with its own weight, the leftover pixels done by the reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "guides/PerspectiveRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "guides/GridRowChannel-inl.h"
#include "guides/PerspectiveRow.h"

HWY_BEFORE_NAMESPACE();
namespace PerspectiveRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;

void Tint(uint32_t* pRow, const uint8_t* pMask, uint32_t colour, int32_t a, int32_t n)
{
    const D d;
    const hn::Rebind<uint8_t, D> d8;
    const int32_t N = int32_t(hn::Lanes(d));
    const V va = hn::Set(d, uint32_t(a)), one = hn::Set(d, 1u), v255 = hn::Set(d, 255u), v127 = hn::Set(d, 127u);
    const V sr = hn::Set(d, (colour >> 16) & 0xFF), sg = hn::Set(d, (colour >> 8) & 0xFF), sb = hn::Set(d, colour & 0xFF);
    const V opaque = hn::Set(d, colour | 0xFF000000u), alphaMask = hn::Set(d, 0xFF000000u);
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const V m = hn::PromoteTo(d, hn::LoadU(d8, pMask + i));
        const V t = hn::And(hn::ShiftRight<8>(hn::Mul(hn::Add(m, one), va)), v255);
        // The grid's weight: full at 255, one more from 128.
        const V w = hn::IfThenElse(hn::Gt(t, v127), hn::Add(t, one), t);
        const V px = hn::LoadU(d, pRow + i);
        using GridRow::HWY_NAMESPACE::Channel;
        const V blended = hn::Or(hn::And(px, alphaMask),
                                 hn::Or(Channel<16>(px, sr, w), hn::Or(Channel<8>(px, sg, w), Channel<0>(px, sb, w))));
        const V out = hn::IfThenElse(hn::Eq(t, v255), opaque, hn::IfThenElse(hn::Eq(t, hn::Zero(d)), px, blended));
        hn::StoreU(out, d, pRow + i);
    }
    ScalarTint(pRow + i, pMask + i, colour, a, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace PerspectiveRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace PerspectiveRow {
HWY_EXPORT(Tint);

void Tint(uint32_t* pRow, const uint8_t* pMask, uint32_t colour, int32_t a, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Tint)(pRow, pMask, colour, a, n);
}
}  // namespace PerspectiveRow
#endif
