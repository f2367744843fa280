// The grid's line blending: the vector form equals the reference bit for
// bit on random rows of odd widths, and the reference follows the blend rule.
#include "guides/GridRow.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(GridRow, VectorsMatchTheReferenceOnRandomRows)
{
    std::mt19937 rng(97);
    std::uniform_int_distribution<uint32_t> pixel;
    for (int32_t width : {1, 3, 7, 17, 31, 65, 257}) {
        for (int32_t alpha : {0, 1, 45, 90, 127, 128, 150, 200, 254, 255}) {
            std::vector<uint32_t> row(size_t(width) + 2);
            for (uint32_t& p : row)
                p = pixel(rng);
            const uint32_t colour = pixel(rng);
            std::vector<uint32_t> expected = row;
            GridRow::ScalarBlend(expected.data() + 1, colour, alpha, width);
            GridRow::Blend(row.data() + 1, colour, alpha, width);
            ASSERT_EQ(row, expected) << "width " << width << " alpha " << alpha;
        }
    }
}

// The looked-up blend of the lines that cross the rows is the blend itself,
// for every coverage and colour.
TEST(GridRow, TablesBlendAsThePixelBlendDoes)
{
    std::mt19937 rng(1097);
    std::uniform_int_distribution<uint32_t> pixel;
    GridRow::SBlendTable table;
    for (int32_t alpha = 0; alpha <= 255; ++alpha) {
        const uint32_t colour = pixel(rng);
        GridRow::MakeTable(colour, alpha, table);
        for (int i = 0; i < 64; ++i) {
            const uint32_t p = pixel(rng);
            ASSERT_EQ(GridRow::BlendByTable(p, table), GridRow::BlendPixel(p, colour, alpha))
                << std::hex << p << " " << colour << std::dec << " alpha " << alpha;
        }
    }
}

TEST(GridRow, EachChannelStepsTowardTheColourAndAlphaStays)
{
    const struct {
        uint32_t pixel, colour;
        int32_t alpha;
        uint32_t out;
    } kCases[] = {
        {0x80FFFFFF, 0xFF8080FF, 0, 0x80FFFFFF},
        {0x80FFFFFF, 0x008080FF, 255, 0xFF8080FF},
        // w = 151: 255 - ((127 * 151 + 127) >> 8) = 180 for red and green, blue stays.
        {0x80FFFFFF, 0xFF8080FF, 150, 0x80B4B4FF},
        // Below 128 the weight is the coverage itself: 0 + ((255 * 60 + 127) >> 8) = 60.
        {0xFF000000, 0xFFFFFFFF, 60, 0xFF3C3C3C},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(GridRow::BlendPixel(c.pixel, c.colour, c.alpha), c.out) << std::hex << c.pixel << " " << c.alpha;
}
