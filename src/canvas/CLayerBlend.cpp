/*
 * Turns a blend mode number and a quality into the function that combines two pixels, so that the
 * choice is made once and not for each pixel. The low forms from LayerBlendLow are listed in mode
 * order, and at compile time they are joined to the final composites to give one table of high
 * forms per quality. The Set methods store pointers from these tables in the blender, while the
 * static Select methods hand them out without touching any state. The bump procedures do the same
 * for heights, with a weight in place of alpha.
 */
#include "canvas/CLayerBlend.h"

#include <algorithm>
#include <array>
#include <utility>

#include "canvas/CLayerBlendLow.h"

namespace {

using High = CLayerBlend::ColourBlendProc;
using Low = CLayerBlend::LowBlendProc;

constexpr int32_t kQualities = 3;

// Fits a final composite to the signature that carries a seed. A source with alpha 0 still reaches
// Final, so at quality 0 it replaces the destination, unlike in HighForm.
template <CLayerBlend::FinalCompositeProc Final>
CPixel FinalOnly(CPixel d, CPixel s, const CPixel::CGammaTable& gt, uint32_t)
{
    return Final(d, s, gt);
}

// A mode's colour laid over the destination by the quality's final
// composite; the source's alpha weighs it.
template <Low L, CLayerBlend::FinalCompositeProc Final>
CPixel HighForm(CPixel d, CPixel s, const CPixel::CGammaTable& gt, uint32_t nSeed)
{
    // The per-channel low forms return the source itself at alpha 0, and at quality 0 nothing
    // weighs it afterwards, so without this test a transparent source would wipe out the
    // destination.
    if (s.Alpha() == 0)
        return d;
    return Final(d, L(d, s, nSeed), gt);
}

// Without a final composite the pixels a dissolve leaves are cleared.
template <int Q>
CPixel HighDissolve(CPixel d, CPixel s, const CPixel::CGammaTable&, uint32_t nSeed)
{
    return LayerBlendLow::Dissolve(Q == 0 ? CPixel(0) : d, s, nSeed);
}

CPixel PlainBlend(CPixel d, CPixel s, uint32_t) { return CPixel::Blend(d, s); }

// Normal has no entry, so kDarken is entry 0 and a new mode must go in at its enum value minus
// one. The table has to stay constexpr because HighTable passes its entries as template arguments.
constexpr Low kLow[CLayerBlend::kModeCount - 1] = {
    &LayerBlendLow::Darken,     &LayerBlendLow::Lighten,     &LayerBlendLow::Hue,
    &LayerBlendLow::Saturation, &LayerBlendLow::Colour,      &LayerBlendLow::Luminosity,
    &LayerBlendLow::Multiply,   &LayerBlendLow::Screen,      &LayerBlendLow::Dissolve,
    &LayerBlendLow::Overlay,    &LayerBlendLow::HardLight,   &LayerBlendLow::SoftLight,
    &LayerBlendLow::Difference, &LayerBlendLow::Exclusion,   &LayerBlendLow::Dodge,
    &LayerBlendLow::Burn,       &LayerBlendLow::LinearBurn,  &LayerBlendLow::LinearDodge,
    &LayerBlendLow::VividLight, &LayerBlendLow::LinearLight, &LayerBlendLow::PinLight,
    &LayerBlendLow::HardMix,    &LayerBlendLow::Screen,      &LayerBlendLow::LinearBurn,
    &LayerBlendLow::Multiply,   &CLayerBlend::FinalCompositeNoneLow, &LayerBlendLow::WaterColour,
};

template <CLayerBlend::FinalCompositeProc Final, int Q, size_t... I>
constexpr auto HighTable(std::index_sequence<I...>)
{
    // Entry i serves mode i + 1; dissolve skips the final composite and the
    // pass-through entry is the final composite alone.
    return std::array<High, sizeof...(I)>{
        (I + 1 == CLayerBlend::kDissolve      ? &HighDissolve<Q>
         : I + 1 == CLayerBlend::kPassThrough ? &FinalOnly<Final>
                                              : &HighForm<kLow[I], Final>)...};
}

template <CLayerBlend::FinalCompositeProc Final, int Q>
constexpr auto kHigh = HighTable<Final, Q>(std::make_index_sequence<CLayerBlend::kModeCount - 1>());

// Same order as m_pPixelBlendLUT. SetBlendProc indexes both by one quality, so the two must change
// together.
constexpr High kFinal[kQualities] = {&FinalOnly<&CLayerBlend::FinalCompositeNone>,
                                     &FinalOnly<&CPixel::GammaBlend>, &FinalOnly<&CPixel::GammaAlphaBlend>};

// Out of range qualities go to the nearest end, -1 to 0 and 7 to 2, so the result can index the
// tables unchecked.
int32_t Quality(int32_t nQuality) { return std::clamp(nQuality, 0, kQualities - 1); }

}  // namespace

