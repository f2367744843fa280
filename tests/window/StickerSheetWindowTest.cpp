// The sticker library as a user meets it: a sheet file in a category of the
// user's stickers shows as a tile in Window ▸ Stickers; a click on the tile
// shows the sheet floating; a click on its red sticker places it where the
// program chooses, and the blue one peeled off the sheet lands where the
// pointer lets go, each on a sticker layer of its own. File ▸ Save As…
// keeps both, and the painting opened again shows them.
#include "window/StickerColours.h"
#include "window/StickerLibrary.h"
#include "window/ToolPod.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "support/BuildRoot.h"
#include "support/ChildProcess.h"

namespace {

// Inside the browser's window: the button of the first category (Shapes,
// before the user library's own root, under the Library and Received tabs
// of live painting) and the first tile of the page.
constexpr int kShapesX = 80, kShapesY = 113 + 35, kTileX = 215, kTileY = 85;

// Close and Save As… in the File menu while two paintings are open.
constexpr int kCloseItem = 7, kSaveAsItem = 9;
// In the floating sheet (content 202 × 180 under its 30-high title bar):
// the middles of the red and the blue sticker.
constexpr int kRedX = 51, kBlueX = 151, kStickerY = 30 + 51;

void Keep(const Screenshot& shot, const std::string& name)
{
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + name + ".png");
}

// Whether the box meets one of the panes (within 2 pixels): the pane covers
// the part of what lies beneath it that the box leaves out.
bool BesideAPane(const ScreenBox& box, const std::vector<ScreenBox>& panes)
{
    constexpr int kReach = 2;
    return std::any_of(panes.begin(), panes.end(), [&](const ScreenBox& pane) {
        return box.x < pane.x + pane.width + kReach && pane.x < box.x + box.width + kReach &&
               box.y < pane.y + pane.height + kReach && pane.y < box.y + box.height + kReach;
    });
}

} // namespace

