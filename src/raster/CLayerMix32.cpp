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
    const float v = c * 255;
    return uint32_t(int32_t(v > 0 ? v + 0.5f : v - 0.5f));
}

} // namespace

CPixel CLayerMix::Over(CPixel T, CPixel B) { return Px(Composite(T.m_nValue, B.m_nValue)); }
CPixel CLayerMix::Under(CPixel T, CPixel B) { return Px(Composite(B.m_nValue, T.m_nValue)); }
CPixel CLayerMix::Into(CPixel T, CPixel B) { return Px(R::Into(T.m_nValue, B.m_nValue, Composite)); }
CPixel CLayerMix::Replace(CPixel T, CPixel) { return T; }
CPixel CLayerMix::Dissolve(CPixel T, CPixel B) { return Dissolve(T, B, m_rndRand); }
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
CPixel CLayerMix::Hue(CPixel T, CPixel B) { return Px(R::Hue(T.m_nValue, B.m_nValue, R::kMax)); }
CPixel CLayerMix::Saturation(CPixel T, CPixel B) { return Px(R::Saturation(T.m_nValue, B.m_nValue, R::kMax)); }

CPixel CLayerMix::Dodge(CPixel T, CPixel B)
{
    if (T.Alpha() == 0)
        return B;
    return Px(R::Stepped(T.m_nValue, B.m_nValue, R::kMax, [](I t, I b) {
        return t == 255 ? 255 : std::min<I>(255, b * 256 / (255 - t));
    }));
}

CPixel CLayerMix::Burn(CPixel T, CPixel B)
{
    if (T.Alpha() == 0)
        return B;
    return Px(R::Stepped(T.m_nValue, B.m_nValue, R::kMax, [](I t, I b) {
        return t == 0 ? 0 : std::max<I>(0, 255 - (255 - b) * 256 / t);
    }));
}

CPixel CLayerMix::Brightness(CPixel T, CPixel B)
{
    const I a = T.Alpha();
    if (a == 0)
        return B;
    const I e = R::Max(T.m_nValue) - R::Max(B.m_nValue);
    const I f = a == 255 ? e : (e * a) >> 8;
    return Px(R::Channels(T.m_nValue, B.m_nValue, R::kMax, [f](I, I b) { return R::Clamp(b + f); }));
}

namespace {

constexpr float kByte = 0.003921569f;

// The linear value of every channel value, as RGBtoXYZ finds it from the
// channel times kByte.
float LinearOf(uint32_t nChannel)
{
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

// The a and b of T's L*a*b*, and the L of B's.
struct CColourParts {
    float m_rA = 0;
    float m_rB = 0;
    float m_rL = 0;
};

void TopParts(CPixel T, CColourParts& parts)
{
    float L;
    CColourSpace::XYZtoLAB(XYZOf(T), L, parts.m_rA, parts.m_rB);
}

void BottomParts(CPixel B, CColourParts& parts) { parts.m_rL = CColourSpace::Lightness(XYZOf(B).y); }

// Colour once the parts are known: B's lightness with T's colour, stepped
// onto B by T's alpha.
CPixel ColourFrom(CPixel T, CPixel B, const CColourParts& parts)
{
    float r, g, b;
    CColourSpace::LABtoRGB(parts.m_rL, parts.m_rA, parts.m_rB, r, g, b);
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
    CColourParts parts;
    TopParts(T, parts);
    BottomParts(B, parts);
    return ColourFrom(T, B, parts);
}

// Neighbouring pixels often share a colour: the parts of the previous top
// and bottom are kept and reused while the colours stay.
void MixRow::ColourRow(CPixel* pDest, const CPixel* pTop, const CPixel* pBottom, int32_t n)
{
    CColourParts parts;
    uint32_t nTopColour = 0xFFFFFFFF, nBottomColour = 0xFFFFFFFF;
    for (int32_t i = 0; i < n; ++i) {
        const CPixel T = pTop[i], B = pBottom[i];
        if (T.Alpha() == 0) {
            pDest[i] = B;
            continue;
        }
        if ((T.m_nValue & 0xFFFFFF) != nTopColour) {
            nTopColour = T.m_nValue & 0xFFFFFF;
            TopParts(T, parts);
        }
        if ((B.m_nValue & 0xFFFFFF) != nBottomColour) {
            nBottomColour = B.m_nValue & 0xFFFFFF;
            BottomParts(B, parts);
        }
        pDest[i] = ColourFrom(T, B, parts);
    }
}

CLayerMix::MixProc CLayerMix::GetMixFunction(int nMode)
{
    static constexpr MixProc kProcs[eModeCount] = {
        Over, Under, Into, Replace, Dissolve, Multiply, MultiplyNorm, Screen, ScreenNorm, Lighten,
        Darken, Dodge, Burn, SoftLight, HardLight, Procedural, ProceduralInv, Extrapolate,
        ExtrapolateInv, Overlay, Difference, DifferenceInv, Similarity, SimilarityInv, Hue,
        Saturation, Brightness, Colour};
    return unsigned(nMode) < eModeCount ? kProcs[nMode] : nullptr;
}
