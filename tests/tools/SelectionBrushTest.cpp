// The selection tool's brush shape: the dab's amounts in the stroke's
// transit tiles, the softness profile, the merge into the masking bytes
// under each mode, the eraser end, preview canvases and undo.
#include "tools/CSelectionTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "../canvas/NewPainting.h"
#include "MaskValues.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "framework/CTabletPoint.h"
#include "raster/CImNav16.h"

namespace {

// Keeps each mask pixel as it was when first protected, so that the test
// can put the mask back as undo would.
class CMaskKeeper : public CCanvasUndo {
public:
    explicit CMaskKeeper(CCanvas& canvas) : m_Canvas(canvas) {}
    int StartProtect(int kind) override
    {
        m_aKinds.push_back(kind);
        return kErrNone;
    }
    int EndProtect() override { return kErrNone; }
    int ProtectArea(CLayerNavs*, const gCRect& area) override
    {
        CImNav16 mask(m_Canvas.MaskImage());
        for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, mask.m_nHeight); ++y)
            for (int32_t x = std::max(area.left, 0); x < std::min(area.right, mask.m_nWidth); ++x)
                m_aKept.emplace(std::make_pair(x, y), mask.Row(y)[x]);
        return kErrNone;
    }
    int ProtectLayer(int32_t, int) override { return kErrNone; }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return kErrNone; }
    void Undo()
    {
        CImNav16 mask(m_Canvas.MaskImage());
        for (const auto& [at, value] : m_aKept)
            mask.Row(at.second)[at.first] = value;
    }
    std::vector<int> m_aKinds;

private:
    CCanvas& m_Canvas;
    std::map<std::pair<int32_t, int32_t>, uint16_t> m_aKept;
};

constexpr uint16_t kStencil = 0x2A;
// The tool size that makes a dab 10 pixels across.
constexpr float kTenPixels = 7.5f / 72.5f;

class SelectionBrushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CToolBase::CreateGaussLut();
        ASSERT_EQ(NewPainting(m_Canvas, kWidth, kHeight), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
        m_Tool.m_pCanvas = &m_Canvas;
        m_Tool.m_nShape = CSelectionTool::kBrush;
        m_Tool.m_rSize = kTenPixels;
        m_pMap = m_Canvas.LayerManager().ActiveLayer()->CellMap();
        ASSERT_NE(m_pMap, nullptr);
        m_pCells = std::make_unique<CPaintCellNav>(m_pMap, nullptr);
        m_Navs.m_pCellNav = m_pCells.get();
        FillMasking(255);
    }
    void TearDown() override { CTabletPoint::m_fInverted = 0; }

    void FillMasking(uint32_t m)
    {
        CImNav16 mask(m_Canvas.MaskImage());
        mask.Fill(uint16_t((m << 8) | kStencil));
    }
    int Masking(int32_t x, int32_t y) const
    {
        CImNav16 mask(m_Canvas.MaskImage());
        return mask.Row(y)[x] >> 8;
    }
    std::vector<uint16_t> MaskValues() const { return AllMaskValues(m_Canvas.MaskImage()); }
    bool StencilKept() const
    {
        for (uint16_t v : MaskValues())
            if ((v & 0xFF) != kStencil)
                return false;
        return true;
    }
    int Transit(int32_t x, int32_t y)
    {
        CPaintCellNav nav(m_pMap, nullptr);
        nav.StartTransitAt(x, y);
        const uint16_t* t = nav.GetNextTransit(1);
        return t ? *t : 0;
    }
    void PlaceAt(float x, float y, float pressure = 1.0f)
    {
        m_Tool.m_ptSegStart = m_Tool.m_ptSegEnd;
        m_Tool.m_ptSegEnd.x = x;
        m_Tool.m_ptSegEnd.y = y;
        m_Tool.m_ptSegEnd.pressure = pressure;
        m_Tool.m_ptSegStart.pressure = pressure;
    }
    // A stroke of dabs at the points, the first one starting it.
    void Stroke(const std::vector<std::pair<float, float>>& points)
    {
        gCRect rect;
        PlaceAt(points[0].first, points[0].second);
        ASSERT_EQ(m_Tool.StrokeStart(&m_Navs, rect), kErrNone);
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            PlaceAt(points[i].first, points[i].second);
            ASSERT_EQ(m_Tool.StrokeMain(&m_Navs, rect), kErrHandled);
        }
        PlaceAt(points.back().first, points.back().second);
        ASSERT_EQ(m_Tool.StrokeEnd(&m_Navs, rect), kErrHandled);
    }

    static constexpr int32_t kWidth = 40;
    static constexpr int32_t kHeight = 30;
    CCanvas m_Canvas;
    CMaskKeeper m_Undo{m_Canvas};
    CSelectionTool m_Tool;
    CPaintCellMap* m_pMap = nullptr;
    std::unique_ptr<CPaintCellNav> m_pCells;
    CLayerNavs m_Navs;
};

