// Sticker layers: bands, the composite into cells, the placed-sticker record
// and replaced sheets; the sticker manager's library and painting block.
#include "StickerKit.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellTile.h"
#include "documents/CDocument.h"
#include "raster/CRegion.h"
#include "documents/CUndoRecordLayout.h"
#include "stickers/CStickerEvents.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"
#include "stickers/StickerBands.h"
#include "collections/CStickerCollection.h"
#include "canvas/CPreviewUpdate.h"
#include "widgets/CImWidget.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "support/ThreadingSwitches.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace stickerkit;
using PU = gCPersistencyUtils;

namespace {

// Tiles are 128 cells square: SlotOf picks the tile and the low seven bits of x and y the cell in
// it. For (150, 50) that is column 150 & 127 = 22 of row 50, index 50 * 128 + 22 = 6422. A slot
// without a tile reads as 0, so clear ground gives the same value whether or not its tile exists.
uint32_t Cell(CStickerLayer& layer, int32_t x, int32_t y)
{
    auto* tile = layer.m_Cells.GetTile(layer.m_Cells.SlotOf(x, y), 1);
    return tile ? tile->Cells()[(y & 127) * 128 + (x & 127)].m_nColour : 0;
}

// Reads the layer row by row into one list, so that two layers of the same size can be compared
// cell for cell with one EXPECT_EQ. Missing tiles come out as 0 through Cell, so a difference in
// which tiles exist does not count.
std::vector<uint32_t> Cells(CStickerLayer& layer)
{
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < layer.Height(); ++y)
        for (int32_t x = 0; x < layer.Width(); ++x)
            out.push_back(Cell(layer, x, y));
    return out;
}

// Gives each test a 300 x 200 layer and a sheet of three 40 x 40 stickers: 0 is opaque red, 1
// opaque blue and 2 white at alpha 0x80, whose result depends on what lies under it.
class StickerLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallCodec();
        ASSERT_EQ(m_Layer.SetSize(300, 200), kErrNone);
        m_pSheet = Sheet({Colour(40, 40, 0xFFFF0000u), Colour(40, 40, 0xFF0000FFu), Colour(40, 40, 0x80FFFFFFu)});
    }

    // Size 40 matches the width of the maps, so a sticker without rotation covers about 20 cells
    // to each side of its origin. The name hides stickerkit::At inside the fixture's tests, which
    // is why pixel reads there are written with the namespace.
    CStickerLayer::Param At(int index, gCRPoint origin) const
    {
        CStickerLayer::Param p;
        p.m_pSheet = m_pSheet.get();
        p.m_nStickerIndex = index;
        p.m_ptOrigin = origin;
        p.m_rSize = 40;
        return p;
    }

    CStickerLayer m_Layer;
    // The parameters made by At carry a raw pointer to this sheet, so it has to stay alive while
    // placed stickers are painted from it.
    std::unique_ptr<CStickerSheet> m_pSheet;
};

TEST(StickerLayerBands, TwelveRowsOnTwoProcessorsMakeThreeBandsOfFour)
{
    // The expected starts fit bands of rows / (2 x processors) + 1 rows: 12 / 4 + 1 = 4 gives 0,
    // 4, 8, and 100 / 4 + 1 = 26 gives 0, 26, 52, 78 with a last band of 22. Eleven rows, a single
    // processor or threading switched off each leave one band.
    struct Case { int32_t rows, processors; bool multi; std::vector<int32_t> firsts; };
    for (const Case& c : {Case{12, 2, true, {0, 4, 8}}, Case{11, 2, true, {0}}, Case{100, 1, true, {0}},
                          Case{100, 4, false, {0}}, Case{100, 2, true, {0, 26, 52, 78}}}) {
        std::vector<int32_t> firsts;
        for (const auto& band : StickerLayerBands(c.rows, c.processors, c.multi))
            firsts.push_back(band.m_nFirst);
        EXPECT_EQ(firsts, c.firsts) << c.rows;
    }
}

