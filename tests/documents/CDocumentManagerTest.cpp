/*
 * Checks the state a painting has after start-up and that a stroke can be undone and redone
 * through the backbone. The first test reads size, widget, tool and lit pixels from the active
 * document without changing it. The second writes cells straight into the active layer between
 * StartProtect and EndProtect, then sends the undo and redo ids and reads the same cell after each
 * step.
 */
#include "DocumentsAppTest.h"
#include "app/CBackboneTool.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/CStrokeTool.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav.h"
#include "widgets/CWidget.h"

namespace {

// Reads one 32-bit pixel from the locked image. The row offset is worked out in bytes, because
// RowBytes is a byte stride, and the pointer is treated as pixels after that. Neither x nor y is
// checked, so the caller must stay inside the image.
uint32_t PixelAt(CImage& image, int32_t x, int32_t y) {
    void* bits = nullptr;
    image.Lock(bits);
    const auto* row = static_cast<const uint8_t*>(bits) + size_t(y) * size_t(image.RowBytes());
    return reinterpret_cast<const uint32_t*>(row)[x];
}

class CDocumentManagerTest : public DocumentsAppTest {};

} // namespace

TEST_F(CDocumentManagerTest, StartUpOpensTheFirstPaintingLitOnItsPaperWithTheOilBrushOnTheCanvasWidget) {
    CDocumentManager& manager = *m_pManager;
    CDocument* document = manager.ActiveDocument();
    ASSERT_NE(document, nullptr);
    CCanvas& canvas = document->Canvas();
    const CProjectInfo& info = document->Info();
    EXPECT_GT(info.m_nWidth, 0);
    EXPECT_EQ(canvas.Width(), info.m_nWidth);
    EXPECT_EQ(canvas.Height(), info.m_nHeight);
    ASSERT_NE(canvas.CanvasWidget(), nullptr);
    EXPECT_EQ(canvas.CanvasWidget()->ResourceID(), 5u);
    EXPECT_EQ(canvas.CanvasWidget()->OpaqueBlit(), 1);
    EXPECT_EQ(canvas.CanvasWidget()->OpaqueThreshold(), 1u) << "the painting takes the pointer";
    ASSERT_NE(canvas.CurrentTool(), nullptr) << "a new painting starts with a brush";
    EXPECT_EQ(canvas.CurrentTool()->Type(), 4900);
    CImage* image = canvas.CanvasImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Width(), canvas.Width());
    // White paper, lit: near white everywhere, and opaque.
    for (const auto& [x, y] : {std::pair{0, 0}, {canvas.Width() / 2, canvas.Height() / 2}}) {
        // The top byte is alpha and must be full. The three colour bytes need just exceed 0xC0, so
        // the lighting may shade the paper a little.
        const uint32_t px = PixelAt(*image, x, y);
        EXPECT_EQ(px >> 24, 0xFFu) << std::hex << px;
        EXPECT_GT((px >> 16) & 0xFF, 0xC0u) << std::hex << px;
        EXPECT_GT((px >> 8) & 0xFF, 0xC0u) << std::hex << px;
        EXPECT_GT(px & 0xFF, 0xC0u) << std::hex << px;
    }
}

TEST_F(CDocumentManagerTest, TheBackbonesUndoTakesBackAStrokeOfThePainting) {
    CDocumentManager& manager = *m_pManager;
    CCanvas& canvas = manager.ActiveDocument()->Canvas();
    auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().ActiveLayer());
    ASSERT_NE(layer, nullptr);
    // A cell that PeekCell does not find reads as 0, the value expected once the stroke is undone.
    const auto colourAt = [layer](int32_t x, int32_t y) {
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        const CPaintCell* cell = nav.PeekCell(x, y);
        return cell ? cell->m_nColour : 0u;
    };
    // A stroke as the tools record one: the area protected, then painted.
    ASSERT_EQ(canvas.StartProtect(0), kErrNone);
    {
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        CLayerNavs navs;
        navs.m_pLayer = layer;
        navs.m_pCellNav = &nav;
        // Right and bottom are excluded by the loops below, so cells 10 to 19 are painted both
        // ways and (15, 15) lies well inside.
        const gCRect area{10, 10, 20, 20};
        ASSERT_EQ(canvas.ProtectArea(&navs, area), kErrNone);
        const CPaintCell paint{0xFF102030, 7, 1, 0};
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                nav.SetRandomCell(x, y, &paint);
    }
    ASSERT_EQ(canvas.EndProtect(), kErrNone);
    ASSERT_EQ(colourAt(15, 15), 0xFF102030u);
    EXPECT_EQ(manager.CanUndo(), 1);
    gCCmdTarget::SetBackboneData(int(0xFF000007), nullptr, 0);
    EXPECT_EQ(colourAt(15, 15), 0u) << "the stroke is taken back";
    EXPECT_EQ(manager.CanRedo(), 1);
    gCCmdTarget::SetBackboneData(int(0xFF000008), nullptr, 0);
    EXPECT_EQ(colourAt(15, 15), 0xFF102030u) << "and made again";
}
