// Popups as the user meets them in the real program: the bar over the
// canvas opens the floating tool picker hanging under it, a click outside
// puts it away, and its tear-off button leaves it an ordinary pane that
// follows its title bar and stays when the canvas is clicked. The tool
// picker docked by the tool pod draws its sample stroke and its size, and
// a tooltip is a dark band from edge to edge.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/BuildRoot.h"

namespace {

// The bar stands 10 in from the canvas's top-left corner, 34 high; its tool
// button's middle is 32 in and 27 down.
constexpr int kBarBottom = 44, kToolButtonX = 32, kToolButtonY = 27;
// A pane's title bar is 30 high; its rightmost button's middle is 13 in
// from the right, and its drag area starts at the left.
constexpr int kTitleMiddle = 15, kRightButtonInset = 13, kDragX = 20;
// The tool pod's middle above the canvas's bottom-left corner, and in the
// docked tool picker (234 × 250, in the canvas's bottom-left corner) the
// sample (164 × 40 at (10, 204)) and the size (52 × 40 beside it).
constexpr int kToolPodX = 45, kToolPodUp = 27, kPickerHeight = 250;
constexpr int kSampleX = 10, kSampleY = 204, kSampleWidth = 164, kSampleHeight = 40, kSizeX = 176, kSizeWidth = 52;

int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

int Grey(uint32_t pixel)
{
    return (Channel(pixel, 16) + Channel(pixel, 8) + Channel(pixel, 0)) / 3;
}

// The sample's paint is a muted blue; paper and frames are grey.
bool SampleBlue(uint32_t pixel)
{
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return b > r + 25 && b > g + 12;
}

int Count(const Screenshot& shot, const ScreenBox& box, bool (*test)(uint32_t))
{
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            count += test(shot.Pixel(x, y)) ? 1 : 0;
    return count;
}

class PopupsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Session.Start({}, "Untitled"));
        m_Canvas = m_Session.Canvas();
    }
    std::optional<WindowInfo> Find(unsigned long id) const
    {
        for (const WindowInfo& window : m_Session.Windows())
            if (window.id == id)
                return window;
        return std::nullopt;
    }
    // Clicks the bar's tool button: the window that comes, settled.
    std::optional<WindowInfo> OpenPopup() const
    {
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.Click(m_Canvas.x + kToolButtonX, m_Canvas.y + kToolButtonY);
        return m_Session.WaitForNewSettledWindow(known);
    }
    void Keep(const std::string& name) const
    {
        m_Session.Shoot().Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + name + ".png");
    }

    WindowSession m_Session;
    ScreenBox m_Canvas;
};

} // namespace

TEST_F(PopupsWindow, TheBarsToolButtonOpensAPopupThatTearsOffIntoAFloatingPane)
{
    // The floating tool picker hangs from the bar's bottom edge; a click on
    // the canvas puts it away.
    std::optional<WindowInfo> popup = OpenPopup();
    ASSERT_TRUE(popup) << "the bar's tool button opened nothing";
    EXPECT_EQ(popup->box.y, m_Canvas.y + kBarBottom + 1) << "the popup does not hang from the bar";
    Keep("popup");
    m_Session.Click(m_Canvas.CentreX() + 200, m_Canvas.CentreY() + 100);
    ASSERT_TRUE(m_Session.WaitForWindowGone(popup->id)) << "a click outside left the popup up";

    // Torn off by the button at its title bar's right end, it hangs from the
    // pointer by its title bar.
    popup = OpenPopup();
    ASSERT_TRUE(popup) << "the popup did not come again";
    const int tearX = popup->box.x + popup->box.width - kRightButtonInset, tearY = popup->box.y + kTitleMiddle;
    m_Session.Click(tearX, tearY);
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const std::optional<WindowInfo> now = Find(popup->id);
        return now && std::abs(now->box.CentreX() - tearX) <= 1 && now->box.y == tearY - kTitleMiddle;
    })) << "the tear-off button did not hang the pane from the pointer";
    std::optional<WindowInfo> pane = m_Session.WaitForWindowSettled(popup->id);
    ASSERT_TRUE(pane);

    // As an ordinary pane it follows its title bar and stays when the
    // canvas is clicked.
    const int fromX = pane->box.x + kDragX, fromY = pane->box.y + kTitleMiddle;
    const int toX = m_Canvas.CentreX(), toY = m_Canvas.CentreY();
    // The window manager moves the window: on a busy machine it may take the
    // drag up only after a quick hand has let go, so a slow drag is tried
    // again once.
    const auto followed = [&] {
        const std::optional<WindowInfo> now = Find(popup->id);
        return now && now->box.x - pane->box.x > (toX - fromX) / 2 && now->box.y - pane->box.y > (toY - fromY) / 2;
    };
    for (int attempt = 0; attempt < 2 && !followed(); ++attempt) {
        m_Session.Drag(fromX, fromY, toX, toY, 30);
        m_Session.WaitUntil(followed, std::chrono::seconds(10));
    }
    ASSERT_TRUE(followed()) << "the torn-off pane did not follow its title bar";
    m_Session.Click(m_Canvas.x + 60, m_Canvas.y + m_Canvas.height / 2);
    m_Session.ParkPointer();
    EXPECT_TRUE(Find(popup->id)) << "the torn-off pane went at a click outside it";
    Keep("torn-off");
}

