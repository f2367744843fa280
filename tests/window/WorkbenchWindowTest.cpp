// The workbench as a user meets it: Window ▸ Docking Trays puts the frame
// of the tray interface round the canvas, and a pane whose title bar is
// dragged onto the window's left edge docks there in a tray.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The Window menu is the fourth; Custom Colour Pickers is its ninth item,
// Docking Trays its sixteenth and Retract All Panels its seventeenth (the keys
// pass over separators).
constexpr int kWindowMenu = 3, kPickerPaneItem = 8, kTraysItem = 15, kRetractItem = 16;
// A pane's title bar is 30 high and its drag area starts at the left.
constexpr int kTitleMiddle = 15, kDragX = 20;
// A tray is 210 wide and starts under the bar, 52 down.
constexpr int kTrayWidth = 210, kTrayTop = 52;

} // namespace

TEST(WorkbenchWindow, APaneDroppedOnTheLeftEdgeDocksInATray)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox strip{canvas.x, canvas.y + kTrayTop + 10, kTrayWidth, canvas.height - kTrayTop - 40};
    const Screenshot pods = session.ShootWhenStill(canvas);
    session.ChooseMenuItem(kWindowMenu, kTraysItem);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != pods; })) << "the frame did not change";
    const Screenshot frame = session.ShootWhenStill(canvas);
    KeepShot(frame, "workbench-frame.png");
    const Screenshot emptyStrip = frame.Crop(strip);

    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kPickerPaneItem);
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "Window Custom Colour Pickers showed no pane";

    // Dragged by its title bar and let go near the window's left edge.
    session.Drag(pane->box.x + kDragX, pane->box.y + kTitleMiddle, canvas.x + 30, strip.CentreY(), 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "the pane stayed a window of its own";
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(strip).SamePixels(emptyStrip); }))
        << "no tray shows the pane at the left edge";
    KeepShot(session.ShootWhenStill(session.Main().box), "workbench-docked.png");
}

// Retract All Panels slides the frame's bar out of the window, and the same
// command brings it back as it was.
TEST(WorkbenchWindow, RetractAllPanelsSlidesTheFrameAwayAndBack)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox bar{canvas.x, canvas.y, canvas.width, kTrayTop - 12};
    const Screenshot pods = session.ShootWhenStill(canvas);
    session.ChooseMenuItem(kWindowMenu, kTraysItem);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != pods; })) << "the frame did not show";
    const Screenshot framed = session.ShootWhenStill(bar);

    session.ChooseMenuItem(kWindowMenu, kRetractItem);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(bar).SamePixels(framed); }))
        << "the bar stayed in the window";
    const Screenshot away = session.ShootWhenStill(bar);
    KeepShot(session.ShootWhenStill(canvas), "workbench-retracted.png");
    EXPECT_FALSE(away.SamePixels(framed));

    session.ChooseMenuItem(kWindowMenu, kRetractItem);
    session.ParkPointer();
    EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(bar).SamePixels(framed); }))
        << "the bar did not come back as it was";
}
