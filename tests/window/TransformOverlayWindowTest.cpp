// The transform overlay's handles as a user reaches them: on a painting of
// a blue square layer, Layer ▸ Transform Layer… puts the outline and its
// handles round the square. Dragging the bottom-right corner away from the
// middle scales the square about its middle; dragging from just above the
// outline round to its right, Shift held, turns it a quarter turn; Return
// applies, and the painting shows the square larger and turned. Escape
// after a drag gives the square back as it was.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "window/ShotKeeping.h"
#include "window/StickerColours.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The Layer menu is two right of File; counted up from its end: Filters,
// Edit Paper Settings…, Transform Layer….
constexpr int kLayerMenu = 2, kTransformFromEnd = 3;
// How far the corner is dragged out from the middle, and how far above the
// outline the turn starts (within the overlay's reach for turning, clear
// of the top side's handle).
constexpr double kGrow = 1.25;
constexpr int kAboveOutline = 16;

bool Near(int a, int b, int slack) { return std::abs(a - b) <= slack; }

struct SMiddle {
    int x, y;
};
SMiddle MiddleOf(const ScreenBox& b) { return {b.x + b.width / 2, b.y + b.height / 2}; }

class TransformOverlayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = m_Files / "layers.ptg";
        std::string output;
        ASSERT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-layers-painting", path}, &output,
                             WindowSession::kStartLimit),
                  0)
            << output;
        ASSERT_TRUE(m_Session.Start({path}, "layers"));
        m_Painting = m_Session.Painting();
        m_Session.MoveTo(m_Painting.x - 60, m_Painting.CentreY());
        m_Square = Find(m_Session.ShootWhenStill(m_Painting), m_Painting, IsBlue);
        ASSERT_GT(m_Square.width, 40) << "the blue square is not on the screen";
    }

    // Layer ▸ Transform Layer…: the pane that comes with the overlay.
    std::optional<WindowInfo> StartTransform()
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.OpenMenu(kLayerMenu);
        m_Session.MenuKey("Up", kTransformFromEnd);
        m_Session.Key("Return");
        return m_Session.WaitForNewSettledWindow(known);
    }

    // The bottom-right corner dragged out along the diagonal from the middle.
    void GrowByTheCorner()
    {
        const SMiddle m = MiddleOf(m_Square);
        const int x0 = m_Square.x + m_Square.width, y0 = m_Square.y + m_Square.height;
        m_Session.Drag(x0, y0, m.x + int(std::lround((x0 - m.x) * kGrow)), m.y + int(std::lround((y0 - m.y) * kGrow)));
    }

    ScreenBox BlueNow(const std::vector<ScreenBox>& panes)
    {
        m_Session.MoveTo(m_Painting.x - 60, m_Painting.CentreY());
        return Find(m_Session.ShootWhenStill(m_Painting), m_Painting, IsBlue, panes);
    }

    ScratchFolder m_Files;
    WindowSession m_Session;
    ScreenBox m_Painting;
    ScreenBox m_Square;
};

TEST_F(TransformOverlayWindow, CornerAndTurnDragsScaleAndTurnTheSquareAndReturnApplies)
{
    const std::optional<WindowInfo> pane = StartTransform();
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    m_Session.MoveTo(m_Painting.x - 60, m_Painting.CentreY());
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-attached.png");

    GrowByTheCorner();
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-grown.png");

    // From above the middle of the grown outline round to its right: a quarter turn.
    const SMiddle m = MiddleOf(m_Square);
    const int top = m.y - int(std::lround((m.y - m_Square.y) * kGrow)) - kAboveOutline;
    m_Session.Hold("shift", true);
    m_Session.Drag(m.x, top, m.x + (m.y - top), m.y, 24);
    m_Session.Hold("shift", false);
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-turned.png");

    m_Session.Key("Return");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "applying the transform did not close its pane";
    const auto turnedAndGrown = [&] {
        const ScreenBox now = BlueNow({});
        const SMiddle n = MiddleOf(now);
        return Near(now.width, int(std::lround(m_Square.height * kGrow)), 6) &&
               Near(now.height, int(std::lround(m_Square.width * kGrow)), 6) && Near(n.x, m.x, 4) && Near(n.y, m.y, 4);
    };
    EXPECT_TRUE(m_Session.WaitUntil(turnedAndGrown))
        << "the square was " << m_Square.width << "x" << m_Square.height << ", is " << BlueNow({}).width << "x"
        << BlueNow({}).height;
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-applied.png");
}

TEST_F(TransformOverlayWindow, EscapeAfterADragLeavesTheSquareAsItWas)
{
    const std::optional<WindowInfo> pane = StartTransform();
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    GrowByTheCorner();
    const ScreenBox grown = BlueNow({pane->box});
    EXPECT_GT(grown.width, m_Square.width + 10) << "the corner drag did not preview a larger square";
    m_Session.Key("Escape");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "cancelling the transform did not close its pane";
    const auto unchanged = [&] { return BlueNow({}) == m_Square; };
    EXPECT_TRUE(m_Session.WaitUntil(unchanged)) << "the square did not come back as it was";
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-cancelled.png");
}

} // namespace
