// The stylus panes as a user reaches them from the Window menu: Stylus
// Properties… lists what the pen's inputs drive for the oil brush, and a
// setting removed there and confirmed stays removed when the pane opens
// again; the Stylus Control Center's switch turns per-pen memory off, and
// the pane shows it off when opened again, and where it was left and still
// off after the program was started anew.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWindowMenu = 3, kToolsMenu = 4, kOilItem = 0;
// Counted up from the Window menu's end: the collaboration pane is the last.
constexpr int kPropertiesFromEnd = 6, kControlFromEnd = 5;
// Panes' content starts under the 30 high title bar. The control pane's
// switch row sits 8 in and 4 down, 24 high, its tick box 2 in and 4 down.
constexpr int kButtonRun = 8;
constexpr int kTitle = 30, kScrollBar = 14, kSwitchX = 8, kSwitchY = 4, kSwitchHeight = 24;
// Where the title bar is taken to move the pane (clear of its buttons), and how far.
constexpr int kTitleDragX = 60, kMoveBy = 120;

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }
// The round buttons of the stylus property pane: remove (right) and add (left).
bool IsButtonGrey(uint32_t p)
{
    return std::abs(Channel(p, 16) - 0xE8) <= 2 && std::abs(Channel(p, 8) - 0xE8) <= 2 && std::abs(Channel(p, 0) - 0xE8) <= 2;
}
bool IsTick(uint32_t p) { return Channel(p, 16) < 0x60 && Channel(p, 8) < 0x60 && Channel(p, 0) < 0x60; }

class StylusWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Session.Start({}, "Untitled")); }

    // The Window menu's item so many up from its end, and the pane it shows.
    std::optional<WindowInfo> OpenFromEnd(int fromEnd)
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.OpenMenu(kWindowMenu);
        m_Session.MenuKey("Up", fromEnd);
        m_Session.Key("Return");
        const std::optional<WindowInfo> pane = m_Session.WaitForNewSettledWindow(known);
        if (pane && !m_Session.WaitForFocus(pane->id))
            return std::nullopt;
        return pane;
    }

    // The x of the topmost round button's middle in the pane's list (the
    // content but for the scroll bar at its right), or -1.
    int TopButtonX(const WindowInfo& pane, const std::string& shotName)
    {
        const ScreenBox content{pane.box.x, pane.box.y + kTitle, pane.box.width - kScrollBar, pane.box.height - kTitle};
        const Screenshot shot = m_Session.ShootWhenStill(content);
        KeepShot(shot, shotName);
        // A button's fill is a run of its grey, which no text's edge makes.
        for (int y = content.y; y < content.y + content.height; ++y) {
            int run = 0;
            for (int x = content.x; x < content.x + content.width; ++x) {
                run = IsButtonGrey(shot.Pixel(x, y)) ? run + 1 : 0;
                if (run == kButtonRun)
                    return x - kButtonRun / 2;
            }
        }
        return -1;
    }

    WindowSession m_Session;
};

TEST_F(StylusWindow, ASettingRemovedInStylusPropertiesStaysRemovedAfterOK)
{
    m_Session.ChooseMenuItem(kToolsMenu, kOilItem);
    std::optional<WindowInfo> pane = OpenFromEnd(kPropertiesFromEnd);
    ASSERT_TRUE(pane) << "Window ▸ Stylus Properties… showed no pane";
    const int middle = pane->box.x + pane->box.width / 2;
    // The pressure block comes first: its size entry's remove button at the right.
    const int remove = TopButtonX(*pane, "stylus-properties.png");
    ASSERT_GT(remove, middle) << "the pressure block shows no driven setting";
    const ScreenBox content{pane->box.x, pane->box.y + kTitle, pane->box.width, pane->box.height - kTitle};
    const Screenshot shot = m_Session.ShootWhenStill(content);
    int removeY = -1;
    for (int y = content.y; y < content.y + content.height && removeY < 0; ++y)
        if (IsButtonGrey(shot.Pixel(remove, y)) && IsButtonGrey(shot.Pixel(remove, y + 4)))
            removeY = y + 6;
    ASSERT_GT(removeY, 0);
    m_Session.Click(remove, removeY);
    // In its place the add button, at the left.
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const int x = TopButtonX(*pane, "stylus-properties-removed.png");
        return x >= 0 && x < middle;
    })) << "removing the pressure's setting left its entry";
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "Return did not close the pane";

    pane = OpenFromEnd(kPropertiesFromEnd);
    ASSERT_TRUE(pane) << "the pane did not open again";
    const int again = TopButtonX(*pane, "stylus-properties-reopened.png");
    EXPECT_GE(again, 0);
    EXPECT_LT(again, pane->box.x + pane->box.width / 2) << "OK did not keep the removal in the tool";
    m_Session.Key("Escape");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id));
}

