/*
 * Computes a blend mode's colour for one pixel in integer channel arithmetic, with floats for the
 * modes that need hue, lightness or LAB. Apart from dissolve, the modes share one path: a pixel
 * with alpha 0 on either side gives back the source, otherwise the mode's colour is packed with
 * the source's alpha and Adjust pulls it toward the source's colour where the destination is
 * translucent. The separable modes differ only in the channel function given to PerChannel.
 * Dissolve instead picks one of the two pixels by the seed's noise. No state is kept between
 * calls.
 */
#include "canvas/CLayerBlendLow.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/CLayerBlend.h"
#include "raster/CColourSpace.h"

namespace LayerBlendLow {
namespace {

using Channel = uint32_t (*)(uint32_t d, uint32_t s);

// Rounds to nearest, so 0.5 gives 128. The clamp absorbs small excursions outside 0..1 from the
// colour space conversions.
uint32_t ToChannel(float x) { return uint32_t(std::clamp(int32_t(x * 255.0f + 0.5f), 0, 255)); }

// Nothing is masked, so a channel above 255 would spill into its neighbour.
uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return a << 24 | r << 16 | g << 8 | b; }

uint32_t PackUnit(float r, float g, float b, uint32_t a) { return Pack(ToChannel(r), ToChannel(g), ToChannel(b), a); }

// Splitting by direction keeps the unsigned differences from wrapping. From 100 toward 50 at t =
// 128 the step is (50 * 128) >> 8 = 25, giving 75; t = 256 lands exactly on s.
uint32_t Step(uint32_t f, uint32_t s, uint32_t t) { return s >= f ? f + (((s - f) * t) >> 8) : f - (((f - s) * t) >> 8); }

// The transparency adjustment: over a translucent destination the colour
// moves toward the source's, all the way at destination alpha 1.
CPixel Adjust(CPixel f, CPixel s, uint32_t D)
{
    // D must not be 0, which the callers rule out first: the weight would be 258 and Step would
    // overshoot the source. At D = 128 the weight is 129, about half way.
    if (D == 255 || f.SameColour(s))
        return f;
    return MoveToward(f, s, CLayerBlend::TransparencyWeight(D));
}

template <Channel F>
CPixel PerChannel(CPixel d, CPixel s, uint32_t)
{
    const uint32_t A = s.Alpha(), D = d.Alpha();
    if (A == 0 || D == 0)
        return s;
    uint32_t f = A << 24;
    // F has to return 0..255, because its result is merged without a mask.
    for (int nShift = 0; nShift <= 16; nShift += 8)
        f |= F(CPixel::ChannelAt(d.m_nValue, nShift), CPixel::ChannelAt(s.m_nValue, nShift)) << nShift;
    return Adjust(CPixel(f), s, D);
}

// The caller's test on d or s keeps both halves within 0..255. As overlay, d = 100 and s = 200
// give (100 * 201) >> 7 = 157; d = 200 and s = 100 give 255 - ((55 * 156) >> 7) = 188.
uint32_t OverlayPair(uint32_t d, uint32_t s, bool fLow)
{
    return fLow ? (d * (s + 1)) >> 7 : 255 - (((255 - d) * (256 - s)) >> 7);
}

uint32_t DarkenC(uint32_t d, uint32_t s) { return std::min(d, s); }
uint32_t LightenC(uint32_t d, uint32_t s) { return std::max(d, s); }
uint32_t OverlayC(uint32_t d, uint32_t s) { return OverlayPair(d, s, d <= 127); }
uint32_t HardLightC(uint32_t d, uint32_t s) { return OverlayPair(d, s, s <= 127); }
uint32_t SoftLightC(uint32_t d, uint32_t s)
{
    // w is the most the channel can move, and it shrinks to 0 at black and white, which keeps the
    // result in range. For d = 128 it is 64: s = 0 gives 64, s = 128 leaves 128, and s = 255 gives
    // 192.
    const int32_t w = int32_t(d) - int32_t((d * (d + 1)) >> 8);
    return uint32_t(int32_t(d) - ((128 - int32_t(s)) * w >> 7));
}
uint32_t DifferenceC(uint32_t d, uint32_t s) { return uint32_t(std::abs(int32_t(d) - int32_t(s))); }
uint32_t ExclusionC(uint32_t d, uint32_t s) { return s + d - ((s * d) >> 7); }
// The test for 255 avoids a division by zero and yields white even over black. Otherwise d = 100
// and s = 128 give 25600 / 127 = 201.
uint32_t DodgeC(uint32_t d, uint32_t s) { return s == 255 ? 255 : std::min(255u, 256 * d / (255 - s)); }
uint32_t BurnC(uint32_t d, uint32_t s)
{
    // A source of 0 would divide by zero and gives black even over white. The quotient can reach
    // far above 255, so it is made signed before the subtraction and held at 0.
    return s == 0 ? 0 : uint32_t(std::max(0, 255 - int32_t(256 * (255 - d) / s)));
}
uint32_t LinearBurnC(uint32_t d, uint32_t s) { return uint32_t(std::max(0, int32_t(s + d) - 255)); }
uint32_t LinearDodgeC(uint32_t d, uint32_t s) { return std::min(255u, s + d); }
uint32_t VividLightC(uint32_t d, uint32_t s)
{
    // Both ends would divide by zero in one of the branches below. Between them, the lower half
    // burns (d = 200, s = 64 gives 255 - 110 = 145) and the upper half dodges (d = 100, s = 192
    // gives 12800 / 63 = 203).
    if (s == 0 || s == 255)
        return s;
    if (s <= 127)
        return uint32_t(std::max(0, 255 - int32_t(128 * (255 - d) / s)));
    return std::min(255u, 128 * d / (255 - s));
}
uint32_t LinearLightC(uint32_t d, uint32_t s) { return uint32_t(std::clamp(int32_t(d + 2 * s) - 255, 0, 255)); }
uint32_t PinLightC(uint32_t d, uint32_t s)
{
    // The halves meet without leaving the range: s = 127 caps d at 254, and s = 128 raises it to
    // at least 1.
    return s <= 127 ? std::min(d, 2 * s) : std::max(d, 2 * s - 255);
}
uint32_t HardMixC(uint32_t d, uint32_t s) { return s + d >= 255 ? 255 : 0; }

struct SUnit {
    float r, g, b;
    explicit SUnit(CPixel px) : r(px.Red() / 255.0f), g(px.Green() / 255.0f), b(px.Blue() / 255.0f) {}
};

struct SLab {
    float L, a, b;
    explicit SLab(CPixel px)
    {
        const SUnit u(px);
        CColourSpace::RGBtoLAB(u.r, u.g, u.b, L, a, b);
    }
};

CPixel FromLab(float L, float a, float b, CPixel s, uint32_t D)
{
    float r, g, bl;
    CColourSpace::LABtoRGB(L, a, b, r, g, bl);
    return Adjust(CPixel(PackUnit(r, g, bl, s.Alpha())), s, D);
}

bool Passes(CPixel d, CPixel s) { return s.Alpha() == 0 || d.Alpha() == 0; }

}  // namespace

