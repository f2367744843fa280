// Dragging a stencil with the mouse: what the keys and the tool make of a
// drag, and the moves, turns and scales that pointer paths give.
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilDrag.h"
#include "stencils/CStencilView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = CStencilDrag;

D::SInput Keys(bool space, bool turn, bool ctrl, bool shift, int32_t tool = 4900, bool placing = false)
{
    D::SInput input;
    input.space = space, input.turnKey = turn, input.ctrl = ctrl, input.shift = shift;
    input.tool = tool, input.placing = placing;
    return input;
}

// A 400 x 300 canvas shown at the zoom and turn, its view rectangle at the window's origin.
CStencilView View(float zoom, float turns)
{
    CStencilView view(400, 300);
    view.Set(zoom, turns, gCRect{0, 0, int32_t(400 * zoom), int32_t(300 * zoom)}, gCPoint{0, 0});
    return view;
}

// Turns as the stencil keeps them, in [0, 1).
float Wrapped(float turns)
{
    return turns - std::floor(turns);
}

} // namespace

TEST(StencilDrag, KeysAndToolsChooseWhatADragDoes)
{
    struct SCase {
        D::SInput input;
        D::EAction left, right;
    };
    const SCase cases[] = {
        {Keys(false, false, false, false), D::kNone, D::kMove},
        {Keys(true, false, false, false), D::kMove, D::kMove},
        {Keys(false, false, false, false, D::kMoveTool), D::kMove, D::kMove},
        {Keys(false, false, false, false, 4900, true), D::kMove, D::kMove},
        {Keys(false, true, false, false), D::kRotate, D::kRotate},
        {Keys(false, false, false, false, D::kRotateTool), D::kRotate, D::kMove},
        {Keys(false, false, true, false), D::kScale, D::kScale},
        {Keys(false, false, true, true), D::kAspect, D::kScale},
        {Keys(false, false, false, false, D::kZoomTool), D::kScale, D::kMove},
        {Keys(true, true, true, false), D::kMove, D::kRotate},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(D::LeftAction(c.input), c.left) << &c - cases;
        EXPECT_EQ(D::RightAction(c.input), c.right) << &c - cases;
    }
}

TEST(StencilDrag, AMoveFollowsThePointerThroughTheViewAndShiftKeepsTheLongerAxis)
{
    struct SCase {
        float zoom, turns;
        gCRPoint to;
        bool shift;
        gCRPoint moved;
    };
    const SCase cases[] = {
        {1.0f, 0.0f, {130, 95}, false, {30, -5}},
        {2.0f, 0.0f, {160, 80}, false, {30, -10}},
        {1.0f, 0.25f, {100, 130}, false, {30, 0}}, // a quarter-turned view: down on screen is along x
        {1.0f, 0.0f, {130, 110}, true, {30, 0}},
        {1.0f, 0.0f, {110, 60}, true, {0, -40}},
    };
    for (const SCase& c : cases) {
        CFrisketWidget stencil;
        ASSERT_EQ(stencil.SetType(CFrisketWidget::kKindRuler), 0);
        const CStencilView view = View(c.zoom, c.turns);
        const D drag(stencil, view, {100, 100});
        const gCRPoint p = drag.MovedPosition(view, c.to, c.shift);
        EXPECT_NEAR(p.x, c.moved.x, 1e-3) << &c - cases;
        EXPECT_NEAR(p.y, c.moved.y, 1e-3) << &c - cases;
        EXPECT_TRUE(drag.Step(stencil, view, D::kMove, c.to, c.shift));
        EXPECT_NEAR(stencil.Position().x, c.moved.x, 1e-3);
    }
}