// Rows writing a half-size map: a band after the first starts where its
// row, with the offset, is even; a one-row band that moves goes whole into
// the one before it.
TEST(StickerLayerBands, PairedBandsNeverSplitAMapRow)
{
    // With 100 rows and 4 processors the plain bands would start at multiples of 13. With offset 0
    // the odd starts move down one row, 13 to 14 and 39 to 40; with offset 1 the even ones do, 26
    // to 27. With 13 rows, 2 processors and offset 1, the starts 4, 8, 12 become 5, 9, 13; the
    // last would lie past the end, so row 12 stays in the band from 9.
    struct Case { int32_t rows, processors, offset; std::vector<int32_t> firsts; };
    for (const Case& c : {Case{100, 4, 0, {0, 14, 26, 40, 52, 66, 78, 92}},
                          Case{100, 4, 1, {0, 13, 27, 39, 53, 65, 79, 91}}, Case{13, 2, 1, {0, 5, 9}},
                          Case{11, 4, 1, {0}}}) {
        // StickerPairedRenderBands takes no processor count, so the case's count reaches it
        // through these switches, which live for one pass of the loop.
        ThreadingSwitches switches(c.processors, 1);
        std::vector<int32_t> firsts;
        int32_t next = 0;
        for (const auto& band : StickerPairedRenderBands(c.rows, c.offset)) {
            // Each band must begin right after the last row of the one before, since m_nLast is
            // inclusive. Together with the check of next against the row count, this shows that no
            // row is skipped or painted twice.
            EXPECT_EQ(band.m_nFirst, next);
            firsts.push_back(band.m_nFirst);
            next = band.m_nLast + 1;
        }
        EXPECT_EQ(next, c.rows);
        EXPECT_EQ(firsts, c.firsts) << c.rows << " " << c.offset;
    }
}

TEST_F(StickerLayer, StickersStackInListOrder)
{
    gCRect changed;
    ASSERT_EQ(m_Layer.AddStickerInstance(At(0, gCRPoint{50, 50}), changed, 0), kErrNone);
    EXPECT_FALSE(changed.IsEmpty());
    ASSERT_EQ(m_Layer.AddStickerInstance(At(1, gCRPoint{70, 50}), changed, 0), kErrNone);
    ASSERT_EQ(m_Layer.StickerCount(), 2);
    EXPECT_EQ(m_Layer.Sticker(1)->Settings().m_nStickerIndex, 1);
    // The first sticker covers x from 30 to 70 and the second from 50 to 90, so x = 40 lies in the
    // first alone and x = 60 in both.
    EXPECT_EQ(Cell(m_Layer, 40, 50), 0xFFFF0000u);
    EXPECT_EQ(Cell(m_Layer, 60, 50), 0xFF0000FFu) << "the second is on top";
    EXPECT_EQ(Cell(m_Layer, 150, 150), 0u);
    // Nothing happens for a bad position, index or sheet.
    CStickerLayer::Param noSheet = At(0, gCRPoint{10, 10});
    noSheet.m_pSheet = nullptr;
    for (const auto& [param, index] : {std::pair{At(0, {10, 10}), 3}, std::pair{At(7, {10, 10}), 0},
                                       std::pair{noSheet, 0}}) {
        // These calls report kErrNone although they add nothing, so only the count tells them from
        // a real insertion. The cases are position 3 in a list of two, sticker 7 of a sheet of
        // three, and a null sheet.
        EXPECT_EQ(m_Layer.InsertStickerInstance(param, index, changed, 0), kErrNone);
        EXPECT_EQ(m_Layer.StickerCount(), 2);
    }
    // Outside the layer: nothing painted.
    ASSERT_EQ(m_Layer.AddStickerInstance(At(0, gCRPoint{-500, -500}), changed, 0), kErrNone);
    // A sticker wholly off the layer is no error either; the empty rectangle is what tells the
    // caller that there is nothing to redraw.
    EXPECT_TRUE(changed.IsEmpty());
}

TEST_F(StickerLayer, ClearingARegionAndCompositingItAgainKeepsBothStickers)
{
    gCRect changed;
    ASSERT_EQ(m_Layer.AddStickerInstance(At(0, gCRPoint{50, 50}), changed, 0), kErrNone);
    ASSERT_EQ(m_Layer.AddStickerInstance(At(2, gCRPoint{60, 60}), changed, 0), kErrNone);
    // Taken while both stickers are painted. The overlap holds half-transparent white over red, so
    // a wrong order or a sticker blended twice would show in the comparison at the end.
    const auto before = Cells(m_Layer);
    CRegion region;
    (void)region.AddRect(m_Layer.Sticker(1)->Bounds());
    // The final comparison expects both stickers again, so this call with 0 clears the paint under
    // sticker 1 but must leave the sticker there for the next composite. The region was filled
    // from its bounds beforehand.
    ASSERT_EQ(m_Layer.RemoveStickerInstance(1, 0), kErrNone);
    EXPECT_EQ(Cell(m_Layer, 45, 45), 0u) << "clearing takes the lower sticker's paint too";
    ASSERT_EQ(m_Layer.RenderChangedStickerRegion(region), kErrNone);
    EXPECT_EQ(Cells(m_Layer), before);
}

