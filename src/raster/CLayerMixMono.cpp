/*
 * Mixes grey values held in 32-bit words, with alpha in the upper sixteen bits and the value in
 * the lower. The functions take and return such words directly, and many hand them straight to R.
 * The formulas written out here cut their fractions at points of their own, so a result can differ
 * by one from that of a 64-bit pixel. GetMixFunctionMono picks a function by mode number.
 */
#include "raster/CLayerMix.h"
#include "raster/CLayerMixRules.h"

namespace {

using R = TLayerMixRules<uint32_t, 16, 1>;
using I = R::I;

// The mono composite of a top word over a bottom word. The weighted mean is
// rounded to nearest and kept within 0..65535.
uint32_t Composite(uint32_t T, uint32_t B)
{
    const I a = R::Alpha(T);
    const I Ba = R::Alpha(B);
    if (a == 0)
        return B;
    // T is returned whole, so over an empty bottom it keeps its own partial alpha.
    if (a == R::kMax || Ba == 0)
        return T;
    const I t = R::Channel(T, 0);
    const I b = R::Channel(B, 0);
    // An opaque bottom needs no division: t = 40000 over b = 20000 at a = 32767 gives 20000 +
    // (20000 * 32768 >> 16) = 30000.
    if (Ba == R::kMax)
        return uint32_t(R::kMax << 16 | (b + (((t - b) * (a + 1)) >> 16)));
    // For a = 32767 over Ba = 32768, A is 32768 + 16383 = 49151, while the weights a + 1 and w are
    // 32768 and 16384.
    const I A = Ba + (((R::kMax - Ba) * (a + 1)) >> 16);
    const I w = ((R::kMax - a) * Ba) >> 16;
    // Those weights add up to 49152, one more than A, so without the limit t = b = 65535 would
    // come out as 65536 and spill into the alpha field.
    const I v = std::min(R::kMax, (t * (a + 1) + b * w + A / 2) / A);
    return uint32_t(A << 16 | v);
}

// A mode that leaves a transparent top's bottom alone and keeps B's alpha.
template <class F>
unsigned Channelwise(unsigned T, unsigned B, F fn)
{
    const I a = R::Alpha(T);
    if (a == 0)
        return B;
    return R::Channels(T, B, R::Alpha(B), [&](I t, I b) { return fn(t, b, a); });
}

} // namespace

unsigned CLayerMix::OverMono(unsigned T, unsigned B) { return Composite(T, B); }
unsigned CLayerMix::UnderMono(unsigned T, unsigned B) { return Composite(B, T); }
unsigned CLayerMix::IntoMono(unsigned T, unsigned B) { return R::Into(T, B, Composite); }
unsigned CLayerMix::ReplaceMono(unsigned T, unsigned) { return T; }
unsigned CLayerMix::DissolveMono(unsigned T, unsigned B) { return DissolveMono(T, B, m_rndRand); }
unsigned CLayerMix::DissolveMono(unsigned T, unsigned B, CMixRandom& rnd) { return R::Dissolve(T, B, rnd); }
unsigned CLayerMix::MultiplyMono(unsigned T, unsigned B) { return R::Multiply(T, B); }
unsigned CLayerMix::MultiplyNormMono(unsigned T, unsigned B) { return R::MultiplyNorm(T, B); }
unsigned CLayerMix::ScreenMono(unsigned T, unsigned B) { return R::Screen(T, B); }
unsigned CLayerMix::ScreenNormMono(unsigned T, unsigned B) { return R::ScreenNorm(T, B); }
unsigned CLayerMix::LightenMono(unsigned T, unsigned B) { return R::Lighten(T, B); }
unsigned CLayerMix::DarkenMono(unsigned T, unsigned B) { return R::Darken(T, B); }
unsigned CLayerMix::HardLightMono(unsigned T, unsigned B) { return R::HardLight(T, B); }
unsigned CLayerMix::ProceduralMono(unsigned T, unsigned B) { return R::Procedural(T, B); }
unsigned CLayerMix::ProceduralInvMono(unsigned T, unsigned B) { return R::ProceduralInv(T, B); }
unsigned CLayerMix::ExtrapolateMono(unsigned T, unsigned B) { return R::Extrapolate(T, B); }
unsigned CLayerMix::OverlayMono(unsigned T, unsigned B) { return R::Overlay(T, B); }
unsigned CLayerMix::DifferenceMono(unsigned T, unsigned B) { return R::Difference(T, B); }
unsigned CLayerMix::DifferenceInvMono(unsigned T, unsigned B) { return R::DifferenceInv(T, B); }
unsigned CLayerMix::SimilarityMono(unsigned T, unsigned B) { return R::Similarity(T, B); }
unsigned CLayerMix::SimilarityInvMono(unsigned T, unsigned B) { return R::SimilarityInv(T, B); }
// One grey value has no hue or colour to take: these lay T over B.
unsigned CLayerMix::HueMono(unsigned T, unsigned B) { return Composite(T, B); }
unsigned CLayerMix::SaturationMono(unsigned T, unsigned B) { return Composite(T, B); }
unsigned CLayerMix::ColourMono(unsigned T, unsigned B) { return Composite(T, B); }

