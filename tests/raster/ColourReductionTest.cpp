/*
 * Tests colour reduction on small images built from word lists: median cut in RGB and through Lab,
 * posterisation per channel and in HLS, and the island filter. The small factories bind a method's
 * settings into a Reducer, and Reduce turns the words into a source image, runs the Reducer into a
 * fresh destination and hands the result back as words. Most tests compare those words exactly;
 * results that pass through Lab or HLS conversion are mostly held to a small tolerance per byte.
 * The island filter is also checked against a plain reference written here, including cases where
 * source and destination share pixels.
 */
#include "raster/CImageColourReduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/gCMemory.h"

namespace {

using Words = std::vector<uint32_t>;
using Reducer = std::function<int(CImage*, CImage*)>;

// Channels are not masked, so a value above 255 would spill into the next field. Px(255, 0, 40,
// 200) gives 0xFF0028C8.
constexpr uint32_t Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }
constexpr uint32_t Grey(uint32_t v, uint32_t a = 255) { return Px(a, v, v, v); }

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;

// The pixels are given row by row and must hold at least w * h words; the caller owns the image.
std::unique_ptr<CImage> MakeImage(int32_t w, int32_t h, const Words& pixels)
{
    auto image = std::make_unique<CImage>(w, h);
    CImNav nav(image.get());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = CPixel(pixels[std::size_t(y) * w + x]);
    return image;
}

// Returns a copy in the same row order as MakeImage takes, so it stays as it was when the image is
// written again.
Words Pixels(CImage* image)
{
    CImNav nav(image);
    Words out;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            out.push_back(nav.Row(y)[x].m_nValue);
    return out;
}

// Runs a reduction of the pixels into a fresh image of the same size.
Words Reduce(int32_t w, int32_t h, const Words& pixels, const Reducer& fn, int nExpected = 0)
{
    auto source = MakeImage(w, h, pixels);
    CImage dest(w, h);
    // EXPECT rather than ASSERT, because this function returns a value; the pixels come back even
    // when the code differs.
    EXPECT_EQ(fn(&dest, source.get()), nExpected);
    return Pixels(&dest);
}

// The settings are captured by value, since the returned function outlives this call.
Reducer QuantizeBy(bool fLAB, int nColours, int fDither)
{
    return [=](CImage* d, CImage* s) {
        return fLAB ? CImageColourReduction::QuantizeViaLAB(d, s, nColours, fDither)
                    : CImageColourReduction::Quantize(d, s, nColours, fDither);
    };
}

Reducer ChannelsBy(int r, int g, int b)
{
    return [=](CImage* d, CImage* s) { return CImageColourReduction::QuantizeChannels(d, s, r, g, b); };
}

// The source parameter is called src here because s is already the saturation count.
Reducer HlsBy(int h, int l, int s)
{
    return [=](CImage* d, CImage* src) { return CImageColourReduction::ReduceHLS(d, src, h, l, s); };
}

Reducer IslandBy(int k)
{
    return [=](CImage* d, CImage* s) { return CImageColourReduction::Island(d, s, k); };
}

// Compares byte by byte, alpha included. The casts to int come before the comparison, so a byte
// one below the expected value differs by 1 and does not wrap.
void ExpectNearColour(uint32_t actual, uint32_t expected, int nTol)
{
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), nTol)
            << std::hex << actual << " vs " << expected;
}

// Four colours that differ in red, eight pixels each, one of them translucent.
Words FourColours()
{
    // As 5 leaves 1 when divided by 4, the index below runs 0, 1, 2, 3 over and over.
    const uint32_t aColour[4] = {Px(255, 0, 40, 200), Px(128, 80, 10, 30), Px(255, 160, 90, 90), Px(255, 240, 250, 5)};
    Words w;
    for (int i = 0; i < 32; ++i)
        w.push_back(aColour[(i * 5) % 4]);
    return w;
}

