#include "canvas/NewPainting.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "app/CHFMApp.h"
#include "canvas/CanvasPressFixture.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"

namespace {

// The simplest painting tool: a head of a width, that lays its colour with
// the coverage it is handed as the alpha.
class CDabTool : public CToolBase {
public:
    explicit CDabTool(float rWidth) : CToolBase(4903), m_rWidth(rWidth) { InitializeTool(); }

    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return m_rWidth; }
    float SizeHighLimit() override { return m_rWidth; }
    int SetLocalToolProperty(int, float) override { return kErrNone; }
    float GetLocalToolProperty(int) override { return 0; }
    float ToolAdvance(float) override { return 1.0f; }
    CPixel CurrentColour() override { return CPixel(0xFF2060A0u); }
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint&, float, uint32_t coverage) override
    {
        const uint32_t alpha = std::min<uint32_t>(255, std::max<uint32_t>(cell.m_nColour >> 24, coverage));
        cell.m_nColour = (alpha << 24) | (CurrentColour().m_nValue & 0xFFFFFFu);
        cell.m_nHeight = uint16_t(100 + paper);
    }
    // Notes how many bands the most cut segment had.
    int RenderSegment(CLayerNavs* pNavs, gCRect& rect) override
    {
        const int err = CToolBase::RenderSegment(pNavs, rect);
        m_nMostBands = std::max(m_nMostBands, m_aBandJobs.GetSize());
        return err;
    }
    int m_nMostBands = 0;

private:
    float m_rWidth;
};

constexpr int32_t kSide = 256;
// A head this wide makes the arc's steep segments enough work to be cut into
// bands for the workers.
constexpr float kBandedWidth = 160;

// A canvas shown at twice its size with one paint layer on a varied grain.
class StrokeEndToEndTest : public ::testing::Test {
protected:
    StrokeEndToEndTest()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
    }
    ~StrokeEndToEndTest() override
    {
        CAppBase::m_nProcessorCount = m_nProcessors;
        CAppBase::m_fMultiThreadEnabled = m_fMulti;
    }

    // Paints one stroke of a head of the width, given as view points through
    // the canvas's view transform, and returns the layer's cells.
    std::vector<CPaintCell> PaintStroke(int32_t processors, const std::vector<CTabletPoint>& viewPoints,
                                        float rWidth = 24)
    {
        CAppBase::m_nProcessorCount = processors;
        CAppBase::m_fMultiThreadEnabled = 1;
        CCanvas canvas;
        EXPECT_EQ(NewPainting(canvas, kSide, kSide), kErrNone);
        canvas.SetScale(2.0f, 0);
        CLayer layer(kSide, kSide);
        CImage8 grain(16, 16);
        CImNav8 paper(&grain);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                paper.Row(y)[x] = uint8_t((x * 29 + y * 83) & 0xFF);
        CPaintCellNav cells(&layer.m_Cells, nullptr);
        CLayerNavs navs;
        navs.m_pLayer = &layer;
        navs.m_pCellNav = &cells;
        navs.m_pPaperNav = &paper;
        navs.m_nPaperDepth = 200;
        CDabTool tool(rWidth);
        std::vector<CTabletPoint> points = viewPoints;
        for (CTabletPoint& pt : points)
            canvas.Translate(pt);
        EXPECT_EQ(tool.ToolDown(&canvas, &navs, points.front()), kErrNone);
        for (size_t i = 1; i + 1 < points.size(); ++i)
            EXPECT_EQ(tool.ToolMove(&canvas, &navs, points[i], 0), kErrNone);
        EXPECT_EQ(tool.ToolUp(&canvas, &navs, points.back()), kErrNone);
        m_nMostBands = tool.m_nMostBands;
        std::vector<CPaintCell> out;
        CPaintCellNav read(&layer.m_Cells, nullptr);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell* p = read.PeekCell(x, y);
                out.push_back(p ? *p : CPaintCell{});
            }
        return out;
    }

    static CPaintCell At(const std::vector<CPaintCell>& cells, int32_t x, int32_t y)
    {
        return cells[size_t(y * kSide + x)];
    }

    // A gentle arc across the canvas in view pixels (the view is at scale 2).
    static std::vector<CTabletPoint> Arc()
    {
        std::vector<CTabletPoint> points;
        for (int i = 0; i <= 60; ++i) {
            CTabletPoint pt;
            pt.x = 40.0f + float(i) * 2.0f;
            pt.y = 60.0f + float((i - 30) * (i - 30)) / 15.0f;
            pt.pressure = 0.8f;
            points.push_back(pt);
        }
        return points;
    }

    std::unique_ptr<CHFMApp> m_pApp;
    int m_nMostBands = 0;
    int32_t m_nProcessors = CAppBase::m_nProcessorCount;
    int32_t m_fMulti = CAppBase::m_fMultiThreadEnabled;
};

} // namespace