TEST_F(StickerLayer, BandedCompositeEqualsOneThread)
{
    std::vector<uint32_t> results[2];
    for (int threaded : {0, 1}) {
        // The first pass runs with one processor and threading off, the second with three and
        // threading on. The layer is made anew in each pass, so no cells carry over.
        ThreadingSwitches switches(threaded ? 3 : 1, threaded);
        CStickerLayer layer;
        ASSERT_EQ(layer.SetSize(300, 200), kErrNone);
        gCRect changed;
        for (int i = 0; i < 9; ++i) {
            // Neighbouring origins are about 34 cells apart while the stickers are 60 wide, so
            // each overlaps the next. Fractional origins, growing angles and half-clear shadows
            // make the result sensitive to rounding and blending order, and the cells must still
            // match exactly.
            CStickerLayer::Param p = At(i % 3, gCRPoint{30.0f + 29.5f * i, 20.0f + 17.25f * i});
            p.m_rAngle = 0.07f * i;
            p.m_rSize = 60;
            p.m_nShadowColour = 0xA0000000u;
            ASSERT_EQ(layer.AddStickerInstance(p, changed, 0), kErrNone);
        }
        results[threaded] = Cells(layer);
    }
    EXPECT_EQ(results[0], results[1]);
}

// A layer of one sticker shows the sticker, fitted and centred on a clear
// ground, in its thumbnail and in the layer list's widget, drawn with its
// alpha; a second sticker brings back the cells over the checkerboard.
TEST_F(StickerLayer, OneStickerIsItsLayersThumbnail)
{
    ASSERT_EQ(m_Layer.SetThumbnailSize(60, 40), kErrNone);
    CImWidget widget;
    ASSERT_EQ(widget.SetImage(new CImage(60, 40), 0, 0), kErrNone);
    // Set to 1 first, so that the 0 expected after the update can only come from the update
    // itself.
    widget.SetOpaqueBlit(1);
    CPreviewUpdate request;
    request.m_pWidget = &widget;
    gCRect changed;
    CStickerLayer::Param p = At(0, gCRPoint{150, 100});
    p.m_nShadowColour = 0;
    ASSERT_EQ(m_Layer.AddStickerInstance(p, changed, 0), kErrNone);
    ASSERT_EQ(m_Layer.UpdateThumbnailImWidget(request), kErrNone);
    EXPECT_EQ(widget.OpaqueBlit(), 0);
    // Kept as a reference and read again after the second update, so it has to go on naming the
    // layer's current thumbnail.
    CImage& thumbnail = m_Layer.Thumbnail().Image();
    const gCRect& bounds = m_Layer.Sticker(0)->Bounds();
    const int32_t side = 40;  // the rendered image, square, fitted into 60 x 40
    // The side of 40 holds only for square bounds: the height of 40 is then the limit, and the
    // image spans x from 10 to 50. The clear pixel tested below is at 30 - 20 - 2 = 8, two to the
    // left of it.
    ASSERT_EQ(bounds.right - bounds.left, bounds.bottom - bounds.top);
    EXPECT_EQ(stickerkit::At(thumbnail, 30, 20), 0xFFFF0000u) << "the sticker's middle";
    EXPECT_EQ(stickerkit::At(thumbnail, 30 - side / 2 - 2, 20), 0u) << "a clear ground beside it";
    EXPECT_EQ(stickerkit::At(*widget.Image(), 30, 20), 0xFFFF0000u);
    ASSERT_EQ(m_Layer.AddStickerInstance(At(1, gCRPoint{50, 50}), changed, 0), kErrNone);
    ASSERT_EQ(m_Layer.UpdateThumbnailImWidget(request), kErrNone);
    EXPECT_EQ(widget.OpaqueBlit(), 1);
    // The layer is shown at one fifth of its size, so (1, 38) stands for cells near (5, 190), far
    // from both stickers. Its full alpha must therefore come from the ground.
    EXPECT_EQ(stickerkit::At(thumbnail, 1, 38) >> 24, 0xFFu) << "the checkerboard under the cells";
}

