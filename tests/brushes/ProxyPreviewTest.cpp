// The preview canvas with the real brushes: the paper preview's crayon
// stroke, and the sample strokes of the eraser and the pencil.
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "brushes/CBrushParts.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPencilNew.h"
#include "canvas/CLayer.h"
#include "canvas/CProxyCanvas.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"
#include "tools/CToolBase.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds the app, the backbone with the real brushes and a 160 by 100 preview canvas for each
// test. Tests render a sample stroke into the preview, then judge it by counting cells of its
// first layer or by comparing composite pixels.
class ProxyPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        m_pBackbone = std::make_unique<CHFMBackbone>(std::make_unique<CBrushParts>());
        gCCmdTarget::SetBackboneModule(m_pBackbone.get());
        ASSERT_EQ(m_pBackbone->InitBackbone(), kErrNone);
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Proxy.SetRenderer(&m_Renderer);
        m_Proxy.SetType(CCanvas::kPreviewFixed);
        ASSERT_EQ(m_Proxy.SetupPreview(160, 100, nullptr), kErrNone);
    }
    // Runs before the members are destroyed, so the static pointer never outlives the backbone it
    // points to.
    void TearDown() override { gCCmdTarget::SetBackboneModule(nullptr); }

    // The cast is unchecked: layer 0 has to be a CLayer.
    CLayer& Layer() { return *static_cast<CLayer*>(m_Proxy.LayerManager().Layer(0)); }
    // The cells of the first layer whose alpha passes the test.
    template <class F> int Count(F test)
    {
        CPaintCellNav nav(&Layer().m_Cells, nullptr);
        int n = 0;
        for (int32_t y = 0; y < m_Proxy.Height(); ++y) {
            nav.StartAt(0, y);
            for (int32_t x = 0; x < m_Proxy.Width(); ++x) {
                // Must be called once per column even where no cell exists, as it also steps the
                // navigator. A missing cell is tested as a default one, so a test that accepts
                // empty cells counts these too.
                const CPaintCell* cell = nav.GetNext();
                n += test(cell ? *cell : CPaintCell{}) ? 1 : 0;
            }
        }
        return n;
    }

    std::unique_ptr<CHFMApp> m_pApp;
    std::unique_ptr<CHFMBackbone> m_pBackbone;
    // Declared before the proxy that keeps using it, so the proxy is destroyed first.
    CPV3Renderer m_Renderer;
    CProxyCanvas m_Proxy;
};

TEST_F(ProxyPreviewTest, TheCrayonPaintsThePaperPreviewAndTheCompositeShowsIt)
{
    CImage before;
    ASSERT_EQ(before.Create(160, 100), kErrNone);
    // Takes a copy of the composite before painting, to compare with the proxy's own image
    // afterwards.
    ASSERT_EQ(CStretcher::StretchBlit(&before, m_Proxy.CanvasImage(), 0), kErrNone);
    const uint32_t colour = 0xFF203040u;
    ASSERT_EQ(m_Proxy.RenderCrayonProxy(gCRPoint{120, 10}, CPixel(colour)), kErrNone);
    EXPECT_GT(Count([&](const CPaintCell& c) { return c.Alpha() > 0 && (c.m_nColour & 0xFFFFFF) == (colour & 0xFFFFFF); }),
              200);
    // Paint reached the bottom rows: the stroke leaves the canvas below.
    CPaintCellNav nav(&Layer().m_Cells, nullptr);
    int bottom = 0;
    // Row 99 is the last of the 100 rows.
    nav.StartAt(0, 99);
    for (int32_t x = 0; x < 160; ++x) {
        const CPaintCell* cell = nav.GetNext();
        bottom += cell && cell->Alpha() > 0;
    }
    EXPECT_GT(bottom, 0);
    // The composite changed where the crayon went; the tool was only for the call.
    CImNav a(&before), b(m_Proxy.CanvasImage());
    int changed = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 160; ++x)
            changed += a.Row(y)[x].m_nValue != b.Row(y)[x].m_nValue;
    // Paint in the layer alone is not enough; the composite has to be refreshed as well.
    EXPECT_GT(changed, 200);
    EXPECT_EQ(CStrokeTool::m_fUseWatchdog, 0);
}

TEST_F(ProxyPreviewTest, TheEraserRemovesThePreviewsPaint)
{
    auto* eraser = dynamic_cast<CStrokeTool*>(m_pBackbone->GetTool(CEraserNew::kType, 1));
    ASSERT_NE(eraser, nullptr);
    ASSERT_EQ(m_Proxy.RenderBrushProxy(eraser, gCRPoint{0, 0}, 0), kErrNone);
    // Counts cells that still hold exactly the preview's paint, alpha 0x6E included, so a cell the
    // eraser has only thinned no longer matches.
    const int full = Count([](const CPaintCell& c) { return c.m_nColour == 0x6E242A3Bu; });
    EXPECT_GT(full, 0);
    // Of 16000 cells fewer than 15800 may remain, so more than 200 must have changed, while the
    // check above requires that some paint survives.
    EXPECT_LT(full, 160 * 100 - 200);
}

TEST_F(ProxyPreviewTest, ThePencilPreviewPaintsBlackWhateverTheStrokeColour)
{
    auto* pencil = dynamic_cast<CStrokeTool*>(m_pBackbone->GetTool(CPencilNew::kType, 1));
    ASSERT_NE(pencil, nullptr);
    // Red is set so that a pencil using the stroke colour would leave a red part in its cells.
    ASSERT_EQ(m_Proxy.SetStrokeColour(CPixel(0xFFFF0000u), 0), kErrNone);
    ASSERT_EQ(m_Proxy.RenderBrushProxy(pencil, gCRPoint{0, 0}, 0), kErrNone);
    EXPECT_GT(Count([](const CPaintCell& c) { return c.Alpha() > 0; }), 50);
    // Only the red byte is tested, which black leaves at 0. The count before it makes sure there
    // is paint to judge.
    EXPECT_EQ(Count([](const CPaintCell& c) { return c.Alpha() > 0 && (c.m_nColour & 0xFF0000u) != 0; }), 0);
}

} // namespace