// The top half a flat grey 128, the bottom half alternate columns of 2 and
// 254: a two-colour cut gives the entries 65 and 191, with 128 midway.
Words FlatOverStripes()
{
    // Sorted by value there are 1024 pixels of 2, 2048 of 128 and 1024 of 254. A cut at the middle
    // pixel puts 1024 of the 128s on each side, hence (2 + 128) / 2 = 65 and (128 + 254) / 2 =
    // 191.
    Words w;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            w.push_back(y < 32 ? Grey(128) : Grey(x % 2 ? 254 : 2));
    return w;
}

// Expects a 64-pixel-wide image, whose first 2048 words are the flat half. Dividing by a power of
// two is exact, so a flat 65 gives exactly 65.0.
double MeanRedOfTopHalf(const Words& w)
{
    double sum = 0;
    for (int i = 0; i < 64 * 32; ++i)
        sum += (w[i] >> 16) & 0xFF;
    return sum / (64 * 32);
}

// Stands in for the allocator and fails for any size.
void* FailingAlloc(uint64_t) { return nullptr; }

} // namespace

// --- Arguments --------------------------------------------------------------

TEST(ColourReduction, ImageFormsRefuseBadImages)
{
    const std::vector<Reducer> reducers = {QuantizeBy(false, 4, 0), QuantizeBy(true, 4, 1), ChannelsBy(4, 4, 4),
                                           HlsBy(4, 4, 4), IslandBy(3)};
    CImage a(4, 4), b(4, 4), wider(5, 4), empty;
    for (const auto& fn : reducers) {
        EXPECT_EQ(fn(nullptr, &b), kErrBadParam);
        EXPECT_EQ(fn(&a, nullptr), kErrBadParam);
        // The image forms refuse one image as both source and destination, while the navigator
        // form of Island accepts it further down.
        EXPECT_EQ(fn(&a, &a), kErrBadParam);
        EXPECT_EQ(fn(&a, &wider), kErrBadParam);
        EXPECT_EQ(fn(&empty, &b), kErrBadParam);
        // The same settings succeed on two good images, so the refusals above come from the images
        // alone.
        EXPECT_EQ(fn(&a, &b), 0);
    }
}

TEST(ColourReduction, NavigatorFormsRefuseBadCounts)
{
    CImage a(3, 3), b(3, 3), c(4, 3);
    CImNav na(&a), nb(&b), nc(&c);
    EXPECT_EQ(CImageColourReduction::QuantizeChannels(na, nb, 255, 255, 0), kErrBadParam);
    EXPECT_EQ(CImageColourReduction::QuantizeChannels(na, nb, 0, 255, 255), kErrBadParam);
    EXPECT_EQ(CImageColourReduction::ReduceHLS(na, nb, 255, 0, 255), kErrBadParam);
    // The counts are valid here, so only the differing widths can cause the refusal.
    EXPECT_EQ(CImageColourReduction::QuantizeChannels(na, nc, 255, 255, 255), kErrBadParam);
    EXPECT_EQ(CImageColourReduction::Island(na, nb, 1), kErrBadParam);
    EXPECT_EQ(CImageColourReduction::Island(na, nb, 51), kErrBadParam);
    EXPECT_EQ(CImageColourReduction::Island(na, nc, 3), kErrBadParam);
    // The accepted window sizes end at 50, even when that is far larger than the 3 by 3 image.
    EXPECT_EQ(CImageColourReduction::Island(na, nb, 50), 0);
}

// --- Median cut -------------------------------------------------------------

TEST(ColourReduction, ColourCountOutsideRangeCopies)
{
    // A count out of range is no error here: Reduce expects 0 and an exact copy. That holds for
    // the Lab form too, so no rounding from a conversion may show.
    const Words src = FourColours();
    for (bool fLAB : {false, true})
        for (int n : {0, -3, 40000})
            EXPECT_EQ(Reduce(8, 4, src, QuantizeBy(fLAB, n, 1)), src);
}

