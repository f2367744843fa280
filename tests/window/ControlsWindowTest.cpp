// The sliders as a user meets them in the real program: in the canvas
// settings opened from the new painting pane's canvas preview, a slider
// dragged changes the paper swatch, and a value typed into a slider's field
// moves its grip.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The new painting pane: its canvas preview lies in the area above the
// bottom margin and the OK/Cancel area.
constexpr int kOKAreaHeight = 44, kBottomMargin = 12, kPreviewAreaHeight = 100, kPaneMargin = 12;
// The canvas settings panel: title bar 30, margin 12, rows 26 high and 30
// apart (the swatch first, then red, green, blue ...), a label column of
// 110, the value field 56 wide at the right of a row 376 wide.
constexpr int kTitle = 30, kMargin = 12, kRowStep = 30, kRowHeight = 26, kLabel = 110, kRowWidth = 376,
              kField = 56;

class ControlsWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Session.Start({}, "Untitled")); }
    std::optional<WindowInfo> OpenCanvasSettings()
    {
        std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.ChooseMenuItem(0, 0);
        const std::optional<WindowInfo> pane = m_Session.WaitForNewWindow(known);
        if (!pane)
            return std::nullopt;
        known = m_Session.Windows();
        const int y = pane->box.y + pane->box.height - kOKAreaHeight - kBottomMargin - kPreviewAreaHeight / 2;
        m_Session.Click(pane->box.x + kPaneMargin + 30, y);
        return m_Session.WaitForNewWindow(known);
    }
    static ScreenBox Row(const WindowInfo& panel, int row)
    {
        return {panel.box.x + kMargin, panel.box.y + kTitle + kMargin + row * kRowStep, kRowWidth, kRowHeight};
    }
    WindowSession m_Session;
};

} // namespace

TEST_F(ControlsWindow, ADraggedSliderTintsTheSwatchAndATypedValueMovesTheGrip)
{
    const std::optional<WindowInfo> panel = OpenCanvasSettings();
    ASSERT_TRUE(panel) << "the canvas preview opened no settings";
    const ScreenBox swatch = Row(*panel, 0);
    const ScreenBox red = Row(*panel, 1);
    const Screenshot swatchBefore = m_Session.ShootWhenStill(swatch);
    const Screenshot redBefore = m_Session.Shoot(red);
    // The red slider (white paper: at its right end) dragged to its left end.
    const int areaLeft = red.x + kLabel, areaRight = red.x + kRowWidth - kField - 4;
    // A click on the grip first (it stays where it is) brings the pointer there.
    m_Session.Click(areaRight - 4, red.CentreY());
    ASSERT_TRUE(m_Session.ShootWhenStill(swatch).SamePixels(swatchBefore)) << "a click on the grip moved it";
    m_Session.Drag(areaRight - 4, red.CentreY(), areaLeft - 20, red.CentreY());
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(swatch) != swatchBefore; }))
        << "dragging the red slider left the swatch as it was";
    EXPECT_TRUE(m_Session.ShootWhenStill(red) != redBefore) << "the red slider did not move";
    const std::vector<WindowInfo> shown = m_Session.Windows();
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const WindowInfo& w) { return w.id == panel->id; }))
        << "the drag closed the canvas settings";

    // A value typed into the green slider's field: its row changes, and
    // typing the same value again changes nothing more.
    const ScreenBox green = Row(*panel, 2);
    const Screenshot greenBefore = m_Session.ShootWhenStill(green);
    m_Session.Click(green.x + kRowWidth - kField / 2, green.CentreY());
    m_Session.Type("20");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(green) != greenBefore; }))
        << "the typed value did not reach the green slider";
    const Screenshot typed = m_Session.ShootWhenStill(green);
    typed.Save("controls-window-green.png");
    m_Session.Click(green.x + kRowWidth - kField / 2, green.CentreY());
    m_Session.Type("20");
    m_Session.Key("Return");
    EXPECT_TRUE(m_Session.ShootWhenStill(green).SamePixels(typed));
    m_Session.Shoot(panel->box).Save("controls-window-panel.png");
}
