// The window areas repainted while layers show through a live transform.
#include "canvas/CCanvas.h"
#include "canvas/LayerFixture.h"
#include "canvas/NewPainting.h"
#include "cells/CPV3Renderer.h"
#include "raster/CRegion.h"
#include "widgets/CWidget.h"
#include "widgets/WidgetRects.h"
#include <algorithm>
#include <string>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Which widget pixels the rectangles cover.
std::vector<bool> Coverage(const std::vector<gCRect>& rects, gCPoint size)
{
    std::vector<bool> covered(size_t(size.x) * size.y, false);
    for (const gCRect& rc : rects)
        for (int32_t y = std::max(rc.top, 0); y < std::min(rc.bottom, size.y); ++y)
            for (int32_t x = std::max(rc.left, 0); x < std::min(rc.right, size.x); ++x)
                covered[size_t(y) * size.x + x] = true;
    return covered;
}

std::vector<gCRect> RectsOf(const CRegion& region)
{
    std::vector<gCRect> rects;
    for (int i = 0; i < region.m_aRects.GetSize(); ++i)
        rects.push_back(region.m_aRects[i]);
    return rects;
}

// No rectangle crosses a 256 x 256 window tile.
bool WithinCoarseTiles(const CRegion& region)
{
    for (const gCRect& rc : RectsOf(region))
        if (rc.left >> 8 != (rc.right - 1) >> 8 || rc.top >> 8 != (rc.bottom - 1) >> 8)
            return false;
    return true;
}

// A 512 x 512 painting shown at scale 1 from the widget's top left in a
// widget of 1024 x 768, its first layer painted in the top-left cell tile
// (cells 0..127, 0..127), and a renderer whose transform is in force.
class DynamicTilesTest : public layertest::LayerTest {
protected:
    static constexpr gCPoint kWidget{1024, 768};

    void SetUp() override
    {
        layertest::LayerTest::SetUp();
        m_pWidget = new CWidget;
        m_pWidget->SetSize(kWidget.x, kWidget.y, 0);
        ASSERT_EQ(m_Parent.AddChild(m_pWidget, 0), kErrNone);
        ASSERT_EQ(NewPainting(m_Canvas, 512, 512), kErrNone);
        ASSERT_EQ(m_Canvas.SetupCanvasWidget(m_pWidget), kErrNone);
        m_Canvas.SetScale(1.0f, 0);
        m_Canvas.SetVirtualCanvasPos(0, 0, 0);
        Paint(0, 10, 10);
        Dynamic().m_nDynamicLayer = 0;
    }

    void Paint(int32_t index, int32_t x, int32_t y)
    {
        auto* layer = dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(index));
        ASSERT_NE(layer, nullptr);
        layertest::CellAt(*layer, x, y).m_nColour = 0xFF336699u;
    }

    CDynamicRenderer& Dynamic() { return m_Renderer.m_DynamicRenderer; }

    // The region's pixels equal those of the expected rectangles, and it
    // keeps to the coarse tiles.
    void ExpectCovers(const CRegion& region, const std::vector<gCRect>& expected)
    {
        EXPECT_TRUE(Coverage(RectsOf(region), kWidget) == Coverage(expected, kWidget));
        EXPECT_TRUE(WithinCoarseTiles(region));
    }

    CWidget m_Parent;
    CWidget* m_pWidget = nullptr;
    CCanvas m_Canvas;
    CPV3Renderer m_Renderer;
};

TEST_F(DynamicTilesTest, WithoutATransformTheVisibleCanvasPlusAPixelIsAdded)
{
    // 100 x 80 at scale 2 from (10, 20): the visible canvas widened by one
    // pixel reaches past the canvas, whose rectangle on the widget bounds it.
    CCanvas canvas;
    CWidget parent;
    auto* widget = new CWidget;
    widget->SetSize(400, 300, 0);
    ASSERT_EQ(parent.AddChild(widget, 0), kErrNone);
    ASSERT_EQ(NewPainting(canvas, 100, 80), kErrNone);
    ASSERT_EQ(canvas.SetupCanvasWidget(widget), kErrNone);
    canvas.SetScale(2.0f, 0);
    canvas.SetVirtualCanvasPos(10, 20, 0);
    CPV3Renderer renderer;
    ASSERT_EQ(renderer.m_DynamicRenderer.m_nDynamicLayer, -2);
    for (int index : {-1, 0, 7}) {
        CRegion region;
        ASSERT_EQ(canvas.GetDynamicTilesDisplayCoarse(region, index, &renderer), kErrNone);
        ASSERT_EQ(region.m_aRects.GetSize(), 1) << index;
        EXPECT_TRUE(SameRect(region.m_aRects[0], gCRect{10, 20, 210, 180})) << index;
    }
}

