// Images and records into the layers of a canvas with a renderer: a pasted
// layer is shown through the dynamic renderer as a whole-layer import, and
// cancelling its transform takes it away again; the paint form records its
// undo first.
#include <algorithm>
#include <string>

#include "LayerTransformFixture.h"
#include "base/gCMemFile.h"
#include "canvas/CUICommandHost.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "raster/CImNav.h"

namespace {

// Writes down the commands the canvas runs.
class CCommandLog : public CUICommandHost {
public:
    int ExecuteCommand(uint32_t command, void*, void* object) override
    {
        m_aCommands.push_back(command);
        m_pObject = object;
        return kErrNone;
    }
    std::vector<uint32_t> m_aCommands;
    void* m_pObject = nullptr;
};

CImage* Filled(int32_t w, int32_t h, uint32_t colour)
{
    auto* image = new CImage(w, h);
    CImNav(image).Fill(CPixel(colour));
    return image;
}

class LayerPasteCanvas : public LayerTransformFixture {
protected:
    // The record of a layer of the canvas's size with paint in one cell.
    void SetUp() override
    {
        LayerTransformFixture::SetUp();
        CUICommandHost::Install(&m_Commands);
    }
    void TearDown() override
    {
        CUICommandHost::Install(nullptr);
        LayerTransformFixture::TearDown();
    }
    CCommandLog m_Commands;

    std::string Record()
    {
        CLayer layer(kCanvasWidth, kCanvasHeight);
        layer.m_nLayerType = CLayerBase::kPaint;
        layertest::CellAt(layer, 3, 3) = layertest::Cell(0xFFFF0000u, 10);
        gCMemFile file;
        EXPECT_EQ(layer.SaveLayerData(file, 0, 0, nullptr, 0, nullptr), kErrNone);
        return layertest::BytesOf(file);
    }
};

TEST_F(LayerPasteCanvas, APastedLayerIsShownAsAnImportAndCancelTakesItAway)
{
    const std::string record = Record();
    ASSERT_EQ(Manager().LayerCount(), 1);
    ASSERT_EQ(Manager().BuildNewLayerFromImportedData(record.data(), int64_t(record.size())), kErrNone);
    ASSERT_EQ(Manager().LayerCount(), 2);
    EXPECT_EQ(Manager().ActiveIndex(), 1);
    EXPECT_EQ(Manager().m_nTransformReturnLayer, 0);
    EXPECT_EQ(Dynamic().m_fWholeLayer, 1);
    EXPECT_EQ(Dynamic().m_nDynamicLayer, 1);
    EXPECT_EQ(Manager().EndTransform(0), kErrNone);
    EXPECT_EQ(Manager().LayerCount(), 1);
    EXPECT_EQ(Manager().ActiveIndex(), 0);
    ASSERT_FALSE(m_XUndo.m_aLog.empty());
    EXPECT_EQ(m_XUndo.m_aLog.back(), "rollback");
}

TEST_F(LayerPasteCanvas, ThePaintFormRecordsItsUndoBeforeItPaints)
{
    CImage image(4, 4);
    CImNav(&image).Fill(CPixel(0xFF00FF00u));
    m_XUndo.m_aLog.clear();
    ASSERT_EQ(Manager().LoadPaintImage(&image, CLayerManager::kPlaceStretch, 1.0f, gCPoint{}), kErrNone);
    EXPECT_EQ(m_XUndo.m_aLog, (std::vector<std::string>{"start 0", "area", "end"}));
    EXPECT_EQ(layertest::CellAt(PaintLayer(0), 10, 10).m_nColour, 0xFF00FF00u);
}

TEST_F(LayerPasteCanvas, AnImportedImageComesUpInTheTransformOverlayAndCancelRemovesIt)
{
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasImportImage), Filled(21, 13, 0xFF0000FFu), 0, 1), kErrNone);
    ASSERT_EQ(Manager().LayerCount(), 2);
    EXPECT_EQ(Manager().Layer(1)->Size().x, 21);
    EXPECT_EQ(Dynamic().m_fWholeLayer, 1);
    EXPECT_EQ(Dynamic().m_nDynamicLayer, 1);
    EXPECT_EQ(m_Commands.m_aCommands, std::vector<uint32_t>{CUICommandHost::kCmdTransformLayer});
    EXPECT_EQ(m_Commands.m_pObject, &m_Canvas);
    EXPECT_EQ(Manager().ActiveIndex(), 0);
    EXPECT_EQ(Manager().EndTransform(0), kErrNone);
    EXPECT_EQ(Manager().LayerCount(), 1);
}

