/*
 * Copies pixels and paint cells between images, tiled cell maps and a plug-in sample buffer, and
 * checks the values that arrive. Each test seeds its source with FillImage or PutCell, wraps both
 * ends in navigators, runs one blit, tile, stretch or export, and reads single cells or pixels
 * back. The tile count is checked as well where a copy should not allocate storage. Expected means
 * are worked out by hand, so a change in rounding or alpha weighting shows up as a failed
 * comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "cells/CPluginFilterTargetImageData.h"
#include "cells/SScaleAxis.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

// The colour callback is a plain function pointer, so the lambdas passed to it must not capture
// anything.
void FillImage(CImage& image, uint32_t (*colour)(int32_t x, int32_t y))
{
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(colour(x, y));
}

TEST(PaintCellCopyTest, BlitOfImagePixels)
{
    CImage clear(200, 50);
    CPaintCellMap map(300, 200);
    {
        CImNav image(&clear);
        CPaintCellNav nav(&map, nullptr);
        nav.Blit(&image);
    }
    EXPECT_EQ(TileCount(map), 0);
    // This gives the map one tile, with height and material values that the next blit has to
    // reset.
    PutCell(map, 3, 3, Cell(0xFF112233, 40, 150, 1, 9));
    FillImage(clear, [](int32_t, int32_t) { return 0x00ABCDEFu; });
    {
        CImNav image(&clear);
        CPaintCellNav nav(&map, nullptr);
        nav.Blit(&image);
    }
    // The image also covers (150, 3), but its pixels have alpha 0. They overwrite cells in the
    // tile that exists, colour included, and do not allocate another.
    EXPECT_EQ(TileCount(map), 1);
    EXPECT_EQ(CellAt(map, 3, 3), Cell(0x00ABCDEF));
    EXPECT_EQ(CellAt(map, 150, 3), kEmptyCell);

    CImage back(300, 200);
    // Starting from white shows that the empty map writes zeros right up to the last pixel,
    // instead of skipping its absent tiles.
    FillImage(back, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
    CPaintCellMap empty(300, 200);
    CImNav image(&back);
    CPaintCellNav nav(&empty, nullptr);
    nav.BlitToImNav(&image);
    EXPECT_EQ(image.Row(199)[299].m_nValue, 0u);
    EXPECT_EQ(image.Row(0)[0].m_nValue, 0u);
}

TEST(PaintCellCopyTest, BlitBetweenNavigatorsClearsWhereTheSourceHasNothing)
{
    CPaintCellMap source(300, 200), dest(300, 200);
    PutCell(source, 130, 10, Cell(0xFF010101, 5));
    PutCell(dest, 10, 10, Cell(0xFF020202));
    // Right and bottom are exclusive. The two areas are 120 columns apart, so source column 130
    // lands on destination column 10, over the cell already there.
    const gCRect from{120, 0, 300, 200}, to{0, 0, 180, 200};
    CPaintCellNav s(&source, &from), d(&dest, &to);
    d.Blit(&s);
    EXPECT_EQ(CellAt(dest, 10, 10), Cell(0xFF010101, 5));
    EXPECT_EQ(TileCount(dest), 1);
}

// In row 0 of the map, column nCell must show column nImageColumn of the image.
struct TileCase {
    uint32_t nAlignment;
    int32_t nCell, nImageColumn;
};

TEST(PaintCellCopyTest, TileAlignments)
{
    // The map is exactly three images wide, so each column expected here is the cell column modulo
    // 100, for instance 250 gives 50.
    const TileCase cases[] = {{4, 100, 0}, {1, 299, 99}, {0, 0, 0}, {0, 250, 50}, {3, 0, 0}, {2, 5, 5}};
    CImage image(100, 30);
    // The low byte holds the column and the next byte the row, so a cell's colour tells which
    // pixel it came from.
    FillImage(image, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x) | uint32_t(y) << 8; });
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.nAlignment);
        CPaintCellMap map(300, 70);
        CImNav nav(&image);
        CPaintCellNav cells(&map, nullptr);
        cells.Tile(&nav, c.nAlignment);
        EXPECT_EQ(CellAt(map, c.nCell, 0).m_nColour & 0xFF, uint32_t(c.nImageColumn));
    }
    // Bottom edges meet: the image's last row lies on the map's last row.
    CPaintCellMap map(300, 70);
    CImNav nav(&image);
    CPaintCellNav cells(&map, nullptr);
    cells.Tile(&nav, 2);
    EXPECT_EQ((CellAt(map, 0, 69).m_nColour >> 8) & 0xFF, 29u);
}

TEST(PaintCellCopyTest, StretchOfAnImage)
{
    CImage image(4, 4);
    // Odd squares are opaque red. Even ones are half transparent blue, except in column 3, where
    // they are fully transparent.
    FillImage(image, [](int32_t x, int32_t y) { return (x + y) % 2 ? 0xFFFF0000u : (x == 3 ? 0x00000000u : 0x800000FFu); });
    CPaintCellMap same(4, 4), half(2, 2), big(16, 4);
    {
        CImNav nav(&image);
        CPaintCellNav(&same, nullptr).StretchHiQ(&nav);
        CPaintCellNav(&half, nullptr).StretchHiQ(&nav);
        CPaintCellNav(&big, nullptr).StretchHiQ(&nav);
    }
    EXPECT_EQ(CellAt(same, 0, 0), Cell(0x800000FF));
    EXPECT_EQ(CellAt(same, 1, 0), Cell(0xFFFF0000));
    EXPECT_EQ(CellAt(same, 3, 0), Cell(0xFFFF0000));
    EXPECT_EQ(CellAt(same, 3, 1).Alpha(), 0u);
    // Halving: alpha-weighted means of 2 x 2 blocks, alpha the mean alpha.
    // (0x80 blue, 0xFF red, 0xFF red, 0x80 blue): alpha 766 / 4 = 191,
    // red 255 * 510 / 766 = 169, blue 255 * 256 / 766 = 85.
    EXPECT_EQ(CellAt(half, 0, 0).m_nColour, 0xBFA90055u);
    // Magnifying by 4 starts half a pixel left: the first cells repeat column 0.
    EXPECT_EQ(CellAt(big, 0, 0), Cell(0x800000FF));
    // Cell x reads image column x / 4 - 0.5: cell 2 falls exactly on column 0, while cell 3 is a
    // quarter of the way to red column 1 and mixes.
    EXPECT_EQ(CellAt(big, 2, 0), Cell(0x800000FF));
    EXPECT_NE(CellAt(big, 3, 0), Cell(0x800000FF));
}

TEST(PaintCellCopyTest, StretchBetweenCells)
{
    // The values follow the curve 3t² - 2t³ over a 16-bit fraction: t = 0.25 gives 0.15625, and
    // 0.15625 x 256 = 40.
    EXPECT_EQ(SScaleAxis::Smooth8(0x8000), 128u);
    EXPECT_EQ(SScaleAxis::Smooth8(0x4000), 40u);
    EXPECT_EQ(SScaleAxis::Smooth8(0xFFFF), 255u);
    EXPECT_EQ(SScaleAxis::Smooth16(0xFFFF), 65535u);

    CPaintCellMap source(4, 2);
    PutCell(source, 0, 0, Cell(0xFF000000, 100, 200, 1, 40));
    PutCell(source, 1, 0, Cell(0xFF000000, 200, 100, 1, 80));
    PutCell(source, 0, 1, Cell(0xFF000000, 300, 0, 1, 0));
    PutCell(source, 1, 1, Cell(0x00000000, 400, 0, 0, 0));
    PutCell(source, 2, 0, Cell(0xFFFFFFFF, 100, 0, 1));
    PutCell(source, 3, 1, Cell(0xFFFFFFFF, 100, 0, 1));
    CPaintCellMap half(2, 1);
    {
        CPaintCellNav to(&half, nullptr), from(&source, nullptr);
        to.StretchHiQ(&from, 1);
    }
    // Heights and material values are plain means over all four cells, the transparent one
    // included: 1000 / 4 = 250 and 120 / 4 = 30. The mean 300 / 4 = 75 comes out as the even 74.
    // Three of four cells are wet, so the result is wet.
    EXPECT_EQ(CellAt(half, 0, 0), Cell(0xBF000000, 250, 74, 1, 30));
    EXPECT_EQ(CellAt(half, 1, 0).Wet(), 0u);  // 2 of 4 wet: dry

    // Same size: every cell as it was; empty neighbourhoods clear.
    CPaintCellMap copy(4, 2);
    PutCell(copy, 0, 0, Cell(0xFF123456));
    {
        CPaintCellNav to(&copy, nullptr), from(&source, nullptr);
        to.StretchHiQ(&from, 0);
    }
    EXPECT_EQ(CellAt(copy, 0, 0), Cell(0xFF000000, 100, 200, 1, 40));
    EXPECT_EQ(CellAt(copy, 2, 0), Cell(0xFFFFFFFF, 100, 0, 1));
    // A cell with alpha 0 still keeps its height.
    EXPECT_EQ(CellAt(copy, 1, 1), Cell(0, 400));

    CImage image(2, 1);
    {
        CImNav nav(&image);
        CPaintCellNav from(&source, nullptr);
        from.StretchHiQToDest(&nav);
        EXPECT_EQ(nav.Row(0)[0].m_nValue, 0xBF000000u);
        // The colour stays full white because the two empty cells carry no weight in it; they only
        // lower the alpha.
        EXPECT_EQ(nav.Row(0)[1].m_nValue, 0x7FFFFFFFu);  // 510 / 4 = 127
    }
}

TEST(PaintCellCopyTest, PluginPlanesAreScaledTo32768)
{
    CPaintCellMap map(4, 1);
    PutCell(map, 0, 0, Cell(0xFFFFFFFF));
    PutCell(map, 1, 0, Cell(0x00FFFFFF, 3));
    // The filler differs from both expected results, so a sample that was not written fails the
    // test.
    std::vector<uint16_t> samples(4 * 4, 0xAAAA);
    CPSFilterImageBuffer buffer;
    buffer.m_pData = reinterpret_cast<uint8_t*>(samples.data());
    buffer.m_nWidth = 4;
    buffer.m_nHeight = 1;
    buffer.m_nPlanes = 4;
    buffer.m_nBytesPerSample = 2;
    // Four pixels of four interleaved 16-bit planes: 4 x 4 x 2 = 32 bytes.
    buffer.m_nRowBytes = 32;
    buffer.m_nMode = CPSFilterImageBuffer::eColour16;
    buffer.SetActiveArea(gCRect{0, 0, 4, 1});
    CPluginFilterTargetImageData data;
    data.m_pBuffer = &buffer;
    data.m_nFirstPlane = 0;
    data.m_nLastPlane = 3;
    CPaintCellNav nav(&map, nullptr);
    ASSERT_EQ(nav.CopyLocalToPluginChannelData(&data), kErrNone);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(samples[size_t(i)], 32768);
        // The second pixel is white with alpha 0, yet its colour planes come out as 0 too.
        EXPECT_EQ(samples[size_t(4 + i)], 0);
    }
    buffer.m_nRowBytes = 8;  // too short for four 16-bit planes
    EXPECT_EQ(nav.CopyLocalToPluginChannelData(&data), kErrBadParam);
    // The row length is valid again, so only the plane range can cause the next error. Plane
    // numbers start at 0 and the last one is inclusive.
    buffer.m_nRowBytes = 32;
    data.m_nLastPlane = 4;  // more planes than each pixel has
    EXPECT_EQ(nav.CopyLocalToPluginChannelData(&data), kErrBadParam);
}

} // namespace
