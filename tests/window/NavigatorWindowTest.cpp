// The view menu's canvas navigator and canvas size, and the about box, as a
// user reaches them: the navigator's ring dragged turns the view and a zoom
// typed into its prompt zooms it; the canvas cropped to 800 × 600 from its
// top-left corner exports at that size; About shows and Return closes it.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/BuildRoot.h"

namespace {

// View stands fifth right of File: the navigator, then the canvas size.
constexpr int kViewMenu = 5, kNavigatorItem = 0, kCanvasSizeItem = 1;
// Help stands sixth; About is its second item.
constexpr int kHelpMenu = 7, kAboutItem = 1;

std::string Shot(const std::string& name) { return std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + name + ".png"; }

// A menu item that opens a pane: the pane, once it has the keyboard (when
// asked) and stands still. The
// walk along the menu bar by the keys is tried again once when a key went
// astray on a loaded machine (the menu left open is closed first).
std::optional<WindowInfo> OpenPane(WindowSession& session, int menu, int item, bool focused = true)
{
    const std::vector<WindowInfo> known = session.Windows();
    std::optional<WindowInfo> pane;
    for (int attempt = 0; attempt < 2 && !pane; ++attempt) {
        if (attempt > 0) {
            session.Key("Escape");
            session.Key("Escape");
        }
        session.ChooseMenuItem(menu, item);
        pane = session.WaitForNewWindow(known);
    }
    if (!pane || (focused && !session.WaitForFocus(pane->id)))
        return std::nullopt;
    return session.WaitForWindowSettled(pane->id);
}

} // namespace

// The paper is pale; the backdrop round the canvas is dark grey.
bool IsPaper(uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 0xC0 && (pixel & 0xFF) > 0xC0; }

// The navigator's ring, dragged through a quarter circle clockwise, turns
// the view a quarter: the paper no longer reaches the canvas area's sides.
// 200 typed into the zoom prompt (a click on the zoom knob) doubles it, and
// the turned paper covers the sides again.
TEST(NavigatorWindow, TheRingTurnsTheViewAndTheZoomPromptZoomsIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = OpenPane(session, kViewMenu, kNavigatorItem, false);
    ASSERT_TRUE(pane) << "View ▸ Canvas Navigator showed no pane";
    const ScreenBox canvas = session.Canvas();
    const int sideX = canvas.x + 4, sideY = canvas.CentreY();
    const Screenshot before = session.ShootWhenStill(canvas);
    ASSERT_TRUE(IsPaper(before.Pixel(sideX, sideY))) << "the new painting does not fill the window";

    // The ring: 160 across, its centre 100 in and 104 down the pane; a press
    // on it at the top, dragged round to the right.
    const int cx = pane->box.x + 100, cy = pane->box.y + 104, r = 70;
    session.Drag(cx, cy - r, cx + r, cy, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return !IsPaper(session.Shoot(canvas).Pixel(sideX, sideY)); }))
        << "the ring did not turn the view";
    session.ShootWhenStill(pane->box).Save(Shot("navigator-turned"));
    session.ShootWhenStill(session.Main().box).Save(Shot("navigator-turned-main"));

    // The zoom knob's text: a click asks for the zoom.
    const std::vector<WindowInfo> shown = session.Windows();
    session.Click(pane->box.x + 100, pane->box.y + 206);
    const std::optional<WindowInfo> prompt = session.WaitForNewWindow(shown);
    ASSERT_TRUE(prompt) << "the zoom knob asked for no zoom";
    ASSERT_TRUE(session.WaitForFocus(prompt->id));
    session.Key("ctrl+a");
    session.Type("200");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id));
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return IsPaper(session.Shoot(canvas).Pixel(sideX, sideY)); }))
        << "200 % did not make the turned paper cover the window";
    session.ShootWhenStill(pane->box).Save(Shot("navigator-zoomed"));
    // Return hides the pane.
    session.Click(pane->box.x + 100, pane->box.y + 8);
    session.Key("Return");
    EXPECT_TRUE(session.WaitForWindowGone(pane->id)) << "Return left the navigator up";
}

// View ▸ Canvas Size…: 800 × 600 typed, the anchor menu's Top Left chosen
// (a right click on the preview), and OK: the painting exports at 800 × 600.
TEST(NavigatorWindow, CanvasSizeCropsToTheTopLeftCorner)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = OpenPane(session, kViewMenu, kCanvasSizeItem);
    ASSERT_TRUE(pane) << "View ▸ Canvas Size… showed no pane";
    const Screenshot unchanged = session.ShootWhenStill(pane->box);
    session.Type("800");
    session.Key("Tab");
    session.Type("600");
    session.Key("Tab");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != unchanged; }));
    const Screenshot typed = session.ShootWhenStill(pane->box);
    typed.Save(Shot("canvas-size"));
    // The preview's canvas lies at the content's left, 160 below the OK row's top.
    session.ClickForMenu(pane->box.x + 40, pane->box.y + pane->box.height - 130, 3);
    session.MenuKey("Down");
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != typed; }))
        << "the anchor menu moved nothing";
    session.ShootWhenStill(pane->box).Save(Shot("canvas-size-top-left"));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not close the pane";
    const std::optional<ScreenBox> exported = session.ExportedSize("cropped.png");
    ASSERT_TRUE(exported) << "the cropped painting could not be exported";
    EXPECT_EQ(exported->width, 800);
    EXPECT_EQ(exported->height, 600);
}

// Help ▸ About Pictova: the box with the version in its title and the
// credits, which start to scroll after their pause; Return closes it.
TEST(NavigatorWindow, AboutShowsAndReturnClosesIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> about = OpenPane(session, kHelpMenu, kAboutItem);
    ASSERT_TRUE(about) << "Help ▸ About showed no box";
    const Screenshot shown = session.ShootWhenStill(about->box);
    shown.Save(Shot("about"));
    // The credits' window: under the title bar (30) and the five lines.
    const ScreenBox credits{about->box.x + 12, about->box.y + 30 + 120, about->box.width - 24, 150};
    const Screenshot still = session.Shoot(credits);
    EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(credits) != still; })) << "the credits did not scroll";
    session.Key("Return");
    EXPECT_TRUE(session.WaitForWindowGone(about->id)) << "Return left the about box up";
}
