// Making a sticker sheet from whole-sheet pictures: the grid's counts and
// lines, the cells, the cut into stickers, and the pictures taken back out
// of a sheet, stickers over its edge and maps of another size included.
#include "StickerKit.h"
#include "base/ErrorCodes.h"
#include "stickers/CStickerSheetMaker.h"
#include <gtest/gtest.h>

using stickerkit::At;
using stickerkit::Colour;

TEST(StickerSheetMaker, SliderPositionsGiveOneToFiftyAndBack)
{
    // The counts fit 1 + 49 * position, rounded and kept in 1 to 50: 0.5 gives 25.5 and so 26,
    // 0.01 gives 1.49 and so 1. Positions outside 0 to 1 end at the nearest limit.
    const struct {
        float position;
        int32_t count;
    } cases[] = {{0.0f, 1}, {1.0f, 50}, {0.51f, 26}, {-3.0f, 1}, {7.0f, 50}, {0.5f, 26}, {0.01f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CStickerSheetMaker::CountFromSlider(c.position), c.count) << c.position;
    for (int32_t count : {1, 2, 26, 50})
        EXPECT_EQ(CStickerSheetMaker::CountFromSlider(CStickerSheetMaker::SliderFromCount(count)), count);
}

TEST(StickerSheetMaker, GridLinesAndCellsSplitTheSpanEvenly)
{
    int32_t lines[5];
    for (int k = 0; k <= 4; ++k)
        lines[k] = CStickerSheetMaker::GridLine(k, 4, 10, 109);
    EXPECT_EQ(std::vector<int32_t>(lines, lines + 5), (std::vector<int32_t>{9, 34, 59, 84, 109}));
    // Edges are k * 100 / 3 rounded down: 0, 33, 66, 100. The right edge is exclusive and equals
    // the next cell's left, so the cells leave no gap and the last one is 34 wide.
    const gCRect cells[] = {CStickerSheetMaker::Cell({100, 10}, 0, 0, {3, 1}),
                            CStickerSheetMaker::Cell({100, 10}, 1, 0, {3, 1}),
                            CStickerSheetMaker::Cell({100, 10}, 2, 0, {3, 1})};
    EXPECT_EQ(cells[0].left, 0);
    EXPECT_EQ(cells[0].right, 33);
    EXPECT_EQ(cells[1].right, 66);
    EXPECT_EQ(cells[2].left, 66);
    EXPECT_EQ(cells[2].right, 100);
}

TEST(StickerSheetMaker, PicturesAreCutIntoStickersAtTheirCells)
{
    stickerkit::InstallCodec();
    CStickerSheetMaker maker;
    // A colour picture of three columns: red, green, blue thirds.
    std::unique_ptr<CImage> colour(Colour(100, 10, [](int32_t x, int32_t) {
        // The colours change exactly at the cell edges 33 and 66, so a cut that is off to the left
        // would show the neighbour's colour at a sticker's first pixel.
        return x < 33 ? 0xFFFF0000u : x < 66 ? 0xFF00FF00u : 0xFF0000FFu;
    }));
    std::unique_ptr<CImage8> height(stickerkit::Grey(100, 10, 90));
    ASSERT_EQ(maker.SetBlockImage(CSticker::kBaseColour, *colour), kErrNone);
    ASSERT_EQ(maker.SetBlockImage(CSticker::kBaseHeight, *height), kErrNone);
    EXPECT_EQ(maker.BlockImage(CSticker::kBaseHeight)->BitsPerPixel(), 8);
    maker.SetGrid({3, 1});
    CStickerSheet sheet;
    ASSERT_EQ(maker.Convert(sheet), kErrNone);
    ASSERT_EQ(sheet.StickerCount(), 3);
    EXPECT_EQ(sheet.Grid().x, 3);
    // The widest cell is 34, so the sheet becomes 3 * 34 = 102 wide, slightly more than the
    // picture's 100.
    EXPECT_EQ(sheet.Size().x, 102) << "three times the widest cell";
    EXPECT_EQ(sheet.Size().y, 10);
    const uint32_t expected[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int i = 0; i < 3; ++i) {
        const CSticker* sticker = sheet.Sticker(i);
        ASSERT_NE(sticker, nullptr);
        EXPECT_EQ(sticker->Size().x, i == 2 ? 34 : 33);
        EXPECT_EQ(At(*static_cast<CImage*>(sticker->Image(CSticker::kBaseColour)), 0, 0), expected[i]);
        EXPECT_NE(sticker->Image(CSticker::kBaseHeight), nullptr);
        // Positions are the centres of the cells as fractions of the sheet, here 1/6, 1/2 and 5/6.
        EXPECT_FLOAT_EQ(sticker->Position().x, (float(i) + 0.5f) / 3);
        EXPECT_FLOAT_EQ(sticker->Position().y, 0.5f);
    }
}

TEST(StickerSheetMaker, PicturesTooSmallForTheGridMakeNoSheet)
{
    CStickerSheetMaker maker;
    std::unique_ptr<CImage> narrow(Colour(30, 40, 0xFFFF0000u));
    ASSERT_EQ(maker.SetBlockImage(CSticker::kUpperColour, *narrow), kErrNone);
    ASSERT_EQ(maker.SetBlockImage(CSticker::kBaseColour, *narrow), kErrNone);
    // Thirty pixels over 16 columns leave less than 2 pixels for a cell, over 15 columns exactly
    // 2. The refusal is reported as kErrHandled and leaves the sheet empty, so the same maker and
    // sheet can be used again below.
    maker.SetGrid({16, 1});
    CStickerSheet sheet;
    EXPECT_EQ(maker.Convert(sheet), kErrHandled);
    EXPECT_EQ(sheet.StickerCount(), 0);
    maker.SetGrid({15, 1});
    EXPECT_EQ(maker.Convert(sheet), kErrNone);
    EXPECT_EQ(sheet.StickerCount(), 15);
}

TEST(StickerSheetMaker, TheFallbackTakesColourMapsFirst)
{
    CStickerSheetMaker maker;
    EXPECT_EQ(maker.FallbackSlot(), -1);
    EXPECT_TRUE(maker.Empty());
    std::unique_ptr<CImage8> grey(stickerkit::Grey(4, 4, 9));
    // Gloss is set first, yet the upper height map is chosen: the fixed slot order decides, not
    // the order of setting.
    for (int slot : {CSticker::kBaseGloss, CSticker::kUpperHeight})
        ASSERT_EQ(maker.SetBlockImage(slot, *grey), kErrNone);
    EXPECT_EQ(maker.FallbackSlot(), CSticker::kUpperHeight) << "order 0, 4, 1, 5, 2, 6, 3, 7";
    maker.DeleteBlockImage(CSticker::kUpperHeight);
    EXPECT_EQ(maker.FallbackSlot(), CSticker::kBaseGloss);
    EXPECT_EQ(maker.SetBlockImage(9, *grey), kErrBadParam);
}

TEST(StickerSheetMaker, ASheetGivesItsPicturesBackWithStickersOverTheEdgeCut)
{
    // A 40 × 20 sheet: a red 10 × 10 sticker whose left half hangs over the
    // left edge (its right half blue), and a green one whose height map is
    // half its size.
    CStickerSheet sheet;
    ASSERT_EQ(sheet.SetImage(0, CSticker::kBaseColour, Colour(10, 10, [](int32_t x, int32_t) {
        return x < 5 ? 0xFFFF0000u : 0xFF0000FFu;
    })), kErrNone);
    // A position is the sticker's centre as a fraction of the sheet. At x = 0 the 10 pixels run
    // from -5 to 4, so sheet columns 0 to 4 show sticker columns 5 to 9, the blue half.
    sheet.Sticker(0)->SetPosition({0.0f, 0.5f});
    ASSERT_EQ(sheet.SetImage(1, CSticker::kBaseColour, Colour(10, 10, 0xFF00FF00u)), kErrNone);
    ASSERT_EQ(sheet.SetImage(1, CSticker::kBaseHeight, stickerkit::Grey(5, 5, 200)), kErrNone);
    // The centre is at (30, 10), so this sticker covers columns 25 to 34.
    sheet.Sticker(1)->SetPosition({0.75f, 0.5f});
    sheet.SetSize({40, 20});
    CStickerSheetMaker maker;
    ASSERT_EQ(maker.Import(sheet), kErrNone);
    EXPECT_EQ(maker.Grid().x, 1) << "a sheet without a grid gives one by one";
    auto* colour = static_cast<CImage*>(maker.BlockImage(CSticker::kBaseColour));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->Width(), 40);
    EXPECT_EQ(At(*colour, 0, 10), 0xFF0000FFu) << "the part inside the sheet is the sticker's right half";
    EXPECT_EQ(At(*colour, 4, 10), 0xFF0000FFu);
    EXPECT_EQ(At(*colour, 5, 10), 0u);
    EXPECT_EQ(At(*colour, 30, 10), 0xFF00FF00u);
    auto* height = static_cast<CImage8*>(maker.BlockImage(CSticker::kBaseHeight));
    ASSERT_NE(height, nullptr);
    CImNav8 nav(height);
    // The 5 by 5 map is stretched to the sticker's 10 by 10. The samples are the first, a middle
    // and the last covered column; 24 and 35 below lie just outside.
    for (int x : {25, 29, 34})
        EXPECT_EQ(nav.Row(10)[x], 200) << "the half-size map covers the whole sticker: " << x;
    EXPECT_EQ(nav.Row(10)[24], 0);
    EXPECT_EQ(nav.Row(10)[35], 0);

    // A file may name a sheet far larger than any picture: it gives none,
    // and the pictures taken before stay.
    for (const gCPoint size : {gCPoint{40000, 20}, gCPoint{9000, 9000}, gCPoint{0, 20}}) {
        sheet.SetSize(size);
        EXPECT_EQ(maker.Import(sheet), kErrOutOfMemory) << size.x << " x " << size.y;
        // The same pointer as before shows that the size is refused before any picture is
        // replaced.
        EXPECT_EQ(maker.BlockImage(CSticker::kBaseColour), colour);
    }
}
