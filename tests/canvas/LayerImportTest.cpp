// Images and layer records into layers: the replace form's placements, the
// paint form's wet paint, image import as a new layer and record paste.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/TestStrings.h"
#include "LayerFixture.h"
#include "base/gCMemFile.h"
#include "canvas/CImportScaleSource.h"
#include "canvas/CLayerManager.h"
#include "canvas/LayerMessageIDs.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

using layertest::CRecordingModule;

// Checks how outside pictures and saved layer records turn into paint cells of a CLayerManager.
// The fixture makes a one-layer manager and points the module hooks at two recorders. MakeImage
// supplies the pictures, often with Coded colours, so that a cell read back through CellOf tells
// which pixel it came from. LoadPaintImage with three arguments replaces the active layer's cells;
// with a scale and an offset it paints over them. Import and paste add a layer instead, and their
// refusal tests compare the UID list before and after. Start has to run before a test uses the
// active layer.
constexpr uint32_t kRed = 0xFFFF0000u;

// An image whose pixel (x, y) is colour(x, y).
template <class F>
CImage* MakeImage(int32_t w, int32_t h, F colour)
{
    // The caller gets a bare pointer. Tests of LoadPaintImage put it in a unique_ptr, while those
    // of ImportImageToLayer pass it on and do not delete it.
    auto* image = new CImage(w, h);
    CImNav nav(image);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = CPixel(colour(x, y));
    return image;
}

// An opaque colour that names the column and row.
uint32_t Coded(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); }

// The cell at (x, y), empty where no tile is.
CPaintCell CellOf(CLayerBase* entry, int32_t x, int32_t y)
{
    // The cast is unchecked, so the entry must really be a CLayer with cells.
    auto* layer = static_cast<CLayer*>(entry);
    CPaintCellNav nav(&layer->m_Cells, nullptr);
    const CPaintCell* cell = nav.PeekCell(x, y);
    return cell ? *cell : kEmptyCell;
}

int32_t TileCount(CLayer& layer)
{
    // Probes one point per tile, starting at the corner, so a tile cut off by the right or bottom
    // edge counts too. A layer three tiles wide and high takes nine probes.
    int32_t n = 0;
    CPaintCellMap& map = layer.m_Cells;
    for (int32_t y = 0; y < layer.Height(); y += CPaintCellMap::kTileSide)
        for (int32_t x = 0; x < layer.Width(); x += CPaintCellMap::kTileSide)
            n += map.GetTile(map.SlotOf(x, y), 1) != nullptr;
    return n;
}

// Hands out whatever m_Scale holds at the time of the call. The member is public so that a test
// can change the scale while the object stays installed.
class CFixedScale : public CImportScaleSource {
public:
    explicit CFixedScale(gCRPoint scale) : m_Scale(scale) {}
    gCRPoint GlobalImageScale() const override { return m_Scale; }
    gCRPoint m_Scale;
};

// A manager of one paint layer of the size, active.
class LayerImport : public layertest::LayerTest {
protected:
    void Start(int32_t w, int32_t h)
    {
        // The order matters: the canvas must have its size before a layer is added, and index 0
        // must exist before it can be made active.
        ASSERT_EQ(m_Manager.Create(w, h), kErrNone);
        m_Manager.SetPaperCanvasSize(gCPoint{w, h});
        ASSERT_EQ(m_Manager.AddLayerNoUndo(0, CLayerBase::kPaint), kErrNone);
        m_Manager.SetActiveLayer(0);
        gCCmdTarget::SetUIModule(&m_UI);
        gCCmdTarget::SetBackboneModule(&m_Backbone);
    }
    void TearDown() override
    {
        // The installed source is a local of the test body and is already destroyed when TearDown
        // runs, so the global pointer to it has to be cleared here.
        CImportScaleSource::Install(nullptr);
        LayerTest::TearDown();
    }
    // Valid while the active entry is a paint layer; the cast does not check for a group marker.
    CLayer& Active() { return *static_cast<CLayer*>(m_Manager.ActiveLayer()); }
    // Replaces the active layer's cells with the image.
    int Replace(CImage* image, unsigned mode)
    {
        // The replace form leaves ownership with its caller, so the image is freed here once the
        // call has returned.
        std::unique_ptr<CImage> owned(image);
        // The last argument 0 asks for no relief; TheBumpGivesFlatPaintItsRelief passes 1.
        return m_Manager.LoadPaintImage(image, mode, 0);
    }
    std::vector<uint32_t> UIDs() const
    {
        std::vector<uint32_t> uids;
        for (int32_t i = 0; i < m_Manager.LayerCount(); ++i)
            uids.push_back(m_Manager.LayerUID(i));
        return uids;
    }

