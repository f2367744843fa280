// The tool settings panel as a user reaches it: a tool picked from the
// Tools menu, Window ▸ Toggle Settings Panel shows the tool's settings, and
// the pressure slider dragged to its right end makes the next stroke wider.
#include "window/ShotKeeping.h"
#include "window/StrokeMeasure.h"
#include "window/ToolPod.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr int kWindowMenu = 3, kToolsMenu = 4, kOilBrushItem = 0;
// The panel's content starts under its title bar with the preset area (44
// high, then 11); its first row is the oil brush's pressure slider, 10 in
// from either side of the 300 wide content: a label of 110, the track, a
// field of 56 at the right.
constexpr int kTitle = 30, kFirstRowTop = 44 + 11, kRowHeight = 26, kInset = 10, kRowWidth = 280, kLabel = 110,
              kField = 56;
constexpr int kStrokeHalfLength = 90, kAround = 60;
// The fill's rows in its gradient mode, under the preset area: its modes'
// tabs (moved up 10), the blend mode's grid (46 high, moved up 5), the
// opacity slider and a separator, then the gradient strip, 264 wide beside
// its menu button at the panel's right.
constexpr int kStripTop = kFirstRowTop - 10 + kRowHeight + 10 - 5 + 46 + 10 + kRowHeight + 10 + 1 + 10;
constexpr int kPanelWidth = 300, kStripWidth = 264;
constexpr uint32_t kPanelWhite = 0xFFFFFF;

// Window ▸ Toggle Settings Panel: the panel, settled.
std::optional<WindowInfo> OpenPanel(WindowSession& session)
{
    session.OpenMenu(kWindowMenu);
    session.MenuKey("Up", 3); // from no item up past the collaboration pane's and the layer panel's: Toggle Settings Panel
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    return session.WaitForNewSettledWindow(known);
}

// A horizontal stroke through the middle of the box, and how thick it shows.
int PaintAndMeasure(WindowSession& session, const ScreenBox& box)
{
    const Screenshot before = session.ShootWhenStill(box);
    const int x = box.CentreX(), y = box.CentreY();
    session.Drag(x - kStrokeHalfLength, y, x + kStrokeHalfLength, y);
    session.ParkPointer();
    if (!session.WaitUntil([&] { return StrokeThickness(session.Shoot(box), box) > 2; }))
        return 0;
    return StrokeThickness(session.ShootWhenStill(box), box);
}

} // namespace

TEST(ToolSettingsWindow, ThePressureSliderDraggedToItsEndMakesTheStrokeWider)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    session.ChooseMenuItem(kToolsMenu, kOilBrushItem);

    const std::optional<WindowInfo> panel = OpenPanel(session);
    ASSERT_TRUE(panel) << "Window ▸ Toggle Settings Panel showed no panel";
    const Screenshot shown = session.ShootWhenStill(panel->box);
    KeepShot(shown, "tool-settings-panel");

    // Strokes go on the half of the canvas the panel leaves free.
    const ScreenBox canvas = session.Painting();
    const bool panelRight = panel->box.x + panel->box.width / 2 > canvas.CentreX();
    const int x0 = panelRight ? canvas.x + 20 : canvas.x + canvas.width / 2 + 20;
    const ScreenBox first{x0, canvas.y + canvas.height / 4 - kAround, 2 * kStrokeHalfLength + 40, 2 * kAround};
    const ScreenBox second{x0, canvas.y + 3 * canvas.height / 4 - kAround, first.width, 2 * kAround};
    const int thin = PaintAndMeasure(session, first);
    ASSERT_GT(thin, 2) << "the first stroke did not show";

    // Pressed on the track and dragged past its right end: the whole pressure.
    const int rowY = panel->box.y + kTitle + kFirstRowTop + kRowHeight / 2;
    const int trackLeft = panel->box.x + kInset + kLabel, trackRight = panel->box.x + kInset + kRowWidth - kField - 8;
    session.Press((trackLeft + trackRight) / 2, rowY);
    session.MoveTo(trackRight - 10, rowY);
    session.MoveTo(trackRight + 30, rowY);
    session.Release();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(panel->box).SamePixels(shown); }))
        << "the slider did not move";
    KeepShot(session.ShootWhenStill(panel->box), "tool-settings-pressure-full");

    const int thick = PaintAndMeasure(session, second);
    KeepShot(session.ShootWhenStill(canvas), "tool-settings-strokes");
    // Twice the pressure shows a clearly wider oil stroke (37 to 48 on the test's desktop).
    EXPECT_GT(thick, thin * 6 / 5) << "the stroke after the drag is " << thick << " thick, the one before " << thin;
}

