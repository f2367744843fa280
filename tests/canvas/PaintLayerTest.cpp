// The paint layer's paper, its whole-layer paint operations and the
// permission test in front of them.
#include <cmath>
#include <memory>

#include "LayerFixture.h"
#include "canvas/CCanvasInfo.h"
#include "framework/SDocResize.h"
#include "raster/CImNav8.h"

namespace {

using namespace layertest;

// A paper scale setting next to the enlargement it stands for. The test runs each pair in both
// directions.
struct SScaleCase {
    float setting;
    float factor;
};

class PaperScale : public ::testing::TestWithParam<SScaleCase> {};

TEST_P(PaperScale, FactorAndSettingAreInverse)
{
    EXPECT_FLOAT_EQ(CLayer::PaperScaleFactor(GetParam().setting), GetParam().factor);
    EXPECT_NEAR(CLayer::PaperScaleSetting(GetParam().factor), GetParam().setting, 1e-6);
}

// The pairs fit 0.5 + 2s² up to the setting 0.5 and 4s² above it: 0.25 gives 0.5 + 0.125 = 0.625,
// and 1 gives 4. Both halves meet at factor 1, the setting of a new layer.
INSTANTIATE_TEST_SUITE_P(Table, PaperScale,
                         ::testing::Values(SScaleCase{0.5f, 1.0f}, SScaleCase{0.0f, 0.5f}, SScaleCase{1.0f, 4.0f},
                                           SScaleCase{0.25f, 0.625f}, SScaleCase{float(std::sqrt(0.5)), 2.0f}));

using PaintLayer = LayerTest;

TEST_F(PaintLayer, NewLayerDefaults)
{
    CLayer layer(300, 200);
    EXPECT_EQ(layer.m_nLayerType, CLayerBase::kPaint);
    EXPECT_EQ(layer.Width(), 300);
    EXPECT_EQ(layer.Height(), 200);
    EXPECT_EQ(layer.m_rPaperDepth, 0.5f);
    EXPECT_EQ(layer.m_rPaperScale, 0.5f);
    EXPECT_EQ(layer.m_pPaperTexture, nullptr);
    EXPECT_EQ(layer.FileBlockHeaderID(), 0xff003086u);
    EXPECT_EQ(layer.IsEmptyLayer(), 1);
}

TEST_F(PaintLayer, AStretchToTwiceTheSizeScalesThePaperUp)
{
    CLayer layer(100, 80);
    SDocResize resize;
    resize.m_nWidth = 200;
    resize.m_nHeight = 160;
    resize.m_fScale = 1;
    // The second argument is the size before the resize; the record holds the size after it.
    layer.UpdatePaperOffset(resize, gCPoint{100, 80});
    // The factor goes from 1 to 2, whose setting is the square root of 0.5. The offset is half the
    // old size minus half the new: 50 - 100 = -50 and 40 - 80 = -40.
    EXPECT_NEAR(layer.m_rPaperScale, std::sqrt(0.5f), 1e-5);
    EXPECT_FLOAT_EQ(layer.m_ptPaperOffset.x, -50);
    EXPECT_FLOAT_EQ(layer.m_ptPaperOffset.y, -40);
}

TEST_F(PaintLayer, APlacedResizeMovesThePaperWithTheContent)
{
    CLayer layer(100, 80);
    SDocResize resize;
    resize.m_nWidth = 120;
    resize.m_nHeight = 80;
    resize.m_nOffsetX = 10;
    resize.m_nOffsetY = -3;
    layer.UpdatePaperOffset(resize, gCPoint{100, 80});
    EXPECT_EQ(layer.m_rPaperScale, 0.5f);
    // The placement is added to the shift of the centre: (100 - 120) / 2 + 10 = 0 across, and (80
    // - 80) / 2 - 3 = -3 down. Without m_fScale the paper's scale is left alone.
    EXPECT_FLOAT_EQ(layer.m_ptPaperOffset.x, 0);
    EXPECT_FLOAT_EQ(layer.m_ptPaperOffset.y, -3);
}

TEST_F(PaintLayer, DryThenReWetRestoresTheWetBitOnlyOnPaintedCells)
{
    CLayer layer(64, 64);
    CellAt(layer, 2, 2) = Cell(0x80102030, 0, 1);
    // No colour but some height, while the next cell has neither. The pair shows what ReWet takes
    // for paint.
    CellAt(layer, 3, 2) = Cell(0x00000000, 9, 1);
    CellAt(layer, 4, 2) = Cell(0x00000000, 0, 0);
    ASSERT_EQ(layer.Dry(), kErrNone);
    EXPECT_EQ(CellAt(layer, 2, 2).Wet(), 0u);
    EXPECT_EQ(CellAt(layer, 3, 2).Wet(), 0u);
    ASSERT_EQ(layer.ReWet(), kErrNone);
    EXPECT_EQ(CellAt(layer, 2, 2).Wet(), 1u);
    EXPECT_EQ(CellAt(layer, 3, 2).Wet(), 1u) << "height counts as paint";
    EXPECT_EQ(CellAt(layer, 4, 2).Wet(), 0u);
}

TEST_F(PaintLayer, BumpIsNotAddedWhenACellIsTransparentOrMissing)
{
    CLayer holed(64, 64);
    FillLayer(holed, Cell(0xFF808080, 5));
    // Alpha 0xFC is one below the 0xFD that FlatOpaquePaintWithoutPaperGetsTheHeight accepts. A
    // single such cell keeps the whole layer as it is, and the call still reports no error.
    CellAt(holed, 10, 10) = Cell(0xFC808080, 5);
    ASSERT_EQ(holed.AddBumpToFlatPaint(CLayer::kFlatPaintBump), kErrNone);
    EXPECT_EQ(CellAt(holed, 0, 0), Cell(0xFF808080, 5));

    CLayer missing(200, 64);
    CellAt(missing, 0, 0) = Cell(0xFF808080, 5);
    // Only columns 0 to 127 are touched, which leaves the tile from column 128 on uncreated. A
    // missing tile counts as transparent paint.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 128; ++x)
            CellAt(missing, x, y) = Cell(0xFF808080, 5);
    ASSERT_EQ(missing.AddBumpToFlatPaint(CLayer::kFlatPaintBump), kErrNone);
    EXPECT_EQ(CellAt(missing, 0, 0), Cell(0xFF808080, 5)) << "the second tile does not exist";
}

TEST_F(PaintLayer, FlatOpaquePaintWithoutPaperGetsTheHeight)
{
    CLayer layer(40, 30);
    FillLayer(layer, Cell(0xFD808080, 5, 0, 9));
    CellAt(layer, 7, 7) = Cell(0xFF808080, 900);
    ASSERT_EQ(layer.AddBumpToFlatPaint(60), kErrNone);
    // The height rises from 5 to 60, the gloss and wet byte becomes 251 and the last value, 9
    // before, is cleared.
    EXPECT_EQ(CellAt(layer, 0, 0), Cell(0xFD808080, 60, 251, 0));
    // The height is a lower limit, not a new value: 900 is above 60 and stays, though the gloss is
    // still set.
    EXPECT_EQ(CellAt(layer, 7, 7), Cell(0xFF808080, 900, 251, 0)) << "higher paint stays";
}

// Takes a plain function pointer, so the lambdas passed in may not capture anything.
std::unique_ptr<CImage8> Grain(int32_t w, int32_t h, uint8_t (*value)(int32_t x, int32_t y))
{
    auto image = std::make_unique<CImage8>(w, h);
    CImNav8 nav(image.get());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = value(x, y);
    return image;
}

TEST_F(PaintLayer, FlatPaintOnAPaperIsRaisedWhereTheGrainIsLow)
{
    CLayer layer(8, 8);
    FillLayer(layer, Cell(0xFF808080, 0));
    // Columns alternate 0 and 255; at scale 1 and no offset each cell sits
    // on a texel: d = 255, u = 256 (depth 0.5).
    auto grain = Grain(8, 8, [](int32_t x, int32_t) { return uint8_t(x % 2 ? 255 : 0); });
    ASSERT_EQ(layer.SetPaperTexture(grain.get()), kErrNone);
    ASSERT_EQ(layer.AddBumpToFlatPaint(60), kErrNone);
    // With the depth 0.5 as u = 256, the result fits 60 + (255 - grain) * 256 / 256: grain 0 gives
    // 315 and grain 255 gives 60.
    EXPECT_EQ(CellAt(layer, 0, 3).m_nHeight, 60 + 255) << "low grain: the full depth";
    EXPECT_EQ(CellAt(layer, 1, 3).m_nHeight, 60) << "high grain: the height itself";
    EXPECT_EQ(CellAt(layer, 1, 3).m_nGlossWet, 251);
}

TEST_F(PaintLayer, AnInvertedPaperNeverGivesANegativeHeight)
{
    CLayer layer(8, 8);
    FillLayer(layer, Cell(0xFF808080, 0));
    auto grain = Grain(8, 8, [](int32_t x, int32_t) { return uint8_t(x % 2 ? 255 : 0); });
    ASSERT_EQ(layer.SetPaperTexture(grain.get()), kErrNone);
    // Set after the texture and before the bump. A negative depth turns the effect of the grain
    // round, so here it may not lift paint above the height asked for.
    layer.m_rPaperDepth = -1.0f;
    ASSERT_EQ(layer.AddBumpToFlatPaint(60), kErrNone);
    // Two columns are enough, as they hold the two grain values, 0 and 255.
    for (int32_t x = 0; x < 2; ++x)
        EXPECT_LE(CellAt(layer, x, 0).m_nHeight, 60) << x;
}

TEST_F(PaintLayer, AlphaMapCoversThePaintedCellsWithABorder)
{
    CLayer layer(300, 200);
    CellAt(layer, 130, 20) = Cell(0x40000000, 0);
    CellAt(layer, 132, 23) = Cell(0xFF000000, 0);
    // Height without alpha does not count here, unlike in ReWet. If it did, the map would reach
    // back to column 10.
    CellAt(layer, 10, 10) = Cell(0x00000000, 50);
    gCPoint origin;
    std::unique_ptr<CImage8> map = layer.CreateAlphaMapFromLayer(2, origin);
    ASSERT_NE(map, nullptr);
    // The painted cells span columns 130 to 132 and rows 20 to 23, so 3 x 4, and the border of 2
    // goes on each side.
    EXPECT_EQ(map->Width(), 3 + 4);
    EXPECT_EQ(map->Height(), 4 + 4);
    // The origin is the layer position of the map's first texel: 130 - 2 = 128 and 20 - 2 = 18.
    // Cell (132, 23) is therefore found in column 4 of row 5.
    EXPECT_EQ(origin.x, 128);
    EXPECT_EQ(origin.y, 18);
    CImNav8 nav(map.get());
    EXPECT_EQ(nav.Row(2)[2], 0x40);
    EXPECT_EQ(nav.Row(5)[4], 0xFF);
    EXPECT_EQ(nav.Row(0)[0], 0);
    CLayer empty(10, 10);
    // Without any painted cell there is no map, so callers have to expect a null pointer.
    EXPECT_EQ(empty.CreateAlphaMapFromLayer(2, origin), nullptr);
}

TEST_F(PaintLayer, LockedLayersRefuseEveryPaintChangeWithTheNotice)
{
    CRecordingModule ui;
    // The UI's reply to the notice becomes the result of the refused call. An unusual value shows
    // that the notice was sent and its answer passed on.
    ui.m_nReply = 7;
    gCCmdTarget::SetUIModule(&ui);
    // Each round sets just one of three obstacles: preserved pixels, a full lock, or a layer that
    // is not owned.
    for (const int lock : {0, 1, 2}) {
        CLayer layer(16, 16);
        // Painted before the locks are set, so that the check at the end of the round has
        // something to find unchanged.
        CellAt(layer, 1, 1) = Cell(0xFF000000, 4, 1);
        layer.m_fPreservePixels = lock == 0;
        layer.m_fLockAll = lock == 1;
        layer.m_fOwned = lock != 2;
        CLayer source(16, 16);
        EXPECT_EQ(layer.Clear(), 7) << lock;
        EXPECT_EQ(layer.Dry(), 7);
        EXPECT_EQ(layer.ReWet(), 7);
        EXPECT_EQ(layer.AddBumpToFlatPaint(60), 7);
        EXPECT_EQ(layer.Copy(&source), 7);
        EXPECT_EQ(CellAt(layer, 1, 1), Cell(0xFF000000, 4, 1)) << lock;
    }
    EXPECT_TRUE(ui.Saw(0xff0010dd));
}

TEST_F(PaintLayer, OverriddenOwnershipAndPeerClearsPassTheTest)
{
    CLayer foreign(16, 16);
    foreign.m_fOwned = 0;
    CellAt(foreign, 1, 1) = Cell(0xFF000000, 4, 1);
    CLayerBase::m_fOverrideOwned = 1;
    EXPECT_EQ(foreign.Dry(), kErrNone);
    EXPECT_EQ(CellAt(foreign, 1, 1).Wet(), 0u);
    // Switched off again so that the second half passes because of the collaboration flag alone,
    // on a layer that is both locked and not owned.
    CLayerBase::m_fOverrideOwned = 0;
    foreign.m_fLockAll = 1;
    CLayerBase::m_fLoadingCollab = 1;
    EXPECT_EQ(foreign.Clear(), kErrNone);
    EXPECT_EQ(foreign.IsEmptyLayer(), 1);
}

TEST_F(PaintLayer, CopyOnlyBetweenPaintLayersAndOfEverythingButIdentity)
{
    CLayer source(130, 40), target(10, 10);
    CLayer text(130, 40);
    text.m_nLayerType = CLayerBase::kText;
    EXPECT_EQ(target.Copy(&text), kErrBadParam);
    // The last cell of the source, in its second tile. The 10 x 10 target has no room for it until
    // the copy has changed its size.
    CellAt(source, 129, 39) = Cell(0xFF445566, 12, 1, 3);
    source.m_rPaperDepth = -0.25f;
    source.m_rPaperScale = 0.75f;
    source.m_nBlendMode = 4;
    source.m_sName.CopyString("Source");
    auto grain = Grain(4, 4, [](int32_t x, int32_t y) { return uint8_t(x * 16 + y); });
    ASSERT_EQ(source.SetPaperTexture(grain.get()), kErrNone);
    ASSERT_EQ(target.Copy(&source), kErrNone);
    EXPECT_EQ(target.Width(), 130);
    EXPECT_EQ(CellAt(target, 129, 39), Cell(0xFF445566, 12, 1, 3));
    EXPECT_EQ(target.m_rPaperDepth, -0.25f);
    EXPECT_EQ(target.m_rPaperScale, 0.75f);
    EXPECT_EQ(target.m_nBlendMode, 4);
    // The name is part of the layer's identity and stays behind, while the blend mode and the
    // paper values are copied.
    EXPECT_TRUE(target.m_sName.IsEmpty());
    ASSERT_NE(target.m_pPaperTexture, nullptr);
    EXPECT_NE(target.m_pPaperTexture.get(), source.m_pPaperTexture.get()) << "a copy of its own";
    CImNav8 copied(target.m_pPaperTexture.get());
    // The grain is x * 16 + y, so column 2 of row 3 holds 35.
    EXPECT_EQ(copied.Row(3)[2], 35);
    CLayer plain(10, 10);
    ASSERT_EQ(source.Copy(&plain), kErrNone);
    // A copy from a layer without a paper also removes the one that was there.
    EXPECT_EQ(source.m_pPaperTexture, nullptr);
}

TEST_F(PaintLayer, MovingToAnotherLayerHandsOverPaintAndPaper)
{
    CLayer text(140, 20), dest(4, 4);
    text.m_nLayerType = CLayerBase::kText;
    // A hidden source makes a hidden destination, and its cells are swapped out after the move.
    // That is why the test calls Load before it looks at a cell.
    text.m_fVisible = 0;
    text.m_rOpacity = 0.5f;
    CellAt(text, 135, 5) = Cell(0xFF010203, 1);
    auto grain = Grain(4, 4, [](int32_t, int32_t) { return uint8_t(9); });
    ASSERT_EQ(text.SetPaperTexture(grain.get()), kErrNone);
    ASSERT_EQ(text.MoveToPaintLayer(&dest), kErrNone);
    EXPECT_EQ(dest.Width(), 140);
    EXPECT_EQ(dest.m_rOpacity, 0.5f);
    EXPECT_EQ(dest.m_fVisible, 0);
    EXPECT_EQ(dest.IsLoaded(), 0) << "hidden like the source";
    ASSERT_EQ(dest.Load(), kErrNone);
    EXPECT_EQ(CellAt(dest, 135, 5), Cell(0xFF010203, 1));
    EXPECT_NE(dest.m_pPaperTexture, nullptr);
    // The texture is handed over, not copied, and the source is left with neither paper nor paint.
    EXPECT_EQ(text.m_pPaperTexture, nullptr);
    EXPECT_EQ(text.IsEmptyLayer(), 1);
}

TEST_F(PaintLayer, APaperTextureIsACopyAndRefusedWhileLocked)
{
    CLayer layer(8, 8);
    auto grain = Grain(3, 2, [](int32_t x, int32_t) { return uint8_t(x); });
    layer.m_fLockAll = 1;
    // The result is not tested here, since a refusal returns whatever the UI replies; the texture
    // pointer tells enough.
    layer.SetPaperTexture(grain.get());
    EXPECT_EQ(layer.m_pPaperTexture, nullptr);
    layer.m_fLockAll = 0;
    ASSERT_EQ(layer.SetPaperTexture(grain.get()), kErrNone);
    ASSERT_NE(layer.m_pPaperTexture, nullptr);
    EXPECT_EQ(layer.m_pPaperTexture->Width(), 3);
    ASSERT_EQ(layer.SetPaperTexture(nullptr), kErrNone);
    EXPECT_EQ(layer.m_pPaperTexture, nullptr);
}

TEST_F(PaintLayer, LayerInfoRequestsReadAndSetThePaper)
{
    CRecordingModule backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    CLayer layer(8, 8);
    layer.m_rPaperDepth = 0.2f;
    CCanvasInfo info;
    // The last argument is 0 to read and 1 to set. Reading fills in the layer's depth and scale
    // and zeroes the settings that belong to the canvas alone, such as the shine and the paper
    // colour.
    ASSERT_EQ(layer.ProcessData(CLayer::kDataCanvasInfo, &info, sizeof info, 0), kErrNone);
    EXPECT_EQ(info.m_rGrainDepth, 0.2f);
    EXPECT_EQ(info.m_rGrainScale, 0.5f);
    EXPECT_EQ(info.m_nPaperOpacity, 0);
    EXPECT_EQ(info.m_rShine, 0);
    EXPECT_EQ(info.m_pxPaperColour.m_nValue, 0u);
    auto grain = Grain(2, 2, [](int32_t, int32_t) { return uint8_t(1); });
    info.m_rGrainScale = 0.9f;
    info.m_pPaperTexture = grain.get();
    ASSERT_EQ(layer.ProcessData(CLayer::kDataCanvasInfo, &info, sizeof info, 1), kErrNone);
    EXPECT_EQ(layer.m_rPaperScale, 0.9f);
    ASSERT_NE(layer.m_pPaperTexture, nullptr);
    // A change of the paper is announced to the backbone.
    EXPECT_TRUE(backbone.Saw(0xff001001));
    layer.m_fPreservePixels = 1;
    info.m_rGrainScale = 0.1f;
    layer.ProcessData(CLayer::kDataCanvasInfo, &info, sizeof info, 1);
    // The locked layer ignores the 0.1 and keeps the 0.9 set before.
    EXPECT_EQ(layer.m_rPaperScale, 0.9f);
    // A set request without data must be harmless: it returns no error and has nothing to read.
    EXPECT_EQ(layer.ProcessData(CLayer::kDataCanvasInfo, nullptr, 0, 1), kErrNone);
}

TEST_F(PaintLayer, RotatingAQuarterTurnSwapsTheSize)
{
    CLayer layer(30, 10);
    CellAt(layer, 0, 0) = Cell(0xFF000000, 1);
    ASSERT_EQ(layer.RotateDocument90(1), kErrNone);
    EXPECT_EQ(layer.Width(), 10);
    EXPECT_EQ(layer.Height(), 30);
    // The stored width has to follow the cells' size, or the two would disagree after the turn.
    EXPECT_EQ(layer.m_nWidth, 10);
}

} // namespace
