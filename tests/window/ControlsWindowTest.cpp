// The sliders as a user meets them in the real program: in the canvas
// settings opened from the new painting pane's canvas preview, a slider
// dragged changes the panel's preview, and a value typed into a slider's
// field moves its grip.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The new painting pane: its canvas preview lies in the area above the
// bottom margin and the OK/Cancel area.
constexpr int kOKAreaHeight = 44, kBottomMargin = 12, kPreviewAreaHeight = 100, kPaneMargin = 12;
// The canvas settings panel: title bar 30, margin 12, the 72 high preview
// at the top, then rows 26 high and 30 apart (the paper colour, the
// lighting switch, the paper's opacity, its reflection ...), a label column
// of 110, the value field 56 wide at the right of a row 376 wide.
constexpr int kTitle = 30, kMargin = 12, kPreviewSide = 72, kFirstRow = 92, kRowStep = 30, kRowHeight = 26,
              kLabel = 110, kRowWidth = 376, kField = 56;
constexpr int kOpacityRow = 2, kReflectRow = 3;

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
        return {panel.box.x + kMargin, panel.box.y + kTitle + kFirstRow + row * kRowStep, kRowWidth, kRowHeight};
    }
    static ScreenBox Preview(const WindowInfo& panel)
    {
        return {panel.box.x + kMargin, panel.box.y + kTitle + kMargin, kPreviewSide, kPreviewSide};
    }
    WindowSession m_Session;
};

} // namespace

TEST_F(ControlsWindow, ADraggedSliderChangesThePreviewAndATypedValueMovesTheGrip)
{
    const std::optional<WindowInfo> panel = OpenCanvasSettings();
    ASSERT_TRUE(panel) << "the canvas preview opened no settings";
    const ScreenBox preview = Preview(*panel);
    const ScreenBox opacity = Row(*panel, kOpacityRow);
    const Screenshot previewBefore = m_Session.ShootWhenStill(preview);
    const Screenshot opacityBefore = m_Session.Shoot(opacity);
    // The paper's opacity (full: at its right end) dragged to its left end.
    const int areaLeft = opacity.x + kLabel, areaRight = opacity.x + kRowWidth - kField - 4;
    // A click on the grip first (it stays where it is) brings the pointer there.
    m_Session.Click(areaRight - 4, opacity.CentreY());
    ASSERT_TRUE(m_Session.ShootWhenStill(preview).SamePixels(previewBefore)) << "a click on the grip moved it";
    m_Session.Drag(areaRight - 4, opacity.CentreY(), areaLeft - 20, opacity.CentreY());
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(preview) != previewBefore; }))
        << "dragging the opacity slider left the preview as it was";
    EXPECT_TRUE(m_Session.ShootWhenStill(opacity) != opacityBefore) << "the opacity slider did not move";
    const std::vector<WindowInfo> shown = m_Session.Windows();
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const WindowInfo& w) { return w.id == panel->id; }))
        << "the drag closed the canvas settings";

    // A value typed into the reflection slider's field: its row changes,
    // and typing the same value again changes nothing more.
    const ScreenBox reflect = Row(*panel, kReflectRow);
    const Screenshot reflectBefore = m_Session.ShootWhenStill(reflect);
    m_Session.Click(reflect.x + kRowWidth - kField / 2, reflect.CentreY());
    m_Session.Type("20");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(reflect) != reflectBefore; }))
        << "the typed value did not reach the reflection slider";
    const Screenshot typed = m_Session.ShootWhenStill(reflect);
    KeepShot(typed, "controls-window-green.png");
    m_Session.Click(reflect.x + kRowWidth - kField / 2, reflect.CentreY());
    m_Session.Type("20");
    m_Session.Key("Return");
    EXPECT_TRUE(m_Session.ShootWhenStill(reflect).SamePixels(typed));
    KeepShot(m_Session.Shoot(panel->box), "controls-window-panel.png");
}
