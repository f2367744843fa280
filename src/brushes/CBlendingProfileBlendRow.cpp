// The vector body of BlendRow in plain mode: one pixel a lane, the colours
// averaged by their alpha shares in YCbCr with the pixel-by-pixel form's
// float operations in its order (never fused), and its cases — empty or
// solid paint, empty paint under it, the same colour — as selections.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "brushes/CBlendingProfileBlendRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "brushes/CBlendingProfile.h"
#include "brushes/MixMathLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace ProfileBlendRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using V = hn::Vec<D>;
using DI = hn::RebindToSigned<D>;
using VI = hn::Vec<DI>;
using DF = hn::Rebind<float, D>;
using VF = hn::Vec<DF>;

HWY_INLINE V U(uint32_t n) { return hn::Set(D(), n); }
HWY_INLINE VF F(float x) { return hn::Set(DF(), x); }

template <int kShift>
HWY_INLINE VF ChannelF(V w)
{
    return hn::ConvertTo(DF(), hn::BitCast(DI(), hn::And(hn::ShiftRight<kShift>(w), U(255))));
}

using MixMathLanes::HWY_NAMESPACE::RoundLanes;

// A rounded channel held to the byte range.
HWY_INLINE V ChannelOf(VF v)
{
    const DI di;
    return hn::BitCast(D(), hn::Min(hn::Max(RoundLanes(v), hn::Zero(di)), hn::Set(di, 255)));
}

struct SYccLanes {
    VF y, cb, cr;
};

HWY_INLINE SYccLanes ToYcc(V w)
{
    const VF r = ChannelF<16>(w), g = ChannelF<8>(w), b = ChannelF<0>(w);
    return {hn::Add(hn::Add(hn::Mul(F(0.299f), r), hn::Mul(F(0.587f), g)), hn::Mul(F(0.114f), b)),
            hn::Add(hn::Sub(hn::Mul(F(-0.16874f), r), hn::Mul(F(0.33126f), g)), hn::Mul(F(0.5f), b)),
            hn::Sub(hn::Sub(hn::Mul(F(0.5f), r), hn::Mul(F(0.41869f), g)), hn::Mul(F(0.08131f), b))};
}

// Plain mode's mix of two colours that differ, both with some alpha.
HWY_INLINE V PlainMix(V a, V b, V alphaA8, V alphaB8)
{
    const DF df;
    const VF one = F(1);
    const VF alphaA = hn::Div(hn::ConvertTo(df, hn::BitCast(DI(), alphaA8)), F(255));
    const VF alphaB = hn::Div(hn::ConvertTo(df, hn::BitCast(DI(), alphaB8)), F(255));
    // Lanes with no alpha on either side are dropped; they divide by one so
    // that no lane holds a number that is none.
    const VF mixedAlpha = hn::Sub(one, hn::Mul(hn::Sub(one, alphaA), hn::Sub(one, alphaB)));
    const VF alpha = hn::IfThenElse(hn::Eq(mixedAlpha, hn::Zero(df)), one, mixedAlpha);
    const VF wp = hn::Div(hn::Mul(hn::Sub(one, alphaB), alphaA), alpha);
    const VF wq = hn::Div(alphaB, alpha);
    const SYccLanes p = ToYcc(a), q = ToYcc(b);
    const VF y = hn::Add(hn::Mul(wp, p.y), hn::Mul(wq, q.y));
    const VF cb = hn::Add(hn::Mul(wp, p.cb), hn::Mul(wq, q.cb));
    const VF cr = hn::Add(hn::Mul(wp, p.cr), hn::Mul(wq, q.cr));
    const V red = ChannelOf(hn::Add(y, hn::Mul(F(1.402f), cr)));
    const V green = ChannelOf(hn::Sub(hn::Sub(y, hn::Mul(F(0.344133f), cb)), hn::Mul(F(0.71414f), cr)));
    const V blue = ChannelOf(hn::Add(y, hn::Mul(F(1.772f), cb)));
    const V alphaOut = hn::BitCast(D(), RoundLanes(hn::Mul(F(255), alpha)));
    return hn::Or(hn::Or(hn::ShiftLeft<24>(alphaOut), hn::ShiftLeft<16>(red)), hn::Or(hn::ShiftLeft<8>(green), blue));
}

// Returns how many pixels it did (whole vectors only).
int32_t BlendLanes(uint32_t* pA, const uint32_t* pB, int32_t n)
{
    const D d;
    const int32_t N = int32_t(hn::Lanes(d));
    int32_t i = 0;
    for (; i + N <= n; i += N) {
        const V a = hn::LoadU(d, pA + i), b = hn::LoadU(d, pB + i);
        const V alphaA = hn::ShiftRight<24>(a), alphaB = hn::ShiftRight<24>(b);
        const auto fSame = hn::Eq(hn::And(hn::Xor(a, b), U(0xFFFFFF)), hn::Zero(d));
        // A's colour under the composite of both alphas.
        const V a16 = hn::Mul(alphaA, U(257)), b16 = hn::Mul(alphaB, U(257));
        const V c16 = hn::ShiftRight<16>(hn::Sub(U(0xFFFFFFFFu), hn::Mul(hn::Sub(U(65535), a16), hn::Sub(U(65535), b16))));
        const V same = hn::Or(hn::And(a, U(0xFFFFFF)), hn::ShiftLeft<24>(hn::ShiftRight<8>(c16)));
        V r = hn::IfThenElse(fSame, same, PlainMix(a, b, alphaA, alphaB));
        r = hn::IfThenElse(hn::Or(hn::Eq(alphaB, U(255)), hn::Eq(alphaA, hn::Zero(d))), b, r);
        r = hn::IfThenElse(hn::Eq(alphaB, hn::Zero(d)), a, r);
        hn::StoreU(r, d, pA + i);
    }
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace ProfileBlendRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ProfileBlendRow {
HWY_EXPORT(BlendLanes);
}  // namespace ProfileBlendRow

void CBlendingProfile::BlendRow(CPixel* pA, const CPixel* pB, int32_t n) const
{
    static_assert(sizeof(CPixel) == sizeof(uint32_t));
    int32_t done = 0;
    if (!m_fProfileMixing && n > 0)
        done = HWY_DYNAMIC_DISPATCH(ProfileBlendRow::BlendLanes)(reinterpret_cast<uint32_t*>(pA),
                                                                  reinterpret_cast<const uint32_t*>(pB), n);
    for (int32_t i = done; i < n; ++i)
        pA[i] = Blend(pA[i], pB[i]);
}
#endif