TEST_F(StickerLayer, ASheetWithFewerStickersTakesTheMissingOnesAway)
{
    gCRect changed;
    ASSERT_EQ(m_Layer.AddStickerInstance(At(0, gCRPoint{50, 50}), changed, 0), kErrNone);
    ASSERT_EQ(m_Layer.AddStickerInstance(At(2, gCRPoint{150, 50}), changed, 0), kErrNone);
    auto shorter = Sheet({Colour(40, 40, 0xFF00FF00u)});
    // The message carries the old sheet in its pointer argument and the new one as an address in
    // the integer argument, which is why the pointer is cast.
    const int64_t fresh = int64_t(reinterpret_cast<uintptr_t>(shorter.get()));
    ASSERT_EQ(m_Layer.ProcessData(int(CStickerLayer::kDataSheetReplaced), m_pSheet.get(), fresh, 1), kErrNone);
    ASSERT_EQ(m_Layer.StickerCount(), 1);
    // Sticker 0 exists in both sheets, so it stays, now points to the new sheet and is painted
    // green. Sticker 2 has no counterpart in a sheet of one and goes.
    EXPECT_EQ(m_Layer.Sticker(0)->Settings().m_pSheet, shorter.get());
    EXPECT_EQ(Cell(m_Layer, 50, 50), 0xFF00FF00u);
    EXPECT_EQ(Cell(m_Layer, 150, 50), 0u) << "no paint is left of the sticker that went";
}

TEST_F(StickerLayer, StickersTurnAndMoveWithThePainting)
{
    // Red on the left half, blue on the right.
    auto halves = Sheet({Colour(40, 40, [](int32_t x, int32_t) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; })});
    CStickerLayer::Param p = At(0, gCRPoint{60, 50});
    p.m_pSheet = halves.get();
    gCRect changed;
    ASSERT_EQ(m_Layer.AddStickerInstance(p, changed, 0), kErrNone);
    ASSERT_EQ(m_Layer.RotateDocument90(1), kErrNone);
    ASSERT_EQ(m_Layer.Width(), 200);
    // Clockwise, (60, 50) comes to (200 - 50, 60) and the left half to the top.
    EXPECT_EQ(m_Layer.Sticker(0)->Settings().m_ptOrigin, (gCRPoint{150, 60}));
    // The turned sticker covers y from 40 to 80 around 60, so y = 50 lies in its red half and y =
    // 70 in its blue half.
    EXPECT_EQ(Cell(m_Layer, 150, 50), 0xFFFF0000u);
    EXPECT_EQ(Cell(m_Layer, 150, 70), 0xFF0000FFu);
    EXPECT_EQ(Cell(m_Layer, 60, 50), 0u) << "no paint is left where it was";
    // The layer is now 200 x 300, so the origin (150, 60) goes to (200 - 150, 300 - 60) = (50,
    // 240). The red half, on top until now, comes to the bottom, at y = 250.
    ASSERT_EQ(m_Layer.RotateDocument180(), kErrNone);
    EXPECT_EQ(Cell(m_Layer, 50, 250), 0xFFFF0000u);
    EXPECT_EQ(Cell(m_Layer, 50, 230), 0xFF0000FFu);
}

// The manager, with one sheet file in its library.
class StickerLibrary : public StickerLayer {
protected:
    void SetUp() override
    {
        StickerLayer::SetUp();
        std::filesystem::create_directories(m_Folder / "Shapes");
        // Written before the manager is given its folders, so the file is there whenever the first
        // scan runs.
        WriteSheet(*m_pSheet, "Shapes/shapes.stk");
        CStickerCollection::InstallLayer();
        m_Manager.SetFolders(m_Folder / "installed", m_Folder.Path());
    }