TEST_F(PopupsWindow, TheDockedToolPickerShowsItsSampleStrokeAndSize)
{
    const int pickerTop = m_Canvas.y + m_Canvas.height - kPickerHeight;
    const ScreenBox sample{m_Canvas.x + kSampleX, pickerTop + kSampleY, kSampleWidth, kSampleHeight};
    const ScreenBox size{m_Canvas.x + kSizeX, pickerTop + kSampleY, kSizeWidth, kSampleHeight};
    const Screenshot before = m_Session.ShootWhenStill(m_Canvas);
    m_Session.Click(m_Canvas.x + kToolPodX, m_Canvas.y + m_Canvas.height - kToolPodUp);
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const Screenshot now = m_Session.Shoot();
        return now.Pixel(sample.x, sample.y - 20) != before.Pixel(sample.x, sample.y - 20);
    })) << "the tool pod opened no picker";
    m_Session.ParkPointer();
    const Screenshot shot = m_Session.ShootWhenStill(m_Canvas);
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-picker-sample.png");
    EXPECT_GT(Count(shot, sample, SampleBlue), 100) << "no sample stroke in the picker";
    EXPECT_GT(Count(shot, size, [](uint32_t p) { return Grey(p) < 100; }), 20) << "no size in the picker";
}

// Resting on the close button of the new painting pane brings up its tip:
// dark from its left edge to its right, with light text, and no black
// strip beside the band.
TEST_F(PopupsWindow, ATooltipIsADarkBandFromEdgeToEdge)
{
    // File, then its first item (New…), from the keyboard.
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(0, 0);
    const std::optional<WindowInfo> pane = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "File New showed no pane";
    const std::optional<WindowInfo> settled = m_Session.WaitForWindowSettled(pane->id);
    ASSERT_TRUE(settled);
    known = m_Session.Windows();
    const int closeX = settled->box.x + settled->box.width - kRightButtonInset, closeY = settled->box.y + kTitleMiddle;
    m_Session.MoveTo(closeX - 1, closeY);
    m_Session.MoveTo(closeX, closeY);
    const std::optional<WindowInfo> shown = m_Session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "no tooltip came up over the close button";
    const std::optional<WindowInfo> tip = m_Session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(tip);
    const auto banded = [&](const Screenshot& shot) {
        return Grey(shot.Pixel(tip->box.CentreX(), tip->box.y + 3)) < 80;
    };
    m_Session.WaitUntil([&] { return banded(m_Session.Shoot()); }, std::chrono::seconds(10));
    const Screenshot shot = m_Session.ShootWhenStill(tip->box);
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-tooltip-band.png");
    const ScreenBox& box = tip->box;
    int dark = 0, light = 0, blackColumns = 0;
    for (int x = box.x; x < box.x + box.width; ++x) {
        // Past the rounded corners every column is the band's grey, or text.
        int black = 0;
        for (int y = box.y + 6; y < box.y + box.height - 6; ++y) {
            const int grey = Grey(shot.Pixel(x, y));
            black += grey < 20 ? 1 : 0;
            dark += grey < 80 ? 1 : 0;
            light += grey > 200 ? 1 : 0;
        }
        blackColumns += black == box.height - 12 ? 1 : 0;
    }
    EXPECT_GT(dark, box.width * (box.height - 12) / 2) << "the tip is not a dark band";
    EXPECT_EQ(blackColumns, 0) << "a black strip beside the band of " << box.width;
    EXPECT_GT(light, 10) << "the tip shows no text";
}
