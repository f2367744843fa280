// The vector form of the colour rows: a lane per cell, the channels looked
// up in the same tables as the plain form, and the per-pixel hue and
// saturation step in floats, operation for operation as the plain form
// takes it. See src/raster/VECTOR.md for how this file is built once per
// instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/ColourAdjustVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "filters/CellColourLanes-inl.h"
#include "filters/ColourAdjust.h"
#include "raster/CColourSpaceLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace ColourAdjust {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using DI = hn::RebindToSigned<D>;
using DF = hn::Rebind<float, D>;
using V = hn::Vec<D>;
using VF = hn::Vec<DF>;
using MF = hn::Mask<DF>;
namespace hls = ColourSpaceLanes::HWY_NAMESPACE;
namespace cells = CellColourLanes::HWY_NAMESPACE;

HWY_INLINE V Channel(V colour, int shift) { return hn::And(hn::ShiftRightSame(colour, shift), hn::Set(D(), 0xFF)); }

HWY_INLINE V Gather(const uint32_t* table, V index) { return hn::GatherIndex(D(), table, hn::BitCast(DI(), index)); }

HWY_INLINE V Look(const uint32_t* table, V colour, int shift)
{
    return hn::ShiftLeftSame(Gather(table, Channel(colour, shift)), shift);
}

HWY_INLINE VF K(float r) { return hn::Set(DF(), r); }

HWY_INLINE VF Unit(V channel) { return hn::Div(hn::ConvertTo(DF(), hn::BitCast(DI(), channel)), K(255.0f)); }

// Byte: x × 255 rounded half away from zero, 0 to 255.
HWY_INLINE V Byte(VF x)
{
    const VF t = hn::Min(hn::Max(hn::Mul(x, K(255.0f)), K(0.0f)), K(255.0f));
    VF whole = hn::Trunc(t);
    whole = hn::IfThenElse(hn::Ge(hn::Sub(t, whole), K(0.5f)), hn::Add(whole, K(1.0f)), whole);
    return hn::BitCast(D(), hn::ConvertTo(DI(), whole));
}

HWY_INLINE MF Inside(VF l) { return hn::And(hn::Gt(l, K(0.0f)), hn::Lt(l, K(1.0f))); }

// Hue shift, saturation and colourize of the brightened channels; the
// pixels that take no part keep them.
HWY_INLINE void HueSaturation(V& red, V& green, V& blue, const SParams& p)
{
    VF h, l, s;
    hls::RGBtoHLS(Unit(red), Unit(green), Unit(blue), h, l, s);
    MF part = hn::And(Inside(l), hn::Gt(s, K(0.0f)));
    if (p.fColourize && p.rSaturation > 0) {
        const MF grey = hn::AndNot(part, Inside(l));
        h = hn::IfThenElse(grey, K(p.rColourizeHue), h);
        part = hn::Or(part, grey);
    }
    const VF turns = hn::Add(h, K(p.rHueShift));
    h = hn::Sub(turns, hn::Trunc(turns)); // fmod by 1: exact
    h = hn::IfThenElse(hn::Lt(h, K(0.0f)), hn::Add(h, K(1.0f)), h);
    if (p.rSaturation > 0)
        s = hn::Add(s, hn::Mul(hn::Mul(hn::Sub(K(1.0f), s), K(p.rSaturation)), K(p.rSaturation)));
    else if (p.rSaturation < 0)
        s = hn::Mul(s, K(1 + p.rSaturation));
    VF r, g, b;
    hls::HLStoRGB(h, l, s, r, g, b);
    const auto take = hn::RebindMask(D(), part);
    red = hn::IfThenElse(take, Byte(r), red);
    green = hn::IfThenElse(take, Byte(g), green);
    blue = hn::IfThenElse(take, Byte(b), blue);
}

// The tables alone, or with the per-pixel step between them.
template <bool kHLS>
HWY_INLINE V AdjustColour(V colour, const STables& tables)
{
    const V alpha = hn::And(colour, hn::Set(D(), 0xFF000000u));
    if (!kHLS)
        return hn::Or(alpha, hn::Or(Look(tables.aBoth, colour, 16),
                                    hn::Or(Look(tables.aBoth, colour, 8), Look(tables.aBoth, colour, 0))));
    V red = Gather(tables.aBrightness, Channel(colour, 16));
    V green = Gather(tables.aBrightness, Channel(colour, 8));
    V blue = Gather(tables.aBrightness, Channel(colour, 0));
    HueSaturation(red, green, blue, tables.params);
    return hn::Or(alpha, hn::Or(hn::ShiftLeft<16>(Gather(tables.aContrast, red)),
                                hn::Or(hn::ShiftLeft<8>(Gather(tables.aContrast, green)), Gather(tables.aContrast, blue))));
}

// Adjusts the leading whole vectors of cells; returns how many that is.
int32_t AdjustVectors(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables)
{
    if (tables.fHLS)
        return cells::ColourVectors(pSource, pDest, n, [&](V colour) { return AdjustColour<true>(colour, tables); });
    return cells::ColourVectors(pSource, pDest, n, [&](V colour) { return AdjustColour<false>(colour, tables); });
}

}  // namespace HWY_NAMESPACE
}  // namespace ColourAdjust
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ColourAdjust {

HWY_EXPORT(AdjustVectors);

void AdjustRow(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables)
{
    const int32_t done = HWY_DYNAMIC_DISPATCH(AdjustVectors)(pSource, pDest, n, tables);
    AdjustRowScalar(pSource + done, pDest + done, n - done, tables);
}

}  // namespace ColourAdjust
#endif