TEST(StencilDrag, TurningGoesAboutThePinAndShiftSnapsToFifteenDegrees)
{
    CFrisketWidget stencil;
    ASSERT_EQ(stencil.SetType(CFrisketWidget::kKindRuler), 0);
    const CStencilView view = View(1.0f, 0.0f);
    // The pin is the canvas centre (200, 150): from its right to below it is a quarter turn.
    const D drag(stencil, view, {300, 150});
    EXPECT_NEAR(Wrapped(drag.TurnedRotation({200, 250}, false)), 0.25f, 1e-5);
    const float snapped = drag.TurnedRotation({300, 170}, true);
    EXPECT_NEAR(snapped * 24, std::round(snapped * 24), 1e-4);
    EXPECT_NEAR(Wrapped(snapped), 1.0f / 24, 1e-5);
    EXPECT_TRUE(drag.Step(stencil, view, D::kRotate, {200, 250}, false));
    EXPECT_NEAR(stencil.Rotation(), 0.25f, 1e-5);
}

TEST(StencilDrag, ScaleAndAspectGrowWithTheSidewaysWayFromTheStart)
{
    CFrisketWidget stencil;
    ASSERT_EQ(stencil.SetType(CFrisketWidget::kKindRuler), 0);
    const CStencilView view = View(1.0f, 0.0f);
    const D drag(stencil, view, {100, 100});
    EXPECT_TRUE(drag.Step(stencil, view, D::kScale, {300, 40}, false));
    EXPECT_NEAR(stencil.Scale(), 1.2f, 1e-5);
    // Each step counts from the press, not from the last step.
    EXPECT_TRUE(drag.Step(stencil, view, D::kScale, {200, 100}, false));
    EXPECT_NEAR(stencil.Scale(), 1.1f, 1e-5);
    EXPECT_TRUE(drag.Step(stencil, view, D::kAspect, {200, 100}, true));
    EXPECT_NEAR(stencil.Aspect(), 1.5f, 1e-5);
    EXPECT_FALSE(drag.Step(stencil, view, D::kNone, {400, 100}, false));
}

TEST(StencilDrag, ARulersEndGripsLieAtItsEndsAndDraggingOneKeepsTheOtherEnd)
{
    CFrisketWidget ruler;
    ASSERT_EQ(ruler.SetType(CFrisketWidget::kKindRuler), 0);
    const CStencilView view = View(1.0f, 0.0f);
    // 350 pixels long about the canvas centre (200, 150): ends at 25 and 375.
    struct SCase {
        gCRPoint at;
        int32_t grip;
    };
    for (const SCase c : {SCase{{370, 150}, 1}, SCase{{30, 160}, 0}, SCase{{200, 150}, -1}, SCase{{370, 175}, -1},
                          SCase{{380, 150}, -1}})
        EXPECT_EQ(D::GripAt(ruler, view, c.at), c.grip) << c.at.x << " " << c.at.y;
    CFrisketWidget image;
    EXPECT_EQ(D::GripAt(image, view, {370, 150}), -1);

    // The turn key held: the right end comes in 70 pixels, the left one stays at 25.
    D drag(ruler, view, {370, 150});
    drag.HoldGrip(ruler, view, 1);
    EXPECT_TRUE(drag.GripStep(ruler, view, {300, 150}, true, false, false));
    EXPECT_NEAR(ruler.RulerLength(), 280, 1e-3);
    EXPECT_NEAR(ruler.Position().x, -35, 1e-3);
    EXPECT_NEAR(ruler.Pin().x, 35, 1e-3);
    EXPECT_NEAR(ruler.Rotation(), 0, 1e-6);

    // Ctrl held: it only turns about its pin, a quarter turn down.
    CFrisketWidget turned;
    ASSERT_EQ(turned.SetType(CFrisketWidget::kKindRuler), 0);
    D turn(turned, view, {370, 150});
    turn.HoldGrip(turned, view, 1);
    EXPECT_TRUE(turn.GripStep(turned, view, {200, 320}, false, true, false));
    EXPECT_NEAR(Wrapped(turned.Rotation()), 0.25f, 1e-5);
    EXPECT_EQ(turned.RulerLength(), CFrisketWidget::kDefaultRulerLength);
    EXPECT_FALSE(turn.GripStep(turned, view, {200, 320}, true, true, false));
}
