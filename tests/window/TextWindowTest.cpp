// Text layers as a user meets them in the real program: a painting with a
// text layer opens from File ▸ Open with its words drawn sharp on the paper.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// The words' dark blue, as the lit canvas shows it.
bool IsInk(uint32_t rgb)
{
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return b > r + 30 && b > g + 20 && r < 110;
}

TEST(TextWindow, APaintingWithTextOpensFromFileOpenWithTheWordsDrawnSharp)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::string writer = std::string(PICTOVA_BUILD_ROOT) + "/tests/window-text-painting";
    std::string output;
    ASSERT_EQ(RunProgram({writer, session.HomeFolder() + "/words.ptg"}, &output, WindowSession::kStartLimit), 0)
        << output;
    const std::string path = "~/words.ptg";
    session.Key("ctrl+o");
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    const auto chooserShown = [&] {
        for (const WindowInfo& w : session.Windows())
            if (w.id == chooser->id)
                return true;
        return false;
    };
    for (int attempt = 0; attempt < 3 && chooserShown(); ++attempt) {
        session.Key("ctrl+l");
        session.Key("ctrl+a");
        session.Type(path);
        for (int i = 0; i < 3 && chooserShown(); ++i) {
            session.Key("Return");
            session.WaitUntil([&] { return !chooserShown(); }, std::chrono::seconds(5));
        }
    }
    ASSERT_TRUE(session.WaitForWindowGone(chooser->id));
    ASSERT_TRUE(session.WaitForWindow("words")) << "the painting did not open";
    const ScreenBox canvas = session.Canvas();
    const Screenshot shot = session.ShootWhenStill(canvas);
    // Kept beside the build for a look.
    (void)shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/tests/text-window.png");
    int left = canvas.x + canvas.width, top = canvas.y + canvas.height, right = -1, bottom = -1, ink = 0;
    for (int y = canvas.y; y < canvas.y + canvas.height; ++y)
        for (int x = canvas.x; x < canvas.x + canvas.width; ++x)
            if (IsInk(shot.Pixel(x, y))) {
                ++ink;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "no text on the screen";
    // Five letters of 72 points: wider than tall, about a word's size.
    EXPECT_GT(right - left, 120);
    EXPECT_LT(right - left, 320);
    EXPECT_GT(bottom - top, 35);
    EXPECT_LT(bottom - top, 110);
    EXPECT_GT(ink, 1500) << "the letters are filled";
    // The letters are sharp: the columns left of the first ink are paper.
    EXPECT_FALSE(IsInk(shot.Pixel(left - 3, (top + bottom) / 2)));
}

} // namespace