    // Saves to memory first and then writes the bytes in one block. SaveData gets 1 because a file
    // without the header text is not taken for a sheet. The ASSERT macros return from the function
    // they stand in, so this one has to return void.
    void WriteSheet(CStickerSheet& sheet, const std::string& name)
    {
        gCMemFile bytes;
        ASSERT_EQ(sheet.SaveData(bytes, 1), kErrNone);
        gCFile file;
        gCString path;
        path.CopyStringUtf8(m_Folder / name);
        ASSERT_EQ(file.Open(path, kOpenWriteNew), kErrNone);
        ASSERT_EQ(file.WriteBlock(bytes.Data(), bytes.Length()), kErrNone);
        ASSERT_EQ(file.Close(), kErrNone);
    }

    int32_t Count()
    {
        // Starts at -1, so a message that goes unanswered cannot pass for an empty library.
        int32_t n = -1;
        (void)m_Manager.ProcessData(int(CStickerManager::kDataSheetCount), &n, sizeof n, 0);
        return n;
    }

    // Declared before the manager and so destroyed after it: the folder object outlives the
    // manager that works in it.
    ScratchFolder m_Folder;
    CStickerManager m_Manager;
};

TEST_F(StickerLibrary, TheLibraryIsScannedOnceUntilARescanIsAsked)
{
    EXPECT_EQ(Count(), 1);
    auto other = Sheet({Colour(8, 8, 0xFF000000u)});
    WriteSheet(*other, "Shapes/other.stk");
    EXPECT_EQ(Count(), 1);
    ASSERT_EQ(m_Manager.ProcessData(int(CStickerManager::kDataRescan), nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Count(), 2);
    // Both files lie in the same folder, so the check holds whichever sheet the scan puts first.
    EXPECT_EQ(m_Manager.LibrarySheet(0)->Category().Utf8(), "Shapes");
    CStickerManager::SStickerSheetLookup lookup;
    // The ID is stored in the file: the sheet read from disk is found by the ID of the one in
    // memory that was saved.
    lookup.m_ID = other->ID();
    ASSERT_EQ(m_Manager.ProcessData(int(CStickerManager::kDataSheetLookup), &lookup, sizeof lookup, 0), kErrNone);
    ASSERT_NE(lookup.m_pSheet, nullptr);
    // The lookup hands out a sheet that is already loaded, so the caller need not call LoadSheet.
    EXPECT_EQ(lookup.m_pSheet->IsLoaded(), 1);
}

TEST_F(StickerLibrary, TheCollectionMenuListsEachCategorysSheets)
{
    auto other = Sheet({Colour(8, 8, 0xFF000000u)});
    std::filesystem::create_directories(m_Folder / "Empty");
    WriteSheet(*other, "Shapes/other.stk");
    // No rescan is asked, yet the file written after SetFolders is expected in the menu, so the
    // library is scanned at its first use and not when the folders are set.
    const std::vector<platform::PopupMenuItem> items = m_Manager.CollectionMenuItems();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].id, 3001000137u) << "the browser comes first";
    EXPECT_TRUE(items[1].separator);
    const auto shapes = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.label == "Shapes"; });
    ASSERT_NE(shapes, items.end());
    ASSERT_EQ(shapes->submenu.size(), 2u);
    std::vector<std::string> names{shapes->submenu[0].label, shapes->submenu[1].label};
    // Sorted because the order of the sheets in a category is not fixed. Labels leave out the
    // extension, unlike the name in the sheet info.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other", "shapes"}));
    // Sheet entries are numbered from 100 by their place in the submenu, so the second has 101.
    // Below, 100 picks the first sheet, while 150 would be the fifty-first of two and still counts
    // as handled.
    EXPECT_EQ(shapes->submenu[1].id, 101u);
    const auto empty = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.label == "Empty"; });
    if (empty != items.end())
        EXPECT_FALSE(empty->enabled) << "a category without sheets cannot be opened";
    EXPECT_EQ(m_Manager.HandlePopupSelection(int64_t(shapes->id), 100, -1, -1), kErrHandled);
    EXPECT_EQ(m_Manager.HandlePopupSelection(int64_t(shapes->id), 150, -1, -1), kErrHandled) << "no such sheet";
}

