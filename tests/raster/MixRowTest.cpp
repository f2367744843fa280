/*
 * Holds the row versions of the mixing and blending code to the pixel-by-pixel ones, which serve
 * as the reference. Random rows, weighted towards values where the arithmetic changes course, go
 * through both, and the results must match bit for bit. The row procedures are tried directly on
 * each vector target, then through CLayerMix::Mix, where overlapping images and constant sources
 * need care. Top comes before bottom in each call, and swapping them changes the result in modes
 * such as over.
 */
#include "raster/CLayerMix.h"
#include "raster/CMixRow.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TargetsKit.h"

namespace {

constexpr uint32_t kGuard = 0xDEADBEEF;

// A channel that is often one of the values where the rules change course.
uint32_t RandomChannel(std::mt19937& rng)
{
    static constexpr uint32_t kEdges[] = {0, 1, 127, 128, 129, 254, 255};
    return rng() % 3 == 0 ? kEdges[rng() % 7] : rng() & 0xFF;
}

CPixel RandomPixel(std::mt19937& rng)
{
    uint32_t n = 0;
    for (int nShift = 0; nShift < 32; nShift += 8)
        n |= RandomChannel(rng) << nShift;
    return CPixel(n);
}

// Random tops and bottoms; now and then a grey, or a bottom of the top's
// colour, so that every early exit is taken.
void MakeRows(std::mt19937& rng, size_t n, std::vector<CPixel>& top, std::vector<CPixel>& bottom)
{
    top.resize(n);
    bottom.resize(n);
    // The special cases recur by index: at 3, 10, 17 the bottom takes the top's colour, at 5, 16,
    // 27 the top turns grey, at 6, 19, 32 the bottom does. Alpha stays random throughout.
    // Multiplying by 0x010101 copies one channel into three, so 0x40 becomes 0x404040.
    for (size_t i = 0; i < n; ++i) {
        top[i] = RandomPixel(rng);
        bottom[i] = RandomPixel(rng);
        if (i % 7 == 3)
            bottom[i].m_nValue = (bottom[i].m_nValue & 0xFF000000) | (top[i].m_nValue & 0xFFFFFF);
        if (i % 11 == 5)
            top[i].m_nValue = (top[i].m_nValue & 0xFF000000) | (top[i].Blue() * 0x010101u);
        if (i % 13 == 6)
            bottom[i].m_nValue = (bottom[i].m_nValue & 0xFF000000) | (bottom[i].Red() * 0x010101u);
    }
}

// The row procedure of every mode that has one against its pixel procedure,
// on every vector target, at each width and start offset; the pixels around
// the row stay as they were.
TEST(MixRow, EveryModeEqualsItsPixelProcedure)
{
    // The fixed seed makes a failure repeatable. The generator runs on from one target to the
    // next, so each target gets different pixels.
    std::mt19937 rng(1931);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (int nMode = 0; nMode < CLayerMix::eModeCount; ++nMode) {
            const MixRow::RowProc pRow = MixRow::ForMode(nMode);
            // Dissolve alone has no row procedure, so whoever calls ForMode must be ready for
            // null.
            if (nMode == CLayerMix::eDissolve) {
                EXPECT_EQ(nullptr, pRow);
                continue;
            }
            ASSERT_NE(nullptr, pRow) << nMode;
            const CLayerMix::MixProc pPixel = CLayerMix::GetMixFunction(nMode);
            for (const int nWidth : kRowWidths)
                for (const int nOffset : kRowOffsets) {
                    std::vector<CPixel> top, bottom;
                    MakeRows(rng, size_t(nOffset + nWidth + 4), top, bottom);
                    // Both rows start out full of guards and only the reference part is filled in.
                    // Comparing the whole vectors then also catches a write before the offset or
                    // into the four pixels after the row.
                    std::vector<CPixel> expected(top.size(), CPixel(kGuard)), actual = expected;
                    for (int i = nOffset; i < nOffset + nWidth; ++i)
                        expected[size_t(i)] = pPixel(top[size_t(i)], bottom[size_t(i)]);
                    pRow(actual.data() + nOffset, top.data() + nOffset, bottom.data() + nOffset, nWidth);
                    for (size_t i = 0; i < actual.size(); ++i)
                        ASSERT_EQ(expected[i].m_nValue, actual[i].m_nValue)
                            << pszTarget << " mode " << nMode << " width " << nWidth << " offset " << nOffset
                            << " pixel " << i << std::hex << ": top " << top[i].m_nValue << " bottom "
                            << bottom[i].m_nValue;
                }
        }
    });
}

// The destination may be the top row or the bottom row itself.
TEST(MixRow, DestinationMayBeASource)
{
    std::mt19937 rng(4);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const int nMode : {int(CLayerMix::eOver), int(CLayerMix::eUnder), int(CLayerMix::eHue)}) {
            std::vector<CPixel> top, bottom;
            // 37 is no multiple of 4, 8 or 16, so a vector loop of those widths leaves a remainder
            // that must cope with shared rows as well.
            MakeRows(rng, 37, top, bottom);
            std::vector<CPixel> expected(top.size());
            for (size_t i = 0; i < top.size(); ++i)
                expected[i] = CLayerMix::GetMixFunction(nMode)(top[i], bottom[i]);
            // Each call gets its own copy, because it overwrites one of its sources. The expected
            // row was computed before either call, from the untouched originals.
            std::vector<CPixel> onBottom = bottom, onTop = top;
            MixRow::ForMode(nMode)(onBottom.data(), top.data(), onBottom.data(), int32_t(top.size()));
            MixRow::ForMode(nMode)(onTop.data(), onTop.data(), bottom.data(), int32_t(top.size()));
            EXPECT_EQ(expected, onBottom) << pszTarget << " mode " << nMode;
            EXPECT_EQ(expected, onTop) << pszTarget << " mode " << nMode;
        }
    });
}

