/*
 * Scales small images and compares the resulting pixels with values worked out by hand. StretchHiQ
 * replaces the destination, StretchHiQBlend lays the source over it, and
 * StretchHiQPreserveDestAlpha changes colour but keeps the destination's alpha. Colour counts by
 * its alpha, so colour under alpha 0 must not show. StretchR scales the source to the full size of
 * the navigator's image, even when the navigator covers just a part of it. A call gives 0 on
 * success and an error code otherwise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "raster/CAlphaStretcher.h"
#include "PixelsKit.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

Pixels Uniform(size_t n, uint32_t px) { return Pixels(n, px); }

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

using ImageStretch = int (*)(CImage*, CImage*);

TEST(AlphaStretch, TransparentSourceClearsOrLeavesDestination)
{
    for (auto [sw, sh, dw, dh] : {std::array{8, 8, 3, 3}, std::array{2, 2, 5, 5}, std::array{6, 2, 2, 4}}) {
        CImage source(sw, sh);
        // Alpha 0 with colour beneath: the two composites must leave 0x80336699 as it was. The
        // copy must write a plain 0, not 0x00123456, and runs last because it wipes that
        // destination.
        Fill(source, Uniform(size_t(sw * sh), 0x00123456));
        CImage dest(dw, dh);
        Fill(dest, Uniform(size_t(dw * dh), 0x80336699));
        ASSERT_EQ(CAlphaStretcher::StretchHiQBlend(&dest, &source), 0);
        EXPECT_EQ(Read(dest), Uniform(size_t(dw * dh), 0x80336699));
        ASSERT_EQ(CAlphaStretcher::StretchHiQPreserveDestAlpha(&dest, &source), 0);
        EXPECT_EQ(Read(dest), Uniform(size_t(dw * dh), 0x80336699));
        ASSERT_EQ(CAlphaStretcher::StretchHiQ(&dest, &source), 0);
        EXPECT_EQ(Read(dest), Uniform(size_t(dw * dh), 0));
    }
}

// Transparent black beside opaque colour must lend no darkness: every
// visible pixel keeps the pure colour, enlarged or shrunk.
TEST(AlphaStretch, TransparentNeighboursLendNoColour)
{
    struct Case {
        int32_t sw, sh, dw, dh;
    };
    for (Case c : {Case{2, 1, 9, 1}, Case{8, 8, 3, 3}, Case{9, 7, 4, 2}, Case{4, 4, 7, 7}, Case{8, 8, 5, 5}}) {
        CImage source(c.sw, c.sh);
        Pixels v(size_t(c.sw * c.sh), 0);
        // The left half (at least one column) is opaque red, the rest transparent black.
        for (int32_t y = 0; y < c.sh; ++y)
            for (int32_t x = 0; x < std::max(1, c.sw / 2); ++x)
                v[size_t(y * c.sw + x)] = kRed;
        Fill(source, v);
        CImage dest(c.dw, c.dh);
        ASSERT_EQ(CAlphaStretcher::StretchHiQ(&dest, &source), 0);
        int nFringe = 0;
        for (uint32_t px : Read(dest)) {
            if (px >> 24 == 0)
                EXPECT_EQ(px, 0u);
            else
                EXPECT_EQ(px & 0xFFFFFF, 0xFF0000u) << std::hex << px;
            // Alpha 1 to 254 marks a pixel where red met transparent black. A shrunk edge may fall
            // exactly between two boxes and have none.
            nFringe += (px >> 24) > 0 && (px >> 24) < 255;
        }
        if (c.dw > c.sw) {
            EXPECT_GT(nFringe, 0) << c.sw << "->" << c.dw; // enlarged, the edge is soft
        }
    }
}

// The outer columns blend two rows only: opaque red over transparent blue
// fades out without turning blue.
TEST(AlphaStretch, OuterColumnsLendNoColourEither)
{
    CImage source(2, 2);
    Fill(source, {kRed, kRed, 0x000000FF, 0x000000FF});
    CImage dest(6, 6);
    ASSERT_EQ(CAlphaStretcher::StretchHiQ(&dest, &source), 0);
    const Pixels got = Read(dest);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x : {0, 5}) {
            const uint32_t px = got[size_t(y * 6 + x)];
            EXPECT_TRUE(px == 0 || (px & 0xFFFFFF) == 0xFF0000) << std::hex << px;
        }
}

// Each 2 x 2 box holds one opaque pixel and three invisible white ones. Alpha averages to 255 / 4
// = 63.75, cut to 0x3F. Colour is divided by the summed alpha and comes out unchanged; a plain
// average would pull it towards white.
TEST(AlphaStretch, BoxOfOneOpaquePixelKeepsItsColourAtQuarterAlpha)
{
    CImage source(4, 4);
    Pixels v(16, 0x00FFFFFF);
    v[0] = 0xFF102030;
    v[3] = 0xFF405060;
    v[9] = 0xFF708090;
    v[15] = 0xFFA0B0C0;
    Fill(source, v);
    CImage dest(2, 2);
    ASSERT_EQ(CAlphaStretcher::StretchHiQ(&dest, &source), 0);
    EXPECT_EQ(Read(dest), (Pixels{0x3F102030, 0x3F405060, 0x3F708090, 0x3FA0B0C0}));
}

// Shrinking one axis by 2 and enlarging the other: the plain copy averages
// 2 x 1 boxes, the composites sample bilinearly.
TEST(AlphaStretch, MixedScalingChoosesBoxesOrBilinear)
{
    CImage source(4, 2);
    Fill(source, {0xFF000000, 0xFF0000FE, 0xFF000010, 0xFF000020, 0xFF000040, 0xFF000042, 0xFF000080, 0xFF000088});
    CImage dest(2, 4);
    ASSERT_EQ(CAlphaStretcher::StretchHiQ(&dest, &source), 0);
    // Across, pairs are averaged: (0x00 + 0xFE) / 2 = 0x7F and (0x10 + 0x20) / 2 = 0x18. Down,
    // each source row fills two rows unmixed, hence the repeated pairs.
    EXPECT_EQ(Read(dest), (Pixels{0xFF00007F, 0xFF000018, 0xFF00007F, 0xFF000018, 0xFF000041, 0xFF000084,
                                  0xFF000041, 0xFF000084}));
    CImage blended(2, 4);
    // The source is opaque, so the blend shows the sampled pixel whatever the new image held:
    // source pixels 1 and 3 in the first row, pixel 7 at the very end.
    ASSERT_EQ(CAlphaStretcher::StretchHiQBlend(&blended, &source), 0);
    const Pixels got = Read(blended);
    // Column step 2 lands exactly on source columns 1 and 3.
    EXPECT_EQ(got[0], 0xFF0000FEu);
    EXPECT_EQ(got[1], 0xFF000020u);
    EXPECT_EQ(got[7], 0xFF000088u);
}

// Alpha 0 in the destination is a hole and keeps its pixel, blue included. The others turn red
// under their own alpha, even at alpha 1.
TEST(AlphaStretch, PreserveDestAlphaSkipsHolesAndKeepsAlpha)
{
    CImage source(4, 4);
    Fill(source, Uniform(16, kRed));
    CImage dest(2, 2);
    Fill(dest, {0x000000FF, 0x800000FF, 0xFF0000FF, 0x010000FF});
    ASSERT_EQ(CAlphaStretcher::StretchHiQPreserveDestAlpha(&dest, &source), 0);
    EXPECT_EQ(Read(dest), (Pixels{0x000000FF, 0x80FF0000, 0xFFFF0000, 0x01FF0000}));
}

// Box sums of a large thumbnail pass 32 bits (255 x 255 x 90000 > 2^32).
TEST(AlphaStretch, LargeBoxesDoNotOverflow)
{
    CImage source(300, 300);
    Fill(source, Uniform(90000, kWhite));
    CImage dest(1, 1);
    ASSERT_EQ(CAlphaStretcher::StretchHiQ(&dest, &source), 0);
    EXPECT_EQ(Read(dest), Pixels{kWhite});
    // Opaque black first, so that white can only come from the blend having written it.
    Fill(dest, {0xFF000000});
    ASSERT_EQ(CAlphaStretcher::StretchHiQBlend(&dest, &source), 0);
    EXPECT_EQ(Read(dest), Pixels{kWhite});
}

// A compressed source is refused and must be decompressed by the caller, while a compressed
// destination is drawn into and is compressed again afterwards.
TEST(AlphaStretch, ImageFormsHandleCompression)
{
    CImage source(64, 64);
    Fill(source, Uniform(64 * 64, kRed));
    CImage dest(32, 32);
    Fill(dest, Uniform(32 * 32, 0xFF0000FF));
    ASSERT_EQ(source.Compress(), 0);
    ASSERT_TRUE(source.IsCompressed());
    for (ImageStretch f : {ImageStretch(CAlphaStretcher::StretchHiQ), ImageStretch(CAlphaStretcher::StretchHiQBlend),
                           ImageStretch(CAlphaStretcher::StretchHiQPreserveDestAlpha)})
        EXPECT_EQ(f(&dest, &source), kErrBadParam);
    ASSERT_EQ(source.Decompress(), 0);
    ASSERT_EQ(dest.Compress(), 0);
    ASSERT_TRUE(dest.IsCompressed());
    ASSERT_EQ(CAlphaStretcher::StretchHiQ(&dest, &source), 0);
    EXPECT_TRUE(dest.IsCompressed());
    ASSERT_EQ(dest.Decompress(), 0);
    EXPECT_EQ(Read(dest), Uniform(32 * 32, kRed));
    EXPECT_EQ(CAlphaStretcher::StretchHiQ(nullptr, &source), kErrBadParam);
}

// Unusable arguments give kErrBadParam, but an image form handed a source without pixels gives
// kErrOutOfMemory. An empty destination area is no error: nothing is drawn and 0 comes back.
TEST(AlphaStretch, BadNavigatorsAndEmptyDestination)
{
    CImage source(2, 2), dest(2, 2), invalid;
    CImNav s(&source), d(&dest), bad(&invalid);
    EXPECT_EQ(CAlphaStretcher::StretchHiQ(&d, nullptr), kErrBadParam);
    EXPECT_EQ(CAlphaStretcher::StretchHiQBlend(&bad, &s), kErrBadParam);
    EXPECT_EQ(CAlphaStretcher::StretchR(&bad, &source), kErrBadParam);
    EXPECT_EQ(CAlphaStretcher::StretchR(&d, nullptr, gCRRect{0, 0, 1, 1}), kErrBadParam);
    const gCRect none{1, 1, 1, 1};
    CImNav empty(&dest, &none);
    EXPECT_EQ(CAlphaStretcher::StretchHiQ(&empty, &s), 0);
    EXPECT_EQ(CAlphaStretcher::StretchR(&empty, &source), 0);
    EXPECT_EQ(CAlphaStretcher::StretchHiQ(&dest, &invalid), kErrOutOfMemory);
}

TEST(AlphaStretch, StretchRWithSourceRectangle)
{
    CImage source(6, 6);
    Pixels v(36);
    for (size_t k = 0; k < v.size(); ++k)
        v[k] = 0xFF000000u | uint32_t(k);
    v[7] = 0x00ABCDEF; // invisible: lends nothing, and copies as transparent black
    Fill(source, v);
    CImage dest(2, 2);
    CImNav nav(&dest);
    // Three times the destination: 3 x 3 boxes.
    ASSERT_EQ(CAlphaStretcher::StretchR(&nav, &source, gCRRect{0, 0, 6, 6}), 0);
    // Pixel 7 lies in this box, so colour averages the other eight, 56 / 8 = 7, and alpha is 8 *
    // 255 / 9 = 226. The other boxes are fully opaque; the second gives 90 / 9 = 10.
    const uint32_t nTopLeft = (0 + 1 + 2 + 6 + 8 + 12 + 13 + 14) / 8;
    EXPECT_EQ(Read(dest), (Pixels{uint32_t(8 * 255 / 9) << 24 | nTopLeft, 0xFF000000 | (3 + 4 + 5 + 9 + 10 + 11 + 15 + 16 + 17) / 9,
                                  0xFF000000 | 25, 0xFF000000 | 28}));
    // Equal size: the area reproduced.
    ASSERT_EQ(CAlphaStretcher::StretchR(&nav, &source, gCRRect{1, 1, 3, 3}), 0);
    EXPECT_EQ(Read(dest), (Pixels{0, v[8], v[13], v[14]}));
}

// Parts of one scaled image rendered separately join without a seam.
TEST(AlphaStretch, StretchRPartsMatchTheWhole)
{
    CImage source(5, 3);
    Pixels v(15);
    // One pixel in four has alpha 0x40, so weighting by alpha matters at the join too. The largest
    // colour, 14 * 0x110F0D = 0xEED2B6, stays clear of the alpha byte.
    for (size_t k = 0; k < v.size(); ++k)
        v[k] = (k % 4 == 0 ? 0x40000000u : 0xFF000000u) | uint32_t(k * 0x110F0D);
    Fill(source, v);
    for (auto [w, h] : {std::array{8, 6}, std::array{2, 1}, std::array{13, 2}}) {
        CImage whole(w, h), parts(w, h);
        CImNav all(&whole);
        ASSERT_EQ(CAlphaStretcher::StretchR(&all, &source), 0);
        // Both halves are areas of the full w x h image, so the right one must start sampling
        // where its own x, w / 2, falls in the source, not at source column 0.
        const gCRect left{0, 0, w / 2, h}, right{w / 2, 0, w, h};
        CImNav l(&parts, &left), r(&parts, &right);
        ASSERT_EQ(CAlphaStretcher::StretchR(&l, &source), 0);
        ASSERT_EQ(CAlphaStretcher::StretchR(&r, &source), 0);
        EXPECT_EQ(Read(parts), Read(whole)) << w << "x" << h;
    }
    // Same size: a plain copy of the navigator's part.
    CImage same(5, 3);
    const gCRect part{1, 1, 4, 3};
    CImNav p(&same, &part);
    ASSERT_EQ(CAlphaStretcher::StretchR(&p, &source), 0);
    // Pixel 6 is column 1 of row 1, the first of the part; pixel 0 lies outside it and stays
    // empty.
    EXPECT_EQ(Read(same)[6], v[6]);
    EXPECT_EQ(Read(same)[0], 0u);
}

} // namespace
