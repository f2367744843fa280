/*
 * Holds copying, bilinear, box and nearest-pixel stretching to small tables of expected pixels,
 * for several pairs of depths. Images are made by depth and reached through base navigators; Load
 * and Pixels move whole areas as integer words, so one test body serves different pixel sizes. The
 * Operation pointers give the CStretcher calls one signature, which lets loops check shared rules
 * on arguments, empty areas and size limits. Other tests cover moves within one image and sums
 * beyond 32 bits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CImage24.h"
#include "raster/CImage64.h"
#include "raster/CImage8.h"
#include "raster/CImageCMYK.h"
#include "raster/CStretcher.h"

namespace {

// An image of 1, 2, 3, 4, 5 or 8 bytes per pixel.
std::unique_ptr<CImageBase> MakeImage(int nBytes, int32_t w, int32_t h)
{
    switch (nBytes) {
    case 1: return std::make_unique<CImage8>(w, h);
    case 2: return std::make_unique<CImage16>(w, h);
    case 3: return std::make_unique<CImage24>(w, h);
    case 4: return std::make_unique<CImage>(w, h);
    case 5: return std::make_unique<CImageCMYK>(w, h);
    // Any count not listed above gets the 8-byte image.
    default: return std::make_unique<CImage64>(w, h);
    }
}

// Pixels read and written as little-endian words of the navigator's depth.
uint64_t Get(const CImNavBase& nav, int32_t x, int32_t y)
{
    // Starting from 0 matters: the copy fills only the low bytes, so a 3-byte pixel reads as
    // 0x00RRGGBB with nothing left above it. memcpy also allows 3- and 5-byte pixels at unaligned
    // addresses.
    uint64_t v = 0;
    std::memcpy(&v, nav.RowAddress(y) + x * nav.m_nBytesPerPixel, size_t(nav.m_nBytesPerPixel));
    return v;
}
void Set(CImNavBase& nav, int32_t x, int32_t y, uint64_t v)
{
    // Bytes of v above the pixel size are dropped, so one wide test pattern fits every depth.
    std::memcpy(nav.RowAddress(y) + x * nav.m_nBytesPerPixel, &v, size_t(nav.m_nBytesPerPixel));
}
std::vector<uint64_t> Pixels(const CImNavBase& nav)
{
    std::vector<uint64_t> v;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            v.push_back(Get(nav, x, y));
    return v;
}
// Values go in row by row, in the order Pixels returns them. v needs at least width * height
// entries, as nothing checks its length.
void Load(CImNavBase& nav, const std::vector<uint64_t>& v)
{
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            Set(nav, x, y, v[size_t(y * nav.m_nWidth + x)]);
}

using Operation = int (*)(CImNavBase*, CImNavBase*);
// Boxes are allowed in this version and ruled out in the next, which fixes the third argument so
// that both fit Operation.
int Stretch(CImNavBase* d, CImNavBase* s) { return CStretcher::StretchBlit(d, s, 1); }
int StretchNoBox(CImNavBase* d, CImNavBase* s) { return CStretcher::StretchBlit(d, s, 0); }
int BlitBase(CImNavBase* d, CImNavBase* s) { return CStretcher::Blit(d, s); }
const Operation kOperations[] = {BlitBase, CStretcher::FastBlit, Stretch, CStretcher::SuperSample,
                                 CStretcher::StretchPointSample};

TEST(StretchTest, CommonChecks)
{
    CImage invalid;
    CImage a(3, 3), b(2, 2);
    CImNavBase navA(&a, nullptr), navB(&b, nullptr), navInvalid(&invalid, nullptr);
    const gCRect none{0, 0, 0, 5};
    // An area 0 wide and 5 high on an image that does have pixels.
    CImNavBase navEmpty(&a, &none);
    CImNav navFixed(&a);
    for (Operation op : kOperations) {
        EXPECT_EQ(op(nullptr, &navA), kErrBadParam);
        EXPECT_EQ(op(&navA, nullptr), kErrBadParam);
        EXPECT_EQ(op(&navInvalid, &navA), kErrBadParam);
        EXPECT_EQ(op(&navA, &navInvalid), kErrBadParam);
        // An empty destination returns 0 even though its size differs from the source. That check
        // must come before the size comparison, which makes Blit and FastBlit refuse navA with
        // navB below.
        EXPECT_EQ(op(&navEmpty, &navB), 0);
    }
    EXPECT_EQ(CStretcher::Blit(&navFixed, static_cast<CImNav8*>(nullptr)), kErrBadParam);
    CImage8 grey(2, 2);
    CImNav8 navGrey(&grey);
    EXPECT_EQ(CStretcher::Blit(&navFixed, &navGrey), kErrBadParam);  // sizes differ
    EXPECT_EQ(CStretcher::Blit(&navGrey, &navFixed), kErrBadParam);
    EXPECT_EQ(CStretcher::Blit(&navA, &navB), kErrBadParam);
    EXPECT_EQ(CStretcher::FastBlit(&navA, &navB), kErrBadParam);
}

// One source value of nSource bytes and the value it must become in nDest bytes.
struct ConversionCase {
    int nSource;
    uint64_t nValue;
    int nDest;
    uint64_t nExpected;
};

TEST(StretchTest, BlitConvertsBetweenDepths)
{
    // Widening from 8 to 16 bits multiplies by 257, so 0x01 becomes 0x0101. Narrowing 0xFFFE to
    // 32-bit grey gives 0xFE, not its high byte 0xFF: 65534 / 257 is just under 255 and is cut to
    // 254. For 0x1234FFFF80000100 to grey, the mean of 0xFFFF, 0x8000 and 0x0100 is 32853, whose
    // high byte is 128.
    const ConversionCase cases[] = {
        {4, 0xFFFFFFFF, 2, 65535},
        {4, 0xFF102030, 1, 0x20},
        {4, 0x80FF0001, 8, 0x8080FFFF00000101},
        {2, 65535, 4, 0xFFFFFFFF},
        {2, 0x1234, 1, 0x12},
        {2, 0xFFFE, 4, 0xFFFEFEFE},
        {2, 0x1234, 8, 0xFFFF123412341234},
        {1, 0, 8, 0xFFFF000000000000},
        {1, 0x40, 2, 0x4040},
        {1, 0x40, 4, 0xFF404040},
        {8, 0x1234FFFF80000100, 4, 0x12FF8001},
        {8, 0x1234FFFF80000100, 1, 128},
        {8, 0x1234FFFF80000100, 2, 32853},
        {4, 0xFF102030, 4, 0xFF102030},
        {5, 0x0504030201, 5, 0x0504030201},
        {4, 0xFF102030, 3, 0x777777},  // 24-bit pairs write nothing
        {3, 0x102030, 4, 0x77777777},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nSource << " -> " << c.nDest);
        auto source = MakeImage(c.nSource, 2, 1);
        auto dest = MakeImage(c.nDest, 2, 1);
        CImNavBase s(source.get(), nullptr), d(dest.get(), nullptr);
        Load(s, {c.nValue, c.nValue});
        // The pattern marks the pixel as unwritten, so pairs that copy nothing must still show it.
        Load(d, {0x7777777777777777ull, 0});
        EXPECT_EQ(CStretcher::Blit(&d, &s), 0);
        // Shifting a 64-bit value by 64 is undefined, so 8-byte pixels get their full mask
        // separately.
        const uint64_t nMask = c.nDest == 8 ? ~0ull : (1ull << (8 * c.nDest)) - 1;
        EXPECT_EQ(Get(d, 0, 0), c.nExpected & nMask);
        // Equal sizes in every stretch are the same Blit.
        Load(d, {0x7777777777777777ull, 0});
        EXPECT_EQ(CStretcher::StretchPointSample(&d, &s), 0);
        EXPECT_EQ(Get(d, 0, 0), c.nExpected & nMask);
    }
    CImage grey32(2, 1);
    CImage8 grey8(2, 1);
    CImNav nav32(&grey32);
    CImNav8 nav8(&grey8);
    // The same conversions through typed navigators, on both pixels of the row.
    nav8.Row(0)[1] = 0x40;
    EXPECT_EQ(CStretcher::Blit(&nav32, &nav8), 0);
    EXPECT_EQ(nav32.Row(0)[1].m_nValue, 0xFF404040u);
    nav32.Row(0)[0] = CPixel(0xFF102030);
    EXPECT_EQ(CStretcher::Blit(&nav8, &nav32), 0);
    EXPECT_EQ(nav8.Row(0)[0], 0x20);
}

// A column of five rows (or a row of five columns) moved by one within its
// own image.
struct MoveCase {
    bool fVertical;
    int32_t nSourceStart;
    int32_t nDestStart;
    std::vector<uint64_t> expected;
};

TEST(StretchTest, BlitWithinOneImageIsOverlapSafe)
{
    // Moving down from the top row would spread the first value and give 1, 1, 1, 1, 1. In each
    // case the one pixel outside the destination keeps its value.
    const MoveCase cases[] = {
        {true, 0, 1, {1, 1, 2, 3, 4}},   // down: rows from the bottom
        {true, 1, 0, {2, 3, 4, 5, 5}},   // up: first row first
        {false, 0, 1, {1, 1, 2, 3, 4}},  // sideways to the right
        {false, 1, 0, {2, 3, 4, 5, 5}},  // sideways to the left
    };
    for (const MoveCase& c : cases) {
        CImage8 image(c.fVertical ? 1 : 5, c.fVertical ? 5 : 1);
        // This navigator covers the whole image, so it sees what is written through the partial
        // ones.
        CImNavBase all(&image, nullptr);
        Load(all, {1, 2, 3, 4, 5});
        auto span = [&](int32_t nStart) {
            return c.fVertical ? gCRect{0, nStart, 1, nStart + 4} : gCRect{nStart, 0, nStart + 4, 1};
        };
        const gCRect rcSource = span(c.nSourceStart), rcDest = span(c.nDestStart);
        CImNavBase s(&image, &rcSource), d(&image, &rcDest);
        EXPECT_EQ(CStretcher::Blit(&d, &s), 0);
        EXPECT_EQ(Pixels(all), c.expected);
    }
}

TEST(StretchTest, FastBlitRefusesDifferentDepths)
{
    CImage8 small(4, 1);
    CImage big(4, 1);
    CImNavBase s(&big, nullptr), d(&small, nullptr);
    // The sizes match, so the depth alone causes the refusal. Blit converts the same pair.
    EXPECT_EQ(CStretcher::FastBlit(&d, &s), kErrBadParam);
}

// Source 2 x 2 of 0, 100 / 200, 40 enlarged to 4 x 4: positions -0.5, 0,
// 0.5 and 1.0; the outer columns and rows interpolate on one axis only.
TEST(StretchTest, BilinearEnlargementFollowsTheGrid)
{
    // The third row lies halfway between the source rows: (0 + 200) / 2 = 100, then (0 + 100 + 200
    // + 40) / 4 = 85, then (100 + 40) / 2 = 70. Position -0.5 takes the first pixel, so the first
    // two columns are equal, as are the first two rows.
    const std::vector<uint64_t> expected8 = {0, 0, 50, 100, 0, 0, 50, 100, 100, 100, 85, 70, 200, 200, 120, 40};
    CImage8 source8(2, 2), dest8(4, 4);
    CImNavBase s8(&source8, nullptr), d8(&dest8, nullptr);
    Load(s8, {0, 100, 200, 40});
    EXPECT_EQ(CStretcher::StretchBlit(&d8, &s8, 1), 0);
    EXPECT_EQ(Pixels(d8), expected8);

    // 32 <- 8 stores the same values as opaque greys; 16 <- 8 as v * 257.
    CImage dest32(4, 4);
    CImage16 dest16(4, 4);
    CImNavBase d32(&dest32, nullptr), d16(&dest16, nullptr);
    EXPECT_EQ(CStretcher::StretchBlit(&d32, &s8, 1), 0);
    EXPECT_EQ(CStretcher::StretchBlit(&d16, &s8, 1), 0);
    for (size_t k = 0; k < expected8.size(); ++k) {
        EXPECT_EQ(Pixels(d32)[k], 0xFF000000u + expected8[k] * 0x010101) << k;
        EXPECT_EQ(Pixels(d16)[k], expected8[k] * 257) << k;
    }

    // 32 <- 32: the inner case is Blerp, the edge case the 256-step lerp.
    CImage source32(2, 2);
    CImNavBase s32(&source32, nullptr);
    // These are the same four values as opaque greys: 0x64 = 100, 0xC8 = 200 and 0x28 = 40.
    Load(s32, {0xFF000000, 0xFF646464, 0xFFC8C8C8, 0xFF282828});
    EXPECT_EQ(CStretcher::StretchBlit(&d32, &s32, 1), 0);
    EXPECT_EQ(Get(d32, 2, 2), 0xFF555555u);
    // Column 0 lies at -0.5, so only the vertical fraction counts: 128 of 256, passed as 128 +
    // (128 >> 7) = 129.
    EXPECT_EQ(Get(d32, 0, 2), CPixel::LerpPixel256(CPixel(0xFF000000), CPixel(0xFFC8C8C8), 129).m_nValue);
    EXPECT_EQ(Get(d32, 3, 0), 0xFF646464u);
}

// An 8 x 8 horizontal ramp (10 x column) shrunk to 4 x 4.
TEST(StretchTest, HalvingAveragesBoxesOrPicksOddPixels)
{
    CImage8 source(8, 8), dest(4, 4);
    CImNavBase s(&source, nullptr), d(&dest, nullptr);
    std::vector<uint64_t> ramp;
    for (int k = 0; k < 64; ++k)
        ramp.push_back(uint64_t(10 * (k % 8)));
    Load(s, ramp);
    auto firstRow = [&] {
        const std::vector<uint64_t> all = Pixels(d);
        return std::vector<uint64_t>(all.begin(), all.begin() + 4);
    };
    EXPECT_EQ(CStretcher::StretchBlit(&d, &s, 1), 0);
    // Each value is the mean of two neighbouring columns, such as (0 + 10) / 2 = 5. The rows of
    // the ramp are equal, so averaging down changes nothing.
    EXPECT_EQ(firstRow(), (std::vector<uint64_t>{5, 25, 45, 65}));
    EXPECT_EQ(CStretcher::StretchBlit(&d, &s, 0), 0);
    // Without boxes the positions are 1, 3, 5 and 7, which fall on whole pixels and need no
    // blending.
    EXPECT_EQ(firstRow(), (std::vector<uint64_t>{10, 30, 50, 70}));

    // Exactly 2 on one axis and less on the other never box-averages.
    CImage8 tall(4, 5), tallNoBox(4, 5);
    CImNavBase t(&tall, nullptr), tNoBox(&tallNoBox, nullptr);
    EXPECT_EQ(CStretcher::StretchBlit(&t, &s, 1), 0);
    EXPECT_EQ(CStretcher::StretchBlit(&tNoBox, &s, 0), 0);
    EXPECT_EQ(Pixels(t), Pixels(tNoBox));
}

TEST(StretchTest, BoxAverages)
{
    CImage source(2, 2), dest(1, 1);
    CImage8 dest8(1, 1);
    CImNavBase s(&source, nullptr), d(&dest, nullptr), d8(&dest8, nullptr);
    Load(s, {0xFF000003, 0x80000000, 0x00090000, 0x7F000605});
    EXPECT_EQ(CStretcher::SuperSample(&d, &s), 0);
    // Channels are summed apart and cut, not rounded: alpha 255 + 128 + 0 + 127 = 510 gives 127.5
    // and is stored as 0x7F.
    EXPECT_EQ(Get(d, 0, 0), 0x7F020102u);  // (A 510/4, R 9/4, G 6/4, B 8/4)
    EXPECT_EQ(CStretcher::SuperSample(&d8, &s), 0);
    // For a grey result the three colour channels of all four pixels share one sum, 23 / 12, cut
    // to 1. Alpha takes no part.
    EXPECT_EQ(Get(d8, 0, 0), 1u);  // (3 + 9 + 11) / 12

    CImage8 grey(2, 2);
    CImNavBase g(&grey, nullptr);
    Load(g, {1, 2, 3, 5});
    EXPECT_EQ(CStretcher::SuperSample(&d, &g), 0);
    // 11 / 4 = 2.75 is cut to 2 and written as an opaque grey.
    EXPECT_EQ(Get(d, 0, 0), 0xFF020202u);

    // Enlarging leaves pixels whose box is empty untouched.
    CImage wide(2, 1);
    CImNavBase w(&wide, nullptr);
    Load(w, {0x11, 0x22});
    CImage one(1, 1);
    CImNavBase o(&one, nullptr);
    Load(o, {0xFFAAAAAA});
    EXPECT_EQ(CStretcher::SuperSample(&w, &o), 0);
    // With a step of 0.5 the first box ends where it starts and is empty, while the second holds
    // the single source pixel.
    EXPECT_EQ(Pixels(w), (std::vector<uint64_t>{0x11, 0xFFAAAAAA}));
}

// One box of more pixels than a 32-bit sum of 255s can hold.
TEST(StretchTest, LargeBoxesDoNotOverflow)
{
    // 4105 * 4105 * 255 = 4297011375, just above the 32-bit limit of 4294967295; a side of 4104
    // would still fit. A wrapped sum would average to 0.
    CImage8 source(4105, 4105), dest(1, 1);
    CImNav8 s(&source);
    s.Fill(255);
    CImNavBase d(&dest, nullptr);
    EXPECT_EQ(CStretcher::SuperSample(&d, &s), 0);
    EXPECT_EQ(Get(d, 0, 0), 255u);
}

TEST(StretchTest, NearestPixels)
{
    CImage one(1, 1), dest(3, 3);
    CImNavBase o(&one, nullptr), d(&dest, nullptr);
    Load(o, {0x80123456});
    EXPECT_EQ(CStretcher::StretchPointSample(&d, &o), 0);
    EXPECT_EQ(Pixels(d), std::vector<uint64_t>(9, 0x80123456));

    CImage source(4, 2);
    CImage8 dest8(2, 1);
    CImNavBase s(&source, nullptr), d8(&dest8, nullptr);
    Load(s, {0xFF030303, 0, 0xFF090909, 0, 0, 0, 0, 0});
    EXPECT_EQ(CStretcher::StretchPointSample(&d8, &s), 0);
    // A step of 2 picks columns 0 and 2 of the first row. The zeros between them would show if the
    // choice moved by one column.
    EXPECT_EQ(Pixels(d8), (std::vector<uint64_t>{3, 9}));
}

TEST(StretchTest, UndefinedPairsWriteNothing)
{
    CImage source(2, 2);
    CImNavBase s(&source, nullptr);
    Load(s, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    for (int nDest : {3, 8}) {
        auto dest = MakeImage(nDest, 3, 3);
        CImNavBase d(dest.get(), nullptr);
        for (Operation op : {Stretch, CStretcher::SuperSample, CStretcher::StretchPointSample}) {
            // A 32-bit source has no stretch into these depths. The call still returns 0, and the
            // new image keeps its zero pixels.
            EXPECT_EQ(op(&d, &s), 0);
            EXPECT_EQ(Pixels(d), std::vector<uint64_t>(9, 0));
        }
    }
}

TEST(StretchTest, EmptySourceLeavesTheDestination)
{
    CImage source(4, 4), dest(2, 2);
    const gCRect none{1, 1, 1, 1};
    CImNavBase s(&source, &none), d(&dest, nullptr);
    Load(d, {1, 2, 3, 4});
    // Blit and FastBlit are left out because they demand equal sizes.
    for (Operation op : {Stretch, StretchNoBox, CStretcher::SuperSample, CStretcher::StretchPointSample})
        EXPECT_EQ(op(&d, &s), 0);
    EXPECT_EQ(Pixels(d), (std::vector<uint64_t>{1, 2, 3, 4}));
}

TEST(StretchTest, SourceSidesAboveTheLimitAreRefused)
{
    // A source side of exactly kMaxSide is still allowed; the refusals begin one above it.
    CImage8 source(CImageBase::kMaxSide, 1), dest(2, 1);
    CImNavBase s(&source, nullptr), d(&dest, nullptr);
    // The temporary navigator writes into the pixels that s reads, so s sees the fill. A constant
    // row gives 9 at any position.
    CImNav8(&source).Fill(9);
    EXPECT_EQ(CStretcher::StretchBlit(&d, &s, 0), 0);
    EXPECT_EQ(Get(d, 1, 0), 9u);
    // No image can be that wide; a navigator claiming it must still be refused
    // before anything is read.
    s.m_nWidth = CImageBase::kMaxSide + 1;
    for (Operation op : {Stretch, CStretcher::SuperSample, CStretcher::StretchPointSample})
        EXPECT_EQ(op(&d, &s), kErrBadParam);
    // The width is valid again, so the refusal below comes from the height alone.
    s.m_nWidth = 1;
    s.m_nHeight = 40000;
    EXPECT_EQ(CStretcher::StretchBlit(&d, &s, 1), kErrBadParam);
}

} // namespace
