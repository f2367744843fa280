/*
 * Checks the noise functions of CNoise one sample at a time, plain and tiled, without rendering an
 * image. A table of types drives the tests on seeding, on repetition with the frame and on extreme
 * input, while the others pin known values and call the lattice functions directly. The seed is
 * state shared by the lattice types, so a test that uses them sets it before it samples. Most
 * checks compare two calls that must agree, such as a point and the same point a period away, so
 * few absolute values are written down.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "NoiseFixture.h"
#include "raster/CNoise.h"

namespace {

using Type = CNoise::ENoiseType;

class NoiseValueTest : public NoiseFixture {};

// One row per noise type. The table's tests loop over these rows, so a type without a row is left
// out of all of them.
struct TypeCase {
    Type eType;
    bool fSeeded;  // draws on the lattice hash
    int nSlack;     // largest difference a wrap may make: float rounding of the sample position
};

const TypeCase kTypes[] = {
    {Type::Checkers, false, 0},     {Type::Pyramids, false, 1},       {Type::SimpleNoise, true, 0},
    // The cloud types sample at 5024 times the point: one float rounding
    // of a position a frame away moves the value by a unit or two.
    {Type::CloudNoise, true, 2},    {Type::TurbulenceNoise, true, 4}, {Type::MarbleNoise, true, 2},
    {Type::Swirls, true, 0},        {Type::Bunched, true, 0},         {Type::Circles, true, 0},
    {Type::Balls, true, 0},         {Type::Zebresque, true, 0},       {Type::Weave, true, 0},
    {Type::CircularWave, false, 1}, {Type::SineWave, false, 1},       {Type::Bricks, false, 0},
};

// Samples of a type, plain and tiled, over a small grid that spans
// negative and positive coordinates.
std::vector<uint16_t> Samples(Type eType)
{
    const gCRPoint& period = CNoise::m_ptTileBasePeriod[uint32_t(eType)];
    std::vector<uint16_t> out;
    for (float y = -310.5f; y < 320.0f; y += 97.25f) {
        for (float x = -420.25f; x < 430.0f; x += 83.5f) {
            out.push_back(CNoise::NoiseProc(eType)(x, y));
            // The frame holds 3 by 2 base periods, for Checkers 1200 by 800. The grid's negative
            // coordinates lie outside it and have to wrap.
            out.push_back(Tiled(eType, x, y, 3 * period.x, 2 * period.y));
        }
    }
    return out;
}

TEST_F(NoiseValueTest, WorkedValues)
{
    EXPECT_EQ(CNoise::Checkers(0.0f, 0.0f), 0);
    // Checkers has a period of 400, so 250 falls in its second half. The tiled call below uses a
    // frame of exactly one period and must give the same square.
    EXPECT_EQ(CNoise::Checkers(250.0f, 0.0f), 65535);
    EXPECT_EQ(Tiled(Type::Checkers, 250.0f, 0.0f, 400.0f, 400.0f), 65535);
    EXPECT_EQ(CNoise::CircularWave(0.0f, 0.0f), 65534);
    // The plain wave depends on x alone: at x = 0 it stays at the middle value 32767 however far y
    // runs.
    for (float y : {-1e6f, -3.5f, 0.0f, 77.0f, 1e9f}) {
        EXPECT_EQ(CNoise::SineWave(0.0f, y), 32767) << y;
        // The tiled wave runs along v.
        EXPECT_EQ(Tiled(Type::SineWave, y, 0.0f, 314.15927f, 314.15927f), 32767) << y;
    }
}

TEST_F(NoiseValueTest, DiscsAreEmptyAtCellCornersAndMeetAtCentres)
{
    // Positions are scaled by 480 and a cell is 65536 of those units, so a cell is about 136.53
    // wide.
    const float kCell = 65536.0f / 480.0f;
    for (uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
        Seed(seed);
        for (int k : {-2, 0, 3}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", cell " << k);
            float rCorner = float(k) * kCell;
            EXPECT_EQ(CNoise::Circles(rCorner, -rCorner), 0);
            EXPECT_EQ(CNoise::Balls(rCorner, rCorner), 0);
            // The frame is 4 cells wide, so k = -2 wraps to corner 2 while 0 and 3 lie inside it.
            EXPECT_EQ(Tiled(Type::Circles, rCorner, 2 * kCell, 4 * kCell, 4 * kCell), 0);
            // At a cell's centre the ball is as bright as the flat disc.
            float rCentre = (float(k) * 65536.0f + 32767.0f) / 480.0f;
            EXPECT_EQ(CNoise::Balls(rCentre, rCentre), CNoise::Circles(rCentre, rCentre));
            EXPECT_EQ(Tiled(Type::Balls, rCentre, rCentre, 8 * kCell, 8 * kCell),
                      Tiled(Type::Circles, rCentre, rCentre, 8 * kCell, 8 * kCell));
        }
    }
}

TEST_F(NoiseValueTest, SeedDrivesTheLatticeTypesOnly)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(NameOf(c.eType));
        Seed(0x1234567u);
        std::vector<uint16_t> first = Samples(c.eType);
        // Sampling twice under one seed must give the same values, which shows that a call leaves
        // nothing behind that alters the next.
        EXPECT_EQ(first, Samples(c.eType));
        Seed(0x7654321u);
        // This tests both directions: a seeded type must change with the seed, and an unseeded one
        // must not change at all.
        EXPECT_EQ(first != Samples(c.eType), c.fSeeded);
    }
}

TEST_F(NoiseValueTest, TiledTypesRepeatWithTheFrame)
{
    Seed(0xC0FFEEu);
    for (const TypeCase& c : kTypes)
        ExpectTiledRepeats(c.eType, {{10.25f, 7.5f}, {-33.75f, 120.125f}, {517.5f, -250.25f}}, c.nSlack);
}

TEST_F(NoiseValueTest, PeriodicNoiseWrapsAtItsPeriod)
{
    Seed(0xABCDEFu);
    const int32_t kCoords[] = {-200000, -1, 0, 12345, 65535, 70000, 190000};
    // Whole cells, and periods with a sliver of a cell left over (as the
    // cloud types' 2^20 + 2): cell and position wrap together either way.
    const int32_t kPeriods[][2] = {{3 << 16, 2 << 16}, {(3 << 16) + 2, (2 << 16) + 5}};
    for (const auto& period : kPeriods) {
        const int32_t px = period[0];
        const int32_t py = period[1];
        for (int32_t x : kCoords) {
            for (int32_t y : kCoords) {
                SCOPED_TRACE(testing::Message() << x << ", " << y << " period " << px);
                uint16_t s = CNoise::SNoiseTiled(x, y, px, py);
                EXPECT_EQ(CNoise::SNoiseTiled(x + px, y, px, py), s);
                // Five periods back makes every x in the list negative (190000 - 5 * 196608 =
                // -793040), so a remainder that keeps the sign of x would fail here.
                EXPECT_EQ(CNoise::SNoiseTiled(x - 5 * px, y, px, py), s);
                EXPECT_EQ(CNoise::SNoiseTiled(x, y + py, px, py), s);
            }
        }
    }
    for (int32_t x : kCoords) {
        for (int32_t y : kCoords) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // Every octave of the cloud sums wraps at a period of 2^20.
            const int32_t pc = 1 << 20;
            // The factor 8 carries the outer coordinates beyond one period: 190000 * 8 = 1520000,
            // against 2^20 = 1048576.
            int32_t cx = x * 8;
            int32_t cy = y * 8;
            uint16_t cloud = CNoise::SCloud16Tiled(0, 0, 0, 0, 0, 0, cx, cy, pc, pc, 0);
            EXPECT_EQ(CNoise::SCloud16Tiled(0, 0, 0, 0, 0, 0, cx + pc, cy - pc, pc, pc, 0), cloud);
            uint16_t marble = CNoise::SSMarbleTiled(0, 0, 0, 0, 0, 0, cx, cy, pc, pc, 0);
            EXPECT_EQ(CNoise::SSMarbleTiled(0, 0, 0, 0, 0, 0, cx - pc, cy + 2 * pc, pc, pc, 0), marble);
        }
    }
    // A period shorter than one cell leaves one cell: a constant.
    EXPECT_EQ(CNoise::SNoiseTiled(12345, -777, 0, -5), CNoise::SNoiseTiled(-99999, 4242, 0, -5));
}

TEST_F(NoiseValueTest, ShearMovesRowsOnlyAcrossTheSeam)
{
    Seed(0x5EEDu);
    const int32_t px = 4 << 16;
    const int32_t py = 3 << 16;
    // Only the pixel and the shift vary between calls. Pixel 90 lies past the frame's 80 pixels,
    // and 40 lies in its middle.
    auto Sheared = [&](int nPixel, int nShift, int32_t x, int32_t y) {
        // 20 pixels per period, a frame of 80 pixels.
        return CNoise::SNoiseTiled(20.0f, 0, 0, nPixel, 0, 80, x, y, px, py, nShift);
    };
    bool fMoved = false;
    for (int32_t x = -150000; x < 300000; x += 23456) {
        for (int32_t y = -90000; y < 200000; y += 31111) {
            uint16_t s = CNoise::SNoiseTiled(x, y, px, py);
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // Inside the frame, or shifted by whole lattices, nothing moves.
            EXPECT_EQ(Sheared(40, 1, x, y), s);
            // The lattice is 3 cells high along v, so shifts of 0, 3 and -6 all come to no shift,
            // even at or past the edge.
            EXPECT_EQ(Sheared(90, 0, x, y), s);
            EXPECT_EQ(Sheared(90, 3, x, y), s);
            EXPECT_EQ(Sheared(5, -6, x, y), s);
            // One changed sample is enough, since a shifted sample may happen to keep its value.
            // Without this flag the equalities above would also hold if the shift were ignored.
            fMoved |= Sheared(90, 1, x, y) != s || Sheared(5, 1, x, y) != s;
        }
    }
    EXPECT_TRUE(fMoved);
    // Circles: past the frame edge the v cell moves by the shift.
    const float kCell = 65536.0f / 480.0f;
    auto Disc = [&](int nPixel, int nShift, float rCellV) {
        return CNoise::CirclesTiled(20.0f, 0, 0.0f, nPixel, 0, 80, 0.5f * kCell, rCellV * kCell, 4 * kCell,
                                    3 * kCell, nShift);
    };
    EXPECT_EQ(Disc(90, 3, 0.5f), Disc(10, 1, 0.5f));
    // The shift is subtracted from the v cell, modulo 3 cells. With -1, cell 0 becomes 0 + 1 = 1,
    // hence 1.5; with 1 it becomes -1, which wraps to 2, hence 2.5.
    EXPECT_EQ(Disc(90, -1, 0.5f), Disc(10, 0, 1.5f));
    EXPECT_EQ(Disc(90, 1, 0.5f), Disc(10, 0, 2.5f));
}

// Apart from the Checkers check, the results are not compared: the calls only have to return,
// without a trap or a sanitizer report.
TEST_F(NoiseValueTest, ExtremeInputsGiveDefinedValues)
{
    // Converting a float that doesn't fit to an integer is undefined in C++. 3e9 exceeds the int32
    // range, 1e30 exceeds 64 bits too, and infinity and NaN have no integer value.
    const float kInf = std::numeric_limits<float>::infinity();
    const float kValues[] = {-1e30f, -3e9f, -123456.7f, -0.3f, 0.0f, 0.7f, 99999.9f, 3e9f, 1e30f,
                             kInf,   -kInf, NAN};
    for (uint32_t seed : {0u, 0xFFFFFFFFu}) {
        Seed(seed);
        for (const TypeCase& c : kTypes) {
            SCOPED_TRACE(NameOf(c.eType));
            const gCRPoint& period = CNoise::m_ptTileBasePeriod[uint32_t(c.eType)];
            CNoise::TiledFn tiled = CNoise::NoiseProcTiled(c.eType);
            for (float x : kValues) {
                for (float y : kValues) {
                    uint16_t n = CNoise::NoiseProc(c.eType)(x, y);
                    if (c.eType == Type::Checkers) {
                        EXPECT_TRUE(n == 0 || n == 65535);
                    }
                    tiled(100.0f, 0, x, 0, 0, 100, x, y, period.x, period.y, 0);
                    // Here the periods are the sample values themselves, so they become zero,
                    // negative, infinite or NaN, and the frame size is 0.
                    tiled(1e30f, 3, y, INT_MAX, INT_MIN, 0, x, y, x, y, INT_MIN);
                }
            }
            for (int q : {-1, 1, 2, 7}) {
                tiled(NAN, q, -5.5f, INT_MIN, INT_MAX, INT_MAX, -1e9f, 1e9f, 0.0f, -50.0f, INT_MAX);
                tiled(-3.0f, q, 1e30f, 0, 0, -1, 12.5f, -7.25f, 2 * period.x, period.y, -7);
            }
        }
    }
    // These include the pairs that break integer division: a period of 0, and INT_MIN with a
    // period of -1, whose quotient overflows. Swapping a and b puts each value in both roles.
    const int32_t kInts[] = {INT_MIN, -65536, -1, 0, 1, 65535, INT_MAX};
    for (int32_t a : kInts) {
        for (int32_t b : kInts) {
            CNoise::SNoiseTiled(a, b, a, b);
            CNoise::SNoiseTiled(b, a, INT_MAX, INT_MIN);
            CNoise::SNoiseTiled(1e30f, 2, a, a, b, b, a, b, b, a, a);
            CNoise::SCloud16Tiled(0, 0, 0, 0, 0, 0, a, b, b, a, 0);
            CNoise::SSMarbleTiled(0, 0, 0, 0, 0, 0, b, a, a, INT_MAX, 0);
        }
    }
}

}  // namespace
