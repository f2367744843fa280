/*
 * Composites one row of a layer and its effects onto a destination row, several pixels at a time.
 * Composite sends a row that is not isolated, and whose modes all have a vector form, to Vector;
 * other rows go pixel by pixel through CEffectStack::Pixel in Reference. Vector flattens the stack
 * into an SVectorStack and dispatches to the CompositeRow built for the running processor, which
 * loads maps, source and destination and lets Pixels combine them. The vector part is compiled
 * once per Highway target, the shared structs and the entry points once. Both paths write the
 * destination and a handled flag for each pixel.
 */
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each further target, so it must change along with
// the file's name.
#define HWY_TARGET_INCLUDE "richlayers/CEffectRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "richlayers/CEffectRow.h"

#include <algorithm>
#include <cstring>

#include "canvas/CLayerBlendLanes-inl.h"
#include "raster/CPixelLanes-inl.h"

#ifndef PICTOVA_RICHLAYERS_EFFECT_ROW_SHARED_
#define PICTOVA_RICHLAYERS_EFFECT_ROW_SHARED_
namespace EffectRow {

// The gamma table widened to 32-bit entries, as the gathers read it.
struct SGammaLanes {
    // The entries of m_aToLinear lead to indexes into m_aFromLinear, so none may exceed 4095.
    uint32_t m_aToLinear[256];
    uint32_t m_aFromLinear[4096];
};

// What the vector row needs of a stack, fixed for the row.
struct SVectorStack {
    // Low forms by LayerBlendLanes::EKind: 0 normal, 1 multiply, 2 screen.
    int32_t m_nLayer = 0;
    int32_t m_anEffect[CEffectStack::kKinds] = {};
    // Mode of the emboss's second colour, m_nLight32, which is used where the map value lacks bit
    // 0x1000.
    int32_t m_nLight = 0;
    // Picks the last step in Final: 0 stores the result as it is, 1 blends it as onto an opaque
    // destination, 2 also takes the destination's alpha into account.
    int32_t m_nQuality = 2;
    uint32_t m_axColour[CEffectStack::kKinds] = {};
    uint32_t m_nLight32 = 0;
    uint32_t m_nStrokeOpacity = 256;
    bool m_afPresent[CEffectStack::kKinds] = {};
    const SGammaLanes* m_pGamma = nullptr;
};

} // namespace EffectRow
#endif

HWY_BEFORE_NAMESPACE();
namespace EffectRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using LayerBlendLanes::HWY_NAMESPACE::Channel;
using LayerBlendLanes::HWY_NAMESPACE::EKind;
using PixelLanes::HWY_NAMESPACE::DPixel;
using PixelLanes::HWY_NAMESPACE::VPixel;
using DInt = hn::RebindToSigned<DPixel>;
using DReal = hn::Rebind<float, DPixel>;
using DHalf = hn::Rebind<uint16_t, DPixel>;

HWY_INLINE VPixel K(uint32_t v) { return hn::Set(DPixel(), v); }

HWY_INLINE VPixel Gather(const uint32_t* pTable, VPixel index)
{
    // GatherIndex wants signed indexes, hence the cast. Nothing checks the range, so the callers
    // must keep the index inside the table.
    return hn::GatherIndex(DPixel(), pTable, hn::BitCast(DInt(), index));
}

// CEffectStack::Weigh: the alpha replaced by the top byte of (p >> 8) x f.
HWY_INLINE VPixel Weigh(VPixel p, VPixel f)
{
    // The shift leaves the alpha in bits 16 to 23, so f = 256 puts it back unchanged and f = 128
    // turns 0x80 into 0x40. A factor above 256 can overflow the 32-bit product.
    return hn::Or(hn::And(hn::Mul(hn::ShiftRight<8>(p), f), K(0xFF000000u)), hn::And(p, K(0xFFFFFFu)));
}

HWY_INLINE auto SameColour(VPixel a, VPixel b) { return hn::Eq(hn::And(hn::Xor(a, b), K(0xFFFFFFu)), hn::Zero(DPixel())); }

