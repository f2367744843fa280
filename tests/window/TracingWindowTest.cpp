// The tracing image as a user reaches it: View ▸ Load Tracing Image and the
// chooser lay a picture over the canvas, veiled like tracing paper; View ▸
// Toggle Trace Panel shows it in the tracing pane, whose opacity slider
// makes the veil stronger. The pane's menu item Set No Tracing Scale puts
// the transform overlay round the picture: a drag inside it moves the
// picture, Escape puts it back exactly, a corner drag scales it, and
// Return keeps the placement.
#include "window/ShotKeeping.h"
#include "window/WindowDesktop.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// View stands fifth right of File; Load Tracing Image and Toggle Trace
// Panel end it (the keys pass over its separators).
constexpr int kViewMenu = 5, kLoadItem = 20, kPaneItem = 21;
// The picture: 200 by 100, its left half red and its right half blue.
constexpr int kWidth = 200, kHeight = 100;
// The pane's title bar, and its opacity slider's track near its right end.
constexpr int kTitle = 30, kSliderTrackX = 149, kSliderY = 184 + 14;



// The red half seen through the tracing paper: red kept, green and blue
// lowered by the veil (not to the picture's own 0).
int VeiledRed(uint32_t p)
{
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > 235 && g < 235 && g > 90 && std::abs(g - b) < 12 ? 255 - g : 0;
}

// How many pixels of the shot show the veiled red, and how strongly on average.
std::pair<int, int> RedVeil(const Screenshot& shot)
{
    const ScreenBox box = shot.Box();
    int n = 0, strength = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (const int s = VeiledRed(shot.Pixel(x, y)); s > 0)
                ++n, strength += s;
    return {n, n ? strength / n : 0};
}

// The pane's title-bar menu button (15 down, 39 in from the right), and its
// Set No Tracing Scale item after the two toggles and three fit modes.
constexpr int kTitleMiddle = 15, kMenuButtonInset = 39, kFreeScaleDowns = 6;
// How far the picture is dragged, and how far its corner is then drawn out
// from its middle.
constexpr int kShiftX = 80, kShiftY = 30;
constexpr double kGrow = 1.25;

// The box round the pixels showing the veiled red half, leaving out the panes.
ScreenBox RedBox(const Screenshot& shot, const std::vector<ScreenBox>& panes)
{
    const ScreenBox box = shot.Box();
    int x0 = box.x + box.width, y0 = box.y + box.height, x1 = -1, y1 = -1;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const bool covered = std::any_of(panes.begin(), panes.end(), [&](const ScreenBox& p) {
                return x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
            });
            if (!covered && VeiledRed(shot.Pixel(x, y)) > 0)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return x1 < 0 ? ScreenBox{} : ScreenBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Moves a pane to the screen's left edge, clear of the picture.
std::optional<WindowInfo> MovedAside(const WindowSession& session, const WindowInfo& pane)
{
    WindowDesktop::Shared()->Tool(
        {"xdotool", "windowmove", "--sync", std::to_string(pane.id), "0", std::to_string(pane.box.y)});
    return session.WaitForWindowSettled(pane.id);
}

// A new painting, and over it View ▸ Load Tracing Image with the
// two-halves picture from the home folder: the painting as it shows veiled.
void StartWithTracingImage(WindowSession& session, Screenshot& veiled)
{
    ASSERT_TRUE(session.Start({}, "Untitled"));
    ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/trace.png", kWidth, kHeight));
    const ScreenBox painting = session.Painting();
    session.ParkPointer();
    ASSERT_EQ(RedVeil(session.ShootWhenStill(painting)).first, 0);
    session.ChooseMenuItem(kViewMenu, kLoadItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "View ▸ Load Tracing Image showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/trace.png"));
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return RedVeil(session.Shoot(painting)).first > 2000; }))
        << "the painting shows no veiled picture";
    veiled = session.ShootWhenStill(painting);
}

} // namespace

