/*
 * Checks the layer blend modes in three families: 8-bit channels in a 32-bit word, 16-bit channels
 * in a 64-bit word, and a 16-bit alpha and grey value packed into 32 bits. Blend functions take
 * the top pixel first and the bottom second, and are tried on single pixels against worked numbers
 * and against each other. The Mix calls then run the same functions over navigators or images,
 * where the common rectangle, in-place use and argument checks matter. Dissolve also draws from a
 * random source that moves on with each call, so tests that expect exact results use a fresh
 * source or a new thread.
 */
#include "raster/CColourSpace.h"
#include "raster/CLayerMix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <thread>

namespace {

// Channels are not masked, so a value above 255 would spill into the field above it.
constexpr CPixel Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return CPixel((a << 24) | (r << 16) | (g << 8) | b);
}

// The same field order as Px with 16 bits each: blue lowest, alpha highest. Values must stay
// within 65535.
constexpr CPixel64 Px64(uint64_t a, uint64_t r, uint64_t g, uint64_t b)
{
    return CPixel64{(a << 48) | (r << 32) | (g << 16) | b};
}

// Alpha sits in the high half and the grey value in the low half of one 32-bit word.
constexpr unsigned Mono(unsigned a, unsigned v) { return (a << 16) | v; }

// An 8-bit pixel at 16 bits per channel (v -> v * 257).
CPixel64 Widen(CPixel p)
{
    // Multiplying by 257 repeats the byte, so 255 becomes 65535 and 0x80 becomes 0x8080; the high
    // byte is the original value again.
    return Px64(p.Alpha() * 257, p.Red() * 257, p.Green() * 257, p.Blue() * 257);
}

// The pixel pairs every mode of the table is tried on: opaque, half, zero
// and partial top alphas over opaque, partial and transparent bottoms.
const CPixel kTops[] = {Px(255, 200, 100, 30), Px(128, 200, 100, 30), Px(0, 200, 100, 30),
                        Px(255, 10, 250, 128),  Px(77, 10, 250, 128),  Px(200, 255, 255, 0),
                        Px(255, 0, 0, 0),       Px(191, 255, 128, 64)};
// Matched with the tops by index, not crossed with them: pair i is top i over bottom i, and the
// expected words follow that order.
const CPixel kBottoms[] = {Px(255, 60, 150, 240), Px(255, 60, 150, 240), Px(200, 60, 150, 240),
                           Px(0, 90, 20, 200),    Px(0, 90, 20, 200),    Px(100, 0, 128, 255),
                           Px(255, 255, 255, 255), Px(255, 128, 128, 128)};
constexpr int kPairs = 8;

// One row of the table: a mode and its result word for each of the pairs, in order.
struct ModeCase {
    int nMode;
    uint32_t aExpected[kPairs];
};

