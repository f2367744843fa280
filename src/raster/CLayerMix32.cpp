/*
 * Mixes a 32-bit top pixel T with a bottom pixel B in the mode that a number selects. Most
 * functions unwrap both pixels to packed words, pass them to a rule in R and wrap the word that
 * returns. Dodge, Burn and Brightness bring their own channel formulas, and Colour goes through
 * L*a*b*, pixel by pixel or in rows with MixRow::ColourRow. GetMixFunction turns the mode number
 * into a function pointer.
 */
#include <algorithm>
#include <array>

#include "raster/CColourSpace.h"
#include "raster/CLayerMix.h"
#include "raster/CLayerMixRules.h"
#include "raster/CMixRow.h"

namespace {

using R = TLayerMixRules<uint32_t, 8, 3>;
using I = R::I;

// T over B, by T's alpha.
uint32_t Composite(uint32_t T, uint32_t B)
{
    CPixel px(B);
    px.AlphaBlend255(unsigned(R::Alpha(T)), CPixel(T));
    return px.m_nValue;
}

CPixel Px(uint32_t n) { return CPixel(n); }

// The nearest channel of a converted component, half away from zero.
uint32_t ToChannel(float c)
{
    // The cast cuts toward zero, so the half is added with the sign of v: c = 0.5 gives 127.5 +
    // 0.5 = 128.
    const float v = c * 255;
    return uint32_t(int32_t(v > 0 ? v + 0.5f : v - 0.5f));
}

} // namespace