TEST(TracingWindow, ALoadedImageIsVeiledMadeStrongerAndPlacedByTheOverlay)
{
    WindowSession session;
    Screenshot veiled;
    ASSERT_NO_FATAL_FAILURE(StartWithTracingImage(session, veiled));
    const ScreenBox painting = session.Painting();
    KeepShot(veiled, "tracing-veiled.png");
    const auto [area, faint] = RedVeil(veiled);

    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kPaneItem);
    std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "View ▸ Toggle Trace Panel showed no pane";
    const Screenshot shownPane = session.ShootWhenStill(pane->box);
    KeepShot(shownPane, "tracing-pane.png");
    EXPECT_GT(RedVeil(shownPane).first + shownPane.CountWhere(pane->box, [](uint32_t p) {
        return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 80;
    }), 50) << "the pane shows no thumbnail of the picture";

    session.Click(pane->box.x + kSliderTrackX, pane->box.y + kTitle + kSliderY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return RedVeil(session.Shoot(painting)).second > faint + 30; }))
        << "the opacity slider did not make the veil stronger";
    const Screenshot strong = session.ShootWhenStill(painting);
    KeepShot(strong, "tracing-stronger.png");
    EXPECT_NEAR(RedVeil(strong).first, area, area / 10) << "the picture moved";

    pane = MovedAside(session, *pane);
    ASSERT_TRUE(pane);
    // Set No Tracing Scale: the picture at its own scale, the overlay round it
    // and the Transform pane with it.
    const auto placeFreely = [&]() -> std::optional<WindowInfo> {
        session.ClickForMenu(pane->box.x + pane->box.width - kMenuButtonInset, pane->box.y + kTitleMiddle);
        session.MenuKey("Down", kFreeScaleDowns);
        const std::vector<WindowInfo> before = session.Windows();
        session.Key("Return");
        const std::optional<WindowInfo> shown = session.WaitForNewSettledWindow(before);
        return shown ? MovedAside(session, *shown) : shown;
    };
    std::optional<WindowInfo> transform = placeFreely();
    ASSERT_TRUE(transform) << "Set No Tracing Scale opened no Transform pane";
    const std::vector<ScreenBox> panes{pane->box, transform->box};
    session.ParkPointer();
    const Screenshot free = session.ShootWhenStill(painting);
    KeepShot(free, "tracing-free.png");
    const ScreenBox red = RedBox(free, panes);
    ASSERT_GT(red.width, 20) << "the free picture shows no red half";

    // A drag from inside the outline moves the picture by the drag.
    const int x0 = red.x + red.width / 2, y0 = red.y + red.height / 2;
    const auto movedBy = [&](const ScreenBox& now) {
        return std::abs(now.x - red.x - kShiftX) <= 3 && std::abs(now.y - red.y - kShiftY) <= 3 &&
               std::abs(now.width - red.width) <= 3;
    };
    const auto dragInside = [&] {
        session.Drag(x0, y0, x0 + kShiftX, y0 + kShiftY, 20);
        session.ParkPointer();
        return session.WaitUntil([&] { return movedBy(RedBox(session.Shoot(painting), panes)); });
    };
    EXPECT_TRUE(dragInside()) << "the picture did not follow the drag: its red half is at "
                              << RedBox(session.Shoot(painting), panes).x << ","
                              << RedBox(session.Shoot(painting), panes).y << ", was at " << red.x << "," << red.y;
    KeepShot(session.ShootWhenStill(painting), "tracing-dragged.png");

    // Escape puts it back exactly where the overlay took it: inside the red
    // half the same pixels (its edge may show a pixel more without the
    // outline over it).
    session.Key("Escape");
    EXPECT_TRUE(session.WaitForWindowGone(transform->id)) << "Escape did not close the Transform pane";
    session.ParkPointer();
    const ScreenBox inner = red.Inset(6, 6, 6, 6);
    EXPECT_TRUE(session.WaitUntil([&] {
        const Screenshot now = session.Shoot(painting);
        const ScreenBox back = RedBox(now, panes);
        return std::abs(back.x - red.x) <= 1 && std::abs(back.y - red.y) <= 1 &&
               std::abs(back.x + back.width - red.x - red.width) <= 1 &&
               std::abs(back.y + back.height - red.y - red.height) <= 1 && now.Crop(inner) == free.Crop(inner);
    })) << "Escape left the picture's red half at " << RedBox(session.Shoot(painting), panes).x << ","
        << RedBox(session.Shoot(painting), panes).y << ", not at " << red.x << "," << red.y;
    KeepShot(session.ShootWhenStill(painting), "tracing-cancelled.png");

    transform = placeFreely();
    ASSERT_TRUE(transform) << "Set No Tracing Scale opened no Transform pane the second time";
    EXPECT_TRUE(dragInside()) << "the second drag did not move the picture";
    const Screenshot movedShot = session.ShootWhenStill(painting);
    KeepShot(movedShot, "tracing-moved.png");
    const ScreenBox moved = RedBox(movedShot, panes);

    // The bottom-right corner drawn out from the middle scales it about its middle.
    const int mx = moved.x + moved.width, my = moved.y + moved.height / 2;
    const int cx = moved.x + 2 * moved.width, cy = moved.y + moved.height;
    session.Drag(cx, cy, mx + int(std::lround((cx - mx) * kGrow)), my + int(std::lround((cy - my) * kGrow)), 20);
    session.Key("Return");
    EXPECT_TRUE(session.WaitForWindowGone(transform->id)) << "Return did not close the Transform pane";
    session.ParkPointer();
    const auto grown = [&](const ScreenBox& now) {
        return std::abs(now.width - int(std::lround(moved.width * kGrow))) <= 4 &&
               std::abs(now.x + now.width - mx) <= 4 && std::abs(now.y + now.height / 2 - my) <= 4;
    };
    EXPECT_TRUE(session.WaitUntil([&] { return grown(RedBox(session.Shoot(painting), {pane->box})); }))
        << "the corner drag did not scale the picture: its red half is "
        << RedBox(session.Shoot(painting), {pane->box}).width << " wide, was " << moved.width;
    KeepShot(session.ShootWhenStill(painting), "tracing-placed.png");
    EXPECT_TRUE(session.Running());
}

