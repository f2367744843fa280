// Panes as the user moves them in the real program: the colour picker
// dragged off the screen comes back onto it when it is shown again, it
// steps aside while a stroke passes under it, and the pointer resting on
// the documents pane's close button brings up its tooltip.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/BuildRoot.h"

namespace {

// The picker's drag handle: its title, 40 x 10 at (8, 8) of its window.
constexpr int kHandleX = 28, kHandleY = 13;

struct gCPoint {
    int x = 0, y = 0;
};

bool Dark(const Screenshot& shot, int x, int y)
{
    const uint32_t p = shot.Pixel(x, y);
    return int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3 < 140;
}

// The middle of a dark cross (x) in the box: dark, with its four diagonal
// neighbours two pixels away dark too.
std::optional<gCPoint> CrossIn(const Screenshot& shot, const ScreenBox& box)
{
    for (int y = box.y + 2; y < box.y + box.height - 2; ++y)
        for (int x = box.x + 2; x < box.x + box.width - 2; ++x)
            if (Dark(shot, x, y) && Dark(shot, x - 2, y - 2) && Dark(shot, x + 2, y + 2) && Dark(shot, x - 2, y + 2) &&
                Dark(shot, x + 2, y - 2))
                return gCPoint{x, y};
    return std::nullopt;
}

class PanelStatesWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Session.Start({}, "Untitled")); }
    // Window, then its nth item, from the keyboard.
    void WindowMenuItem(int item) const
    {
        m_Session.ChooseMenuItem(3, item - 1);
    }
    std::optional<WindowInfo> ShowPicker() const
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        WindowMenuItem(2);
        return m_Session.WaitForNewSettledWindow(known);
    }
    std::optional<WindowInfo> Find(unsigned long id) const
    {
        for (const WindowInfo& window : m_Session.Windows())
            if (window.id == id)
                return window;
        return std::nullopt;
    }
    void Keep(const std::string& name) const
    {
        m_Session.Shoot().Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + name + ".png");
    }
    WindowSession m_Session;
};

} // namespace

// Dragged by its handle towards the screen's bottom right, the picker goes
// partly off the screen; hidden and shown again from the Window menu, it
// comes back whole onto the screen, as near as it can to where it was left.
TEST_F(PanelStatesWindow, APickerDraggedOffTheScreenComesBackOntoIt)
{
    std::optional<WindowInfo> picker = ShowPicker();
    ASSERT_TRUE(picker) << "Window Colour Picker showed no picker";
    const ScreenBox screen = m_Session.Shoot().Box();
    const int fromX = picker->box.x + kHandleX, fromY = picker->box.y + kHandleY;
    m_Session.Drag(fromX, fromY, screen.width - 40, screen.height - 30, 24);
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const std::optional<WindowInfo> now = Find(picker->id);
        return now && now->box.x + now->box.width > screen.width && now->box.y + now->box.height > screen.height;
    })) << "the picker did not follow its handle off the screen";
    Keep("picker-off-screen");

    WindowMenuItem(2);
    ASSERT_TRUE(m_Session.WaitForWindowGone(picker->id)) << "Window Colour Picker did not hide the picker";
    picker = ShowPicker();
    ASSERT_TRUE(picker) << "the picker did not come again";
    // The picker is shown where it was left and then pulled onto the
    // screen; a busy desktop can let it stand there a moment first.
    m_Session.WaitUntil([&] {
        const std::optional<WindowInfo> now = Find(picker->id);
        if (now)
            picker = now;
        return now && now->box.x + now->box.width == screen.width && now->box.y + now->box.height == screen.height;
    });
    EXPECT_EQ(picker->box.x + picker->box.width, screen.width) << "the picker is not against the right edge";
    EXPECT_EQ(picker->box.y + picker->box.height, screen.height) << "the picker is not against the bottom edge";
    ASSERT_FALSE(m_Session.ShootWhenStill(picker->box).Empty());
    Keep("picker-back");
}

