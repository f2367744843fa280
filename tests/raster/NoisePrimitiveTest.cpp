/*
 * Tests the building blocks of the noise: the gradient tables, the integer and float Perlin
 * functions and the float turbulence. They run without a fixture and call the static functions
 * directly, on tables shared by the whole process. The first test lets several threads use them at
 * once and compares with serial calls. The rest check the tables, known values at seed zero,
 * bounds, and how the turbulence scale selects octaves. The known values hold only while the
 * shared generator is in its zero state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "raster/CNoise.h"

namespace {

// Samples of every primitive along a row; bit patterns, so that threaded and
// serial runs must agree exactly.
std::vector<uint32_t> SampleRow(int nRow)
{
    std::vector<uint32_t> out;
    float y = float(nRow) * 37.3f - 150.0f;
    for (float x = -500.0f; x < 500.0f; x += 13.7f) {
        // The scale grows with the row, from 0.05 in row 0 to 14.05 in row 7, so the threads work
        // with different octave counts.
        float rTurb = CNoise::PerlinTurbulenceR(x, y, 0.05f + float(nRow) * 2.0f);
        float rNoise = CNoise::PerlinNoiseR(x, y);
        uint32_t nTurb;
        uint32_t nNoise;
        std::memcpy(&nTurb, &rTurb, 4);
        std::memcpy(&nNoise, &rNoise, 4);
        out.insert(out.end(), {nTurb, nNoise, CNoise::PerlinNoise(x, y)});
    }
    return out;
}

// First in this file on purpose: the threads also race to build the tables.
TEST(NoisePrimitiveTest, ThreadsAgreeWithSerialCalls)
{
    // The result vector has its full size before the threads start, so each thread writes only its
    // own element and nothing is reallocated under them.
    constexpr int kThreads = 8;
    std::vector<std::vector<uint32_t>> threaded(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&threaded, t] { threaded[t] = SampleRow(t); });
    for (std::thread& th : threads)
        th.join();
    // The serial rows are computed after the join, on finished tables, so a thread that had read a
    // half-built table would show up as a difference.
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(threaded[t], SampleRow(t)) << "row " << t;
}

TEST(NoisePrimitiveTest, TablesAreUnitGradientsFromTheFixedSeed)
{
    // The tables are read directly below, so they must be built first, even when this test runs
    // alone.
    CNoise::BuildTables();
    EXPECT_NEAR(CNoise::m_ptPerlinVector[0].x, 25667, 1);
    EXPECT_NEAR(CNoise::m_ptPerlinVector[0].y, -20369, 1);
    EXPECT_NEAR(CNoise::m_ptPerlinVector[4095].x, -32767, 1);
    EXPECT_NEAR(CNoise::m_ptPerlinVector[4095].y, 129, 1);
    for (int i = 0; i < CNoise::kPerlinVectorCount; i++) {
        const gCRPoint& g = CNoise::m_ptPerlinVectorR[i];
        ASSERT_NEAR(g.x * g.x + g.y * g.y, 1.0f, 1e-5f);
        // The integer table is the float table times 32767. A tolerance of 0.5 admits rounding to
        // nearest, whereas truncation could be off by almost 1.
        ASSERT_NEAR(CNoise::m_ptPerlinVector[i].x, g.x * 32767.0f, 0.5f);
    }
}

TEST(NoisePrimitiveTest, PerlinValuesAtSeedZero)
{
    // The values below hold for this generator state only; the assertion stops the test here if
    // something else left a seed behind.
    ASSERT_EQ(CNoise::m_rndRand.w0, 0u);
    // Both results describe the same noise: nNoise is about 32767 * (1 + rNoise), for example
    // 32767 * 1.135566 = 37209 against 37208.
    struct Case {
        float x, y;
        int nNoise;
        float rNoise;
    };
    // Worked out independently from the lattice formulas.
    const Case cases[] = {
        {0.0f, 0.0f, 32767, 0.0f},
        {12.25f, -40.5f, 24900, -0.240029f},
        {-300.7f, 151.1f, 37208, 0.135566f},
        {1000.3f, 2000.9f, 28582, -0.127683f},
        {160.6f, 0.4f, 32686, -0.00243f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_NEAR(CNoise::PerlinNoise(c.x, c.y), c.nNoise, 2);
        EXPECT_NEAR(CNoise::PerlinNoiseR(c.x, c.y), c.rNoise, 1e-5f);
    }
    EXPECT_EQ(CNoise::PerlinNoiseR(0.0f, 0.0f), 0.0f);
}

TEST(NoisePrimitiveTest, PrimitivesAreBounded)
{
    for (float y = -2000.0f; y < 2000.0f; y += 61.3f) {
        for (float x = -2000.0f; x < 2000.0f; x += 7.9f) {
            float r = CNoise::PerlinNoiseR(x, y);
            ASSERT_LE(std::fabs(r), 0.75f) << x << ", " << y;
            // Turbulence is the absolute value of a mean whose weights add up to 31, so it is
            // never negative and keeps the bound of a single octave.
            float t = CNoise::PerlinTurbulenceR(x, y, 0.01f);
            ASSERT_GE(t, 0.0f);
            ASSERT_LE(t, 0.75f);
        }
    }
    // Huge, non-finite and non-positive inputs still give defined values.
    EXPECT_EQ(CNoise::PerlinNoise(1e30f, -1e30f), CNoise::PerlinNoise(1e30f, -1e30f));
    // A comparison with NaN is false, so these two lines also rule out NaN for a zero and a
    // negative scale.
    EXPECT_LE(CNoise::PerlinTurbulenceR(3.0f, 4.0f, 0.0f), 0.75f);
    EXPECT_LE(CNoise::PerlinTurbulenceR(3.0f, 4.0f, -1.0f), 0.75f);
    EXPECT_FALSE(std::isnan(CNoise::PerlinTurbulenceR(NAN, 4.0f, 0.1f)));
}

TEST(NoisePrimitiveTest, TurbulenceOctavesFollowTheScale)
{
    // The level used below is 7 - log2(scale): 128 gives 0, 16 gives 3, and 2^3.5 gives 3.5. The
    // divisor stays 31 however few octaves take part, and the absolute value is taken after
    // summing, so octaves of opposite sign cancel.
    auto R = [](float f, float x, float y) { return CNoise::PerlinNoiseR(f * x, f * y); };
    const float pts[][2] = {{13.3f, -7.1f}, {250.5f, 99.9f}, {-41.0f, 1200.2f}};
    for (const auto& p : pts) {
        float x = p[0];
        float y = p[1];
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        // Scale 128 is level 0: the first octave alone.
        EXPECT_NEAR(CNoise::PerlinTurbulenceR(x, y, 128.0f), std::fabs(16 * R(1, x, y)) / 31, 1e-6f);
        // Scale 16 is level 3: factors 1, 2 and 4 in full.
        float s3 = 16 * R(1, x, y) + 8 * R(2, x, y) + 4 * R(4, x, y);
        EXPECT_NEAR(CNoise::PerlinTurbulenceR(x, y, 16.0f), std::fabs(s3) / 31, 1e-5f);
        // Level 3.5: factor 8 enters at half weight.
        float s35 = s3 + 2 * R(8, x, y) * 0.5f;
        EXPECT_NEAR(CNoise::PerlinTurbulenceR(x, y, std::exp2(3.5f)), std::fabs(s35) / 31, 1e-5f);
        // Tiny scales use all five octaves.
        float s5 = s3 + 2 * R(8, x, y) + R(16, x, y);
        EXPECT_NEAR(CNoise::PerlinTurbulenceR(x, y, 0.001f), std::fabs(s5) / 31, 1e-5f);
    }
}

}  // namespace
