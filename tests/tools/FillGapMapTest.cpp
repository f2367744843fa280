#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppMac.h"
#include "framework/CThreadPool.h"
#include "platform/PlatformBackend.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CVoronoi.h"
#include "support/ThreadingSwitches.h"
#include "tools/CFillGapMap.h"

namespace {

using CLevels = CTileMapBase<unsigned char>;

// A transparent layer with opaque walls, matched as a fill from a
// transparent cell does: transparent cells are fillable, opaque ones closed.
class FillGapMapTest : public ::testing::Test {
protected:
    void SetUp() override { Resize(120, 60); }

    void Resize(int32_t w, int32_t h)
    {
        ASSERT_EQ(m_Layer.SetSize(uint32_t(w), uint32_t(h)), kErrNone);
        m_Gamma.SetGamma(1.7);
        m_Params.match.m_rTolerance = 0.99f;
        m_Params.pGamma = &m_Gamma;
    }
    void Wall(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        CPaintCellNav nav(&m_Layer.m_Cells, nullptr);
        const CPaintCell cell{0xff000000u, 0, 0, 0};
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                nav.SetRandomCell(x, y, &cell);
    }
    // A wall down the middle, 4 cells thick, with a passage 3 cells wide.
    void TwoRoomsWithPassage()
    {
        Wall(58, 0, 62, 28);
        Wall(58, 31, 62, 60);
    }
    int Build(int32_t nGap, CLevels& levels)
    {
        m_Params.nGapSize = nGap;
        return CFillGapMap::Create(nullptr, &m_Layer, m_Params, levels);
    }
    int Build(int32_t nGap) { return Build(nGap, m_Levels); }
    static uint8_t LevelAt(CLevels& levels, int32_t x, int32_t y)
    {
        CLevels::CMapTile* pTile = levels.GetTile(levels.SlotOf(x, y), 1);
        return pTile ? pTile->Elements()[((y & 127) << 7) + (x & 127)] : 0;
    }
    uint8_t Level(int32_t x, int32_t y) { return LevelAt(m_Levels, x, y); }
    bool Fillable(int32_t x, int32_t y)
    {
        return x >= 0 && y >= 0 && x < m_Layer.Width() && y < m_Layer.Height() &&
               m_Layer.m_Cells.SubSamplePixelFastUnsafe(x << 16, y << 16).Alpha() == 0;
    }
    // The cells a four-way flood from the seed reaches under the level rule.
    std::vector<uint8_t> Flood(int32_t sx, int32_t sy)
    {
        const int32_t w = m_Layer.Width();
        std::vector<uint8_t> seen(size_t(w * m_Layer.Height()), 0);
        std::deque<std::pair<int32_t, int32_t>> queue{{sx, sy}};
        seen[size_t(sy * w + sx)] = 1;
        while (!queue.empty()) {
            const auto [x, y] = queue.front();
            queue.pop_front();
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int32_t nx = x + dx, ny = y + dy;
                if (!Fillable(nx, ny) || seen[size_t(ny * w + nx)] ||
                    !FillGapLevelAllows(Level(x, y), Level(nx, ny)))
                    continue;
                seen[size_t(ny * w + nx)] = 1;
                queue.push_back({nx, ny});
            }
        }
        return seen;
    }

    CLayer m_Layer;
    CPixel::CGammaTable m_Gamma;
    SFillGapParams m_Params;
    CLevels m_Levels;
};

std::vector<int32_t> LevelsFrom(int32_t nGap)
{
    std::vector<int32_t> levels;
    for (int32_t L = nGap; L >= 2; L = CFillGapMap::NextLevel(L))
        levels.push_back(L);
    return levels;
}

TEST(FillGapLevels, LevelsFallFromTheGapSize)
{
    EXPECT_EQ(LevelsFrom(30), (std::vector<int32_t>{30, 25, 20, 17, 14, 11, 8, 6, 4, 2}));
    EXPECT_EQ(LevelsFrom(11), (std::vector<int32_t>{11, 8, 6, 4, 2}));
    EXPECT_EQ(LevelsFrom(2), (std::vector<int32_t>{2}));
    EXPECT_EQ(CFillGapMap::CulledValue(10), 240);
    EXPECT_EQ(CFillGapMap::CulledValue(100), 150);
}

