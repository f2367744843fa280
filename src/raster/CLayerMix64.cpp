/*
 * Mixes 64-bit pixels, sixteen bits to a channel, with T on top and B below. Most functions pass
 * the packed words to R, while Dodge64, Burn64, Brightness64 and Colour64 supply formulas that
 * weigh T's alpha themselves. The channel arithmetic runs in 64-bit signed integers, which leaves
 * room for products such as (t + 1) * a * (65536 - b), below 2^48. GetMixFunction64 maps a mode
 * number to its function.
 */
#include "raster/CLayerMix.h"
#include "raster/CLayerMixRules.h"

namespace {

using R = TLayerMixRules<uint64_t, 16, 3>;
using I = R::I;
using P = CPixel64;

// T over B, by T's alpha.
uint64_t Composite(uint64_t T, uint64_t B)
{
    P px{B};
    px.AlphaBlend(P{T});
    return px.m_nValue;
}

// A mode that leaves a transparent top's bottom alone and keeps B's alpha.
template <class F>
P Channelwise(const P& T, const P& B, F fn)
{
    // A shortcut: with a = 0 both formulas that use this helper would return b anyway.
    if (T.Alpha() == 0)
        return B;
    return P{R::Channels(T.m_nValue, B.m_nValue, R::Alpha(B.m_nValue), fn)};
}

} // namespace

P CLayerMix::Over64(const P& T, const P& B) { return P{Composite(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Under64(const P& T, const P& B) { return P{Composite(B.m_nValue, T.m_nValue)}; }
P CLayerMix::Into64(const P& T, const P& B) { return P{R::Into(T.m_nValue, B.m_nValue, Composite)}; }
P CLayerMix::Replace64(const P& T, const P&) { return T; }
P CLayerMix::Dissolve64(const P& T, const P& B) { return Dissolve64(T, B, m_rndRand); }
// The draw is masked to sixteen bits here, against eight for 32-bit pixels, and compared with T's
// alpha.
P CLayerMix::Dissolve64(const P& T, const P& B, CMixRandom& rnd) { return P{R::Dissolve(T.m_nValue, B.m_nValue, rnd)}; }
P CLayerMix::Multiply64(const P& T, const P& B) { return P{R::Multiply(T.m_nValue, B.m_nValue)}; }
P CLayerMix::MultiplyNorm64(const P& T, const P& B) { return P{R::MultiplyNorm(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Screen64(const P& T, const P& B) { return P{R::Screen(T.m_nValue, B.m_nValue)}; }
P CLayerMix::ScreenNorm64(const P& T, const P& B) { return P{R::ScreenNorm(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Lighten64(const P& T, const P& B) { return P{R::Lighten(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Darken64(const P& T, const P& B) { return P{R::Darken(T.m_nValue, B.m_nValue)}; }
P CLayerMix::SoftLight64(const P& T, const P& B) { return P{R::SoftLight(T.m_nValue, B.m_nValue)}; }
P CLayerMix::HardLight64(const P& T, const P& B) { return P{R::HardLight(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Procedural64(const P& T, const P& B) { return P{R::Procedural(T.m_nValue, B.m_nValue)}; }
P CLayerMix::ProceduralInv64(const P& T, const P& B) { return P{R::ProceduralInv(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Extrapolate64(const P& T, const P& B) { return P{R::Extrapolate(T.m_nValue, B.m_nValue)}; }
P CLayerMix::ExtrapolateInv64(const P& T, const P& B) { return P{R::ExtrapolateInv(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Overlay64(const P& T, const P& B) { return P{R::Overlay(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Difference64(const P& T, const P& B) { return P{R::Difference(T.m_nValue, B.m_nValue)}; }
P CLayerMix::DifferenceInv64(const P& T, const P& B) { return P{R::DifferenceInv(T.m_nValue, B.m_nValue)}; }
P CLayerMix::Similarity64(const P& T, const P& B) { return P{R::Similarity(T.m_nValue, B.m_nValue)}; }
P CLayerMix::SimilarityInv64(const P& T, const P& B) { return P{R::SimilarityInv(T.m_nValue, B.m_nValue)}; }
// Unlike the 32-bit Hue and Saturation, which write alpha 255, these two keep B's alpha.
P CLayerMix::Hue64(const P& T, const P& B) { return P{R::Hue(T.m_nValue, B.m_nValue, R::Alpha(B.m_nValue))}; }
P CLayerMix::Saturation64(const P& T, const P& B)
{
    return P{R::Saturation(T.m_nValue, B.m_nValue, R::Alpha(B.m_nValue))};
}

// Lightens b by (t + 1) a over the room above it; no alpha step.
P CLayerMix::Dodge64(const P& T, const P& B)
{
    const I a = I(T.Alpha());
    // t = 32767 and a = 65535 over b = 32768 give 32768 + 16383 = 49151. The sum cannot pass
    // 65535, so there is no clamp.
    return Channelwise(T, B, [a](I t, I b) { return b + (((t + 1) * a * (65536 - b)) >> 32); });
}

// Darkens b by (65536 - t) a; no alpha step.
P CLayerMix::Burn64(const P& T, const P& B)
{
    const I a = I(T.Alpha());
    // t = 32768 and a = 65535 over b = 40000 give 20000. The factor before b lies between 65536
    // and 2^32, so the result stays within 0..b.
    return Channelwise(T, B, [a](I t, I b) { return (((I(1) << 32) - (65536 - t) * a) * b) >> 32; });
}

P CLayerMix::Brightness64(const P& T, const P& B)
{
    const I a = I(T.Alpha());
    const I e = R::Max(T.m_nValue) - R::Max(B.m_nValue);
    // a >> 1 over 2^15 never reaches one, so full alpha takes e itself: e = 1000 would come out as
    // 999. At a = 0, f is 0 and B passes unchanged without an early exit.
    const I f = a == R::kMax ? e : (e * (a >> 1)) >> 15;
    return P{R::Channels(T.m_nValue, B.m_nValue, R::Alpha(B.m_nValue), [f](I, I b) { return R::Clamp(b + f); })};
}

// T's colour moved to B's brightness (no colour space at this depth).
P CLayerMix::Colour64(const P& T, const P& B)
{
    const I a = I(T.Alpha());
    // Taking e off each channel of T brings its largest to B's largest: T = (50000, 30000, 10000)
    // against a B maximum of 40000 has e = 10000 and becomes (40000, 20000, 0).
    const I e = R::Max(T.m_nValue) - R::Max(B.m_nValue);
    return P{R::Channels(T.m_nValue, B.m_nValue, R::Alpha(B.m_nValue), [a, e](I t, I b) {
        return a == R::kMax ? R::Clamp(t - e) : R::HalfStep(t - e, b, a);
    })};
}

CLayerMix::MixProc64 CLayerMix::GetMixFunction64(int nMode)
{
    // Indexed by mode number, in the same order as the 32-bit and mono tables; a mode added to one
    // needs the same place in all three.
    static constexpr MixProc64 kProcs[eModeCount] = {
        Over64, Under64, Into64, Replace64, Dissolve64, Multiply64, MultiplyNorm64, Screen64,
        ScreenNorm64, Lighten64, Darken64, Dodge64, Burn64, SoftLight64, HardLight64, Procedural64,
        ProceduralInv64, Extrapolate64, ExtrapolateInv64, Overlay64, Difference64, DifferenceInv64,
        Similarity64, SimilarityInv64, Hue64, Saturation64, Brightness64, Colour64};
    return unsigned(nMode) < eModeCount ? kProcs[nMode] : nullptr;
}
