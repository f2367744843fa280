/*
 * Resizes and turns a painting through backbone ids and checks where its cells land and whether
 * undo and redo restore them. The fixture places coloured marks and keeps a copy of the cells;
 * tests then change the painting and compare positions, sizes or whole cell lists. Mark positions
 * and the undo checks are written for a starting size of 120 by 90.
 */
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "framework/SDocResize.h"
#include "PaintingAppTest.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using paintingbytes::CellsOf;
using paintingbytes::SameCells;

// The resize takes an SDocResize, the quarter turn a 32-bit direction, and the half turn, undo and
// redo no data.
enum : int {
    kIdUndo = int(0xFF000007),
    kIdRedo = int(0xFF000008),
    kIdResize = int(0xFF001083),
    kIdRotate90 = int(0xFF0011A1),
    kIdRotate180 = int(0xFF0011A2),
};

struct SMark {
    int32_t x, y;
    uint32_t colour;
};

// Cells near the corners and inside, each its own colour, so that a wrong
// placement or turn shows.
const SMark kMarks[] = {{5, 5, 0xFF102030}, {119, 0, 0xFF405060}, {0, 89, 0xFF708090}, {60, 40, 0xFFA0B0C0}};

class DocumentResizeTest : public PaintingAppTest {
protected:
    void SetUp() override
    {
        PaintingAppTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is tested here
        // before the canvas is used.
        if (HasFatalFailure())
            return;
        auto* layer = dynamic_cast<CLayer*>(Canvas().LayerManager().Layer(0));
        ASSERT_NE(layer, nullptr);
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        for (const SMark& mark : kMarks) {
            const CPaintCell cell{mark.colour, 3, 0, 0};
            nav.SetRandomCell(mark.x, mark.y, &cell);
        }
        // Copied after the marks are in place, since this is the state an undo has to give back.
        m_aBefore = Cells();
    }

    std::vector<CPaintCell> Cells() { return CellsOf(Canvas().LayerManager().Layer(0)); }
    // Cells lie row by row, and the current canvas width is used, so this also works after a
    // resize: at width 150, (70, 35) is index 5320. The position is not checked.
    uint32_t ColourAt(int32_t x, int32_t y) { return Cells()[size_t(y * Canvas().Width() + x)].m_nColour; }

    // The canvas and the description agree on the size.
    void ExpectSize(int32_t width, int32_t height)
    {
        EXPECT_EQ(Canvas().Width(), width);
        EXPECT_EQ(Canvas().Height(), height);
        EXPECT_EQ(Document().Info().m_nWidth, width);
        EXPECT_EQ(Document().Info().m_nHeight, height);
        EXPECT_EQ(Canvas().LayerManager().Layer(0)->Width(), width);
    }

    // Undo gives back the painting as it was before the change, redo the
    // painting as the change left it, cell for cell.
    void ExpectUndoRedo(int32_t width, int32_t height)
    {
        // Must run straight after the change, while that is the newest undo step. It ends on the
        // redo, so the painting is left changed.
        const std::vector<CPaintCell> changed = Cells();
        ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdUndo, nullptr, 0), kErrNone);
        ExpectSize(120, 90);
        EXPECT_TRUE(SameCells(Cells(), m_aBefore));
        ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdRedo, nullptr, 0), kErrNone);
        ExpectSize(width, height);
        EXPECT_TRUE(SameCells(Cells(), changed));
    }

    std::vector<CPaintCell> m_aBefore;
};

// The offset is added to each position: (5, 5) goes to (15, 0) and (60, 40) to (70, 35). The marks
// at (119, 0) and (0, 89) land at rows -5 and 84, outside the new height of 70, so undo has to
// bring back cells that were cut off.
TEST_F(DocumentResizeTest, APlacedResizeMovesTheCellsAndUndoesAndRedoes)
{
    SDocResize resize;
    resize.m_nWidth = 150;
    resize.m_nHeight = 70;
    resize.m_nOffsetX = 10;
    resize.m_nOffsetY = -5;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdResize, &resize, sizeof resize), kErrNone);
    ExpectSize(150, 70);
    EXPECT_EQ(ColourAt(15, 0), 0xFF102030u);
    EXPECT_EQ(ColourAt(70, 35), 0xFFA0B0C0u);
    ExpectUndoRedo(150, 70);
}

