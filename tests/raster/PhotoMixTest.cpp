/*
 * Checks the blend modes of CPixelMix against result words fixed in a table and a few worked by
 * hand. Each table entry pairs a top and a bottom pixel by index and goes through a one-pixel
 * image that serves as both bottom and destination. Further tests cover mixing in place, operands
 * of different sizes, refused arguments and the hue helper, which appends to the caller's array.
 */
#include "raster/CPixelMix.h"

#include <gtest/gtest.h>

namespace {

constexpr CPixel Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return CPixel((a << 24) | (r << 16) | (g << 8) | b);
}

// Pairs with kBottoms by index, as does aExpected. The top alphas 255, 128, 0 and 77 cover full,
// half, no and partial weight; the last pair has a bottom alpha of 0, whose colour is still mixed.
const CPixel kTops[] = {Px(255, 200, 100, 30), Px(128, 200, 100, 30), Px(0, 200, 100, 30), Px(77, 10, 250, 128)};
const CPixel kBottoms[] = {Px(255, 60, 150, 240), Px(200, 60, 150, 240), Px(255, 60, 150, 240), Px(0, 90, 20, 200)};

// In the table below, the Dodge and Burn rows differ from Screen and Multiply by at most one step
// in a channel, so rows must not be copied between them. Multiply, for example, takes red 200 over
// 60 to about 200 x 60 / 255 = 47, which is 0x2F, and Burn gives 0x2E.
struct ModeCase {
    int nMode;
    uint32_t aExpected[4];
};

// Worked from each mode's per-channel rule; the result keeps the bottom's alpha.
const ModeCase kModes[] = {
    {CPixelMix::eNormal, {0xFFC8641E, 0xC8827D87, 0xFF3C96F0, 0x004259B2}},
    {CPixelMix::eMultiply, {0xFF2F3B1D, 0xC8356886, 0xFF3C96F0, 0x003F13A9}},
    {CPixelMix::eScreen, {0xFFD5C0F2, 0xC889ABF1, 0xFF3C96F0, 0x005D5AD1}},
    {CPixelMix::eOverlay, {0xFF5E80E5, 0xC84D8BEA, 0xFF3C96F0, 0x004119C8}},
    {CPixelMix::eDodge, {0xFFD5BFF1, 0xC888AAF0, 0xFF3C96F0, 0x005C59D0}},
    {CPixelMix::eBurn, {0xFF2E3A1C, 0xC8356886, 0xFF3C96F0, 0x003F13A9}},
    {CPixelMix::eSoftLight, {0xFF5689E5, 0xC84A90EB, 0xFF3D96F0, 0x004A1AC8}},
};

// One pixel through the constant-top form.
CPixel MixOne(int nMode, CPixel top, CPixel bottom)
{
    CImage im(1, 1);
    CImNav nav(&im);
    nav.Fill(bottom);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a pixel.
    EXPECT_EQ(CPixelMix::Mix(&nav, top, &nav, nMode), 0);
    return nav.Row(0)[0];
}

} // namespace

TEST(PhotoMix, ModeTable)
{
    for (const ModeCase& c : kModes)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(MixOne(c.nMode, kTops[i], kBottoms[i]), CPixel(c.aExpected[i])) << "mode " << c.nMode << " pair " << i;
}

TEST(PhotoMix, HandWorkedValues)
{
    // Red and blue both land on 128, so this is not the 127 and 128 split that sums to 255.
    EXPECT_EQ(MixOne(CPixelMix::eNormal, Px(128, 255, 0, 0), Px(255, 0, 0, 255)), Px(255, 128, 0, 128));
    EXPECT_EQ(MixOne(CPixelMix::eMultiply, Px(255, 128, 128, 128), Px(255, 255, 255, 255)), Px(255, 128, 128, 128));
    // SoftLight acts even under a transparent top, but not on black or white.
    const CPixel clearWhite = Px(0, 255, 255, 255);
    EXPECT_EQ(MixOne(CPixelMix::eSoftLight, clearWhite, Px(255, 100, 100, 100)), Px(255, 101, 101, 101));
    EXPECT_EQ(MixOne(CPixelMix::eSoftLight, clearWhite, Px(255, 0, 0, 0)), Px(255, 0, 0, 0));
    EXPECT_EQ(MixOne(CPixelMix::eSoftLight, Px(255, 0, 0, 0), Px(255, 255, 255, 255)), Px(255, 255, 255, 255));
}

TEST(PhotoMix, FlattenOntoWhiteInPlace)
{
    // The top is also the destination: an asset flattened onto opaque white.
    CImage image(3, 2);
    CImNav nav(&image);
    nav.Fill(Px(255, 10, 20, 30));
    // Only this pixel is transparent, so it alone turns white; its new alpha of 255 comes from the
    // white bottom.
    nav.Row(1)[2] = Px(0, 10, 20, 30);
    ASSERT_EQ(CPixelMix::Normal(&nav, &nav, Px(255, 255, 255, 255)), 0);
    EXPECT_EQ(nav.Row(0)[0], Px(255, 10, 20, 30));
    EXPECT_EQ(nav.Row(1)[2], Px(255, 255, 255, 255));
}