    CLayerManager m_Manager;
    CRecordingModule m_UI;
    CRecordingModule m_Backbone;
};

// ---- The replace form ----

TEST_F(LayerImport, AnImageOfTheLayersSizeIsCopiedCellForCellInEveryMode)
{
    Start(20, 10);
    // With equal sizes every placement comes down to scale 1 and offset 0, so all five modes must
    // give the same cells. The last cell, (19, 9), reads 0xFF001309 each time.
    for (unsigned mode = 0; mode <= 4; ++mode) {
        ASSERT_EQ(Replace(MakeImage(20, 10, Coded), mode), kErrNone) << mode;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 20; ++x)
                ASSERT_EQ(CellOf(&Active(), x, y).m_nColour, Coded(x, y)) << mode << " " << x << "," << y;
    }
}

TEST_F(LayerImport, FitInsideFillsTheMiddleRowsAndEmptiesTheRest)
{
    Start(100, 100);
    // Green paint goes in first so that the empty rows prove the old cells were cleared and not
    // just left alone.
    layertest::FillLayer(Active(), layertest::Cell(0xFF00FF00u, 500));
    // The smaller of 100/200 and 100/100 is 0.5, so the image becomes 100 by 50. The 50 rows left
    // over are split in two, which puts the paint in rows 25 to 74.
    ASSERT_EQ(Replace(MakeImage(200, 100, [](int32_t, int32_t) { return kRed; }), CLayerManager::kPlaceFit), 0);
    for (int32_t y = 0; y < 100; ++y) {
        const CPaintCell cell = CellOf(&Active(), 50, y);
        if (y >= 25 && y < 75)
            EXPECT_EQ(cell.m_nColour, kRed) << y;
        else
            EXPECT_TRUE(cell.IsEmpty()) << y;
    }
}

TEST_F(LayerImport, CoverStretchesTheImagesMiddleColumnsOverTheLayer)
{
    Start(100, 100);
    // The larger of 100/200 and 100/100 is 1, so the image keeps its 200 columns and loses 50 on
    // either side. Layer column 0 shows image column 50, and column 99 shows 149.
    ASSERT_EQ(Replace(MakeImage(200, 100, Coded), CLayerManager::kPlaceCover), kErrNone);
    for (int32_t x : {0, 1, 50, 99})
        for (int32_t y : {0, 40, 99})
            EXPECT_EQ(CellOf(&Active(), x, y).m_nColour, Coded(x + 50, y)) << x << "," << y;
}

TEST_F(LayerImport, CentredCopiesTheMiddleOfALargerImageOneToOne)
{
    Start(10, 10);
    // Half the surplus is cut at the left and top: (30 - 10) / 2 = 10 columns and (20 - 10) / 2 =
    // 5 rows. Cell (0, 0) therefore holds pixel (10, 5).
    ASSERT_EQ(Replace(MakeImage(30, 20, Coded), CLayerManager::kPlaceCentre), kErrNone);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(CellOf(&Active(), x, y).m_nColour, Coded(x + 10, y + 5)) << x << "," << y;
}

TEST_F(LayerImport, CentredLeavesTheBorderAroundASmallerImageEmpty)
{
    Start(10, 10);
    // The margins are (10 - 4) / 2 = 3 and (10 - 2) / 2 = 4, so the image covers columns 3 to 6
    // and rows 4 to 5. The cells checked are its two opposite corners, then one just left of it
    // and one just below.
    ASSERT_EQ(Replace(MakeImage(4, 2, Coded), CLayerManager::kPlaceCentre), kErrNone);
    EXPECT_EQ(CellOf(&Active(), 3, 4).m_nColour, Coded(0, 0));
    EXPECT_EQ(CellOf(&Active(), 6, 5).m_nColour, Coded(3, 1));
    EXPECT_TRUE(CellOf(&Active(), 2, 4).IsEmpty());
    EXPECT_TRUE(CellOf(&Active(), 3, 6).IsEmpty());
}