TEST(MixRow, AlphaBlendRowEqualsAlphaBlendProc)
{
    std::mt19937 rng(77);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const int nWidth : kRowWidths)
            for (const int nOffset : kRowOffsets) {
                std::vector<CPixel> source, dest;
                MakeRows(rng, size_t(nOffset + nWidth + 3), source, dest);
                // The destination is an input here too, so it starts with random pixels instead of
                // guards; the three after the row must keep theirs.
                std::vector<CPixel> expected = dest, actual = dest;
                for (int i = nOffset; i < nOffset + nWidth; ++i)
                    CPixel::AlphaBlendProc(&expected[size_t(i)], source[size_t(i)]);
                CPixel::AlphaBlendRow(actual.data() + nOffset, source.data() + nOffset, nWidth);
                ASSERT_EQ(expected, actual) << pszTarget << " width " << nWidth << " offset " << nOffset;
            }
    });
}

// Mix over navigators goes through the rows; a destination that lies one
// pixel to the right of its own bottom in the same image still gets what
// the pixel-by-pixel walk gives, each pixel read before it is written.
TEST(MixRow, MixOverlappingNavigatorsStaysPixelByPixel)
{
    std::mt19937 rng(12);
    std::vector<CPixel> top, bottom;
    MakeRows(rng, 40 * 3, top, bottom);
    CImage imTop(40, 3), imShared(41, 3);
    for (int32_t y = 0; y < 3; ++y) {
        CImNav navTop(&imTop), navShared(&imShared);
        for (int32_t x = 0; x < 40; ++x) {
            navTop.Row(y)[x] = top[size_t(y * 40 + x)];
            navShared.Row(y)[x] = bottom[size_t(y * 40 + x)];
        }
        navShared.Row(y)[40] = CPixel(kGuard);
    }
    std::vector<CPixel> expected(41 * 3);
    for (int32_t y = 0; y < 3; ++y) {
        CPixel* pRow = &expected[size_t(y * 41)];
        for (int32_t x = 0; x < 40; ++x)
            pRow[x] = bottom[size_t(y * 40 + x)];
        pRow[40] = CPixel(kGuard);
        // Each result becomes the bottom of the next pixel: pRow[1] is made from bottom pixel 0,
        // then pRow[2] from the new pRow[1], not from the original bottom pixel 1. Code that loads
        // several bottom pixels at once would use the old values and fail.
        for (int32_t x = 0; x < 40; ++x)
            pRow[x + 1] = CLayerMix::Multiply(top[size_t(y * 40 + x)], pRow[x]);
    }
    // The right edge is exclusive, so the destination covers columns 1 to 40, as wide as the top.
    // Column 0 must stay as it was, and the guard in column 40 is overwritten by the last pixel.
    const gCRect rcDest{1, 0, 41, 3};
    CImNav navDest(&imShared, &rcDest), navTop(&imTop), navBottom(&imShared);
    ASSERT_EQ(0, CLayerMix::Mix(&navDest, &navTop, &navBottom, CLayerMix::eMultiply));
    CImNav navAll(&imShared);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 41; ++x)
            ASSERT_EQ(expected[size_t(y * 41 + x)], navAll.Row(y)[x]) << x << ", " << y;
}

// The colour forms give a constant source's value to every pixel.
TEST(MixRow, MixWithConstantSourcesEqualsPixelProcedure)
{
    std::mt19937 rng(5);
    std::vector<CPixel> pixels, unused;
    MakeRows(rng, 300 * 2, pixels, unused);
    CImage image(300, 2), out(300, 2);
    {
        CImNav nav(&image);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 300; ++x)
                nav.Row(y)[x] = pixels[size_t(y * 300 + x)];
    }
    // With alpha 0x80 the constant neither hides the other source nor vanishes, so both count
    // whether it is top or bottom.
    const CPixel pxConstant(0x80C86432);
    for (const int nMode : {int(CLayerMix::eOver), int(CLayerMix::eScreen), int(CLayerMix::eColour)}) {
        CImNav navOut(&out), navImage(&image);
        ASSERT_EQ(0, CLayerMix::Mix(&navOut, &navImage, pxConstant, nMode));
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(CLayerMix::GetMixFunction(nMode)(pixels[i], pxConstant), navOut.Row(int32_t(i / 300))[i % 300])
                << nMode << " bottom constant, pixel " << i;
        // The same output image is used again for each mode and both source orders, so each call
        // has to write all 600 pixels; one left over from the call before would be compared with
        // the wrong reference.
        ASSERT_EQ(0, CLayerMix::Mix(&navOut, pxConstant, &navImage, nMode));
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(CLayerMix::GetMixFunction(nMode)(pxConstant, pixels[i]), navOut.Row(int32_t(i / 300))[i % 300])
                << nMode << " top constant, pixel " << i;
    }
}

}  // namespace