TEST_F(StickerLibrary, ThumbnailsAndInfoOfLibrarySheets)
{
    CStickerManager::SStickerSheetInfo info;
    ASSERT_EQ(m_Manager.ProcessData(int(CStickerManager::kDataSheetInfo), &info, sizeof info, 0), kErrNone);
    EXPECT_EQ(info.m_sName.Utf8(), "shapes.stk");
    EXPECT_EQ(info.m_sCategory.Utf8(), "Shapes");
    EXPECT_EQ(info.m_ID, m_pSheet->ID());
    // The sheet is 120 x 40, three maps in a row. In proportion it fills 60 x 20 of this image,
    // which leaves ten of the 30 rows to the background.
    CImage image(60, 30);
    CStickerManager::SStickerSheetThumbnail request;
    request.m_pImage = &image;
    request.m_nBackground = 0xFFFFFFFFu;
    ASSERT_EQ(m_Manager.ProcessData(int(CStickerManager::kDataSheetThumbnail), &request, sizeof request, 0), kErrNone);
    EXPECT_EQ(stickerkit::At(image, 0, 0) >> 24, 0xFFu) << "the background fills what the sheet leaves clear";
    EXPECT_EQ(request.m_ID, m_pSheet->ID());

    // For alpha 0x80, a is 129; from 255 toward 0, d = (255 x 129 + 127) >> 8 = 128, which leaves
    // 127 or 0x7F. Alpha 0xFF gives a = 256, so the pixel replaces the background exactly, and
    // alpha 0 gives d = 0. The result keeps the background's alpha, as the 0xC0 case shows.
    struct Case { uint32_t pixel, background, expected; };
    // a = (alpha x 4227199) >> 22, d = (|p - b| x a + 127) >> 8 toward the pixel.
    for (const Case c : {Case{0x00123456u, 0xFFFFFFFFu, 0xFFFFFFFFu}, Case{0xFF123456u, 0xFFFFFFFFu, 0xFF123456u},
                         Case{0x80000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu}, Case{0x40FFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
                         Case{0x80FF0000u, 0xC0000000u, 0xC0800000u}})
        EXPECT_EQ(CStickerManager::OverBackground(c.pixel, c.background), c.expected) << std::hex << c.pixel;
}

TEST_F(StickerLibrary, AnEventNamingAnUnknownSheetIsRefused)
{
    CStickerEvents events;
    SStickerEventUnit unit;
    // Fills the parameters with a fixed pattern, so the sheet ID read from them is defined and
    // matches no sheet the manager knows.
    std::memset(unit.m_aParams, 0x5A, sizeof unit.m_aParams);
    for (int32_t kind : {kUndoStickerAdded, kUndoStickerDeleted, kUndoStickerChanged})
        EXPECT_EQ(events.Replay(m_Layer, kind, 0, &unit, 1), kErrFileReadWrite) << kind;
    EXPECT_EQ(m_Layer.StickerCount(), 0);
}

TEST_F(StickerLibrary, ThePaintingBlockPrefersTheLibrarySheet)
{
    CDocument empty(nullptr);
    gCMemFile nothing;
    ASSERT_EQ(m_Manager.WriteBlock(nothing, empty), kErrNone);
    EXPECT_EQ(nothing.Length(), 0) << "an empty pool writes no block";

    // This sheet is in no library folder, so the reader can get it only from the data embedded in
    // the block.
    auto unknown = Sheet({Colour(8, 8, 0xFF00FF00u)});
    CDocument written(nullptr);
    ASSERT_EQ(written.AddStickerSheetToDocumentPool(m_pSheet.get()), kErrNone);
    ASSERT_EQ(written.AddStickerSheetToDocumentPool(unknown.get()), kErrNone);
    gCMemFile block;
    ASSERT_EQ(m_Manager.WriteBlock(block, written), kErrNone);

    CDocument read(nullptr);
    // The first 12 bytes are the block's header. ReadBlock starts after it and is given the length
    // without it.
    ASSERT_EQ(block.SetFilePos(12), kErrNone);
    ASSERT_EQ(m_Manager.ReadBlock(block, block.Length() - 12, read), kErrNone);
    ASSERT_EQ(read.StickerSheets().size(), 2u);
    EXPECT_EQ(read.StickerSheets()[0], m_Manager.LibrarySheet(0)) << "the library copy beats the embedded one";
    // The same ID in a different object: the sheet was rebuilt from the block and is not the
    // writer's pointer.
    EXPECT_EQ(read.StickerSheets()[1]->ID(), unknown->ID());
    EXPECT_NE(read.StickerSheets()[1], unknown.get());
    read.ClearStickerSheetArray(0);
    // These sheets belong to the unique_ptrs of the test and the fixture, so the pool has to let
    // go of them without deleting them.
    written.ClearStickerSheetArray(0);
}

TEST_F(StickerLibrary, PlacedStickersTravelInTheLayerRecord)
{
    CStickerSheet* sheet = m_Manager.LibrarySheet(0);
    // Loaded explicitly, because the stickers are painted straight from this library sheet with no
    // lookup by ID to load it.
    ASSERT_EQ(sheet->LoadSheet(), kErrNone);
    gCRect changed;
    CStickerLayer::Param p = At(1, gCRPoint{80, 60});
    p.m_pSheet = sheet;
    ASSERT_EQ(m_Layer.AddStickerInstance(p, changed, 0), kErrNone);
    // The second sticker overlaps the first and uses another map, so the cells of the layer read
    // back match only if the order in the list is kept too.
    p.m_nStickerIndex = 0;
    p.m_ptOrigin = gCRPoint{100, 70};
    ASSERT_EQ(m_Layer.AddStickerInstance(p, changed, 0), kErrNone);
    gCMemFile record;
    ASSERT_EQ(m_Layer.SaveExtraLayerData(record, nullptr), kErrNone);

    CStickerLayer read;
    ASSERT_EQ(read.SetSize(300, 200), kErrNone);
    ASSERT_EQ(record.SetFilePos(12), kErrNone);
    int64_t length = record.Length() - 12;
    ASSERT_EQ(read.ParseLoadLayerDataBlock(record, CStickerLayer::kTagStickers, length, nullptr), kErrNone);
    ASSERT_EQ(read.StickerCount(), 2);
    // The reading layer was never given a sheet or a document, so the pointer must come from
    // resolving the recorded sheet in the library.
    EXPECT_EQ(read.Sticker(0)->Settings().m_pSheet, sheet);
    EXPECT_EQ(Cells(read), Cells(m_Layer));

    // A foreign entry tag or an overlong entry gives 16, an empty block 5.
    const std::vector<uint8_t> good(record.Data() + 12, record.Data() + record.Length());
    // Each damaged block starts from a fresh copy of the good one, so each error has a single
    // cause.
    auto foreign = good;
    foreign[0] ^= 1;
    auto overlong = good;
    overlong[11] = 0x40;
    for (const auto& [bytes, expected] : {std::pair{foreign, int(kErrFileReadWrite)},
                                          std::pair{overlong, int(kErrFileReadWrite)},
                                          std::pair{std::vector<uint8_t>{}, int(kErrOutOfMemory)}}) {
        gCMemFile damaged;
        (void)damaged.WriteBlock(bytes.data(), int64_t(bytes.size()));
        (void)damaged.Rewind();
        int64_t n = int64_t(bytes.size());
        EXPECT_EQ(read.ParseLoadLayerDataBlock(damaged, CStickerLayer::kTagStickers, n, nullptr), expected);
    }
}

TEST_F(StickerLibrary, ASheetFileAddedToACategoryIsCopiedInOnceAndJoinsTheLibrary)
{
    IStickerCollection* collection = m_Manager.Collection();
    ASSERT_NE(collection, nullptr);
    int32_t shapes = -1;
    // The category is found by its content: the fixture wrote one sheet, into Shapes. The name is
    // checked afterwards.
    for (int i = 0; i < collection->CategoryCount(); ++i)
        if (collection->ObjectCount(collection->CategoryUID(i)) == 1)
            shapes = collection->CategoryUID(i);
    ASSERT_NE(collection->UserFolder(shapes), nullptr);
    ASSERT_EQ(collection->UserFolder(shapes)->Name().Utf8(), "Shapes");
    ScratchFolder outside;
    auto other = Sheet({Colour(8, 8, 0xFF00FF00u)});
    gCMemFile bytes;
    ASSERT_EQ(other->SaveData(bytes, 1), kErrNone);
    std::ofstream(outside / "green.stk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Length()));
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the manager opens it.
    std::ofstream(outside / "notes.stk") << "not a sheet";

    gCFRef green(Text(outside / "green.stk")), notes(Text(outside / "notes.stk"));
    EXPECT_EQ(m_Manager.AddNewStickerSheet(shapes + 1000, green, 1), kErrCreateObject) << "no such category";
    // A file that is not a sheet is passed over with kErrNone, so the folder itself has to be
    // checked to see that nothing was copied.
    EXPECT_EQ(m_Manager.AddNewStickerSheet(shapes, notes, 1), kErrNone);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "Shapes/notes.stk")) << "only sheet files are copied in";
    ASSERT_EQ(m_Manager.AddNewStickerSheet(shapes, green, 1), kErrNone);
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "Shapes/green.stk"));
    // The new sheet counts at once, without a rescan.
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(collection->ObjectCount(shapes), 2) << "the category lists the copy";
    ASSERT_EQ(m_Manager.AddNewStickerSheet(shapes, green, 1), kErrNone);
    EXPECT_EQ(Count(), 2) << "a file of the same name is never copied over";

    CStickerSheet* sheet = m_Manager.StickerSheetFromID(other->ID());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Category().Utf8(), "Shapes");
    EXPECT_EQ(sheet->FileName().Utf8(), "green.stk");
}

