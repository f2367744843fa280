#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cells/CLitRow.h"

namespace {

constexpr C3RPoint kFlat{0, 0, -1};

struct Lights {
    CPV2Light m_a[CPV2Light::kStandardCount];
    Lights() { CPV2Light::MakeStandard(m_a); }
};

} // namespace

// Squares of 8 aligned to the centre of a 16 by 16 canvas: the centre pixel
// starts a square.
TEST(LitRow, CheckerboardBehindTransparency)
{
    std::vector<CPixel> row(16, CPixel(0));
    row[3] = CPixel(0xFF123456);
    row[4] = CPixel(0x80000000);
    CLitRow::Checkerboard(row.data(), 0, 15, 0, 16, 16);
    // Row 0: r + 8 has bit 3 set; x + 8 has it for x 0..7 too.
    EXPECT_EQ(row[0], CLitRow::kCheckerB);
    EXPECT_EQ(row[7], CLitRow::kCheckerB);
    EXPECT_EQ(row[8], CLitRow::kCheckerA);
    EXPECT_EQ(row[15], CLitRow::kCheckerA);
    EXPECT_EQ(row[3].m_nValue, 0xFF123456u);
    // Half alpha black over 0xE0: 0xE0 - ((0xE0 * 129 + 127) >> 8) = 0x6F.
    EXPECT_EQ(row[4].m_nValue, 0xFF6F6F6Fu);
    std::vector<CPixel> row8(16, CPixel(0));
    CLitRow::Checkerboard(row8.data(), 0, 15, 8, 16, 16);
    EXPECT_EQ(row8[0], CLitRow::kCheckerA);
    EXPECT_EQ(row8[8], CLitRow::kCheckerB);
}

// Flat rings light every pixel as a flat surface, each glint going to the
// sparkle pixel at half the column.
TEST(LitRow, FlatRowLightsLikeAFlatPixel)
{
    Lights lights;
    const CCellLighting lighting(lights.m_a, CPV2Light::kStandardCount, nullptr);
    const int32_t w = 6;
    std::vector<int32_t> height(w, 5000), grain(w, 7);
    std::vector<uint32_t> material(w, 0x00FE0000);
    material[5] = 0x000000FF;
    const CLitRow::SRings rings{
        {height.data(), height.data(), height.data()}, {grain.data(), grain.data(), grain.data()}, material.data()};
    const CLitRow::SGeometry geo{w, 4, 1, 3.3, 0.5, 0.5};
    std::vector<CPixel> row(w, CPixel(0xFF806040)), sparkle(3, CPixel(0));
    CLitRow::Light(lighting, rings, geo, row.data(), 1, 5, sparkle.data());
    EXPECT_EQ(row[0].m_nValue, 0xFF806040u);
    CPixel pxSparkle(0);
    const CPixel pxGlossy = lighting.RenderPixel(kFlat, kFlat, CPixel(0xFF806040), 0xFE, 1, pxSparkle);
    for (int32_t x = 1; x < 5; ++x)
        EXPECT_EQ(row[x], pxGlossy) << x;
    // Fully metallic without a map: only the highlight, which gloss 0 lacks.
    EXPECT_EQ(row[5].m_nValue, 0xFF000000u);
}

// The slope of an edge column uses the column itself as its missing neighbour.
TEST(LitRow, EdgeColumnsClampTheirNeighbours)
{
    Lights lights;
    const CCellLighting lighting(lights.m_a, CPV2Light::kStandardCount, nullptr);
    const std::vector<int32_t> zero(3, 0);
    const std::vector<int32_t> height = {100, 40, 10};
    const std::vector<int32_t> above = {0, 0, 0}, below = {0, 0, 90};
    const std::vector<uint32_t> material(3, 0);
    const CLitRow::SRings rings{
        {above.data(), height.data(), below.data()}, {zero.data(), zero.data(), zero.data()}, material.data()};
    const double rScale = 1000;
    const CLitRow::SGeometry geo{3, 3, 1, rScale, 0, 0};
    std::vector<CPixel> row(3, CPixel(0xFFC0C0C0)), sparkle(2, CPixel(0));
    CLitRow::Light(lighting, rings, geo, row.data(), 0, 2, sparkle.data());
    const double aDx[3] = {(100 - 40) * rScale, (100 - 10) * rScale, (40 - 10) * rScale};
    const double aDy[3] = {0, 0, -90 * rScale};
    for (int x = 0; x < 3; ++x) {
        CPixel pxSparkle(0);
        const C3RPoint n = CCellLighting::Normal(aDx[x], aDy[x]);
        EXPECT_EQ(row[x], lighting.RenderPixel(n, n, CPixel(0xFFC0C0C0), 0, 1, pxSparkle)) << x;
    }
    EXPECT_NE(row[0], row[2]);
}
