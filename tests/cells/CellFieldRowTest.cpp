#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "CellsKit.h"
#include "cells/CCellFieldRow.h"
#include "raster/TargetsKit.h"

namespace {

using CellFieldRow::EField;

// Values that cross every field's edges, and random ones.
uint32_t RandomValue(std::mt19937& rng)
{
    static const uint32_t kEdges[] = {0, 1, 0xFE, 0xFF, 0x100, 0x0FFF, 0xFFFF, 0x10000, 0x00FFFFFF, 0x01000000,
                                      0xFFFFFFFF};
    const uint32_t r = rng();
    return r % 3 == 0 ? kEdges[(r >> 2) % std::size(kEdges)] : uint32_t(rng());
}

} // namespace

// Every vector target sets each field of random cells as the cell-by-cell
// form does, on rows of odd widths at odd starts, and leaves the cells around
// the row as they were.
TEST(CellFieldRow, EqualsReferenceOnRandomRows)
{
    const EField kFields[] = {EField::Colour, EField::Height,      EField::Wet,
                              EField::Gloss,  EField::GlossAndWet, EField::Metallic};
    constexpr int kGuard = 9;
    ForEachVectorTarget([&](const char* pTarget) {
        std::mt19937 rng(77);
        for (const EField eField : kFields) {
            for (const int nWidth : kRowWidths) {
                for (const int nOffset : kRowOffsets) {
                    std::vector<CPaintCell> cells(static_cast<size_t>(nWidth + nOffset + 2 * kGuard));
                    for (CPaintCell& c : cells)
                        c = RandomCell(rng);
                    std::vector<uint32_t> values(static_cast<size_t>(nWidth));
                    for (uint32_t& v : values)
                        v = RandomValue(rng);
                    std::vector<CPaintCell> expected = cells;
                    CellFieldRow::PutReference(expected.data() + kGuard + nOffset, values.data(), nWidth, eField);
                    CellFieldRow::Put(cells.data() + kGuard + nOffset, values.data(), nWidth, eField);
                    ASSERT_EQ(cells, expected) << pTarget << " field " << int(eField) << " width " << nWidth
                                               << " offset " << nOffset;
                }
            }
        }
    });
}
