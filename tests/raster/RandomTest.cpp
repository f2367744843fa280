/*
 * Pins the number sequences, the textures and the cell-visiting order that CRandom produces, so
 * that a change to its arithmetic shows up as a changed value. The drawing calls advance the
 * generator's state, while the textures are functions of position and word w0 alone and can be
 * called on a const object. Exact values are checked at chosen points, and ranges over a wide grid
 * of positions. CRandomPlace is tested as a cycle: GetPlace is called until it returns
 * kErrCompleted, after which the next call begins a new cycle.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "base/ErrorCodes.h"
#include "raster/CRandom.h"

namespace {

// The generator is taken by value, so drawing from it leaves the caller's copy where it was.
std::vector<uint32_t> Draw16(CRandom rnd, int n)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < n; i++)
        out.push_back(rnd.GetUint16());
    return out;
}

TEST(RandomTest, SeededSequencesArePinnedAndDiffer)
{
    EXPECT_EQ(Draw16(CRandom{}, 4), (std::vector<uint32_t>{14916, 49413, 54392, 44519}));
    EXPECT_EQ(Draw16(CRandom{12345, 678}, 4), (std::vector<uint32_t>{43719, 5816, 53722, 12857}));
    EXPECT_NE(Draw16(CRandom{12345, 678}, 8), Draw16(CRandom{12346, 678}, 8));

    CRandom a{7, 9};
    // One draw first, so that the copy is taken in the middle of a sequence and not at its seed.
    a.GetReal();
    CRandom b = a;  // a copy continues the same sequence
    EXPECT_EQ(a.GetReal(), b.GetReal());
}

TEST(RandomTest, GetRealStaysBelowOne)
{
    // This must be the first draw after seeding. The result has to be held under 1.0 and still lie
    // close to it, as the two bounds demand.
    CRandom rnd{0x422AFC0A, 0};  // the next raw value rounds to 1.0 in single precision
    float v = rnd.GetReal();
    EXPECT_LT(v, 1.0f);
    EXPECT_GT(v, 0.9999f);
    for (int i = 0; i < 10000; i++) {
        float r = rnd.GetReal();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(RandomTest, RandomizeLeavesSixteenBitWords)
{
    // Both words start with all 32 bits set, so the upper halves must be cleared by Randomize
    // itself.
    CRandom rnd{0xFFFFFFFF, 0xFFFFFFFF};
    for (int i = 0; i < 50; i++) {
        rnd.Randomize();
        EXPECT_LT(rnd.w0, 65536u);
        EXPECT_LT(rnd.w1, 65536u);
    }
}

// Values worked out independently from the lattice hash with w0 = 12345.
struct TextureCase {
    int32_t x, y;
    // The table rows fill these fields by position, so a new field needs its value at the same
    // place in each row.
    uint32_t cloud16, scloud16, scloud21, marble, smarble, ssmarble, snoise, scloud3, fractal, turb;
};

TEST(RandomTest, TexturesMatchPinnedValues)
{
    // The rows tie together: 1344222 * 17 >> 9 = 44632 links SCloud21 to SCloud16 at the origin.
    // Between (0, 0) and (-1, -1) SCloud16 moves only from 44632 to 44631, while Cloud16 jumps to
    // 23506.
    const TextureCase cases[] = {
        {0, 0, 44632, 44632, 1344222, 22486, 22486, 25297, 32777, 33737, 42683, 246},
        {100000, -250000, 22540, 32706, 985055, 31087, 53493, 53679, 17904, 33866, 42135, 248},
        {-70000, 3, 12978, 46674, 1405734, 43497, 8310, 5601, 28852, 34418, 45601, 248},
        {1 << 30, -(1 << 30), 52129, 22741, 684920, 17530, 31181, 30985, 30368, 26354, 27920, 250},
        {-1, -1, 23506, 44631, 1344191, 31541, 22494, 25305, 32775, 33735, 42683, 246},
    };
    const CRandom rnd{12345, 99};
    for (const TextureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(rnd.Cloud16(c.x, c.y), c.cloud16);
        EXPECT_EQ(rnd.SCloud16(c.x, c.y), c.scloud16);
        EXPECT_EQ(rnd.SCloud21(c.x, c.y), c.scloud21);
        EXPECT_EQ(rnd.Marble(c.x, c.y), c.marble);
        EXPECT_EQ(rnd.SMarble(c.x, c.y), c.smarble);
        EXPECT_EQ(rnd.SSMarble(c.x, c.y), c.ssmarble);
        // x + y cannot overflow for these rows; in the 1 << 30 row the two cancel to 0.
        EXPECT_EQ(rnd.SNoise(c.x, c.y, c.x + c.y), c.snoise);
        EXPECT_EQ(rnd.SCloud16(C3Point{c.x, c.y, -c.x}), c.scloud3);
        EXPECT_EQ(rnd.FractalSum(c.x, c.y, 100), c.fractal);
        EXPECT_EQ(rnd.Turbulence(c.x, c.y, 100), c.turb);
    }
}

TEST(RandomTest, TexturesStayInRangeAndDependOnTheSeedOnly)
{
    const CRandom a{0xBEEF, 1};
    const CRandom sameSeed{0xBEEF, 12345};  // word 1 plays no part
    const CRandom other{0xBEF0, 1};
    int nDiffer = 0;
    for (int32_t y = -400000; y < 400000; y += 37199) {
        for (int32_t x = -400000; x < 400000; x += 41011) {
            // The largest sum, 31 * 65535 = 2031585, gives 2031585 * 17 >> 9 = 67454. The result
            // can therefore pass 65535, and a caller must not store it in 16 bits unchecked.
            EXPECT_LE(a.Cloud16(x, y), (31u * 65535 * 17) >> 9);
            EXPECT_LE(a.SCloud21(x, y), 31u * 65535);
            EXPECT_LE(a.SNoise(x, y, x - y), 65535u);
            EXPECT_LE(a.Marble(x, y), 65280u);
            EXPECT_LE(a.SSMarble(x, y), 65280u);
            EXPECT_EQ(a.SCloud16(x, y), sameSeed.SCloud16(x, y));
            nDiffer += a.SCloud16(x, y) != other.SCloud16(x, y);
        }
    }
    // The grid has 22 rows of 20 points, 440 in all, so a seed differing by one must change more
    // than two thirds of them.
    EXPECT_GT(nDiffer, 300);
    EXPECT_EQ(CRandom{}.SCloud16(0, 0), CRandom{}.SCloud16(0, 0));
    EXPECT_EQ(CRandom{}.SCloud16(0, 0), 17740u);
}

TEST(RandomTest, MarbleMapping)
{
    // Table entries lie 131072 apart and come out times 256: 255 gives 65280 and 180 gives 46080.
    // Halfway to the next entry, 180 and 165 are mixed with equal weights.
    EXPECT_EQ(CRandom::MapMarble(0, false), 65280u);
    EXPECT_EQ(CRandom::MapMarble(131072, false), 46080u);
    EXPECT_EQ(CRandom::MapMarble(131072, true), 46080u);
    EXPECT_EQ(CRandom::MapMarble(131072 + 65536, false), (32768u * 180 + 32768u * 165) >> 8);
    // 2031585 is 15 * 131072 + 65505. Half the remainder, 32752, weighs the following entry, 255,
    // and 65536 - 32752 = 32784 weighs 245.
    EXPECT_EQ(CRandom::MapMarble(31 * 65535, false), (32784u * 245 + 32752u * 255) >> 8);
    EXPECT_LE(CRandom::MapMarble(0xFFFFFFFF, true), 65280u);  // out-of-range sums stay in the table
}

TEST(RandomTest, FractalSumAndTurbulenceForSmallSizes)
{
    const CRandom rnd{4242, 0};
    for (int32_t nSize : {-5, 0, 1, 2}) {
        EXPECT_EQ(rnd.FractalSum(1000, 2000, nSize), 0u);
        EXPECT_EQ(rnd.Turbulence(1000, 2000, nSize), 0u);
    }
    std::set<uint32_t> seen;
    for (int32_t x = -3000; x < 3000; x += 7)
        seen.insert(rnd.Turbulence(x, x * 3, 4));
    // Set equality asks for both: no other value may occur, and each of the two must occur at
    // least once.
    EXPECT_EQ(seen, (std::set<uint32_t>{127, 128}));
    EXPECT_LE(rnd.FractalSum(123, 456, 4), 65535u >> 1);  // one octave, halved
}

TEST(RandomTest, RandomPlaceVisitsEveryCellOnce)
{
    CRandom::CRandomPlace place;
    place.SetSize(5, 3);
    // Three bits count from 0 to 7, which covers the longer side of 5.
    EXPECT_EQ(place.m_nBits, 3);
    EXPECT_EQ(place.m_nMask, 7u);
    for (int cycle = 0; cycle < 2; cycle++) {
        std::set<std::pair<int, int>> visited;
        gCPoint pt;
        int nResult = 0;
        int nCalls = 0;
        // The call limit ends the loop if the cycle should fail to complete.
        while (nResult == 0 && nCalls < 100) {
            nResult = place.GetPlace(pt);
            nCalls++;
            ASSERT_LT(pt.x, 5);
            ASSERT_LT(pt.y, 3);
            EXPECT_TRUE(visited.insert({pt.x, pt.y}).second) << pt.x << ", " << pt.y;
        }
        EXPECT_EQ(nResult, kErrCompleted);
        // 15 cells less (0, 0), which the cycle leaves out, makes 14. The call that returns
        // kErrCompleted still delivers a cell, here (1, 0), so a caller must use the point before
        // stopping.
        EXPECT_EQ(nCalls, 14);
        EXPECT_EQ(pt.x, 1);
        EXPECT_EQ(pt.y, 0);
        EXPECT_EQ(visited.count({0, 0}), 0u);
    }
}

TEST(RandomTest, RandomPlaceWithoutAreaEndsTheCycle)
{
    CRandom::CRandomPlace place;  // never sized: behaves as 0 x 0
    gCPoint pt;
    EXPECT_EQ(place.GetPlace(pt), kErrCompleted);
    place.SetSize(0, 4);
    EXPECT_EQ(place.m_nBits, 0);
    EXPECT_EQ(place.GetPlace(pt), kErrCompleted);
    // pt is written although a width of 0 has no cells, so the point means nothing for an empty
    // area.
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, 1);
    place.m_nState = 0;  // a stuck register restarts instead of spinning
    EXPECT_EQ(place.GetPlace(pt), kErrCompleted);
}

TEST(RandomTest, TexturesAgreeAcrossThreads)
{
    const CRandom rnd{31337, 5};
    auto sample = [&rnd](int nRow) {
        std::vector<uint32_t> out;
        for (int32_t x = -200000; x < 200000; x += 9973) {
            int32_t y = nRow * 50021;
            // Three textures are folded into one word, shifted apart so that a difference in one
            // is unlikely to be hidden by another.
            out.push_back(rnd.SCloud16(x, y) ^ (rnd.Marble(x, y) << 1) ^ (rnd.Turbulence(x, y, 64) << 7));
        }
        return out;
    };
    // Sized before the threads start: each writes its own element, and the outer vector does not
    // reallocate meanwhile.
    std::vector<std::vector<uint32_t>> threaded(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; t++)
        threads.emplace_back([&, t] { threaded[t] = sample(t); });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 8; t++)
        EXPECT_EQ(threaded[t], sample(t));
}

}  // namespace