// A stroke that starts over the tracing image takes the image's colour
// there: from the red half up past the picture's top, it paints red where
// only the white veil lies, not in the colour chosen before.
TEST(TracingWindow, AStrokeStartedOverThePictureTakesItsColour)
{
    WindowSession session;
    Screenshot veiled;
    ASSERT_NO_FATAL_FAILURE(StartWithTracingImage(session, veiled));
    const ScreenBox painting = session.Painting();
    const ScreenBox red = RedBox(veiled, {});
    ASSERT_GT(red.y - painting.y, 60) << "no room above the picture";
    const int x = red.x + red.width / 2;
    session.Drag(x, red.y + 40, x, red.y - 50, 20);
    session.ParkPointer();
    // Above the picture, along the stroke.
    const ScreenBox above{x - 20, red.y - 40, 40, 30};
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(above) != veiled.Crop(above); })) << "nothing was painted";
    const Screenshot painted = session.ShootWhenStill(painting);
    KeepShot(painted, "tracing-clone-colour.png");
    const auto reddish = [](uint32_t p) { return int(p >> 16 & 0xFF) > int(p >> 8 & 0xFF) + 80; };
    const auto chosen = [](uint32_t p) { return int(p >> 8 & 0xFF) > int(p & 0xFF) + 60; };
    EXPECT_GT(painted.CountWhere(above, reddish), 40) << "the stroke did not take the picture's red";
    EXPECT_EQ(painted.CountWhere(above, chosen), 0) << "the stroke kept the colour chosen before";
}