// Worked from the per-channel formulas of each mode (Dissolve and Colour
// are tested on their own).
const ModeCase kModeTable[] = {
    {CLayerMix::eOver, {0xFFC8641E, 0xFF837D86, 0xC83C96F0, 0xFF0AFA80, 0x4D0AFA80, 0xDEE6F218, 0xFF000000, 0xFFDF8050}},
    {CLayerMix::eUnder, {0xFF3C96F0, 0xFF3C96F0, 0xC83C96F0, 0xFF0AFA80, 0x4D0AFA80, 0xDE8CC573, 0xFFFFFFFF, 0xFF808080}},
    {CLayerMix::eInto, {0xFFC8641E, 0xFF837D86, 0xC83C96F0, 0x005A14C8, 0x005A14C8, 0x9488C477, 0xFF000000, 0xFFDF8050}},
    {CLayerMix::eReplace, {0xFFC8641E, 0x80C8641E, 0x00C8641E, 0xFF0AFA80, 0x4D0AFA80, 0xC8FFFF00, 0xFF000000, 0xBFFF8040}},
    {CLayerMix::eMultiply, {0xFF2E3A1C, 0xFF356886, 0xC83C96F0, 0x00031364, 0x003F13A9, 0x64007F37, 0xFF000000, 0xFF7F5038}},
    {CLayerMix::eMultiplyNorm, {0xFF5D7538, 0xFF4C8594, 0xC83C96F0, 0x000727C8, 0x004119C8, 0x6400E337, 0xFF000000, 0xFFDE8050}},
    {CLayerMix::eScreen, {0xFFD6C0F2, 0xFF89ABF1, 0xC83C96F0, 0x0062FBE4, 0x005C59D0, 0x64C7E3FF, 0xFFFFFFFF, 0xFFDEAF98}},
    {CLayerMix::eScreenNorm, {0xFFAC81E6, 0xFF748BEB, 0xC83C96F0, 0x0000F5C9, 0x002D57C8, 0x64C8E4FF, 0xFFFFFFFF, 0xFFDF8152}},
    {CLayerMix::eLighten, {0xFFC896F0, 0xFF8296F0, 0xC83C96F0, 0x005AFAC8, 0x005A59C8, 0x64C7E3FF, 0xFFFFFFFF, 0xFFDE8080}},
    {CLayerMix::eDarken, {0xFF3C641E, 0xFF3C7D87, 0xC83C96F0, 0x000A1480, 0x004114B2, 0x64008037, 0xFF000000, 0xFF808050}},
    {CLayerMix::eDodge, {0xFFFFF7FF, 0xFF9DC6F7, 0xC83C96F0, 0xFF5EFFFF, 0xFF5B5AD8, 0xFFC7E3FF, 0xFFFFFFFF, 0xFFDEDEA0}},
    {CLayerMix::eBurn, {0xFF06007F, 0xFF214BB7, 0xC83C96F0, 0xFF000F91, 0xFF3E12B7, 0xFF008037, 0xFF000000, 0xFF802120}},
    {CLayerMix::eSoftLight, {0xFF5689E5, 0xFF4A90EB, 0xC83D96F0, 0x002427C8, 0x004A1AC8, 0x6400B2FF, 0xFFFFFFFF, 0xFFB08068}},
    {CLayerMix::eHardLight, {0xFFAA763A, 0xFF738695, 0xC83C96F0, 0x0007F4C8, 0x004157C8, 0x64C6E338, 0xFF010101, 0xFFDE8050}},
    {CLayerMix::eProcedural, {0xFF5D80E5, 0xFF4C8BEA, 0xC83C96F0, 0x000727C9, 0x004119C8, 0x6400E3FF, 0xFFFFFFFF, 0xFFDE8051}},
    {CLayerMix::eProceduralInv, {0xFFAC7538, 0xFF748594, 0xC83C96F0, 0x0007F6C9, 0x004157C8, 0x64C7E337, 0xFF000000, 0xFFDE8050}},
    {CLayerMix::eExtrapolate, {0xFF00C8FF, 0xFF00AFFF, 0xC83C96F0, 0x00AA00FF, 0x007200DE, 0x64001DFF, 0xFFFFFFFF, 0xFF2280B0}},
    {CLayerMix::eExtrapolateInv, {0xFFFF3200, 0xFFC8641E, 0xC83C96F0, 0x0000FF38, 0x00299E9C, 0x64FFFF00, 0xFF000000, 0xFFFF8020}},
    {CLayerMix::eOverlay, {0xFF5E80E5, 0xFF4D8BEA, 0xC83C96F0, 0x000727C8, 0x004119C8, 0x6400E3FF, 0xFFFFFFFF, 0xFFDE8050}},
    {CLayerMix::eDifference, {0xFF8C32D2, 0xFF6464E1, 0xC83C96F0, 0x0050E648, 0x005653A1, 0x64C77FFF, 0xFFFFFFFF, 0xFF7F2050}},
    {CLayerMix::eDifferenceInv, {0xFF73CD2D, 0xFF57B18E, 0xC83C96F0, 0x00AF19B7, 0x007315C2, 0x64008037, 0xFF000000, 0xFF80DEAF}},
    {CLayerMix::eSimilarity, {0xFF05050F, 0xFF204D7F, 0xC83C96F0, 0x009B0F49, 0x006D12A1, 0x64008037, 0xFF000000, 0xFF80214F}},
    {CLayerMix::eSimilarityInv, {0xFFFAFAF0, 0xFF9BC8F0, 0xC83C96F0, 0x0064F0B6, 0x005D56C2, 0x64C77FFF, 0xFFFFFFFF, 0xFF7FDEAF}},
    {CLayerMix::eHue, {0xFFF0873C, 0xFF968E96, 0xC83C96F0, 0xFF14C86D, 0xFF444AAC, 0xFFC7E337, 0xFFFFFFFF, 0xFF808080}},
    // Pairs 4 and 5: a top more colourful than the bottom stops B's
    // smallest channel at 0 instead of spilling into the next field.
    {CLayerMix::eSaturation, {0xFF469BF0, 0xFF4198F0, 0xC83C96F0, 0xFF3600C8, 0xFF4F0DC8, 0xFF0080FF, 0xFFFFFFFF, 0xFF808080}},
    {CLayerMix::eBrightness, {0xFF146EC8, 0xFF2882DC, 0xC83C96F0, 0xFF8C46FA, 0xFF6923D7, 0xFF0080FF, 0xFF000000, 0xFFDEDEDE}},
};

::testing::AssertionResult SameWord(uint64_t nExpected, uint64_t nActual)
{
    // Takes 64-bit words so that pixels of both sizes fit, and prints them in hex so that the
    // wrong channel can be read off.
    if (nExpected == nActual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "expected 0x" << nExpected << " got 0x" << nActual;
}

// Three images of different sizes: the common area is 2 x 3.
struct Images {
    CImage dest{3, 3}, top{3, 3}, bottom{2, 4};
};

} // namespace