TEST_F(LayerImport, TiledRepeatsTheImageAndAnUnknownModeLeavesTheLayerEmpty)
{
    Start(10, 10);
    // Three copies reach column 8, so the far corner is filled by a fourth, cut-off copy. Where
    // the pattern starts is not pinned down here.
    ASSERT_EQ(Replace(MakeImage(3, 3, Coded), CLayerManager::kPlaceTile), kErrNone);
    EXPECT_FALSE(CellOf(&Active(), 0, 0).IsEmpty());
    EXPECT_FALSE(CellOf(&Active(), 9, 9).IsEmpty());
    layertest::FillLayer(Active(), layertest::Cell(kRed, 5));
    // Mode 5 is one past the modes 0 to 4. The replace form reports success and still clears the
    // layer, whereas the paint form answers an unknown mode with kErrBadParam and paints nothing.
    ASSERT_EQ(Replace(MakeImage(3, 3, Coded), 5), kErrNone);
    EXPECT_TRUE(Active().IsEmptyLayer());
}

TEST_F(LayerImport, TheBumpGivesFlatPaintItsRelief)
{
    Start(8, 8);
    std::unique_ptr<CImage> image(MakeImage(8, 8, [](int32_t, int32_t) { return kRed; }));
    // The image is one flat colour, so the height found in the cell cannot come from differences
    // between pixels.
    ASSERT_EQ(m_Manager.LoadPaintImage(image.get(), 0, 1), kErrNone);
    EXPECT_GT(CellOf(&Active(), 4, 4).m_nHeight, 0);
}

TEST_F(LayerImport, RefusalsOfBothForms)
{
    Start(8, 8);
    std::unique_ptr<CImage> image(MakeImage(8, 8, Coded));
    // No image, an image without pixels.
    EXPECT_EQ(m_Manager.LoadPaintImage(nullptr, 0, 0), kErrNone);
    CImage empty;
    EXPECT_EQ(m_Manager.LoadPaintImage(&empty, 0, 0), kErrOutOfMemory);
    EXPECT_EQ(m_Manager.LoadPaintImage(&empty, 0, 1.0f, gCPoint{}), kErrOutOfMemory);
    // A locked layer sends the notice and keeps its cells.
    Active().m_fLockAll = 1;
    // 77 is an arbitrary reply. Getting it back from both calls shows that a locked layer returns
    // the UI module's answer to the notice and not a code of its own.
    m_UI.m_nReply = 77;
    EXPECT_EQ(m_Manager.LoadPaintImage(image.get(), 0, 0), 77);
    EXPECT_EQ(m_Manager.LoadPaintImage(image.get(), 0, 1.0f, gCPoint{}), 77);
    EXPECT_TRUE(m_UI.Saw(uint32_t(CLayerBase::kLayerLockedNotice)));
    EXPECT_TRUE(Active().IsEmptyLayer());
    // A group marker is no paint layer.
    ASSERT_EQ(m_Manager.AddLayerNoUndo(1, CLayerBase::kGroupEnd), kErrNone);
    ASSERT_EQ(m_Manager.AddLayerNoUndo(2, CLayerBase::kGroupOpen), kErrNone);
    m_Manager.SetActiveLayer(2);
    // SetActiveLayer may decline a marker. The refusals can be tested only when the marker did
    // become active; otherwise the calls would reach another layer.
    if (m_Manager.ActiveIndex() == 2) {
        EXPECT_EQ(m_Manager.LoadPaintImage(image.get(), 0, 0), kErrBadParam);
        EXPECT_EQ(m_Manager.LoadPaintImage(image.get(), 0, 1.0f, gCPoint{}), kErrBadParam);
    }
}