// With one box per colour every entry is exact, so nothing changes: no pixel
// moves, none is overwritten by a palette display.
TEST(ColourReduction, ExactlyNColoursToNIsUnchanged)
{
    const Words src = FourColours();
    for (int fDither : {0, 1})
        EXPECT_EQ(Reduce(8, 4, src, QuantizeBy(false, 4, fDither)), src);
}

TEST(ColourReduction, TwoColoursSplitTwoTones)
{
    const uint32_t kA = Px(255, 30, 120, 200), kB = Px(200, 220, 60, 20);
    Words src;
    // With i = 6y + x the sum is 7y + x, which is odd exactly when x + y is odd.
    for (int i = 0; i < 36; ++i)
        src.push_back((i / 6 + i) % 2 ? kA : kB);  // a checkerboard
    for (int fDither : {0, 1})
        EXPECT_EQ(Reduce(6, 6, src, QuantizeBy(false, 2, fDither)), src);
    for (int fDither : {0, 1}) {
        const Words out = Reduce(6, 6, src, QuantizeBy(true, 2, fDither));
        for (std::size_t i = 0; i < src.size(); ++i)
            ExpectNearColour(out[i], src[i], 2);
    }
}

TEST(ColourReduction, OneColourKeepsColourAndAlpha)
{
    Words src;
    for (uint32_t a : {255u, 10u, 128u, 255u, 1u, 77u})
        src.push_back(Px(a, 12, 180, 99));
    // Asking for 3 entries when there is only one colour must not invent others. Alphas from 1 to
    // 255 must survive, as the palette replaces only the colour.
    for (int n : {1, 3})
        for (int fDither : {0, 1}) {
            EXPECT_EQ(Reduce(3, 2, src, QuantizeBy(false, n, fDither)), src);
            const Words lab = Reduce(3, 2, src, QuantizeBy(true, n, fDither));
            for (std::size_t i = 0; i < src.size(); ++i)
                ExpectNearColour(lab[i], src[i], 2);
        }
}

TEST(ColourReduction, OneColourGivesOpaqueAverageWithAlphaKept)
{
    // Transparent pixels neither count in the RGB average nor lose their alpha.
    const Words src = {Px(255, 10, 20, 30), Px(100, 50, 61, 70), Px(0, 255, 255, 255), Px(3, 0, 0, 1)};
    // The three visible pixels count equally, whatever their alpha: red 60 / 3 = 20, green 81 / 3
    // = 27, blue 101 / 3 = 33.67, cut to 33. Weighting by alpha would give a red of 21.
    const Words expected = {Px(255, 20, 27, 33), Px(100, 20, 27, 33), Px(0, 20, 27, 33), Px(3, 20, 27, 33)};
    EXPECT_EQ(Reduce(2, 2, src, QuantizeBy(false, 1, 0)), expected);
    // With no visible pixel there is nothing to average, and the result is transparent black.
    const Words transparent = {Px(0, 9, 9, 9), Px(0, 200, 1, 2)};
    EXPECT_EQ(Reduce(2, 1, transparent, QuantizeBy(false, 1, 1)), (Words{0, 0}));
}

// A box of transparent pixels yields no entry; its empty slot must not pull
// dark pixels to black.
TEST(ColourReduction, EmptySlotsDoNotCompete)
{
    // The visible greys average (10 + 60) / 2 = 35. If the empty slot counted as black, 10 would
    // go there, being 10 away from 0 but 25 from 35. Transparent pixels keep their whole word
    // here.
    const Words src = {Grey(255, 0), Grey(10), Grey(255, 0), Grey(60), Grey(255, 0), Grey(10), Grey(255, 0), Grey(60)};
    const Words expected = {Grey(255, 0), Grey(35), Grey(255, 0), Grey(35), Grey(255, 0), Grey(35), Grey(255, 0),
                            Grey(35)};
    for (int fDither : {0, 1})
        EXPECT_EQ(Reduce(4, 2, src, QuantizeBy(false, 2, fDither)), expected);
}