TEST(LayerMix, ModeTableOnPixelPairs)
{
    // The two missing rows are Dissolve and Colour. A mode added to the enumeration breaks this
    // count until it gets a row here.
    ASSERT_EQ(std::size(kModeTable), size_t(CLayerMix::eModeCount - 2));
    for (const ModeCase& c : kModeTable) {
        const CLayerMix::MixProc fn = CLayerMix::GetMixFunction(c.nMode);
        // Stops the test before a null function could be called in the loop below.
        ASSERT_NE(fn, nullptr) << c.nMode;
        for (int i = 0; i < kPairs; ++i)
            EXPECT_TRUE(SameWord(c.aExpected[i], fn(kTops[i], kBottoms[i]).m_nValue)) << "mode " << c.nMode << " pair " << i;
    }
}

TEST(LayerMix, HandWorkedValues)
{
    const CPixel grey = Px(255, 128, 128, 128);
    // 128 * 128 / 256 = 64, and an opaque top applies it in full.
    EXPECT_EQ(CLayerMix::Multiply(grey, grey), Px(255, 64, 64, 64));
    // 128 + (64 - 128) * 128 / 256 = 96.
    EXPECT_EQ(CLayerMix::Multiply(Px(128, 128, 128, 128), grey), Px(255, 96, 96, 96));
    // White screens every channel to 255, while the result keeps the bottom's alpha of 77.
    EXPECT_EQ(CLayerMix::Screen(Px(255, 255, 255, 255), Px(77, 3, 90, 200)), Px(77, 255, 255, 255));
    // Even a transparent top moves SoftLight by one step.
    EXPECT_EQ(CLayerMix::SoftLight(Px(0, 255, 255, 255), grey), Px(255, 129, 129, 129));
    // ScreenNorm weighs an opaque top 127/128: white over black stays short of 255.
    EXPECT_EQ(CLayerMix::ScreenNorm(Px(255, 255, 255, 255), Px(255, 0, 0, 0)), Px(255, 254, 254, 254));
    // The extrapolations stop at 0 and 255.
    EXPECT_EQ(CLayerMix::Extrapolate(Px(255, 255, 0, 128), Px(255, 100, 200, 128)), Px(255, 0, 255, 128));
    // An opaque top gives twice the top less the bottom: 2 * 255 - 100 = 410 stops at 255, 2 * 0 -
    // 200 stops at 0, and 2 * 128 - 128 stays 128.
    EXPECT_EQ(CLayerMix::ExtrapolateInv(Px(255, 255, 0, 128), Px(255, 100, 200, 128)), Px(255, 255, 0, 128));
    // A grey top has no hue, a grey bottom no colourfulness to change.
    const CPixel b = Px(30, 10, 200, 90);
    EXPECT_EQ(CLayerMix::Hue(Px(255, 70, 70, 70), b), b);
    EXPECT_EQ(CLayerMix::Saturation(Px(255, 255, 0, 0), Px(30, 70, 70, 70)), Px(30, 70, 70, 70));
}

TEST(LayerMix, OpaqueModesOverTransparentBottom)
{
    // These five modes make the result opaque as soon as the top has some alpha, even over a fully
    // transparent bottom. With a top alpha of 0 they must hand back the bottom unchanged, its zero
    // alpha included.
    const CPixel top = Px(40, 200, 100, 30);
    const CPixel bottom = Px(0, 90, 20, 200);
    for (auto fn : {CLayerMix::Dodge, CLayerMix::Burn, CLayerMix::Hue, CLayerMix::Saturation, CLayerMix::Brightness}) {
        EXPECT_EQ(fn(top, bottom).Alpha(), 255u);
        EXPECT_EQ(fn(Px(0, 200, 100, 30), bottom), bottom);
    }
}

TEST(LayerMix, ColourTakesTopColourAtBottomLightness)
{
    const CPixel bottom = Px(255, 60, 90, 200);
    // With a top alpha of 0 the bottom comes back exactly, with no rounding from a trip through
    // the colour space.
    EXPECT_EQ(CLayerMix::Colour(Px(0, 255, 0, 0), bottom), bottom);
    // A grey top takes the colour out and keeps the lightness: a grey bottom stays.
    EXPECT_EQ(CLayerMix::Colour(Px(255, 200, 200, 200), Px(9, 60, 60, 60)), Px(255, 60, 60, 60));
    // Partial alpha where the mix gives B's own colour returns B, alpha kept.
    EXPECT_EQ(CLayerMix::Colour(Px(128, 200, 200, 200), Px(100, 60, 60, 60)), Px(100, 60, 60, 60));

    // Red at the lightness of a mid grey: L* of the result is the grey's.
    const CPixel grey = Px(255, 128, 128, 128);
    const CPixel px = CLayerMix::Colour(Px(255, 255, 0, 0), grey);
    EXPECT_EQ(px.Alpha(), 255u);
    EXPECT_GT(px.Red(), px.Green());
    float L1, a1, b1, L2, a2, b2;
    CColourSpace::RGBtoLAB(px.Red() / 255.0f, px.Green() / 255.0f, px.Blue() / 255.0f, L1, a1, b1);
    // The reference grey is 0.5, close to but not equal to 128 / 255 = 0.502, so the lightness is
    // compared within a tolerance.
    CColourSpace::RGBtoLAB(0.5f, 0.5f, 0.5f, L2, a2, b2);
    EXPECT_NEAR(L1, L2, 0.01f);

    // Half alpha moves each channel from B toward that colour by 129/256, rounding.
    const CPixel half = CLayerMix::Colour(Px(128, 255, 0, 0), Px(77, 128, 128, 128));
    // A partial top keeps the bottom's alpha, here 77, whereas the opaque top above gave 255.
    EXPECT_EQ(half.Alpha(), 77u);
    // The opaque result px is the colour being approached, since both bottoms have the same grey.
    // The weight is the top's alpha plus one: 128 + 1 = 129.
    EXPECT_EQ(half.Red(), CPixel::Step(128, px.Red(), 129));
    EXPECT_EQ(half.Green(), CPixel::Step(128, px.Green(), 129));
}

