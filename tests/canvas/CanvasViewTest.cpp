// The canvas's view transform.
#include "canvas/NewPainting.h"
#include "canvas/CCanvas.h"
#include "widgets/CWidget.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

struct SRotationCase {
    float turns;
    float stored;
};

class RotationNormalisation : public ::testing::TestWithParam<SRotationCase> {};

TEST_P(RotationNormalisation, StoresTheTurnWithinOneWholeTurn)
{
    CCanvas canvas;
    canvas.SetRotation(GetParam().turns, 0);
    EXPECT_FLOAT_EQ(canvas.Rotation(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Turns, RotationNormalisation,
                         ::testing::Values(SRotationCase{1.25f, 0.25f}, SRotationCase{-0.25f, 0.75f},
                                           SRotationCase{0.0f, 0.0f}, SRotationCase{1.0f, 0.0f},
                                           SRotationCase{-1.0f, 0.0f}, SRotationCase{3.5f, 0.5f},
                                           SRotationCase{-2.75f, 0.25f}));

} // namespace

namespace {

CTabletPoint At(float x, float y)
{
    CTabletPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// A canvas of 100 x 50 on a scaled, moved view.
class CanvasTransformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(NewPainting(m_Canvas, 100, 50), 0);
        m_Canvas.SetScale(2.0f, 0);
        m_Canvas.SetVirtualCanvasPos(10, 20, 0);
    }
    CCanvas m_Canvas;
};

TEST_F(CanvasTransformTest, UnTranslateUndoesTranslateForEveryMirrorAndRotation)
{
    const float turns[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.6f, 0.75f, 0.999f};
    // Two of these points lie well outside the 100 x 50 canvas, so the round trip must hold there
    // too: neither direction may clamp to the canvas.
    const CTabletPoint points[] = {At(0, 0), At(37.5f, 12.25f), At(-20, 300), At(250.75f, -40)};
    // Bit 0 is the first mirror and bit 1 the second, so 0 to 3 runs through the four
    // combinations; 2 gives SetMirrors(0, 1).
    for (int mirrors = 0; mirrors < 4; ++mirrors)
        for (float t : turns)
            for (const CTabletPoint& start : points) {
                m_Canvas.SetMirrors(mirrors & 1, mirrors >> 1);
                m_Canvas.SetRotation(t, 0);
                CTabletPoint p = start;
                p.pressure = 0.3f;
                m_Canvas.Translate(p);
                m_Canvas.UnTranslate(p);
                EXPECT_NEAR(p.x, start.x, 1e-3f) << mirrors << " " << t;
                EXPECT_NEAR(p.y, start.y, 1e-3f) << mirrors << " " << t;
                EXPECT_EQ(p.pressure, 0.3f) << "only x and y change";
            }
}

TEST_F(CanvasTransformTest, AQuarterTurnAndAMirrorPlaceTheCanvasCorner)
{
    // Without a widget the view keeps its size: (10, 20, 110, 70) at scale
    // 2, centre offsets 50 and 25. A quarter turn takes the canvas's top
    // left, 50 and 25 before the centre, to 25 right of it and 50 above it.
    m_Canvas.SetRotation(0.25f, 0);
    CTabletPoint p = At(0, 0);
    m_Canvas.UnTranslate(p);
    // The view's centre is (60, 45), so the corner lands at x = 60 + 25 and y = 45 - 50.
    EXPECT_NEAR(p.x, 85.0f, 1e-3f);
    EXPECT_NEAR(p.y, -5.0f, 1e-3f);
    // The mirror acts along the canvas's own x axis, before the turn: 0 becomes 200 on the scaled
    // width, which is 150 past the centre offset of 50. The quarter turn carries that distance
    // downwards, so y is 45 + 150 = 195 while x stays at 85.
    m_Canvas.SetMirrors(1, 0);
    p = At(0, 0);
    m_Canvas.UnTranslate(p);
    EXPECT_NEAR(p.x, 85.0f, 1e-3f);
    EXPECT_NEAR(p.y, 195.0f, 1e-3f);
    m_Canvas.Translate(p);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

TEST(CanvasScaleTest, TheScaleStaysWithinTheViewsLimits)
{
    CCanvas canvas;
    canvas.SetScale(100.0f, 0);
    EXPECT_EQ(canvas.Scale(), CCanvas::kMaxScale);
    canvas.SetScale(0.0f, 0);
    EXPECT_EQ(canvas.Scale(), CCanvas::kMinScale);
    canvas.SetScale(-3.0f, 0);
    EXPECT_EQ(canvas.Scale(), CCanvas::kMinScale);
    canvas.SetScale(0.5f, 0);
    // NaN fails every ordered comparison, so a plain clamp could let it through or turn it into
    // one of the limits. The 0.5 set just before must survive instead.
    canvas.SetScale(std::nanf(""), 0);
    EXPECT_EQ(canvas.Scale(), 0.5f) << "no scale at all keeps the one there is";
    canvas.SetRotation(0.5f, 0);
    // Infinity cannot be wrapped into one turn, since taking away its whole part gives NaN; the
    // old angle has to stay.
    canvas.SetRotation(std::numeric_limits<float>::infinity(), 0);
    EXPECT_EQ(canvas.Rotation(), 0.5f);
}

// A canvas widget filling a 400 x 300 parent.
class CanvasZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pParent = std::make_unique<CWidget>();
        m_pParent->SetSize(400, 300, 0);
        m_pWidget = new CWidget();
        m_pWidget->SetSize(400, 300, 0);
        ASSERT_EQ(m_pParent->AddChild(m_pWidget, 0), 0);
        ASSERT_EQ(NewPainting(m_Canvas, 200, 100), 0);
        ASSERT_EQ(m_Canvas.SetupCanvasWidget(m_pWidget), 0);
    }
    // The parent's middle (200, 150) expressed in canvas pixels, for comparing what lies there
    // before and after a zoom.
    CTabletPoint CanvasPointAtCentre() const
    {
        CTabletPoint p = At(200, 150);
        m_Canvas.Translate(p);
        return p;
    }
    // Declared before the canvas and therefore destroyed after it, as members go in reverse order;
    // the canvas is torn down while the widgets it was set up with are still there.
    std::unique_ptr<CWidget> m_pParent;
    CWidget* m_pWidget = nullptr;
    CCanvas m_Canvas;
};