TEST_F(SelectionBrushTest, DabsAddToTheTransitValue)
{
    gCRect rect;
    PlaceAt(10, 10);
    m_Tool.m_nAdditionMode = CSelectionTool::kAdd;
    ASSERT_EQ(m_Tool.StrokeStart(&m_Navs, rect), kErrNone);
    ASSERT_EQ(m_Tool.StrokeMain(&m_Navs, rect), kErrHandled);
    EXPECT_EQ(Transit(10, 10), 39999);
    ASSERT_EQ(m_Tool.StrokeMain(&m_Navs, rect), kErrHandled);
    EXPECT_EQ(Transit(10, 10), 55584);
    // Beyond the radius no tile gets an amount, and the mask waits for the end.
    EXPECT_EQ(Transit(30, 25), 0);
    EXPECT_EQ(Masking(10, 10), 255);
    EXPECT_TRUE(rect.right <= rect.left);
}

TEST_F(SelectionBrushTest, TransitAndMergeArithmetic)
{
    EXPECT_EQ(CSelectionTool::AddToTransit(0, 40000), 39999);
    EXPECT_EQ(CSelectionTool::AddToTransit(39999, 40000), 55584);
    EXPECT_EQ(CSelectionTool::AddToTransit(65535, 40000), 65535);
    // Opacity 0.5 is strength 128: a full transit value merges as 127.
    EXPECT_EQ(128u * 65535u / 65536u, 127u);
    struct SCase {
        int32_t mode;
        uint32_t n, m, expected;
    };
    const SCase cases[] = {
        {CSelectionTool::kReplace, 156, 100, 156}, {CSelectionTool::kAdd, 156, 100, 194},
        {CSelectionTool::kSubtract, 156, 200, 44}, {CSelectionTool::kSubtract, 156, 100, 0},
        {CSelectionTool::kIntersect, 255, 100, 100 + 255 * 100 * 155 / 65025},
        {CSelectionTool::kIntersect, 255, 0, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CSelectionTool::MergeMasking(c.mode, c.n, c.m), c.expected) << c.mode << " " << c.n << " " << c.m;
}

TEST_F(SelectionBrushTest, SoftnessWidensTheFlatCore)
{
    struct SCase {
        float softness, k, core;
    };
    const SCase cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 1.2f, 0.739f}, {1.0f, 4.0f, 0.894f}};
    for (const SCase& c : cases) {
        const float k = CSelectionTool::SoftnessShape(c.softness);
        EXPECT_NEAR(k, c.k, 1e-5f) << c.softness;
        EXPECT_NEAR(std::sqrt(k / (1 + k)), c.core, 1e-3f) << c.softness;
    }
}

TEST_F(SelectionBrushTest, PixelSizeFollowsSizeAndPressure)
{
    CTabletPoint pt;
    pt.pressure = 1.0f;
    m_Tool.m_rSize = 0;
    EXPECT_FLOAT_EQ(m_Tool.ToolPixelSize(pt), 3.0f);
    EXPECT_FLOAT_EQ(m_Tool.m_rBrushDiameter, 2.5f);
    m_Tool.m_rSize = 1;
    EXPECT_FLOAT_EQ(m_Tool.ToolPixelSize(pt), 75.0f);
    pt.pressure = 0.5f;
    EXPECT_FLOAT_EQ(m_Tool.ToolPixelSize(pt), 38.75f);
    m_Tool.m_nShape = CSelectionTool::kRectangle;
    EXPECT_FLOAT_EQ(m_Tool.ToolPixelSize(pt), 0.1f);
}