TEST_F(StickerLibrary, RenamedAndDeletedFilesAreFollowedByTheLibrary)
{
    ASSERT_EQ(Count(), 1);
    // A copy of the reference, not a view into the sheet: it keeps the old name after the rename
    // and serves below as a stale one.
    const gCFRef file(m_Manager.LibrarySheet(0)->File());
    const gCFRef otherCase(Text(m_Folder / "Shapes/SHAPES.stk"));
    ASSERT_EQ(m_Manager.RenameStickerSheet(&otherCase, Text("wrong")), kErrNone);
    EXPECT_EQ(m_Manager.LibrarySheet(0)->File().FullName().Utf8(), "shapes.stk") << "file names differ by case here";
    // The new name is given without an extension, and the file keeps its .stk.
    ASSERT_EQ(m_Manager.RenameStickerSheet(&file, Text("round")), kErrNone);
    EXPECT_EQ(m_Manager.LibrarySheet(0)->File().FullName().Utf8(), "round.stk");
    EXPECT_EQ(m_Manager.LibrarySheet(0)->FileName().Utf8(), "round.stk");
    EXPECT_EQ(m_Manager.StickerSheetByFile(file, nullptr), nullptr);

    const gCFRef renamed(m_Manager.LibrarySheet(0)->File());
    EXPECT_EQ(m_Manager.DeleteStickerSheet(nullptr), kErrNone);
    // A null reference and a stale one both return kErrNone and delete nothing; the count that
    // follows is the real check.
    EXPECT_EQ(m_Manager.DeleteStickerSheet(&file), kErrNone);
    EXPECT_EQ(Count(), 1) << "the old name names no sheet any more";
    EXPECT_EQ(m_Manager.DeleteStickerSheet(&renamed), kErrNone);
    EXPECT_EQ(Count(), 0);
}

