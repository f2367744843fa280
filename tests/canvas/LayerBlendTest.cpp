/*
 * Pins the layer blend procedures to exact pixel values worked out by hand, so a change of
 * rounding shows as well as a change of formula. Modes are looked up by number through the
 * selectors, in a low form that takes destination, source and a last argument, and in a high form
 * that also takes a gamma table and is chosen by a quality. The tests share no state; those that
 * use a gamma table fill their own first.
 */
#include <gtest/gtest.h>

#include "canvas/CLayerBlend.h"
#include "canvas/CLayerBlendLow.h"

namespace {

// Each value must stay within 0 to 255, since a larger one would spill into the channel above it.
CPixel Grey(uint32_t v, uint32_t a = 255) { return CPixel(a << 24 | v << 16 | v << 8 | v); }

struct SChannelCase {
    int32_t nMode;
    // Destination, source and the expected result, each the grey level of an opaque pixel.
    uint32_t d, s, f;
};

// The per-channel modes over an opaque destination, where the transparency
// adjustment does nothing.
TEST(LayerBlend, ChannelTable)
{
    // Pairs sit on both sides of a mode's branch. Overlay branches on the destination: 2 x 100 x
    // 200 / 255 = 157, but 255 - 2 x 55 x 155 / 255 = 188; hard light gives the same two results
    // with the inputs swapped. Pin light of 200 is the larger of d and 2 x 200 - 255 = 145, and of
    // 100 the smaller of d and 200. Hard mix turns white once d + s reaches 255, hence 155 and 154
    // against 100.
    const SChannelCase aCases[] = {
        {CLayerBlend::kMultiply, 128, 128, 64},   {CLayerBlend::kMultiply, 255, 255, 255},
        {CLayerBlend::kScreen, 128, 128, 192},    {CLayerBlend::kOverlay, 100, 200, 157},
        {CLayerBlend::kOverlay, 200, 100, 188},   {CLayerBlend::kHardLight, 100, 200, 188},
        {CLayerBlend::kHardLight, 200, 100, 157}, {CLayerBlend::kPinLight, 100, 200, 145},
        {CLayerBlend::kPinLight, 160, 200, 160},  {CLayerBlend::kPinLight, 250, 100, 200},
        {CLayerBlend::kSoftLight, 128, 0, 64},    {CLayerBlend::kSoftLight, 128, 255, 192},
        {CLayerBlend::kDodge, 0, 255, 255},       {CLayerBlend::kDodge, 77, 255, 255},
        {CLayerBlend::kBurn, 255, 0, 0},          {CLayerBlend::kBurn, 77, 0, 0},
        {CLayerBlend::kDarken, 90, 30, 30},       {CLayerBlend::kLighten, 90, 30, 90},
        {CLayerBlend::kDifference, 30, 90, 60},   {CLayerBlend::kExclusion, 255, 255, 2},
        {CLayerBlend::kLinearBurn, 100, 100, 0},  {CLayerBlend::kLinearDodge, 200, 100, 255},
        {CLayerBlend::kLinearLight, 100, 200, 245}, {CLayerBlend::kHardMix, 155, 100, 255},
        {CLayerBlend::kHardMix, 154, 100, 0},     {CLayerBlend::kVividLight, 100, 0, 0},
        {CLayerBlend::kVividLight, 100, 255, 255}, {CLayerBlend::kScreen2, 128, 128, 192},
        {CLayerBlend::kMultiply2, 128, 128, 64},  {CLayerBlend::kLinearBurn2, 100, 100, 0},
    };
    for (const SChannelCase& c : aCases) {
        const CPixel f = CLayerBlend::SelectBlendProcLow(c.nMode)(Grey(c.d), Grey(c.s), 0);
        EXPECT_EQ(f.m_nValue, Grey(c.f).m_nValue) << "mode " << c.nMode << " d " << c.d << " s " << c.s;
    }
}

TEST(LayerBlend, TransparencyAdjustment)
{
    // The weight counts in 256ths, so alpha 1 has to reach 256, not 254, for the next check to
    // find no trace of the blended colour.
    EXPECT_EQ(CLayerBlend::TransparencyWeight(254), 2u);
    EXPECT_EQ(CLayerBlend::TransparencyWeight(1), 256u);
    // Over alpha 1 the colour goes all the way to the source's.
    const CPixel s(0xFF4080C0);
    EXPECT_EQ(CLayerBlend::SelectBlendProcLow(CLayerBlend::kMultiply)(CPixel(0x01203040), s, 0).m_nValue,
              s.m_nValue);
    // Half way over a destination of alpha 128: multiply 128 x 128 = 64, the
    // source 128, t = 128.
    EXPECT_EQ(CLayerBlend::SelectBlendProcLow(CLayerBlend::kMultiply)(Grey(128, 128), Grey(128), 0).m_nValue,
              Grey(96).m_nValue);
}

TEST(LayerBlend, AlphaZeroLeavesDestinationInEveryHighForm)
{
    CPixel::CGammaTable gt;
    gt.SetGamma(2.2);
    // The source has colour bits under its zero alpha, so a procedure that mixes them in changes
    // the result.
    const CPixel d(0xC0123456), s(0x00ABCDEF);
    // Quality 0 is left out because there normal returns the source itself and dissolve returns 0
    // for a dropped pixel.
    for (int32_t q = 1; q <= 2; ++q)
        for (int32_t m = 0; m < CLayerBlend::kModeCount; ++m)
            EXPECT_EQ(CLayerBlend::SelectBlendProc(m, q)(d, s, gt, 7).m_nValue, d.m_nValue) << m << " " << q;
}

TEST(LayerBlend, Dissolve)
{
    EXPECT_EQ(CLayerBlend::DissolveNoise(0), 51u);
    EXPECT_EQ(CLayerBlend::DissolveNoise(1), 220u);
    CPixel::CGammaTable gt;
    gt.SetGamma(1.0);
    const CPixel d(0xFF102030);
    const auto high2 = CLayerBlend::SelectBlendProc(CLayerBlend::kDissolve, 2);
    const auto high0 = CLayerBlend::SelectBlendProc(CLayerBlend::kDissolve, 0);
    // Position 0 has noise 51, so the source needs an alpha above 255 - 51 = 204. Alpha 205 passes
    // and is written fully opaque; 204 on the next line keeps the destination.
    EXPECT_EQ(high2(d, CPixel(0xCD405060), gt, 0).m_nValue, 0xFF405060u);
    EXPECT_EQ(high2(d, CPixel(0xCC405060), gt, 0).m_nValue, d.m_nValue);
    EXPECT_EQ(high0(d, CPixel(0xCC405060), gt, 0).m_nValue, 0u);
    EXPECT_EQ(high0(d, CPixel(0xFF405060), gt, 0).m_nValue, 0xFF405060u);
}

TEST(LayerBlend, SelectionAndPictovaOnlyModes)
{
    EXPECT_EQ(CLayerBlend::PictovaOnlyBlendMode(7), 25);
    EXPECT_EQ(CLayerBlend::PictovaOnlyBlendMode(8), 23);
    EXPECT_EQ(CLayerBlend::PictovaOnlyBlendMode(17), 24);
    EXPECT_EQ(CLayerBlend::PictovaOnlyBlendMode(18), 0);
    EXPECT_EQ(CLayerBlend::PictovaOnlyBlendMode(26), 26);
    EXPECT_EQ(CLayerBlend::PictovaOnlyBlendMode(27), 27);
    // A mode without a procedure of its own, a negative one and one past the end all fall back to
    // mode 0.
    EXPECT_EQ(CLayerBlend::SelectBlendProc(26, 2), CLayerBlend::SelectBlendProc(0, 2));
    EXPECT_EQ(CLayerBlend::SelectBlendProc(-3, 1), CLayerBlend::SelectBlendProc(0, 1));
    EXPECT_EQ(CLayerBlend::SelectBlendProc(28, 0), CLayerBlend::SelectBlendProc(0, 0));
    EXPECT_EQ(CLayerBlend::SelectBlendProcLow(26), &CLayerBlend::FinalCompositeNoneLow);
    EXPECT_EQ(CLayerBlend::SelectBlendProcLow(40), &CLayerBlend::FinalCompositeNoneLow);
    CLayerBlend blend;
    blend.SetBlendProc(7, 0);
    EXPECT_EQ(blend.m_pPixelBlendProc, &CLayerBlend::FinalCompositeNone);
    blend.SetBumpBlendProc(2);
    EXPECT_EQ(blend.m_pBumpBlendProc, &CLayerBlend::BumpBlendAdd);
    blend.SetBumpBlendProc(9);
    EXPECT_EQ(blend.m_pBumpBlendProc, &CLayerBlend::BumpBlendMax);
    // 3000000196 is beyond the int32_t range, so the signed table entry reads as 3000000196 -
    // 4294967296 = -1294967100.
    EXPECT_EQ(CLayerBlend::m_anBlendModeTranslationTable[26][1], int32_t(3000000196u));
}

TEST(LayerBlend, NormalAtQualityTwoIsSourceOver)
{
    CPixel::CGammaTable gt;
    gt.SetGamma(2.2);
    const CPixel d(0x80102030), s(0x7F405060);
    EXPECT_EQ(CLayerBlend::SelectBlendProc(0, 2)(d, s, gt, 0).m_nValue, CPixel::GammaAlphaBlend(d, s, gt).m_nValue);
    // Quality 0 replaces the destination outright, the source's partial alpha included.
    EXPECT_EQ(CLayerBlend::SelectBlendProc(0, 0)(d, s, gt, 0).m_nValue, s.m_nValue);
}

TEST(LayerBlend, WholeColourModes)
{
    // A grey source has no hue: the destination stays, with its own alpha.
    EXPECT_EQ(CLayerBlend::SelectBlendProcLow(CLayerBlend::kHue)(CPixel(0x80FF0000), Grey(100), 0).m_nValue,
              0x80FF0000u);
    // A grey destination takes its own lightness.
    EXPECT_EQ(CLayerBlend::SelectBlendProcLow(CLayerBlend::kHue)(Grey(100), CPixel(0xFFFF0000), 0).m_nValue,
              Grey(100).m_nValue);
    // Saturation from a grey source makes the destination grey at its luma.
    const CPixel f = CLayerBlend::SelectBlendProcLow(CLayerBlend::kSaturation)(CPixel(0xFFFF0000), Grey(100), 0);
    // Only the equality of the channels is checked, so the exact luma is left open.
    EXPECT_EQ(f.Red(), f.Green());
    EXPECT_EQ(f.Green(), f.Blue());
    // An opaque watercolour source keeps its colour.
    EXPECT_EQ(CLayerBlend::SelectBlendProcLow(CLayerBlend::kWaterColour)(Grey(200), CPixel(0xFF336699), 0).m_nValue,
              0xFF336699u);
}

TEST(LayerBlend, BumpProcedures)
{
    EXPECT_EQ(CLayerBlend::BumpBlendMax(10, 20, 0), 20);
    EXPECT_EQ(CLayerBlend::BumpBlendAdd(10, 20, 0), 30);
    // The third argument weighs the move towards the new height: 255 goes all the way, up or down,
    // and 0 stays.
    EXPECT_EQ(CLayerBlend::BumpBlendReplace(1000, 3000, 255), 3000);
    EXPECT_EQ(CLayerBlend::BumpBlendReplace(3000, 1000, 255), 1000);
    EXPECT_EQ(CLayerBlend::BumpBlendReplace(1000, 3000, 0), 1000);
}

}  // namespace
