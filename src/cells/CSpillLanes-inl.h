// Lane helpers of the lighting's vector files, compiled once per target with
// each file that includes it (see raster/VECTOR.md): CCellLighting::Spill on
// signed 32-bit lanes, for sums that stay below 2^30.
#if defined(PICTOVA_CELLS_SPILL_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_CELLS_SPILL_LANES_INL_H_
#undef PICTOVA_CELLS_SPILL_LANES_INL_H_
#else
#define PICTOVA_CELLS_SPILL_LANES_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace SpillLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Channel sums over the limit bleed into the other channels, as
// CCellLighting::Spill does: red first, then green, then blue.
template <class V>
HWY_INLINE void Spill(V& r, V& g, V& b, V lim)
{
    auto fOver = hn::Gt(r, lim);
    V h = hn::ShiftRight<1>(hn::Sub(r, lim));
    g = hn::IfThenElse(fOver, hn::Add(g, h), g);
    b = hn::IfThenElse(fOver, hn::Add(b, h), b);
    r = hn::IfThenElse(fOver, lim, r);

    fOver = hn::Gt(g, lim);
    h = hn::ShiftRight<1>(hn::Sub(g, lim));
    V r2 = hn::Add(r, h);
    V b2 = hn::Add(hn::Add(b, hn::IfThenElseZero(hn::Gt(r2, lim), hn::Sub(r2, lim))), h);
    r = hn::IfThenElse(fOver, hn::Min(r2, lim), r);
    b = hn::IfThenElse(fOver, b2, b);
    g = hn::IfThenElse(fOver, lim, g);

    fOver = hn::Gt(b, lim);
    h = hn::ShiftRight<1>(hn::Sub(b, lim));
    r2 = hn::Add(r, h);
    V g2 = hn::Add(hn::Add(g, h), hn::IfThenElseZero(hn::Gt(r2, lim), hn::Sub(r2, lim)));
    r2 = hn::Min(r2, lim);
    r2 = hn::IfThenElse(hn::Gt(g2, lim), hn::Min(hn::Add(r2, hn::Sub(g2, lim)), lim), r2);
    g2 = hn::Min(g2, lim);
    r = hn::IfThenElse(fOver, r2, r);
    g = hn::IfThenElse(fOver, g2, g);
    b = hn::IfThenElse(fOver, lim, b);
}

}  // namespace HWY_NAMESPACE
}  // namespace SpillLanes
HWY_AFTER_NAMESPACE();

#endif  // PICTOVA_CELLS_SPILL_LANES_INL_H_
