// The warp panel, the bitmap brush designer and the spray variant panel as
// a user reaches them: Tools ▸ Warp Layer… warps the blue square of a
// painting and OK keeps the warp; Tools ▸ Bitmap Brush Designer… opens the
// designer, a slider dragged and a stroke on its scratch pad show there,
// and after Cancel the designer opens again with the brush's settings as
// they were; with the sticker spray chosen, Window ▸ Spray Variations shows
// its grid, and a dial dragged upwards shows its new amount.
#include "support/ScratchFolder.h"
#include "window/LayersPainting.h"
#include "window/ShotKeeping.h"
#include "window/StickerColours.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The menus: Window is the fourth, Tools the fifth. The Tools menu ends
// with Warp Layer… and Bitmap Brush Designer…; its fifth item is the
// sticker spray. Spray Variations is the Window menu's eighteenth item, the
// sixteenth the keys reach: Show All and Hide All References before it are
// greyed while the painting has no reference windows.
constexpr int kWindowMenu = 3, kToolsMenu = 4, kSprayItem = 4, kSprayVariationsItem = 15;
constexpr int kWarpFromEnd = 2, kDesignerFromEnd = 1;
// A pane's title bar.
constexpr int kTitle = 30;
// The designer's content: the scratch pad 10 in from the left, 220 wide;
// the settings frame right of it, its page 80 below its top (10 in), and
// on the first page the spacing slider's row under the bitmaps' group (10
// + 100 + 10 down), its track from 110 to 242 across the row.
constexpr int kPadLeft = 10, kPadWidth = 220, kFrameLeft = 240, kPageTop = 10 + 80, kSpacingRow = 10 + 100 + 10,
              kTrackLeft = 112, kTrackRight = 240, kRowMiddle = 12;
// The spray grid: 16 by 10 cells of 16 with a unit between, 62 wider for
// the overlay's labels; its captions' column left of it and strip above it.
constexpr int kCell = 17, kGridWidth = 16 * kCell - 1 + 62, kGridHeight = 10 * kCell - 1;

std::optional<WindowInfo> ChooseFromEnd(const WindowSession& session, int menu, int fromEnd)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.OpenMenu(menu);
    session.MenuKey("Up", fromEnd);
    session.Key("Return");
    return session.WaitForNewSettledWindow(known);
}

std::optional<WindowInfo> Choose(const WindowSession& session, int menu, int item)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(menu, item);
    return session.WaitForNewSettledWindow(known);
}

TEST(ToolPanesWindow, TheWarpPanelWarpsTheSquareAndOKKeepsIt)
{
    ScratchFolder files;
    const std::string path = WriteLayersPainting(files);
    ASSERT_FALSE(path.empty());
    WindowSession session;
    ASSERT_TRUE(session.Start({path}, "layers"));
    const ScreenBox painting = session.Painting();
    session.MoveTo(painting.x - 60, painting.CentreY());
    const Screenshot before = session.ShootWhenStill(painting);
    const ScreenBox square = Find(before, painting, IsBlue);
    ASSERT_GT(square.width, 40) << "the blue square is not on the screen";

    const std::optional<WindowInfo> panel = ChooseFromEnd(session, kToolsMenu, kWarpFromEnd);
    ASSERT_TRUE(panel) << "Tools ▸ Warp Layer… showed no panel";
    KeepShot(session.ShootWhenStill(panel->box), "warp-panel.png");
    // A push from inside the square out across its right edge.
    const int y = square.CentreY();
    session.Drag(square.x + square.width - 30, y, square.x + square.width + 40, y, 24);
    session.MoveTo(painting.x - 60, painting.CentreY());
    const auto warped = [&] {
        const ScreenBox now = Find(session.ShootWhenStill(painting), painting, IsBlue, {panel->box});
        return now.x + now.width > square.x + square.width + 4;
    };
    ASSERT_TRUE(session.WaitUntil(warped)) << "the drag did not push the square's paint out";
    KeepShot(session.ShootWhenStill(painting), "warp-pushed.png");
    // The panel holds the program's keys, whichever of its windows has the focus.
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(panel->id)) << "Return did not close the warp panel";
    session.MoveTo(painting.x - 60, painting.CentreY());
    EXPECT_TRUE(session.WaitUntil(warped)) << "OK did not keep the warp";
    KeepShot(session.ShootWhenStill(painting), "warp-kept.png");
}

