// Tool presets as a user meets them: Tools ▸ Create New Preset… saves the
// oil brush under a typed name with its size, the size is then changed on
// the tool pod, and a click on the preset's tile in Window ▸ Presets
// brings the saved size back, as the width of the next stroke shows.
#include "window/FoundFile.h"
#include "window/ToolPod.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/BuildRoot.h"

namespace {

namespace fs = std::filesystem;

// The menus: Window is three right of File, Tools four. Window's items:
// Documents, Colour Picker, Font…, Tool Picker, …, Presets (9; separators are skipped by the keys);
// Tools': Oil Brush, Custom Brush, Text, Move, Sticker Spray, Sampler, then
// Create New Preset… (6).
constexpr int kWindowMenu = 3, kPresetsItem = 9;
constexpr int kToolsMenu = 4, kCreatePresetItem = 6;
// Inside the add-preset dialog's window: the Apply size toggle's box.
constexpr int kApplySizeX = 23, kApplySizeY = 156;
// Inside the presets pane's window: the first tile.
constexpr int kTileX = 275, kTileY = 58;
// A change of colour that no redraw of the same pixels makes.
constexpr int kPaintedDistance = 40;

void Keep(const Screenshot& shot, const std::string& name)
{
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-presets-" + name + ".png");
}

// Paints a level stroke across the canvas at the height (a share of the
// canvas's height) and answers how many rows it covers in its middle.
int StrokeWidth(WindowSession& session, double at)
{
    const ScreenBox canvas = session.Canvas();
    const int y = canvas.y + int(canvas.height * at);
    const Screenshot before = session.ShootWhenStill(canvas);
    session.Drag(canvas.CentreX() - 120, y, canvas.CentreX() + 120, y);
    session.ParkPointer();
    Screenshot after;
    session.WaitUntil([&] {
        after = session.ShootWhenStill(canvas);
        return after.Difference(before).width > 100;
    });
    int rows = 0;
    for (int row = canvas.y; row < canvas.y + canvas.height; ++row)
        if (ColourDistance(after.Pixel(canvas.CentreX(), row), before.Pixel(canvas.CentreX(), row)) > kPaintedDistance)
            ++rows;
    return rows;
}

} // namespace

TEST(PresetsWindow, APresetSavedWithItsSizeBringsTheSizeBackWhenItsTileIsClicked)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const int firstWidth = StrokeWidth(session, 0.25);
    ASSERT_GT(firstWidth, 10) << "the oil brush painted no stroke";

    // Save the oil brush as "Broad", its size applied when it comes back.
    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kToolsMenu, kCreatePresetItem);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Create New Preset… showed no dialog";
    const std::optional<WindowInfo> dialog = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(session.WaitForFocus(dialog->id));
    session.Key("ctrl+a");
    session.Type("Broad");
    session.Click(dialog->box.x + kApplySizeX, dialog->box.y + kApplySizeY);
    Keep(session.ShootWhenStill(dialog->box), "dialog");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(dialog->id)) << "the dialog stays up";
    const fs::path data = session.DataFolder();
    std::optional<fs::path> saved;
    ASSERT_TRUE(session.WaitUntil([&] { return bool(saved = FindFile(data, "Broad.pvtp")); }))
        << "no preset file was written";
    EXPECT_NE(saved->string().find("Oil Brush"), std::string::npos) << *saved;

    // A much smaller brush: a drag to the left on the tool pod. The pod
    // follows the pointer on the heartbeat, so a drag that a busy desktop
    // delivers at once may change the pod's look (its read-out) and not
    // the size: the stroke tells, and the drag is tried again, slower.
    const ScreenBox canvas = session.Canvas();
    const int podX = canvas.x + toolpod::kPodMargin + toolpod::kToolPodHalfWidth;
    const int podY = canvas.y + canvas.height - toolpod::kPodMargin - toolpod::kPodHalfHeight;
    const ScreenBox podBox{podX - 40, podY - 20, 80, 40};
    int smallWidth = firstWidth;
    using std::chrono::milliseconds;
    const struct { milliseconds pause; double at; } tries[] = {
        {milliseconds(30), 0.45}, {milliseconds(150), 0.55}, {milliseconds(300), 0.65}};
    for (const auto& attempt : tries) {
        const Screenshot podBefore = session.ShootWhenStill(podBox);
        toolpod::DragPod(session, podX, podY, -90, attempt.pause);
        session.ParkPointer();
        session.WaitUntil([&] { return session.Shoot(podBox) != podBefore; }, std::chrono::seconds(20));
        Keep(session.ShootWhenStill(podBox), "pod");
        smallWidth = StrokeWidth(session, attempt.at);
        if (smallWidth < firstWidth / 2)
            break;
    }
    EXPECT_LT(smallWidth, firstWidth / 2) << "the size did not change";

    // The preset's tile in the presets pane brings the saved size back.
    known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kPresetsItem);
    const std::optional<WindowInfo> paneShown = session.WaitForNewWindow(known);
    ASSERT_TRUE(paneShown) << "Window ▸ Presets showed no pane";
    const std::optional<WindowInfo> pane = session.WaitForWindowSettled(paneShown->id);
    ASSERT_TRUE(pane);
    Keep(session.ShootWhenStill(pane->box), "pane");
    // The tile: the first of the page, right of the group column.
    session.Click(pane->box.x + kTileX, pane->box.y + kTileY);
    Keep(session.ShootWhenStill(pane->box), "pane-applied");
    session.CloseByWindowManager(pane->id);
    const int restoredWidth = StrokeWidth(session, 0.75);
    Keep(session.ShootWhenStill(session.Main().box), "strokes");
    EXPECT_NEAR(restoredWidth, firstWidth, 3) << "the preset's size did not come back";
}
