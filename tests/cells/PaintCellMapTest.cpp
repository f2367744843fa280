/*
 * Checks how a paint cell map stores its cells: slots filled with tiles on demand, a swap file
 * that takes their place while the map is unloaded, and calls that copy, move, cull or sample
 * them. Unload writes the tiles to the file and drops them from memory; Load reads them back and
 * removes the file. A navigator loads a swapped-out map for as long as it lives. Many tests
 * therefore run the same question in both states, and one damages the file to see that paint is
 * not forgotten.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "cells/CPaintCellSwapFile.h"
#include "cells/CPaintCellTile.h"
#include "raster/CRegion.h"

namespace {

// Columns are width / 128 + 1 and rows follow the same rule, so an exact multiple gets a spare
// one: 256 x 384 has 3 columns and 4 rows, 12 slots. Cell (0, 256) is in row 2, column 0, which is
// slot 2 * 3 + 0 = 6.
struct SlotCase {
    int32_t nWidth, nHeight;
    int32_t nColumns, nSlots;
    int32_t x, y, nSlot;
};

TEST(PaintCellMapTest, SlotArithmetic)
{
    const SlotCase cases[] = {
        {128, 128, 2, 4, 127, 127, 0},
        {128, 128, 2, 4, 128, 0, 1},
        {129, 1, 2, 2, 128, 0, 1},
        {300, 200, 3, 6, 299, 199, 5},
        {256, 384, 3, 12, 0, 256, 6},
        {0, 0, 1, 1, 0, 0, 0},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nWidth << " x " << c.nHeight);
        CPaintCellMap map(c.nWidth, c.nHeight);
        ASSERT_EQ(map.IsValid(), 1);
        EXPECT_EQ(map.Columns(), c.nColumns);
        EXPECT_EQ(map.SlotCount(), c.nSlots);
        EXPECT_EQ(map.SlotOf(c.x, c.y), c.nSlot);
        // The rectangle is not clipped to the map; otherwise the 0 x 0 map's slot could not
        // contain (0, 0).
        const gCRect rc = map.SlotRect(c.nSlot);
        EXPECT_TRUE(c.x >= rc.left && c.x < rc.right && c.y >= rc.top && c.y < rc.bottom);
    }
}

TEST(PaintCellMapTest, SetSizeKeepsTilesOnlyForTheSameSize)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 5, 5, Cell(0xFF00FF00));
    ASSERT_NE(map.GetTransitTile(0, 0), nullptr);
    EXPECT_EQ(map.m_fTransitUsed.load(), 1);
    EXPECT_EQ(map.SetSize(300, 200), kErrNone);
    EXPECT_EQ(CellAt(map, 5, 5), Cell(0xFF00FF00));
    EXPECT_NE(map.GetTransitTile(0, 1), nullptr);
    // Any other size, even one cell wider, drops paint and transit tiles alike. The two refused
    // sizes after it leave the width at 301.
    EXPECT_EQ(map.SetSize(301, 200), kErrNone);
    EXPECT_EQ(TileCount(map), 0);
    EXPECT_EQ(map.GetTransitTile(0, 1), nullptr);
    EXPECT_EQ(map.SetSize(-1, 5), kErrBadParam);
    EXPECT_EQ(map.SetSize(5, CPaintCellMap::kMaxSide + 1), kErrBadParam);
    EXPECT_EQ(map.Width(), 301);
}

TEST(PaintCellMapTest, GetTileWithNoCreateNeverMakesATile)
{
    CPaintCellMap map(500, 500);
    for (int32_t i = 0; i < map.SlotCount(); ++i)
        EXPECT_EQ(map.GetTile(i, 1), nullptr);
    // The second argument asks for no creation when it is 1. An index out of range gives null even
    // when creation is allowed.
    EXPECT_EQ(map.GetTile(-1, 0), nullptr);
    EXPECT_EQ(map.GetTile(map.SlotCount(), 0), nullptr);
    CPaintCellMap::CPaintCellTile* pTile = map.GetTile(3, 0);
    ASSERT_NE(pTile, nullptr);
    EXPECT_EQ(map.GetTile(3, 1), pTile);
    EXPECT_EQ(map.GetTileUnsafe(3, 0), pTile);
    EXPECT_EQ(TileCount(map), 1);
    EXPECT_EQ(map.m_fTransitUsed.load(), 0);
    map.ZeroTransit();
    EXPECT_EQ(TileCount(map), 1);
}

// Threads race for the same absent tiles; each slot must end with the one
// tile every thread was given. Run under ThreadSanitizer too.
TEST(PaintCellMapTest, ConcurrentTileCreationMakesEachTileOnce)
{
    CPaintCellMap map(1024, 1024);
    constexpr int kThreads = 8;
    std::vector<std::vector<CPaintCellMap::CPaintCellTile*>> seen(kThreads);
    std::vector<std::vector<CTransitTile*>> seenTransit(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The spin on ready holds the
        // threads until all have started, which makes collisions likely. Each pushes only into its
        // own inner vector, so the lists need no lock.
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            for (int32_t i = 0; i < map.SlotCount(); ++i) {
                // 1024 / 128 + 1 = 9 columns and rows make 81 slots. 7 shares no factor with 81,
                // so each thread visits every slot exactly once, in its own order. The checks
                // below repeat this formula to match entry i with its slot.
                const int32_t nSlot = (i * 7 + t) % map.SlotCount();
                CPaintCellMap::CPaintCellTile* pTile = map.GetTile(nSlot, 0);
                pTile->Cells()[t].m_nColour = 0xFF000000u | uint32_t(t);  // each thread its own cell
                seen[size_t(t)].push_back(pTile);
                seenTransit[size_t(t)].push_back(map.GetTransitTile(nSlot, 0));
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int32_t i = 0; i < map.SlotCount(); ++i) {
            const int32_t nSlot = (i * 7 + t) % map.SlotCount();
            EXPECT_EQ(seen[size_t(t)][size_t(i)], map.GetTile(nSlot, 1));
            EXPECT_EQ(seenTransit[size_t(t)][size_t(i)], map.GetTransitTile(nSlot, 1));
        }
    }
    for (int32_t nSlot = 0; nSlot < map.SlotCount(); ++nSlot)
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(map.GetTile(nSlot, 1)->Cells()[t].m_nColour, 0xFF000000u | uint32_t(t));
    EXPECT_EQ(map.m_fTransitUsed.load(), 1);
}

// Call it only while the map is swapped out: after Load the file is gone and file_size would
// throw.
int64_t FileSize(const CPaintCellMap& map)
{
    return int64_t(std::filesystem::file_size(map.SwapFile()->Path().Utf8()));
}

TEST(PaintCellMapTest, UnloadOfAnEmptyMapWritesTheSlotCountOnly)
{
    CPaintCellMap map(300, 200);
    ASSERT_EQ(map.Unload(), kErrNone);
    ASSERT_EQ(map.IsSwappedOut(), 1);
    // The path is kept as a copy because it is needed after Load, to see that the file was
    // removed.
    const std::string path = map.SwapFile()->Path().Utf8();
    EXPECT_EQ(FileSize(map), 4);
    std::ifstream in(path, std::ios::binary);
    uint32_t nSlots = 0;
    in.read(reinterpret_cast<char*>(&nSlots), 4);
    EXPECT_EQ(nSlots, 6u);
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(path).parent_path()).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    ASSERT_EQ(map.Load(), kErrNone);
    EXPECT_EQ(map.IsSwappedOut(), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(TileCount(map), 0);
}

TEST(PaintCellMapTest, SwapRoundTripKeepsEveryCellAndOffsets)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 1, 2, Cell(0xFF112233, 7, 150, 1, 4));
    PutCell(map, 290, 199, Cell(0x01000000, 9));
    ASSERT_EQ(map.Unload(), kErrNone);
    EXPECT_EQ(map.Unload(), kErrNone);
    EXPECT_EQ(TileCount(map), 0);
    EXPECT_EQ(map.SwapFile()->Offset(0), 4);
    // Only slots with a tile take space. The file starts with the 4-byte slot count, and a tile is
    // 128 * 128 cells of 8 bytes = 131072, so slot 0 starts at 4 and slot 5, the next one written,
    // at 131076.
    EXPECT_EQ(map.SwapFile()->Offset(5), 131076);
    EXPECT_EQ(FileSize(map), 4 + 2 * 131072);
    CRegion region;
    EXPECT_EQ(map.GetActiveBlocks(region), kErrNone);
    EXPECT_EQ(region.m_aRects.GetSize(), 2);
    EXPECT_EQ(map.GetActiveBlocksBounds().right, 300);
    ASSERT_EQ(map.Load(), kErrNone);
    EXPECT_EQ(CellAt(map, 1, 2), Cell(0xFF112233, 7, 150, 1, 4));
    EXPECT_EQ(CellAt(map, 290, 199), Cell(0x01000000, 9));
    EXPECT_EQ(TileCount(map), 2);
}

// Reloading a map whose file was damaged must fail without losing track of
// the paint: the map stays swapped out, nobody reads or writes it through a
// navigator, and it is never reported blank.
TEST(PaintCellMapTest, AFailedReloadKeepsTheMapSwappedOutAndNotBlank)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 1, 2, Cell(0xFF112233));
    PutCell(map, 290, 199, Cell(0xFF445566));
    ASSERT_EQ(map.Unload(), kErrNone);
    // Leaves the first tile whole and cuts the second after 100 bytes. Load can thus read one tile
    // before it fails, and the count of 0 below shows that no half-loaded map remains.
    std::filesystem::resize_file(map.SwapFile()->Path().Utf8(), 4 + 131072 + 100);
    EXPECT_NE(map.Load(), kErrNone);
    EXPECT_EQ(map.IsSwappedOut(), 1);
    EXPECT_EQ(TileCount(map), 0);
    {
        CPaintCellNav nav(&map, nullptr);
        EXPECT_NE(nav.LoadResult(), kErrNone);
        EXPECT_EQ(nav.Width(), 0);
        const CPaintCell cell = Cell(0xFFFFFFFF);
        nav.SetRandomCell(0, 0, &cell);
    }
    EXPECT_EQ(TileCount(map), 0);
    // Creation is refused while the map is swapped out, as a new empty tile would compete with the
    // paint still recorded in the file.
    EXPECT_EQ(map.GetTile(0, 0), nullptr);
    EXPECT_EQ(map.IsBlank(), 0);
    EXPECT_EQ(map.CullEmptyBlocks(), 0);
    EXPECT_EQ(map.TestForFlatness(), 0);
    EXPECT_EQ(map.SwapFile()->Used(0), true);
    EXPECT_EQ(map.SwapFile()->Used(5), true);

    std::filesystem::remove(map.SwapFile()->Path().Utf8());
    EXPECT_EQ(map.IsBlank(), 0);
    EXPECT_NE(map.Load(), kErrNone);
}

TEST(PaintCellMapTest, NavigatorOverASwappedOutMapLoadsAndSwapsItBack)
{
    CPaintCellMap map(200, 200);
    PutCell(map, 3, 3, Cell(0xFF010203));
    ASSERT_EQ(map.Unload(), kErrNone);
    {
        CPaintCellNav nav(&map, nullptr);
        EXPECT_EQ(map.IsSwappedOut(), 0);
        EXPECT_EQ(nav.PeekCell(3, 3)->m_nColour, 0xFF010203u);
        // A navigator puts back the state it found: nav met a swapped-out map, inner a loaded one.
        // inner is destroyed first, and once both are gone the map must be out again.
        CPaintCellNav inner(&map, nullptr);
    }
    EXPECT_EQ(map.IsSwappedOut(), 1);
    {
        CPaintCellNav nav(&map, nullptr);
    }
    EXPECT_EQ(map.IsSwappedOut(), 1);
    ASSERT_EQ(map.Load(), kErrNone);
    {
        CPaintCellNav nav(&map, nullptr);
    }
    EXPECT_EQ(map.IsSwappedOut(), 0);
}

TEST(PaintCellMapTest, CopyTileIntoMemoryAndIntoTheSwapFile)
{
    CPaintCellMap source(200, 200);
    PutCell(source, 10, 10, Cell(0xFFABCDEF, 3));
    CPaintCellMap map(300, 300);
    EXPECT_EQ(map.CopyTile(-1, source.GetTile(0, 1)), kErrBadParam);
    EXPECT_EQ(map.CopyTile(map.SlotCount(), source.GetTile(0, 1)), kErrBadParam);
    EXPECT_EQ(map.CopyTile(1, nullptr), kErrNone);
    EXPECT_EQ(TileCount(map), 0);
    EXPECT_EQ(map.CopyTile(1, source.GetTile(0, 1)), kErrNone);
    EXPECT_EQ(CellAt(map, 138, 10), Cell(0xFFABCDEF, 3));
    ASSERT_EQ(map.Unload(), kErrNone);
    // With the map swapped out, the tile goes straight to the file behind the one already there,
    // at 4 + 131072. Slot 4 is column 1, row 1 of three columns, so source cell (10, 10) shows up
    // at (138, 138) after loading.
    EXPECT_EQ(map.CopyTileUnsafe(4, source.GetTile(0, 1)), kErrNone);
    EXPECT_EQ(map.SwapFile()->Offset(4), 4 + 131072);
    ASSERT_EQ(map.Load(), kErrNone);
    EXPECT_EQ(CellAt(map, 138, 138), Cell(0xFFABCDEF, 3));
}

TEST(PaintCellMapTest, CopyLeavesNoOldPaintAndSkipsEmptyTiles)
{
    CPaintCellMap source(300, 200);
    PutCell(source, 1, 1, Cell(0xFF102030));
    source.GetTile(1, 0);  // a tile of empty cells
    for (bool fSwapped : {false, true}) {
        SCOPED_TRACE(fSwapped ? "swapped out" : "in memory");
        CPaintCellMap map(300, 200);
        PutCell(map, 200, 150, Cell(0xFFFFFFFF));
        if (fSwapped) {
            ASSERT_EQ(map.Unload(), kErrNone);
        }
        ASSERT_EQ(map.Copy(source), kErrNone);
        EXPECT_EQ(map.IsSwappedOut(), fSwapped ? 1 : 0);
        // Load also succeeds on a map that is already in memory, so both rounds share these
        // checks. The count of 1 shows that the old paint's tile is gone and the source's empty
        // tile was not copied.
        ASSERT_EQ(map.Load(), kErrNone);
        EXPECT_EQ(TileCount(map), 1);
        EXPECT_EQ(CellAt(map, 1, 1), Cell(0xFF102030));
        EXPECT_EQ(CellAt(map, 200, 150), kEmptyCell);
    }
    ASSERT_EQ(source.Unload(), kErrNone);
    CPaintCellMap other;
    ASSERT_EQ(other.Copy(source), kErrNone);
    EXPECT_EQ(CellAt(other, 1, 1), Cell(0xFF102030));
}

TEST(PaintCellMapTest, MoveAndSwapContents)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 7, 7, Cell(0xFF777777));
    CPaintCellMap other(100, 100);
    EXPECT_EQ(map.MoveContentsToDest(nullptr), kErrBadParam);
    // A default-constructed map is refused as the target of a move, though Copy accepts one and
    // gives it the source's size.
    CPaintCellMap invalid;
    EXPECT_EQ(map.MoveContentsToDest(&invalid), kErrBadParam);
    ASSERT_EQ(map.MoveContentsToDest(&other), kErrNone);
    EXPECT_EQ(other.Width(), 300);
    EXPECT_EQ(CellAt(other, 7, 7), Cell(0xFF777777));
    EXPECT_EQ(TileCount(map), 0);

    CPaintCellMap same(300, 200);
    PutCell(same, 100, 100, Cell(0xFF123456));
    ASSERT_EQ(other.Unload(), kErrNone);
    ASSERT_EQ(other.MoveContentsToDest(&same), kErrNone);
    // The swapped-out state moves along with the contents: same takes over the file and other is
    // left in memory, empty. The paint that same held before is replaced, not merged.
    EXPECT_EQ(same.IsSwappedOut(), 1);
    EXPECT_EQ(other.IsSwappedOut(), 0);
    ASSERT_EQ(same.Load(), kErrNone);
    EXPECT_EQ(CellAt(same, 100, 100), kEmptyCell);
    EXPECT_EQ(CellAt(same, 7, 7), Cell(0xFF777777));

    EXPECT_EQ(same.SwapContents(&other), kErrNone);
    EXPECT_EQ(CellAt(other, 7, 7), Cell(0xFF777777));
    EXPECT_EQ(TileCount(same), 0);
    CPaintCellMap small(10, 10);
    EXPECT_EQ(same.SwapContents(&small), kErrBadParam);
    EXPECT_EQ(same.SwapContents(nullptr), kErrBadParam);
}

TEST(PaintCellMapTest, IsBlankDropsEmptyTilesUntilItFindsPaint)
{
    CPaintCellMap map(300, 200);
    map.GetTile(0, 0);
    PutCell(map, 130, 5, Cell(0x00000000, 1));
    map.GetTile(2, 0);
    // The scan goes up from slot 0 and stops at the first paint. Slot 0 is dropped, slot 1 counts
    // as painted because its second value is 1 despite zero alpha, and the empty tile in slot 2 is
    // not reached.
    EXPECT_EQ(map.IsBlank(), 0);
    EXPECT_EQ(map.PeekTile(0), nullptr);
    EXPECT_NE(map.PeekTile(1), nullptr);
    EXPECT_NE(map.PeekTile(2), nullptr);
    EXPECT_EQ(map.CullEmptyBlock(2), 1);
    EXPECT_EQ(map.CullEmptyBlock(1), 0);
    // The result tells whether the slot holds no paint, so an index out of range gives 1 as well.
    EXPECT_EQ(map.CullEmptyBlock(99), 1);
    EXPECT_EQ(map.CullEmptyBlocks(), 0);
    PutCell(map, 130, 5, kEmptyCell);
    map.GetTile(3, 0);
    ASSERT_EQ(map.Unload(), kErrNone);
    // Both remaining tiles hold only empty cells, and they are culled although the map is swapped
    // out; the bounds then end at 0.
    EXPECT_EQ(map.CullEmptyBlocks(), 1);
    EXPECT_EQ(map.GetActiveBlocksBounds().right, 0);
    EXPECT_EQ(map.IsBlank(), 1);
}

TEST(PaintCellMapTest, FlatnessAndActiveBlocks)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 260, 150, Cell(0xFF123456));
    EXPECT_EQ(map.TestForFlatness(), 1);
    // Only the third value sets this cell apart from the other, and that is enough to make the map
    // not flat.
    PutCell(map, 0, 0, Cell(0xFF123456, 0, 150));
    EXPECT_EQ(map.TestForFlatness(), 0);
    CRegion region;
    ASSERT_EQ(map.GetActiveBlocks(region), kErrNone);
    EXPECT_EQ(region.m_rcBounds.right, 384);  // whole tiles, not clipped
    const gCRect bounds = map.GetActiveBlocksBounds();
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 300);
    EXPECT_EQ(bounds.bottom, 200);
    ASSERT_EQ(map.Unload(), kErrNone);
    EXPECT_EQ(map.TestForFlatness(), 0);
}

TEST(PaintCellMapTest, FastColourSamples)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 127, 5, Cell(0xFF000000));
    PutCell(map, 128, 5, Cell(0xFFFFFFFF));
    EXPECT_EQ(map.SubSamplePixelFastUnsafe(127 << 16, 5 << 16).m_nValue, 0xFF000000u);
    // Integer coordinates are 16.16 fixed point. A fraction of 0xFF is 255 / 65536 of a cell, too
    // little to blend in the empty neighbour, so the sample stays pure white.
    EXPECT_EQ(map.SubSamplePixelFastUnsafe((128 << 16) | 0xFF, 5 << 16).m_nValue, 0xFFFFFFFFu);
    EXPECT_EQ(map.SubSamplePixelFastUnsafe(128.0f, 5.0f).m_nValue, 0xFFFFFFFFu);
    EXPECT_EQ(map.SubSamplePixelFastUnsafe(-0x10001, 0).m_nValue, 0u);
    EXPECT_EQ(map.SubSamplePixelFastUnsafe(300 << 16, 0).m_nValue, 0u);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the float is
    // turned into a cell position.
    EXPECT_EQ(map.SubSamplePixelFastUnsafe(std::nanf(""), 0.0f).m_nValue, 0u);
    // Halfway between black at 127 and white at 128, which lie in different tiles, so the blend
    // must cross the tile edge: 255 / 2 = 127.5, rounded to 128. Alpha is 255 on both sides and
    // stays so.
    const CPixel mid = map.SubSamplePixelFastUnsafe((127 << 16) | 0x8000, 5 << 16);
    EXPECT_EQ(mid.Alpha(), 255u);
    EXPECT_EQ(mid.Red(), 128u);
    EXPECT_EQ(map.SubSamplePixelFastUnsafe(127.5f, 5.0f).Red(), 128u);
}

} // namespace