TEST_F(DocumentResizeTest, AStrokeInTheAddedPartIsUndoneAfterAResize)
{
    // The undo buffers grow with the painting: a stroke beyond the old size
    // keeps its cells for undo.
    SDocResize resize;
    resize.m_nWidth = 300;
    resize.m_nHeight = 200;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdResize, &resize, sizeof resize), kErrNone);
    const std::vector<CPaintCell> resized = Cells();
    auto* layer = dynamic_cast<CLayer*>(Canvas().LayerManager().Layer(0));
    ASSERT_NE(layer, nullptr);
    SPaintLayerNavs navs(layer);
    ASSERT_EQ(Canvas().StartProtect(0), kErrNone);
    // This area lies wholly outside the old 120 by 90 and reaches the new right and bottom edges.
    ASSERT_EQ(Canvas().ProtectArea(&navs.navs, gCRect{250, 150, 300, 200}), kErrNone);
    const CPaintCell cell{0xFF00FF00, 3, 0, 0};
    navs.nav.SetRandomCell(280, 190, &cell);
    ASSERT_EQ(Canvas().EndProtect(), kErrNone);
    ASSERT_EQ(ColourAt(280, 190), 0xFF00FF00u);

    // One undo takes back the stroke alone; the resize is an earlier step, so the size stays 300
    // by 200.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdUndo, nullptr, 0), kErrNone);
    ExpectSize(300, 200);
    EXPECT_TRUE(SameCells(Cells(), resized));
}

TEST_F(DocumentResizeTest, ARefusedSizeIsReportedAndLeavesThePaintingAsItWas)
{
    // Zero and negative sides, and a height whose product with 120 does not fit in 32 bits. Any
    // error code will do, but size and cells must be unchanged.
    const int32_t sizes[][2] = {{0, 90}, {120, 0}, {-5, 50}, {120, int32_t(0x7FFFFFFF)}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        SDocResize resize;
        resize.m_nWidth = size[0];
        resize.m_nHeight = size[1];
        EXPECT_NE(gCCmdTarget::SetBackboneData(kIdResize, &resize, sizeof resize), kErrNone);
        ExpectSize(120, 90);
        EXPECT_TRUE(SameCells(Cells(), m_aBefore));
    }
}

TEST_F(DocumentResizeTest, AScaledResizeUndoesAndRedoesCellForCell)
{
    SDocResize resize;
    resize.m_nWidth = 60;
    resize.m_nHeight = 200;
    // Asks for the content to be scaled to the new size instead of placed. Halving the width loses
    // cells, so undo cannot get them by scaling back.
    resize.m_fScale = 1;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdResize, &resize, sizeof resize), kErrNone);
    ExpectSize(60, 200);
    ExpectUndoRedo(60, 200);
}

TEST_F(DocumentResizeTest, AQuarterTurnSwapsTheSidesAndUndoTurnsBack)
{
    // The value 0 turns clockwise: (x, y) goes to (H - 1 - y, x); 1 turns
    // the other way: (x, y) goes to (y, W - 1 - x).
    for (const int32_t anticlockwise : {0, 1}) {
        SCOPED_TRACE(anticlockwise);
        ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdRotate90, &anticlockwise, sizeof anticlockwise), kErrNone);
        ExpectSize(90, 120);
        for (const SMark& mark : kMarks) {
            // The old last column and row are 119 and 89. The mark at (5, 5) goes to (84, 5)
            // clockwise and to (5, 114) the other way.
            const int32_t x = anticlockwise ? mark.y : 89 - mark.y;
            const int32_t y = anticlockwise ? 119 - mark.x : mark.x;
            EXPECT_EQ(ColourAt(x, y), mark.colour) << mark.x << "," << mark.y;
        }
        ExpectUndoRedo(90, 120);
        // The check above ends with the turn redone, so one more undo is needed before the other
        // direction starts from 120 by 90.
        ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdUndo, nullptr, 0), kErrNone);
        ExpectSize(120, 90);
    }
}

TEST_F(DocumentResizeTest, AHalfTurnKeepsTheSizeAndUndoTurnsBack)
{
    ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdRotate180, nullptr, 0), kErrNone);
    ExpectSize(120, 90);
    for (const SMark& mark : kMarks)
        EXPECT_EQ(ColourAt(119 - mark.x, 89 - mark.y), mark.colour);
    // The size is the same before and after a half turn, so here it is the cell comparison that
    // tells undo from redo.
    ExpectUndoRedo(120, 90);
}

} // namespace
