// The stencils' row loops: the vector forms equal the references bit for
// bit on random rows of odd widths, and the references follow their rules.
#include "stencils/StencilRow.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Runs each vector loop and its Scalar reference on copies of the same random row and compares the
// whole buffers, then pins the references to hand-worked values, so that an error shared by both
// forms still shows. The mask that comes out of the first comparison is the starting row for the
// later mask loops. Each comparison is an ASSERT, so the first mismatch ends the test before a
// later step can build on it.
TEST(StencilRow, VectorsMatchTheReferenceOnRandomRows)
{
    std::mt19937 rng(23);
    std::uniform_int_distribution<uint32_t> word;
    for (int32_t width : {1, 3, 7, 15, 17, 31, 33, 65, 257, 1001}) {
        // One spare element lies on each side of the row. The loops start at index 1, and
        // comparing whole vectors also catches a write just before or after the row.
        std::vector<uint8_t> coverage(size_t(width) + 2);
        for (uint8_t& c : coverage)
            c = word(rng) % 3 == 0 ? 0 : uint8_t(word(rng));
        std::vector<uint16_t> mask(size_t(width) + 2);
        for (uint16_t& m : mask)
            m = uint16_t(word(rng));
        std::vector<uint16_t> expectedMask = mask;
        StencilRow::ScalarMaxLowByte(expectedMask.data() + 1, coverage.data() + 1, width);
        StencilRow::MaxLowByte(mask.data() + 1, coverage.data() + 1, width);
        ASSERT_EQ(mask, expectedMask) << "width " << width;
        std::vector<uint16_t> set = mask, expectedSet = mask;
        StencilRow::ScalarSetLowByte(expectedSet.data() + 1, coverage.data() + 1, width);
        StencilRow::SetLowByte(set.data() + 1, coverage.data() + 1, width);
        ASSERT_EQ(set, expectedSet) << "width " << width;

        std::vector<uint32_t> shown(size_t(width) + 2);
        // About a third of the pixels get alpha 0 but keep random colour bits, so a loop that took
        // coverage from the colour would differ here.
        for (uint32_t& p : shown)
            p = word(rng) % 3 == 0 ? word(rng) & 0xFFFFFFu : word(rng);
        std::vector<uint16_t> fromShown = mask, expectedFromShown = mask;
        StencilRow::ScalarMaxLowByteFromAlpha(expectedFromShown.data() + 1, shown.data() + 1, width);
        StencilRow::MaxLowByteFromAlpha(fromShown.data() + 1, shown.data() + 1, width);
        ASSERT_EQ(fromShown, expectedFromShown) << "width " << width;
        // Goes on from the rows the raising loops left, which the ASSERT above has shown to be
        // equal.
        StencilRow::ScalarSetLowByteFromAlpha(expectedFromShown.data() + 1, shown.data() + 1, width);
        StencilRow::SetLowByteFromAlpha(fromShown.data() + 1, shown.data() + 1, width);
        ASSERT_EQ(fromShown, expectedFromShown) << "width " << width;

        const uint32_t colour = word(rng);
        std::vector<uint32_t> row(size_t(width) + 2, 0x12345678u), expectedRow = row;
        StencilRow::ScalarTint(expectedRow.data() + 1, coverage.data() + 1, colour, width);
        StencilRow::Tint(row.data() + 1, coverage.data() + 1, colour, width);
        ASSERT_EQ(row, expectedRow) << "width " << width;
    }
}

TEST(StencilRow, CoverageRaisesOnlyTheLowByteAndTintKeepsTheColour)
{
    // The low byte becomes the larger of the two: 0x10 against 0x20 gives 0x0020, while 0x80
    // against 0x40 stays. The high byte is kept.
    uint16_t mask[] = {0x1280, 0x12FF, 0xFF00, 0x0010};
    const uint8_t coverage[] = {0x40, 0x80, 0x01, 0x20};
    StencilRow::ScalarMaxLowByte(mask, coverage, 4);
    EXPECT_EQ(mask[0], 0x1280);
    EXPECT_EQ(mask[1], 0x12FF);
    EXPECT_EQ(mask[2], 0xFF01);
    EXPECT_EQ(mask[3], 0x0020);
    uint16_t replaced[] = {0x12FF, 0xFF00};
    StencilRow::ScalarSetLowByte(replaced, coverage, 2);
    EXPECT_EQ(replaced[0], 0x1240) << "set, even lower";
    EXPECT_EQ(replaced[1], 0xFF80);
    // The mask carries on from the first call. Alpha 0x7F is below the 0x80 held there and changes
    // nothing, while 0x21 just exceeds 0x20 and raises it.
    const uint32_t shown[] = {0x7FFFFFFFu, 0x90000000u, 0x00FFFFFFu, 0x21000000u};
    StencilRow::ScalarMaxLowByteFromAlpha(mask, shown, 4);
    EXPECT_EQ(mask[0], 0x1280) << "the colour does not count, only the alpha";
    EXPECT_EQ(mask[1], 0x12FF);
    EXPECT_EQ(mask[2], 0xFF01);
    EXPECT_EQ(mask[3], 0x0021);
    StencilRow::ScalarSetLowByteFromAlpha(mask, shown, 4);
    EXPECT_EQ(mask[0], 0x127F) << "set, even lower";
    EXPECT_EQ(mask[2], 0xFF00);

    uint32_t row[3] = {1, 2, 3};
    const uint8_t tint[] = {0, 0x80, 0xFF};
    // The colour's own alpha 0xAA is dropped for the coverage, and coverage 0 clears the whole
    // pixel, colour included.
    StencilRow::ScalarTint(row, tint, 0xAA4CADFFu, 3);
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[1], 0x804CADFFu);
    EXPECT_EQ(row[2], 0xFF4CADFFu);
}
