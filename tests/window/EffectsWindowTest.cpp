// Layer effects as a user meets them in the real program: a painting whose
// layer casts a drop shadow opens with the shadow drawn beside its paint.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <tuple>

namespace {

// The square's red, as the lit canvas shows it.
bool IsRed(uint32_t rgb)
{
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r > 140 && g < 90 && b < 90;
}

int Brightness(uint32_t rgb)
{
    return std::max({int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)});
}

TEST(EffectsWindow, APaintingWithADropShadowOpensFromFileOpenWithTheShadowBelowRightOfItsPaint)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::string writer = std::string(PICTOVA_BUILD_ROOT) + "/tests/window-effects-painting";
    std::string output;
    ASSERT_EQ(RunProgram({writer, session.HomeFolder() + "/shadow.ptg"}, &output, WindowSession::kStartLimit), 0)
        << output;
    // Typed as "~/shadow.ptg": a path under the shared, crowded temporary
    // folder makes the chooser's completion crawl.
    const std::string path = "~/shadow.ptg";
    // File ▸ Open, its chooser given the whole path in its location field.
    session.Shortcut("ctrl+o");
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, path));
    ASSERT_TRUE(session.WaitForWindow("shadow")) << "the painting did not open";
    const ScreenBox canvas = session.Canvas();
    // Where the square is on the screen, waited for: the window takes the
    // painting's name before the reading ends.
    Screenshot shot;
    ScreenBox square{};
    int left = 0, top = 0, right = -1, bottom = -1;
    session.WaitUntil([&] {
        shot = session.ShootWhenStill(canvas);
        left = canvas.x + canvas.width, top = canvas.y + canvas.height, right = -1, bottom = -1;
        for (int y = canvas.y; y < canvas.y + canvas.height; ++y)
            for (int x = canvas.x; x < canvas.x + canvas.width; ++x)
                if (IsRed(shot.Pixel(x, y))) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        return right >= left;
    });
    ASSERT_GE(right, left) << "the painting's square is not on the screen";
    square = {left, top, right - left + 1, bottom - top + 1};
    EXPECT_NEAR(square.width, 100, 8) << "the painting is shown at its own size";

    // The shadow falls below and to the right; above and to the left lies
    // the bare paper.
    const int midY = square.CentreY(), midX = square.CentreX();
    const int paper = Brightness(shot.Pixel(square.x - 20, midY));
    EXPECT_GT(paper, 200) << "paper left of the square";
    EXPECT_GT(Brightness(shot.Pixel(midX, square.y - 6)), 200) << "paper above the square";
    for (const auto& [x, y, where] : {std::tuple{square.x + square.width + 6, midY, "right of"},
                                      std::tuple{midX, square.y + square.height + 6, "below"}})
        EXPECT_LT(Brightness(shot.Pixel(x, y)), paper - 80) << "no shadow " << where << " the square";
}

} // namespace