TEST(ColourReduction, ErrorDiffusionKeepsMeanOfFlatArea)
{
    const Words src = FlatOverStripes();
    // 128 lies 63 from both entries, and the tie goes to the lower, so the whole area turns 65.
    EXPECT_EQ(MeanRedOfTopHalf(Reduce(64, 64, src, QuantizeBy(false, 2, 0))), 65.0);
    // Diffusion mixes 65 and 191 in nearly equal numbers, which brings the mean back to about 128.
    EXPECT_NEAR(MeanRedOfTopHalf(Reduce(64, 64, src, QuantizeBy(false, 2, 1))), 128.0, 1.5);
    const double rPlainLab = MeanRedOfTopHalf(Reduce(64, 64, src, QuantizeBy(true, 2, 0)));
    // The Lab entries are not pinned to exact values; it is enough that the plain result is
    // clearly off, so that the next check shows diffusion at work.
    EXPECT_GT(std::abs(rPlainLab - 128.0), 20.0);
    EXPECT_NEAR(MeanRedOfTopHalf(Reduce(64, 64, src, QuantizeBy(true, 2, 1))), 128.0, 3.0);
}

TEST(ColourReduction, OutOfMemoryLeavesACopy)
{
    const Words src = FourColours();
    // Both images are built before the allocator is replaced, so their own construction cannot be
    // what fails.
    auto source = MakeImage(8, 4, src);
    CImage dest(8, 4);
    gCMemory::m_pAllocProc = FailingAlloc;
    const int nRGB = CImageColourReduction::Quantize(&dest, source.get(), 2, 1);
    // Copied now, because the next call writes to the same destination.
    const Words afterRGB = Pixels(&dest);
    const int nLAB = CImageColourReduction::QuantizeViaLAB(&dest, source.get(), 2, 0);
    // The allocator is shared by the whole program, so it is put back before the checks and before
    // other tests run.
    gCMemory::ResetProcs();
    EXPECT_EQ(nRGB, kErrOutOfMemory);
    EXPECT_EQ(afterRGB, src);
    EXPECT_EQ(nLAB, kErrOutOfMemory);
    EXPECT_EQ(Pixels(&dest), src);
}

TEST(ColourReduction, PackedLabFields)
{
    // The top twelve bits run from 0 for black to 4095 for white.
    EXPECT_EQ(CImageColourReduction::PackLAB(CPixel(0xFF000000)) >> 20, 0u);
    EXPECT_EQ(CImageColourReduction::PackLAB(CPixel(kWhite)) >> 20, 4095u);
    for (uint32_t c : {kWhite, kRed, Px(255, 30, 120, 200), Grey(128)})
        ExpectNearColour(CImageColourReduction::UnpackLAB(CImageColourReduction::PackLAB(CPixel(c))).m_nValue, c, 1);
}

// --- Per-channel and HLS posterisation --------------------------------------

TEST(ColourReduction, AllCountsKeptCopies)
{
    // 255 is the count that leaves a channel alone. The HLS form must then match exactly too,
    // without rounding from a trip through HLS.
    const Words src = FourColours();
    EXPECT_EQ(Reduce(8, 4, src, ChannelsBy(255, 255, 255)), src);
    EXPECT_EQ(Reduce(8, 4, src, HlsBy(255, 255, 255)), src);
}

// Row 0 a grey ramp 0..255; row 1 weighs the levels 0, 86, 170 and 255.
TEST(ColourReduction, PosterisationLevelsOnARamp)
{
    Words src;
    for (uint32_t v = 0; v < 256; ++v)
        src.push_back(Grey(v));
    // Each of these gets 64 more pixels, so it occurs 65 times in the image and the other values
    // once.
    const uint32_t aLevel[4] = {0, 86, 170, 255};
    for (int i = 0; i < 256; ++i)
        src.push_back(Grey(aLevel[i % 4]));
    const Words out = Reduce(256, 2, src, ChannelsBy(4, 4, 4));
    // The borders lie midway between levels: 43 between 0 and 86, 128 between 86 and 170, and
    // 212.5 between 170 and 255, so 212 goes down and 213 up.
    const struct {
        uint32_t v, level;
    } kCases[] = {{0, 0},    {42, 0},    {43, 0} /* equally far: the lower */,
                  {44, 86},  {128, 86} /* equally far */, {129, 170}, {212, 170},
                  {213, 255}, {255, 255}};
    for (const auto& c : kCases)
        EXPECT_EQ(out[c.v], Grey(c.level)) << c.v;
    std::set<uint32_t> levels(out.begin(), out.end());
    EXPECT_EQ(levels.size(), 4u);
}