TEST(LayerMix, DissolveRandomSource)
{
    // The first step from (0, 0): z = 214013, w = 0x9E3779B9, low byte 68.
    CLayerMix::CMixRandom rnd;
    EXPECT_EQ(rnd.Next() & 0xFF, 68u);
    EXPECT_EQ(rnd.z, 214013u);
    EXPECT_EQ(rnd.w, 0x9E3779B9u);

    // Both sources are fresh, so each draws 68. A top alpha of 67 is below the draw and leaves the
    // bottom; 68 reaches it and brings in the top's colour under the bottom's alpha of 90.
    const CPixel bottom = Px(90, 1, 2, 3);
    CLayerMix::CMixRandom r1, r2;
    EXPECT_EQ(CLayerMix::Dissolve(Px(67, 200, 100, 30), bottom, r1), bottom);
    EXPECT_EQ(CLayerMix::Dissolve(Px(68, 200, 100, 30), bottom, r2), Px(90, 200, 100, 30));

    // Each thread starts its own source at (0, 0), so a new thread's first
    // dissolve uses 68 whatever other threads did.
    CLayerMix::Dissolve(Px(1, 0, 0, 0), bottom);
    // Written by the other thread and read only after join, which makes the write visible here.
    CPixel pxThread;
    std::thread([&] { pxThread = CLayerMix::Dissolve(Px(68, 200, 100, 30), bottom); }).join();
    EXPECT_EQ(pxThread, Px(90, 200, 100, 30));
    // The 16-bit families take 16 bits: 214013 ^ 0x9E3779B9 = 0x9E343A44.
    CLayerMix::CMixRandom r3, r4;
    // The low 16 bits of that draw are 0x3A44. An alpha one below it keeps the bottom word; an
    // equal alpha takes the top's value 5 and leaves the bottom's alpha 7.
    EXPECT_EQ(CLayerMix::DissolveMono(Mono(0x3A43, 5), Mono(7, 9), r3), Mono(7, 9));
    EXPECT_EQ(CLayerMix::DissolveMono(Mono(0x3A44, 5), Mono(7, 9), r4), Mono(7, 5));
}

TEST(LayerMix, DissolveOverNavigatorsIsReproducible)
{
    // The two runs must match although the thread's own source is stepped between them, so a Mix
    // over images may not depend on what was dissolved before it.
    CImage top(16, 16), bottom(16, 16), out1(16, 16), out2(16, 16);
    CImNav(&top).Fill(Px(128, 255, 255, 255));
    CImNav(&bottom).Fill(Px(255, 0, 0, 0));
    ASSERT_EQ(CLayerMix::Mix(&out1, &top, &bottom, CLayerMix::eDissolve), 0);
    CLayerMix::Dissolve(Px(1, 0, 0, 0), Px(1, 0, 0, 0));  // steps the thread's source
    ASSERT_EQ(CLayerMix::Mix(&out2, &top, &bottom, CLayerMix::eDissolve), 0);
    CImNav n1(&out1), n2(&out2);
    int nWhite = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(n1.Row(y)[x], n2.Row(y)[x]);
            nWhite += n1.Row(y)[x] == Px(255, 255, 255, 255);
        }
    // A top alpha of 128 should let about half of the 256 pixels through. The bounds of a quarter
    // and three quarters are loose, there to catch a source that is stuck or heavily one-sided.
    EXPECT_GT(nWhite, 64);
    EXPECT_LT(nWhite, 192);
}

