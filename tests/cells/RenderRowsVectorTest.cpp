// The vector rows of the lit renderer against their scalar references on
// every vector target, on random rows of odd widths at odd starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "CellsKit.h"
#include "cells/CCellSourceRow.h"
#include "cells/CGrainRows.h"
#include "cells/CSparkle.h"
#include "cells/CStackRows.h"
#include "raster/TargetsKit.h"

namespace {

// Spare elements on both sides of the row under test. They are compared too, so a vector write
// that runs past either end is noticed.
constexpr int kGuard = 7;

uint32_t RandomWord(std::mt19937& rng)
{
    // Extreme words that uniform random draws would almost never produce.
    static const uint32_t kEdges[] = {0, 0x00FE00FF, 0x00FF0000, 0x000000FF, 0x00010001, 0xFFFFFFFF};
    const uint32_t r = rng();
    // About one word in three is an edge value. The index comes from the same draw shifted by two,
    // and the other words take a second draw, so the number of draws varies but repeats for a
    // given seed.
    return r % 3 == 0 ? kEdges[(r >> 2) % std::size(kEdges)] : uint32_t(rng());
}

// About one pixel in five is forced to all ones, on top of those RandomWord yields.
std::vector<CPixel> RandomPixels(std::mt19937& rng, size_t n)
{
    std::vector<CPixel> pixels(n);
    for (CPixel& px : pixels)
        px = CPixel(rng() % 5 == 0 ? 0xFFFFFFFFu : RandomWord(rng));
    return pixels;
}

} // namespace

// Sources and material words of random cells at opacities from none to full.
TEST(RenderRowsVector, CellSourcesEqualTheReference)
{
    ForEachVectorTarget([&](const char* pTarget) {
        // Seeded inside the lambda, so each target is tested on the same data.
        std::mt19937 rng(31);
        for (const uint32_t o : {0u, 1u, 128u, 204u, 255u, 256u}) {
            for (const int nWidth : kRowWidths) {
                for (const int nOffset : kRowOffsets) {
                    // For width 5 and offset 2 this makes 21 elements with the row at 9 to 13:
                    // seven guards and the offset before it, seven guards after.
                    const size_t nAll = size_t(nWidth + nOffset + 2 * kGuard), at = size_t(kGuard + nOffset);
                    std::vector<CPaintCell> cells(static_cast<size_t>(nAll));
                    for (CPaintCell& c : cells)
                        c = RandomCell(rng);
                    std::vector<uint32_t> material(nAll), expectedMaterial;
                    for (uint32_t& m : material)
                        m = RandomWord(rng);
                    // Copied before either call, because the material words are passed in with
                    // contents and both forms must start from the same ones.
                    expectedMaterial = material;
                    std::vector<CPixel> source = RandomPixels(rng, nAll), expectedSource = source;
                    CellSourceRow::Reference(expectedSource.data() + at, expectedMaterial.data() + at,
                                             cells.data() + at, nWidth, o);
                    CellSourceRow::Row(source.data() + at, material.data() + at, cells.data() + at, nWidth, o);
                    // Whole buffers are compared, guards included. A failed ASSERT returns from
                    // the lambda only, so it ends the current target's run and not the test body.
                    ASSERT_EQ(source, expectedSource) << pTarget << " o " << o << " width " << nWidth;
                    ASSERT_EQ(material, expectedMaterial) << pTarget << " o " << o << " width " << nWidth;
                }
            }
        }
    });
}

// The grain of rows one after the other and out of order, over papers of odd
// sizes at several scales, offsets and strengths (inverted ones too), at
// every paper alpha, into rows that already hold values.
TEST(RenderRowsVector, GrainRowsEqualGrainRow)
{
    // This generator lives outside the lambda, so the grain bytes are shared by the targets while
    // offsets, alphas and row contents run on from one target to the next.
    std::mt19937 rng(8);
    // Larger than the 59 by 37 paper set below: each row has two bytes of padding and three rows
    // follow the last. Code that took the width for the row stride would read other grain.
    std::vector<uint8_t> grain(61 * 40);
    for (uint8_t& g : grain)
        g = uint8_t(rng() % 4 == 0 ? 255 * (rng() & 1) : rng());
    ForEachVectorTarget([&](const char* pTarget) {
        for (const float rScale : {0.0f, 0.3f, 0.5f, 0.77f, 1.0f}) {
            SRenderPaper paper;
            paper.m_pGrain = grain.data();
            paper.m_nGrainWidth = 59;
            paper.m_nGrainHeight = 37;
            paper.m_nGrainRowBytes = 61;
            paper.m_rGrainScale = rScale;
            // Scales 0 and 0.3 get the inverted strength -0.73. The others get 0.5, about 0.23
            // and, at scale 1, exactly 0.
            paper.m_rGrainStrength = rScale < 0.4f ? -0.73f : 1.0f - rScale;
            // Offsets take both signs and fractions: about -21 to 21 across, and -50 to just under
            // 50 down, which is more than the paper's height.
            paper.m_rGrainOffsetX = float(int(rng() % 300) - 150) / 7;
            paper.m_rGrainOffsetY = float(int(rng() % 300) - 150) / 3;
            const int32_t nPaperAlpha = int32_t(rng() % 256);
            for (const int nWidth : kRowWidths) {
                // The canvas ends two columns after x1. Those columns and the ones before x0
                // belong to the compared row, so a write outside the span shows.
                const int32_t x0 = int32_t(rng() % 5), x1 = x0 + nWidth - 1, nCanvas = x1 + 3;
                CGrainRows rows;
                // Prepared once for the paper and span, then used for all the rows below.
                ASSERT_TRUE(rows.Prepare(paper, nCanvas, 301, x0, x1, nPaperAlpha));
                // Steps forward, jumps, goes back by one and reaches 300, the last row of the 301,
                // so anything wrongly kept from the previous row would show.
                for (const int32_t y : {0, 1, 2, 3, 150, 149, 300, 77}) {
                    std::vector<int32_t> expected(static_cast<size_t>(nCanvas));
                    for (int32_t& v : expected)
                        v = int32_t(rng() % 400000) - 200000;
                    std::vector<int32_t> actual = expected;
                    StackRows::GrainRow(paper, nCanvas, 301, y, x0, x1, nPaperAlpha, expected.data());
                    rows.Row(y, actual.data());
                    ASSERT_EQ(actual, expected) << pTarget << " scale " << rScale << " width " << nWidth << " row " << y;
                }
            }
        }
    });
}

