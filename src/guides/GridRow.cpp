// The vector body of the grid's line blending: one pixel per 32-bit lane,
// each channel's step toward the colour as in the reference, the leftover
// pixels of a row done by the reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "guides/GridRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "guides/GridRow.h"
#include "guides/GridRowChannel-inl.h"

HWY_BEFORE_NAMESPACE();
namespace GridRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;

void Blend(uint32_t* pRow, uint32_t colour, int32_t alpha, int32_t n)
{
    if (alpha <= 0 || alpha >= 255) {
        ScalarBlend(pRow, colour, alpha, n);
        return;
    }
    const D d;
    const int32_t N = int32_t(hn::Lanes(d));
    const V w = hn::Set(d, uint32_t(Weight(alpha)));
    const V sr = hn::Set(d, (colour >> 16) & 0xFF), sg = hn::Set(d, (colour >> 8) & 0xFF), sb = hn::Set(d, colour & 0xFF);
    const V alphaMask = hn::Set(d, 0xFF000000u);
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const V px = hn::LoadU(d, pRow + i);
        const V out = hn::Or(hn::And(px, alphaMask),
                             hn::Or(Channel<16>(px, sr, w), hn::Or(Channel<8>(px, sg, w), Channel<0>(px, sb, w))));
        hn::StoreU(out, d, pRow + i);
    }
    ScalarBlend(pRow + i, colour, alpha, n - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace GridRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace GridRow {
HWY_EXPORT(Blend);

void Blend(uint32_t* pRow, uint32_t colour, int32_t alpha, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Blend)(pRow, colour, alpha, n);
}
}  // namespace GridRow
#endif