TEST(LayerMix, ProcedureTablesAndUnknownModes)
{
    // Literal numbers tie each mode number to its slot in the procedure tables, so reordering the
    // modes or a table shows up here.
    EXPECT_EQ(CLayerMix::GetMixFunction(0), &CLayerMix::Over);
    EXPECT_EQ(CLayerMix::GetMixFunction(13), &CLayerMix::SoftLight);
    EXPECT_EQ(CLayerMix::GetMixFunction(27), &CLayerMix::Colour);
    EXPECT_EQ(CLayerMix::GetMixFunction64(26), &CLayerMix::Brightness64);
    EXPECT_EQ(CLayerMix::GetMixFunctionMono(11), &CLayerMix::DodgeMono);
    // 28 is one past the last mode, 27; negative and far larger numbers must give null too, not
    // read outside a table.
    for (int nMode : {28, -1, 1000}) {
        EXPECT_EQ(CLayerMix::GetMixFunction(nMode), nullptr);
        EXPECT_EQ(CLayerMix::GetMixFunction64(nMode), nullptr);
        EXPECT_EQ(CLayerMix::GetMixFunctionMono(nMode), nullptr);
    }

    // The images and navigators are usable, so the mode number is the only thing that can cause
    // the error. Each form of Mix has to reject it before calling a null function.
    CImage im(2, 2);
    CImage64 im64(2, 2);
    CImNav nav(&im);
    CImNav64 nav64(&im64);
    for (int nMode : {28, -1}) {
        EXPECT_EQ(CLayerMix::Mix(&nav, &nav, &nav, nMode), kErrBadParam);
        EXPECT_EQ(CLayerMix::Mix(&nav, &nav, CPixel(0), nMode), kErrBadParam);
        EXPECT_EQ(CLayerMix::Mix(&im, &im, &im, nMode), kErrBadParam);
        EXPECT_EQ(CLayerMix::Mix64(&nav64, CPixel64{}, &nav64, nMode), kErrBadParam);
        EXPECT_EQ(CLayerMix::Mix64(&im64, &im64, &im64, nMode), kErrBadParam);
        EXPECT_EQ(CLayerMix::MixMono(&nav, &nav, 0u, nMode), kErrBadParam);
    }
}

TEST(LayerMix, MixArgumentChecks)
{
    // The second navigator is a real object over an image with no surface, so it has no pixels to
    // read. It must be refused just like a null pointer.
    CImage im(2, 2), empty;
    CImNav nav(&im), unlocked(&empty);
    EXPECT_EQ(CLayerMix::Mix(&nav, &nav, nullptr, 0), kErrBadParam);
    EXPECT_EQ(CLayerMix::Mix(&nav, &unlocked, &nav, 0), kErrBadParam);
    EXPECT_EQ(CLayerMix::Mix(nullptr, CPixel(0), &nav, 0), kErrBadParam);
    EXPECT_EQ(CLayerMix::Mix(&im, nullptr, &im, 0), kErrBadParam);
    EXPECT_EQ(CLayerMix::Mix(&im, &empty, &im, 0), kErrBadParam);
    EXPECT_EQ(CLayerMix::MixMono(&im, &im, nullptr, 0), kErrBadParam);
    CImage64 im64(2, 2);
    EXPECT_EQ(CLayerMix::Mix64(&im64, nullptr, &im64, 0), kErrBadParam);
    EXPECT_EQ(CLayerMix::Mix64(nullptr, CPixel64{}, nullptr, 0), kErrBadParam);
}

TEST(LayerMix, MixWalksTheCommonRectangleInPlace)
{
    // Destination 3 x 3, top 3 x 3, bottom 2 x 4: only the 2 x 3 corner changes.
    Images im;
    CImNav dest(&im.dest), top(&im.top), bottom(&im.bottom);
    dest.Fill(Px(1, 1, 1, 1));
    top.Fill(Px(128, 255, 0, 0));
    bottom.Fill(Px(255, 0, 0, 255));
    ASSERT_EQ(CLayerMix::Mix(&dest, &top, &bottom, CLayerMix::eOver), 0);
    // The expected pixel comes from the single-pixel function, so this test is about which pixels
    // are visited, not about the Over formula.
    const CPixel over = CLayerMix::Over(Px(128, 255, 0, 0), Px(255, 0, 0, 255));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dest.Row(y)[x], x < 2 ? over : Px(1, 1, 1, 1)) << x << "," << y;

    // In place: the bottom is the destination.
    ASSERT_EQ(CLayerMix::Mix(&bottom, &top, &bottom, CLayerMix::eOver), 0);
    EXPECT_EQ(bottom.Row(3)[1], Px(255, 0, 0, 255));  // outside the top's 3 rows
    // The bottom has been both read and written, and the last row shared with the top still holds
    // a single blend of the original colours.
    EXPECT_EQ(bottom.Row(2)[1], over);

    // The constant forms: the colour stands in for the missing navigator.
    ASSERT_EQ(CLayerMix::Mix(&dest, &top, Px(255, 0, 0, 255), CLayerMix::eMultiply), 0);
    // With a colour in place of the bottom, the common area is the full 3 x 3, so this corner
    // pixel changes although the first Mix left it alone.
    EXPECT_EQ(dest.Row(2)[2], CLayerMix::Multiply(Px(128, 255, 0, 0), Px(255, 0, 0, 255)));
    ASSERT_EQ(CLayerMix::Mix(&dest, Px(255, 9, 8, 7), &top, CLayerMix::eReplace), 0);
    // Here the colour stands for the top, and Replace returns the top whatever lies below.
    EXPECT_EQ(dest.Row(1)[2], Px(255, 9, 8, 7));
}

