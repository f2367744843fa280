#pragma once
// The plain and the vector form of an adjustment's row of cells side by
// side: on every vector target the processor has, on random rows of odd
// widths at start offsets 0 to 3 with guard cells around them, and in place,
// as the final pass runs them.
#include "cells/CPaintCell.h"
#include "raster/TargetsKit.h"
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace cellrows {

using Row = std::function<void(const CPaintCell* source, CPaintCell* dest, int32_t n)>;
using Colour = std::function<uint32_t(std::mt19937&)>;

// A colour whose channels often lie where the rules change course: 0, 255,
// the middle, greys (three equal channels), and alpha 0 now and then.
inline uint32_t EdgeColour(std::mt19937& random)
{
    static constexpr uint32_t kEdges[] = {0, 1, 127, 128, 191, 254, 255};
    const auto channel = [&] { return random() % 3 == 0 ? kEdges[random() % 7] : uint32_t(random() & 0xFF); };
    const uint32_t alpha = random() % 6 == 0 ? 0 : (random() % 2 ? 255 : channel());
    const uint32_t r = channel();
    if (random() % 4 == 0)
        return alpha << 24 | r << 16 | r << 8 | r;
    return alpha << 24 | r << 16 | channel() << 8 | channel();
}

// A cell of the colour; its other bytes are often 0, so that clear cells
// are sometimes empty.
inline CPaintCell RandomCell(std::mt19937& random, uint32_t colour)
{
    if (random() % 3 == 0)
        return CPaintCell{colour, 0, 0, 0};
    return CPaintCell{colour, uint16_t(random()), uint8_t(random()), uint8_t(random())};
}

inline void ExpectVectorRowsEqualPlain(const Row& plain, const Row& vector, const Colour& colour,
                                       std::mt19937& random, const std::string& what)
{
    constexpr size_t kGuard = 4;
    const CPaintCell guard{0x5A5A5A5Au, 0x5A5A, 0x5A, 0x5A};
    ForEachVectorTarget([&](const char* target) {
        for (const int width : kRowWidths)
            for (const int offset : kRowOffsets) {
                const size_t first = kGuard + size_t(offset), n = first + size_t(width) + kGuard;
                std::vector<CPaintCell> source(n);
                for (CPaintCell& cell : source)
                    cell = RandomCell(random, colour(random));
                std::vector<CPaintCell> expected(n, guard), got(n, guard);
                plain(source.data() + first, expected.data() + first, width);
                vector(source.data() + first, got.data() + first, width);
                ASSERT_EQ(got, expected) << what << " on " << target << ", width " << width << " at " << offset;
                std::vector<CPaintCell> inPlace = source;
                vector(inPlace.data() + first, inPlace.data() + first, width);
                std::copy(source.begin(), source.begin() + ptrdiff_t(first), expected.begin());
                std::copy(source.end() - ptrdiff_t(kGuard), source.end(), expected.end() - ptrdiff_t(kGuard));
                ASSERT_EQ(inPlace, expected) << what << " in place on " << target << ", width " << width;
            }
    });
}

} // namespace cellrows
