/*
 * Compares vector row code and whole stretches, bit for bit, with plain rules that compute one
 * pixel at a time. The first two tests hold StretchRow's lerps against Blerp on single rows. The
 * others fill framed images with random pixels, run CStretcher and rebuild each destination pixel
 * with BilinearSample or BoxSample, which take their offsets and spans from StretcherKernels.
 * Tests that loop over targets repeat all this for each instruction set, and fixed seeds make a
 * failure repeatable.
 */
#include "base/gBlerp.h"
#include "raster/CImNav.h"
#include "raster/CStretchRow.h"
#include "raster/CStretcher.h"
#include "raster/CStretcherKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TargetsKit.h"

namespace {

std::vector<uint32_t> RandomWords(std::mt19937& rng, size_t n)
{
    std::vector<uint32_t> v(n);
    for (uint32_t& w : v)
        w = rng() % 5 == 0 ? 0xFF00FF00u ^ (rng() & 0x01010101u) : rng();
    return v;
}

// The lerps across a row against Blerp with no vertical fraction, at every
// width and start, on steps that shrink and that enlarge.
TEST(StretchRow, LerpAcrossEqualsBlerp)
{
    std::mt19937 rng(31);
    // An ASSERT inside the lambda leaves only the lambda. ForEachVectorTarget therefore still goes
    // on to the other targets and frees the dispatch at the end.
    ForEachVectorTarget([&](const char* pszTarget) {
        // Steps are 16.16 fixed point: 0.5, just above 1, 2, about 2.94 and 0.25 source pixels per
        // destination pixel.
        for (const int32_t fx : {0x8000, 0x10000 + 77, 0x20000, 0x2F0F1, 0x4000})
            for (const int nWidth : kRowWidths)
                for (const int nOffset : kRowOffsets) {
                    // 0x4321 is about 0.26 of a pixel, so offsets 1 to 3 start the row between two
                    // source pixels.
                    const int32_t x0 = nOffset * 0x4321;
                    // Each output reads row[c] and row[c + 1], so the source needs one pixel
                    // beyond the last position. The 64-bit product keeps the size calculation
                    // clear of overflow.
                    const size_t nSource = size_t((int64_t(x0) + int64_t(nWidth) * fx) >> 16) + 2;
                    const std::vector<uint32_t> row = RandomWords(rng, nSource);
                    // The extra word at the end is a guard: a write past nWidth would change it.
                    std::vector<uint32_t> out(size_t(nWidth) + 1, 0xDEADBEEF);
                    StretchRow::LerpAcross(out.data(), row.data(), x0, fx, nWidth);
                    for (int k = 0; k < nWidth; ++k) {
                        // The high 16 bits select the pixel and the next 8 are the fraction. With
                        // x0 = 0 and step 0x8000, k = 3 gives x = 0x18000, so c = 1 and t = 0x80.
                        // The largest x here, near 790 million, fits in 32 bits.
                        const int32_t x = x0 + k * fx;
                        const size_t c = size_t(x >> 16);
                        const uint32_t t = uint32_t(x >> 8) & 0xFF;
                        ASSERT_EQ(Blerp(row[c], row[c + 1], row[c], row[c + 1], t, 0), out[size_t(k)])
                            << pszTarget << " step " << fx << " width " << nWidth << " at " << k;
                    }
                    EXPECT_EQ(0xDEADBEEFu, out.back());
                }
    });
}

TEST(StretchRow, LerpBetweenEqualsBlerp)
{
    std::mt19937 rng(32);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const uint32_t t : {0u, 1u, 127u, 128u, 200u, 255u})
            for (const int nWidth : kRowWidths)
                for (const int nOffset : kRowOffsets) {
                    const std::vector<uint32_t> a = RandomWords(rng, size_t(nWidth + nOffset));
                    const std::vector<uint32_t> b = RandomWords(rng, size_t(nWidth + nOffset));
                    std::vector<uint32_t> out(size_t(nWidth + nOffset) + 1, 0xDEADBEEF);
                    // All three pointers move by the same offset, so vector loads and stores begin
                    // at different alignments.
                    StretchRow::LerpBetween(out.data() + nOffset, a.data() + nOffset, b.data() + nOffset, t, nWidth);
                    for (int k = nOffset; k < nOffset + nWidth; ++k)
                        ASSERT_EQ(Blerp(a[size_t(k)], a[size_t(k)], b[size_t(k)], b[size_t(k)], 0, t), out[size_t(k)])
                            << pszTarget << " fraction " << t << " width " << nWidth << " at " << k;
                    EXPECT_EQ(0xDEADBEEFu, out.back());
                }
    });
}

