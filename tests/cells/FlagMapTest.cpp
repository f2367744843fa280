/*
 * Checks a one-bit-per-pixel map stored in tiles of 64 by 128 pixels, each row of a tile being one
 * 64-bit word. Set writes through a CFlagMapNav, and Word and Tiles then look at the stored bits
 * and at which tiles exist. Tiles appear when flags are set and go when a cull, a blank test or a
 * change of size drops them.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/ErrorCodes.h"
#include "cells/CFlagMap.h"
#include "raster/CRegion.h"

namespace {

// The rectangle is half open: right and bottom are not filled.
void Set(CFlagMap& map, gCRect rc, int fFlag)
{
    CFlagMapNav nav(&map, &rc);
    nav.Fill(fFlag);
}

// Gives 0 for a tile that cannot be had, the same as for a row without flags.
uint64_t Word(CFlagMap& map, int32_t nTile, int32_t nRow)
{
    CFlagMap::CMapTile* pTile = map.GetTile(nTile, 1);
    return pTile ? pTile->Words()[nRow] : 0;
}

int Tiles(const CFlagMap& map)
{
    int n = 0;
    for (int32_t i = 0; i < map.TileCount(); ++i)
        n += map.PeekTile(i) ? 1 : 0;
    return n;
}

TEST(FlagMapTest, TileLayout)
{
    CFlagMap small(64, 128);
    // A width of exactly 64 still counts a second column, and 128 rows a second row, hence 2 * 2
    // tiles.
    EXPECT_EQ(small.TilesPerRow(), 2);
    EXPECT_EQ(small.TileCount(), 4);
    CFlagMap map(128, 128);
    EXPECT_EQ(map.TilesPerRow(), 3);
    EXPECT_EQ(map.TileCount(), 6);
    // The leftmost pixel is the highest bit, so x = 63 is bit 0 of tile 0 and x = 64 is bit 63 of
    // tile 1.
    Set(map, {63, 0, 64, 1}, 1);
    EXPECT_EQ(Word(map, 0, 0), 1ull);
    Set(map, {64, 0, 65, 1}, 1);
    EXPECT_EQ(Word(map, 1, 0), 1ull << 63);
    // Crosses a tile border: x 60 to 63 are the low four bits of tile 0, x 64 to 69 the top six of
    // tile 1.
    Set(map, {60, 10, 70, 11}, 1);
    EXPECT_EQ(Word(map, 0, 10), 0xFull);
    EXPECT_EQ(Word(map, 1, 10), 0xFCull << 56);
    Set(map, {0, 127, 128, 128}, 1);
    EXPECT_EQ(Word(map, 0, 127), ~0ull);
    EXPECT_EQ(Word(map, 1, 127), ~0ull);
    Set(map, {62, 127, 66, 128}, 0);
    EXPECT_EQ(Word(map, 0, 127), ~0ull << 2);
    EXPECT_EQ(Word(map, 1, 127), ~0ull >> 2);
    EXPECT_EQ(Tiles(map), 2);
}

TEST(FlagMapTest, ClearingMakesNoTileAndOutsideDoesNothing)
{
    CFlagMap map(300, 300);
    Set(map, {0, 0, 300, 300}, 0);
    EXPECT_EQ(Tiles(map), 0);
    Set(map, {400, 0, 500, 10}, 1);
    Set(map, {-50, -50, -1, -1}, 1);
    EXPECT_EQ(Tiles(map), 0);
    CFlagMapNav nav(&map, nullptr);
    EXPECT_EQ(nav.m_nWidth, 300);
    const gCRect outside{400, 0, 500, 10};
    CFlagMapNav missing(&map, &outside);
    EXPECT_EQ(missing.m_nWidth, 0);
}

TEST(FlagMapTest, SizesEmptyTestsAndBlocks)
{
    CFlagMap map(300, 300);
    Set(map, {10, 200, 11, 201}, 1);
    EXPECT_EQ(map.SetSize(300, 300), kErrNone);
    EXPECT_EQ(Tiles(map), 1);
    EXPECT_EQ(map.SetSize(-1, 3), kErrBadParam);

    // GetTile with 0 makes the missing tile, which gives the map tiles without flags.
    map.GetTile(0, 0);  // empty
    map.GetTile(14, 0);  // empty, the last tile (256, 256)..(320, 384)
    CRegion region;
    EXPECT_EQ(map.GetActiveBlocks(region), kErrNone);
    // Tiles 0, 5 and 14 count as active merely because they exist, and the bounds are cut to the
    // map's 300 pixels.
    EXPECT_EQ(region.m_aRects.GetSize(), 3);
    const gCRect bounds = map.GetActiveBlocksBounds();
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 300);
    EXPECT_EQ(bounds.bottom, 300);
    EXPECT_EQ(map.CullEmptyBlock(9999), 1);
    EXPECT_EQ(map.CullEmptyBlock(5), 0);  // the tile of (10, 200): row 1 of 5 tiles per row
    // The result 0 says that flags remain, yet the empty tiles 0 and 14 are gone afterwards.
    EXPECT_EQ(map.CullEmptyBlocks(), 0);
    EXPECT_EQ(Tiles(map), 1);
    EXPECT_EQ(map.IsBlank(), 0);
    Set(map, {10, 200, 11, 201}, 0);
    map.GetTile(2, 0);
    // The blank test drops the empty tiles as well, so none is left.
    EXPECT_EQ(map.IsBlank(), 1);
    EXPECT_EQ(Tiles(map), 0);
    EXPECT_EQ(map.GetActiveBlocksBounds().right, 0);

    Set(map, {0, 0, 1, 1}, 1);
    EXPECT_EQ(map.SetSize(301, 300), kErrNone);
    EXPECT_EQ(Tiles(map), 0);
}

TEST(FlagMapTest, AFlagInAnyRowKeepsItsTile)
{
    // The step of 9 meets every remainder modulo 8, so a scan that skipped some rows of a group
    // would be noticed.
    for (int32_t nRow = 0; nRow < 128; nRow += 9) {
        CFlagMap map(64, 128);
        Set(map, {5, nRow, 6, nRow + 1}, 1);
        EXPECT_EQ(map.CullEmptyBlocks(), 0);
        EXPECT_EQ(map.CullEmptyBlock(0), 0);
        EXPECT_EQ(Tiles(map), 1);
    }
}

// Worker threads set flags each in their own rows, racing for the tiles.
// Run under ThreadSanitizer too.
TEST(FlagMapTest, ThreadsSetTheirOwnRows)
{
    CFlagMap map(1000, 1000);
    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&map, t] {
            // One row of a tile is one word, so no two threads write the same word; only the
            // making of tiles is shared.
            for (int32_t y = t; y < 1000; y += kThreads)
                Set(map, {0, y, 1000, y + 1}, 1);
        });
    for (std::thread& th : threads)
        th.join();
    for (int32_t i = 0; i < map.TileCount(); ++i) {
        const bool fInside = (i % map.TilesPerRow()) < 16;
        ASSERT_EQ(map.PeekTile(i) != nullptr, fInside) << i;
        if (!fInside)
            continue;
        const int32_t nRows = i / map.TilesPerRow() == 7 ? 1000 - 7 * 128 : 128;
        // Column 15 holds just 1000 - 960 = 40 pixels, so its low 24 bits stay clear; tile row 7
        // has 104 rows to check.
        const uint64_t nExpected = (i % map.TilesPerRow()) == 15 ? ~0ull << (64 - (1000 - 15 * 64)) : ~0ull;
        for (int32_t r = 0; r < nRows; ++r)
            ASSERT_EQ(map.PeekTile(i)->Words()[r], nExpected) << i << " row " << r;
    }
}

} // namespace