// The fill tool picked from the tool pod, its Gradient tab clicked in the
// panel: the strip of the current gradient shows, and a click on it opens
// the gradient editor.
TEST(ToolSettingsWindow, TheFillsGradientTabShowsTheStripThatOpensTheEditor)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<toolpod::SToolPod> pod = toolpod::FindToolPod(session);
    ASSERT_TRUE(pod) << "no tool pod in the bottom-left corner";
    ASSERT_TRUE(toolpod::PickTool(session, *pod, toolpod::kFillX, toolpod::kFillY));
    const std::optional<WindowInfo> panel = OpenPanel(session);
    ASSERT_TRUE(panel) << "Window ▸ Toggle Settings Panel showed no panel";
    const Screenshot flood = session.ShootWhenStill(panel->box);
    KeepShot(flood, "tool-settings-fill-flood.png");

    // The fill's modes are the first row, moved up 10: three tabs across the panel.
    const int tabsY = panel->box.y + kTitle + kFirstRowTop - 10 + kRowHeight / 2;
    session.Click(panel->box.x + kInset + kRowWidth / 2, tabsY);
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(panel->box).SamePixels(flood); }))
        << "the Gradient tab changed nothing";
    const std::optional<WindowInfo> shown = session.WaitForWindowSettled(panel->id);
    ASSERT_TRUE(shown);
    const Screenshot gradient = session.ShootWhenStill(shown->box);
    KeepShot(gradient, "tool-settings-fill-gradient.png");

    // The strip runs from the current gradient's start at its left to its
    // end at its right (the main colour to the secondary at the first start).
    const int stripY = shown->box.y + kTitle + kStripTop + kRowHeight / 2;
    const int stripLeft = shown->box.x + 4, stripRight = shown->box.x + kStripWidth - 4;
    EXPECT_GT(ColourDistance(gradient.Pixel(stripLeft, stripY), gradient.Pixel(stripRight, stripY)), 100)
        << "the strip shows no gradient";
    EXPECT_GT(ColourDistance(gradient.Pixel(stripLeft, stripY), kPanelWhite), 60);

    // A click on the strip opens the editor; its Cancel leaves the strip.
    std::vector<WindowInfo> known = session.Windows();
    session.Click(shown->box.x + kStripWidth / 2, stripY);
    std::optional<WindowInfo> editor = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(editor) << "a click on the strip opened no gradient editor";
    KeepShot(session.ShootWhenStill(editor->box), "tool-settings-fill-editor.png");
    // Escape goes to the window that has the keyboard, which may come late on a loaded desktop.
    ASSERT_TRUE(session.WaitForFocus(editor->id)) << "the gradient editor never took the keyboard";
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(editor->id)) << "Escape left the editor up";

    // The menu button beside the strip: its third item is the gradient library.
    known = session.Windows();
    session.ClickForMenu(shown->box.x + kStripWidth + (kPanelWidth - kStripWidth) / 2, stripY);
    KeepShot(session.Shoot(), "tool-settings-fill-strip-menu.png");
    session.MenuKey("Down", 3);
    session.Key("Return");
    const std::optional<WindowInfo> library = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(library) << "the strip's menu opened no gradient library";
    KeepShot(session.ShootWhenStill(library->box), "tool-settings-fill-library.png");
    ASSERT_TRUE(session.WaitForFocus(library->id)) << "the gradient library never took the keyboard";
    session.Key("Escape");
    EXPECT_TRUE(session.WaitForWindowGone(library->id)) << "Escape left the library up";
}
