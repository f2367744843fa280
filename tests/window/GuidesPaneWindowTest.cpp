// The drawing aids' panes as a user reaches them: View ▸ Toggle Guides
// Panel opens the guides pane, whose show toggle turns the canvas grid on
// and whose cell size slider makes the cells larger; View ▸ Edit
// Perspective opens the perspective tool panel, whose mode buttons choose
// how the tool edits, and the room's wall then follows a drag; the panel's
// colour button recolours the guides; the grid's kind of size divides the
// painting; a set saved under a taken name asks first.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"
#include "support/ScratchFolder.h"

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
// near its right end on the grid page (its third row, under the kind of
// size), and the perspective panel's first mode button.
constexpr int kTitle = 30, kShowX = 22, kShowY = 42 + 12, kCellTrackX = 212, kCellY = 196 + 2 * 30 + 12;
constexpr int kEditModeX = 56, kDeleteModeX = 56 + 93, kModeY = 66 + 13;
constexpr int kChanged = 40;
// The guides pane's set menu button and the grid page's kind of size popup
// (the page's second row); Save Grid is the set menu's first item.
constexpr int kSetMenuX = 12 + 80, kSetMenuY = 12 + 5 * 30 + 12, kSizeTypeX = 150, kSizeTypeY = 196 + 30 + 12;
// The precise colour picker for an item: its red value field, at the right
// of its slider row under the colour field (green and blue follow by Tab).
constexpr int kPickerRedX = 320, kPickerRedY = 354;
// Its OK button, from its bottom right corner.
constexpr int kPickerOKFromRight = 59, kPickerOKFromBottom = 23;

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

// The orange of the guides at full strength (the swatch), not the lime of
// the panel's chosen button and slider fills.
bool IsFullOrange(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return r > 220 && g > 90 && g < 170 && b < 90;
}

// The blue typed into the precise colour picker (20, 40, 230), over the paper.
bool IsBlueGuide(uint32_t pixel)
{
    return int(pixel & 0xFF) - int((pixel >> 16) & 0xFF) > 70;
}

int FirstColumnWhere(const Screenshot& shot, const ScreenBox& painting, bool (*guide)(uint32_t))
{
    for (int x = painting.x + 1; x < painting.x + painting.width - 1; ++x) {
        int n = 0;
        for (int y = painting.y + 2; y < painting.y + painting.height - 2; ++y)
            n += guide(shot.Pixel(x, y)) ? 1 : 0;
        if (n * 10 > painting.height * 8)
            return x;
    }
    return -1;
}

int FirstGuideColumn(const Screenshot& shot, const ScreenBox& painting)
{
    return FirstColumnWhere(shot, painting, &IsGuide);
}

// The middle of the pixels in the box that pass the test, if there are enough.
std::optional<std::pair<int, int>> Middle(const Screenshot& shot, const ScreenBox& box, bool (*test)(uint32_t))
{
    long sx = 0, sy = 0, n = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (test(shot.Pixel(x, y)))
                sx += x, sy += y, ++n;
    if (n < 40)
        return std::nullopt;
    return std::pair{int(sx / n), int(sy / n)};
}

// The menu a click at the point opens, once it stands still.
std::optional<WindowInfo> MenuAt(WindowSession& session, int x, int y)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ClickForMenu(x, y);
    const std::optional<WindowInfo> menu = session.WaitForNewWindow(known);
    return menu ? session.WaitForWindowSettled(menu->id) : std::nullopt;
}

// Save Grid from the pane's set menu, the name typed into its prompt.
void SaveGridAs(WindowSession& session, const WindowInfo& pane, const std::string& name)
{
    ASSERT_TRUE(MenuAt(session, pane.box.x + kSetMenuX, pane.box.y + kTitle + kSetMenuY)) << "no set menu";
    const std::vector<WindowInfo> known = session.Windows();
    session.MenuKey("Down");
    session.Key("Return");
    const std::optional<WindowInfo> prompt = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(prompt) << "Save Grid asked no name";
    ASSERT_TRUE(session.WaitForFocus(prompt->id));
    session.Type(name);
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id)) << "the name prompt stayed";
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

