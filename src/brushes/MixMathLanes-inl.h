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

#include <cstddef>
#include <cstdint>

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

// CPixel::Step in unsigned 32-bit lanes, wrapping as the scalar form does.
template <class VU>
HWY_INLINE VU StepLanes(VU d, VU s, VU k)
{
    const hn::DFromV<VU> du;
    const VU half = hn::Set(du, 127);
    const VU down = hn::Sub(d, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(d, s), k), half)));
    const VU up = hn::Add(d, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(s, d), k), half)));
    return hn::IfThenElse(hn::Gt(d, s), down, up);
}

// A row's tail (fewer than a vector's cells: runs are often short) as one
// more vector over copies whose spare lanes repeat its last cell.
template <class T, size_t kLanes>
HWY_INLINE void Pad(T (&aOut)[kLanes], const T* p, int32_t n)
{
    for (size_t k = 0; k < kLanes; ++k)
        aOut[k] = p[k < size_t(n) ? k : size_t(n - 1)];
}

}  // namespace HWY_NAMESPACE
}  // namespace MixMathLanes
HWY_AFTER_NAMESPACE();

#endif
