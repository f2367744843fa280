// The 8-bit navigator's row sampler: the vector form and the reference give
// the navigator's own bilinear sample at every point of rows stepping
// across images turned, mirrored and scaled, inside, over the edges and far
// outside, on odd widths and on rectangles cut from a larger image.
#include "raster/CImNav8.h"
#include "raster/CImNav8Row.h"
#include "raster/CImage8.h"
#include "TargetsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct SStep {
    const char* name;
    double dx, dy; // pixels a step
};

int32_t Fixed(double v) { return int32_t(std::lround(v * 65536.0)); }

TEST(ImNav8Row, EveryPointIsTheNavigatorsSampleOnTurnedMirroredAndScaledRows)
{
    const SStep steps[] = {
        {"level", 1, 0},          {"turned", 0.9511, 0.3090}, {"quarter turn", 0, 1},
        {"mirrored", -1, 0},      {"turned and mirrored", -0.7071, -0.7071},
        {"scaled up", 0.137, 0.021}, {"scaled down", 3.31, -1.7}, {"standing", 0, 0},
    };
    // Whole images, and rectangles of a larger one reaching its last row and column.
    struct SSource {
        int32_t w, h;
        gCRect rect;
    };
    const SSource sources[] = {{37, 23, {0, 0, 37, 23}}, {2, 2, {0, 0, 2, 2}},   {5, 1, {0, 0, 5, 1}},
                               {1, 6, {0, 0, 1, 6}},     {41, 29, {9, 4, 41, 29}}, {64, 16, {60, 0, 64, 16}}};
    std::mt19937 rng(11);
    for (const SSource& source : sources) {
        CImage8 image(source.w, source.h);
        CImNav8 whole(&image);
        for (int32_t y = 0; y < source.h; ++y)
            for (int32_t x = 0; x < source.w; ++x)
                whole.Row(y)[x] = uint8_t(rng() % 4 == 0 ? 255 : rng());
        whole.Unlock();
        CImNav8 nav(&image, &source.rect);
        ASSERT_NE(nav.m_pData, nullptr);
        const double rw = nav.m_nWidth, rh = nav.m_nHeight;
        std::uniform_real_distribution<double> startX(-3 - rw, 2 * rw + 3), startY(-3 - rh, 2 * rh + 3);
        for (const SStep& step : steps)
            for (int32_t n : {1, 3, 7, 17, 31, 33, 65, 257}) {
                const int32_t x = Fixed(startX(rng)), y = Fixed(startY(rng));
                const int32_t dx = Fixed(step.dx), dy = Fixed(step.dy);
                std::vector<uint8_t> vector(size_t(n) + 2, 0xA5), scalar = vector, expected = vector;
                for (int32_t i = 0; i < n; ++i)
                    expected[size_t(i) + 1] = nav.SubSample(x + i * dx, y + i * dy);
                ImNav8Row::ScalarSubSample(nav, x, y, dx, dy, scalar.data() + 1, n);
                ForEachVectorTarget([&](const char* target) {
                    std::fill(vector.begin() + 1, vector.end() - 1, 0xA5);
                    ImNav8Row::SubSample(nav, x, y, dx, dy, vector.data() + 1, n);
                    EXPECT_EQ(vector, expected)
                        << target << ": " << step.name << ", " << n << " on " << source.w << " x " << source.h;
                });
                ASSERT_EQ(scalar, expected) << step.name << ", " << n << " on " << source.w << " x " << source.h;
            }
    }
}

// A row whose 16.16 points wrap around passes through the image again, as
// the reference's do: a quarter of the way round from the far right edge
// the point lies half a pixel left of the image.
TEST(ImNav8Row, PointsWrapAsTheReferencesDo)
{
    CImage8 image(9, 9);
    CImNav8 nav(&image);
    nav.Fill(200);
    const int32_t x = 0x7FFF8000, y = 4 * 65536, step = 0x40000000;
    uint8_t expected[9], vector[9];
    ImNav8Row::ScalarSubSample(nav, x, y, step, 0, expected, 9);
    for (int32_t i = 0; i < 9; ++i)
        ASSERT_EQ(expected[i], nav.SubSample(int32_t(uint32_t(x) + uint32_t(i) * uint32_t(step)), y)) << i;
    EXPECT_EQ(expected[2], 100) << "half of the edge pixel";
    ForEachVectorTarget([&](const char* target) {
        ImNav8Row::SubSample(nav, x, y, step, 0, vector, 9);
        EXPECT_TRUE(std::equal(vector, vector + 9, expected)) << target;
    });
}

} // namespace