TEST_F(CanvasZoomTest, ZoomKeepsThePointUnderTheCentreWhenItIsOnTheCanvas)
{
    m_Canvas.SetVirtualCanvasPos(150, 120, 0);
    const CTabletPoint before = CanvasPointAtCentre();
    // At scale 1 this is the parent's middle less the view's corner: 200 - 150 and 150 - 120.
    EXPECT_EQ(before.x, 50.0f);
    EXPECT_EQ(before.y, 30.0f);
    m_Canvas.SetScale(4.0f, 0);
    // The fixed point is 50 x 4 = 200 from the new left edge and 30 x 4 = 120 from the new top,
    // which gives 200 - 200 = 0 and 150 - 120 = 30.
    EXPECT_EQ(m_Canvas.ViewRect().left, 0);
    EXPECT_EQ(m_Canvas.ViewRect().top, 30);
    EXPECT_EQ(m_Canvas.ViewRect().right - m_Canvas.ViewRect().left, 800);
    EXPECT_EQ(m_Canvas.ViewRect().bottom - m_Canvas.ViewRect().top, 400);
    const CTabletPoint after = CanvasPointAtCentre();
    EXPECT_NEAR(after.x, 50.0f, 1e-3f);
    EXPECT_NEAR(after.y, 30.0f, 1e-3f);
}

TEST_F(CanvasZoomTest, ZoomKeepsTheViewCentreWhenTheCentreIsOffTheCanvas)
{
    m_Canvas.SetVirtualCanvasPos(0, 0, 0); // (200, 150) lies below the canvas
    m_Canvas.SetScale(1.5f, 0);
    // The view's centre (100, 50) stays: 300 x 150 around it; then kept in
    // the parent, the canvas reaches down to the parent's middle.
    EXPECT_EQ(m_Canvas.ViewRect().left, -50);
    EXPECT_EQ(m_Canvas.ViewRect().right, 250);
    // Centred on y = 50, a height of 150 would run from -25 to 125. The view is then moved down by
    // 25 so that its lower edge meets the parent's middle at 150.
    EXPECT_EQ(m_Canvas.ViewRect().top, 0);
    EXPECT_EQ(m_Canvas.ViewRect().bottom, 150);
}