// The factor is slightly above 2^24 / 255, so that truncation still leaves d unchanged under s =
// 255. The largest product, 255 * 255 * 66050 = 4294901250, just fits in 32 bits.
uint32_t MultiplyChannel(uint32_t d, uint32_t s) { return (d * s * 66050u) >> 24; }
uint32_t ScreenChannel(uint32_t d, uint32_t s) { return 255 - (((255 - d) * (255 - s) * 66050u) >> 24); }

CPixel MoveToward(CPixel f, CPixel s, uint32_t t)
{
    // The alpha stays that of f; t must not exceed 256, or Step would pass the source's channel.
    uint32_t nResult = f.m_nValue & 0xFF000000;
    for (int nShift = 0; nShift <= 16; nShift += 8)
        nResult |= Step(CPixel::ChannelAt(f.m_nValue, nShift), CPixel::ChannelAt(s.m_nValue, nShift), t) << nShift;
    return CPixel(nResult);
}

CPixel Darken(CPixel d, CPixel s, uint32_t n) { return PerChannel<DarkenC>(d, s, n); }
CPixel Lighten(CPixel d, CPixel s, uint32_t n) { return PerChannel<LightenC>(d, s, n); }
CPixel Multiply(CPixel d, CPixel s, uint32_t n) { return PerChannel<MultiplyChannel>(d, s, n); }
CPixel Screen(CPixel d, CPixel s, uint32_t n) { return PerChannel<ScreenChannel>(d, s, n); }
CPixel Overlay(CPixel d, CPixel s, uint32_t n) { return PerChannel<OverlayC>(d, s, n); }
CPixel HardLight(CPixel d, CPixel s, uint32_t n) { return PerChannel<HardLightC>(d, s, n); }
CPixel SoftLight(CPixel d, CPixel s, uint32_t n) { return PerChannel<SoftLightC>(d, s, n); }
CPixel Difference(CPixel d, CPixel s, uint32_t n) { return PerChannel<DifferenceC>(d, s, n); }
CPixel Exclusion(CPixel d, CPixel s, uint32_t n) { return PerChannel<ExclusionC>(d, s, n); }
CPixel Dodge(CPixel d, CPixel s, uint32_t n) { return PerChannel<DodgeC>(d, s, n); }
CPixel Burn(CPixel d, CPixel s, uint32_t n) { return PerChannel<BurnC>(d, s, n); }
CPixel LinearBurn(CPixel d, CPixel s, uint32_t n) { return PerChannel<LinearBurnC>(d, s, n); }
CPixel LinearDodge(CPixel d, CPixel s, uint32_t n) { return PerChannel<LinearDodgeC>(d, s, n); }
CPixel VividLight(CPixel d, CPixel s, uint32_t n) { return PerChannel<VividLightC>(d, s, n); }
CPixel LinearLight(CPixel d, CPixel s, uint32_t n) { return PerChannel<LinearLightC>(d, s, n); }
CPixel PinLight(CPixel d, CPixel s, uint32_t n) { return PerChannel<PinLightC>(d, s, n); }
CPixel HardMix(CPixel d, CPixel s, uint32_t n) { return PerChannel<HardMixC>(d, s, n); }