// n / r for n below 2^31 and r from 1 to 65535 whose quotient is below
// 2^16: the float quotient, then one step each way to the exact one.
HWY_INLINE VPixel Quotient(VPixel n, VPixel r)
{
    const DReal df;
    const DInt di;
    // A float holds 24 significant bits, so the quotient can be off by one. For n = 33554431 and r
    // = 512 it comes out as 65536; 65536 x 512 is above n, so the first correction gives the exact
    // 65535 and the second leaves it.
    const auto qf = hn::Div(hn::ConvertTo(df, hn::BitCast(di, n)), hn::ConvertTo(df, hn::BitCast(di, r)));
    VPixel q = hn::BitCast(DPixel(), hn::ConvertTo(di, qf));
    q = hn::IfThenElse(hn::Gt(hn::Mul(q, r), n), hn::Sub(q, K(1)), q);
    return hn::IfThenElse(hn::Gt(hn::Mul(hn::Add(q, K(1)), r), n), q, hn::Add(q, K(1)));
}

// CPixel::Step16 of linear values up to 4095 by a 16-bit weight.
HWY_INLINE VPixel Step16(VPixel x, VPixel y, VPixel w)
{
    // The lanes are unsigned, so the difference is right in one direction only; both are computed
    // and the comparison picks the valid one. Adding 0x7FFF rounds to nearest with an exact half
    // staying at x, and the full weight 65535 still takes 0 all the way to 4095.
    const VPixel down = hn::Sub(x, hn::ShiftRight<16>(hn::Add(hn::Mul(hn::Sub(x, y), w), K(0x7FFF))));
    const VPixel up = hn::Add(x, hn::ShiftRight<16>(hn::Add(hn::Mul(hn::Sub(y, x), w), K(0x7FFF))));
    return hn::IfThenElse(hn::Gt(x, y), down, up);
}

// CPixel::Step of 8-bit channels by an 8.8 weight.
HWY_INLINE VPixel Step(VPixel d, VPixel s, VPixel w)
{
    // A weight of 256 reaches s exactly, since (255 x 256 + 127) >> 8 is 255; an exact half stays
    // at d.
    const VPixel down = hn::Sub(d, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(d, s), w), K(127))));
    const VPixel up = hn::Add(d, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(s, d), w), K(127))));
    return hn::IfThenElse(hn::Gt(d, s), down, up);
}

// The opaque blend of s into d by the 16-bit alpha A, in linear space.
HWY_INLINE VPixel LinearBlend(VPixel d, VPixel s, VPixel A, const SGammaLanes& gt)
{
    // The result is opaque whatever alphas d and s carry; only the three colour channels go
    // through the tables.
    VPixel r = K(0xFF000000u);
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const VPixel x = Gather(gt.m_aToLinear, Channel(d, nShift));
        const VPixel y = Gather(gt.m_aToLinear, Channel(s, nShift));
        r = hn::Or(r, hn::ShiftLeftSame(Gather(gt.m_aFromLinear, Step16(x, y, A)), nShift));
    }
    return r;
}

// The source-over composite of s onto d in linear space, both alphas 1..254.
HWY_INLINE VPixel LinearComposite(VPixel d, VPixel s, VPixel sa, VPixel da, const SGammaLanes& gt)
{
    // 257 spreads an alpha over 16 bits, as 255 x 257 = 65535. R is the combined alpha: for two
    // alphas of 128, A and D are 32896, R is 49280 and the result's alpha 192. The colour weights,
    // 32896 for s and 16383 for d, then add up to 49279, just within R.
    const VPixel A = hn::Mul(sa, K(257)), D = hn::Mul(da, K(257));
    const VPixel R = hn::ShiftRight<16>(hn::Sub(K(0xFFFFFFFFu), hn::Mul(hn::Sub(K(65535), D), hn::Sub(K(65535), A))));
    const VPixel nDestWeight = hn::ShiftRight<16>(hn::Mul(D, hn::Sub(K(65536), A)));
    VPixel composite = hn::ShiftLeft<24>(hn::ShiftRight<8>(R));
    const VPixel safeR = hn::Max(R, K(1));
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const VPixel nSum = hn::Add(hn::Mul(Gather(gt.m_aToLinear, Channel(s, nShift)), A),
                                    hn::Mul(Gather(gt.m_aToLinear, Channel(d, nShift)), nDestWeight));
        // Lanes that the caller throws away are looked up as well, so the limit of 4095 has to
        // hold for them too.
        const VPixel q = hn::Min(Quotient(nSum, safeR), K(4095));
        composite = hn::Or(composite, hn::ShiftLeftSame(Gather(gt.m_aFromLinear, q), nShift));
    }
    return composite;
}

