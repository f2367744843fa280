// The documents panel as a user meets it in the real program: with more
// paintings open than its list shows, the mouse wheel over the list
// scrolls it, and turned back as far it shows the list as it was.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/BuildRoot.h"
#include "support/ChildProcess.h"

namespace {

// The panel docked at the main window's right edge, 8 in from it and from the bar:
// a title bar of 30 over a list 240 wide and 250 high, whose scroll bar
// takes the right 10.
constexpr int kEdgeGap = 8, kWidth = 240, kTitle = 30, kListHeight = 250, kScrollBar = 10;
constexpr int kPaintings = 14;
// Three notches of the wheel: a line of 16 pixels each.
constexpr int kShift = 3 * 16;

} // namespace

TEST(DocumentsWindow, TheWheelScrollsTheListOfPaintingsAndBack)
{
    WindowSession session;
    const std::string writer = std::string(PICTOVA_BUILD_ROOT) + "/tests/window-effects-painting";
    std::string output;
    std::filesystem::create_directories(session.HomeFolder());
    const std::string first = session.HomeFolder() + "/painting-01.ptg";
    ASSERT_EQ(RunProgram({writer, first}, &output, WindowSession::kStartLimit), 0) << output;
    std::vector<std::string> paintings{first};
    for (int i = 2; i <= kPaintings; ++i) {
        const std::string name = (i < 10 ? "/painting-0" : "/painting-") + std::to_string(i) + ".ptg";
        std::filesystem::copy_file(first, session.HomeFolder() + name);
        paintings.push_back(session.HomeFolder() + name);
    }
    ASSERT_TRUE(session.Start(paintings, "painting-" + std::to_string(kPaintings)));
    const ScreenBox canvas = session.BelowBar();
    const ScreenBox list{canvas.x + canvas.width - kEdgeGap - kWidth, canvas.y + kEdgeGap + kTitle,
                         kWidth - kScrollBar, kListHeight};
    const Screenshot painting = session.ShootWhenStill(list);
    // Window, then its first item (the documents panel), from the keyboard.
    session.ChooseMenuItem(3, 0);
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(list).SamePixels(painting); }))
        << "Window Documents Panel showed no list";
    session.ParkPointer();
    const Screenshot before = session.ShootWhenStill(list);
    KeepShot(session.Shoot(session.Main().box), "documents-window-before.png");

    // Three notches towards the user: the rows move up by three lines.
    session.Wheel(list.CentreX(), list.CentreY(), 3);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(list).SamePixels(before); }))
        << "the wheel left the list as it was";
    const Screenshot scrolled = session.ShootWhenStill(list);
    KeepShot(session.Shoot(session.Main().box), "documents-window-scrolled.png");
    // Each line of the list shows what the line 48 pixels below it showed
    // (a line at the clip's edge aside).
    int moved = 0;
    const int lines = list.height - kShift;
    for (int y = list.y; y < list.y + lines; ++y) {
        bool same = true;
        for (int x = list.x; x < list.x + list.width && same; ++x)
            same = scrolled.Pixel(x, y) == before.Pixel(x, y + kShift);
        moved += same ? 1 : 0;
    }
    EXPECT_GE(moved, lines - 1) << "the list did not move up by " << kShift << " pixels";

    session.Wheel(list.CentreX(), list.CentreY(), -3);
    session.ParkPointer();
    EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(list).SamePixels(before); }))
        << "turning the wheel back did not bring the list back";
}
