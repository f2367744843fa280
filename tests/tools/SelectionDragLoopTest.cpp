// A press with the selection tool on the canvas: the drag that draws a box
// or an outline, or moves the selection, driven through the headless desktop.
#include "../canvas/CanvasPressFixture.h"
#include "app/CCursorHost.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionTool.h"
#include "tools/CSelectionUtils.h"
#include <algorithm>

namespace {

// The canvas is seen at zoom 1 with its top-left at the widget's, so a
// window point is the canvas point plus the widget's place.
class SelectionDragLoopTest : public CanvasPressFixture {
protected:
    void SetUp() override
    {
        CanvasPressFixture::SetUp();
        m_Canvas.SetCurrentTool(&m_Tool);
        CSelectionUtils::m_ptPanSelection = gCPoint{0, 0};
    }
    static double X(double x) { return x + kWidgetLeft; }
    static double Y(double y) { return y + kWidgetTop; }
    // A press at canvas a dragged through the points and released at the last.
    int DragSelect(gCRPoint a, const std::vector<gCRPoint>& through)
    {
        for (const gCRPoint& p : through)
            ThenDrag(X(p.x), Y(p.y), Pen(1));
        const gCRPoint end = through.empty() ? a : through.back();
        ThenRelease(X(end.x), Y(end.y), Pen(1));
        return Press(X(a.x), Y(a.y), Pen(1));
    }
    int Masking(int32_t x, int32_t y)
    {
        CImNav16 nav(m_Canvas.MaskImage());
        return nav.Row(y)[x] >> 8;
    }
    // A rectangle selected in replace mode without modifiers, from no selection
    // (a press inside one would move it).
    void SelectBox(gCRPoint a, gCRPoint b)
    {
        m_Canvas.m_fHasSelectionMask = 0;
        m_pDesktop->Input().SetModifiers(0);
        ASSERT_EQ(DragSelect(a, {b}), 0);
        ASSERT_EQ(m_Canvas.m_fHasSelectionMask, 1);
    }

    // The outline on the screen, which the cursor host keeps.
    static const gCArray<gCRPoint>& Outline() { return CCursorHost::Get().LineProxy(); }

    CSelectionTool m_Tool;
};

TEST_F(SelectionDragLoopTest, ADragSelectsTheBoxAndRestoresTheMode)
{
    ASSERT_EQ(DragSelect({10, 10}, {{15, 14}, {20, 20}}), 0);
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 1);
    EXPECT_EQ(Masking(15, 15), 0);
    EXPECT_EQ(Masking(25, 15), 255);
    EXPECT_EQ(Masking(15, 25), 255);
    EXPECT_EQ(Outline().GetSize(), 0);
    EXPECT_EQ(m_Tool.m_nAdditionMode, CSelectionTool::kReplace);
    EXPECT_EQ(m_UI.m_aIds.front(), 0xff000010u) << "the stroke starts";
    EXPECT_NE(std::find(m_Backbone.m_aIds.begin(), m_Backbone.m_aIds.end(), 0xff000011u), m_Backbone.m_aIds.end())
        << "and ends";
    ExpectPressOver();
}

TEST_F(SelectionDragLoopTest, AShortDragInReplaceModeDeselects)
{
    for (int32_t shape : {CSelectionTool::kRectangle, CSelectionTool::kEllipse, CSelectionTool::kFreehand}) {
        m_Tool.m_nShape = CSelectionTool::kRectangle;
        SelectBox({10, 10}, {20, 20});
        m_Tool.m_nShape = shape;
        ASSERT_EQ(DragSelect({30, 30}, {{32, 31}}), 0);
        EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 0) << shape;
        EXPECT_EQ(Outline().GetSize(), 0) << shape;
    }
}

// With a selection in force Shift adds, Alt subtracts and both intersect.
TEST_F(SelectionDragLoopTest, ModifiersAtThePressChooseTheMode)
{
    struct SCase {
        uint32_t modifiers;
        int inFirstOnly, inBoth, inSecondOnly;
    };
    const SCase cases[] = {
        {platform::kInputShift, 0, 0, 0},
        {platform::kInputAlt, 0, 255, 255},
        {platform::kInputShift | platform::kInputAlt, 255, 0, 255},
    };
    for (const SCase& c : cases) {
        SelectBox({10, 10}, {30, 30});
        m_pDesktop->Input().SetModifiers(c.modifiers);
        ASSERT_EQ(DragSelect({20, 20}, {{40, 40}}), 0);
        EXPECT_EQ(Masking(15, 15), c.inFirstOnly) << c.modifiers;
        EXPECT_EQ(Masking(25, 25), c.inBoth) << c.modifiers;
        EXPECT_EQ(Masking(35, 35), c.inSecondOnly) << c.modifiers;
        EXPECT_EQ(Masking(5, 40), 255) << c.modifiers;
        EXPECT_EQ(m_Tool.m_nAdditionMode, CSelectionTool::kReplace) << "the tool's own mode comes back";
    }
}