// CPixel::GammaAlphaBlend (d, s): s composited over d in linear space. The
// lanes that only pick d or s cost no table lookups; the blends run only
// when some lane needs them.
HWY_INLINE VPixel GammaAlphaBlend(VPixel d, VPixel s, const SGammaLanes& gt)
{
    const DPixel dp;
    const VPixel sa = hn::ShiftRight<24>(s), da = hn::ShiftRight<24>(d);
    const auto fNone = hn::Eq(sa, hn::Zero(dp));
    const auto fSource = hn::Or(hn::Eq(sa, K(255)), hn::Eq(da, hn::Zero(dp)));
    VPixel r = hn::IfThenElse(fNone, d, s);
    // AndNot inverts its first argument, and sa == sa is true in all lanes, so this marks the
    // lanes that are neither empty nor a plain copy of s.
    const auto fMixed = hn::AndNot(hn::Or(fNone, fSource), hn::Eq(sa, sa));
    if (hn::AllFalse(dp, fMixed))
        return r;
    const auto fOpaque = hn::And(fMixed, hn::Eq(da, K(255)));
    if (!hn::AllFalse(dp, fOpaque))
        r = hn::IfThenElse(fOpaque, LinearBlend(d, s, hn::Mul(sa, K(257)), gt), r);
    // What remains has both alphas between 1 and 254, as LinearComposite expects.
    const auto fPartial = hn::AndNot(fOpaque, fMixed);
    if (!hn::AllFalse(dp, fPartial))
        r = hn::IfThenElse(fPartial, LinearComposite(d, s, sa, da, gt), r);
    return r;
}

// CPixel::GammaBlend (d, s): the opaque blend by s's alpha.
HWY_INLINE VPixel GammaBlend(VPixel d, VPixel s, const SGammaLanes& gt)
{
    const DPixel dp;
    const VPixel sa = hn::ShiftRight<24>(s);
    // Unlike GammaAlphaBlend, this ignores the destination's alpha: a source alpha of 1 to 254
    // gives an opaque pixel even over an empty destination.
    const auto fNone = hn::Eq(sa, hn::Zero(dp)), fWhole = hn::Eq(sa, K(255));
    const VPixel r = hn::IfThenElse(fNone, d, s);
    const auto fMixed = hn::AndNot(hn::Or(fNone, fWhole), hn::Eq(sa, sa));
    return hn::AllFalse(dp, fMixed) ? r : hn::IfThenElse(fMixed, LinearBlend(d, s, hn::Mul(sa, K(257)), gt), r);
}

// d.AlphaBlend255 (coverage, s).
HWY_INLINE VPixel AlphaBlend255(VPixel d, VPixel cov, VPixel s)
{
    const VPixel da = hn::ShiftRight<24>(d);
    // Where the colours are equal only the alpha may change, so rounding cannot shift the colour.
    const auto same = SameColour(d, s);
    // Over an opaque destination: each channel stepped by the coverage.
    const VPixel w = hn::ShiftRight<22>(hn::Mul(cov, K(4227199)));
    // The weight w stretches the coverage to the 0 to 256 that Step expects: 128 becomes 129 and
    // 255 becomes 256. The alpha byte is kept from d.
    VPixel stepped = hn::And(d, K(0xFF000000u));
    for (int nShift = 0; nShift <= 16; nShift += 8)
        stepped = hn::Or(stepped, hn::ShiftLeftSame(Step(Channel(d, nShift), Channel(s, nShift), w), nShift));
    const VPixel opaque = hn::IfThenElse(same, d, stepped);
    // Over a translucent one: source-over of 16-bit alphas.
    const VPixel D = hn::Mul(da, K(257)), X = hn::Mul(cov, K(257));
    const VPixel R = hn::ShiftRight<16>(hn::Sub(K(0xFFFFFFFFu), hn::Mul(hn::Sub(K(65535), D), hn::Sub(K(65535), X))));
    // The complement is taken from 65535 here but from 65536 in LinearComposite, so the two
    // weights are not interchangeable.
    const VPixel nDestWeight = hn::ShiftRight<16>(hn::Mul(D, hn::Sub(K(65535), X)));
    // One division serves all three channels: q is a scaled reciprocal of R, and the top byte of
    // nSum x q is the weighted mean. For R = 65535, q is 257, and a sum of 255 x 65535 gives 255.
    // As 255 x 16843009 is 0xFFFFFFFF, the product still fits 32 bits.
    const VPixel q = Quotient(K(16843009), hn::Max(R, K(1)));
    const VPixel alpha = hn::ShiftLeft<24>(hn::ShiftRight<8>(R));
    VPixel mixed = alpha;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const VPixel nSum = hn::Add(hn::Mul(Channel(s, nShift), X), hn::Mul(Channel(d, nShift), nDestWeight));
        mixed = hn::Or(mixed, hn::ShiftLeftSame(hn::ShiftRight<24>(hn::Mul(nSum, q)), nShift));
    }
    const VPixel partial = hn::IfThenElse(same, hn::Or(alpha, hn::And(d, K(0xFFFFFFu))), mixed);
    // Later selections override earlier ones, so their order matters: an empty destination takes
    // the colour of s with the coverage as alpha, full coverage takes s with its own alpha, and
    // zero coverage keeps d in any case.
    VPixel r = hn::IfThenElse(hn::Eq(da, K(255)), opaque, partial);
    r = hn::IfThenElse(hn::Eq(da, hn::Zero(DPixel())), hn::Or(hn::ShiftLeft<24>(cov), hn::And(s, K(0xFFFFFFu))), r);
    r = hn::IfThenElse(hn::Eq(cov, K(255)), s, r);
    return hn::IfThenElse(hn::Eq(cov, hn::Zero(DPixel())), d, r);
}

