// The layer effects dialog as a user reaches it: on a painting of a blue
// square layer over white paper, Layer ▸ Layer Effects… opens the dialog on
// the square's layer with the drop shadow's page; its On switch turns the
// shadow on, OK keeps it (the paper beside the square's lower right
// darkens), and Ctrl+Z takes it away again as one step. (The dialog stands
// over the painting while it is open; the headless tests follow the edits
// live.)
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

// The Layer menu is two right of File; counted up from its end: Filters,
// Edit Paper Settings…, Transform Layer…, Layer Effects….
constexpr int kLayerMenu = 2, kEffectsFromEnd = 4;
// The dialog: title bar 30; the page right of the list (12 + 150 + 12 in),
// its first line the On switch, whose box stands at the line's left.
constexpr int kTitle = 30, kOnX = 174 + 10, kOnY = 12 + 13;
// The square of window-layers-painting is 140 x 180 painting pixels; 15
// rows below its top the paper right of it is white.
constexpr int kSquareRows = 180, kPaperRow = 15;

// The summed red, green and blue of the 5 x 5 pixels about the point, in
// the mean: the paper's grain varies from pixel to pixel.
int Brightness(const Screenshot& shot, int x, int y)
{
    int sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const uint32_t rgb = shot.Pixel(x + dx, y + dy);
            sum += int(rgb >> 16 & 0xFF) + int(rgb >> 8 & 0xFF) + int(rgb & 0xFF);
        }
    return sum / 25;
}

TEST(LayerEffectsWindow, AShadowTurnedOnAndAcceptedShowsAndUndoesInOneStep)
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
    ASSERT_GT(square.width, 0) << "the blue square is not on the screen";
    // Just right of the square, where the shadow falls (down and right).
    const int shadowX = square.x + square.width + 3, shadowY = square.y + square.height * kPaperRow / kSquareRows;
    const int paper = Brightness(before, shadowX, shadowY);
    ASSERT_GT(paper, 3 * 200) << "the paper right of the square is not white";

    session.OpenMenu(kLayerMenu);
    session.MenuKey("Up", kEffectsFromEnd);
    KeepShot(session.Shoot(), "layer-effects-menu.png");
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "Layer ▸ Layer Effects… showed no dialog";
    ASSERT_TRUE(session.WaitForFocus(pane->id)) << "the dialog did not take the keyboard";

    session.Click(pane->box.x + kOnX, pane->box.y + kTitle + kOnY);
    const auto darkened = [&] {
        const Screenshot shot = session.ShootWhenStill(painting);
        return Brightness(shot, shadowX, shadowY) < paper - 60;
    };
    KeepShot(session.ShootWhenStill(pane->box), "layer-effects-pane.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not close the dialog";
    session.MoveTo(painting.x - 60, painting.CentreY());
    EXPECT_TRUE(session.WaitUntil(darkened)) << "OK did not keep the shadow";
    KeepShot(session.ShootWhenStill(painting), "layer-effects-shadow.png");

    ASSERT_TRUE(session.WaitForFocus(session.Main().id));
    session.Shortcut("ctrl+z");
    EXPECT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(painting).SamePixels(before); }))
        << "Undo did not take the shadow away";
    KeepShot(session.Shoot(), "layer-effects-undone.png");
}

} // namespace