TEST_F(SelectionBrushTest, ReplaceMasksExactlyThePaintedArea)
{
    Stroke({{10, 10}, {10, 10}, {10, 10}});
    // Two dabs at the centre: 55584 at full strength.
    EXPECT_EQ(Masking(10, 10), 55584 * 256 / 65536);
    EXPECT_EQ(Masking(30, 25), 0);
    EXPECT_EQ(Masking(0, 0), 0);
    EXPECT_EQ(Transit(10, 10), 0);
    EXPECT_TRUE(StencilKept());
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 1);
}

TEST_F(SelectionBrushTest, AddAccumulatesAndTheEraserEndSubtracts)
{
    FillMasking(100);
    m_Tool.m_nAdditionMode = CSelectionTool::kAdd;
    Stroke({{10, 10}});
    EXPECT_EQ(Masking(10, 10), 100 + 156 * 155 / 255);
    EXPECT_EQ(Masking(30, 25), 100);
    FillMasking(200);
    CTabletPoint::m_fInverted = 1;
    Stroke({{10, 10}});
    EXPECT_EQ(Masking(10, 10), 200 - 156);
    EXPECT_EQ(Masking(30, 25), 200);
    EXPECT_EQ(m_Tool.m_nAdditionMode, CSelectionTool::kAdd);
    EXPECT_TRUE(StencilKept());
}

TEST_F(SelectionBrushTest, OpacityScalesTheMerge)
{
    m_Tool.m_aStrokeBlendParams[0] = 0.5f;
    Stroke({{10, 10}});
    EXPECT_EQ(Masking(10, 10), 128 * 39999 / 65536);
}

TEST_F(SelectionBrushTest, PreviewCanvasKeepsTransitAndMask)
{
    m_Canvas.SetType(CCanvas::kPreviewFollowing);
    const std::vector<uint16_t> before = MaskValues();
    gCRect rect;
    PlaceAt(10, 10);
    EXPECT_EQ(m_Tool.StrokeStart(&m_Navs, rect), kErrNone);
    EXPECT_EQ(m_Tool.StrokeMain(&m_Navs, rect), kErrNone);
    EXPECT_EQ(Transit(10, 10), 0);
    EXPECT_EQ(m_Tool.StrokeEnd(&m_Navs, rect), kErrNone);
    EXPECT_EQ(MaskValues(), before);
}

TEST_F(SelectionBrushTest, DabsAreClippedToTheCanvas)
{
    m_Tool.m_nAdditionMode = CSelectionTool::kAdd;
    FillMasking(0);
    Stroke({{-50, -50}});
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 0);
    EXPECT_EQ(MaskValues(), std::vector<uint16_t>(size_t(kWidth * kHeight), kStencil));
    Stroke({{0, 0}});
    EXPECT_EQ(Masking(0, 0), 156);
    EXPECT_GT(Masking(3, 0), 0);
    EXPECT_EQ(Masking(10, 10), 0);
}

TEST_F(SelectionBrushTest, UndoPutsTheMaskBack)
{
    FillMasking(0);
    CImNav16 mask(m_Canvas.MaskImage());
    for (int32_t x = 20; x < 30; ++x)
        mask.Row(12)[x] = uint16_t(0x8000 | kStencil);
    const std::vector<uint16_t> before = MaskValues();
    ASSERT_EQ(m_Canvas.StartProtect(CSelectionTool::kUndoSelection), kErrNone);
    Stroke({{10, 10}, {14, 12}, {18, 12}});
    ASSERT_EQ(m_Canvas.EndProtect(), kErrNone);
    EXPECT_NE(MaskValues(), before);
    m_Undo.Undo();
    EXPECT_EQ(MaskValues(), before);
}

} // namespace