// CPixel::LerpPixel256 (p, q, t).
HWY_INLINE VPixel LerpPixel256(VPixel p, VPixel q, VPixel t)
{
    VPixel lerped = hn::Zero(DPixel());
    for (int nShift = 0; nShift <= 24; nShift += 8) {
        const VPixel x = Channel(p, nShift), y = Channel(q, nShift);
        // No rounding term here, so the result stays on the side of p; t = 256 still reaches q
        // exactly.
        const VPixel down = hn::Sub(x, hn::ShiftRight<8>(hn::Mul(hn::Sub(x, y), t)));
        const VPixel up = hn::Add(x, hn::ShiftRight<8>(hn::Mul(hn::Sub(y, x), t)));
        lerped = hn::Or(lerped, hn::ShiftLeftSame(hn::IfThenElse(hn::Gt(x, y), down, up), nShift));
    }
    // Pixels of equal colour move their alpha by the rounding Step instead. From 0 to 255 at t = 1
    // this gives 1, where the loop above gives 0.
    const VPixel alpha = Step(hn::ShiftRight<24>(p), hn::ShiftRight<24>(q), t);
    return hn::IfThenElse(SameColour(p, q), hn::Or(hn::ShiftLeft<24>(alpha), hn::And(p, K(0xFFFFFFu))), lerped);
}

HWY_INLINE VPixel Low(int32_t nKind, VPixel d, VPixel s)
{
    // The kind is a template argument of the lane code, so the run-time value chooses an instance
    // here, once per vector and not per lane.
    switch (nKind) {
    case 1: return LayerBlendLanes::HWY_NAMESPACE::Low<EKind::kMultiply>(d, s);
    case 2: return LayerBlendLanes::HWY_NAMESPACE::Low<EKind::kScreen>(d, s);
    default: return s;
    }
}

HWY_INLINE VPixel Final(int32_t nQuality, VPixel d, VPixel r, const SGammaLanes& gt)
{
    switch (nQuality) {
    case 0: return r;
    case 1: return GammaBlend(d, r, gt);
    default: return GammaAlphaBlend(d, r, gt);
    }
}

// The effect colour of kind k at map intensities v (0..255).
HWY_INLINE VPixel Scaled(const SVectorStack& st, int k, VPixel v)
{
    // The added 1 makes intensity 255 the factor 256, which keeps the colour's whole alpha, while
    // intensity 0 leaves an alpha of 0.
    return Weigh(K(st.m_axColour[k]), hn::Add(v, K(1)));
}

