#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "canvas/CLayerBlend.h"
#include "canvas/CLayerBumpRow.h"
#include "raster/TargetsKit.h"

// Every bump mode's vector row against its height procedure cell after
// cell, on every vector target: heights far above and below the cells' (a
// replace then moves far), cells of every alpha, opacities from none to
// full; the heights around the row stay as they were.
TEST(LayerBumpRow, VectorEqualsScalarOnRandomRows)
{
    constexpr int kGuard = 5;
    ForEachVectorTarget([&](const char* pTarget) {
        std::mt19937 rng(17);
        for (const int32_t nMode : {int32_t(CLayerBlend::kBumpMax), int32_t(CLayerBlend::kBumpReplace),
                                    int32_t(CLayerBlend::kBumpAdd), int32_t(7)}) {
            for (const int32_t o : {0, 1, 200, 256}) {
                for (const int nWidth : kRowWidths) {
                    for (const int nOffset : kRowOffsets) {
                        const size_t nAll = size_t(nWidth + nOffset + 2 * kGuard), at = size_t(kGuard + nOffset);
                        std::vector<CPaintCell> cells(nAll);
                        std::vector<int32_t> heights(nAll);
                        for (size_t i = 0; i < nAll; ++i) {
                            const uint32_t r = rng();
                            cells[i] = CPaintCell{(r % 4 == 0 ? 0xFF000000u : r % 4 == 1 ? 0u : uint32_t(rng())),
                                                  uint16_t(rng()), uint8_t(r >> 8), uint8_t(r >> 16)};
                            heights[i] = r % 5 == 0 ? int32_t(rng()) / 2 : int32_t(rng() % 40000000) - 20000000;
                        }
                        std::vector<int32_t> expected = heights;
                        LayerBumpRow::ReferenceForMode(nMode)(expected.data() + at, cells.data() + at, nWidth, o);
                        LayerBumpRow::ForMode(nMode)(heights.data() + at, cells.data() + at, nWidth, o);
                        ASSERT_EQ(heights, expected) << pTarget << " mode " << nMode << " o " << o << " width "
                                                     << nWidth;
                    }
                }
            }
        }
    });
}