// --- Whole stretches against the pixel-by-pixel rules ------------------------

// A 32-bit image of random pixels with a frame of nMargin pixels around the
// area the navigators use, so that rows start unaligned.
struct CFramed {
    CFramed(std::mt19937& rng, int32_t w, int32_t h, int32_t nMargin)
        : image(w + 2 * nMargin, h + 2 * nMargin), rc{nMargin, nMargin, nMargin + w, nMargin + h}
    {
        CImNav nav(&image);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = CPixel(rng() % 7 == 0 ? 0xFF336699u : rng());
    }
    CImage image;
    gCRect rc;
};

uint32_t At(const CImNav& nav, int32_t x, int32_t y) { return nav.Row(y)[x].m_nValue; }

// The bilinear grid of the stretches, one destination pixel at a time.
uint32_t BilinearSample(const CImNav& source, int32_t i, int32_t j, int32_t fx, int32_t fy)
{
    using namespace StretcherKernels;
    const int64_t y = int64_t(i) * fy - GridOffset(fy);
    const int64_t x = int64_t(j) * fx - GridOffset(fx);
    const int32_t nLastRow = source.m_nHeight - 1, nLastColumn = source.m_nWidth - 1;
    // An inner position has a next row to blend with. A position on the last row already counts as
    // outer, because nTop + 1 would lie outside the source.
    const bool fInnerRow = y >= 0 && (y >> 16) < nLastRow;
    const int32_t nTop = fInnerRow ? int32_t(y >> 16) : (y < 0 ? 0 : nLastRow);
    // On outer rows both rows are the same, so ty blends a row with itself.
    const int32_t nBottom = fInnerRow ? nTop + 1 : nTop;
    const uint32_t ty = uint32_t(y >> 8) & 0xFF;
    if (x >= 0 && (x >> 16) < nLastColumn) {
        const int32_t c = int32_t(x >> 16);
        return Blerp(At(source, c, nTop), At(source, c + 1, nTop), At(source, c, nBottom), At(source, c + 1, nBottom),
                     uint32_t(x >> 8) & 0xFF, ty);
    }
    const int32_t c = x < 0 ? 0 : nLastColumn;
    // Outer columns blend vertically only. LerpPixel256 takes 0 to 256, so ty + (ty >> 7)
    // stretches the 8-bit fraction: 127 stays 127, 128 becomes 129 and 255 becomes 256, the whole
    // lower pixel.
    return CPixel::LerpPixel256(CPixel(At(source, c, nTop)), CPixel(At(source, c, nBottom)), ty + (ty >> 7)).m_nValue;
}

// The box of the supersampling, one destination pixel at a time; an empty
// box keeps the destination's pixel.
uint32_t BoxSample(const CImNav& source, int32_t i, int32_t j, int32_t fx, int32_t fy, uint32_t nKept)
{
    using namespace StretcherKernels;
    // Spans are half-open. When enlarging, two neighbouring bounds can fall on the same source
    // pixel, which leaves an empty span.
    const CSourceSpan rows = SourceSpan(i, fy), columns = SourceSpan(j, fx);
    const uint64_t n = uint64_t(columns.m_nLast - columns.m_nFirst) * uint64_t(rows.m_nLast - rows.m_nFirst);
    // This must come before BoxAverage, which would have no pixels to divide by.
    if (n == 0)
        return nKept;
    CBoxSum sum;
    for (int32_t y = rows.m_nFirst; y < rows.m_nLast; ++y)
        for (int32_t x = columns.m_nFirst; x < columns.m_nLast; ++x)
            AddToBox(sum, At(source, x, y));
    return BoxAverage<uint32_t, uint32_t>(sum, n);
}

struct StretchCase {
    int32_t nSourceWidth, nSourceHeight, nDestWidth, nDestHeight;
};

// Halves, doubles, odd ratios both ways, the row widths of every vector test.
const StretchCase kStretches[] = {
    {8, 8, 4, 4},     {66, 10, 33, 5},   {7, 9, 3, 4},     {31, 17, 15, 8},  {5, 6, 7, 15},   {2, 2, 33, 3},
    {4097, 3, 2048, 2}, {300, 7, 2, 3},  {16, 16, 1, 1},   {3, 5, 4097, 2},  {40, 40, 13, 11}, {9, 4, 18, 8},
};