// One vector of pixels: CEffectStack::Pixel in the blended mode.
HWY_INLINE VPixel Pixels(const SVectorStack& st, VPixel dst, VPixel src, const VPixel (&e)[CEffectStack::kKinds],
                         VPixel vOpacity)
{
    // The order of the steps fixes the stacking: the stroke changes the layer itself, drop shadow
    // and outer glow are gathered beneath it, then emboss, inner shadow and inner glow go on top.
    // Opacity and the destination come last.
    const SGammaLanes& gt = *st.m_pGamma;
    const VPixel zero = hn::Zero(DPixel());
    const DPixel dp;
    // Skips an effect only when its map is 0 in the whole vector. In a mixed vector the lanes with
    // 0 still run through the step and need their own selection where it would change them.
    const auto Has = [&](int k) { return st.m_afPresent[k] && !hn::AllFalse(dp, hn::Ne(e[k], zero)); };
    VPixel base = Low(st.m_nLayer, dst, src);
    if (Has(CEffectStack::kStroke)) {
        const VPixel e5 = e[CEffectStack::kStroke];
        const VPixel c5 = K(st.m_axColour[CEffectStack::kStroke]);
        const VPixel k5 = Low(st.m_anEffect[CEffectStack::kStroke], dst, Scaled(st, CEffectStack::kStroke, hn::And(e5, K(0xFF))));
        const VPixel a = hn::ShiftRight<24>(base);
        // Only pixels with an alpha of 1 to 254 are prepared before the stroke goes on. With bit
        // 0x8000 they take the stroke's colour and keep their alpha; otherwise they become opaque
        // with the stroke colour blended in by 256 - alpha, so by 192 at alpha 64.
        const auto partial = hn::And(hn::Gt(a, hn::Zero(DPixel())), hn::Lt(a, K(255)));
        const VPixel outside = hn::Or(hn::And(k5, K(0xFFFFFFu)), hn::And(base, K(0xFF000000u)));
        const VPixel inside = GammaAlphaBlend(hn::Or(base, K(0xFF000000u)), Weigh(c5, hn::Sub(K(256), a)), gt);
        VPixel t = hn::IfThenElse(partial, hn::IfThenElse(hn::Ne(hn::And(e5, K(0x8000)), zero), outside, inside), base);
        // Goes back towards the layer without stroke: an opacity of 256 keeps the stroke whole, 0
        // restores the base.
        t = LerpPixel256(GammaAlphaBlend(t, k5, gt), base, K(256 - st.m_nStrokeOpacity));
        base = hn::IfThenElse(hn::Ne(e5, zero), t, base);
    }
    VPixel r = zero;
    if (Has(CEffectStack::kDropShadow)) {
        const VPixel e0 = e[CEffectStack::kDropShadow];
        // Stroke and emboss values are masked with 0xFF because they carry flag bits; shadow and
        // glow values go in whole, so they must stay within 0 to 255 for Weigh.
        const VPixel p0 = Low(st.m_anEffect[CEffectStack::kDropShadow], dst, Scaled(st, CEffectStack::kDropShadow, e0));
        // Clears the colour as well as the alpha, so that a pixel without shadow starts out as 0.
        r = hn::IfThenElse(hn::Ne(e0, zero), p0, zero);
    }
    if (Has(CEffectStack::kOuterGlow)) {
        const VPixel e2 = e[CEffectStack::kOuterGlow];
        VPixel p2 = Low(st.m_anEffect[CEffectStack::kOuterGlow], dst, Scaled(st, CEffectStack::kOuterGlow, e2));
        p2 = hn::IfThenElse(hn::Ne(e2, zero), p2, zero);
        // The glow goes over the shadow on plain channel values, not through the gamma tables as
        // in the steps that follow.
        r = AlphaBlend255(r, hn::ShiftRight<24>(p2), p2);
    }
    r = GammaAlphaBlend(r, base, gt);
    if (Has(CEffectStack::kEmboss)) {
        const VPixel e4 = e[CEffectStack::kEmboss];
        const VPixel v = hn::And(e4, K(0xFF));
        const VPixel shaded = Low(st.m_anEffect[CEffectStack::kEmboss], r, Scaled(st, CEffectStack::kEmboss, v));
        const VPixel lit = Low(st.m_nLight, r, Weigh(K(st.m_nLight32), hn::Add(v, K(1))));
        // Bit 0x1000 selects the emboss's own colour and mode, a clear bit the light's; the low
        // byte is the strength of either.
        r = GammaAlphaBlend(r, hn::IfThenElse(hn::Ne(hn::And(e4, K(0x1000)), zero), shaded, lit), gt);
    }
    if (Has(CEffectStack::kInnerShadow) || Has(CEffectStack::kInnerGlow)) {
        // Both inner effects take their mode against the same r, before either is composited, so
        // the glow's mode does not see the inner shadow.
        const VPixel i1 = Low(st.m_anEffect[CEffectStack::kInnerShadow], r,
                              Scaled(st, CEffectStack::kInnerShadow, e[CEffectStack::kInnerShadow]));
        const VPixel i3 = Low(st.m_anEffect[CEffectStack::kInnerGlow], r,
                              Scaled(st, CEffectStack::kInnerGlow, e[CEffectStack::kInnerGlow]));
        r = GammaAlphaBlend(GammaAlphaBlend(r, i1, gt), i3, gt);
    }
    return Final(st.m_nQuality, dst, Weigh(r, vOpacity), gt);
}

