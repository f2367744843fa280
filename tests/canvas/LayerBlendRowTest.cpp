/*
 * Checks that the fast row blenders agree bit for bit with their plain references. Random cells,
 * backdrop pixels and an opacity go through ForMode and ReferenceForMode for the same mode, and
 * the two rows each of them writes are compared whole. This is repeated for every vector target,
 * listed mode, row width and start offset. A second test checks that modes without a row function
 * give null, so callers must test the pointer before using it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "canvas/CLayerBlend.h"
#include "canvas/CLayerBlendRow.h"
#include "raster/TargetsKit.h"

namespace {

// Channel and alpha values where the rules change course, often drawn.
uint32_t Channel(std::mt19937& rng)
{
    static constexpr uint32_t kEdges[] = {0, 1, 127, 128, 254, 255};
    return rng() % 3 == 0 ? kEdges[rng() % 6] : rng() % 256;
}

uint32_t Pixel(std::mt19937& rng)
{
    return Channel(rng) << 24 | Channel(rng) << 16 | Channel(rng) << 8 | Channel(rng);
}

TEST(LayerBlendRow, VectorEqualsScalarOnRandomRows)
{
    // A fixed seed gives the same sequence of draws on each run, so a failing row can be
    // reproduced.
    std::mt19937 rng(31);
    const int32_t aModes[] = {CLayerBlend::kNormal, CLayerBlend::kMultiply, CLayerBlend::kScreen,
                              CLayerBlend::kScreen2, CLayerBlend::kMultiply2, CLayerBlend::kPassThrough};
    const uint32_t aOpacities[] = {0, 1, 128, 255, 256};
    ForEachVectorTarget([&](const char* pTarget) {
        for (const int32_t nMode : aModes)
            for (const int nWidth : kRowWidths)
                for (const int nOffset : kRowOffsets) {
                    const uint32_t o = aOpacities[rng() % 5];
                    // Two words are laid out per cell, matching the step of 2 passed below; the
                    // blenders read every second word as a pixel.
                    std::vector<uint32_t> aCells(size_t(nWidth + nOffset) * 2), aDest(size_t(nWidth + nOffset));
                    for (uint32_t& c : aCells)
                        c = Pixel(rng);
                    for (uint32_t& d : aDest)
                        d = rng() % 5 == 0 ? (Pixel(rng) & 0xFFFFFF) | (rng() % 2 ? 0xFF000000u : 0) : Pixel(rng);
                    // Makes the first source pixel equal to the one beneath it, a case random
                    // draws would hardly ever give.
                    if (nWidth > 2)
                        aCells[2 * size_t(nOffset)] = aDest[size_t(nOffset)];
                    // Guard pixels around the outputs.
                    std::vector<uint32_t> aOut(size_t(nWidth) + 2, 0xDEADBEEF), aSource(aOut), aOutRef(aOut),
                        aSourceRef(aOut);
                    const uint32_t* pCells = aCells.data() + 2 * nOffset;
                    const uint32_t* pDest = aDest.data() + nOffset;
                    // Output starts one pixel in, so the first and last elements must keep their
                    // guard value. The reference rows carry the same guards, and comparing whole
                    // vectors also exposes a write outside the row.
                    LayerBlendRow::ForMode(nMode)(aOut.data() + 1, aSource.data() + 1, pDest, pCells, 2, nWidth, o);
                    LayerBlendRow::ReferenceForMode(nMode)(aOutRef.data() + 1, aSourceRef.data() + 1, pDest, pCells,
                                                           2, nWidth, o);
                    ASSERT_EQ(aOut, aOutRef) << pTarget << " mode " << nMode << " width " << nWidth;
                    ASSERT_EQ(aSource, aSourceRef) << pTarget << " mode " << nMode << " width " << nWidth;
                }
    });
}

TEST(LayerBlendRow, OnlyTheCommonModesHaveRows)
{
    EXPECT_EQ(LayerBlendRow::ForMode(CLayerBlend::kDissolve), nullptr);
    EXPECT_EQ(LayerBlendRow::ForMode(CLayerBlend::kOverlay), nullptr);
    EXPECT_EQ(LayerBlendRow::ReferenceForMode(-1), nullptr);
}

}  // namespace