const CLayerBlend::FinalCompositeProc CLayerBlend::m_pPixelBlendLUT[3] = {&FinalCompositeNone, &CPixel::GammaBlend,
                                                                          &CPixel::GammaAlphaBlend};

// The ids exceed the signed range and wrap: 3000000169 is stored as -1294967127 and must be
// converted back to uint32_t. They rise with the mode except in the last two rows, where modes 26
// and 27 have theirs crossed, so an id cannot be computed from its mode.
const int32_t CLayerBlend::m_anBlendModeTranslationTable[kModeCount][2] = {
    {0, int32_t(3000000169u)},  {1, int32_t(3000000170u)},  {2, int32_t(3000000171u)},  {3, int32_t(3000000172u)},
    {4, int32_t(3000000173u)},  {5, int32_t(3000000174u)},  {6, int32_t(3000000175u)},  {7, int32_t(3000000176u)},
    {8, int32_t(3000000177u)},  {9, int32_t(3000000178u)},  {10, int32_t(3000000179u)}, {11, int32_t(3000000180u)},
    {12, int32_t(3000000181u)}, {13, int32_t(3000000182u)}, {14, int32_t(3000000183u)}, {15, int32_t(3000000184u)},
    {16, int32_t(3000000185u)}, {17, int32_t(3000000186u)}, {18, int32_t(3000000187u)}, {19, int32_t(3000000188u)},
    {20, int32_t(3000000189u)}, {21, int32_t(3000000190u)}, {22, int32_t(3000000191u)}, {23, int32_t(3000000192u)},
    {24, int32_t(3000000193u)}, {25, int32_t(3000000194u)}, {26, int32_t(3000000196u)}, {27, int32_t(3000000195u)},
};

const int32_t CLayerBlend::m_anBumpBlendModeTranslationTable[3][2] = {
    {kBumpMax, int32_t(3000000197u)}, {kBumpReplace, int32_t(3000000198u)}, {kBumpAdd, int32_t(3000000199u)}};

// Starts at quality 1 with normal mode. The low procedures start as PlainBlend, overriding the
// initialisers in the class, whereas setting mode 0 later installs FinalCompositeNoneLow, which
// returns the source alone.
CLayerBlend::CLayerBlend()
    : m_pColourBlendProc(kFinal[1]), m_pLayerBlendProcLow(&PlainBlend), m_pShadowBlendProcLow(&PlainBlend),
      m_pPixelBlendProc(&CPixel::GammaBlend)
{
}

void CLayerBlend::SetBlendProc(int32_t nMode, int32_t nQuality)
{
    m_pPixelBlendProc = m_pPixelBlendLUT[Quality(nQuality)];
    m_pColourBlendProc = SelectBlendProc(nMode, nQuality);
}

void CLayerBlend::SetLayerAndShadowBlendProc(int32_t nLayerMode, int32_t nShadowMode, int32_t nQuality)
{
    // Only the final composite and the two low procedures change here; Blend keeps the mode and
    // quality of the last SetBlendProc.
    m_pPixelBlendProc = m_pPixelBlendLUT[Quality(nQuality)];
    m_pLayerBlendProcLow = SelectBlendProcLow(nLayerMode);
    m_pShadowBlendProcLow = SelectBlendProcLow(nShadowMode);
}