TEST(ColourReduction, SingleKeptValueTakesTheMostFrequent)
{
    // Red only 0 or 255, 255 the more frequent; transparent pixels neither
    // count nor change.
    const Words src = {Px(255, 0, 1, 2),   Px(255, 255, 3, 4), Px(9, 255, 5, 6),  Px(0, 0, 7, 8),
                       Px(0, 0, 9, 10),   Px(0, 0, 11, 12),   Px(255, 0, 13, 14), Px(255, 255, 15, 16)};
    // Among visible pixels red 255 occurs three times and red 0 twice. Counting the three
    // transparent ones would give 0 five votes and turn the result round. The green and blue
    // values all stay.
    const Words expected = {Px(255, 255, 1, 2), Px(255, 255, 3, 4), Px(9, 255, 5, 6),    Px(0, 0, 7, 8),
                            Px(0, 0, 9, 10),    Px(0, 0, 11, 12),   Px(255, 255, 13, 14), Px(255, 255, 15, 16)};
    EXPECT_EQ(Reduce(4, 2, src, ChannelsBy(1, 255, 254)), expected);
}

TEST(ColourReduction, HlsReductionKeepsGreysAndMergesHues)
{
    // Red and the orange (255, 64, 0) both have lightness 0.5 and saturation 1, so once they share
    // a hue they are the same colour. Six reds against two oranges decide which hue stays.
    Words src;
    for (int i = 0; i < 8; ++i)
        src.push_back(i < 6 ? kRed : Px(255, 255, 64, 0));
    src.push_back(Grey(40));
    src.push_back(Grey(200, 128));
    src.push_back(Grey(0, 0));
    src.push_back(Grey(40));
    const Words out = Reduce(4, 3, src, HlsBy(1, 255, 255));
    ExpectNearColour(out[0], kRed, 1);
    EXPECT_EQ(out[7], out[0]);  // the orange takes the red hue
    // A grey has no hue to replace, so it must come back exactly, with its alpha.
    EXPECT_EQ(out[8], Grey(40));
    EXPECT_EQ(out[9], Grey(200, 128));
    EXPECT_EQ(out[10], Grey(0, 0));
}

// --- Island cleaning --------------------------------------------------------

TEST(ColourReduction, IslandRemovesALonePixel)
{
    Words src(25, kWhite);
    // Index 12 is the centre; a window of size 3 that holds it has eight white pixels against one
    // red.
    src[12] = kRed;
    EXPECT_EQ(Reduce(5, 5, src, IslandBy(3)), Words(25, kWhite));
}

TEST(ColourReduction, IslandWindowOfSizeTwoLooksUpAndLeft)
{
    // Red at (0,0), (1,0), (0,1): the window of (1,1) is those three and
    // itself, that of (2,2) is all white.
    Words src(9, kWhite);
    src[0] = src[1] = src[3] = kRed;
    // The window starts k / 2 = 1 before the pixel and ends on it, clipped at the image's edges,
    // so the top row sees only itself.
    const Words out = Reduce(3, 3, src, IslandBy(2));
    EXPECT_EQ(out[4], kRed);
    EXPECT_EQ(out[8], kWhite);
    EXPECT_EQ(out[2], kRed);  // (1,0) red and (2,0) white: the earlier wins the tie
}