CPixel Hue(CPixel d, CPixel s, uint32_t)
{
    if (Passes(d, s))
        return s;
    const SUnit us(s), ud(d);
    float hs, ls, ss, hd, ld, sd;
    CColourSpace::RGBtoHLS(us.r, us.g, us.b, hs, ls, ss);
    // A grey source has no hue to give, so the destination comes back whole, with its own alpha
    // rather than the source's.
    if (ss == 0)
        return d;
    CColourSpace::RGBtoHLS(ud.r, ud.g, ud.b, hd, ld, sd);
    // A grey destination has no saturation to carry the hue, so it stays a grey of its own
    // lightness.
    if (sd == 0) {
        const uint32_t v = ToChannel(ld);
        return Adjust(CPixel(Pack(v, v, v, s.Alpha())), s, d.Alpha());
    }
    float r, g, b;
    CColourSpace::HLStoRGB(hs, ld, sd, r, g, b);
    return Adjust(CPixel(PackUnit(r, g, b, s.Alpha())), s, d.Alpha());
}

CPixel Saturation(CPixel d, CPixel s, uint32_t)
{
    if (Passes(d, s))
        return s;
    // The three weights add up to 0x01010101, so white reaches exactly 0xFFFFFFFF without overflow
    // and a grey destination gives its own value as Y.
    const uint32_t Y = (d.Red() * 0x4CD81Cu + d.Green() * 0x96DC7Eu + d.Blue() * 0x1D4C67u) >> 24;
    const SUnit us(s);
    float h, L, S;
    CColourSpace::RGBtoHLS(us.r, us.g, us.b, h, L, S);
    // The source's HLS chroma on a scale of 256: a grey source gives 0 and reduces the destination
    // to Y, while lightness 0.5 at full saturation gives 256 and leaves its channels as they are.
    const float rK = (1.0f - 2.0f * std::abs(0.5f - L)) * 256.0f * S;
    const uint32_t k = uint32_t(std::clamp(int32_t(rK + 0.5f), 0, 256));
    uint32_t f = s.Alpha() << 24;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        const uint32_t c = CPixel::ChannelAt(d.m_nValue, nShift);
        // Scales the channel's distance from Y by k / 256: with Y = 100 and k = 128, 200 becomes
        // 150 and 50 becomes 75.
        const uint32_t v = c >= Y ? Y + (((c - Y) * k + 127) >> 8) : Y - (((Y - c) * k + 127) >> 8);
        f |= v << nShift;
    }
    return Adjust(CPixel(f), s, d.Alpha());
}

CPixel Colour(CPixel d, CPixel s, uint32_t)
{
    if (Passes(d, s))
        return s;
    const SLab ld(d), ls(s);
    return FromLab(ld.L, ls.a, ls.b, s, d.Alpha());
}

CPixel Luminosity(CPixel d, CPixel s, uint32_t)
{
    if (Passes(d, s))
        return s;
    const SLab ld(d), ls(s);
    return FromLab(ls.L, ld.a, ld.b, s, d.Alpha());
}

CPixel Dissolve(CPixel d, CPixel s, uint32_t nSeed)
{
    const uint32_t A = s.Alpha();
    // Needed because a draw of 0 would otherwise fail the test below and drop an opaque pixel.
    if (A == 255)
        return s;
    // The source shows when the draw is at least 256 - A: at alpha 128 from 128 up, at alpha 1
    // only at 255. A pixel that shows is made opaque.
    if (A == 0 || A + CLayerBlend::DissolveNoise(nSeed) < 256)
        return d;
    return CPixel(s.m_nValue | 0xFF000000);
}

CPixel WaterColour(CPixel d, CPixel s, uint32_t)
{
    if (Passes(d, s))
        return s;
    const uint32_t A = s.Alpha();
    uint32_t f = A << 24;
    for (int nShift = 0; nShift <= 16; nShift += 8) {
        // A linear burn darkened further by a quarter of the alpha: d = 200, s = 200 and A = 128
        // give 200 - 55 - 32 = 113.
        const int32_t v = int32_t(CPixel::ChannelAt(d.m_nValue, nShift)) -
                          (255 - int32_t(CPixel::ChannelAt(s.m_nValue, nShift))) - int32_t(A >> 2);
        f |= uint32_t(std::max(0, v)) << nShift;
    }
    const CPixel px = Adjust(CPixel(f), s, d.Alpha());
    // A second pull toward the source that grows with its alpha: A = 128 gives w = 84.6 and u =
    // 85, so the 113 above becomes 141 over an opaque destination. A = 255 gives u = 256, the
    // source's colour itself.
    const float w = float(A) / (float(255 - A) * 0.004040404f + 1.0f);
    const uint32_t u = (uint32_t(w + 0.5f) * 0x810101u) >> 23;
    return px.SameColour(s) ? px : MoveToward(px, s, u);
}

}  // namespace LayerBlendLow