CPixel CLayerMix::Over(CPixel T, CPixel B) { return Px(Composite(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Under(CPixel T, CPixel B) { return Px(Composite(B.m_nValue, T.m_nValue)); }
// T's alpha is first scaled by B's, so T shows only where B has coverage: alpha 128 over alpha 127
// goes in as 128 * 128 / 256 = 64.
CPixel CLayerMix::Into(CPixel T, CPixel B) { return Px(R::Into(T.m_nValue, B.m_nValue, Composite)); }
CPixel CLayerMix::Replace(CPixel T, CPixel) { return T; }
CPixel CLayerMix::Dissolve(CPixel T, CPixel B) { return Dissolve(T, B, m_rndRand); }
// T's colour replaces B's unless the low byte of the draw is above T's alpha, so alpha 255 takes T
// every time. B's alpha stays either way.
CPixel CLayerMix::Dissolve(CPixel T, CPixel B, CMixRandom& rnd) { return Px(R::Dissolve(T.m_nValue, B.m_nValue, rnd)); }
CPixel CLayerMix::Multiply(CPixel T, CPixel B) { return Px(R::Multiply(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::MultiplyNorm(CPixel T, CPixel B) { return Px(R::MultiplyNorm(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Screen(CPixel T, CPixel B) { return Px(R::Screen(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::ScreenNorm(CPixel T, CPixel B) { return Px(R::ScreenNorm(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Lighten(CPixel T, CPixel B) { return Px(R::Lighten(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Darken(CPixel T, CPixel B) { return Px(R::Darken(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::SoftLight(CPixel T, CPixel B) { return Px(R::SoftLight(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::HardLight(CPixel T, CPixel B) { return Px(R::HardLight(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Procedural(CPixel T, CPixel B) { return Px(R::Procedural(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::ProceduralInv(CPixel T, CPixel B) { return Px(R::ProceduralInv(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Extrapolate(CPixel T, CPixel B) { return Px(R::Extrapolate(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::ExtrapolateInv(CPixel T, CPixel B) { return Px(R::ExtrapolateInv(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Overlay(CPixel T, CPixel B) { return Px(R::Overlay(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Difference(CPixel T, CPixel B) { return Px(R::Difference(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::DifferenceInv(CPixel T, CPixel B) { return Px(R::DifferenceInv(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Similarity(CPixel T, CPixel B) { return Px(R::Similarity(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::SimilarityInv(CPixel T, CPixel B) { return Px(R::SimilarityInv(T.m_nValue, B.m_nValue)); }
// Hue and Saturation write alpha 255, except where they hand B back untouched: for a transparent
// T, or when the colourfulness they divide by is 0.
CPixel CLayerMix::Hue(CPixel T, CPixel B) { return Px(R::Hue(T.m_nValue, B.m_nValue, R::kMax)); }
CPixel CLayerMix::Saturation(CPixel T, CPixel B) { return Px(R::Saturation(T.m_nValue, B.m_nValue, R::kMax)); }

CPixel CLayerMix::Dodge(CPixel T, CPixel B)
{
    // Stepped is told to write alpha 255, so without this exit a transparent T would still make B
    // opaque.
    if (T.Alpha() == 0)
        return B;
    return Px(R::Stepped(T.m_nValue, B.m_nValue, R::kMax, [](I t, I b) {
        // t = 255 would divide by zero and goes straight to 255; t = 128 over b = 64 gives 64 *
        // 256 / 127 = 129.
        return t == 255 ? 255 : std::min<I>(255, b * 256 / (255 - t));
    }));
}

CPixel CLayerMix::Burn(CPixel T, CPixel B)
{
    if (T.Alpha() == 0)
        return B;
    return Px(R::Stepped(T.m_nValue, B.m_nValue, R::kMax, [](I t, I b) {
        // t = 0 would divide by zero; t = 128 over b = 192 gives 255 - 63 * 256 / 128 = 129.
        return t == 0 ? 0 : std::max<I>(0, 255 - (255 - b) * 256 / t);
    }));
}

CPixel CLayerMix::Brightness(CPixel T, CPixel B)
{
    const I a = T.Alpha();
    if (a == 0)
        return B;
    const I e = R::Max(T.m_nValue) - R::Max(B.m_nValue);
    // The shift divides by 256, so alpha 255 needs its own case: e = 100 would otherwise give
    // 25500 >> 8 = 99.
    const I f = a == 255 ? e : (e * a) >> 8;
    return Px(R::Channels(T.m_nValue, B.m_nValue, R::kMax, [f](I, I b) { return R::Clamp(b + f); }));
}

namespace {

constexpr float kByte = 0.003921569f;

// The linear value of every channel value, as RGBtoXYZ finds it from the
// channel times kByte.
float LinearOf(uint32_t nChannel)
{
    // Built once, on the first call, so later pixels cost a lookup per channel. The index is not
    // checked and must be 0..255.
    static const auto s_aLinear = [] {
        std::array<float, 256> a;
        for (uint32_t i = 0; i < 256; ++i)
            a[i] = CColourSpace::ToLinear(float(i) * kByte);
        return a;
    }();
    return s_aLinear[nChannel];
}

C3RPoint XYZOf(CPixel px)
{
    return CColourSpace::LinearToXYZ(LinearOf(px.Red()), LinearOf(px.Green()), LinearOf(px.Blue()));
}

void Store(const C3RPoint& xyz, float* p)
{
    p[0] = xyz.x;
    p[1] = xyz.y;
    p[2] = xyz.z;
}

// B's lightness with T's colour (the components of LABtoRGB), stepped onto
// B by T's alpha.
CPixel ColourFrom(CPixel T, CPixel B, float r, float g, float b)
{
    const uint32_t nColour = ToChannel(r) << 16 | ToChannel(g) << 8 | ToChannel(b);
    const uint32_t a = T.Alpha();
    if (a == 255)
        return Px(0xFF000000u | nColour);
    const CPixel pxMixed(nColour);
    if (pxMixed.SameColour(B))
        return B;
    const uint32_t h = CPixel::CoverageWeight(a);
    uint32_t nResult = B.m_nValue & 0xFF000000u;
    for (int nShift = 0; nShift <= 16; nShift += 8)
        nResult |= CPixel::Step(CPixel::ChannelAt(B.m_nValue, nShift), CPixel::ChannelAt(nColour, nShift), h) << nShift;
    return Px(nResult);
}

} // namespace

// B's lightness with T's colour, through L*a*b*.
CPixel CLayerMix::Colour(CPixel T, CPixel B)
{
    if (T.Alpha() == 0)
        return B;
    float L, at, bt, Lb, ab, bb;
    CColourSpace::XYZtoLAB(XYZOf(T), L, at, bt);
    CColourSpace::XYZtoLAB(XYZOf(B), Lb, ab, bb);
    float r, g, b;
    CColourSpace::LABtoRGB(Lb, at, bt, r, g, b);
    return ColourFrom(T, B, r, g, b);
}

// Colour a piece of the row at a time: the XYZ of every pixel, the LAB of
// all tops and all bottoms, and the way back, each in vector rows.
void MixRow::ColourRow(CPixel* pDest, const CPixel* pTop, const CPixel* pBottom, int32_t n)
{
    constexpr int32_t kPiece = 256;
    float aTop[3 * kPiece], aBottom[3 * kPiece];
    for (int32_t x0 = 0; x0 < n; x0 += kPiece) {
        // The last piece may be short: n = 600 runs as 256, 256 and 88.
        const int32_t m = std::min(kPiece, n - x0);
        for (int32_t i = 0; i < m; ++i) {
            Store(XYZOf(pTop[x0 + i]), aTop + 3 * i);
            Store(XYZOf(pBottom[x0 + i]), aBottom + 3 * i);
        }
        CColourSpace::XYZtoLABRow(aTop, aTop, m);
        CColourSpace::XYZtoLABRow(aBottom, aBottom, m);
        // B's lightness has to go in between the two conversions: after both rows are L*a*b*,
        // before aTop turns into RGB.
        for (int32_t i = 0; i < m; ++i)
            aTop[3 * i] = aBottom[3 * i];
        CColourSpace::LABtoRGBRow(aTop, aTop, m);
        for (int32_t i = 0; i < m; ++i) {
            // The whole piece was converted before this loop and T and B are copies, so pDest may
            // be the same row as pTop or pBottom.
            const CPixel T = pTop[x0 + i], B = pBottom[x0 + i];
            pDest[x0 + i] = T.Alpha() == 0 ? B : ColourFrom(T, B, aTop[3 * i], aTop[3 * i + 1], aTop[3 * i + 2]);
        }
    }
}

CLayerMix::MixProc CLayerMix::GetMixFunction(int nMode)
{
    // The mode number is the index, so the order must match the mode numbering. The MixProc type
    // picks the two-argument Dissolve.
    static constexpr MixProc kProcs[eModeCount] = {
        Over, Under, Into, Replace, Dissolve, Multiply, MultiplyNorm, Screen, ScreenNorm, Lighten,
        Darken, Dodge, Burn, SoftLight, HardLight, Procedural, ProceduralInv, Extrapolate,
        ExtrapolateInv, Overlay, Difference, DifferenceInv, Similarity, SimilarityInv, Hue,
        Saturation, Brightness, Colour};
    // The cast turns a negative mode into a huge number, so -1 gives null just as a mode past the
    // end does.
    return unsigned(nMode) < eModeCount ? kProcs[nMode] : nullptr;
}