HWY_INLINE VPixel LoadValues(const uint16_t* p, size_t n, size_t N)
{
    const DHalf dh;
    if (n == N)
        return hn::PromoteTo(DPixel(), hn::LoadU(dh, p));
    // The tail of a row is copied into a zeroed buffer, so nothing is read past the end of the map
    // and the spare lanes count as having no effect.
    HWY_ALIGN uint16_t aIn[HWY_MAX_BYTES / sizeof(uint32_t)] = {};
    std::memcpy(aIn, p, n * sizeof(uint16_t));
    return hn::PromoteTo(DPixel(), hn::Load(dh, aIn));
}

void CompositeRow(const SVectorStack& st, const SRowArgs& row)
{
    const DPixel d;
    const size_t N = hn::Lanes(d);
    const VPixel vOpacity = K(row.m_nOpacity);
    auto* pDest = reinterpret_cast<uint32_t*>(row.m_pDest);
    const auto* pSource = reinterpret_cast<const uint32_t*>(row.m_pSource);
    HWY_ALIGN uint32_t aAny[HWY_MAX_BYTES / sizeof(uint32_t)];
    // Only the kinds with maps are read; the others stay 0.
    int aKinds[CEffectStack::kKinds];
    int nKinds = 0;
    for (int k = 0; k < CEffectStack::kKinds; ++k)
        if (st.m_afPresent[k])
            aKinds[nKinds++] = k;
    for (size_t i = 0; i < size_t(row.m_nCount); i += N) {
        const size_t n = std::min(N, size_t(row.m_nCount) - i);
        VPixel e[CEffectStack::kKinds];
        VPixel any = hn::Zero(d);
        for (int k = 0; k < CEffectStack::kKinds; ++k)
            e[k] = any;
        for (int j = 0; j < nKinds; ++j) {
            e[aKinds[j]] = LoadValues(row.m_apValues[aKinds[j]] + i, n, N);
            any = hn::Or(any, e[aKinds[j]]);
        }
        // With no effect in the whole vector the destination is neither read nor written, and the
        // flags tell the caller so.
        if (hn::AllFalse(d, hn::Ne(any, hn::Zero(d)))) {
            std::memset(row.m_pHandled + i, 0, n);
            continue;
        }
        hn::Store(any, d, aAny);
        for (size_t j = 0; j < n; ++j)
            row.m_pHandled[i + j] = aAny[j] != 0;
        const bool fWhole = n == N;
        const VPixel dst = fWhole ? hn::LoadU(d, pDest + i) : PixelLanes::HWY_NAMESPACE::LoadFirst(pDest + i, n);
        const VPixel src =
            fWhole ? hn::LoadU(d, pSource + i) : PixelLanes::HWY_NAMESPACE::LoadFirst(pSource + i, n);
        // Pixels computes all lanes; those without an effect get their old destination value back.
        const VPixel out = hn::IfThenElse(hn::Ne(any, hn::Zero(d)), Pixels(st, dst, src, e, vOpacity), dst);
        if (fWhole)
            hn::StoreU(out, d, pDest + i);
        else
            PixelLanes::HWY_NAMESPACE::StoreFirst(out, pDest + i, n);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace EffectRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <vector>

namespace EffectRow {
// Builds the table of per-target versions from which HWY_DYNAMIC_DISPATCH chooses, so it belongs
// in the part compiled once.
HWY_EXPORT(CompositeRow);

namespace {

// The vectors' form of a mode's low procedure: 0 normal, 1 multiply, 2
// screen, -1 for a mode they do not serve.
int32_t LaneKind(int32_t nMode)
{
    switch (nMode) {
    case CLayerBlend::kMultiply:
    case CLayerBlend::kMultiply2: return 1;
    case CLayerBlend::kScreen:
    case CLayerBlend::kScreen2: return 2;
    default:
        // Every mode whose low form gives the colour unchanged.
        return CLayerBlend::SelectBlendProcLow(nMode) == &CLayerBlend::FinalCompositeNoneLow ? 0 : -1;
    }
}

// The widened gamma table of the calling thread, made again when another
// table comes.
const SGammaLanes& GammaLanes(const CPixel::CGammaTable& gt)
{
    // Each thread has its own copy, so rows on several threads need no lock. The table is compared
    // by content, which also notices one changed in place. The returned reference shows new values
    // once the same thread asks for another table.
    thread_local CPixel::CGammaTable t_Source{};
    thread_local SGammaLanes t_Lanes{};
    thread_local bool t_fMade = false;
    if (!t_fMade || std::memcmp(&t_Source, &gt, sizeof gt) != 0) {
        t_Source = gt;
        std::copy(std::begin(gt.m_aToLinear), std::end(gt.m_aToLinear), t_Lanes.m_aToLinear);
        std::copy(std::begin(gt.m_aFromLinear), std::end(gt.m_aFromLinear), t_Lanes.m_aFromLinear);
        t_fMade = true;
    }
    return t_Lanes;
}

} // namespace

void Reference(const CEffectStack& stack, const SRowArgs& row)
{
    for (int32_t i = 0; i < row.m_nCount; ++i) {
        // Reads all six maps, so each pointer must be valid here even for an effect that is not
        // present.
        const uint16_t e[CEffectStack::kKinds] = {row.m_apValues[0][i], row.m_apValues[1][i], row.m_apValues[2][i],
                                                  row.m_apValues[3][i], row.m_apValues[4][i], row.m_apValues[5][i]};
        // The seed advances with the pixel, so a row handed over in two parts needs the second
        // part's seed raised by the length of the first.
        row.m_pHandled[i] = stack.Pixel(row.m_pDest[i], row.m_pSource[i], e, row.m_nOpacity, row.m_nSeed + uint32_t(i),
                                        row.m_fIsolated, row.m_fShown);
    }
}

bool VectorServes(const CEffectStack& stack)
{
    const CEffectStack::SModes& modes = stack.Modes();
    // The light's mode counts only with an emboss present, and below an absent effect's mode is
    // ignored too, as Pixels skips what has no map values.
    bool fServes = LaneKind(modes.m_nLayer) >= 0 && (!stack.Present(CEffectStack::kEmboss) || LaneKind(modes.m_nLight) >= 0);
    for (int32_t k = 0; k < CEffectStack::kKinds; ++k)
        fServes = fServes && (!stack.Present(k) || LaneKind(modes.m_anEffect[k]) >= 0);
    return fServes;
}

void Vector(const CEffectStack& stack, const SRowArgs& row)
{
    SVectorStack st;
    const CEffectStack::SModes& modes = stack.Modes();
    st.m_nLayer = LaneKind(modes.m_nLayer);
    // A mode without a vector form would turn into normal here, so callers must ask VectorServes
    // first; then this touches only modes that are not used.
    st.m_nLight = std::max(LaneKind(modes.m_nLight), 0);
    st.m_nQuality = std::clamp(modes.m_nQuality, 0, 2);
    for (int32_t k = 0; k < CEffectStack::kKinds; ++k) {
        st.m_anEffect[k] = std::max(LaneKind(modes.m_anEffect[k]), 0);
        st.m_axColour[k] = stack.Colour(k).m_nValue;
        st.m_afPresent[k] = stack.Present(k);
    }
    st.m_nLight32 = stack.Light().m_nValue;
    st.m_nStrokeOpacity = stack.StrokeOpacity();
    // The table belongs to this thread, and the dispatched call runs on it as well, so the pointer
    // holds for the whole row.
    st.m_pGamma = &GammaLanes(stack.Gamma());
    HWY_DYNAMIC_DISPATCH(CompositeRow)(st, row);
}

void Composite(const CEffectStack& stack, const SRowArgs& row)
{
    // The vectors serve the blended mode; a layer shown on its own is rare.
    if (!row.m_fIsolated && VectorServes(stack))
        Vector(stack, row);
    else
        Reference(stack, row);
}

} // namespace EffectRow
#endif