TEST_F(StrokeEndToEndTest, CellsChangeWhereTheStrokeWent)
{
    const std::vector<CPaintCell> cells = PaintStroke(1, Arc());
    // Point i of the arc lies at canvas (20 + i, 30 + (i - 30)^2 / 30).
    for (const auto& [x, y] : {std::pair{50, 30}, std::pair{30, 43}, std::pair{70, 43}, std::pair{22, 58}})
        EXPECT_GT(At(cells, x, y).m_nColour >> 24, 200u) << x << "," << y;
    for (const auto& [x, y] : {std::pair{50, 5}, std::pair{50, 70}, std::pair{5, 5}, std::pair{90, 90}})
        EXPECT_EQ(At(cells, x, y).m_nColour, 0u) << x << "," << y;
}

TEST_F(StrokeEndToEndTest, BandedEqualsSingleThreaded)
{
    const std::vector<CPaintCell> single = PaintStroke(1, Arc(), kBandedWidth);
    const std::vector<CPaintCell> banded = PaintStroke(8, Arc(), kBandedWidth);
    EXPECT_GT(m_nMostBands, 1);
    ASSERT_EQ(single.size(), banded.size());
    size_t painted = 0, differ = 0;
    for (size_t i = 0; i < single.size(); ++i) {
        painted += single[i].m_nColour != 0;
        differ += std::memcmp(&single[i], &banded[i], sizeof(CPaintCell)) != 0;
    }
    EXPECT_GT(painted, 300u);
    EXPECT_EQ(differ, 0u);
}

namespace {

// A press on the canvas widget of a headless window, with the pen acted
// through the desktop's delivery, paints with the tool.
class StrokePressTest : public CanvasPressFixture {
protected:
    void SetUp() override
    {
        CanvasPressFixture::SetUp();
        CToolBase::CreateGaussLut();
        m_Canvas.SetCurrentTool(&m_Dab);
    }
    // A drag to the window point a little later, past the sampling interval.
    void ThenDragLater(double x, double y)
    {
        Then([=, this] {
            m_Clock.Advance(20000);
            Drag(x, y, Pen(0.9));
        });
    }
    CPaintCell CellAt(int32_t x, int32_t y)
    {
        CPaintCellNav read(&ActiveLayer().m_Cells, nullptr);
        const CPaintCell* p = read.PeekCell(x, y);
        return p ? *p : CPaintCell{};
    }

    CDabTool m_Dab{24};
};

} // namespace

TEST_F(StrokePressTest, APenStrokeOnTheWidgetPaintsTheActiveLayer)
{
    // At scale 1 widget point (x, y) is canvas point (x, y): the window point
    // is the widget point plus the widget's place.
    for (int x = 12; x <= 50; x += 2)
        ThenDragLater(kWidgetLeft + x, kWidgetTop + 24);
    Then([this] { m_Clock.Advance(20000); });
    ThenRelease(kWidgetLeft + 50, kWidgetTop + 24, Pen(0.9));
    ASSERT_EQ(Press(kWidgetLeft + 10, kWidgetTop + 24, Pen(0.9)), kErrNone);
    ExpectPressOver();
    for (int x : {12, 30, 48})
        EXPECT_GT(CellAt(x, 24).m_nColour >> 24, 200u) << x;
    for (const auto& [x, y] : {std::pair{30, 2}, std::pair{30, 46}, std::pair{62, 24}})
        EXPECT_EQ(CellAt(x, y).m_nColour, 0u) << x << "," << y;
}