void CLayerBlend::SetBumpBlendProc(int32_t nBumpMode) { m_pBumpBlendProc = SelectBumpBlendProc(nBumpMode); }

CLayerBlend::ColourBlendProc CLayerBlend::SelectBlendProc(int32_t nMode, int32_t nQuality)
{
    const int32_t q = Quality(nQuality);
    if (IsFinalCompositeOnly(nMode))
        return kFinal[q];
    // Modes 0 and below, 26, and 28 and above have already returned, so the index lies in 0..26
    // and cannot wrap.
    const size_t i = size_t(nMode - 1);
    // The quality is a template argument of the tables, so a run-time value has to be matched to
    // one of the three instances.
    switch (q) {
    case 0: return kHigh<&FinalCompositeNone, 0>[i];
    case 1: return kHigh<&CPixel::GammaBlend, 1>[i];
    default: return kHigh<&CPixel::GammaAlphaBlend, 2>[i];
    }
}

CLayerBlend::LowBlendProc CLayerBlend::SelectBlendProcLow(int32_t nMode)
{
    // Mode 26 needs no test of its own, since its kLow entry is the same function.
    return nMode <= kNormal || nMode >= kModeCount ? &FinalCompositeNoneLow : kLow[nMode - 1];
}

CLayerBlend::BumpBlendProc CLayerBlend::SelectBumpBlendProc(int32_t nBumpMode)
{
    switch (nBumpMode) {
    case kBumpReplace: return &BumpBlendReplace;
    case kBumpAdd: return &BumpBlendAdd;
    default: return &BumpBlendMax;
    }
}

int32_t CLayerBlend::PictovaOnlyBlendMode(int32_t nMode)
{
    switch (nMode) {
    case kMultiply: return kMultiply2;
    case kScreen: return kScreen2;
    case kLinearBurn: return kLinearBurn2;
    default: return nMode >= kScreen2 && nMode <= kWaterColour ? nMode : kNormal;
    }
}

CPixel CLayerBlend::FinalCompositeNone(CPixel, CPixel pxBlended, const CPixel::CGammaTable&) { return pxBlended; }

CPixel CLayerBlend::FinalCompositeNoneLow(CPixel, CPixel pxSource, uint32_t) { return pxSource; }

// Depends on the seed alone, so a pixel dissolves the same way each time it is composited with the
// same seed. The products wrap modulo 2^32, and the high half is folded into the low one before
// the low byte is taken.
uint32_t CLayerBlend::DissolveNoise(uint32_t nSeed)
{
    const uint32_t h = (nSeed * 0x28908BD5u + 0x41C618B1u) * (nSeed + 0x9E3779B9u);
    return (h ^ (h >> 16)) & 0xFF;
}

int32_t CLayerBlend::BumpBlendMax(int32_t nDest, int32_t nSource, int32_t) { return std::max(nDest, nSource); }

// The weight's scale reaches 257 at full weight; it is held at 256 so that
// an opaque source replaces the height exactly instead of overshooting it.
int32_t CLayerBlend::BumpBlendReplace(int32_t nDest, int32_t nSource, int32_t nWeight)
{
    // Maps 0..255 to 0..256 so that the division by 256 can be a shift; a weight of 128 becomes
    // 129. The 64-bit type keeps the products below from overflowing when the heights lie far
    // apart.
    const int64_t w = std::min<int64_t>((int64_t(std::clamp(nWeight, 0, 255)) * 0x40807F) >> 22, 256);
    // Each direction shifts a non-negative product, so rising and falling round alike: from 10 to
    // 20 at weight 128 the step is (129 * 10 + 127) >> 8 = 5, and from 20 to 10 it is also 5.
    if (nSource >= nDest)
        return nDest + int32_t((w * (int64_t(nSource) - nDest) + 127) >> 8);
    return nDest - int32_t((w * (int64_t(nDest) - nSource) + 127) >> 8);
}

int32_t CLayerBlend::BumpBlendAdd(int32_t nDest, int32_t nSource, int32_t) { return nDest + nSource; }