TEST_F(LayerImport, TheLoadImageMessageStretchesTheImageWithRelief)
{
    Start(8, 8);
    std::unique_ptr<CImage> image(MakeImage(4, 4, [](int32_t, int32_t) { return kRed; }));
    // The 4 by 4 image has to grow by 2 to reach cell (7, 7). Placed at its own size in the middle
    // it would end at column 5 and leave that cell empty.
    EXPECT_EQ(m_Manager.ProcessData(int(kLayerMsgLoadImage), image.get(), 0, 1), kErrNone);
    EXPECT_TRUE(m_Backbone.Saw(uint32_t(kLayerMsgAboutToChange)));
    EXPECT_EQ(CellOf(&Active(), 7, 7).m_nColour, kRed);
    EXPECT_GT(CellOf(&Active(), 7, 7).m_nHeight, 0);
}

// ---- The paint form ----

TEST_F(LayerImport, PaintFormMakesNoTilesUnderTransparentPixelsAndWetsExistingOnes)
{
    // Three by three tiles; paint in the top-left tile only.
    const int32_t side = 3 * CPaintCellMap::kTileSide;
    Start(side, side);
    // Writing this one cell creates its tile. Colour, gloss and metallic get distinct values so
    // that the checks below can tell each of them was kept.
    layertest::CellAt(Active(), 5, 5) = layertest::Cell(0xFF0000FFu, 300, 0x40, 80);
    ASSERT_EQ(TileCount(Active()), 1);
    // Opaque red in the right column of tiles, transparent elsewhere.
    std::unique_ptr<CImage> image(MakeImage(side, side, [side](int32_t x, int32_t) {
        // The border lies exactly on a tile edge, so the red touches the right-hand tiles alone.
        // The clear pixels are white with alpha 0: code that ignored alpha would leave white
        // paint.
        return x >= 2 * side / 3 ? kRed : 0x00FFFFFFu;
    }));
    ASSERT_EQ(m_Manager.LoadPaintImage(image.get(), CLayerManager::kPlaceStretch, 1.0f, gCPoint{}), kErrNone);
    // One tile was there and the red column adds three. The other five lie under clear pixels and
    // must not be created.
    EXPECT_EQ(TileCount(Active()), 4);
    // Under transparent pixels the paint stays and only turns wet.
    const CPaintCell kept = CellOf(&Active(), 5, 5);
    EXPECT_EQ(kept.m_nColour, 0xFF0000FFu);
    EXPECT_EQ(kept.m_nMetallic, 80);
    EXPECT_EQ(kept.Gloss(), 0x40u);
    EXPECT_EQ(kept.Wet(), 1u);
    // This cell held no paint, but it lies in the existing tile and turns wet as well: wetness
    // follows the tile, not the paint.
    EXPECT_EQ(CellOf(&Active(), 6, 5).Wet(), 1u);
    // Opaque paint covers: red, wet, material gone before the relief.
    const CPaintCell painted = CellOf(&Active(), side - 10, 10);
    EXPECT_EQ(painted.m_nColour, kRed);
    EXPECT_EQ(painted.Wet(), 1u);
    EXPECT_EQ(painted.m_nMetallic, 0);
}

TEST_F(LayerImport, PaintFormCentresAtItsScaleAndAntiAliasesTheEdges)
{
    Start(20, 20);
    std::unique_ptr<CImage> image(MakeImage(4, 4, [](int32_t, int32_t) { return kRed; }));
    // Cell (9, 9) would be red without the offset, since (20 - 4) / 2 = 8 puts the image at
    // columns 8 to 11. Finding it empty proves the shift.
    ASSERT_EQ(m_Manager.LoadPaintImage(image.get(), CLayerManager::kPlaceCentre, 1.0f, gCPoint{3, 0}), kErrNone);
    // Centred at (8..12) moved right by 3: columns 11..14.
    EXPECT_EQ(CellOf(&Active(), 12, 9).m_nColour, kRed);
    EXPECT_TRUE(CellOf(&Active(), 9, 9).IsEmpty());
    EXPECT_TRUE(CellOf(&Active(), 16, 9).IsEmpty());
    // Scale 2 over a whole step: a half-covered edge column is half opaque.
    layertest::FillLayer(Active(), kEmptyCell);
    // At scale 2 the image is 8 wide and starts at (20 - 8) / 2 = 6. Column 5 is the first one
    // outside and gets just the soft edge; row 10 is well inside, so no other edge plays a part.
    ASSERT_EQ(m_Manager.LoadPaintImage(image.get(), CLayerManager::kPlaceCentre, 2.0f, gCPoint{}), kErrNone);
    EXPECT_EQ(CellOf(&Active(), 10, 10).m_nColour, kRed);
    const uint32_t edge = CellOf(&Active(), 5, 10).Alpha();
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 255u);
}