// The perspective tool panel's colour button opens the precise colour
// picker; the blue typed there colours the guides, and the painting keeps
// it when saved and opened again.
TEST(GuidesPaneWindow, ThePanelsColourButtonColoursTheGuidesAndThePaintingKeepsIt)
{
    ScratchFolder files;
    const std::string path = files / "blue room.ptg";
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const ScreenBox painting = session.Painting();
        session.ChooseMenuItem(kViewMenu, kPerspectiveItem);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return FirstGuideColumn(session.Shoot(painting), painting) > 0; }));
        std::vector<WindowInfo> known = session.Windows();
        session.ChooseMenuItem(kViewMenu, kEditItem);
        const std::optional<WindowInfo> panel = session.WaitForNewSettledWindow(known);
        ASSERT_TRUE(panel) << "View ▸ Edit Perspective showed no panel";
        const Screenshot shown = session.ShootWhenStill(panel->box);
        KeepShot(shown, "perspective-panel-colour.png");
        // The button's swatch shows the guides' orange.
        const std::optional<std::pair<int, int>> swatch = Middle(shown, panel->box, &IsFullOrange);
        ASSERT_TRUE(swatch) << "the panel shows no swatch of the guides' colour";

        // Page Down over the painting makes the first wall active: it pulses,
        // and the panel's projection slider becomes usable.
        const Screenshot unstepped = session.ShootWhenStill(painting);
        ASSERT_TRUE(session.Activate());
        session.Key("Page_Down");
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != unstepped; }))
            << "Page Down made no wall active";
        KeepShot(session.Shoot(session.Main().box), "perspective-active-wall.png");
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(panel->box) != shown; }))
            << "the panel did not follow the active wall";

        known = session.Windows();
        session.Click(swatch->first, swatch->second);
        const std::optional<WindowInfo> picker = session.WaitForNewSettledWindow(known);
        ASSERT_TRUE(picker) << "the colour button opened no colour picker";
        ASSERT_TRUE(session.WaitForFocus(picker->id));
        const Screenshot untyped = session.ShootWhenStill(picker->box);
        session.Click(picker->box.x + kPickerRedX, picker->box.y + kPickerRedY);
        session.Type("20");
        session.Key("Tab");
        session.Type("40");
        session.Key("Tab");
        session.Type("230");
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(picker->box) != untyped; }));
        KeepShot(session.ShootWhenStill(picker->box), "perspective-colour-picker.png");
        session.Key("Return");
        session.Click(picker->box.x + picker->box.width - kPickerOKFromRight,
                      picker->box.y + picker->box.height - kPickerOKFromBottom);
        ASSERT_TRUE(session.WaitForWindowGone(picker->id)) << "OK did not close the picker";
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] {
            return FirstColumnWhere(session.Shoot(painting), painting, &IsBlueGuide) > 0;
        })) << "the guides did not take the chosen colour";
        KeepShot(session.ShootWhenStill(session.Main().box), "perspective-blue-guides.png");
        EXPECT_TRUE(Middle(session.ShootWhenStill(panel->box), panel->box, &IsBlueGuide)) << "the swatch stayed orange";

        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("blue room")) << "the window is not titled after the saved file";
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({path}, "blue room"));
    const ScreenBox painting = reopened.Painting();
    ASSERT_TRUE(reopened.WaitUntil([&] { return FirstColumnWhere(reopened.Shoot(painting), painting, &IsBlueGuide) > 0; }))
        << "the reopened painting's guides are not blue";
    KeepShot(reopened.ShootWhenStill(painting), "perspective-blue-reopened.png");
}

// The grid page's kind of size divides the painting into cells instead of
// cells of a size; a second grid set saved under the first one's name asks
// first, and once agreed the set menu lists both.
TEST(GuidesPaneWindow, TheGridsKindOfSizeDividesThePaintingAndATakenSetNameAsks)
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
    session.Click(pane->box.x + kShowX, pane->box.y + kTitle + kShowY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return LineColumns(session.Shoot(painting), paper, painting).size() > 4; }))
        << "the show toggle drew no grid";
    const size_t cells = LineColumns(session.ShootWhenStill(painting), paper, painting).size();
    const Screenshot cellsPane = session.ShootWhenStill(pane->box);

    const std::optional<WindowInfo> kinds = MenuAt(session, pane->box.x + kSizeTypeX, pane->box.y + kTitle + kSizeTypeY);
    ASSERT_TRUE(kinds) << "the kind of size popup opened no list";
    KeepShot(session.ShootWhenStill(kinds->box), "grid-size-kinds.png");
    session.MenuKey("Down", 2);
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(kinds->id));
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] {
        const size_t lines = LineColumns(session.Shoot(painting), paper, painting).size();
        return lines > 0 && lines != cells;
    })) << "dividing the painting left the grid as it was";
    KeepShot(session.ShootWhenStill(painting), "grid-divided.png");
    const std::optional<WindowInfo> grown = session.WaitForWindowSettled(pane->id);
    ASSERT_TRUE(grown);
    KeepShot(session.ShootWhenStill(grown->box), "guides-pane-divisions.png");
    EXPECT_TRUE(session.Shoot(pane->box) != cellsPane) << "the division sliders did not take the cell size's place";

    ASSERT_NO_FATAL_FAILURE(SaveGridAs(session, *pane, "Fine"));
    const std::optional<WindowInfo> oneSet = MenuAt(session, pane->box.x + kSetMenuX, pane->box.y + kTitle + kSetMenuY);
    ASSERT_TRUE(oneSet);
    const int oneSetHeight = oneSet->box.height;
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(oneSet->id));

    // The same name in other letters: the question, then yes.
    known = session.Windows();
    ASSERT_NO_FATAL_FAILURE(SaveGridAs(session, *pane, "fine"));
    const std::optional<WindowInfo> question = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(question) << "a taken name asked nothing";
    KeepShot(session.ShootWhenStill(question->box), "grid-set-name-question.png");
    ASSERT_TRUE(session.WaitForFocus(question->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(question->id));
    const std::optional<WindowInfo> twoSets = MenuAt(session, pane->box.x + kSetMenuX, pane->box.y + kTitle + kSetMenuY);
    ASSERT_TRUE(twoSets);
    KeepShot(session.ShootWhenStill(twoSets->box), "grid-set-menu-two-sets.png");
    EXPECT_GT(twoSets->box.height, oneSetHeight) << "the agreed second set is not listed";
    session.Key("Escape");
}
