// The panes as a user meets them in the real program: the new painting pane
// opened from the File menu, its fields walked with Tab, closed with OK by
// the mouse or by Return (a new painting of the size typed) and cancelled
// when the window manager closes its window.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Where the pane's parts lie inside its window (its title bar is 30 high,
// its fields 26 high and 32 apart below a margin of 12 and the size
// entry's tabs and presets row, 64 high, its OK button at the bottom right,
// 96 by 28, 10 from the edges of an area 44 high).
constexpr int kTitleHeight = 30, kFieldTop = 12 + 64, kFieldStep = 32, kFieldHeight = 26;
constexpr int kOKFromRight = 10 + 48, kOKFromBottom = 22;

class PanesWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Session.Start({}, "Untitled")); }
    // File, then its first item (New…) from the keyboard, as the menu opens
    // under the pointer; the pane's window once it has the focus.
    std::optional<WindowInfo> OpenNewPainting()
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.ChooseMenuItem(0, 0);
        std::optional<WindowInfo> pane = m_Session.WaitForNewWindow(known);
        if (pane && !m_Session.WaitForFocus(pane->id))
            return std::nullopt;
        return pane;
    }
    // The screen band of a size field's row.
    static ScreenBox FieldRow(const WindowInfo& pane, int row)
    {
        return {pane.box.x, pane.box.y + kTitleHeight + kFieldTop + row * kFieldStep, pane.box.width, kFieldHeight};
    }
    WindowSession m_Session;
};

} // namespace

// The width field comes up selected: typing replaces it; Tab moves to the
// height, whose row alone changes as it is typed; OK by the mouse makes the
// painting. The pane comes again with that painting's size in its fields.
TEST_F(PanesWindow, FileNewTabsThroughTheFieldsAndOKByTheMouseMakesThePainting)
{
    std::optional<WindowInfo> pane = OpenNewPainting();
    ASSERT_TRUE(pane) << "File New showed no pane";
    EXPECT_TRUE(m_Session.Main().box.Contains(pane->box.CentreX(), pane->box.CentreY()))
        << "the pane is not over the painting's window";
    m_Session.Type("320");
    m_Session.Key("Tab");
    const Screenshot before = m_Session.ShootWhenStill(FieldRow(*pane, 0));
    const Screenshot beforeHeight = m_Session.Shoot(pane->box);
    m_Session.Type("240");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(pane->box) != beforeHeight; }));
    const ScreenBox typed = m_Session.Shoot(pane->box).Difference(beforeHeight);
    const ScreenBox height = FieldRow(*pane, 1);
    EXPECT_TRUE(height.Contains(typed.x, typed.y) && height.Contains(typed.x, typed.y + typed.height - 1))
        << "typing after Tab changed " << typed.x << "," << typed.y << " " << typed.width << "x" << typed.height;
    // Both fields as they show the size typed, the focus gone on to the
    // resolution: read once they have stood still for half a second, as
    // the control rewrites every field when a value is applied.
    m_Session.Key("Tab");
    constexpr int kSettledShots = 10;
    const Screenshot width = m_Session.ShootWhenStill(FieldRow(*pane, 0), kSettledShots);
    const Screenshot heightShown = m_Session.ShootWhenStill(FieldRow(*pane, 1), kSettledShots);
    EXPECT_TRUE(width.SamePixels(before)) << "the width typed did not stay";

    m_Session.Click(pane->box.x + pane->box.width - kOKFromRight, pane->box.y + pane->box.height - kOKFromBottom);
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "OK did not close the pane";
    ASSERT_TRUE(m_Session.WaitForWindow("Untitled-2")) << "OK made no new painting";

    pane = OpenNewPainting();
    ASSERT_TRUE(pane) << "the pane does not come a second time";
    m_Session.Key("Tab");
    m_Session.Key("Tab");
    // A busy desktop can show the pane a frame at a time: the fields are
    // waited for, not read from the first still frame.
    const auto shows = [&](int row, const Screenshot& expected) {
        return m_Session.WaitUntil([&] { return m_Session.Shoot(FieldRow(*pane, row)).SamePixels(expected); });
    };
    EXPECT_TRUE(shows(0, width)) << "the new painting is not 320 wide";
    EXPECT_TRUE(shows(1, heightShown)) << "the new painting is not 240 high";
    m_Session.Key("Escape");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id));
}

// Return in a field confirms; closing the pane's window through the window
// manager cancels, and the pane comes again as new.
TEST_F(PanesWindow, ReturnConfirmsAndTheWindowManagersCloseCancels)
{
    std::optional<WindowInfo> pane = OpenNewPainting();
    ASSERT_TRUE(pane);
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "Return did not close the pane";
    ASSERT_TRUE(m_Session.WaitForWindow("Untitled-2")) << "Return made no new painting";

    pane = OpenNewPainting();
    ASSERT_TRUE(pane) << "the pane does not come a second time";
    m_Session.CloseByWindowManager(pane->id);
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "the window manager's close left the pane";
    // A painting would have been made before the pane's window went.
    EXPECT_EQ(m_Session.MainTitle(), "Untitled-2") << "a cancelled pane made a painting";

    pane = OpenNewPainting();
    ASSERT_TRUE(pane) << "after a cancel the pane does not come again";
    m_Session.Key("Escape");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id));
}
