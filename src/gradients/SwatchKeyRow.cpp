// A row of swatch sort keys, compiled once per processor target and chosen
// at run time: the float operations of CColourSpace::RGBtoHLS in the same
// order, each branch a selection; the row's tail goes value by value.
#undef HWY_TARGET_INCLUDE
// Highway includes the file at this path again for each target, so the path must follow the file
// if it moves. Code outside the HWY_ONCE block is therefore compiled several times.
#define HWY_TARGET_INCLUDE "gradients/SwatchKeyRow.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "gradients/SwatchKeyRow.h"
#include "raster/CColourSpace.h"

HWY_BEFORE_NAMESPACE();
namespace SwatchKeyRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DU = hn::RebindToUnsigned<DF>;
using V = hn::Vec<DF>;

HWY_INLINE V K(float r) { return hn::Set(DF(), r); }

// The byte of each colour at the shift, as a float.
HWY_INLINE V Channel(hn::Vec<DU> colours, int shift)
{
    const DU du;
    // After the mask a value is at most 255, so reading it as signed before the conversion changes
    // nothing.
    return hn::ConvertTo(DF(), hn::BitCast(hn::RebindToSigned<DF>(), hn::And(hn::ShiftRightSame(colours, shift),
                                                                              hn::Set(du, 0xFFu))));
}

HWY_INLINE V Keys(hn::Vec<DU> colours, int32_t key)
{
    const V rb = Channel(colours, 16), gb = Channel(colours, 8), bb = Channel(colours, 0);
    // The key is the same for the whole row, so plain branches do; only choices that differ
    // between colours need selections.
    if (key == kRed)
        return rb;
    if (key == kGreen)
        return gb;
    if (key == kBlue)
        return bb;
    // A division, as in RowScalar: 1/255 is not exact in a float, so multiplying by it could
    // change the last bit.
    const V r = hn::Div(rb, K(255.0f)), g = hn::Div(gb, K(255.0f)), b = hn::Div(bb, K(255.0f));
    const V rMax = hn::Max(r, hn::Max(g, b)), rMin = hn::Min(r, hn::Min(g, b));
    const V d = hn::Sub(rMax, rMin);
    const V sum = hn::Add(rMax, rMin);
    const V l = hn::Div(sum, K(2.0f));
    // For greys the divisions by d below have no usable result; this mask replaces them with 0 at
    // the end.
    const auto grey = hn::Eq(d, K(0.0f));
    if (key == kLightness)
        return l;
    if (key == kSaturation) {
        const V s = hn::IfThenElse(hn::Lt(l, K(0.5f)), hn::Div(d, sum), hn::Div(d, hn::Sub(hn::Sub(K(2.0f), rMax), rMin)));
        return hn::IfThenZeroElse(grey, s);
    }
    const V fromRed = hn::Div(hn::Sub(g, b), d);
    const V fromGreen = hn::Add(hn::Div(hn::Sub(b, r), d), K(2.0f));
    const V fromBlue = hn::Add(hn::Div(hn::Sub(r, g), d), K(4.0f));
    // Where two channels share the maximum, red is taken before green and green before blue.
    const V sixths = hn::IfThenElse(hn::Eq(r, rMax), fromRed, hn::IfThenElse(hn::Eq(g, rMax), fromGreen, fromBlue));
    V h = hn::Mul(sixths, K(1.0f / 6));
    // Hues just below red come out negative: r 1, g 0, b 0.5 gives -0.5 sixths, about -0.083,
    // which wraps to 0.917.
    h = hn::IfThenElse(hn::Lt(h, K(0.0f)), hn::Add(h, K(1.0f)), h);
    return hn::IfThenZeroElse(grey, h);
}

void Row(const uint32_t* pColours, int32_t n, int32_t key, float sign, float* pOut)
{
    // Keys would treat an unknown key as hue, so those rows go to RowScalar, which writes zeros.
    if (key < kRed || key > kSaturation)
        return RowScalar(pColours, n, key, sign, pOut);
    const DF d;
    const DU du;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    int32_t i = 0;
    // Only full vectors are read and written, so nothing beyond n is touched: with 4 lanes and n
    // 10, two rounds do 8 values and RowScalar the last 2.
    for (; i + nLanes <= n; i += nLanes)
        hn::StoreU(hn::Mul(Keys(hn::LoadU(du, pColours + i), key), K(sign)), d, pOut + i);
    RowScalar(pColours + i, n - i, key, sign, pOut + i);
}

} // namespace HWY_NAMESPACE
} // namespace SwatchKeyRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace SwatchKeyRow {
HWY_EXPORT(Row);

void RowScalar(const uint32_t* pColours, int32_t n, int32_t key, float sign, float* pOut)
{
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = pColours[i];
        const float r = float((c >> 16) & 0xFF), g = float((c >> 8) & 0xFF), b = float(c & 0xFF);
        float hls[3] = {0, 0, 0};
        if (key >= kHue && key <= kSaturation)
            CColourSpace::RGBtoHLS(r / 255.0f, g / 255.0f, b / 255.0f, hls[0], hls[1], hls[2]);
        // The hls array has the order of the enum, so lightness, key 6, reads hls[1].
        const float value = key == kRed ? r : key == kGreen ? g : key == kBlue ? b
                            : key >= kHue && key <= kSaturation ? hls[key - kHue] : 0.0f;
        pOut[i] = sign * value;
    }
}

void Row(const uint32_t* pColours, int32_t n, int32_t key, float sign, float* pOut)
{
    HWY_DYNAMIC_DISPATCH(Row)(pColours, n, key, sign, pOut);
}

} // namespace SwatchKeyRow
#endif