TEST_F(StylusWindow, TheControlCentersSwitchTurnsPerPenMemoryOffAndBothStayAfterARestart)
{
    std::optional<WindowInfo> pane = OpenFromEnd(kControlFromEnd);
    ASSERT_TRUE(pane) << "Window ▸ Stylus Control Center showed no pane";
    const auto tickBox = [&](const WindowInfo& shown) {
        return ScreenBox{shown.box.x + kSwitchX + 2, shown.box.y + kTitle + kSwitchY + 4, kSwitchHeight - 8,
                         kSwitchHeight - 8};
    };
    const auto ticked = [&](const WindowInfo& shown) {
        return m_Session.Shoot(tickBox(shown)).CountWhere(tickBox(shown), IsTick) > 0;
    };
    KeepShot(m_Session.ShootWhenStill(pane->box), "stylus-control.png");
    ASSERT_TRUE(ticked(*pane)) << "per-pen memory starts switched off";
    // A click on the switch's box flips it.
    const ScreenBox box = tickBox(*pane);
    m_Session.Click(box.CentreX(), box.CentreY());
    EXPECT_TRUE(m_Session.WaitUntil([&] { return !ticked(*pane); })) << "the switch did not turn off";
    KeepShot(m_Session.ShootWhenStill(pane->box), "stylus-control-off.png");
    m_Session.CloseByWindowManager(pane->id);
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id));

    pane = OpenFromEnd(kControlFromEnd);
    ASSERT_TRUE(pane) << "the pane did not open again";
    m_Session.ShootWhenStill(pane->box);
    EXPECT_FALSE(ticked(*pane)) << "the program forgot that per-pen memory is off";

    // Moved by its title bar, closed, and the program started anew: the pane
    // opens where it was left, the switch still off.
    const int titleX = pane->box.x + kTitleDragX, titleY = pane->box.y + kTitle / 2;
    m_Session.Drag(titleX, titleY, titleX + kMoveBy, titleY + kMoveBy, 24);
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const std::optional<WindowInfo> now = m_Session.WaitForWindowSettled(pane->id);
        return now && now->box.x >= pane->box.x + kMoveBy / 2 && now->box.y >= pane->box.y + kMoveBy / 2;
    })) << "the pane did not follow its title bar";
    const std::optional<WindowInfo> moved = m_Session.WaitForWindowSettled(pane->id);
    ASSERT_TRUE(moved);
    m_Session.CloseByWindowManager(moved->id);
    ASSERT_TRUE(m_Session.WaitForWindowGone(moved->id));
    ASSERT_TRUE(m_Session.WaitForFocus(m_Session.Main().id));
    m_Session.Shortcut("ctrl+q");
    int exitCode = -1;
    ASSERT_TRUE(m_Session.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    pane = OpenFromEnd(kControlFromEnd);
    ASSERT_TRUE(pane) << "the pane did not open after the restart";
    KeepShot(m_Session.ShootWhenStill(pane->box), "stylus-control-restarted.png");
    EXPECT_NEAR(pane->box.x, moved->box.x, 2) << "the pane did not open where it was left";
    EXPECT_NEAR(pane->box.y, moved->box.y, 2) << "the pane did not open where it was left";
    EXPECT_FALSE(ticked(*pane)) << "per-pen memory came back on after the restart";
}

} // namespace