// --- 16-bit channels --------------------------------------------------------

TEST(LayerMix64, AlphaBlend)
{
    // Half-covering red over half-covering blue. The alpha comes to about three quarters, 0xBFFF =
    // 49151; red's share is 32768 / 49151, about two thirds (0xAAAB), and blue keeps the remaining
    // third (0x5554).
    CPixel64 d = Px64(32768, 0, 0, 65535);
    d.AlphaBlend(Px64(32768, 65535, 0, 0));
    EXPECT_TRUE(SameWord(0xBFFFAAAB00005554ull, d.m_nValue));
    // Over an opaque pixel the alpha stays full and each channel moves half way to the new colour:
    // blue goes from 1000 to 0x01F4 = 500.
    d = Px64(65535, 0, 65535, 1000);
    d.AlphaBlend(Px64(32768, 65535, 0, 0));
    EXPECT_TRUE(SameWord(0xFFFF8000800001F4ull, d.m_nValue));
    // A source with alpha 0 must leave the destination word untouched, even at a low alpha where
    // rounding would show.
    const CPixel64 keep = Px64(300, 1, 2, 3);
    d = keep;
    d.AlphaBlend(Px64(0, 9, 9, 9));
    EXPECT_EQ(d.m_nValue, keep.m_nValue);
    // An opaque source replaces the whole word.
    d.AlphaBlend(Px64(65535, 9, 9, 9));
    EXPECT_EQ(d.m_nValue, Px64(65535, 9, 9, 9).m_nValue);
    // Nothing of a transparent destination's hidden colour may leak in: the result is the source
    // as it is, with its alpha of 7.
    d = Px64(0, 5, 5, 5);
    d.AlphaBlend(Px64(7, 9, 9, 9));
    EXPECT_EQ(d.m_nValue, Px64(7, 9, 9, 9).m_nValue);
}

TEST(LayerMix64, OwnRulesWorked)
{
    const CPixel64 top = Px64(32768, 65535, 0, 32768);
    const CPixel64 clear = Px64(0, 0, 32768, 65535);
    EXPECT_TRUE(SameWord(0x000080008000FFFFull, CLayerMix::Dodge64(top, clear).m_nValue));
    EXPECT_TRUE(SameWord(0x000000004000BFFFull, CLayerMix::Burn64(top, clear).m_nValue));
    // Brightness compares the largest channels: 40000 - 30000 = 10000. The top's alpha is a
    // quarter, so 2500 is added to every channel, giving 32500, 32500 and 7500.
    const CPixel64 t2 = Px64(16384, 40000, 20000, 10000);
    const CPixel64 b2 = Px64(0, 30000, 30000, 5000);
    EXPECT_TRUE(SameWord(0x00007EF47EF41D4Cull, CLayerMix::Brightness64(t2, b2).m_nValue));
    // Colour shifts the top by -10000 to match the bottom's largest channel, giving 30000, 10000
    // and 0, which is the opaque result on the next line. A quarter of the way there from the
    // bottom is 30000, 25000 and 3750.
    EXPECT_TRUE(SameWord(0x0000753061A80EA6ull, CLayerMix::Colour64(t2, b2).m_nValue));
    EXPECT_TRUE(SameWord(0x0000753027100000ull, CLayerMix::Colour64(Px64(65535, 40000, 20000, 10000), b2).m_nValue));
    // The 16-bit twins of the 8-bit alpha-255 modes keep a transparent bottom.
    for (auto fn : {CLayerMix::Hue64, CLayerMix::Saturation64, CLayerMix::Brightness64, CLayerMix::Dodge64,
                    CLayerMix::Burn64, CLayerMix::Colour64})
        EXPECT_EQ(fn(Px64(40000, 60000, 2000, 9000), Px64(0, 100, 30000, 20000)).Alpha(), 0u);
    // A black opaque top pulls every channel to 0.
    for (uint64_t b : {0ull, 1ull, 32768ull, 65535ull})
        EXPECT_EQ(CLayerMix::ExtrapolateInv64(Px64(65535, 0, 0, 0), Px64(65535, b, b, b)).m_nValue, 0xFFFF000000000000ull);
    // SoftLight at 2^31: s = 16384, k = (32768 - 49152) * 32769 + 1.
    EXPECT_EQ(CLayerMix::SoftLight64(Px64(32768, 49152, 49152, 49152), Px64(1, 16384, 16384, 16384)).Channel(0), 19457u);
    // Into: the top's alpha is bits 48..63 of (T >> 16) * (Ba + 1): 18311,
    // one more than 40000 * 30001 / 65536 thanks to the red and green bits;
    // then laid over B.
    const CPixel64 into = CLayerMix::Into64(Px64(40000, 65535, 65535, 0), Px64(30000, 0, 0, 0));
    // The alpha is 18311 + 30000 * (65535 - 18311) / 65535, rounded to 39929. Red and green are
    // the top's share of it, 65535 * 18311 / 39929, rounded to 30054.
    EXPECT_EQ(into.m_nValue, Px64(39929, 30054, 30054, 0).m_nValue);
    // Between two opaque pixels the scaling loses nothing, so the top comes through exactly.
    EXPECT_EQ(CLayerMix::Into64(Px64(65535, 1, 2, 3), Px64(65535, 0, 0, 0)).m_nValue, Px64(65535, 1, 2, 3).m_nValue);
}