TEST_F(LayerImport, PaintFormTilesEverywhereAndRefusesUnknownModes)
{
    Start(16, 16);
    std::unique_ptr<CImage> image(MakeImage(3, 3, [](int32_t, int32_t) { return kRed; }));
    EXPECT_EQ(m_Manager.LoadPaintImage(image.get(), 9, 1.0f, gCPoint{}), kErrBadParam);
    EXPECT_TRUE(Active().IsEmptyLayer());
    // Neither -7 nor 5 is a multiple of the tile size 3, so the pattern starts off the grid and
    // still has to cover all 256 cells, including those left of and above the offset.
    ASSERT_EQ(m_Manager.LoadPaintImage(image.get(), CLayerManager::kPlaceTile, 1.0f, gCPoint{-7, 5}), kErrNone);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            ASSERT_EQ(CellOf(&Active(), x, y).m_nColour, kRed) << x << "," << y;
}

// ---- Image import ----

TEST_F(LayerImport, ImportMakesANamedLayerOfTheImagesSizeAboveTheActiveOne)
{
    // The canvas is larger than the image in both directions, so the size checks can tell the
    // image's size from the canvas's.
    Start(50, 40);
    CImage* image = MakeImage(30, 20, Coded);
    image->SetResourceName(S(u"Photo"));
    const uint32_t below = m_Manager.LayerUID(0);
    ASSERT_EQ(m_Manager.ImportImageToLayer(image), kErrNone);
    ASSERT_EQ(m_Manager.LayerCount(), 2);
    EXPECT_EQ(m_Manager.ActiveIndex(), 1);
    // The index of the layer that was active before the import is remembered here.
    EXPECT_EQ(m_Manager.m_nTransformReturnLayer, 0);
    EXPECT_EQ(m_Manager.LayerUID(0), below);
    CLayerBase* added = m_Manager.Layer(1);
    EXPECT_EQ(added->Size().x, 30);
    EXPECT_EQ(added->Size().y, 20);
    EXPECT_EQ(added->m_sName, S(u"Photo"));
    EXPECT_EQ(CellOf(added, 29, 19).m_nColour, Coded(29, 19));
    // Import gives flat paint: there is no relief, unlike with the load image message.
    EXPECT_EQ(CellOf(added, 29, 19).m_nHeight, 0);
}

TEST_F(LayerImport, AFullyTransparentImportGivesTwoAndLeavesTheListAsItWas)
{
    Start(50, 40);
    const std::vector<uint32_t> before = UIDs();
    // The pixels have a red value but alpha 0, and alpha alone decides whether there is anything
    // to import. Comparing UIDs also catches a layer that was swapped while the count stayed the
    // same.
    EXPECT_EQ(m_Manager.ImportImageToLayer(MakeImage(30, 20, [](int32_t, int32_t) { return 0x00FF0000u; })),
              kErrHandled);
    EXPECT_EQ(UIDs(), before);
    EXPECT_EQ(m_Manager.ActiveIndex(), 0);
    EXPECT_EQ(m_Manager.ImportImageToLayer(nullptr), kErrBadParam);
    EXPECT_EQ(m_Manager.ImportImageToLayer(new CImage()), kErrBadParam);
    EXPECT_EQ(UIDs(), before);
}

