/*
 * Checks the operations that work on a whole paint cell map: resizing, turning, transforming,
 * measuring painted bounds, and exchanging grey channels with a plugin buffer. Each test paints a
 * few cells at chosen positions, runs the operation and looks up where those cells must have gone.
 * Several repeat the work on a map that was unloaded first, since an operation has to give the
 * same answer there and leave the map swapped out. Failed calls are followed by checks that paint
 * and size are unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "base/ScopedMemoryFailure.h"
#include "cells/CDynamicTransformInfo.h"
#include "cells/CPluginFilterTargetImageData.h"
#include "framework/SDocResize.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"

namespace {

SDocResize Place(int32_t w, int32_t h, int32_t x, int32_t y)
{
    SDocResize r;
    r.m_nWidth = w;
    r.m_nHeight = h;
    r.m_nOffsetX = x;
    r.m_nOffsetY = y;
    return r;
}

TEST(PaintCellMapOpsTest, ResizePlacesOrScales)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 50, 50, Cell(0xFF050505, 1));
    PutCell(map, 149, 149, Cell(0xFF959595, 2));
    PutCell(map, 150, 150, Cell(0xFF969696, 3));
    const CPaintCellMap::CPaintCellTile* pTile = map.PeekTile(0);
    // The size is the map's own, so the offset of 9 has no effect. Comparing tile pointers shows
    // that the tile was kept, not rebuilt with equal cells.
    SDocResize same = Place(300, 200, 9, 9);
    EXPECT_EQ(map.Resize(&same), kErrNone);
    EXPECT_EQ(map.PeekTile(0), pTile);

    CPaintCellMap cropped(300, 200);
    ASSERT_EQ(cropped.Copy(map), kErrNone);
    // The offset is added to a cell's position: (50, 50) lands on (0, 0) and (149, 149) on (99,
    // 99), while (150, 150) would land on (100, 100), just outside.
    SDocResize crop = Place(100, 100, -50, -50);
    ASSERT_EQ(cropped.Resize(&crop), kErrNone);
    EXPECT_EQ(cropped.Width(), 100);
    EXPECT_EQ(CellAt(cropped, 0, 0), Cell(0xFF050505, 1));
    EXPECT_EQ(CellAt(cropped, 99, 99), Cell(0xFF959595, 2));
    EXPECT_EQ(TileCount(cropped), 1);

    CPaintCellMap gone(300, 200);
    ASSERT_EQ(gone.Copy(map), kErrNone);
    SDocResize away = Place(100, 100, 500, 0);
    ASSERT_EQ(gone.Resize(&away), kErrNone);
    EXPECT_EQ(TileCount(gone), 0);
    EXPECT_EQ(gone.Height(), 100);

    SDocResize negative = Place(-1, 5, 0, 0);
    EXPECT_EQ(map.Resize(&negative), kErrBadParam);
    EXPECT_EQ(map.Resize(nullptr), kErrBadParam);

    CPaintCellMap scaled(4, 4);
    PutCell(scaled, 0, 0, Cell(0xFFFFFFFF, 8));
    PutCell(scaled, 1, 1, Cell(0xFFFFFFFF, 8));
    ASSERT_EQ(scaled.Unload(), kErrNone);
    // Each new cell averages a 2 x 2 block. Two of the four cells are painted, so alpha is 255 * 2
    // / 4 = 127.5, cut to 0x7F, and the second value is 8 * 2 / 4 = 4. The colour stays white, so
    // the empty cells do not darken it.
    SDocResize halve = Place(2, 2, 0, 0);
    halve.m_fScale = 1;
    ASSERT_EQ(scaled.Resize(&halve), kErrNone);
    EXPECT_EQ(scaled.IsSwappedOut(), 1);
    EXPECT_EQ(CellAt(scaled, 0, 0), Cell(0x7FFFFFFF, 4));
}

TEST(PaintCellMapOpsTest, QuarterAndHalfTurns)
{
    const int32_t w = 300, h = 200;
    CPaintCellMap map(w, h);
    PutCell(map, 0, 0, Cell(0xFF000001));
    PutCell(map, 0, h - 1, Cell(0xFF000002));
    PutCell(map, 200, 10, Cell(0xFF000003, 7));
    map.GetTransitTile(0, 0);
    CPaintCellMap original(w, h);
    ASSERT_EQ(original.Copy(map), kErrNone);

    ASSERT_EQ(map.RotateDocument90(1), kErrNone);
    EXPECT_EQ(map.Width(), h);
    EXPECT_EQ(map.Height(), w);
    // A clockwise turn sends (x, y) to (h - 1 - y, x), so (200, 10) goes to (189, 200). The other
    // direction sends it to (y, w - 1 - x).
    EXPECT_EQ(CellAt(map, h - 1, 0), Cell(0xFF000001));
    EXPECT_EQ(CellAt(map, 0, 0), Cell(0xFF000002));
    EXPECT_EQ(CellAt(map, h - 1 - 10, 200), Cell(0xFF000003, 7));
    EXPECT_EQ(map.GetTransitTile(0, 1), nullptr);
    EXPECT_EQ(TileCount(map), 3);

    CPaintCellMap ccw(w, h);
    ASSERT_EQ(ccw.Copy(original), kErrNone);
    ASSERT_EQ(ccw.RotateDocument90(0), kErrNone);
    EXPECT_EQ(CellAt(ccw, 0, w - 1), Cell(0xFF000001));

    CPaintCellMap turned(w, h);
    ASSERT_EQ(turned.Copy(original), kErrNone);
    turned.GetTransitTile(0, 0);
    ASSERT_EQ(turned.RotateDocument180(), kErrNone);
    EXPECT_EQ(CellAt(turned, w - 1, h - 1), Cell(0xFF000001));
    // A half turn keeps the map's size and its transit tiles, unlike the quarter turn above, which
    // drops them. Neither 300 nor 200 is a multiple of 128, so cells of one tile can end up in
    // several; the equal tile count after two turns shows that no empty tiles stay behind.
    EXPECT_NE(turned.GetTransitTile(0, 1), nullptr);
    ASSERT_EQ(turned.RotateDocument180(), kErrNone);
    EXPECT_EQ(TileCount(turned), TileCount(original));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            ASSERT_EQ(CellAt(turned, x, y), CellAt(original, x, y)) << x << "," << y;
}

TEST(PaintCellMapOpsTest, TransformKeepsTheMapWhenItCannotBeDone)
{
    CPaintCellMap map(300, 200);
    PutCell(map, 10, 10, Cell(0xFF0A0A0A, 3));
    map.GetTransitTile(0, 0);
    CDynamicTransformInfo move;
    move.m_rOffsetX = 5;
    CDynamicTransformInfo broken = move;
    broken.m_rScaleY = 0;
    EXPECT_EQ(map.Transform(broken, gCPoint{300, 200}, nullptr), kErrBadParam);
    EXPECT_EQ(map.Transform(move, gCPoint{-3, 200}, nullptr), kErrBadParam);
    {
        ScopedMemoryFailure noMemory;
        EXPECT_EQ(map.Transform(move, gCPoint{300, 200}, nullptr), kErrOutOfMemory);
    }
    EXPECT_EQ(CellAt(map, 10, 10), Cell(0xFF0A0A0A, 3));
    EXPECT_NE(map.GetTransitTile(0, 1), nullptr);

    ASSERT_EQ(map.Unload(), kErrNone);
    ASSERT_EQ(map.Transform(move, gCPoint{400, 200}, nullptr), kErrNone);
    EXPECT_EQ(map.IsSwappedOut(), 1);
    EXPECT_EQ(map.GetTransitTile(0, 1), nullptr);
    EXPECT_EQ(map.Width(), 400);
    // The centres of the old and new areas are lined up: x = 10 + 5 + (400 - 300) / 2 = 65, while
    // the height, and so y, does not change.
    EXPECT_EQ(CellAt(map, 65, 10), Cell(0xFF0A0A0A, 3));
}

// The expected right and bottom are exclusive, so a single cell at (5, 7) gives {5, 7, 6, 8}, and
// a map without paint gives -1 on all four sides. A cell with zero alpha still counts when its
// second value is not 0, but colour bits alone do not.
struct BoundsCase {
    const char* name;
    std::vector<std::pair<gCPoint, CPaintCell>> cells;
    gCRect expected;
};

TEST(PaintCellMapOpsTest, ActiveAreaIsTheExactBoundsOfPaintedCells)
{
    const BoundsCase cases[] = {
        {"empty", {}, {-1, -1, -1, -1}},
        {"one cell", {{{5, 7}, Cell(0xFF000000)}}, {5, 7, 6, 8}},
        {"a later row left of the bounds widens them",
         {{{50, 7}, Cell(0xFF000000)}, {{60, 9}, Cell(0xFF000000)}, {{40, 20}, Cell(0x00000000, 1)}},
         {40, 7, 61, 21}},
        {"across tiles", {{{300, 199}, Cell(0x01000000)}, {{2, 130}, Cell(0xFF000000)}}, {2, 130, 301, 200}},
        {"empty cells in tiles do not count", {{{5, 5}, kEmptyCell}, {{9, 9}, Cell(0x00FFFFFF)}}, {-1, -1, -1, -1}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPaintCellMap map(301, 200);
        for (const auto& [pt, cell] : c.cells) {
            // Makes the tile beforehand, so that the case with empty cells has tiles to scan
            // however PutCell treats an empty cell.
            map.GetTile(map.SlotOf(pt.x, pt.y), 0);
            PutCell(map, pt.x, pt.y, cell);
        }
        const gCRect r = map.GetLayerActiveArea(nullptr);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        ASSERT_EQ(map.Unload(), kErrNone);
        const gCRect swapped = map.GetLayerActiveArea(nullptr);
        EXPECT_EQ(swapped.left, c.expected.left);
        EXPECT_EQ(swapped.bottom, c.expected.bottom);
        EXPECT_EQ(map.IsSwappedOut(), 1);
    }
}

TEST(PaintCellMapOpsTest, MasksThresholdsAndTransit)
{
    CPaintCellMap map(100, 100);
    PutCell(map, 10, 10, Cell(0xFF000000));
    PutCell(map, 20, 20, Cell(0x7E000000));
    PutCell(map, 30, 30, Cell(0x7F000000));
    CImage16 mask(100, 100);
    CImNav16(&mask).Row(10)[10] = 0xFF00;
    gCRect r = map.GetLayerActiveArea(&mask);
    EXPECT_EQ(r.left, 20);
    CImage16 wrongSize(99, 100);
    // Applied as a mask, this fill would hide all the paint. The bounds still start at 10, so a
    // mask of another size is ignored.
    CImNav16(&wrongSize).Fill(0xFFFF);
    r = map.GetLayerActiveArea(&wrongSize);
    EXPECT_EQ(r.left, 10);
    r = map.GetLayerBoundsForGuide(127);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 31);
    // The opaque cell at (10, 10) hid the threshold's effect on the left edge. Without it, alpha
    // 126 at (20, 20) falls below 127 and drops out, while 127 at (30, 30) counts.
    CPaintCellMap guide(100, 100);
    PutCell(guide, 20, 20, Cell(0x7E000000));
    PutCell(guide, 30, 30, Cell(0x7F000000));
    r = guide.GetLayerBoundsForGuide(127);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 30);

    EXPECT_EQ(map.GetLayerActiveTransitArea().left, -1);
    CPaintCellNav nav(&map, nullptr);
    nav.StartTransitAt(40, 60);
    CPaintCell* pCell = nullptr;
    *nav.GetNextTransitAndCell(pCell, 0) = 0;
    *nav.GetNextTransitAndCell(pCell, 0) = 9;
    // Two steps from (40, 60) wrote 0 at x = 40 and 9 at x = 41; a transit value of 0 does not
    // count, so the bounds hold one cell.
    r = map.GetLayerActiveTransitArea();
    EXPECT_EQ(r.left, 41);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right, 42);
    EXPECT_EQ(r.bottom, 61);
}

// The buffer only points into bytes, which must outlive it. Another call with the same vector may
// move the storage, so the earlier buffer and pointers taken from it must not be used afterwards.
CPSFilterImageBuffer GreyBuffer(std::vector<uint8_t>& bytes, int32_t w, int32_t h, int32_t nPlanes, int32_t nMode)
{
    const int32_t nBytes = nMode == CPSFilterImageBuffer::eGrey16 ? 2 : 1;
    bytes.assign(size_t(w * h * nPlanes * nBytes), 0);
    CPSFilterImageBuffer b;
    b.m_pData = bytes.data();
    b.m_nWidth = w;
    b.m_nHeight = h;
    b.m_nPlanes = nPlanes;
    b.m_nBytesPerSample = nBytes;
    b.m_nRowBytes = w * nPlanes * nBytes;
    b.m_nMode = nMode;
    return b;
}

TEST(PaintCellMapOpsTest, PluginChannelsInAndOut)
{
    std::vector<uint8_t> bytes;
    CPSFilterImageBuffer one = GreyBuffer(bytes, 200, 10, 1, CPSFilterImageBuffer::eGrey8);
    CPluginFilterTargetImageData data;
    data.m_pBuffer = &one;
    data.m_rcTarget = gCRect{100, 0, 300, 10};
    CPaintCellMap map(250, 100);
    ASSERT_EQ(map.GetSetPluginChannelData(&data, 1), kErrNone);
    EXPECT_EQ(TileCount(map), 2);  // every cell of the target inside the map, even at value 0
    EXPECT_EQ(CellAt(map, 249, 9), Cell(0xFF000000));
    EXPECT_EQ(CellAt(map, 99, 9), kEmptyCell);

    CPSFilterImageBuffer two = GreyBuffer(bytes, 200, 10, 2, CPSFilterImageBuffer::eGrey8);
    data.m_pBuffer = &two;
    CPaintCellMap none(250, 100);
    ASSERT_EQ(none.GetSetPluginChannelData(&data, 1), kErrNone);
    // The second plane is alpha. It is all 0 here, so the cells come out empty and leave no tiles,
    // whereas the single plane above gave opaque black.
    EXPECT_EQ(TileCount(none), 0);

    CPaintCellMap cells(4, 1);
    PutCell(cells, 0, 0, Cell(0xFFFFFFFF));
    PutCell(cells, 1, 0, Cell(0x80FFFFFF));
    CPSFilterImageBuffer grey16 = GreyBuffer(bytes, 4, 1, 2, CPSFilterImageBuffer::eGrey16);
    data.m_pBuffer = &grey16;
    data.m_rcTarget = gCRect{0, 0, 4, 1};
    ASSERT_EQ(cells.GetSetPluginChannelData(&data, 0), kErrNone);
    const uint16_t* p = reinterpret_cast<const uint16_t*>(bytes.data());
    // Samples are interleaved as grey, alpha for each cell, with 32768 as full scale. Alpha 0x80
    // becomes 128 * 32768 / 255 = 16448.25, stored as 16448 in p[3].
    EXPECT_EQ(p[0], 32768);
    EXPECT_EQ(p[1], 32768);
    EXPECT_EQ(p[3], 16448);
    // Written back, samples become bytes by floor(v * 255 / 32768): 16448 gives 127.
    ASSERT_EQ(cells.GetSetPluginChannelData(&data, 1), kErrNone);
    EXPECT_EQ(CellAt(cells, 0, 0), Cell(0xFFFFFFFF));
    EXPECT_EQ(CellAt(cells, 1, 0), Cell(0x7FFFFFFF));
    // A preview buffer of another size is only read.
    CPSFilterImageBuffer preview = GreyBuffer(bytes, 2, 1, 2, CPSFilterImageBuffer::eGrey16);
    data.m_pBuffer = &preview;
    EXPECT_EQ(cells.GetSetPluginChannelData(&data, 1), kErrBadParam);
    EXPECT_EQ(cells.GetSetPluginChannelData(&data, 0), kErrNone);
}

} // namespace