// The placing of an imported image ends where the user left it: the layer
// manager announces that transform (a recording writes it down), and a
// record handed in for the open placing (a replay's) puts the layer just
// there, from the image itself rather than from where it landed.
TEST_F(LayerPasteCanvas, AnImportPlacedByARecordStandsWhereTheUsersPlacingPutIt)
{
    const auto placing = [&] {
        int32_t index = -2;
        (void)Manager().ProcessData(CLayerManager::kDataPlaceImported, &index, sizeof index, 0);
        return index;
    };
    const auto import = [&] {
        ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasImportImage), Filled(21, 13, 0xFF0000FFu), 0, 1), kErrNone);
        ASSERT_EQ(placing(), 1);
    };
    ASSERT_NO_FATAL_FAILURE(import());
    CDynamicTransformInfo moved = Dynamic().m_Transform;
    moved.m_rOffsetX += 10;
    moved.m_rOffsetY -= 6;
    moved.m_rScaleX = 1.5f;
    Dynamic().m_Transform = moved;
    m_Bus.m_aSeen.clear();
    ASSERT_EQ(Manager().EndTransform(1), kErrNone);
    EXPECT_EQ(m_Bus.Count(kLayerMsgTransformApplied, int64_t(sizeof(SLayerTransformApplied))), 1)
        << "the user's placing is announced as a transform of the new layer";
    const std::vector<uint32_t> placed = Colours(PaintLayer(1));
    ASSERT_NE(std::find(placed.begin(), placed.end(), 0xFF0000FFu), placed.end()) << "the placing painted nothing";
    Manager().DeleteLayerNoUndo(1);

    ASSERT_NO_FATAL_FAILURE(import());
    SLayerProp prop;
    prop.m_nLayerIndex = 0;
    prop.m_pValue = &moved;
    EXPECT_EQ(Manager().ProcessData(CLayerManager::kDataPlaceImported, &prop, sizeof prop, 1), kErrBadParam)
        << "no placing of that layer is open";
    prop.m_nLayerIndex = 1;
    m_XUndo.m_aLog.clear();
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataPlaceImported, &prop, sizeof prop, 1), kErrNone);
    EXPECT_EQ(placing(), -1) << "the placing is over";
    EXPECT_EQ(Manager().LayerCount(), 2);
    EXPECT_EQ(Manager().ActiveIndex(), 1);
    EXPECT_EQ(m_XUndo.m_aLog, std::vector<std::string>{"added101 1"}) << "one undo step, as the user's";
    EXPECT_EQ(Colours(PaintLayer(1)), placed) << "the layer stands where the user's placing put it";
    EXPECT_EQ(Manager().ProcessData(CLayerManager::kDataPlaceImported, &prop, sizeof prop, 1), kErrBadParam);
}

TEST_F(LayerPasteCanvas, AnInvisibleImageImportsNothingQuietly)
{
    ASSERT_EQ(m_Canvas.ProcessData(int(kCanvasImportImage), Filled(21, 13, 0x000000FFu), 0, 1), kErrNone);
    EXPECT_EQ(Manager().LayerCount(), 1);
    EXPECT_TRUE(m_Commands.m_aCommands.empty());
}

} // namespace