TEST_F(LayerImport, AScriptsGlobalScaleStretchesTheImportWithinTheLimits)
{
    Start(50, 40);
    CFixedScale scale(gCRPoint{2.0f, 0.5f});
    CImportScaleSource::Install(&scale);
    // The scale works per axis: 30 * 2 = 60 columns and 20 * 0.5 = 10 rows.
    ASSERT_EQ(m_Manager.ImportImageToLayer(MakeImage(30, 20, Coded)), kErrNone);
    EXPECT_EQ(m_Manager.Layer(1)->Size().x, 60);
    EXPECT_EQ(m_Manager.Layer(1)->Size().y, 10);
    // A shared script's scale may not make a layer beyond what any image
    // from outside may be.
    const std::vector<uint32_t> before = UIDs();
    // The scales cover one side too long (30 * 2000 = 60000), two long sides (12000 by 8000),
    // zero, negative, not a number and a product beyond int32_t. NaN fails every ordered
    // comparison, so a check that merely asks whether the size is above a limit would let it
    // through.
    for (gCRPoint bad : {gCRPoint{2000.0f, 1.0f}, gCRPoint{400.0f, 400.0f}, gCRPoint{0.0f, 1.0f},
                         gCRPoint{-1.0f, 1.0f}, gCRPoint{std::nanf(""), 1.0f}, gCRPoint{1e30f, 1e30f}}) {
        scale.m_Scale = bad;
        EXPECT_EQ(m_Manager.ImportImageToLayer(MakeImage(30, 20, Coded)), kErrInvalidFile) << bad.x;
        EXPECT_EQ(UIDs(), before);
    }
}

// ---- Record paste ----

class LayerPaste : public LayerImport {
protected:
    // The record of a paint layer of the size with one red cell.
    std::string PaintRecord(int32_t w, int32_t h, const char16_t* name = u"Copied")
    {
        CLayer layer(w, h);
        layer.m_nLayerType = CLayerBase::kPaint;
        layer.m_sName = S(name);
        // Without this cell the record would hold nothing, and pasting it would give kErrHandled.
        layertest::CellAt(layer, 1, 1) = layertest::Cell(kRed, 10);
        gCMemFile file;
        // EXPECT is needed here because ASSERT returns without a value, which a function returning
        // a string cannot do.
        EXPECT_EQ(layer.SaveLayerData(file, 0, 0, nullptr, 0, nullptr), kErrNone);
        // Kept so that a test can show the pasted layer did not take over the UID of its source.
        m_nRecordUID = layer.UID();
        return layertest::BytesOf(file);
    }
    int Paste(const std::string& bytes)
    {
        return m_Manager.BuildNewLayerFromImportedData(bytes.data(), int64_t(bytes.size()));
    }
    uint32_t m_nRecordUID = 0;
};

TEST_F(LayerPaste, APastedRecordBecomesANewActiveLayerWithAFreshUID)
{
    Start(16, 16);
    const std::string record = PaintRecord(16, 16);
    ASSERT_EQ(Paste(record), kErrNone);
    // The same bytes are pasted twice, so a UID or name taken unchanged from the record would show
    // up as a repeat.
    ASSERT_EQ(Paste(record), kErrNone);
    ASSERT_EQ(m_Manager.LayerCount(), 3);
    EXPECT_EQ(m_Manager.ActiveIndex(), 2);
    const std::vector<uint32_t> uids = UIDs();
    EXPECT_NE(uids[1], m_nRecordUID);
    EXPECT_NE(uids[2], m_nRecordUID);
    EXPECT_NE(uids[1], uids[2]);
    // The counter must already be past both UIDs, or the next layer made could repeat one of them.
    EXPECT_GT(CLayerBase::m_nNextLayerUID, std::max(uids[1], uids[2]));
    EXPECT_EQ(CellOf(m_Manager.Layer(2), 1, 1).m_nColour, kRed);
    EXPECT_EQ(m_Manager.Layer(2)->m_nLayerType, CLayerBase::kPaint);
    EXPECT_NE(m_Manager.Layer(1)->m_sName, m_Manager.Layer(2)->m_sName);
    EXPECT_TRUE(m_Backbone.Saw(uint32_t(kLayerMsgAboutToChange)));
}

TEST_F(LayerPaste, ARecordThatHoldsNothingGivesTwo)
{
    Start(16, 16);
    // Built like PaintRecord but without a painted cell, so the record is well formed and the
    // result is kErrHandled, not a format error.
    CLayer layer(16, 16);
    layer.m_nLayerType = CLayerBase::kPaint;
    gCMemFile file;
    ASSERT_EQ(layer.SaveLayerData(file, 0, 0, nullptr, 0, nullptr), kErrNone);
    const std::vector<uint32_t> before = UIDs();
    EXPECT_EQ(Paste(layertest::BytesOf(file)), kErrHandled);
    EXPECT_EQ(UIDs(), before);
}

