// The tool settings panel as a user reaches it: a tool picked from the
// Tools menu, Window ▸ Toggle Settings Panel shows the tool's settings, and
// the pressure slider dragged to its right end makes the next stroke wider.
#include "window/ShotKeeping.h"
#include "window/StrokeMeasure.h"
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

    session.OpenMenu(kWindowMenu);
    session.MenuKey("Up", 3); // from no item up past the collaboration pane's and the layer panel's: Toggle Settings Panel
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> panel = session.WaitForNewSettledWindow(known);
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
