// The tracing image as a user reaches it: View ▸ Load Tracing Image and the
// chooser lay a picture over the canvas, veiled like tracing paper; View ▸
// Toggle Trace Panel shows it in the tracing pane, whose opacity slider
// makes the veil stronger.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace

TEST(TracingWindow, ALoadedImageVeilsTheCanvasAndThePaneMakesItStronger)
{
    WindowSession session;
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
    const Screenshot veiled = session.ShootWhenStill(painting);
    KeepShot(veiled, "tracing-veiled.png");
    const auto [area, faint] = RedVeil(veiled);

    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kPaneItem);
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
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
    EXPECT_TRUE(session.Running());
}


namespace {

// The pane's title-bar menu button (15 down, 39 in from the right), and
// its Set No Tracing Scale item after the two toggles; the pane's
// Transform button, right of the visibility button under the thumbnail.
constexpr int kTitleMiddle = 15, kMenuButtonInset = 39, kFreeScaleDowns = 6;
constexpr int kTransformX = 162, kTransformY = kTitle + 162;

// The middle of the pixels showing the veiled red half.
std::pair<int, int> RedMiddle(const Screenshot& shot)
{
    const ScreenBox box = shot.Box();
    long long sx = 0, sy = 0, n = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (VeiledRed(shot.Pixel(x, y)) > 0)
                sx += x, sy += y, ++n;
    return n ? std::pair<int, int>{int(sx / n), int(sy / n)} : std::pair<int, int>{-1, -1};
}

} // namespace

TEST(TracingWindow, TheTransformButtonLetsTheImageBeDraggedAcrossTheCanvas)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/trace.png", kWidth, kHeight));
    const ScreenBox painting = session.Painting();
    session.ChooseMenuItem(kViewMenu, kLoadItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "View ▸ Load Tracing Image showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/trace.png"));
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return RedVeil(session.Shoot(painting)).first > 500; }))
        << "the painting shows no veiled picture";

    // The pane's menu leaves the picture at its own scale, free to move.
    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kPaneItem);
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "View ▸ Toggle Trace Panel showed no pane";
    const Screenshot fitted = session.ShootWhenStill(painting);
    known = session.Windows();
    session.Click(pane->box.x + pane->box.width - kMenuButtonInset, pane->box.y + kTitleMiddle);
    ASSERT_TRUE(session.WaitForNewWindow(known)) << "the title-bar button opened no menu";
    session.MenuKey("Down", kFreeScaleDowns);
    session.Key("Return");
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != fitted; }))
        << "Set No Tracing Scale changed nothing";
    const Screenshot free = session.ShootWhenStill(painting);
    KeepShot(free, "tracing-free.png");
    const auto [x0, y0] = RedMiddle(free);
    ASSERT_GT(x0, 0) << "the free picture shows no red half";

    // Transform puts the overlay on the picture; a drag from inside it moves it.
    known = session.Windows();
    session.Click(pane->box.x + kTransformX, pane->box.y + kTransformY);
    ASSERT_TRUE(session.WaitForNewSettledWindow(known)) << "Transform opened no transform pane";
    session.ParkPointer();
    const Screenshot attached = session.ShootWhenStill(painting);
    KeepShot(attached, "tracing-overlay.png");
    const int shift = std::min(120, painting.x + painting.width - x0 - 60);
    ASSERT_GT(shift, 40) << "no room right of the picture";
    session.Drag(x0, y0, x0 + shift, y0 + 30, 20);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return RedMiddle(session.Shoot(painting)).first > x0 + shift / 2; }))
        << "the picture did not follow the drag";
    const Screenshot moved = session.ShootWhenStill(painting);
    KeepShot(moved, "tracing-moved.png");
    const auto [x1, y1] = RedMiddle(moved);
    EXPECT_NEAR(x1 - x0, shift, 8) << "the picture moved by another amount";
    EXPECT_NEAR(y1 - y0, 30, 8);
    EXPECT_NEAR(RedVeil(moved).first, RedVeil(free).first, RedVeil(free).first / 5) << "the picture changed size";
}
