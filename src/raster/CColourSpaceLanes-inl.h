// CColourSpace's hue, lightness and saturation conversions on float lanes,
// one colour a lane, compiled once per target with each vector file that
// includes it (see VECTOR.md): the scalar conversions' float operations in
// the same order, each branch a selection, so that every lane gives the
// scalar result bit for bit.
#if defined(PICTOVA_RASTER_COLOUR_SPACE_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_RASTER_COLOUR_SPACE_LANES_INL_H_
#undef PICTOVA_RASTER_COLOUR_SPACE_LANES_INL_H_
#else
#define PICTOVA_RASTER_COLOUR_SPACE_LANES_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace ColourSpaceLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using VF = hn::Vec<DF>;

HWY_INLINE VF K(float r) { return hn::Set(DF(), r); }

// CColourSpace::RGBtoHLS: hue, lightness and saturation, 0 to 1 each. Each
// lane divides once for the saturation and once for the hue, by the
// denominator and numerator its branch takes; halving is exact either way.
HWY_INLINE void RGBtoHLS(VF r, VF g, VF b, VF& h, VF& l, VF& s)
{
    const VF rMax = hn::Max(hn::Max(r, g), b);
    const VF rMin = hn::Min(hn::Min(r, g), b);
    const VF d = hn::Sub(rMax, rMin);
    const auto fGrey = hn::Eq(d, K(0.0f));
    const VF sum = hn::Add(rMax, rMin);
    l = hn::Mul(sum, K(0.5f));
    const VF rest = hn::Sub(hn::Sub(K(2.0f), rMax), rMin);
    // The grey lanes divide by zero here and are thrown away below.
    s = hn::IfThenZeroElse(fGrey, hn::Div(d, hn::IfThenElse(hn::Lt(l, K(0.5f)), sum, rest)));
    const auto fRed = hn::Eq(r, rMax), fGreen = hn::Eq(g, rMax);
    VF span = hn::IfThenElse(fGreen, hn::Sub(b, r), hn::Sub(r, g));
    span = hn::IfThenElse(fRed, hn::Sub(g, b), span);
    // Adding 0 where red is largest leaves the quotient as it is: it is
    // never -0.
    const VF offset = hn::IfThenZeroElse(fRed, hn::IfThenElse(fGreen, K(2.0f), K(4.0f)));
    const VF sixth = hn::Mul(hn::Add(hn::Div(span, d), offset), K(1.0f / 6));
    h = hn::IfThenZeroElse(fGrey, hn::IfThenElse(hn::Lt(sixth, K(0.0f)), hn::Add(sixth, K(1.0f)), sixth));
}

// CColourSpace::Value for a vector of hues.
HWY_INLINE VF HueValue(VF m1, VF m2, VF h)
{
    h = hn::IfThenElse(hn::Ge(h, K(1.0f)), hn::Sub(h, K(1.0f)), hn::IfThenElse(hn::Lt(h, K(0.0f)), hn::Add(h, K(1.0f)), h));
    const VF d = hn::Sub(m2, m1);
    const VF rise = hn::Add(m1, hn::Mul(hn::Mul(d, h), K(6.0f)));
    const VF fall = hn::Add(m1, hn::Mul(hn::Mul(d, hn::Sub(K(2.0f / 3), h)), K(6.0f)));
    VF v = hn::IfThenElse(hn::Lt(h, K(2.0f / 3)), fall, m1);
    v = hn::IfThenElse(hn::Lt(h, K(0.5f)), m2, v);
    return hn::IfThenElse(hn::Lt(h, K(1.0f / 6)), rise, v);
}

// CColourSpace::HLStoRGB.
HWY_INLINE void HLStoRGB(VF h, VF l, VF s, VF& r, VF& g, VF& b)
{
    const VF m2 = hn::IfThenElse(hn::Le(l, K(0.5f)), hn::Mul(l, hn::Add(K(1.0f), s)),
                                 hn::Sub(hn::Add(l, s), hn::Mul(l, s)));
    const VF m1 = hn::Sub(hn::Mul(K(2.0f), l), m2);
    const auto fGrey = hn::Eq(s, K(0.0f));
    r = hn::IfThenElse(fGrey, l, HueValue(m1, m2, hn::Add(h, K(1.0f / 3))));
    g = hn::IfThenElse(fGrey, l, HueValue(m1, m2, h));
    b = hn::IfThenElse(fGrey, l, HueValue(m1, m2, hn::Sub(h, K(1.0f / 3))));
}

}  // namespace HWY_NAMESPACE
}  // namespace ColourSpaceLanes
HWY_AFTER_NAMESPACE();

#endif  // include guard