unsigned CLayerMix::DodgeMono(unsigned T, unsigned B)
{
    // At full alpha, t = 32767 over b = 32768 adds 16384 * 65535 >> 16 = 16383, giving 49151.
    return Channelwise(T, B, [](I t, I b, I a) { return b + (((((t + 1) * (65536 - b)) >> 16) * a) >> 16); });
}

unsigned CLayerMix::BurnMono(unsigned T, unsigned B)
{
    // At full alpha, t = 32768 over b = 40000 takes off 20000 * 65535 >> 16 = 19999 and leaves
    // 20001, where Burn64 gives 20000.
    return Channelwise(T, B, [](I t, I b, I a) { return b - (((((65536 - t) * b) >> 16) * a) >> 16); });
}

unsigned CLayerMix::SoftLightMono(unsigned T, unsigned B)
{
    const I a = R::Alpha(T);
    return R::Channels(T, B, R::Alpha(B), [a](I t, I b) {
        // k is positive for a dark top, which lowers b, and negative for a light one, which raises
        // it: over b = 32768 at full alpha, t = 0 gives 16383 and t = 65535 gives 49150.
        const I k = (((16384 - (t >> 1)) * (a + 1)) >> 16) + 1;
        const I s = b - ((b * (b + 1)) >> 16);
        return (b - ((s * k) >> 14)) & R::kMax;
    });
}

unsigned CLayerMix::ExtrapolateInvMono(unsigned T, unsigned B)
{
    const I a = R::Alpha(T);
    // Moves b by up to twice its distance to t, so it can overshoot: t = 50000 over b = 20000 at
    // full alpha reaches 79998 and stops at 65535.
    return R::Channels(T, B, R::Alpha(B), [a](I t, I b) { return R::Clamp(b + ((2 * (t - b) * (a >> 1)) >> 15)); });
}

unsigned CLayerMix::BrightnessMono(unsigned T, unsigned B)
{
    const I a = R::Alpha(T);
    // A grey word's brightness is its value, so t simply replaces b at full alpha; HalfStep would
    // turn t = 65535 over b = 0 into 65533.
    return R::Channels(T, B, R::Alpha(B), [a](I t, I b) { return a == R::kMax ? t : R::HalfStep(t, b, a); });
}

CLayerMix::MixProcMono CLayerMix::GetMixFunctionMono(int nMode)
{
    // An entry left out would not stop the build: the later ones would move up a mode and the last
    // would be null.
    static constexpr MixProcMono kProcs[eModeCount] = {
        OverMono, UnderMono, IntoMono, ReplaceMono, DissolveMono, MultiplyMono, MultiplyNormMono,
        ScreenMono, ScreenNormMono, LightenMono, DarkenMono, DodgeMono, BurnMono, SoftLightMono,
        HardLightMono, ProceduralMono, ProceduralInvMono, ExtrapolateMono, ExtrapolateInvMono,
        OverlayMono, DifferenceMono, DifferenceInvMono, SimilarityMono, SimilarityInvMono, HueMono,
        SaturationMono, BrightnessMono, ColourMono};
    return unsigned(nMode) < eModeCount ? kProcs[nMode] : nullptr;
}
