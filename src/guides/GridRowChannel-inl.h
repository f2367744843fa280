// One colour channel of a row of pixels moved toward the guide colour by a
// weight per lane, ((|c - s| w + 127) >> 8): the vector step that the grid's
// and the perspective's row blends share. Included once per vector target.
#if defined(PICTOVA_GUIDES_GRID_ROW_CHANNEL_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_GUIDES_GRID_ROW_CHANNEL_INL_H_
#undef PICTOVA_GUIDES_GRID_ROW_CHANNEL_INL_H_
#else
#define PICTOVA_GUIDES_GRID_ROW_CHANNEL_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace GridRow {
namespace HWY_NAMESPACE {

template <int kShift, class V> HWY_INLINE V Channel(V px, V s, V w)
{
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::DFromV<V> d;
    const V c = hn::And(hn::ShiftRight<kShift>(px), hn::Set(d, 0xFFu));
    const V diff = hn::Sub(hn::Max(c, s), hn::Min(c, s));
    const V t = hn::ShiftRight<8>(hn::Add(hn::Mul(diff, w), hn::Set(d, 127u)));
    return hn::ShiftLeft<kShift>(hn::IfThenElse(hn::Gt(c, s), hn::Sub(c, t), hn::Add(c, t)));
}

}  // namespace HWY_NAMESPACE
}  // namespace GridRow
HWY_AFTER_NAMESPACE();

#endif
