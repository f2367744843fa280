#include "raster/CColourFieldRow.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TargetsKit.h"

namespace {

using ColourFieldRow::EModel;

// Channels mostly in 0..1, often at the values where the conversion changes
// course (0, 1, a sixth, a half, two thirds of the hue circle, lightness
// 0.5), with greys (saturation 0) and hues at 1.
std::vector<float> RandomChannels(std::mt19937& rng, size_t n)
{
    static constexpr float kEdges[] = {0.0f, 1.0f, 0.5f, 1.0f / 6, 2.0f / 3, 1.0f / 3, 0.999999f, 0.0019607f};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> v(n);
    for (float& c : v)
        c = rng() % 4 == 0 ? kEdges[rng() % 8] : unit(rng);
    return v;
}

} // namespace

// The vector row against the scalar one, bit for bit, at every width and
// start offset, on every vector target; alpha bytes and the pixels around
// the row untouched.
TEST(ColourFieldRow, VectorRowEqualsScalarRow)
{
    std::mt19937 rng(1234);
    ForEachVectorTarget([&](const char* target) {
        for (const EModel model : {EModel::kHLS, EModel::kRGB})
            for (const int width : kRowWidths)
                for (const int offset : kRowOffsets) {
                    const size_t n = size_t(width + offset);
                    const std::vector<float> c0 = RandomChannels(rng, n), c1 = RandomChannels(rng, n),
                                             c2 = RandomChannels(rng, n);
                    std::vector<uint32_t> expected(n + 2);
                    for (uint32_t& p : expected)
                        p = uint32_t(rng());
                    std::vector<uint32_t> got = expected;
                    ColourFieldRow::ScalarRow(model, c0.data() + offset, c1.data() + offset, c2.data() + offset,
                                              expected.data() + 1 + offset, width);
                    ColourFieldRow::Row(model, c0.data() + offset, c1.data() + offset, c2.data() + offset,
                                        got.data() + 1 + offset, width);
                    ASSERT_EQ(got, expected) << target << " width " << width << " offset " << offset;
                }
    });
}

TEST(ColourFieldRow, BytesRoundHalvesUpAndHoldAlpha)
{
    const float hue[] = {0.0f, 0.5f, 0.25f}, light[] = {0.5f, 0.5f, 1.0f}, sat[] = {1.0f, 1.0f, 0.0f};
    uint32_t pixels[] = {0x12000000u, 0xFFFFFFFFu, 0x00ABCDEFu};
    ColourFieldRow::Row(EModel::kHLS, hue, light, sat, pixels, 3);
    EXPECT_EQ(pixels[0], 0x12FF0000u);
    EXPECT_EQ(pixels[1], 0xFF00FFFFu);
    EXPECT_EQ(pixels[2], 0x00FFFFFFu);
    EXPECT_EQ(ColourFieldRow::Byte(0.5f), 128u);
    EXPECT_EQ(ColourFieldRow::Byte(-0.1f), 0u);
    EXPECT_EQ(ColourFieldRow::Byte(1.2f), 255u);
}