TEST_F(DynamicTilesTest, OnlyPartOfTheCanvasIsVisibleThroughASmallWidget)
{
    // The widget shows canvas pixels 0..99 and 0..49 of the 512 x 512
    // painting; one more pixel lies outside the widget.
    m_pWidget->SetSize(100, 50, 0);
    Dynamic().m_nDynamicLayer = -2;
    CRegion region;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, -1, &m_Renderer), kErrNone);
    ASSERT_EQ(region.m_aRects.GetSize(), 1);
    EXPECT_TRUE(SameRect(region.m_aRects[0], gCRect{0, 0, 100, 50}));
}

struct STransformCase {
    const char* name;
    float offsetX, offsetY, rotation, scaleX, scaleY;
    int32_t mirrorH;
    std::vector<gCRect> expected;
};

class DynamicTilesTransform : public DynamicTilesTest, public ::testing::WithParamInterface<STransformCase> {};

// The painted tile widened by 2 cells is (-2, -2, 130, 130), 258 cells from
// the layer's centre; the edge margin at scale 1 is round(1 + 1) + 1 = 3.
TEST_P(DynamicTilesTransform, CoversTheLayersFootprintCutIntoWindowTiles)
{
    const STransformCase& c = GetParam();
    CDynamicTransformInfo& t = Dynamic().m_Transform;
    t.m_rOffsetX = c.offsetX;
    t.m_rOffsetY = c.offsetY;
    t.m_rRotation = c.rotation;
    t.m_rScaleX = c.scaleX;
    t.m_rScaleY = c.scaleY;
    t.m_fMirrorH = c.mirrorH;
    CRegion region;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, 0, &m_Renderer), kErrNone);
    ExpectCovers(region, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, DynamicTilesTransform,
    ::testing::Values(STransformCase{"identity", 0, 0, 0, 1, 1, 0, {{0, 0, 133, 133}}},
                      // Across the first column of window tiles.
                      STransformCase{"moved", 200, 0, 0, 1, 1, 0, {{195, 0, 333, 133}}},
                      STransformCase{"moved_down", 0, 300, 0, 1, 1, 0, {{0, 295, 133, 433}}},
                      // A quarter turn carries the top-left corner to the bottom left.
                      STransformCase{"quarter_turn", 0, 0, 0.25f, 1, 1, 0, {{0, 379, 133, 512}}},
                      STransformCase{"mirrored", 0, 0, 0, 1, 1, 1, {{379, 0, 512, 133}}},
                      // Halved about the layer's centre: 127..193, margin round(1 + 2) + 1 = 4.
                      STransformCase{"halved", 0, 0, 0, 0.5f, 0.5f, 0, {{123, 123, 197, 197}}},
                      STransformCase{"outside", 2000, 0, 0, 1, 1, 0, {}}),
    [](const ::testing::TestParamInfo<STransformCase>& info) { return std::string(info.param.name); });

TEST_F(DynamicTilesTest, OldAndNewFootprintsUniteInTheRegion)
{
    CRegion region;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, 0, &m_Renderer), kErrNone);
    Dynamic().m_Transform.m_rOffsetX = 200;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, 0, &m_Renderer), kErrNone);
    ExpectCovers(region, {{0, 0, 133, 133}, {195, 0, 333, 133}});
    // The second footprint crosses the tile edge at x = 256.
    EXPECT_GE(region.m_aRects.GetSize(), 2);
}

