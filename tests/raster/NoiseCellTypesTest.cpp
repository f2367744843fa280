#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "NoiseFixture.h"
#include "raster/CNoise.h"
#include "raster/CNoiseCells.h"
#include "raster/CNoiseKit.h"

namespace {

using namespace NoiseCells;
using ENoiseType = CNoise::ENoiseType;

struct CPlainCase {
    const char* pName;
    CNoise::NoiseFn pFn;
};

struct CTiledCase {
    const char* pName;
    CNoise::TiledFn pFn;
    ENoiseType eType;
    bool fOwnValues;  // false: the values come from another family's primitive
};

const CPlainCase kPlain[] = {
    {"Bubbles", CNoise::Bubbles},
    {"SparseBubbles", CNoise::SparseBubbles},
    {"Dimples", CNoise::Dimples},
    {"Voronoi", CNoise::Voronoi},
    {"VoronoiPlates", CNoise::VoronoiPlates},
    {"Facets", CNoise::Facets},
    {"SmoothFacets", CNoise::SmoothFacets},
    {"SoftObject", CNoise::SoftObject},
    {"CaramelBomb", CNoise::CaramelBomb},
    {"TendrilBomb", CNoise::TendrilBomb},
    {"Corpuscles", CNoise::Corpuscles},
    {"RainBomb", CNoise::RainBomb},
};

const CTiledCase kTiled[] = {
    {"Bubbles", CNoise::BubblesTiled, ENoiseType::Bubbles, true},
    {"SparseBubbles", CNoise::SparseBubblesTiled, ENoiseType::SparseBubbles, true},
    {"Dimples", CNoise::DimplesTiled, ENoiseType::Dimples, true},
    {"Voronoi", CNoise::VoronoiTiled, ENoiseType::Voronoi, true},
    {"VoronoiPlates", CNoise::VoronoiPlatesTiled, ENoiseType::VoronoiPlates, true},
    {"Facets", CNoise::FacetsTiled, ENoiseType::Facets, true},
    {"SmoothFacets", CNoise::SmoothFacetsTiled, ENoiseType::SmoothFacets, true},
    {"SoftObject", CNoise::SoftObjectTiled, ENoiseType::SoftObject, true},
    {"CaramelBomb", CNoise::CaramelBombTiled, ENoiseType::CaramelBomb, true},
    {"TendrilBomb", CNoise::TendrilBombTiled, ENoiseType::TendrilBomb, false},
    {"Corpuscles", CNoise::CorpusclesTiled, ENoiseType::Corpuscles, true},
    {"RainBomb", CNoise::RainBombTiled, ENoiseType::RainBomb, true},
};

uint16_t CallTiled(CNoise::TiledFn pFn, float u, float v, float rExtentU, float rExtentV)
{
    return pFn(20.0f, 0, 0.0f, 3, 4, 100, u, v, rExtentU, rExtentV, 0);
}

gCRPoint Period(ENoiseType eType) { return CNoise::m_ptTileBasePeriod[uint32_t(eType)]; }

// A position in 1/8192 of a cell, in noise units for cells of that size.
float Units(int64_t nPos, float rCellSize) { return float(nPos) * rCellSize / float(kCellUnits); }

// Samples of a frame of 20 x 20 points; with min and max.
struct CFrame {
    std::vector<uint16_t> values;
    uint16_t nMin = 65535;
    uint16_t nMax = 0;
};

template <class TSample>
CFrame Frame(TSample&& sample)
{
    CFrame f;
    for (int b = 0; b < 20; b++)
        for (int a = 0; a < 20; a++) {
            const uint16_t n = sample(float(a) * 41.3f - 390.0f, float(b) * 37.9f - 410.0f);
            f.values.push_back(n);
            f.nMin = std::min(f.nMin, n);
            f.nMax = std::max(f.nMax, n);
        }
    return f;
}

class NoiseCellTypesTest : public NoiseFixture {};

TEST_F(NoiseCellTypesTest, EveryTypeIsFixedBySeedAndVaries)
{
    for (const CPlainCase& c : kPlain) {
        auto sample = [&c](float x, float y) {
            return c.pFn(x, y);
        };
        Seed(7);
        const CFrame a = Frame(sample);
        EXPECT_EQ(a.values, Frame(sample).values) << c.pName;
        EXPECT_LT(a.nMin, a.nMax) << c.pName;
        Seed(8);
        EXPECT_NE(a.values, Frame(sample).values) << c.pName;
    }
    for (const CTiledCase& c : kTiled) {
        const gCRPoint p = Period(c.eType);
        auto sample = [&c, p](float u, float v) {
            return CallTiled(c.pFn, u, v, 4 * p.x, 4 * p.y);
        };
        Seed(7);
        const CFrame a = Frame(sample);
        EXPECT_EQ(a.values, Frame(sample).values) << c.pName << " tiled";
        if (!c.fOwnValues)
            continue;
        EXPECT_LT(a.nMin, a.nMax) << c.pName << " tiled";
        Seed(8);
        EXPECT_NE(a.values, Frame(sample).values) << c.pName << " tiled";
    }
}

// Extents of 1, 2 and 3 base periods; one period is a frame of one cell on
// each axis, whose neighbours are all that same cell. The samples sit on
// whole 1/8192 of a cell, away from rounding ties.
TEST_F(NoiseCellTypesTest, TiledTypesRepeatOverTheirExtents)
{
    Seed(0x5EED);
    for (const CTiledCase& c : kTiled) {
        const gCRPoint p = Period(c.eType);
        for (float m : {1.0f, 2.0f, 3.0f}) {
            const float eu = m * p.x;
            const float ev = m * p.y;
            for (int k = 0; k < 40; k++) {
                const float u = Units(int64_t(k - 20) * 3001 + 17, p.x);
                const float v = Units(int64_t(19 - k) * 2749 + 5, p.y);
                const uint16_t n = CallTiled(c.pFn, u, v, eu, ev);
                ASSERT_EQ(n, CallTiled(c.pFn, u + eu, v, eu, ev))
                    << c.pName << " m=" << m << " k=" << k;
                ASSERT_EQ(n, CallTiled(c.pFn, u, v + ev, eu, ev))
                    << c.pName << " m=" << m << " k=" << k;
                ASSERT_EQ(n, CallTiled(c.pFn, u - 2 * eu, v - ev, eu, ev)) << c.pName << " m=" << m;
            }
        }
    }
}

// A frame of one cell: all nine neighbours hash as that cell, so every
// point lies in a region of the one plate value; two cells give at most
// four plates.
TEST_F(NoiseCellTypesTest, WrappedNeighbourhoodOfOneAndTwoCells)
{
    Seed(99);
    for (float m : {1.0f, 2.0f}) {
        std::vector<uint16_t> plates;
        Frame([&](float u, float v) {
            const uint16_t n =
                CNoise::VoronoiPlatesTiled(0, 0, 0, 0, 0, 0, u, v, 200 * m, 200 * m, 0);
            if (std::find(plates.begin(), plates.end(), n) == plates.end())
                plates.push_back(n);
            return n;
        });
        EXPECT_LE(plates.size(), size_t(m * m)) << m;
    }
    EXPECT_EQ(CNoise::VoronoiPlatesTiled(0, 0, 0, 0, 0, 0, 10, 10, 200, 200, 0),
              NoiseKit::LatticeValue(0, 0));
}

// Points of the plain grids in 1/8192 of a cell.
struct CGlobal {
    int64_t x;
    int64_t y;
};

// The feature point of plain cell (i, j).
CGlobal Feature(int64_t i, int64_t j)
{
    const COffset o = FeatureOffset(uint32_t(i), uint32_t(j));
    return {i * kCellUnits + o.x, j * kCellUnits + o.y};
}

int64_t Dist2(const CGlobal& a, const CGlobal& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The feature point nearest to that of cell (i, j); none beyond three
// cells can be, as each neighbouring cell has one within three.
CGlobal NearestOther(int64_t i, int64_t j)
{
    const CGlobal f = Feature(i, j);
    CGlobal best{};
    int64_t nBest = std::numeric_limits<int64_t>::max();
    for (int64_t dj = -3; dj <= 3; dj++)
        for (int64_t di = -3; di <= 3; di++) {
            const CGlobal o = Feature(i + di, j + dj);
            if ((di || dj) && Dist2(f, o) < nBest) {
                nBest = Dist2(f, o);
                best = o;
            }
        }
    return best;
}

int64_t CellOf(int64_t n) { return n >> 13; }

// On a feature point F1 is 0: the bubbles are full white, dimples and
// Voronoi black, and the plate is the lattice value of the point's cell all
// across a disc around it that no other region reaches.
TEST_F(NoiseCellTypesTest, ValuesOnAFeaturePoint)
{
    Seed(31337);
    for (int64_t i : {-3, 0, 4})
        for (int64_t j : {-7, -1, 2}) {
            const CGlobal f = Feature(i, j);
            EXPECT_EQ(CNoise::Bubbles(Units(f.x, 100), Units(f.y, 100)), 65535);
            EXPECT_EQ(CNoise::SparseBubbles(Units(f.x, 100), Units(f.y, 100)), 65535);
            EXPECT_EQ(CNoise::BubblesHelper(Units(f.x, 100), Units(f.y, 100), 40), 65535);
            EXPECT_EQ(CNoise::Dimples(Units(f.x, 100), Units(f.y, 100)), 0);
            const float x = Units(f.x, 200);
            const float y = Units(f.y, 200);
            EXPECT_EQ(CNoise::Voronoi(x, y), 0);
            EXPECT_GT(CNoise::Facets(x, y), 0);
            // A quarter of the way to the nearest other feature point.
            const float r =
                0.25f * std::sqrt(float(Dist2(f, NearestOther(i, j)))) * 200 / kCellUnits;
            const uint16_t nPlate = uint16_t(NoiseKit::LatticeValue(uint32_t(i), uint32_t(j)));
            for (float a = 0; a < 6.28f; a += 0.5f)
                EXPECT_EQ(CNoise::VoronoiPlates(x + r * std::cos(a), y + r * std::sin(a)), nPlate)
                    << i << "," << j;
        }
}

// Half-way between a feature point and its nearest neighbour both are
// nearest: F2 - F1 is 0, so both facet types are black there. Taken where
// the midpoint is a whole position off the cell borders and both points
// lie in its neighbourhood.
TEST_F(NoiseCellTypesTest, FacetsAreBlackWhereTwoFeaturesAreEquallyNear)
{
    Seed(4242);
    int nFound = 0;
    for (int64_t i = -6; i <= 6 && nFound < 4; i++)
        for (int64_t j = -6; j <= 6 && nFound < 4; j++) {
            const CGlobal a = Feature(i, j);
            const CGlobal b = NearestOther(i, j);
            if ((a.x + b.x) % 2 || (a.y + b.y) % 2)
                continue;
            const CGlobal m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            auto fNear = [&m](const CGlobal& p) {
                return std::abs(CellOf(m.x) - CellOf(p.x)) <= 1 &&
                       std::abs(CellOf(m.y) - CellOf(p.y)) <= 1;
            };
            if (m.x % kCellUnits == 0 || m.y % kCellUnits == 0 || !fNear(a) || !fNear(b))
                continue;
            nFound++;
            const float x = Units(m.x, 200);
            const float y = Units(m.y, 200);
            EXPECT_EQ(CNoise::FacetedHelper(x, y), 0u) << i << "," << j;
            EXPECT_EQ(CNoise::Facets(x, y), 0);
            EXPECT_EQ(CNoise::SmoothFacets(x, y), 0);
        }
    EXPECT_EQ(nFound, 4);
}

uint32_t RawSoftSum(const CBombGrid& grid, float x, float y)
{
    uint32_t nSum = 0;
    VisitObjects(grid, grid.cells.Locate(x, y), [&nSum](const CBombObject& obj) {
        const double d = std::sqrt(double(obj.nDist2));
        nSum += uint32_t(std::lround(2816.0 * (1.0 + std::cos(M_PI * d / 8192.0))));
    });
    return nSum;
}

// Where the blobs pile up beyond 16 bits the value stays white.
TEST_F(NoiseCellTypesTest, SoftObjectSumClampsToWhite)
{
    Seed(0);
    const CBombGrid grid = CBombGrid::Plain(EBomb::SoftObject);
    int nOver = 0;
    for (float y = 815; y < 835; y += 1.0f)
        for (float x = -10; x < 10; x += 1.0f)
            if (RawSoftSum(grid, x, y) > 65535) {
                nOver++;
                EXPECT_EQ(CNoise::SoftObject(x, y), 65535) << x << "," << y;
            }
    EXPECT_GT(nOver, 0);
}

// Where no object reaches, each bombing type shows its empty value: black,
// or mid grey for Rain Bomb's calm water.
TEST_F(NoiseCellTypesTest, BombingIsEmptyWhereNoObjectReaches)
{
    struct CCase {
        EBomb eKind;
        CNoise::NoiseFn pPlain;
        CNoise::TiledFn pTiled;
        uint16_t nEmpty;
    };
    const CCase cases[] = {
        {EBomb::SoftObject, CNoise::SoftObject, CNoise::SoftObjectTiled, 0},
        {EBomb::CaramelBomb, CNoise::CaramelBomb, CNoise::CaramelBombTiled, 0},
        {EBomb::TendrilBomb, CNoise::TendrilBomb, nullptr, 0},
        {EBomb::Corpuscles, CNoise::Corpuscles, CNoise::CorpusclesTiled, 0},
        {EBomb::RainBomb, CNoise::RainBomb, CNoise::RainBombTiled, 32767},
    };
    Seed(2024);
    for (const CCase& c : cases)
        for (bool fTiled : {false, true}) {
            if (fTiled && !c.pTiled)
                continue;
            const CBombGrid grid =
                fTiled ? CBombGrid::Wrapped(c.eKind, 8000, 8000) : CBombGrid::Plain(c.eKind);
            int nEmpty = 0;
            int nOther = 0;
            // Over 40 by 40 cells.
            Frame([&](float a, float b) {
                const float x = a * 20.0f;
                const float y = b * 20.0f;
                int nReach = 0;
                VisitObjects(grid, grid.cells.Locate(x, y),
                             [&nReach](const CBombObject&) { nReach++; });
                const uint16_t n = fTiled ? CallTiled(c.pTiled, x, y, 8000, 8000) : c.pPlain(x, y);
                if (nReach == 0) {
                    nEmpty++;
                    EXPECT_EQ(n, c.nEmpty) << int(c.eKind) << " tiled " << fTiled;
                }
                nOther += n != c.nEmpty;
                return n;
            });
            EXPECT_GT(nEmpty, 0) << int(c.eKind) << " tiled " << fTiled;
            EXPECT_GT(nOther, 0) << int(c.eKind) << " tiled " << fTiled;
        }
}

// Coordinates and extents far outside any frame, infinite or not numbers,
// are defined (the sanitizers watch) and repeatable.
TEST_F(NoiseCellTypesTest, ExtremeInputsAreDefined)
{
    const float rInf = std::numeric_limits<float>::infinity();
    const float rNaN = std::numeric_limits<float>::quiet_NaN();
    const float coords[] = {-1e9f,         1e9f,  -3e38f, 3e38f, -2147483648.0f,
                            2147483520.0f, -rInf, rNaN,   -0.0f};
    const float extents[] = {0.0f, -400.0f, 1e30f, rNaN, 200.0f};
    Seed(0xFFFFFFFF);
    for (float x : coords)
        for (float y : {coords[0], coords[3], coords[7], 12.5f}) {
            for (const CPlainCase& c : kPlain)
                EXPECT_EQ(c.pFn(x, y), c.pFn(x, y)) << c.pName;
            for (const CTiledCase& c : kTiled)
                for (float e : extents)
                    EXPECT_EQ(CallTiled(c.pFn, x, y, e, e), CallTiled(c.pFn, x, y, e, e))
                        << c.pName;
        }
}

}  // namespace