// The 16-bit families compute the 8-bit formulas with 16-bit numbers: on
// widened 8-bit inputs their high bytes stay within 4 of the 8-bit result
// (the 16-bit scale puts 128 at 32768/65535 of full, not 128/255),
// and the exact modes agree exactly at full alpha. No value spills into a
// neighbouring field of the word.
TEST(LayerMix64, AgreesWithEightBitFamily)
{
    // Hue, Saturation, Brightness, Colour, Dodge and Burn are left out because their 16-bit forms
    // treat alpha differently from the 8-bit ones. Over, Under, Into and Dissolve have tests of
    // their own.
    const int aBaseModes[] = {CLayerMix::eReplace,    CLayerMix::eMultiply,      CLayerMix::eMultiplyNorm,
                              CLayerMix::eScreen,     CLayerMix::eScreenNorm,    CLayerMix::eLighten,
                              CLayerMix::eDarken,     CLayerMix::eSoftLight,     CLayerMix::eHardLight,
                              CLayerMix::eProcedural, CLayerMix::eProceduralInv, CLayerMix::eExtrapolate,
                              CLayerMix::eExtrapolateInv, CLayerMix::eOverlay,   CLayerMix::eDifference,
                              CLayerMix::eDifferenceInv,  CLayerMix::eSimilarity, CLayerMix::eSimilarityInv};
    // A fixed seed makes every run try the same pixels, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int n = 0; n < 2000; ++n) {
        CPixel t{uint32_t(rng())};
        // The bottom is always opaque. Every fourth top is made opaque as well, since a random
        // alpha would be 255 only once in 256 pixels.
        const CPixel b{uint32_t(rng()) | 0xFF000000u};
        if (n % 4 == 0)
            t = CPixel(t.m_nValue | 0xFF000000u);
        for (int nMode : aBaseModes) {
            const CPixel p8 = CLayerMix::GetMixFunction(nMode)(t, b);
            const CPixel64 p16 = CLayerMix::GetMixFunction64(nMode)(Widen(t), Widen(b));
            for (int k = 0; k < 4; ++k) {
                const int v8 = int((p8.m_nValue >> (8 * k)) & 0xFF);
                // Channel takes a bit position, not an index: 0 is blue and 48 is alpha. The shift
                // by 8 keeps the high byte, which is on the same scale as the 8-bit value.
                const int v16 = int(p16.Channel(16 * k) >> 8);
                ASSERT_LE(std::abs(v8 - v16), 4) << "mode " << nMode << " channel " << k;
            }
            // One grey channel: mono is the 64-bit rule exactly, except for
            // the two modes with mono formulas of their own.
            if (nMode == CLayerMix::eSoftLight || nMode == CLayerMix::eExtrapolateInv)
                continue;
            // The mono words borrow the blue channel as their grey value and keep the alphas, so
            // their results can be checked directly against the blue and alpha of p16.
            const unsigned nTop = Mono(unsigned(Widen(t).Alpha()), unsigned(Widen(t).Channel(0)));
            const unsigned nBottom = Mono(unsigned(Widen(b).Alpha()), unsigned(Widen(b).Channel(0)));
            const unsigned nMono = CLayerMix::GetMixFunctionMono(nMode)(nTop, nBottom);
            ASSERT_EQ(nMono & 0xFFFF, p16.Channel(0)) << "mode " << nMode;
            ASSERT_EQ(nMono >> 16, p16.Alpha()) << "mode " << nMode;
        }
    }
    // For opaque pixels these modes only pick, subtract or invert channels, so widening before or
    // after the blend gives the same word. Red in Difference is (200 - 10) * 257 either way.
    const CPixel t = Px(255, 200, 30, 90), b = Px(255, 10, 120, 250);
    for (int nMode : {CLayerMix::eLighten, CLayerMix::eDarken, CLayerMix::eDifference, CLayerMix::eSimilarityInv})
        EXPECT_EQ(CLayerMix::GetMixFunction64(nMode)(Widen(t), Widen(b)).m_nValue,
                  Widen(CLayerMix::GetMixFunction(nMode)(t, b)).m_nValue);
}