TEST_F(SelectionDragLoopTest, WithoutASelectionShiftSquaresAndAltCentres)
{
    m_pDesktop->Input().SetModifiers(platform::kInputShift);
    ASSERT_EQ(DragSelect({10, 10}, {{30, 18}}), 0);
    EXPECT_EQ(Masking(17, 17), 0) << "the square's side is the shorter one";
    EXPECT_EQ(Masking(24, 12), 255);

    m_Canvas.m_fHasSelectionMask = 0;
    m_pDesktop->Input().SetModifiers(platform::kInputAlt);
    ASSERT_EQ(DragSelect({30, 20}, {{36, 26}}), 0);
    EXPECT_EQ(Masking(25, 15), 0) << "the box is centred on the press";
    EXPECT_EQ(Masking(35, 25), 0);
    EXPECT_EQ(Masking(20, 20), 255);
}

TEST_F(SelectionDragLoopTest, PressingInsideDragsTheSelection)
{
    SelectBox({10, 10}, {20, 20});
    ASSERT_EQ(DragSelect({15, 15}, {{20, 15}, {25, 15}}), 0);
    EXPECT_EQ(Masking(22, 15), 0) << "moved by the drag";
    EXPECT_EQ(Masking(12, 15), 255);
    EXPECT_EQ(CSelectionUtils::m_ptPanSelection.x, 0);
}

TEST_F(SelectionDragLoopTest, EscapeKeepsTheSelectionWhereItWas)
{
    SelectBox({10, 10}, {20, 20});
    ThenDrag(X(25), Y(15), Pen(1));
    Then([this] { m_pDesktop->Input().SetKey(9, 27, true); });
    ThenRelease(X(25), Y(15), Pen(1));
    ASSERT_EQ(Press(X(15), Y(15), Pen(1)), 0);
    EXPECT_EQ(Masking(12, 15), 0);
    EXPECT_EQ(Masking(22, 15), 255);
    EXPECT_EQ(CSelectionUtils::m_ptPanSelection.x, 0);
}

TEST_F(SelectionDragLoopTest, APolygonClosesExactlyOnItsFirstCorner)
{
    m_Tool.m_nShape = CSelectionTool::kPolygon;
    ASSERT_EQ(DragSelect({10, 10}, {}), 0);
    ASSERT_EQ(Outline().GetSize(), 1) << "the first click keeps its corner";
    ASSERT_EQ(DragSelect({45, 10}, {{40, 10}}), 0);
    ASSERT_EQ(DragSelect({40, 45}, {{40, 40}}), 0);
    ASSERT_EQ(Outline().GetSize(), 4) << "three corners and the floating end";
    // Released 2 px from the first corner: the outline ends on it exactly.
    ASSERT_EQ(DragSelect({18, 12}, {{12, 11}}), 0);
    EXPECT_EQ(Outline().GetSize(), 0);
    EXPECT_EQ(Masking(35, 20), 0) << "inside the triangle";
    EXPECT_EQ(Masking(15, 35), 255) << "outside";
}

TEST_F(SelectionDragLoopTest, HoveringMovesThePolygonsRubberBandAndTheRightButtonDropsIt)
{
    m_Tool.m_nShape = CSelectionTool::kPolygon;
    ASSERT_EQ(DragSelect({10, 10}, {}), 0);
    platform::MotionEvent e;
    e.x = X(30), e.y = Y(25);
    m_pWindow->InjectMotion(e, Pen(0));
    EXPECT_EQ(m_Tool.HandleCanvasMoveLoop(&m_Canvas), kErrHandled);
    ASSERT_EQ(Outline().GetSize(), 2);
    EXPECT_FLOAT_EQ(Outline()[1].x, 30);
    EXPECT_FLOAT_EQ(Outline()[1].y, 25);
    m_pDesktop->Input().SetButton(platform::kInputSecondary, true);
    EXPECT_EQ(m_Tool.HandleCanvasMoveLoop(&m_Canvas), kErrNone);
    EXPECT_EQ(Outline().GetSize(), 0);
}

TEST_F(SelectionDragLoopTest, TheBrushRunsAsAStroke)
{
    m_Tool.m_nShape = CSelectionTool::kBrush;
    EXPECT_EQ(m_Tool.HandleCanvasDragLoop(&m_Canvas), kErrNotImplemented);
}

} // namespace
