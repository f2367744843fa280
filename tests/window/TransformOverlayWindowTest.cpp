// The transform overlay's handles as a user reaches them, while the
// Transform pane that comes with them is up: on a painting of a blue square
// layer, Layer ▸ Transform Layer… puts the outline and its handles round the
// square. Escape after a corner drag gives the square back as it was.
// Dragging the bottom-right corner away from the middle scales the square
// about its middle; dragging from just above the outline round to its
// right, Shift held, turns it a quarter turn; Return applies, and the
// painting shows the square larger and turned. A click of the move tool
// picks the square up with its handles; a drag inside them moves it, and a
// corner drag then scales it. A right click on the overlay opens its menu:
// Reset Scale keeps the move and gives back the size, Apply Transform
// ends the transform with the square moved.
#include "support/ScratchFolder.h"
#include "window/LayersPainting.h"
#include "window/ShotKeeping.h"
#include "window/StickerColours.h"
#include "window/WindowDesktop.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The Layer menu is two right of File; counted up from its end: Filters,
// Edit Paper Settings…, Transform Layer…. Move is the Tools menu's fourth item.
constexpr int kLayerMenu = 2, kTransformFromEnd = 3, kToolsMenu = 4, kMoveItem = 3;
// How far the corner is dragged out from the middle, and how far above the
// outline the turn starts (within the overlay's reach for turning, clear
// of the top side's handle).
constexpr double kGrow = 1.25;
constexpr int kAboveOutline = 16;
// How far a handle's frame may lie from the corner it marks.
constexpr int kHandleReach = 6;

bool Near(int a, int b, int slack) { return std::abs(a - b) <= slack; }

// The dark frame of a handle; the painting is white paper and a blue square.
bool IsHandleFrame(uint32_t rgb)
{
    return int(rgb >> 16 & 0xFF) < 80 && int(rgb >> 8 & 0xFF) < 80 && int(rgb & 0xFF) < 80;
}

struct SMiddle {
    int x, y;
};
SMiddle MiddleOf(const ScreenBox& b) { return {b.x + b.width / 2, b.y + b.height / 2}; }

class TransformOverlayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = WriteLayersPainting(m_Files);
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(m_Session.Start({path}, "layers"));
        m_Painting = m_Session.Painting();
        m_Session.MoveTo(m_Painting.x - 60, m_Painting.CentreY());
        m_Square = Find(m_Session.ShootWhenStill(m_Painting), m_Painting, IsBlue);
        ASSERT_GT(m_Square.width, 40) << "the blue square is not on the screen";
        ASSERT_FALSE(HandlesRound(m_Session.ShootWhenStill(m_Painting), m_Square)) << "handles before any transform";
    }

    // Layer ▸ Transform Layer…: the pane that comes with the overlay.
    std::optional<WindowInfo> StartTransform()
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.OpenMenu(kLayerMenu);
        m_Session.MenuKey("Up", kTransformFromEnd);
        m_Session.Key("Return");
        const std::optional<WindowInfo> pane = m_Session.WaitForNewSettledWindow(known);
        return pane ? MovedAside(*pane) : pane;
    }

    // The pane opens over the painting's middle; at the screen's left edge
    // it leaves the square and its handles free to grab.
    std::optional<WindowInfo> MovedAside(const WindowInfo& pane)
    {
        WindowDesktop::Shared()->Tool(
            {"xdotool", "windowmove", "--sync", std::to_string(pane.id), "0", std::to_string(pane.box.y)});
        return m_Session.WaitForWindowSettled(pane.id);
    }

    // A handle's frame at each corner of the box.
    static bool HandlesRound(const Screenshot& shot, const ScreenBox& b)
    {
        const int xs[] = {b.x, b.x + b.width}, ys[] = {b.y, b.y + b.height};
        for (const int x : xs)
            for (const int y : ys) {
                const ScreenBox near{x - kHandleReach, y - kHandleReach, 2 * kHandleReach + 1, 2 * kHandleReach + 1};
                if (Find(shot, near, IsHandleFrame).width == 0)
                    return false;
            }
        return true;
    }

    // The bottom-right corner of the box dragged out along the diagonal from its middle.
    void GrowByTheCorner(const ScreenBox& box)
    {
        const SMiddle m = MiddleOf(box);
        const int x0 = box.x + box.width, y0 = box.y + box.height;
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

TEST_F(TransformOverlayWindow, EscapeRestoresACornerDragAndACornerAndTurnDragThenReturnApplies)
{
    std::optional<WindowInfo> pane = StartTransform();
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    m_Session.MoveTo(m_Painting.x - 60, m_Painting.CentreY());
    const Screenshot attached = m_Session.ShootWhenStill(m_Painting);
    KeepShot(attached, "overlay-attached.png");
    EXPECT_TRUE(HandlesRound(attached, m_Square)) << "the handles are not drawn round the square";

    // Escape after a drag gives the square back as it was.
    GrowByTheCorner(m_Square);
    const ScreenBox previewed = BlueNow({pane->box});
    EXPECT_NEAR(previewed.width, m_Square.width * kGrow, 6) << "the corner drag did not preview a larger square";
    m_Session.Key("Escape");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "cancelling the transform did not close its pane";
    const auto unchanged = [&] { return BlueNow({}) == m_Square; };
    EXPECT_TRUE(m_Session.WaitUntil(unchanged)) << "the square did not come back as it was";
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-cancelled.png");

    pane = StartTransform();
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane the second time";
    GrowByTheCorner(m_Square);
    const ScreenBox grown = BlueNow({pane->box});
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-grown.png");
    EXPECT_NEAR(grown.width, m_Square.width * kGrow, 6) << "the corner drag did not scale the square";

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
    const Screenshot applied = m_Session.ShootWhenStill(m_Painting);
    KeepShot(applied, "overlay-applied.png");
    EXPECT_FALSE(HandlesRound(applied, BlueNow({}))) << "the handles stay after the transform was applied";
}

// Undo after Return takes the applied transform back as a whole.
TEST_F(TransformOverlayWindow, ControlZAfterReturnGivesTheSquareBack)
{
    const std::optional<WindowInfo> pane = StartTransform();
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    GrowByTheCorner(m_Square);
    m_Session.Key("Return");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "applying the transform did not close its pane";
    const auto grown = [&] { return Near(BlueNow({}).width, int(std::lround(m_Square.width * kGrow)), 6); };
    ASSERT_TRUE(m_Session.WaitUntil(grown)) << "the corner drag did not scale the square, now " << BlueNow({}).width;
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-before-undo.png");

    m_Session.Shortcut("ctrl+z");
    const auto unchanged = [&] { return BlueNow({}) == m_Square; };
    const bool back = m_Session.WaitUntil(unchanged);
    const Screenshot undone = m_Session.ShootWhenStill(m_Painting);
    KeepShot(undone, "overlay-undone.png");
    EXPECT_TRUE(back) << "Control+Z did not give the square back: it is " << BlueNow({}).width << " wide, was "
                      << m_Square.width;
    EXPECT_FALSE(HandlesRound(undone, m_Square)) << "handles came back with the undo";
}

// Over the overlay the program draws the cursor of what a press would do:
// over the bottom-right corner handle the falling diagonal resize arrow,
// the hand inside, the turning arrow just outside the outline.
TEST_F(TransformOverlayWindow, TheCursorShowsWhatAPressOnTheOverlayWouldDo)
{
    const std::optional<WindowInfo> pane = StartTransform();
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    m_Session.MoveTo(m_Painting.x - 60, m_Painting.CentreY());
    const Screenshot bare = m_Session.ShootWhenStill(m_Painting);
    const SMiddle m = MiddleOf(m_Square);
    // What the cursor drew with the pointer at (x, y): the box of what
    // differs from the bare view, and its dark rim's pixels from the
    // pointer, which the paint under it does not change.
    struct SDrawn {
        ScreenBox box;
        std::set<std::pair<int, int>> rim;
    };
    const auto drawn = [&](int x, int y, const char* name) {
        m_Session.MoveTo(x, y);
        SDrawn d;
        if (!m_Session.WaitUntil([&] { return m_Session.Shoot(m_Painting) != bare; }))
            return d;
        const Screenshot shot = m_Session.ShootWhenStill(m_Painting);
        d.box = bare.Difference(shot);
        KeepShot(shot.Crop(d.box.Inset(-8, -8, -8, -8)), name);
        for (int py = d.box.y; py < d.box.y + d.box.height; ++py)
            for (int px = d.box.x; px < d.box.x + d.box.width; ++px)
                if (IsHandleFrame(shot.Pixel(px, py)) && !IsHandleFrame(bare.Pixel(px, py)))
                    d.rim.insert({px - x, py - y});
        return d;
    };
    const SDrawn corner = drawn(m_Square.x + m_Square.width, m_Square.y + m_Square.height, "cursor-corner.png");
    const SDrawn inside = drawn(m.x, m.y, "cursor-inside.png");
    const SDrawn near = drawn(m_Square.x + m_Square.width + 12, m.y, "cursor-near.png");
    ASSERT_FALSE(corner.box.Empty() || inside.box.Empty() || near.box.Empty()) << "no cursor drawn over the overlay";
    // The diagonal arrow is as wide as it is high, and smaller than the hand and the turning arrow.
    EXPECT_NEAR(corner.box.width, corner.box.height, 4) << "not a diagonal arrow over the corner handle: "
                                                        << corner.box.width << "x" << corner.box.height;
    EXPECT_LT(corner.box.width, inside.box.width);
    std::vector<std::pair<int, int>> apart;
    std::set_symmetric_difference(inside.rim.begin(), inside.rim.end(), near.rim.begin(), near.rim.end(),
                                  std::back_inserter(apart));
    EXPECT_GT(apart.size(), 20u) << "the same cursor inside the outline and outside it";
}

TEST_F(TransformOverlayWindow, TheMoveToolsHandlesMoveAndScaleTheSquare)
{
    constexpr int kRight = 30;
    m_Session.ChooseMenuItem(kToolsMenu, kMoveItem);
    const std::vector<WindowInfo> known = m_Session.Windows();
    const SMiddle m = MiddleOf(m_Square);
    // A click picks the layer up: its handles and its Transform pane come.
    m_Session.Press(m.x, m.y);
    m_Session.Release();
    std::optional<WindowInfo> pane = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "the move tool's click showed no Transform pane";
    pane = MovedAside(*pane);
    ASSERT_TRUE(pane);
    m_Session.Drag(m.x, m.y, m.x + kRight, m.y);
    ScreenBox moved = m_Square;
    moved.x += kRight;
    const auto movedThere = [&] {
        const ScreenBox now = BlueNow({pane->box});
        return Near(now.x, moved.x, 3) && Near(now.y, moved.y, 3) && Near(now.width, moved.width, 3);
    };
    const bool there = m_Session.WaitUntil(movedThere);
    const Screenshot shown = m_Session.ShootWhenStill(m_Painting);
    KeepShot(shown, "overlay-moved.png");
    ASSERT_TRUE(there) << "the move tool did not move the square: it is at " << BlueNow({pane->box}).x
                       << ", was at " << m_Square.x;
    EXPECT_TRUE(HandlesRound(shown, moved)) << "no handles round the moved square";

    GrowByTheCorner(moved);
    m_Session.Key("Return");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "applying the transform did not close its pane";
    const auto grownThere = [&] {
        const ScreenBox now = BlueNow({});
        const SMiddle n = MiddleOf(now), was = MiddleOf(moved);
        return Near(now.width, int(std::lround(moved.width * kGrow)), 6) && Near(n.x, was.x, 4) && Near(n.y, was.y, 4);
    };
    EXPECT_TRUE(m_Session.WaitUntil(grownThere)) << "the corner drag did not scale the moved square, now "
                                                 << BlueNow({}).width << " wide";
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-moved-grown.png");
}

// A press-and-drag with the move tool on a layer not yet picked up: the
// Transform pane opens while the button is held, and the layer still goes
// the whole way with the pointer.
TEST_F(TransformOverlayWindow, TheMoveToolsFirstDragCarriesTheSquareAllTheWay)
{
    constexpr int kRight = 60;
    m_Session.ChooseMenuItem(kToolsMenu, kMoveItem);
    const std::vector<WindowInfo> known = m_Session.Windows();
    const SMiddle m = MiddleOf(m_Square);
    m_Session.Drag(m.x, m.y, m.x + kRight, m.y, 24);
    std::optional<WindowInfo> pane = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "the move tool's drag showed no Transform pane";
    pane = MovedAside(*pane);
    ASSERT_TRUE(pane);
    ScreenBox moved = m_Square;
    moved.x += kRight;
    const auto movedThere = [&] {
        const ScreenBox now = BlueNow({pane->box});
        return Near(now.x, moved.x, 3) && Near(now.y, moved.y, 3);
    };
    const bool there = m_Session.WaitUntil(movedThere);
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-first-drag.png");
    EXPECT_TRUE(there) << "the drag moved the square to " << BlueNow({pane->box}).x << ", not to " << moved.x;
}

// The overlay's menu, opened by a right click inside the outline: its items
// from the end up are Reset All, Reset Rotation (greyed out: nothing was
// turned), Reset Scale; from the top, Apply Transform.
TEST_F(TransformOverlayWindow, TheRightClickMenuResetsTheScaleAndApplies)
{
    constexpr int kRight = 30, kResetScaleFromEnd = 2;
    std::optional<WindowInfo> pane = StartTransform();
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    GrowByTheCorner(m_Square);
    const SMiddle m = MiddleOf(m_Square);
    m_Session.Drag(m.x, m.y, m.x + kRight, m.y);
    ScreenBox moved = m_Square;
    moved.x += kRight;
    ASSERT_TRUE(m_Session.WaitUntil([&] { return Near(BlueNow({pane->box}).width, int(m_Square.width * kGrow), 6); }))
        << "the corner drag did not scale the square";

    m_Session.ClickForMenu(m.x + kRight, m.y, 3);
    KeepShot(m_Session.Shoot(), "overlay-menu.png");
    m_Session.MenuKey("Up", kResetScaleFromEnd);
    KeepShot(m_Session.Shoot(), "overlay-menu-reset-scale.png");
    m_Session.Key("Return");
    const auto movedOnly = [&] {
        const ScreenBox now = BlueNow({pane->box});
        return Near(now.x, moved.x, 3) && Near(now.y, moved.y, 3) && Near(now.width, moved.width, 3) &&
               Near(now.height, moved.height, 3);
    };
    EXPECT_TRUE(m_Session.WaitUntil(movedOnly)) << "Reset Scale left the square " << BlueNow({pane->box}).width
                                                << " wide at " << BlueNow({pane->box}).x;
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-scale-reset.png");

    m_Session.ClickForMenu(m.x + kRight, m.y, 3);
    m_Session.MenuKey("Down");
    m_Session.Key("Return");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "Apply Transform did not close the pane";
    EXPECT_TRUE(m_Session.WaitUntil([&] { return movedOnly() && !HandlesRound(m_Session.Shoot(m_Painting), moved); }))
        << "the applied square is " << BlueNow({}).width << " wide at " << BlueNow({}).x;
    KeepShot(m_Session.ShootWhenStill(m_Painting), "overlay-menu-applied.png");
}

} // namespace