TEST_F(CanvasZoomTest, ASmallCanvasCannotLeaveTheView)
{
    m_Canvas.SetScale(0.5f, 0); // 100 x 50
    m_Canvas.SetVirtualCanvasPos(390, -40, 0);
    m_Canvas.ConstrainCanvasToBackdrop(0);
    EXPECT_EQ(m_Canvas.ViewRect().left, 300) << "its right edge touches the view's";
    EXPECT_EQ(m_Canvas.ViewRect().top, 0);
    m_Canvas.SetRotation(0.25f, 0); // its turned bounds are 50 x 100
    m_Canvas.SetVirtualCanvasPos(390, 400, 0);
    m_Canvas.ConstrainCanvasToBackdrop(0);
    // The view rectangle stays unturned at 100 x 50, but the limits apply to the turned bounds of
    // 50 x 100. Pushed into the corner (400, 300), those bounds have their centre at (375, 250),
    // so the rectangle starts at 375 - 50 and 250 - 25.
    EXPECT_EQ(m_Canvas.ViewRect().left, 325);
    EXPECT_EQ(m_Canvas.ViewRect().top, 225);
}

TEST_F(CanvasZoomTest, TurningALargeCanvasByGestureTurnsItAboutTheParentsCentre)
{
    ASSERT_EQ(NewPainting(m_Canvas, 400, 300), 0);
    m_Canvas.SetVirtualCanvasPos(100, 0, 0); // its centre 100 right of the parent's
    // Only the dragging flag differs between the two turns in this test, and it decides which
    // centre the canvas turns about. Here the canvas's centre goes from (300, 150) to (200, 250).
    m_Canvas.SetViewDragging(1);
    m_Canvas.SetRotation(0.25f, 0);
    EXPECT_EQ(m_Canvas.ViewRect().left, 0) << "a quarter turn takes the centre 100 below the parent's";
    EXPECT_EQ(m_Canvas.ViewRect().top, 100);
    EXPECT_EQ(m_Canvas.ViewRect().right, 400);
    EXPECT_EQ(m_Canvas.ViewRect().bottom, 400);
    m_Canvas.SetViewDragging(0);
    m_Canvas.SetRotation(0.5f, 0);
    EXPECT_EQ(m_Canvas.ViewRect().top, 100) << "outside a gesture the canvas turns about its own centre";
}

TEST_F(CanvasZoomTest, TurningACanvasThatFitsWithAMarginKeepsItInPlace)
{
    m_Canvas.SetVirtualCanvasPos(150, 0, 0); // 200 x 100 in 400 x 300
    m_Canvas.SetViewDragging(1);
    // Turned about the parent's centre as in the test above, the canvas's centre would go from
    // (250, 50) to (300, 200) and its corner to (200, 150). The free margin prevents that, even
    // during a gesture.
    m_Canvas.SetRotation(0.25f, 0);
    EXPECT_EQ(m_Canvas.ViewRect().left, 150);
    EXPECT_EQ(m_Canvas.ViewRect().top, 0);
}

TEST_F(CanvasZoomTest, ALaterSetupFitsTheWholeCanvasCentred)
{
    // Turned and mirrored first, so that the checks below can tell a reset from a view that was
    // never changed.
    m_Canvas.SetRotation(0.3f, 0);
    m_Canvas.SetMirrors(1, 1);
    ASSERT_EQ(m_Canvas.SetupCanvasWidget(nullptr), 0);
    // The 400 x 300 widget has room for twice the 200 x 100 canvas, but the fit stops at 1.
    EXPECT_EQ(m_Canvas.Scale(), 1.0f) << "never larger than the pixels";
    EXPECT_EQ(m_Canvas.Rotation(), 0.0f);
    EXPECT_EQ(m_Canvas.MirrorH() | m_Canvas.MirrorV(), 0);
    EXPECT_EQ(m_Canvas.ViewRect().left, 100);
    EXPECT_EQ(m_Canvas.ViewRect().top, 100);
    // The scale follows the widget's own size, 100 / 200 = 0.5, while the centring uses the
    // parent: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
    m_pWidget->SetSize(100, 100, 0);
    ASSERT_EQ(m_Canvas.SetupCanvasWidget(nullptr), 0);
    EXPECT_EQ(m_Canvas.Scale(), 0.5f);
    EXPECT_EQ(m_Canvas.ViewRect().left, 150);
    EXPECT_EQ(m_Canvas.ViewRect().top, 125);
}

} // namespace
