// The drawing aids' panes as a user reaches them: View ▸ Toggle Guides
// Panel opens the guides pane, whose show toggle turns the canvas grid on
// and whose cell size slider makes the cells larger; View ▸ Edit
// Perspective opens the perspective tool panel, whose mode buttons choose
// how the tool edits, and the room's wall then follows a drag.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// View stands fifth right of File: Toggle Perspective, Snap, Edit
// Perspective, then after a separator Toggle Guides Panel.
constexpr int kViewMenu = 5, kPerspectiveItem = 12, kEditItem = 14, kGuidesPanelItem = 15;
// The panes' title bar, and their controls from the content's top left:
// the show toggle's box in the second row, the cell size slider's track
// near its right end on the grid page, and the perspective panel's first
// mode button.
constexpr int kTitle = 30, kShowX = 22, kShowY = 42 + 12, kCellTrackX = 212, kCellY = 196 + 2 * 30 + 12;
constexpr int kEditModeX = 56, kDeleteModeX = 56 + 93, kModeY = 66 + 13;
constexpr int kChanged = 40;

// The columns of the painting in which most pixels differ from the plain paper: grid lines or guides.
std::vector<int> LineColumns(const Screenshot& shot, const Screenshot& paper, const ScreenBox& painting)
{
    std::vector<int> columns;
    for (int x = painting.x + 2; x < painting.x + painting.width - 2; ++x) {
        int n = 0;
        for (int y = painting.y + 2; y < painting.y + painting.height - 2; y += 2)
            n += ColourDistance(shot.Pixel(x, y), paper.Pixel(x, y)) > kChanged ? 1 : 0;
        if (n * 2 * 10 > painting.height * 7 && (columns.empty() || x > columns.back() + 2))
            columns.push_back(x);
    }
    return columns;
}

// The guides' orange of the perspective room: much more red than blue.
bool IsGuide(uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF) - int(pixel & 0xFF) > 70;
}

int FirstGuideColumn(const Screenshot& shot, const ScreenBox& painting)
{
    for (int x = painting.x + 1; x < painting.x + painting.width - 1; ++x) {
        int n = 0;
        for (int y = painting.y + 2; y < painting.y + painting.height - 2; ++y)
            n += IsGuide(shot.Pixel(x, y)) ? 1 : 0;
        if (n * 10 > painting.height * 8)
            return x;
    }
    return -1;
}

} // namespace

TEST(GuidesPaneWindow, TheGuidesPaneSetsTheGridAndTheToolPanelPicksAMode)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    session.ParkPointer();
    const Screenshot paper = session.ShootWhenStill(painting);

    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kGuidesPanelItem);
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "View ▸ Toggle Guides Panel showed no pane";
    KeepShot(session.ShootWhenStill(pane->box), "guides-pane.png");

    session.Click(pane->box.x + kShowX, pane->box.y + kTitle + kShowY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return LineColumns(session.Shoot(painting), paper, painting).size() > 4; }))
        << "the show toggle drew no grid";
    const Screenshot fine = session.ShootWhenStill(painting);
    KeepShot(fine, "guides-grid.png");
    const size_t fineLines = LineColumns(fine, paper, painting).size();

    session.Click(pane->box.x + kCellTrackX, pane->box.y + kTitle + kCellY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] {
        const size_t lines = LineColumns(session.Shoot(painting), paper, painting).size();
        return lines > 0 && lines * 2 < fineLines;
    })) << "the cell size slider did not make the cells larger";
    KeepShot(session.ShootWhenStill(painting), "guides-coarse-grid.png");

    // The room, then the perspective tool panel over it.
    session.ChooseMenuItem(kViewMenu, kPerspectiveItem);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return FirstGuideColumn(session.Shoot(painting), painting) > 0; }));
    const int left = FirstGuideColumn(session.ShootWhenStill(painting), painting);
    known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kEditItem);
    const std::optional<WindowInfo> panel = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(panel) << "View ▸ Edit Perspective showed no panel";
    const Screenshot unpressed = session.ShootWhenStill(panel->box);
    // Moving and editing is held down already: delete, then back to editing.
    session.Click(panel->box.x + kDeleteModeX, panel->box.y + kTitle + kModeY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(panel->box) != unpressed; }))
        << "the delete mode's button did not stay down";
    KeepShot(session.ShootWhenStill(panel->box), "perspective-tool-panel.png");
    session.Click(panel->box.x + kEditModeX, panel->box.y + kTitle + kModeY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(panel->box) == unpressed; }))
        << "the edit mode's button did not come back down";

    // A row of the wall's base line that the panel does not cover.
    int y = painting.y + painting.height / 5;
    if (left >= panel->box.x && left < panel->box.x + panel->box.width && y < panel->box.y + panel->box.height)
        y = std::min(panel->box.y + panel->box.height + 20, painting.y + painting.height - 20);
    session.Drag(left, y, left + 60, y, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return FirstGuideColumn(session.Shoot(painting), painting) > left + 40; }))
        << "the wall did not follow the drag in the panel's mode";
    KeepShot(session.ShootWhenStill(painting), "perspective-panel-edited.png");
}
