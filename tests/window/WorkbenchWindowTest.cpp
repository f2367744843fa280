// The workbench as a user meets it: Window ▸ Docking Trays puts the frame
// of the tray interface round the canvas, and a pane whose title bar is
// dragged onto the window's left edge docks there in a tray. The frame's
// own button at the bar's right end opens the program's menus, the zoom
// typed on its bar sets the view, and a pane that stands alone (the
// transform pane) clears the frame away until it goes.
#include "window/ShotKeeping.h"
#include "window/TypedZoom.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The Window menu is the fourth; Custom Colour Pickers is its ninth item,
// Docking Trays its twentieth and Retract All Panels its twenty-first (the keys
// pass over separators).
// Show All and Hide All References are greyed while the painting has no
// reference windows, and the menu keys pass over greyed items.
constexpr int kWindowMenu = 3, kPickerPaneItem = 8, kTraysItem = 18, kRetractItem = 19;
// A pane's title bar is 30 high and its drag area starts at the left.
constexpr int kTitleMiddle = 15, kDragX = 20;
// A tray is 210 wide and starts under the bar, 52 down.
constexpr int kTrayWidth = 210, kTrayTop = 52;
// The bar stands 10 in from the canvas's edges and is 34 high; the
// workbench button, 34 wide, ends it on the right, and the zoom read-out
// lies 110 left of the buttons before it.
constexpr int kBarInset = 10, kBarMiddle = 10 + 17, kButtonWidth = 34;
constexpr int kWorkbenchFromRight = kBarInset + kButtonWidth / 2, kZoomFromRight = kBarInset + kButtonWidth + 110;
// In the workbench menu the keys pass over the greyed edges to the
// program's menus: View is the sixth, Toggle Grid Visibility its fourth item.
constexpr int kViewSubmenu = 5, kGridItem = 3;
// The Layer menu is two right of File; Transform Layer… is third from its end.
constexpr int kLayerMenu = 2, kTransformFromEnd = 3;

// Window ▸ Docking Trays, and the frame's bar once it has shown.
bool ShowTheFrame(WindowSession& session, Screenshot& bar)
{
    const ScreenBox canvas = session.Canvas();
    const ScreenBox band{canvas.x, canvas.y, canvas.width, kTrayTop - 12};
    const Screenshot pods = session.ShootWhenStill(band);
    session.ChooseMenuItem(kWindowMenu, kTraysItem);
    session.ParkPointer();
    if (!session.WaitUntil([&] { return !session.Shoot(band).SamePixels(pods); }))
        return false;
    bar = session.ShootWhenStill(band);
    return true;
}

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
    KeepShot(framed, "workbench-bar.png");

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

// The workbench button opens the program's menus: the keys walk past the
// greyed edges to View ▸ Toggle Grid Visibility, and the grid shows.
TEST(WorkbenchWindow, TheWorkbenchButtonOpensTheMenusAndTheirCommandsRun)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot bar;
    ASSERT_TRUE(ShowTheFrame(session, bar)) << "the frame did not show";
    const ScreenBox canvas = session.Canvas();
    const ScreenBox painting = session.Painting();
    const Screenshot plain = session.ShootWhenStill(painting);

    const std::vector<WindowInfo> known = session.Windows();
    session.ClickForMenu(canvas.x + canvas.width - kWorkbenchFromRight, canvas.y + kBarMiddle);
    ASSERT_TRUE(session.WaitForNewWindow(known)) << "the workbench button opened no menu";
    session.MenuKey("Down", kViewSubmenu + 1);
    session.MenuKey("Right");
    KeepShot(session.ShootWhenStill(session.Main().box), "workbench-menu.png");
    session.MenuKey("Down", kGridItem);
    session.Key("Return");
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != plain; })) << "the grid did not show";
    const Screenshot grid = session.ShootWhenStill(painting);
    KeepShot(grid, "workbench-menu-grid.png");
    const int y = painting.CentreY();
    int lines = 0;
    for (int x = painting.x + 2; x < painting.x + painting.width - 2; ++x)
        lines += ColourDistance(grid.Pixel(x, y), plain.Pixel(x, y)) > 8 ? 1 : 0;
    EXPECT_GT(lines, painting.width / 40) << "too few grid lines across the painting";
}

// The zoom read-out of the frame's bar asks for the zoom: 200 typed shows a
// stroke painted before twice as thick.
TEST(WorkbenchWindow, TheZoomTypedOnTheFramesBarSetsTheView)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot bar;
    ASSERT_TRUE(ShowTheFrame(session, bar)) << "the frame did not show";
    const ScreenBox canvas = session.Canvas();
    STypedZoom zoom;
    ASSERT_TRUE(TypeZoomOnTheReadout(session, canvas.x + canvas.width - kZoomFromRight, canvas.y + kBarMiddle,
                                     "workbench-zoom", zoom))
        << zoom.sWhy;
    EXPECT_TRUE(zoom.Doubled()) << zoom.Rows();
}

// The transform pane stands alone on the screen: while it is up the frame's
// bar is gone from the top of the canvas, and once the pane is put away the
// bar is back as it was.
TEST(WorkbenchWindow, ThePaneThatStandsAloneClearsTheFrameAway)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot bar;
    ASSERT_TRUE(ShowTheFrame(session, bar)) << "the frame did not show";
    const ScreenBox canvas = session.Canvas();
    const ScreenBox band{canvas.x, canvas.y, canvas.width, kTrayTop - 12};

    session.OpenMenu(kLayerMenu);
    session.MenuKey("Up", kTransformFromEnd);
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(band).SamePixels(bar); }))
        << "the bar stayed while the transform pane was up";
    KeepShot(session.ShootWhenStill(session.Main().box), "workbench-cleared.png");

    ASSERT_TRUE(session.WaitForFocus(pane->id));
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Escape did not put the pane away";
    session.ParkPointer();
    EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(band).SamePixels(bar); }))
        << "the bar did not come back as it was";
    KeepShot(session.ShootWhenStill(session.Main().box), "workbench-back.png");
}
