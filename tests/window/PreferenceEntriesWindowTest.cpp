// A preference as a user changes it in the real program: in Edit ▸
// Preferences… the cursor's section unfolds, a click chooses the tool icon
// style, Return confirms; after the program has been started anew the
// section shows the same choice.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Under the 30 high title bar the sections' headers are 28 high, one unit
// apart: the cursor's is the fourth, after Interface, Advanced and Tablet.
// Its content starts one unit below it; the tool icon button's middle lies
// 298 across and 38 down in it, the brush outline's (the style at the first
// start) 185 across.
constexpr int kTitleBar = 30, kHeader = 28, kGap = 1;
constexpr int kCursorHeaderY = kTitleBar + 3 * (kHeader + kGap) + kHeader / 2;
constexpr int kCursorContentY = kTitleBar + 4 * (kHeader + kGap);
constexpr int kIconsButtonX = 298, kOutlineButtonX = 185, kIconsButtonY = kCursorContentY + 38, kContentHeight = 170;

class PreferenceEntriesWindow : public ::testing::Test {
protected:
    // Edit ▸ Preferences… (up from the menu's top: Painting Size…, then
    // Preferences…) with the cursor's section unfolded: the preferences.
    std::optional<WindowInfo> OpenCursorSection()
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
        const Screenshot folded = m_Session.ShootWhenStill(pane->box);
        m_Session.Click(pane->box.x + kIconsButtonX, pane->box.y + kCursorHeaderY);
        if (!m_Session.WaitUntil([&] { return m_Session.Shoot(pane->box) != folded; }))
            return std::nullopt;
        return pane;
    }
    // The cursor section's content, the pointer on the title bar.
    Screenshot Section(const WindowInfo& pane)
    {
        m_Session.MoveTo(pane.box.CentreX(), pane.box.y + kTitleBar / 2);
        return m_Session.ShootWhenStill({pane.box.x, pane.box.y + kCursorContentY, pane.box.width, kContentHeight}, 4);
    }

    WindowSession m_Session;
};

TEST_F(PreferenceEntriesWindow, TheCursorStyleChosenIsShownAgainAfterARestart)
{
    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    std::optional<WindowInfo> pane = OpenCursorSection();
    ASSERT_TRUE(pane) << "the preferences or the cursor's section did not show";
    const Screenshot before = Section(*pane);
    KeepShot(before, "prefs-cursor-before.png");
    // The pointer stays on the button until the choice shows: a button takes
    // a click only when the pointer is still over it at the release.
    const ScreenBox outline{pane->box.x + kOutlineButtonX - 20, pane->box.y + kIconsButtonY - 20, 40, 40};
    const Screenshot lit = m_Session.Shoot(outline);
    m_Session.Click(pane->box.x + kIconsButtonX, pane->box.y + kIconsButtonY);
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(outline) != lit; }))
        << "the style button did not show the choice";
    const Screenshot chosen = Section(*pane);
    KeepShot(chosen, "prefs-cursor-chosen.png");
    KeepShot(m_Session.ShootWhenStill(pane->box), "prefs-cursor-pane.png");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "Return did not confirm the preferences";

    ASSERT_TRUE(m_Session.WaitForFocus(m_Session.Main().id));
    m_Session.Shortcut("ctrl+q");
    int exitCode = -1;
    ASSERT_TRUE(m_Session.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    pane = OpenCursorSection();
    ASSERT_TRUE(pane) << "the preferences did not show after the restart";
    const Screenshot again = Section(*pane);
    KeepShot(again, "prefs-cursor-after-restart.png");
    EXPECT_TRUE(again.SamePixels(chosen)) << "the section does not show the style chosen before";
    EXPECT_FALSE(again.SamePixels(before));
}

} // namespace