TEST(FillGapLevels, FloodOnlyClimbs)
{
    EXPECT_TRUE(FillGapLevelAllows(0, 0));
    EXPECT_TRUE(FillGapLevelAllows(0, 240));
    EXPECT_TRUE(FillGapLevelAllows(240, 255));
    EXPECT_FALSE(FillGapLevelAllows(242, 240));
    EXPECT_FALSE(FillGapLevelAllows(255, 0));
}

TEST(FillGapRidge, RidgeIsWhereTheCoreDistanceStopsRising)
{
    struct SCase {
        uint32_t aDistance[9]; // 3 x 3, row by row; the centre is tested
        bool fRidge;
    };
    const SCase cases[] = {
        {{40, 50, 40, 40, 50, 40, 40, 50, 40}, true},  // seam between a left and a right core
        {{40, 40, 40, 50, 50, 50, 40, 40, 40}, true},  // seam between an upper and a lower core
        {{30, 40, 50, 30, 40, 50, 30, 40, 50}, false}, // rising to the right
        {{30, 40, 50, 30, 40, 49, 30, 40, 49}, true},  // rising by less than 10/16 cell
        {{50, 50, 50, 50, 50, 50, 50, 50, 60}, true},  // only one corner rises
    };
    for (const SCase& k : cases) {
        CImage image(3, 3);
        CImNav nav(&image);
        for (int32_t i = 0; i < 9; ++i)
            reinterpret_cast<uint32_t*>(nav.RowAddress(i / 3))[i % 3] = k.aDistance[i] * 0x10001u;
        EXPECT_EQ(CFillGapMap::IsRidge(nav, 1, 1, k.aDistance[4]), k.fRidge) << k.aDistance[0] << " " << k.aDistance[2];
    }
}

// The build skips the core distance passes without a core and writes what
// they give then: the largest distance in both halves.
TEST(FillGapRidge, PassesWithoutCoresGiveTheLargestDistance)
{
    CImage image(20, 17);
    CImNav nav(&image);
    CVoronoi::ExtrudeContourV(nav, 0x7fff);
    ASSERT_EQ(CVoronoi::EuclideanExtrudeH(nav), kErrNone);
    CVoronoi::ExtrudeContourH(nav, 0x7fff);
    ASSERT_EQ(CVoronoi::EuclideanExtrudeV(nav), kErrNone);
    for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x], 0xffffffffu) << x << "," << y;
}

TEST_F(FillGapMapTest, PassageNarrowerThanTheGapStopsTheFill)
{
    TwoRoomsWithPassage();
    ASSERT_EQ(Build(10), kErrNone);
    // Farther than 5 cells from both rooms' cores at the first level, and
    // narrower still at the later ones.
    EXPECT_EQ(Level(58, 29), 240);
    EXPECT_GE(Level(60, 29), 240);
    EXPECT_LT(Level(60, 29), CFillGapMap::kRidge);
    EXPECT_EQ(Level(20, 30), 0);
    EXPECT_EQ(Level(100, 30), 0);
    const std::vector<uint8_t> seen = Flood(20, 30);
    EXPECT_TRUE(seen[29 * 120 + 59]);
    EXPECT_FALSE(seen[30 * 120 + 100]);
}

TEST_F(FillGapMapTest, PassageWiderThanTheGapLetsTheFillThrough)
{
    TwoRoomsWithPassage();
    ASSERT_EQ(Build(2), kErrNone);
    EXPECT_EQ(Level(60, 29), 0);
    EXPECT_TRUE(Flood(20, 30)[30 * 120 + 100]);
}

TEST_F(FillGapMapTest, GapTwoHasOneLevel)
{
    // A corridor two cells wide leading out of an open area: no cell of it
    // is 1.375 cells from the boundary, so none is core.
    Wall(40, 0, 120, 20);
    Wall(40, 22, 120, 60);
    ASSERT_EQ(Build(2), kErrNone);
    EXPECT_EQ(Level(80, 20), CFillGapMap::CulledValue(2));
    EXPECT_EQ(Level(80, 21), CFillGapMap::CulledValue(2));
    EXPECT_EQ(Level(20, 30), 0);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 120; ++x)
            EXPECT_TRUE(Level(x, y) == 0 || Level(x, y) == 248 || Level(x, y) == 255) << x << "," << y;
}