TEST(StickerLibraryFiles, OnlyFilesStartingWithTheHeaderTextAreSheets)
{
    InstallCodec();
    ScratchFolder folder;
    auto sheet = Sheet({Colour(8, 8, 0xFF00FF00u)});
    gCMemFile withHeader, without;
    ASSERT_EQ(sheet->SaveData(withHeader, 1), kErrNone);
    ASSERT_EQ(sheet->SaveData(without, 0), kErrNone);
    struct Case { std::string bytes; int valid; };
    // The first two cases hold the same sheet saved with and without the header text, so the
    // header alone decides between them. The strings are built with a length because the bytes may
    // contain zeros.
    const std::vector<Case> cases = {
        {std::string(reinterpret_cast<const char*>(withHeader.Data()), size_t(withHeader.Length())), 1},
        {std::string(reinterpret_cast<const char*>(without.Data()), size_t(without.Length())), 0},
        {"not a sheet", 0},
        {"", 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = folder / ("f" + std::to_string(i));
        std::ofstream(path, std::ios::binary) << cases[i].bytes;
        gCFRef ref(Text(path));
        gCFile file;
        ASSERT_EQ(file.Open(&ref, kOpenReadOnly), kErrNone);
        EXPECT_EQ(CStickerManager::IsObjectValid(&file, &ref), cases[i].valid);
    }
    EXPECT_EQ(CStickerManager::IsObjectValid(nullptr, nullptr), 0);
}

} // namespace