TEST(ToolPanesWindow, TheDesignerTriesTheBrushAndCancelLeavesItsSettings)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    std::optional<WindowInfo> designer = ChooseFromEnd(session, kToolsMenu, kDesignerFromEnd);
    ASSERT_TRUE(designer) << "Tools ▸ Bitmap Brush Designer… showed no dialog";
    ASSERT_TRUE(session.WaitForFocus(designer->id));
    const ScreenBox frame{designer->box.x + kFrameLeft, designer->box.y + kTitle + 10, 310, 400};
    const Screenshot opened = session.ShootWhenStill(frame);
    KeepShot(session.ShootWhenStill(designer->box), "designer-opened.png");

    // The spacing slider dragged to the right end of its track.
    const int rowY = designer->box.y + kTitle + kPageTop + kSpacingRow + kRowMiddle;
    session.Drag(frame.x + kTrackLeft + 20, rowY, frame.x + kTrackRight + 20, rowY, 12);
    EXPECT_TRUE(session.WaitUntil([&] { return !session.ShootWhenStill(frame).SamePixels(opened); }))
        << "the slider did not move";
    // A stroke across the scratch pad.
    const ScreenBox pad{designer->box.x + kPadLeft, designer->box.y + kTitle + 10, kPadWidth, 300};
    const Screenshot blank = session.ShootWhenStill(pad);
    session.Drag(pad.x + 30, pad.y + 100, pad.x + kPadWidth - 30, pad.y + 200, 24);
    EXPECT_TRUE(session.WaitUntil([&] {
        const Screenshot now = session.ShootWhenStill(pad);
        return now.Difference(blank).width > 100;
    })) << "the stroke did not show on the pad";
    KeepShot(session.ShootWhenStill(designer->box), "designer-tried.png");

    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(designer->id)) << "Escape did not cancel the designer";
    designer = ChooseFromEnd(session, kToolsMenu, kDesignerFromEnd);
    ASSERT_TRUE(designer) << "the designer did not open again";
    const ScreenBox again{designer->box.x + kFrameLeft, designer->box.y + kTitle + 10, 310, 400};
    EXPECT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(again).SamePixels(opened); }))
        << "the brush's settings changed";
    KeepShot(session.ShootWhenStill(designer->box), "designer-reopened.png");
    session.Key("Escape");
    EXPECT_TRUE(session.WaitForWindowGone(designer->id));
}

TEST(ToolPanesWindow, ADialOfTheSprayGridIsDraggedUp)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    session.ChooseMenuItem(kToolsMenu, kSprayItem);
    const std::optional<WindowInfo> panel = Choose(session, kWindowMenu, kSprayVariationsItem);
    ASSERT_TRUE(panel) << "Window ▸ Spray Variations showed no panel";
    // The captions' column and strip take what the grid leaves of the panel.
    const int left = panel->box.x + panel->box.width - kGridWidth;
    const int top = panel->box.y + panel->box.height - 9 - kGridHeight;
    const ScreenBox cell{left + 7 * kCell, top + 2 * kCell, kCell - 1, kCell - 1};
    const Screenshot grid = session.ShootWhenStill(panel->box);
    KeepShot(grid, "spray-variations.png");
    session.Drag(cell.CentreX(), cell.CentreY(), cell.CentreX(), cell.CentreY() - 50, 20);
    session.MoveTo(panel->box.x - 40, panel->box.y);
    EXPECT_TRUE(session.WaitUntil([&] {
        return !session.ShootWhenStill(panel->box).Crop(cell).SamePixels(grid.Crop(cell));
    })) << "the dial did not change";
    const Screenshot dragged = session.ShootWhenStill(panel->box);
    KeepShot(dragged, "spray-dragged.png");
    // Resting on a dial brings up the overlay that names it beside the ring.
    session.MoveTo(cell.CentreX(), cell.CentreY());
    EXPECT_TRUE(session.WaitUntil([&] {
        return session.ShootWhenStill(panel->box).Difference(dragged).width > 3 * kCell;
    })) << "no overlay came up over the dial";
    KeepShot(session.Shoot(panel->box), "spray-overlay.png");
}

} // namespace
