// A filter run merged into a layer is one step of the painting's history:
// undo puts the layer's cells back, redo brings the result again.
#include <gtest/gtest.h>

#include "canvas/CCanvas.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "canvas/FilterImages.h"
#include "canvas/NewPainting.h"
#include "cells/CPaintCellTile.h"
#include "documents/CHFMUndoManager.h"

namespace {

// Runs a filter's two-step exchange with the layer manager on a 20 x 20 painting and checks the
// result through the undo manager. Prepare hands out a working image, the test paints it red, and
// finish merges it into layer 0. Snapshots of the cells taken before and after are then compared
// with the layer after one undo and one redo. SetUp has to size the painting before the history is
// initialised on it, and attaches the history last.
class FilterBridgeUndo : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 20;

    void SetUp() override
    {
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
        ASSERT_EQ(m_Undo.Initialise(kSide, kSide, &m_Canvas), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
    }
    CLayer& Layer0() { return *dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(0)); }
    std::vector<uint64_t> Cells()
    {
        std::vector<uint64_t> cells;
        // A missing tile reads as empty cells, so a layer without the tile and one with a blank
        // tile give equal snapshots.
        CPaintCellMap::CPaintCellTile* tile = Layer0().m_Cells.GetTile(0, 1);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell c = tile ? tile->Cells()[y * CPaintCellMap::kTileSide + x] : kEmptyCell;
                // The second word goes into the high half and the colour into the low half, so a
                // difference in either shows.
                cells.push_back(uint64_t(c.SecondWord()) << 32 | c.m_nColour);
            }
        return cells;
    }

    CCanvas m_Canvas;
    CHFMUndoManager m_Undo;
};

TEST_F(FilterBridgeUndo, UndoRestoresTheLayerAndRedoTheResult)
{
    // These writes go straight into the tile and record no step, which is why one undo later
    // empties the history.
    CPaintCell* cells = Layer0().m_Cells.GetTile(0, 0)->Cells();
    for (int32_t y = 3; y < 9; ++y)
        for (int32_t x = 2; x < 12; ++x)
            cells[y * CPaintCellMap::kTileSide + x] = CPaintCell{0xC0204060u, uint16_t(x), 1, 9};
    const std::vector<uint64_t> before = Cells();

    CLayerManager& layers = m_Canvas.LayerManager();
    CPluginFilterTargetInfo info;
    ASSERT_EQ(layers.ProcessData(CLayerManager::kDataFilterPrepare, &info, sizeof info, 0), kErrNone);
    auto* working = reinterpret_cast<uint32_t*>(LockedPixels(layers.FilterImage()));
    ASSERT_NE(working, nullptr);
    // The index runs straight through 400 words, so the rows are taken to lie end to end without
    // padding.
    for (int32_t i = 0; i < kSide * kSide; ++i)
        working[i] = 0xFF0000FFu; // opaque red as red, green, blue, alpha bytes
    ASSERT_EQ(layers.ProcessData(CLayerManager::kDataFilterFinish, &info, sizeof info, 1), kErrNone);
    const std::vector<uint64_t> after = Cells();
    // Cell (0, 0) lay outside the painted rectangle. Red comes back as 0xFFFF0000 because cells
    // keep alpha, red, green, blue from the high byte down; the zero high half means an empty
    // second word.
    EXPECT_EQ(after.front(), 0xFFFF0000u);
    ASSERT_TRUE(m_Undo.CanUndo());

    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), before);
    EXPECT_FALSE(m_Undo.CanUndo()) << "one step";
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), after);
}

} // namespace
