/*
 * Checks the noise types that rest on the Perlin lattice, and the dendrite function, both plain
 * and tiled to a repeating frame. The tests that cover every listed type loop over kTypes, reach
 * the plain procedure through Plain and the tiled one through the fixture's Tiled, and compare
 * 16-bit results. Those values depend on the shared seed, so such tests call Seed before they
 * sample. Other tests pin exact values at lattice points, cell centres and escape cases, and the
 * last one feeds in extreme and non-finite input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "NoiseFixture.h"
#include "raster/CNoise.h"

namespace {

using Type = CNoise::ENoiseType;

class NoisePerlinTest : public NoiseFixture {};

struct TypeCase {
    Type eType;
    int nSlack;  // largest difference one wrap may make (float rounding of the sample)
};

const TypeCase kTypes[] = {
    {Type::PerlinNoise, 0},         {Type::PerlinClouds, 1},  {Type::PerlinTurbulence, 1},
    {Type::PerlinMarbleStripe, 16}, {Type::PerlinPerlin, 2},  {Type::Spirals, 2},
    {Type::LogSpirals, 2},          {Type::Caustics, 16},     {Type::SineCaustics, 8},
    {Type::Fissures, 2},            {Type::Crackles, 2},
};

// The looked-up procedure is called without a null check, so eType must be a type that has one.
uint16_t Plain(Type eType, float x, float y) { return CNoise::NoiseProc(eType)(x, y); }

// Samples of a type, plain and tiled, over a grid spanning negative and
// positive coordinates.
std::vector<uint16_t> Samples(Type eType)
{
    const gCRPoint& period = CNoise::m_ptTileBasePeriod[uint32_t(eType)];
    std::vector<uint16_t> out;
    // The grid has 24 rows of 27 points, each sampled plain and tiled, which gives 1296 values.
    // Starts and steps are multiples of a quarter that float adds exactly here, so repeated runs
    // visit identical points.
    for (float y = -2310.5f; y < 2320.0f; y += 197.25f) {
        for (float x = -2420.25f; x < 2430.0f; x += 183.5f) {
            out.push_back(Plain(eType, x, y));
            out.push_back(Tiled(eType, x, y, 3 * period.x, 2 * period.y));
        }
    }
    return out;
}

TEST_F(NoisePerlinTest, DeterministicPerSeedAndSpread)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(NameOf(c.eType));
        Seed(0x1234567u);
        std::vector<uint16_t> first = Samples(c.eType);
        // Sampled again without reseeding: sampling must not change any state that its values
        // depend on.
        EXPECT_EQ(first, Samples(c.eType));
        // Not stuck: the values spread over at least a quarter of the range.
        uint16_t lo = 65535;
        uint16_t hi = 0;
        for (uint16_t n : first) {
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
        EXPECT_GT(hi - lo, 16384);
        if (c.eType == Type::PerlinMarbleStripe) {
            EXPECT_LE(hi, 65534);
        }
        Seed(0x7654321u);
        EXPECT_NE(first, Samples(c.eType));
    }
}

TEST_F(NoisePerlinTest, CloudsAndTurbulenceAreOctaveSumsOfPerlinNoise)
{
    Seed(0xBEEFu);
    auto octaves = [](float x, float y) {
        uint32_t s = 0;
        // The octave weights are 16, 8, 4, 2 and 1, so the sum is at most 31 * 65535 = 2031585 and
        // cannot overflow 32 bits.
        for (int k = 0; k < 5; k++)
            s += uint32_t(CNoise::PerlinNoise(float(1 << k) * x, float(1 << k) * y)) << (4 - k);
        return s;
    };
    const float kPoints[][2] = {{0.0f, 0.0f}, {12.5f, -77.25f}, {-1234.5f, 987.75f}, {5e5f, -3e4f}};
    for (const auto& p : kPoints) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        uint32_t s = octaves(p[0], p[1]);
        // The shift divides by 32 although the weights add up to 31, so clouds reach at most
        // 2031585 >> 5 = 63487.
        EXPECT_EQ(CNoise::PerlinClouds(p[0], p[1]), s >> 5);
        uint32_t h = s >> 4;
        // The sum is folded around its middle: 65534 and 65535 both give 0, and the result grows
        // with the distance from there. The largest h, 126974, gives 61439, while h = 0 gives
        // 65534.
        EXPECT_EQ(CNoise::PerlinTurbulence(p[0], p[1]), h >= 65535 ? h - 65535 : 65534 - h);
    }
    // At a lattice point every octave is 32767: 31 * 32767 = 1015777.
    EXPECT_EQ(CNoise::PerlinClouds(0.0f, 0.0f), 1015777 >> 5);
    // 1015777 >> 4 is 63486, just under the fold, so the result is 2048.
    EXPECT_EQ(CNoise::PerlinTurbulence(0.0f, 0.0f), 65534 - (1015777 >> 4));
}

TEST_F(NoisePerlinTest, TiledPerlinIsMidGreyOnLatticePoints)
{
    const float kCell = CNoise::m_ptTileBasePeriod[uint32_t(Type::PerlinNoise)].x;
    for (uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
        Seed(seed);
        for (int i : {-3, 0, 1, 5}) {
            for (int j : {-1, 0, 2}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << ", cell " << i << ", " << j);
                float u = float(i) * kCell;
                float v = float(j) * kCell;
                EXPECT_EQ(Tiled(Type::PerlinNoise, u, v, kCell, kCell), 32767);
                EXPECT_EQ(Tiled(Type::PerlinNoise, u, v, 3 * kCell, 2 * kCell), 32767);
                // Each octave doubles the coordinates, which takes lattice points to lattice
                // points, so all five octaves stay at 32767 here too.
                EXPECT_EQ(Tiled(Type::PerlinClouds, u, v, 2 * kCell, kCell), 1015777 >> 5);
            }
        }
    }
}

TEST_F(NoisePerlinTest, TiledTypesRepeatWithTheFrame)
{
    Seed(0xC0FFEEu);
    // On a grid of sixteenths, so that the Perlin lattice positions of the
    // two samples differ by whole cells exactly.
    for (const TypeCase& c : kTypes)
        ExpectTiledRepeats(c.eType, {{10.25f, 7.5f}, {-33.75f, 120.125f}, {117.5f, -50.0625f}}, c.nSlack);
}

TEST_F(NoisePerlinTest, DendriteEscapesOutsideRadiusTwoAndFillsTheSet)
{
    struct Case {
        float a, b, c, d;
        float rExpected;
    };
    // c = 1 starts at (a d, b); c = 0 at (-a d, -b); c = 0.5 at (b d, -a).
    const Case kCases[] = {
        {3.0f, 0.0f, 1.0f, 1.0f, 0.0f},     {0.0f, 2.5f, 1.0f, 1.0f, 0.0f},
        {0.0f, 1.5f, 0.5f, 1.0f, 0.0f},     {0.3f, 0.0f, 1.0f, 8.0f, 0.0f},
        {1.5f, 1.5f, 0.0f, 1.0f, 0.0f},     {0.0f, 0.0f, 0.3f, 6.0f, 1.0f},
        {0.0f, 1.0f, 1.0f, 4.0f, 1.0f},     {0.0f, -1.0f, 1.0f, 1.0f, 1.0f},
        {-1.0f, 1.0f, 1.0f, 1.0f, 1.0f},    {0.25f, -1.0f, 0.0f, 4.0f, 1.0f},
    };
    // In the fourth case a d is 0.3 * 8 = 2.4, already beyond radius 2, hence 0. The last case
    // starts at (-0.25 * 4, 1) = (-1, 1), the same point as the case before it, so both must give
    // 1.
    for (const Case& k : kCases) {
        SCOPED_TRACE(testing::Message() << k.a << ", " << k.b << ", " << k.c << ", " << k.d);
        EXPECT_EQ(CNoise::Dendrite(k.a, k.b, k.c, k.d), k.rExpected);
    }
    // Escape times in between stay within 0 .. 1, also for wild input.
    const float kInf = std::numeric_limits<float>::infinity();
    for (float a : {-1.7f, -0.4f, 0.05f, 0.9f, 1.9f, kInf, NAN}) {
        for (float b : {-1.3f, 0.2f, 0.61f, 1.99f, -kInf}) {
            float r = CNoise::Dendrite(a, b, 0.37f, 5.0f);
            // Both comparisons are false for NaN, so this also rejects a NaN result.
            EXPECT_TRUE(r >= 0.0f && r <= 1.0f) << a << ", " << b << ": " << r;
        }
    }
}

TEST_F(NoisePerlinTest, DendritesSitOnCellCentresAndCorners)
{
    // Cells of 1000 units; centres at multiples of 1000, corners halfway.
    const float kPoints[][2] = {{0.0f, 0.0f}, {2000.0f, 5000.0f}, {500.0f, 500.0f},
                                {1500.0f, 3500.0f}, {-1500.0f, -2500.0f}};
    for (uint32_t seed : {0u, 77u}) {
        Seed(seed);
        for (const auto& p : kPoints) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " at " << p[0] << ", " << p[1]);
            EXPECT_EQ(CNoise::Fissures(p[0], p[1]), 65535);
            EXPECT_EQ(CNoise::Crackles(p[0], p[1]), 65535);
            // The frames are whole numbers of 1000-unit cells, so tiling keeps centres and corners
            // in place, also for points outside the frame such as (-1500, -2500).
            EXPECT_EQ(Tiled(Type::Fissures, p[0], p[1], 3000.0f, 2000.0f), 65535);
            EXPECT_EQ(Tiled(Type::Crackles, p[0], p[1], 1000.0f, 4000.0f), 65535);
        }
    }
}

// Run under the sanitizers: no input may reach undefined behaviour.
TEST_F(NoisePerlinTest, WildCoordinatesAndExtentsStayDefined)
{
    Seed(0xFFFFFFFFu);
    const float kInf = std::numeric_limits<float>::infinity();
    // -3e9 and 4e9 lie outside the 32-bit integer ranges, where converting a float directly is
    // undefined in C++; 1e-40 is a subnormal float.
    const float kCoords[] = {-1e30f, -3e9f, -65536.5f, -0.0f, 1e-40f,
                             2.5e7f, 4e9f,  1e30f,     kInf,  -kInf, NAN};
    const float kExtents[] = {157.53847f, 1e9f, 0.0f, -500.0f, kInf, NAN};
    for (const TypeCase& c : kTypes) {
        for (float x : kCoords) {
            for (float y : kCoords) {
                uint16_t n = Plain(c.eType, x, y);
                // No particular value is expected for such input, only the same one on a second
                // call.
                EXPECT_EQ(Plain(c.eType, x, y), n);
            }
            for (float e : kExtents) {
                uint16_t n = Tiled(c.eType, x, -x, e, 2 * e);
                EXPECT_EQ(Tiled(c.eType, x, -x, e, 2 * e), n);
            }
        }
    }
}

}  // namespace