// The glow of random filtered maps over rows of both parities, white pixels,
// dark patches and bright ones that spill.
TEST(RenderRowsVector, GlowEqualsGlowScalar)
{
    ForEachVectorTarget([&](const char* pTarget) {
        std::mt19937 rng(5);
        for (const int nWidth : kRowWidths) {
            // Half the row width rounded up, at times with one column to spare: width 5 gives 3 or
            // 4. Five map rows at half height cover y up to 9, the last row tested.
            const int32_t nMapWidth = (nWidth + 1) / 2 + int32_t(rng() % 2), nMapHeight = 5;
            std::vector<CPixel> map(size_t(nMapWidth) * nMapHeight);
            // About a quarter of the map is nearly black, a quarter bright and the rest random
            // words.
            for (CPixel& px : map)
                px = CPixel(rng() % 4 == 0 ? 0xFF010101u : rng() % 3 == 0 ? 0xFFF0E0D0u : RandomWord(rng));
            const CSparkle::SPixels filtered{map.data(), nMapWidth, nMapHeight, nMapWidth};
            for (const int nOffset : kRowOffsets) {
                for (const int32_t y : {0, 3, 6, 9}) {
                    // Capped so that at least one pixel is left: width 1 with offset 3 would start
                    // at 0.
                    const int32_t x0 = std::min(nOffset, nWidth - 1);
                    std::vector<CPixel> row = RandomPixels(rng, size_t(nWidth)), expected = row;
                    CSparkle::GlowScalar(expected.data(), x0, nWidth - 1, y, filtered);
                    CSparkle::Glow(row.data(), x0, nWidth - 1, y, filtered);
                    ASSERT_EQ(row, expected) << pTarget << " width " << nWidth << " row " << y;
                }
            }
        }
    });
}

// Both passes of the sparkle blur, with and without the threshold: bright
// and dark neighbours, rows of every width; the pass flag as well.
TEST(RenderRowsVector, SparkleFiltersEqualTheScalarForms)
{
    ForEachVectorTarget([&](const char* pTarget) {
        std::mt19937 rng(23);
        for (const bool fThreshold : {false, true}) {
            for (const int nWidth : kRowWidths) {
                std::vector<CPixel> rows[3];
                for (std::vector<CPixel>& row : rows) {
                    row = RandomPixels(rng, size_t(nWidth));
                    // About a third of the pixels keep their alpha but have two colour bytes cut
                    // to at most 31 and the lowest to at most 63, which puts dark pixels beside
                    // bright ones.
                    for (CPixel& px : row)
                        if (rng() % 3 == 0)
                            px = CPixel(px.m_nValue & 0xFF1F1F3F);
                }
                const size_t n = static_cast<size_t>(nWidth);
                std::vector<CPixel> along(n), alongScalar(n);
                const bool fAlong = CSparkle::FilterAlong(rows[1].data(), nWidth, along.data(), fThreshold);
                // EXPECT lets the run go on after a wrong flag, so the pixels are still compared.
                EXPECT_EQ(fAlong, CSparkle::FilterAlongScalar(rows[1].data(), nWidth, alongScalar.data(), fThreshold));
                ASSERT_EQ(along, alongScalar) << pTarget << " width " << nWidth;
                std::vector<CPixel> across(n), acrossScalar(n);
                // Reads the three unfiltered rows, not the output of the pass along the row, so an
                // error in one pass cannot hide or cause one in the other.
                const bool fAcross = CSparkle::FilterAcross(rows[0].data(), rows[1].data(), rows[2].data(), nWidth,
                                                            across.data(), fThreshold);
                EXPECT_EQ(fAcross, CSparkle::FilterAcrossScalar(rows[0].data(), rows[1].data(), rows[2].data(), nWidth,
                                                                acrossScalar.data(), fThreshold));
                ASSERT_EQ(across, acrossScalar) << pTarget << " width " << nWidth;
            }
        }
    });
}
