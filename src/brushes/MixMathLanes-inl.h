// Lane forms of the paint mixing maths shared by the brushes' vector files,
// compiled once per target with each file that includes it (see
// raster/VECTOR.md).
#if defined(PICTOVA_BRUSHES_MIXMATH_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_BRUSHES_MIXMATH_LANES_INL_H_
#undef PICTOVA_BRUSHES_MIXMATH_LANES_INL_H_
#else
#define PICTOVA_BRUSHES_MIXMATH_LANES_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace MixMathLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// mixmath::Round in each float lane: half away from zero, truncated.
template <class VF>
HWY_INLINE hn::Vec<hn::RebindToSigned<hn::DFromV<VF>>> RoundLanes(VF v)
{
    const hn::DFromV<VF> df;
    const VF half = hn::Set(df, 0.5f);
    return hn::ConvertTo(hn::RebindToSigned<decltype(df)>(),
                         hn::IfThenElse(hn::Gt(v, hn::Zero(df)), hn::Add(v, half), hn::Sub(v, half)));
}

}  // namespace HWY_NAMESPACE
}  // namespace MixMathLanes
HWY_AFTER_NAMESPACE();

#endif