TEST(PhotoMix, FormsAreasAndErrors)
{
    // The area all three share is 2 x 2: the width comes from the top and the height from the
    // bottom.
    CImage dest(3, 3), top(2, 3), bottom(3, 2);
    CImNav nDest(&dest), nTop(&top), nBottom(&bottom);
    nDest.Fill(Px(1, 2, 3, 4));
    nTop.Fill(Px(255, 200, 100, 30));
    nBottom.Fill(Px(255, 60, 150, 240));
    ASSERT_EQ(CPixelMix::Multiply(&nDest, &nTop, &nBottom), 0);
    // Index 1 is the Multiply row, and the fills repeat the colours of pair 0, so reordering
    // kModes would break this line.
    EXPECT_EQ(nDest.Row(1)[1], CPixel(kModes[1].aExpected[0]));
    EXPECT_EQ(nDest.Row(1)[2], Px(1, 2, 3, 4));  // past the top's width
    EXPECT_EQ(nDest.Row(2)[0], Px(1, 2, 3, 4));  // past the bottom's height

    // A mode outside 0..6 does nothing and succeeds.
    ASSERT_EQ(CPixelMix::Mix(&nDest, &nTop, &nBottom, 7), 0);
    EXPECT_EQ(nDest.Row(2)[2], Px(1, 2, 3, 4));

    CImage empty;
    CImNav unlocked(&empty);
    EXPECT_EQ(CPixelMix::Mix(&nDest, &unlocked, &nBottom, 0), kErrBadParam);
    EXPECT_EQ(CPixelMix::Mix(&nDest, nullptr, Px(255, 0, 0, 0), 0), kErrBadParam);
    EXPECT_EQ(CPixelMix::Screen(&dest, &top, nullptr), kErrBadParam);
    EXPECT_EQ(CPixelMix::Screen(&dest, &empty, &bottom), kErrBadParam);

    CImage d2(2, 2), t2(2, 2), b2(2, 2);
    CImNav(&t2).Fill(Px(255, 0, 0, 0));
    CImNav(&b2).Fill(Px(255, 100, 100, 100));
    ASSERT_EQ(CPixelMix::Burn(&d2, &t2, &b2), 0);
    EXPECT_EQ(CImNav(&d2).Row(1)[1], Px(255, 0, 0, 0));
}

TEST(PhotoMix, ComplementaryColours)
{
    gCArray<float> hues;
    ASSERT_EQ(CPixelMix::GetComplementaryColours(0.5f, 1, &hues), 0);
    ASSERT_EQ(hues.GetSize(), 1);
    EXPECT_FLOAT_EQ(hues[0], 1.0f);  // wraps only past 1

    // Three hues stand a quarter turn apart: 0.9 + 0.25 = 1.15 wraps to 0.15, then 0.40 and 0.65.
    ASSERT_EQ(CPixelMix::GetComplementaryColours(0.9f, 3, &hues), 0);  // appended
    ASSERT_EQ(hues.GetSize(), 4);
    EXPECT_NEAR(hues[1], 0.15f, 1e-5f);
    EXPECT_NEAR(hues[2], 0.40f, 1e-5f);
    EXPECT_NEAR(hues[3], 0.65f, 1e-5f);

    gCArray<float> more;
    CPixelMix::GetComplementaryColours(0.0f, 2, &more);
    CPixelMix::GetComplementaryColours(0.05f, 4, &more);
    CPixelMix::GetComplementaryColours(0.1f, 5, &more);
    ASSERT_EQ(more.GetSize(), 6);
    EXPECT_FLOAT_EQ(more[0], 0.333f);
    // The step is 0.333 and not an exact third; 0.6667 would fall outside the float comparison.
    EXPECT_FLOAT_EQ(more[1], 0.333f + 0.333f);
    EXPECT_NEAR(more[2], 0.1333f, 1e-6f);
    // Scheme 4 gives the neighbours on both sides: 0.05 + 0.0833 = 0.1333, and 0.05 - 0.0833 =
    // -0.0333, which becomes 0.9667.
    EXPECT_NEAR(more[3], 0.9667f, 1e-6f);  // below 0 comes round to the top
    // Scheme 5 gives the two hues beside the opposite one: 0.1 + 0.4166, and 0.1 - 0.4166 + 1.
    EXPECT_NEAR(more[4], 0.5166f, 1e-6f);
    EXPECT_NEAR(more[5], 0.6834f, 1e-6f);

    // Only schemes 1 to 5 add hues, so the size stays at 6 for both calls.
    CPixelMix::GetComplementaryColours(0.3f, 6, &more);
    CPixelMix::GetComplementaryColours(0.3f, 0, &more);
    EXPECT_EQ(more.GetSize(), 6);
    EXPECT_EQ(CPixelMix::GetComplementaryColours(0.3f, 1, nullptr), 0);
}