TEST(LayerMixMono, Composite)
{
    // The three shortcuts first: an opaque top wins, a top with alpha 0 leaves the bottom, and a
    // bottom with alpha 0 gives the top with its own alpha.
    EXPECT_EQ(CLayerMix::OverMono(Mono(65535, 123), Mono(40000, 9)), Mono(65535, 123));
    EXPECT_EQ(CLayerMix::OverMono(Mono(0, 123), Mono(40000, 9)), Mono(40000, 9));
    EXPECT_EQ(CLayerMix::OverMono(Mono(300, 123), Mono(0, 9)), Mono(300, 123));
    EXPECT_EQ(CLayerMix::OverMono(Mono(32768, 65535), Mono(65535, 0)), 0xFFFF8000u);
    // Mono rounds this share to 0xAAAC, one step above the 0xAAAB that AlphaBlend gives for the
    // same alphas. UnderMono must give the same word once its operands are swapped.
    EXPECT_EQ(CLayerMix::OverMono(Mono(32768, 65535), Mono(32768, 0)), 0xBFFFAAACu);
    EXPECT_EQ(CLayerMix::UnderMono(Mono(32768, 0), Mono(32768, 65535)), 0xBFFFAAACu);
    // Into: the top's alpha becomes (Ba + 1) a / 65536 = 18311.
    EXPECT_EQ(CLayerMix::IntoMono(Mono(40000, 1234), Mono(30000, 50000)), 0x9BF96BF3u);
    // A single grey channel has no hue or colourfulness to transfer, so these three modes must
    // equal OverMono on any pair of words, whatever their alphas.
    std::mt19937 rng(3);
    for (int n = 0; n < 500; ++n) {
        const unsigned t = rng(), b = rng();
        const unsigned over = CLayerMix::OverMono(t, b);
        EXPECT_EQ(CLayerMix::HueMono(t, b), over);
        EXPECT_EQ(CLayerMix::SaturationMono(t, b), over);
        EXPECT_EQ(CLayerMix::ColourMono(t, b), over);
    }
}

TEST(LayerMixMono, OwnRulesWorked)
{
    // The top's alpha is one half, so each result lies half way between 16384 and the full effect.
    // For Dodge that is 53248, the screen of the two values, giving 34816; for Burn it is their
    // product 12288, giving 14336. The bottom's alpha 12345 is kept throughout.
    const unsigned top = Mono(32768, 49152), bottom = Mono(12345, 16384);
    EXPECT_EQ(CLayerMix::DodgeMono(top, bottom), Mono(12345, 34816));
    EXPECT_EQ(CLayerMix::BurnMono(top, bottom), Mono(12345, 14336));
    // Twice the top less the bottom is 98304 - 16384 = 81920, above the range, yet the result is
    // half way to it. The limit therefore applies after the weighting; stopping at 65535 first
    // would give about 40960.
    EXPECT_EQ(CLayerMix::ExtrapolateInvMono(top, bottom), Mono(12345, 49152));
    EXPECT_EQ(CLayerMix::BrightnessMono(top, bottom), Mono(12345, 32768));
    EXPECT_EQ(CLayerMix::BrightnessMono(Mono(65535, 7), bottom), Mono(12345, 7));
    // One less than the 19457 that SoftLight64 gives for the same alpha and values, which is why
    // the comparison with the 64-bit family skips this mode.
    EXPECT_EQ(CLayerMix::SoftLightMono(top, bottom), Mono(12345, 19456));
    EXPECT_EQ(CLayerMix::DodgeMono(Mono(65535, 65535), Mono(65535, 0)), Mono(65535, 65535));
    // White with alpha 0 changes nothing, even in a mode that otherwise brightens.
    EXPECT_EQ(CLayerMix::DodgeMono(Mono(0, 65535), Mono(3, 0)), Mono(3, 0));
}

TEST(LayerMixMono, MixOverNavigators)
{
    CImage dest(2, 2), top(2, 2);
    CImNav nDest(&dest), nTop(&top);
    // Mono pixels are stored in an ordinary 32-bit image: the CPixel is only a container for the
    // packed alpha and value, not four colour channels.
    nTop.Fill(CPixel(Mono(32768, 65535)));
    ASSERT_EQ(CLayerMix::MixMono(&nDest, &nTop, Mono(65535, 0), CLayerMix::eOver), 0);
    EXPECT_EQ(nDest.Row(1)[1].m_nValue, 0xFFFF8000u);
    CImage64 d64(2, 2), t64(2, 2);
    CImNav64(&t64).Fill(Px64(65535, 1, 2, 3));
    // The zeroed destination also serves as the bottom, and the opaque top must replace it in
    // place.
    ASSERT_EQ(CLayerMix::Mix64(&d64, &t64, &d64, CLayerMix::eOver), 0);
    EXPECT_EQ(CImNav64(&d64).Row(1)[1].m_nValue, Px64(65535, 1, 2, 3).m_nValue);
}