// A stroke that passes under the picker hides it while the button is down;
// let go, the picker is back where it was.
TEST_F(PanelStatesWindow, ThePickerStepsAsideFromAStroke)
{
    std::optional<WindowInfo> picker = ShowPicker();
    ASSERT_TRUE(picker);
    const ScreenBox canvas = m_Session.Canvas();
    // The picker's handle to the middle of the canvas.
    m_Session.Drag(picker->box.x + kHandleX, picker->box.y + kHandleY, canvas.CentreX(), canvas.CentreY(), 12);
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const std::optional<WindowInfo> now = Find(picker->id);
        return now && now->box.x == canvas.CentreX() - kHandleX && now->box.y == canvas.CentreY() - kHandleY;
    })) << "the picker did not move onto the canvas";
    picker = Find(picker->id);
    const int y = picker->box.CentreY();
    m_Session.Press(canvas.x + 20, y);
    for (int x = canvas.x + 40; x < picker->box.x + 40; x += 20)
        m_Session.MoveTo(x, y);
    EXPECT_TRUE(m_Session.WaitUntil([&] { return !Find(picker->id); })) << "the picker stayed under the stroke";
    Keep("stroke-under-picker");
    m_Session.Release();
    const std::optional<WindowInfo> back = m_Session.WaitForWindow(picker->title);
    ASSERT_TRUE(back) << "the picker did not come back after the stroke";
    EXPECT_EQ(back->box, picker->box);
}

// The pointer resting on the new painting pane's close button brings up a
// dark tip with its text above the pointer; moving away takes it down.
TEST_F(PanelStatesWindow, RestingOnTheCloseButtonShowsItsTooltip)
{
    // File, then its first item (New…), from the keyboard.
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(0, 0);
    const std::optional<WindowInfo> pane = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "File New showed no pane";
    // The close button's cross at the right end of the 30-point title bar:
    // the pointer goes to where its two strokes meet.
    const Screenshot shown = m_Session.ShootWhenStill(pane->box);
    const std::optional<gCPoint> cross = CrossIn(shown, {pane->box.x + pane->box.width - 40, pane->box.y + 3, 40, 26});
    ASSERT_TRUE(cross) << "no close button in the pane's title bar";
    known = m_Session.Windows();
    m_Session.MoveTo(cross->x - 1, cross->y);
    m_Session.MoveTo(cross->x, cross->y);
    const std::optional<WindowInfo> tipShown = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(tipShown) << "no tooltip came up over the close button";
    // The tip is sized to its text and placed once it shows.
    const std::optional<WindowInfo> tip = m_Session.WaitForWindowSettled(tipShown->id);
    ASSERT_TRUE(tip) << "the tip did not settle";
    EXPECT_LT(tip->box.y + tip->box.height, cross->y) << "the tip is not above the pointer";
    // On a busy desktop the tip's window can stand for a moment over what
    // lies beneath it, then dark without its text: the whole tip is waited for.
    int dark = 0, light = 0;
    m_Session.WaitUntil([&] {
        const Screenshot shot = m_Session.Shoot(tip->box);
        dark = light = 0;
        for (int y = tip->box.y; y < tip->box.y + tip->box.height; ++y)
            for (int x = tip->box.x; x < tip->box.x + tip->box.width; ++x) {
                const uint32_t p = shot.Pixel(x, y);
                const int grey = int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
                dark += grey < 80 ? 1 : 0;
                light += grey > 200 ? 1 : 0;
            }
        return dark > tip->box.width * tip->box.height / 2 && light > 10;
    });
    EXPECT_GT(dark, tip->box.width * tip->box.height / 2) << "the tip is not a dark band";
    EXPECT_GT(light, 10) << "the tip shows no text";
    Keep("tooltip");
    m_Session.MoveTo(cross->x - 60, cross->y + 80);
    EXPECT_TRUE(m_Session.WaitForWindowGone(tip->id)) << "the tip stayed after the pointer left";
    m_Session.Key("Escape");
    EXPECT_TRUE(m_Session.WaitForWindowGone(pane->id));
}