TEST_F(FillGapMapTest, RidgeBetweenTwoCoresOfOneRegion)
{
    // Two open areas joined by a short opening as wide as the gap: at the
    // first level the cells between the cores where the distance peaks are
    // ridges.
    Wall(58, 0, 60, 25);
    Wall(58, 35, 60, 60);
    ASSERT_EQ(Build(10), kErrNone);
    int32_t nRidges = 0;
    for (int32_t y = 25; y < 35; ++y)
        for (int32_t x = 56; x < 62; ++x)
            nRidges += Level(x, y) == CFillGapMap::kRidge;
    EXPECT_GT(nRidges, 0);
    EXPECT_EQ(Level(20, 30), 0);
}

TEST_F(FillGapMapTest, AreaWithoutCoresIsCulledAtEveryLevel)
{
    // Corridors two cells wide everywhere: no level has a core, so every
    // fillable cell is farther than half a gap from all cores (there are
    // none) and ends culled at the last level, never a ridge.
    for (int32_t y = 0; y < 60; y += 3)
        Wall(0, y, 120, y + 1);
    ASSERT_EQ(Build(10), kErrNone);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 120; ++x)
            if (Fillable(x, y)) {
                ASSERT_EQ(Level(x, y), CFillGapMap::CulledValue(2)) << x << "," << y;
            }
}

TEST_F(FillGapMapTest, MaskedCellsAreNotFillable)
{
    TwoRoomsWithPassage();
    CImage16 mask(120, 60);
    {
        CImNav16 nav(&mask);
        for (int32_t y = 28; y < 31; ++y)
            for (int32_t x = 58; x < 62; ++x)
                nav.Row(y)[x] = y == 28 ? 0x00ff : 0xff00; // either byte closes
    }
    m_Params.pMaskImage = &mask;
    ASSERT_EQ(Build(10), kErrNone);
    for (int32_t y = 28; y < 31; ++y)
        for (int32_t x = 58; x < 62; ++x)
            EXPECT_EQ(Level(x, y), 0) << x << "," << y;
    // A mask of another size is not used.
    CImage16 small(10, 10);
    m_Params.pMaskImage = &small;
    CLevels levels;
    ASSERT_EQ(Build(10, levels), kErrNone);
    EXPECT_GE(LevelAt(levels, 60, 29), 240);
}

TEST_F(FillGapMapTest, NothingToAnalyse)
{
    EXPECT_EQ(Build(10), kErrNone);
    EXPECT_EQ(m_Levels.Width(), 120);
    EXPECT_EQ(m_Levels.GetActiveBlocksBounds().right, 0);
    TwoRoomsWithPassage();
    EXPECT_EQ(Build(1), kErrNone);
    EXPECT_EQ(m_Levels.GetActiveBlocksBounds().right, 0);
    m_Params.nGapSize = 10;
    EXPECT_EQ(CFillGapMap::Create(nullptr, nullptr, m_Params, m_Levels), kErrBadParam);
}

TEST_F(FillGapMapTest, EscapeBetweenLevelsEndsTheBuild)
{
    CApp app;
    platform::InputState& input = platform::PlatformBackend::Get().Input();
    TwoRoomsWithPassage();
    input.SetKey(9, 27, true);
    const int err = Build(10);
    input.SetKey(9, 27, false);
    EXPECT_EQ(err, kErrCancelled);
    EXPECT_EQ(Build(10), kErrNone);
}

// Random line art over several tiles: the banded build equals the one on the
// calling thread.
TEST_F(FillGapMapTest, BandedEqualsSingleThreaded)
{
    constexpr int32_t w = 400, h = 300;
    Resize(w, h);
    std::mt19937 random(7);
    for (int32_t i = 0; i < 60; ++i) {
        const int32_t x = int32_t(random() % w), y = int32_t(random() % h);
        const int32_t len = 5 + int32_t(random() % 100);
        if (i & 1)
            Wall(x, y, std::min(w, x + len), std::min(h, y + 2));
        else
            Wall(x, y, std::min(w, x + 2), std::min(h, y + len));
    }
    CLevels single, banded;
    {
        ThreadingSwitches threads(1, 0);
        ASSERT_EQ(Build(11, single), kErrNone);
    }
    {
        CThreadPool pool(8);
        ThreadingSwitches threads(4, 1);
        m_Params.pPool = &pool;
        ASSERT_EQ(Build(11, banded), kErrNone);
    }
    int32_t nCulled = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            ASSERT_EQ(LevelAt(single, x, y), LevelAt(banded, x, y)) << x << "," << y;
            nCulled += LevelAt(single, x, y) != 0;
        }
    EXPECT_GT(nCulled, 0);
}

} // namespace
