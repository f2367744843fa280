// The keyboard shortcuts as a user changes them in the real program: Edit ▸
// Keyboard Shortcuts… lists the groups, a click opens Canvas Commands, the
// add button of Canvas Zoom In asks for the keys, Ctrl+Shift+K pressed there
// and Return confirm them, and Return closes the pane. The new keys then
// zoom the painting in (a stroke shows thicker), and again after the
// program has been started anew.
#include "window/StrokeMeasure.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// In the pane, under its 30 high title bar: group headers 26 high, rows one
// unit apart; Canvas Commands is the second group, Canvas Zoom In its first
// command (30 high) with the add button 19 in from the list's right end,
// which the 10 wide scroll bar follows.
constexpr int kTitleBar = 30, kHeaderHeight = 26, kRowGap = 1;
constexpr int kCanvasHeaderY = kTitleBar + kHeaderHeight + kRowGap + kHeaderHeight / 2;
constexpr int kZoomInAddY = kTitleBar + 2 * (kHeaderHeight + kRowGap) + 15;
constexpr int kAddFromRight = 10 + 19;
constexpr int kStrokeHalfLength = 150;

class ShortcutsWindow : public ::testing::Test {
protected:
    // The keys zoom the painting in: a stroke painted before grows thicker on the screen.
    bool KeysZoomIn(const std::string& keys, const std::string& shots)
    {
        const ScreenBox canvas = m_Session.Canvas();
        const int x = canvas.CentreX(), y = canvas.CentreY();
        const ScreenBox around{x - 100, y - 150, 200, 300};
        m_Session.Drag(x - kStrokeHalfLength, y, x + kStrokeHalfLength, y);
        m_Session.ParkPointer();
        if (!m_Session.WaitUntil([&] { return StrokeThickness(m_Session.Shoot(around), around) > 4; })) {
            ADD_FAILURE() << "the stroke did not show";
            return false;
        }
        const Screenshot before = m_Session.ShootWhenStill(around);
        m_Session.Key(keys);
        if (!m_Session.WaitUntil([&] { return m_Session.Shoot(around) != before; }))
            return false;
        const Screenshot after = m_Session.ShootWhenStill(around);
        KeepShot(m_Session.ShootWhenStill(canvas), shots + ".png");
        const int thin = StrokeThickness(before, around), thick = StrokeThickness(after, around);
        EXPECT_GT(thick * 100, thin * 110) << thin << " rows before, " << thick << " after";
        return thick * 100 > thin * 110;
    }

    WindowSession m_Session;
};

TEST_F(ShortcutsWindow, KeysSetInThePaneZoomInAndStaySetAfterARestart)
{
    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    const std::vector<WindowInfo> known = m_Session.Windows();
    // Edit ▸ Keyboard Shortcuts…: up from the top wraps to Painting Size…,
    // then Preferences…, then the shortcuts.
    m_Session.OpenMenu(1);
    m_Session.MenuKey("Up", 3);
    m_Session.Key("Return");
    const std::optional<WindowInfo> shown = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Edit ▸ Keyboard Shortcuts… showed no window";
    ASSERT_TRUE(m_Session.WaitForFocus(shown->id));
    const std::optional<WindowInfo> pane = m_Session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(pane);
    const Screenshot folded = m_Session.ShootWhenStill(pane->box);
    KeepShot(folded, "shortcuts-folded.png");

    m_Session.Click(pane->box.CentreX(), pane->box.y + kCanvasHeaderY);
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(pane->box) != folded; }))
        << "Canvas Commands did not open";
    KeepShot(m_Session.ShootWhenStill(pane->box), "shortcuts-canvas-group.png");
    std::vector<WindowInfo> withPane = m_Session.Windows();
    m_Session.Click(pane->box.x + pane->box.width - kAddFromRight, pane->box.y + kZoomInAddY);
    const std::optional<WindowInfo> dialog = m_Session.WaitForNewWindow(withPane);
    ASSERT_TRUE(dialog) << "the add button asked for no keys";
    ASSERT_TRUE(m_Session.WaitForFocus(dialog->id));
    const Screenshot asked = m_Session.ShootWhenStill(dialog->box);
    m_Session.Key("ctrl+shift+k");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(dialog->box) != asked; }))
        << "the dialog did not show the keys";
    KeepShot(m_Session.ShootWhenStill(dialog->box), "shortcuts-keys-pressed.png");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(dialog->id));
    // The pane takes the keys again once its title bar is clicked.
    m_Session.Click(pane->box.CentreX(), pane->box.y + kTitleBar / 2);
    ASSERT_TRUE(m_Session.WaitForFocus(pane->id));
    KeepShot(m_Session.ShootWhenStill(pane->box), "shortcuts-key-added.png");
    withPane = m_Session.Windows();
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "Return did not confirm the pane";
    // The notice that the keys changed.
    const std::optional<WindowInfo> notice = m_Session.WaitForNewWindow(withPane);
    ASSERT_TRUE(notice);
    ASSERT_TRUE(m_Session.WaitForFocus(notice->id));
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(notice->id));
    ASSERT_TRUE(m_Session.WaitForFocus(m_Session.Main().id));
    EXPECT_TRUE(KeysZoomIn("ctrl+shift+k", "shortcuts-set")) << "the new keys did not zoom in";

    // Quit without keeping the stroke: N answers the question about saving it.
    const std::vector<WindowInfo> before = m_Session.Windows();
    m_Session.Shortcut("ctrl+q");
    const std::optional<WindowInfo> question = m_Session.WaitForNewWindow(before);
    ASSERT_TRUE(question) << "quitting asked nothing about the stroke";
    ASSERT_TRUE(m_Session.WaitForFocus(question->id));
    m_Session.Key("n");
    int exitCode = -1;
    ASSERT_TRUE(m_Session.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(m_Session.Start({}, "Untitled"));
    EXPECT_TRUE(KeysZoomIn("ctrl+shift+k", "shortcuts-restarted")) << "the keys were not kept for the next start";
}

} // namespace
