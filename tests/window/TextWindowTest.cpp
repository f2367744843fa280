// Text layers as a user meets them in the real program: a painting with a
// text layer opens from File ▸ Open with its words drawn sharp on the paper;
// a click of the text tool (from the Tool Commands menu) in the words starts
// editing there, with the caret drawn at the click until Escape ends it.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// The Tool Commands menu follows File, Edit, Layer and Window; the text tool
// is its third item.
constexpr int kToolMenu = 4, kTextToolItem = 2;
// The bands of buttons and pods along the canvas's top and bottom edges.
constexpr int kBandsHeight = 100;
// The ink of the five letters, filled.
constexpr int kFilledInk = 1500;
// How near the caret lies to the click: within a letter of 72 points.
constexpr int kCaretReach = 60;
// The caret is a few pixels wide, inverted over whole rows of the words.
constexpr int kCaretMostWidth = 10;
// How long the caret is watched to be sure it is gone: past a whole blink.
constexpr std::chrono::milliseconds kBlinkWatch{1500};

// The words' dark blue, as the lit canvas shows it.
bool IsInk(uint32_t rgb)
{
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return b > r + 30 && b > g + 20 && r < 110;
}

// The columns from x0 to x1 where most of the rows top..bottom show the
// colours of `before` inverted: the caret, drawn over paper and letters.
std::vector<int> CaretColumns(const Screenshot& now, const Screenshot& before, int x0, int x1, int top, int bottom)
{
    std::vector<int> columns;
    for (int x = x0; x <= x1; ++x) {
        int inverted = 0;
        for (int y = top; y <= bottom; ++y)
            inverted += ColourDistance(now.Pixel(x, y), ~before.Pixel(x, y) & 0xFFFFFFu) <= 2;
        if (inverted * 2 > bottom - top + 1)
            columns.push_back(x);
    }
    return columns;
}

TEST(TextWindow, APaintingWithTextOpensSharpAndTheTextToolShowsTheCaretWhereClicked)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::string writer = std::string(PICTOVA_BUILD_ROOT) + "/tests/window-text-painting";
    std::string output;
    ASSERT_EQ(RunProgram({writer, session.HomeFolder() + "/words.ptg"}, &output, WindowSession::kStartLimit), 0)
        << output;
    const std::string path = "~/words.ptg";
    session.Shortcut("ctrl+o");
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, path));
    ASSERT_TRUE(session.WaitForWindow("words")) << "the painting did not open";
    const ScreenBox canvas = session.Canvas();
    // The words are looked for between the bands of buttons and pods along
    // the canvas's top and bottom (the guide buttons are blue as well); the
    // window takes the painting's name before the reading ends (and the lit
    // view draws in bands), so the filled letters are waited for.
    const int rowsFrom = canvas.y + kBandsHeight, rowsTo = canvas.y + canvas.height - kBandsHeight;
    Screenshot shot;
    int left = 0, top = 0, right = -1, bottom = -1, ink = 0;
    session.WaitUntil([&] {
        shot = session.ShootWhenStill(canvas);
        left = canvas.x + canvas.width, top = canvas.y + canvas.height, right = -1, bottom = -1, ink = 0;
        for (int y = rowsFrom; y < rowsTo; ++y)
            for (int x = canvas.x; x < canvas.x + canvas.width; ++x)
                if (IsInk(shot.Pixel(x, y))) {
                    ++ink;
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        return ink > kFilledInk;
    });
    // Kept beside the build for a look.
    (void)shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/tests/text-window.png");
    ASSERT_GE(right, left) << "no text on the screen";
    // Five letters of 72 points: wider than tall, about a word's size.
    EXPECT_GT(right - left, 120);
    EXPECT_LT(right - left, 320);
    EXPECT_GT(bottom - top, 35);
    EXPECT_LT(bottom - top, 110);
    EXPECT_GT(ink, kFilledInk) << "the letters are filled";
    // The letters are sharp: the columns left of the first ink are paper.
    EXPECT_FALSE(IsInk(shot.Pixel(left - 3, (top + bottom) / 2)));

    // The text tool's click in the middle of the word starts editing: the
    // caret blinks there, drawn inverted over the letters' full height.
    session.ChooseMenuItem(kToolMenu, kTextToolItem);
    const int clickX = (left + right) / 2;
    session.Click(clickX, (top + bottom) / 2);
    session.ParkPointer();
    const int x0 = clickX - kCaretReach, x1 = clickX + kCaretReach;
    std::vector<int> caret;
    Screenshot editing;
    ASSERT_TRUE(session.WaitUntil([&] {
        editing = session.Shoot(canvas);
        caret = CaretColumns(editing, shot, x0, x1, top, bottom);
        return !caret.empty();
    })) << "no caret at the click";
    (void)editing.Save(std::string(PICTOVA_BUILD_ROOT) + "/tests/text-window-caret.png");
    EXPECT_LE(caret.back() - caret.front(), kCaretMostWidth) << "the caret is one thin strip";

    // Escape ends editing: the caret is gone for good, the word stays.
    session.Key("Escape");
    ASSERT_TRUE(session.WaitUntil([&] { return CaretColumns(session.Shoot(canvas), shot, x0, x1, top, bottom).empty(); }));
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kBlinkWatch)
        ASSERT_TRUE(CaretColumns(session.Shoot(canvas), shot, x0, x1, top, bottom).empty()) << "the caret still blinks";
    // Only the word is compared: the pods show the tool that is current.
    const ScreenBox word{left - 8, top - 8, right - left + 17, bottom - top + 17};
    EXPECT_TRUE(session.ShootWhenStill(canvas).Crop(word).SamePixels(shot.Crop(word))) << "the word changed";
}

} // namespace