TEST(ColourReduction, IslandOfTransparentWindowIsTransparentBlack)
{
    Words src(16, Px(0, 200, 100, 50));
    src[15] = kRed;
    const Words out = Reduce(4, 4, src, IslandBy(2));
    // The result is zero, not the source word, so the colour hidden under alpha 0 is dropped.
    EXPECT_EQ(out[0], 0u);
    // One red pixel beats three transparent ones, because transparent pixels have no vote.
    EXPECT_EQ(out[15], kRed);
}

namespace {

// A plain-array mode filter with the same window rule, run from a copy or in
// place, to show that the fixture below tells the two apart.
Words ReferenceIsland(Words w, int32_t nWidth, int k, bool fInPlace)
{
    const Words original = w;
    // With fInPlace this refers to w itself, so later windows see results already written;
    // otherwise it stays on the untouched copy.
    const Words& read = fInPlace ? w : original;
    const int32_t nHeight = int32_t(w.size()) / nWidth;
    for (int32_t i = 0; i < nHeight; ++i)
        for (int32_t j = 0; j < nWidth; ++j) {
            int aCount[256] = {};
            int nBest = 0;
            uint32_t result = 0;
            // For k = 3 at row 0 this runs over rows 0 and 1: it starts at max(0, -1) and ends
            // before 2.
            for (int32_t r = std::max(0, i - k / 2); r < std::min(i - k / 2 + k, nHeight); ++r)
                for (int32_t c = std::max(0, j - k / 2); c < std::min(j - k / 2 + k, nWidth); ++c) {
                    const CPixel px(read[std::size_t(r) * nWidth + c]);
                    if (px.IsTransparent())
                        continue;
                    // The weights add up to 0x01010101, so white gives 0xFFFFFFFF without
                    // overflowing 32 bits and lands in bin 255, the last one. A grey v lands in
                    // bin v.
                    const int b = int((5036060u * px.Red() + 9886846u * px.Green() + 1920103u * px.Blue()) >> 24);
                    // The strict comparison lets the bin that first reaches a count win a tie. The
                    // result is a real pixel of that bin, not an average.
                    if (++aCount[b] > nBest) {
                        nBest = aCount[b];
                        result = px.m_nValue;
                    }
                }
            w[std::size_t(i) * nWidth + j] = result;
        }
    return w;
}

} // namespace

TEST(ColourReduction, IslandInPlaceReadsTheOriginal)
{
    const Words src = {kRed, kWhite, kRed, kWhite, kWhite, kWhite, kRed, kWhite, kRed, kWhite,
                       kRed, kWhite, kWhite, kRed, kWhite, kWhite, kRed, kWhite, kWhite, kRed};
    const Words fromCopy = ReferenceIsland(src, 5, 3, false);
    // Without this the comparisons below could pass even for a filter that reads its own output.
    ASSERT_NE(fromCopy, ReferenceIsland(src, 5, 3, true));  // the fixture shows the difference

    EXPECT_EQ(Reduce(5, 4, src, IslandBy(3)), fromCopy);
    auto image = MakeImage(5, 4, src);
    CImNav nav(image.get());
    EXPECT_EQ(CImageColourReduction::Island(nav, nav, 3), 0);
    EXPECT_EQ(Pixels(image.get()), fromCopy);

    // Two navigators over overlapping parts of one image: the destination
    // reads one column to the right of the source.
    auto shared = MakeImage(5, 4, src);
    // The right edge is exclusive, so both parts are 4 wide. Writing destination column x changes
    // source column x + 1, which the next window still needs in its original state.
    const gCRect rcSource{0, 0, 4, 4}, rcDest{1, 0, 5, 4};
    CImNav source(shared.get(), &rcSource), dest(shared.get(), &rcDest);
    // The reference gets only the source part, as windows must stop at the navigator's rectangle
    // and not reach into the image's last column.
    Words left4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            left4.push_back(src[y * 5 + x]);
    EXPECT_EQ(CImageColourReduction::Island(dest, source, 3), 0);
    const Words expected = ReferenceIsland(left4, 4, 3, false);
    const Words after = Pixels(shared.get());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(after[y * 5 + x + 1], expected[y * 4 + x]) << x << "," << y;
}
