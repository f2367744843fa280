// The low forms of the normal, multiply and screen blend modes on lanes of
// 32-bit pixels (LayerBlendLow's rules, bit for bit), compiled once per
// target with each vector file that includes it (see raster/VECTOR.md).
#if defined(PICTOVA_CANVAS_LAYER_BLEND_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PICTOVA_CANVAS_LAYER_BLEND_LANES_INL_H_
#undef PICTOVA_CANVAS_LAYER_BLEND_LANES_INL_H_
#else
#define PICTOVA_CANVAS_LAYER_BLEND_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LayerBlendLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using PixelLanes::HWY_NAMESPACE::DPixel;
using PixelLanes::HWY_NAMESPACE::VPixel;

enum class EKind { kNormal, kMultiply, kScreen };

HWY_INLINE VPixel Channel(VPixel v, int nShift)
{
    return hn::And(hn::ShiftRightSame(v, nShift), hn::Set(DPixel(), 0xFFu));
}

// Step of the transparency adjustment: f moved toward s by t/256.
HWY_INLINE VPixel Toward(VPixel f, VPixel s, VPixel t)
{
    const VPixel up = hn::Add(f, hn::ShiftRight<8>(hn::Mul(hn::Sub(s, f), t)));
    const VPixel down = hn::Sub(f, hn::ShiftRight<8>(hn::Mul(hn::Sub(f, s), t)));
    return hn::IfThenElse(hn::Lt(s, f), down, up);
}

template <EKind K>
HWY_INLINE VPixel Mode(VPixel dc, VPixel sc)
{
    const DPixel d;
    const VPixel k255 = hn::Set(d, 255u), kScale = hn::Set(d, 66050u);
    if constexpr (K == EKind::kMultiply)
        return hn::ShiftRight<24>(hn::Mul(hn::Mul(dc, sc), kScale));
    else
        return hn::Sub(k255, hn::ShiftRight<24>(hn::Mul(hn::Mul(hn::Sub(k255, dc), hn::Sub(k255, sc)), kScale)));
}

template <EKind K>
HWY_INLINE VPixel Low(VPixel dst, VPixel src)
{
    const DPixel d;
    if constexpr (K == EKind::kNormal)
        return src;
    const VPixel A = hn::ShiftRight<24>(src), D = hn::ShiftRight<24>(dst);
    const VPixel kColour = hn::Set(d, 0xFFFFFFu);
    VPixel f = hn::Zero(d), moved = hn::Zero(d);
    const VPixel t = hn::ShiftRight<23>(hn::Mul(hn::Sub(hn::Set(d, 256u), D), hn::Set(d, 0x810101u)));
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const VPixel sc = Channel(src, nShift);
        const VPixel fc = Mode<K>(Channel(dst, nShift), sc);
        f = hn::Or(f, hn::ShiftLeftSame(fc, nShift));
        moved = hn::Or(moved, hn::ShiftLeftSame(Toward(fc, sc, t), nShift));
    }
    const auto fAdjust = hn::And(hn::Ne(D, hn::Set(d, 255u)), hn::Ne(f, hn::And(src, kColour)));
    const VPixel alpha = hn::ShiftLeft<24>(A);
    const VPixel result = hn::Or(alpha, hn::IfThenElse(fAdjust, moved, f));
    const auto fPass = hn::Or(hn::Eq(A, hn::Zero(d)), hn::Eq(D, hn::Zero(d)));
    return hn::IfThenElse(fPass, src, result);
}

}  // namespace HWY_NAMESPACE
}  // namespace LayerBlendLanes
HWY_AFTER_NAMESPACE();

#endif  // PICTOVA_CANVAS_LAYER_BLEND_LANES_INL_H_
