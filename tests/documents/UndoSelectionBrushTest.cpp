// A selection brush stroke on a real painting is one selection undo step:
// undo brings back the mask and the has-selection flag, redo the stroke.
#include "PaintingAppTest.h"
#include "documents/CHFMUndoManager.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionTool.h"
#include <vector>

namespace {

// The default comparison covers the mask words and the flag, so a step that restores just one of
// them fails.
struct SSelectionState {
    std::vector<uint16_t> aMask;
    int32_t fHas = 0;
    bool operator==(const SSelectionState&) const = default;
};

class UndoSelectionBrushTest : public PaintingAppTest {
protected:
    SSelectionState State()
    {
        CImNav16 nav(Canvas().MaskImage());
        SSelectionState state{{}, Canvas().m_fHasSelectionMask};
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            state.aMask.insert(state.aMask.end(), nav.Row(y), nav.Row(y) + nav.m_nWidth);
        return state;
    }
    // Runs one phase of a stroke, passed as a member pointer. The old segment end becomes the new
    // start, so the dabs join up: 20, 20 to 26, 22 to 32, 24.
    void Dab(int (CSelectionTool::*segment)(CLayerNavs*, gCRect&), float x, float y, CLayerNavs& navs, int expected)
    {
        m_Tool.m_ptSegStart = m_Tool.m_ptSegEnd;
        m_Tool.m_ptSegEnd.x = x;
        m_Tool.m_ptSegEnd.y = y;
        gCRect rect;
        // A failed assertion leaves this helper but not the calling test.
        ASSERT_EQ((m_Tool.*segment)(&navs, rect), expected);
    }
    CSelectionTool m_Tool;
};

TEST_F(UndoSelectionBrushTest, AStrokeIsUndoneAndRedoneExactly)
{
    CToolBase::CreateGaussLut();
    // A selection to start from, which replace mode first clears.
    CImNav16 mask(Canvas().MaskImage());
    // The high byte is the selection, the low byte varies with x: cell 60 gets 0xC03C. A change to
    // either byte shows in the comparison.
    for (int32_t x = 60; x < 100; ++x)
        mask.Row(50)[x] = uint16_t(0xC000 | (x & 0xFF));
    Canvas().m_fHasSelectionMask = 1;
    const SSelectionState before = State();

    m_Tool.m_nShape = CSelectionTool::kBrush;
    m_Tool.m_rSize = 0.2f;
    m_Tool.m_pCanvas = &Canvas();
    SPaintLayerNavs navs(dynamic_cast<CLayer*>(Canvas().LayerManager().ActiveLayer()));
    // One StartProtect and EndProtect pair encloses the three dabs, which is what makes them a
    // single undo step.
    ASSERT_EQ(Canvas().StartProtect(CSelectionTool::kUndoSelection), kErrNone);
    Dab(&CSelectionTool::StrokeStart, 20, 20, navs.navs, kErrNone);
    Dab(&CSelectionTool::StrokeMain, 26, 22, navs.navs, kErrHandled);
    Dab(&CSelectionTool::StrokeEnd, 32, 24, navs.navs, kErrHandled);
    ASSERT_EQ(Canvas().EndProtect(), kErrNone);
    const SSelectionState after = State();
    ASSERT_NE(after.aMask, before.aMask);
    // The record must carry the selection kind, not that of a paint stroke.
    EXPECT_EQ(Document().Undo().LastRecordKind(), CSelectionTool::kUndoSelection);

    ASSERT_EQ(Document().Undo().DoUndoRedo(1), kErrNone);
    EXPECT_TRUE(State() == before);
    ASSERT_EQ(Document().Undo().DoUndoRedo(0), kErrNone);
    EXPECT_TRUE(State() == after);
}

} // namespace