void ExpectStretch(const StretchCase& s, int fAllowSuperSample, std::mt19937& rng, const char* pszTarget)
{
    // Source and destination margins add up to 3, so they always differ and the two rows start at
    // different offsets.
    const int32_t nMargin = int32_t(rng() % 4);
    CFramed source(rng, s.nSourceWidth, s.nSourceHeight, nMargin);
    CFramed dest(rng, s.nDestWidth, s.nDestHeight, 3 - nMargin);
    // The copy has to be made before the stretch. It supplies the expected frame and the pixels
    // that empty boxes keep.
    CImage original(&dest.image);
    CImNav navSource(&source.image, &source.rc), navDest(&dest.image, &dest.rc);
    ASSERT_EQ(0, CStretcher::StretchBlit(&navDest, &navSource, fAllowSuperSample));
    const int32_t fx = StretcherKernels::StepOf(s.nSourceWidth, s.nDestWidth);
    const int32_t fy = StretcherKernels::StepOf(s.nSourceHeight, s.nDestHeight);
    // 0x20000 is a step of exactly 2, so 8 to 4 already uses boxes.
    const bool fBox = fAllowSuperSample && fx >= 0x20000 && fy >= 0x20000;
    CImNav navAll(&dest.image), navOriginal(&original);
    for (int32_t y = 0; y < navAll.m_nHeight; ++y)
        for (int32_t x = 0; x < navAll.m_nWidth; ++x) {
            // The loops cover the whole image, frame included; i and j are relative to the
            // stretched area and negative in the top and left frame.
            const int32_t i = y - dest.rc.top, j = x - dest.rc.left;
            uint32_t nExpected = At(navOriginal, x, y);
            if (i >= 0 && j >= 0 && i < s.nDestHeight && j < s.nDestWidth)
                nExpected = fBox ? BoxSample(navSource, i, j, fx, fy, nExpected) : BilinearSample(navSource, i, j, fx, fy);
            ASSERT_EQ(nExpected, At(navAll, x, y))
                << pszTarget << (fBox ? " box " : " bilinear ") << s.nSourceWidth << "x" << s.nSourceHeight << " to "
                << s.nDestWidth << "x" << s.nDestHeight << " at " << j << ", " << i;
        }
}

TEST(StretchRow, BilinearStretchEqualsPixelRules)
{
    std::mt19937 rng(41);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const StretchCase& s : kStretches)
            ExpectStretch(s, 0, rng, pszTarget);
    });
}

TEST(StretchRow, BoxStretchEqualsPixelRules)
{
    std::mt19937 rng(42);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const StretchCase& s : kStretches)
            ExpectStretch(s, 1, rng, pszTarget);
    });
}

// SuperSample called directly on a step below 2, and on boxes too large for
// the vector sums, takes the pixel rules as well.
TEST(StretchRow, SuperSampleOfAnyStepEqualsPixelRules)
{
    std::mt19937 rng(43);
    // The steps are 1.5 by 1.8, then about 0.56 with some empty boxes, then boxes of 300 x 300 =
    // 90000 pixels.
    for (const StretchCase& s : {StretchCase{9, 9, 6, 5}, StretchCase{5, 5, 9, 9}, StretchCase{600, 300, 2, 1}}) {
        CFramed source(rng, s.nSourceWidth, s.nSourceHeight, 1);
        CImage dest(s.nDestWidth, s.nDestHeight);
        CImNav navSource(&source.image, &source.rc), navDest(&dest);
        // A known fill is needed because a pixel with an empty box must come back as 0x12345678.
        navDest.Fill(CPixel(0x12345678));
        ASSERT_EQ(0, CStretcher::SuperSample(&navDest, &navSource));
        const int32_t fx = StretcherKernels::StepOf(s.nSourceWidth, s.nDestWidth);
        const int32_t fy = StretcherKernels::StepOf(s.nSourceHeight, s.nDestHeight);
        for (int32_t i = 0; i < s.nDestHeight; ++i)
            for (int32_t j = 0; j < s.nDestWidth; ++j)
                ASSERT_EQ(BoxSample(navSource, i, j, fx, fy, 0x12345678), At(navDest, j, i)) << j << ", " << i;
    }
}

}  // namespace