TEST(StickerSheetWindow, StickersClickedAndPeeledOffTheFloatingSheetLandOnThePainting)
{
    WindowSession session;
    ASSERT_FALSE(WriteSquaresSheet(session).empty());
    ASSERT_TRUE(session.Start({}, "Untitled"));
    // A second painting, which the stickers go on: it can be closed once saved.
    std::vector<WindowInfo> known = session.Windows();
    session.Shortcut("ctrl+n");
    const std::optional<WindowInfo> newPane = session.WaitForNewWindow(known);
    ASSERT_TRUE(newPane) << "Ctrl+N showed no new painting pane";
    ASSERT_TRUE(session.WaitForFocus(newPane->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(newPane->id));
    ASSERT_TRUE(session.WaitUntil([&] { return session.MainTitle() != "Untitled" && !session.MainTitle().empty(); }))
        << "no new painting";

    const std::optional<WindowInfo> pane = OpenStickerBrowser(session);
    ASSERT_TRUE(pane) << "Window ▸ Stickers showed no browser";
    Keep(session.ShootWhenStill(pane->box), "sticker-browser");
    session.Click(pane->box.x + kShapesX, pane->box.y + kShapesY);
    Keep(session.ShootWhenStill(pane->box), "sticker-browser-shapes");
    known = session.Windows();
    session.Click(pane->box.x + kTileX, pane->box.y + kTileY);
    const std::optional<WindowInfo> sheetShown = session.WaitForNewWindow(known);
    ASSERT_TRUE(sheetShown) << "the tile showed no sheet";
    const std::optional<WindowInfo> sheet = session.WaitForWindowSettled(sheetShown->id);
    ASSERT_TRUE(sheet);
    Keep(session.ShootWhenStill(session.Main().box), "sticker-sheet");
    const std::vector<ScreenBox> panes = {pane->box, sheet->box};
    const ScreenBox canvas = session.Canvas();

    // A click places the red sticker where the program chooses.
    session.Click(sheet->box.x + kRedX, sheet->box.y + kStickerY);
    ScreenBox red;
    ASSERT_TRUE(session.WaitUntil([&] { return (red = Find(session.Shoot(), canvas, IsRed, panes)).width > 0; }))
        << "a click on the red sticker placed nothing";
    // A press dragged away peels the blue one, which lands where it is let go.
    const int dropX = canvas.x + 200, dropY = canvas.y + 200;
    const int fromX = sheet->box.x + kBlueX, fromY = sheet->box.y + kStickerY;
    session.Press(fromX, fromY);
    for (int step = 1; step <= 24; ++step)
        session.MoveTo(fromX + (dropX - fromX) * step / 24, fromY + (dropY - fromY) * step / 24);
    // Held there, the peeled sticker follows the pointer over the painting,
    // and its place on the sheet is empty.
    ASSERT_TRUE(session.WaitUntil([&] { return IsBlue(session.Shoot().Pixel(dropX, dropY)); }))
        << "the peeled sticker does not follow the pointer";
    const Screenshot peeling = session.ShootWhenStill(session.Main().box);
    Keep(peeling, "sticker-sheet-peeling");
    EXPECT_FALSE(IsBlue(peeling.Pixel(fromX, fromY))) << "the peeled sticker stays on the sheet";
    session.Release();
    ScreenBox blue;
    ASSERT_TRUE(session.WaitUntil([&] { return (blue = Find(session.Shoot(), canvas, IsBlue, panes)).width > 0; }))
        << "the peeled blue sticker did not land";
    const Screenshot placed = session.ShootWhenStill(canvas);
    Keep(placed, "sticker-sheet-placed");
    red = Find(placed, canvas, IsRed, panes), blue = Find(placed, canvas, IsBlue, panes);
    EXPECT_NEAR(blue.CentreX(), dropX, 6) << "the peeled sticker lands where the pointer let go";
    EXPECT_NEAR(blue.CentreY(), dropY, 6);
    EXPECT_NEAR(blue.width, 80, 6) << "a sticker is placed at its size on the sheet";
    // A clicked sticker lands at a random place, which a pane may partly cover.
    if (!BesideAPane(red, panes)) {
        EXPECT_NEAR(red.width, 80, 6);
    }
    EXPECT_GT(red.CentreX(), canvas.x + canvas.width / 2) << "the program places a clicked sticker to the right";

    // Saved and opened again, the painting shows both stickers where they were.
    session.ChooseMenuItem(0, kSaveAsItem);
    ASSERT_TRUE(session.SaveInChooser("peeled.ptg")) << "File ▸ Save As… showed no chooser";
    ASSERT_TRUE(session.WaitForWindow("peeled")) << "the window is not titled after the saved file";
    session.ChooseMenuItem(0, kCloseItem);
    ASSERT_TRUE(session.WaitUntil([&] { return session.MainTitle().find("peeled") == std::string::npos; }))
        << "the painting did not close";
    session.Shortcut("ctrl+o");
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "File ▸ Open showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/peeled.ptg"));
    ASSERT_TRUE(session.WaitForWindow("peeled")) << "the painting did not open";
    ScreenBox keptRed, keptBlue;
    ASSERT_TRUE(session.WaitUntil([&] {
        const Screenshot shot = session.Shoot();
        keptRed = Find(shot, canvas, IsRed, panes), keptBlue = Find(shot, canvas, IsBlue, panes);
        return keptRed.width > 0 && keptBlue.width > 0;
    })) << "the saved painting does not show both stickers";
    Keep(session.ShootWhenStill(canvas), "sticker-sheet-reopened");
    EXPECT_NEAR(keptBlue.CentreX() - keptRed.CentreX(), blue.CentreX() - red.CentreX(), 3);
    EXPECT_NEAR(keptBlue.CentreY() - keptRed.CentreY(), blue.CentreY() - red.CentreY(), 3);
    EXPECT_TRUE(session.Running());
}

// A right click on the Stickers pod (the fourth pod up in the bottom-left
// corner) opens the library's menu: its Shapes submenu lists Squares, whose
// choice floats that sheet, and a click on its red sticker places it.
TEST(StickerSheetWindow, TheStickersPodsMenuFloatsALibrarySheet)
{
    constexpr int kPodStep = 44, kPodsBelow = 3, kShapesDowns = 2;
    WindowSession session;
    ASSERT_FALSE(WriteSquaresSheet(session).empty());
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<toolpod::SToolPod> toolPod = toolpod::FindToolPod(session);
    ASSERT_TRUE(toolPod) << "no tool pod in the bottom-left corner";
    std::vector<WindowInfo> known = session.Windows();
    session.Click(toolPod->x, toolPod->y - kPodsBelow * kPodStep, 3);
    const std::optional<WindowInfo> menu = session.WaitForNewWindow(known);
    ASSERT_TRUE(menu) << "a right click on the Stickers pod opened no menu";
    session.MenuKey("Down", kShapesDowns);
    session.MenuKey("Right");
    Keep(session.ShootWhenStill(session.Main().box), "stickers-pod-menu");
    known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "choosing Squares floated no sheet";
    const std::optional<WindowInfo> sheet = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(sheet);
    Keep(session.ShootWhenStill(session.Main().box), "stickers-pod-sheet");
    const ScreenBox canvas = session.Canvas();
    session.Click(sheet->box.x + kRedX, sheet->box.y + kStickerY);
    EXPECT_TRUE(session.WaitUntil([&] { return Find(session.Shoot(), canvas, IsRed, {sheet->box}).width > 0; }))
        << "the floated sheet is not the Squares sheet: its red sticker placed nothing";
}