TEST_F(DynamicTilesTest, EveryLayerAddsItsFootprintAndEmptyLayersNothing)
{
    CLayerManager& layers = m_Canvas.LayerManager();
    ASSERT_EQ(layers.AddLayerNoUndo(1, CLayerBase::kPaint), kErrNone);  // empty
    ASSERT_EQ(layers.AddLayerNoUndo(2, CLayerBase::kPaint), kErrNone);
    Paint(2, 300, 300);  // the tile 256..383
    CRegion empty;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(empty, 1, &m_Renderer), kErrNone);
    EXPECT_EQ(empty.m_aRects.GetSize(), 0);
    CRegion all;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(all, -1, &m_Renderer), kErrNone);
    // The two footprints share the top-left window tile, whose box grows
    // to hold both; the second one's other parts keep their own tiles.
    ExpectCovers(all, {{0, 0, 256, 256}, {256, 251, 389, 256}, {251, 256, 256, 389}, {256, 256, 389, 389}});
    EXPECT_EQ(all.m_aRects.GetSize(), 4);
}

TEST_F(DynamicTilesTest, AGroupMarkerSelectsItsMembersOnly)
{
    // 0 painted outside the group; 1 end marker, 2 painted member, 3 start marker.
    CLayerManager& layers = m_Canvas.LayerManager();
    ASSERT_EQ(layers.AddLayerNoUndo(1, CLayerBase::kGroupEnd), kErrNone);
    ASSERT_EQ(layers.AddLayerNoUndo(2, CLayerBase::kPaint), kErrNone);
    ASSERT_EQ(layers.AddLayerNoUndo(3, CLayerBase::kGroupOpen), kErrNone);
    ASSERT_EQ(layers.GroupEndIndex(3), 1);
    Paint(2, 300, 300);
    CRegion region;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, 3, &m_Renderer), kErrNone);
    ExpectCovers(region, {{251, 251, 389, 389}});
    CRegion marker;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(marker, 1, &m_Renderer), kErrNone);
    EXPECT_EQ(marker.m_aRects.GetSize(), 0) << "a marker alone has no footprint";
}

TEST_F(DynamicTilesTest, AGroupWithoutItsEndMarkerIsRefused)
{
    CLayerManager& layers = m_Canvas.LayerManager();
    ASSERT_EQ(layers.AddLayerNoUndo(1, CLayerBase::kGroupClosed), kErrNone);
    CRegion region;
    ASSERT_EQ(region.AddRect(gCRect{1, 2, 3, 4}), kErrNone);
    EXPECT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, 1, &m_Renderer), kErrInvalidObject);
    ASSERT_EQ(region.m_aRects.GetSize(), 1);
    EXPECT_TRUE(SameRect(region.m_aRects[0], gCRect{1, 2, 3, 4}));
    // An index past the top is clamped to the marker.
    EXPECT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, 99, &m_Renderer), kErrInvalidObject);
}

TEST_F(DynamicTilesTest, ADistortionAddsItsQuadsBoundsWidened)
{
    CDynamicTransformInfo& t = Dynamic().m_Transform;
    t.m_eMode = CDynamicTransformInfo::ePerspective;
    const gCRPoint quad[4] = {{100, 100}, {200, 90.4f}, {210, 150}, {100, 150.5f}};
    std::copy(quad, quad + 4, t.m_aQuad);
    CRegion region;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, 0, &m_Renderer), kErrNone);
    ASSERT_EQ(region.m_aRects.GetSize(), 1);
    EXPECT_TRUE(SameRect(region.m_aRects[0], gCRect{98, 88, 212, 153}));
}

TEST_F(DynamicTilesTest, ATransformThatCannotBeAppliedRepaintsTheVisibleCanvas)
{
    Dynamic().m_Transform.m_rScaleX = 0;
    CRegion region;
    ASSERT_EQ(m_Canvas.GetDynamicTilesDisplayCoarse(region, 0, &m_Renderer), kErrNone);
    ASSERT_EQ(region.m_aRects.GetSize(), 1);
    EXPECT_TRUE(SameRect(region.m_aRects[0], gCRect{0, 0, 512, 512}));
}

TEST(DynamicTilesEmpty, AnEmptyListOrNoWidgetAddsNothing)
{
    CCanvas bare;
    CRegion region;
    EXPECT_EQ(bare.GetDynamicTilesDisplayCoarse(region, -1, nullptr), kErrNone);
    CCanvas unshown;
    ASSERT_EQ(NewPainting(unshown, 64, 64), kErrNone);
    EXPECT_EQ(unshown.GetDynamicTilesDisplayCoarse(region, -1, nullptr), kErrNone);
    EXPECT_EQ(region.m_aRects.GetSize(), 0);
}

} // namespace
