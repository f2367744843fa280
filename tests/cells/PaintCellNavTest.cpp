/*
 * Checks a cursor over a map of paint cells kept in tiles of 128 by 128, looking both at the cells
 * and at how many tiles exist afterwards. A navigator is bound to a map and a rectangle, or to the
 * whole map when the rectangle is null, and its coordinates count from the rectangle's corner. A
 * Start call followed by Next calls walks to the right, while random writes and samplers take
 * coordinates. Much rests on one rule: a missing tile reads as empty, and writing nothing to it
 * does not make it. The last two tests work on single tiles without a map.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "CellsKit.h"
#include "cells/CPaintCellTile.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "raster/TargetsKit.h"

namespace {

TEST(PaintCellNavTest, RectangleIsClippedToTheMap)
{
    CPaintCellMap map(300, 200);
    const gCRect partly{-10, 150, 40, 260};
    CPaintCellNav nav(&map, &partly);
    EXPECT_EQ(nav.Left(), 0);
    EXPECT_EQ(nav.Top(), 150);
    EXPECT_EQ(nav.Width(), 40);
    EXPECT_EQ(nav.Height(), 50);
    const gCRect outside{400, 0, 500, 10};
    CPaintCellNav missing(&map, &outside);
    // A rectangle wholly outside gives a width of at most 0, not necessarily 0, so loops over a
    // navigator must cope with a negative count.
    EXPECT_LE(missing.Width(), 0);
    missing.Fill(Cell(0xFFFFFFFF));
    missing.SetAlpha(255);
    EXPECT_EQ(TileCount(map), 0);
}

TEST(PaintCellNavTest, ReadingNeverMakesATile)
{
    CPaintCellMap map(300, 200);
    CPaintCellNav nav(&map, nullptr);
    for (int32_t y = 0; y < nav.Height(); y += 7) {
        nav.StartAt(0, y);
        for (int32_t x = 0; x < nav.Width(); ++x)
            EXPECT_EQ(nav.GetNext(), nullptr);
    }
    EXPECT_EQ(nav.SubSample(5.5f, 5.5f), kEmptyCell);
    EXPECT_EQ(TileCount(map), 0);
}

struct WriteCase {
    const char* name;
    CPaintCell cell;
    bool fTile;
};

// A colour with alpha 0 makes no tile even though its bits are not 0, while a height or the wet
// bit alone does.
TEST(PaintCellNavTest, SetNextMakesATileOnlyForANonEmptyCell)
{
    const WriteCase cases[] = {
        {"the empty cell", kEmptyCell, false},
        {"colour without alpha", Cell(0x00FFFFFF), false},
        {"alpha 0 with height 5", Cell(0x00000000, 5), true},
        {"only the wet bit", Cell(0, 0, 0, 1), true},
        {"opaque colour", Cell(0xFF000000), true},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPaintCellMap map(300, 200);
        CPaintCellNav nav(&map, nullptr);
        nav.StartAt(130, 10);
        nav.SetNext(&c.cell);
        EXPECT_EQ(TileCount(map), c.fTile ? 1 : 0);
    }
    CPaintCellMap map(300, 200);
    // This cell makes the tile first, so the two null writes land on existing storage: the first
    // clears column 130, the second column 131. The tile itself stays, hence the count of 1.
    PutCell(map, 131, 10, Cell(0xFF123456, 9, 150, 1, 3));
    CPaintCellNav nav(&map, nullptr);
    nav.StartAt(130, 10);
    nav.SetNext(nullptr);
    nav.SetNext(nullptr);
    EXPECT_EQ(TileCount(map), 1);
    EXPECT_EQ(CellAt(map, 131, 10), kEmptyCell);
}

struct ComponentCase {
    uint32_t nValue;
    int32_t nComponent;
    bool fTile;
    CPaintCell expected;
};

// Values are cut to the field they go to: 0xFF for the gloss is kept as 0xFE because bit 0 of that
// byte is the wet bit, and 0x1234 for component 4 keeps 0x34. Component 9 names no field, yet its
// value is not 0, so a tile is made and the cell stays empty.
TEST(PaintCellNavTest, SetNextComponentTable)
{
    const ComponentCase cases[] = {
        {0x00FFFFFF, 0, false, kEmptyCell},
        {0x01FFFFFF, 0, true, Cell(0x01FFFFFF)},
        {7, 1, true, Cell(0, 7)},
        {0, 1, false, kEmptyCell},
        {0xFFFF, 2, true, Cell(0, 0, 0, 1)},
        {0xFF, 3, true, Cell(0, 0, 0xFE, 0)},
        {0x1234, 4, true, Cell(0, 0, 0, 0, 0x34)},
        {5, 9, true, kEmptyCell},
    };
    for (const ComponentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "component " << c.nComponent << " value " << c.nValue);
        CPaintCellMap map(200, 200);
        CPaintCellNav nav(&map, nullptr);
        nav.StartAt(3, 4);
        nav.SetNextComponent(c.nValue, c.nComponent);
        EXPECT_EQ(TileCount(map), c.fTile ? 1 : 0);
        EXPECT_EQ(CellAt(map, 3, 4), c.expected);
    }
    // Each component leaves the others as they are.
    CPaintCellMap map(200, 200);
    PutCell(map, 3, 4, Cell(0xFF112233, 9, 150, 1, 3));
    CPaintCellNav nav(&map, nullptr);
    nav.StartAt(3, 4);
    // Gloss and wet bit share a byte, so the wet write that follows must clear bit 0 and keep the
    // 200. StartAt is repeated because each write moves the cursor on.
    nav.SetNextComponent(200, 3);
    nav.StartAt(3, 4);
    nav.SetNextComponent(0, 2);
    EXPECT_EQ(CellAt(map, 3, 4), Cell(0xFF112233, 9, 200, 0, 3));
}

TEST(PaintCellNavTest, StepsAcrossTileEdgesAlongARow)
{
    CPaintCellMap map(300, 200);
    // Columns 100 to 279 touch three tiles: 100 to 127, 128 to 255 and 256 to 279. Rows 50 to 59
    // stay in the first tile row.
    const gCRect rect{100, 50, 280, 60};
    CPaintCellNav nav(&map, &rect);
    for (int32_t y = 0; y < nav.Height(); ++y) {
        nav.StartAt(0, y);
        for (int32_t x = 0; x < nav.Width(); ++x) {
            const CPaintCell c = Cell(0xFF000000u | uint32_t(x + 1000 * y), uint16_t(x));
            nav.SetNext(&c);
        }
    }
    EXPECT_EQ(TileCount(map), 3);
    nav.StartAt(0, 3);
    for (int32_t x = 0; x < nav.Width(); ++x) {
        const CPaintCell* p = nav.GetNext();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(*p, Cell(0xFF000000u | uint32_t(x + 3000), uint16_t(x)));
    }
    // Column 27 of the rectangle is map column 127, the last of its tile, and its value is 3 *
    // 1000 + 27. Column 99 shares that tile but lies left of the rectangle, so it must stay empty.
    EXPECT_EQ(CellAt(map, 127, 53), Cell(0xFF000000u | 3027u, 27));
    EXPECT_EQ(CellAt(map, 128, 53), Cell(0xFF000000u | 3028u, 28));
    EXPECT_EQ(CellAt(map, 99, 53), kEmptyCell);
}

TEST(PaintCellNavTest, FillAndSetAlpha)
{
    CPaintCellMap map(300, 200);
    const gCRect left{0, 0, 100, 100};
    CPaintCellNav nav(&map, &left);
    nav.SetAlpha(0);
    EXPECT_EQ(TileCount(map), 0);
    nav.SetAlpha(128);
    EXPECT_EQ(TileCount(map), 1);
    EXPECT_EQ(CellAt(map, 99, 99), Cell(0x80000000));
    PutCell(map, 5, 5, Cell(0xFF123456, 4, 150, 1, 7));
    nav.SetAlpha(9);
    EXPECT_EQ(CellAt(map, 5, 5), Cell(0x09123456, 4, 150, 1, 7));
    nav.Fill(kEmptyCell);
    EXPECT_EQ(CellAt(map, 5, 5), kEmptyCell);
    // Columns 200 to 299 cover two missing tiles. Filling them with the empty cell adds none,
    // while the real fill below adds both and brings the count from 1 to 3.
    const gCRect right{200, 0, 300, 100};
    CPaintCellNav empty(&map, &right);
    empty.Fill(kEmptyCell);
    EXPECT_EQ(TileCount(map), 1);
    empty.Fill(Cell(0xFF00FF00, 3));
    EXPECT_EQ(CellAt(map, 299, 99), Cell(0xFF00FF00, 3));
    EXPECT_EQ(TileCount(map), 3);
}

TEST(PaintCellNavTest, SetRandomCellWritesAnywhere)
{
    CPaintCellMap map(300, 200);
    const gCRect rect{10, 10, 290, 190};
    CPaintCellNav nav(&map, &rect);
    const CPaintCell a = Cell(0xFFAAAAAA, 1);
    nav.SetRandomCell(250, 150, &a);
    nav.SetRandomCell(0, 0, &a);
    nav.SetRandomCell(1, 0, nullptr);
    nav.SetRandomCell(200, 0, nullptr);
    nav.SetRandomCell(-1, 0, &a);
    // The rectangle is 280 wide, so this is the first column outside. A write here would reach map
    // column 290 in a missing tile and raise the count to 3.
    nav.SetRandomCell(280, 0, &a);
    EXPECT_EQ(CellAt(map, 260, 160), a);
    EXPECT_EQ(CellAt(map, 10, 10), a);
    EXPECT_EQ(TileCount(map), 2);
}

TEST(PaintCellNavTest, TransitWalksMakeTilesOnlyWhereAsked)
{
    CPaintCellMap map(300, 200);
    CPaintCellNav nav(&map, nullptr);
    CPaintCell* pCell = nullptr;
    nav.StartTransitAt(0, 0);
    for (int32_t x = 0; x < nav.Width(); ++x)
        EXPECT_EQ(nav.GetNextTransitAndCell(pCell, 1), nullptr);
    EXPECT_EQ(TileCount(map), 0);
    EXPECT_EQ(map.GetTransitTile(0, 1), nullptr);

    nav.StartTransitAt(0, 0);
    for (int32_t x = 0; x < nav.Width(); ++x) {
        uint16_t* pValue = nav.GetNextTransitAndCell(pCell, 0);
        ASSERT_NE(pValue, nullptr);
        ASSERT_NE(pCell, nullptr);
        *pValue = x == 140 ? 1000 : 0;
    }
    EXPECT_EQ(TileCount(map), 3);
    EXPECT_NE(map.GetTransitTile(2, 1), nullptr);

    CPaintCellMap merge(300, 200);
    CPaintCellNav brush(&merge, nullptr);
    // The flag may change in the middle of a tile. Columns 128 and 129 are refused with 1, then
    // column 130 asks with 0 and the transit tile has to be made at that step.
    brush.StartTransitAt(0, 0);
    for (int32_t x = 0; x < 260; ++x) {
        uint16_t* pValue = brush.GetNextTransit(x < 130 ? 1 : 0);
        if (x < 130) {
            EXPECT_EQ(pValue, nullptr);
        } else {
            ASSERT_NE(pValue, nullptr);
            *pValue = x == 140 ? 1000 : 0;
        }
    }
    EXPECT_EQ(merge.GetTransitTile(0, 1), nullptr);
    EXPECT_NE(merge.GetTransitTile(2, 1), nullptr);
    // The merge walk makes a cell tile only on meeting a transit value that is not 0. Slot 0 has
    // no transit tile, so both pointers are null. In slot 1 the cell pointer appears at column
    // 140, where 1000 was stored, and lasts to column 255. Slot 2 holds zeros and gets no cells.
    brush.StartTransitAt(0, 0);
    for (int32_t x = 0; x < brush.Width(); ++x) {
        uint16_t* pValue = brush.GetNextTransitAndCellForMerge(pCell, 0);
        EXPECT_EQ(pCell != nullptr, x >= 140 && x < 256) << x;
        EXPECT_EQ(pValue != nullptr, x >= 128) << x;
    }
    EXPECT_EQ(TileCount(merge), 1);
    EXPECT_NE(merge.PeekTile(1), nullptr);
}

TEST(PaintCellNavTest, Samplers)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 0, 0, Cell(0xFF204060, 100, 150, 1, 50));
    PutCell(map, 1, 0, Cell(0xFF204060, 200, 150, 1, 50));
    CPaintCellNav nav(&map, nullptr);
    EXPECT_EQ(nav.SubSample(0, 0), Cell(0xFF204060, 100, 150, 1, 50));
    EXPECT_EQ(nav.SubSample(1.0f, 0.0f), Cell(0xFF204060, 200, 150, 1, 50));
    // Integer coordinates are 16.16 fixed point, so 0x8000 is half a cell and the height is the
    // mean of 100 and 200.
    EXPECT_EQ(nav.SubSample(0x8000, 0).m_nHeight, 150);
    EXPECT_EQ(nav.SubSamplePixel(0x10000, 0).m_nValue, 0xFF204060u);
    // Half a cell left of column 0 blends with the empty cell: alpha halves, colour stays.
    const CPixel half = nav.SubSamplePixel(-0.5f, 0.0f);
    EXPECT_EQ(half.Alpha(), 128u);
    EXPECT_EQ(half.m_nValue & 0xFFFFFF, 0x204060u);
    EXPECT_EQ(nav.SubSample(-0x10001, 0), kEmptyCell);
    EXPECT_EQ(nav.SubSamplePixel(-0x10000, 0).m_nValue, 0u);
    EXPECT_EQ(nav.SubSample(50.25f, 50.75f), kEmptyCell);
    EXPECT_EQ(nav.SubSample(300.0f, 0.0f), kEmptyCell);
    // Neither NaN nor 1e30 has a defined conversion to a 32-bit integer, so the float overload is
    // held to the empty cell for both.
    EXPECT_EQ(nav.SubSample(std::nanf(""), 0.0f), kEmptyCell);
    EXPECT_EQ(nav.SubSample(1e30f, 0.0f), kEmptyCell);
}

TEST(PaintCellNavTest, SampleRowEqualsPointByPoint)
{
    // Opaque paint above row 100 and mixed alphas (empty, thin, whole) below
    // it, one tile left missing; read through a rectangle inside the map at
    // points across tile edges, on the rectangle's edges and outside it, scattered
    // or walking along a slanted row as a dab's do.
    CPaintCellMap map(300, 200);
    std::mt19937 random(7);
    const uint32_t aAlphas[] = {0, 0x80, 0xFF, 0x01};
    {
        CPaintCellNav writer(&map, nullptr);
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                if (x >= 128 && x < 256 && y < 128)
                    continue;
                const uint32_t alpha = y < 100 ? 0xFF : aAlphas[random() % 4];
                const CPaintCell cell{(alpha << 24) | (uint32_t(random()) & 0xFFFFFF), 0, 0, 0};
                writer.SetRandomCell(x, y, &cell);
            }
    }
    const gCRect rect{5, 3, 290, 190};
    CPaintCellNav nav(&map, &rect);
    for (const bool fWalk : {false, true})
        for (const int n : kRowWidths) {
            std::vector<int32_t> xs, ys;
            // The rectangle is 285 by 187 cells. Starts run from -3 to just under 287 across and
            // from -2 to just under 190 down, so they can fall outside on each side. The cast
            // comes before the subtraction so that the result can be negative.
            const int32_t nStartX = int32_t(random() % (290 << 16)) - (3 << 16);
            const int32_t nStartY = int32_t(random() % (192 << 16)) - (2 << 16);
            for (int i = 0; i < n; ++i) {
                if (fWalk) {
                    // About 0.7 of a cell across and 0.12 down a point, wrapping round.
                    xs.push_back((nStartX + (3 << 16) + i * 0xB3A1) % (295 << 16) - (3 << 16));
                    ys.push_back((nStartY + (2 << 16) + i * 0x1F07) % (194 << 16) - (2 << 16));
                    continue;
                }
                // About one point in four gets a whole column from 122 to 124, which with the
                // rectangle's left of 5 is map column 127 to 129, around a tile edge.
                const bool fEdge = random() % 4 == 0;
                xs.push_back(fEdge ? int32_t((122 + random() % 3) << 16) : int32_t(random() % (290 << 16)) - (3 << 16));
                ys.push_back(int32_t(random() % (192 << 16)) - (2 << 16));
            }
            // The same points go through each target and must equal the single-point sampler
            // exactly. ASSERT_EQ returns only from this lambda, so after a failure the outer loops
            // go on.
            ForEachVectorTarget([&](const char* target) {
                std::vector<CPixel> row(static_cast<size_t>(n));
                nav.SubSamplePixelRow(xs.data(), ys.data(), row.data(), n);
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(row[size_t(i)], nav.SubSamplePixel(xs[size_t(i)], ys[size_t(i)]))
                        << target << (fWalk ? " walking" : "") << " width " << n << " point " << i << " at "
                        << xs[size_t(i)] << ", " << ys[size_t(i)];
            });
        }
}

TEST(PaintCellNavTest, TileNavigatorFillsAndSamplesOneTile)
{
    CPaintCellMap::CPaintCellTile tile;
    const gCRect rect{10, 10, 20, 20};
    CPaintCellMap::CPaintCellTileNav nav(&tile, &rect);
    nav.Fill(Cell(0xFF00FF00, 5));
    nav.SetAlpha(0x40);
    // Cells lie row after row, 128 to a row, so this is row 10, column 10, the rectangle's corner.
    // The cell one row up is outside and must be untouched.
    EXPECT_EQ(tile.Cells()[10 * 128 + 10], Cell(0x4000FF00, 5));
    EXPECT_EQ(tile.Cells()[9 * 128 + 10], kEmptyCell);
    EXPECT_EQ(nav.SubSample(0, 0), Cell(0x4000FF00, 5));
    EXPECT_EQ(nav.SubSamplePixel(-0x10000, 0).m_nValue, 0u);
    EXPECT_EQ(nav.SubSamplePixel(-0x10001, 0).m_nValue, 0u);
    EXPECT_EQ(nav.SubSample(10 << 16, 0), kEmptyCell);
    EXPECT_EQ(tile.GetFromRes(1, nullptr, nullptr, 1.0f), 10);
}

TEST(PaintCellNavTest, MaskMergeTileFollowsTheMask)
{
    CPaintCellMap::CPaintCellTile dest, source;
    CPaintCellMap::CPaintCellTileNav(&dest).Fill(Cell(0xFF000000, 0));
    CPaintCellMap::CPaintCellTileNav(&source).Fill(Cell(0xFFFFFFFF, 100, 200, 1, 9));
    CImage16 mask(100, 2);
    CImNav16 maskNav(&mask);
    // A full byte in either half is enough for whole weight, so 0x00FF and 0xFF00 replace the cell
    // just as 0xFFFF does.
    maskNav.Row(0)[0] = 0;
    maskNav.Row(0)[1] = 0xFFFF;
    maskNav.Row(0)[2] = 0x00FF;
    maskNav.Row(0)[3] = 0xFF00;
    maskNav.Row(0)[4] = 0x8000;  // weight 128
    EXPECT_EQ(dest.MaskMergeTile(&source, &maskNav), 0);
    const CPaintCell* p = dest.Cells();
    EXPECT_EQ(p[0], Cell(0xFF000000));
    EXPECT_EQ(p[1], Cell(0xFFFFFFFF, 100, 200, 1, 9));
    EXPECT_EQ(p[2], p[1]);
    EXPECT_EQ(p[3], p[1]);
    // Weight 128 acts as 129 parts in 256, so 13027 >> 8 gives 50, and the wet bit of the source
    // does not come through.
    EXPECT_EQ(p[4].m_nHeight, 50);  // (100 * 129 + 127) >> 8
    EXPECT_EQ(p[4].Wet(), 0u);
    EXPECT_EQ(p[100], Cell(0xFF000000));  // beyond the mask's width
    EXPECT_EQ(p[2 * 128 + 1], Cell(0xFF000000));  // beyond its height
    EXPECT_EQ(dest.MaskMergeTile(nullptr, &maskNav), 0);
    EXPECT_EQ(dest.MaskMergeTile(&source, nullptr), 0);
}

} // namespace
