// A check box as a user meets it in the real program: in Edit ▸
// Preferences… the interface's section shows "Menu Buttons in the Menu Bar"
// with an empty box in a fresh home; a click ticks it, Return keeps it (a
// notice says that it comes with the next start), and once the program has
// been started anew the box shows the tick again.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Under the 30 high title bar the first section's header is 28 high; its
// content starts one unit below it. The switches stand 10 down in it, one
// 28 high row each; a switch's box is 16 square, 16 across and 4 down in
// its row. The menu buttons' switch is the third.
constexpr int kTitleBar = 30, kHeader = 28, kContentY = kTitleBar + kHeader + 1;
constexpr int kBoxX = 16, kBoxSide = 16, kMenuButtonsBoxY = kContentY + 10 + 2 * 28 + 4;

// A box's tick: dark pixels inside the white box.
bool Dark(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 110 && ((pixel >> 8) & 0xFF) < 110 && (pixel & 0xFF) < 110;
}

class CheckBoxesWindow : public ::testing::Test {
protected:
    // Edit ▸ Preferences… (up from the menu's top: Painting Size…, then
    // Preferences…) with the interface's section unfolded.
    std::optional<WindowInfo> OpenInterfaceSection()
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.OpenMenu(1);
        m_Session.MenuKey("Up", 2);
        m_Session.Key("Return");
        const std::optional<WindowInfo> shown = m_Session.WaitForNewWindow(known);
        if (!shown || !m_Session.WaitForFocus(shown->id))
            return std::nullopt;
        const std::optional<WindowInfo> pane = m_Session.WaitForWindowSettled(shown->id);
        if (!pane)
            return std::nullopt;
        const ScreenBox box = Box(*pane);
        const Screenshot folded = m_Session.ShootWhenStill(box);
        m_Session.Click(pane->box.CentreX(), pane->box.y + kTitleBar + kHeader / 2);
        if (!m_Session.WaitUntil([&] { return !m_Session.Shoot(box).SamePixels(folded); }))
            return std::nullopt;
        return pane;
    }
    // The menu buttons' box, inside its frame.
    static ScreenBox Box(const WindowInfo& pane)
    {
        return {pane.box.x + kBoxX + 2, pane.box.y + kMenuButtonsBoxY + 2, kBoxSide - 4, kBoxSide - 4};
    }
    // How much of the box the tick covers, the pointer away on the title bar.
    int Ticked(const WindowInfo& pane)
    {
        m_Session.MoveTo(pane.box.CentreX(), pane.box.y + kTitleBar / 2);
        const ScreenBox box = Box(pane);
        return m_Session.ShootWhenStill(box).CountWhere(box, &Dark);
    }

    WindowSession m_Session;
};

} // namespace

TEST_F(CheckBoxesWindow, APreferencesBoxShowsItsTickAfterAClickAndAfterARestart)
{
    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    std::optional<WindowInfo> pane = OpenInterfaceSection();
    ASSERT_TRUE(pane) << "the preferences or their interface section did not show";
    KeepShot(m_Session.ShootWhenStill(pane->box), "checkbox-before.png");
    EXPECT_EQ(Ticked(*pane), 0) << "the box is not empty in a fresh home";

    const ScreenBox box = Box(*pane);
    m_Session.Click(box.CentreX(), box.CentreY());
    EXPECT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(box).CountWhere(box, &Dark) > 4; }))
        << "the click showed no tick";
    KeepShot(m_Session.ShootWhenStill(pane->box), "checkbox-ticked.png");
    const std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "Return did not confirm the preferences";
    // The menu buttons come with the next start, which a notice says.
    const std::optional<WindowInfo> notice = m_Session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(notice) << "no notice told that the change comes with the next start";
    ASSERT_TRUE(m_Session.WaitForFocus(notice->id));
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(notice->id));

    ASSERT_TRUE(m_Session.WaitForFocus(m_Session.Main().id));
    m_Session.Shortcut("ctrl+q");
    int exitCode = -1;
    ASSERT_TRUE(m_Session.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    pane = OpenInterfaceSection();
    ASSERT_TRUE(pane) << "the preferences did not show after the restart";
    KeepShot(m_Session.ShootWhenStill(pane->box), "checkbox-after-restart.png");
    EXPECT_GT(Ticked(*pane), 4) << "the box shows no tick after the restart";
}
