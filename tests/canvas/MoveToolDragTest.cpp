// The move tool pressed on paint drags the active layer through the
// transform overlay and applies the move with undo at the release; away
// from paint it pans the view.
#include "LayerTransformFixture.h"

using layertest::Cell;
using layertest::CellAt;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

// The bus hands the end of a transform to the layer manager, as the
// program's backbone does.
class CEndForwardingBus : public CXFormBus {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        (void)CXFormBus::ProcessData(id, data, size, set);
        if (set && uint32_t(id) == 0xff001022u && m_pManager)
            return m_pManager->ProcessData(id, data, size, set);
        return kErrNone;
    }
    CLayerManager* m_pManager = nullptr;
};

} // namespace

class MoveToolDragTest : public LayerTransformFixture {
protected:
    void SetUp() override
    {
        LayerTransformFixture::SetUp();
        m_EndBus.m_pManager = &Manager();
        gCCmdTarget::SetBackboneModule(&m_EndBus);
        m_Canvas.SetCurrentTool(&m_Move);
        // The whole canvas in the widget, away from its edges.
        m_Canvas.SetVirtualCanvasPos(100, 60, 0);
        CellAt(PaintLayer(0), 10, 10) = Cell(kRed, 40);
    }
    // The window point over the canvas point.
    gCPoint WindowAt(float x, float y) const
    {
        CTabletPoint p;
        p.x = x;
        p.y = y;
        m_Canvas.UnTranslate(p);
        return gCPoint{int(std::lround(p.x)) + kWidgetLeft, int(std::lround(p.y)) + kWidgetTop};
    }
    // A press at one canvas point, dragged to the other and released there.
    int PressDragRelease(float x0, float y0, float x1, float y1)
    {
        const gCPoint from = WindowAt(x0, y0), to = WindowAt(x1, y1);
        ThenDrag(to.x, to.y, {});
        ThenRelease(to.x, to.y, {});
        return Press(from.x, from.y, {});
    }

    CEndForwardingBus m_EndBus;
    CRecordingTool m_Move{CStrokeTool::kTypeMove, m_aLog};
};

TEST_F(MoveToolDragTest, ADragOnPaintMovesTheLayerWithOneUndoRecord)
{
    ASSERT_FLOAT_EQ(m_Canvas.Scale(), 1.0f);
    EXPECT_EQ(PressDragRelease(10, 10, 15, 13), kErrNone);
    EXPECT_EQ(CellAt(PaintLayer(0), 15, 13).m_nColour, kRed);
    EXPECT_EQ(CellAt(PaintLayer(0), 15, 13).m_nHeight, 40);
    EXPECT_EQ(CellAt(PaintLayer(0), 10, 10).m_nColour, 0u);
    EXPECT_EQ(m_XUndo.m_aLog, (std::vector<std::string>{"start 0", "area", "end"}));
    EXPECT_EQ(Dynamic().m_nDynamicLayer, -2) << "the preview is over";
    EXPECT_EQ(m_aLog, std::vector<std::string>{}) << "the tool itself paints nothing";
    ExpectPressOver();
    // The overlay follows the moved cells with no offset left to apply.
    const CXFormOverlayManager::CXFormParams params = CXFormOverlayManager::Current()->Params();
    EXPECT_EQ(params.m_ptOffset.x, 0.0f);
    EXPECT_EQ(params.m_ptOffset.y, 0.0f);
    EXPECT_EQ(params.m_rcBounds.left, 15.0f);
    EXPECT_EQ(params.m_rcBounds.top, 13.0f);
}

TEST_F(MoveToolDragTest, AClickOnPaintKeepsNoRecord)
{
    const std::vector<uint32_t> before = Colours(PaintLayer(0));
    EXPECT_EQ(PressDragRelease(10, 10, 10, 10), kErrNone);
    EXPECT_EQ(Colours(PaintLayer(0)), before);
    EXPECT_TRUE(m_XUndo.m_aLog.empty());
    EXPECT_EQ(m_EndBus.Count(0xff001022, 0), 1) << "the overlay's transform is cancelled";
}

TEST_F(MoveToolDragTest, ADragAwayFromPaintPansTheView)
{
    const std::vector<uint32_t> before = Colours(PaintLayer(0));
    const gCRect view = m_Canvas.ViewRect();
    EXPECT_EQ(PressDragRelease(40, 30, 50, 30), kErrNone);
    EXPECT_EQ(Colours(PaintLayer(0)), before);
    EXPECT_EQ(m_Canvas.ViewRect().left - view.left, 10);
    EXPECT_EQ(m_Canvas.ViewRect().top, view.top);
    EXPECT_TRUE(m_XUndo.m_aLog.empty());
}

TEST_F(MoveToolDragTest, ALayerThatKeepsItsPlaceIsNotMoved)
{
    const std::vector<uint32_t> before = Colours(PaintLayer(0));
    PaintLayer(0).m_fPreservePosition = 1;
    EXPECT_EQ(PressDragRelease(10, 10, 15, 13), kErrNone);
    EXPECT_EQ(Colours(PaintLayer(0)), before);
    EXPECT_TRUE(m_UIBus.Saw(kLockedNotice));
    EXPECT_TRUE(m_XUndo.m_aLog.empty());
}

// A program behind with its events: the desktop's pointer has already gone
// on from the release. The layer still moves by the press and the release.
TEST_F(MoveToolDragTest, TheMoveEndsAtTheReleaseNotWhereThePointerWentOn)
{
    const gCPoint ahead = WindowAt(40, 30);
    m_pDesktop->PutPointerAhead(ahead.x, ahead.y);
    EXPECT_EQ(PressDragRelease(10, 10, 15, 13), kErrNone);
    m_pDesktop->ClearPointerAhead();
    EXPECT_EQ(CellAt(PaintLayer(0), 15, 13).m_nColour, kRed);
    EXPECT_EQ(CellAt(PaintLayer(0), 40, 30).m_nColour, 0u);
}
