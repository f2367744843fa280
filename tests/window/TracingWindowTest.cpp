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