TEST_F(LayerPaste, MalformedRecordsLeaveTheListAsItWas)
{
    Start(16, 16);
    const std::string good = PaintRecord(16, 16);
    // A group marker type inside a paint record.
    std::string asGroup = good;
    layertest::WalkBlocks(asGroup, [&](uint32_t tag, size_t at, int64_t) {
        if (tag == CLayerBase::kTagLayerType)
            asGroup[at] = 1;
        return false;
    });
    const std::vector<uint32_t> before = UIDs();
    // Two records are cut short, one is 64 bytes of 0xFF, one is a single column too wide and one
    // is too tall. The half record may fail after reading has begun, and even then no partly built
    // layer may stay in the list.
    const std::vector<std::string> bad = {good.substr(0, 11), good.substr(0, good.size() / 2), std::string(64, '\xff'),
                                          PaintRecord(17, 16), PaintRecord(16, 40)};
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_NE(Paste(bad[i]), kErrNone) << i;
        EXPECT_EQ(UIDs(), before) << i;
    }
    // A null pointer with a length and a good pointer with length 0 are refused alike.
    EXPECT_EQ(m_Manager.BuildNewLayerFromImportedData(nullptr, 20), kErrInvalidFile);
    EXPECT_EQ(m_Manager.BuildNewLayerFromImportedData(good.data(), 0), kErrInvalidFile);
    EXPECT_EQ(UIDs(), before);
    // A type field never turns the pasted layer into a group marker.
    if (Paste(asGroup) == kErrNone)
        EXPECT_EQ(m_Manager.Layer(1)->m_nLayerType, CLayerBase::kPaint);
}

TEST_F(LayerPaste, ALayerLargerThanTheCanvasIsRefusedBeforeItsCellsAreRead)
{
    Start(16, 16);
    // Only the width exceeds the 16 by 16 canvas, so one side too large is enough for a refusal.
    EXPECT_EQ(Paste(PaintRecord(64, 16)), kErrInvalidFile);
    EXPECT_EQ(m_Manager.LayerCount(), 1);
    // A smaller layer is fine.
    EXPECT_EQ(Paste(PaintRecord(8, 8)), kErrNone);
    EXPECT_EQ(m_Manager.Layer(1)->Size().x, 8);
}

TEST_F(LayerPaste, ATextureAddressInAPastedRecordIsNeverFollowed)
{
    Start(16, 16);
    const CImage8 texture(4, 4);
    m_Backbone.m_nHeldAddress = reinterpret_cast<uintptr_t>(&texture);
    // The address belongs to a live texture and travels as eight raw bytes in a block after a good
    // record. The paste must succeed without asking the backbone module whether that address is a
    // paper texture.
    const std::string record =
        PaintRecord(16, 16) + layertest::CBytes()
                                  .Block(CLayer::kTagTextureAddress,
                                         layertest::CBytes().Raw(&m_Backbone.m_nHeldAddress, 8))
                                  .Text();
    ASSERT_EQ(Paste(record), kErrNone);
    EXPECT_FALSE(m_Backbone.Saw(uint32_t(CLayer::kDataIsPaperTexture)));
}

TEST(LayerImportBytes, PutBytesAppendsAndCounts)
{
    // The sink starts with one byte to show that new bytes go behind the old ones. The result is
    // the number of bytes added, which is 0 for a negative count or a null source.
    std::vector<uint8_t> sink{1};
    const uint8_t bytes[] = {2, 3, 4};
    EXPECT_EQ(CLayerManager::PPutBytes(sink, bytes, 3), 3);
    EXPECT_EQ(CLayerManager::PPutBytes(sink, bytes, -1), 0);
    EXPECT_EQ(CLayerManager::PPutBytes(sink, nullptr, 3), 0);
    EXPECT_EQ(sink, (std::vector<uint8_t>{1, 2, 3, 4}));
}

} // namespace
