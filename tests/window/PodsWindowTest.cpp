// The pods as a user meets them in the real program: the tool pod opens the
// tool picker docked in the bottom-left corner, where the pencil is picked;
// sideways drags on the tool pod make the pencil larger and then smaller;
// the colour pod opens the colour picker in the bottom-right corner, where
// cyan is picked; and the two strokes painted show both changes.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/BuildRoot.h"

namespace {

// The pods stand 10 points in from the corners and are 34 high; the
// pickers dock with their corners on the window's corners.
constexpr int kPodMargin = 10, kPodHalfHeight = 17, kToolPodHalfWidth = 35, kColourPodHalfWidth = 17;
// In the tool picker (234 × 250): its grip and the pencil's button.
constexpr int kPickerHeight = 250, kGripX = 28, kGripY = 13, kPencilX = 30, kPencilY = 90;
// In the colour picker (260 × 260), as in the colour picker's own test:
// its title handle, the hue arc's middle and the main curve near its rim.
constexpr int kColourPickerSide = 260, kTitleX = 28, kTitleY = 13;
constexpr int kCorner = 253, kArcAt = kCorner - 162, kCurveAt = kCorner - 141;

int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

bool Cyan(uint32_t pixel)
{
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return g > r + 60 && b > r + 60 && std::abs(g - b) < 50;
}

// The pods' frame is mid grey; paper and the icons are not.
bool PodBorder(uint32_t pixel)
{
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return std::abs(r - 0x78) < 24 && std::abs(g - 0x78) < 24 && std::abs(b - 0x78) < 24;
}

bool Painted(uint32_t before, uint32_t after)
{
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(before, shift) - Channel(after, shift)) > 40)
            return true;
    return false;
}

// The bottom edge of the pod whose frame crosses column x: the lowest frame
// pixel above the canvas's bottom.
std::optional<int> PodBottom(const Screenshot& shot, const ScreenBox& canvas, int x)
{
    for (int y = canvas.y + canvas.height - 1; y > canvas.y + canvas.height - 80; --y)
        if (PodBorder(shot.Pixel(x, y)))
            return y;
    return std::nullopt;
}

// How many rows of the band around the line the stroke covers, the median
// over a few columns, and how many of its pixels are cyan.
struct SStroke {
    int rows = 0;
    int cyan = 0;
    int painted = 0;
};

SStroke Measure(const Screenshot& before, const Screenshot& after, int x0, int x1, int y)
{
    SStroke stroke;
    std::vector<int> rows;
    for (int x = x0; x <= x1; x += (x1 - x0) / 8) {
        int count = 0;
        for (int dy = -40; dy <= 40; ++dy) {
            const uint32_t now = after.Pixel(x, y + dy);
            if (!Painted(before.Pixel(x, y + dy), now))
                continue;
            ++count;
            ++stroke.painted;
            stroke.cyan += Cyan(now) ? 1 : 0;
        }
        rows.push_back(count);
    }
    std::sort(rows.begin(), rows.end());
    stroke.rows = rows[rows.size() / 2];
    return stroke;
}

// Clicks until the picker shows, at most three times: on a loaded machine
// the program may see the release only after the hold time, and a hold
// opens the pod's menu (or its pop-up), which Escape puts away.
bool ClickUntil(const WindowSession& session, int x, int y, const std::function<bool()>& shown)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        session.Click(x, y);
        if (session.WaitUntil(shown, std::chrono::seconds(20)))
            return true;
        session.Key("Escape");
    }
    return false;
}

} // namespace

TEST(PodsWindow, ThePencilFromTheToolPodSizedByDragsPaintsInTheColourFromTheColourPod)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const Screenshot first = session.ShootWhenStill(canvas);
    const int toolX = canvas.x + kPodMargin + kToolPodHalfWidth;
    const int colourX = canvas.x + canvas.width - kPodMargin - kColourPodHalfWidth;
    const std::optional<int> toolBottom = PodBottom(first, canvas, toolX);
    const std::optional<int> colourBottom = PodBottom(first, canvas, colourX);
    ASSERT_TRUE(toolBottom && colourBottom) << "no pods in the bottom corners";
    first.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-pods.png");
    const int toolY = *toolBottom - kPodHalfHeight, colourY = *colourBottom - kPodHalfHeight;
    const int cornerY = *toolBottom + 1 + kPodMargin;

    // The tool pod opens the tool picker in its corner; the pencil is picked
    // there, and the picker's grip puts it away again.
    const int pickerTop = cornerY - kPickerHeight;
    const int pencilX = canvas.x + kPencilX, pencilY = pickerTop + kPencilY;
    ASSERT_TRUE(ClickUntil(session, toolX, toolY,
                           [&] { return session.Shoot().Pixel(pencilX, pencilY) != first.Pixel(pencilX, pencilY); }))
        << "the tool pod opened no picker";
    session.ShootWhenStill(canvas).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-tool-picker.png");
    session.Click(pencilX, pencilY);
    session.Click(canvas.x + kGripX, pickerTop + kGripY);
    ASSERT_TRUE(session.WaitUntil([&] { return PodBorder(session.Shoot().Pixel(toolX, *toolBottom)); }))
        << "the tool pod did not come back";

    // A drag to the right makes the pencil larger, and it paints a stroke.
    const int x0 = canvas.CentreX() - 200, x1 = canvas.CentreX() + 200;
    const int wideY = canvas.y + canvas.height / 3, thinY = canvas.y + canvas.height / 2;
    session.Drag(toolX, toolY, toolX + 60, toolY, 40);
    session.ParkPointer();
    const Screenshot beforeWide = session.ShootWhenStill(canvas);
    session.Drag(x0, wideY, x1, wideY, 24);
    session.ParkPointer();
    const Screenshot afterWide = session.ShootWhenStill(canvas);
    const SStroke wide = Measure(beforeWide, afterWide, x0 + 40, x1 - 40, wideY);
    ASSERT_GT(wide.rows, 0) << "the pencil painted nothing";

    // A drag to the left makes it smaller.
    session.Drag(toolX, toolY, toolX - 60, toolY, 40);

    // The colour pod opens the colour picker in its corner; cyan is picked
    // there, and its handle puts it away again.
    const int px = canvas.x + canvas.width - kColourPickerSide, py = cornerY - kColourPickerSide;
    ASSERT_TRUE(ClickUntil(session, colourX, colourY, [&] {
        return session.Shoot().Pixel(px + kArcAt, py + kArcAt) != first.Pixel(px + kArcAt, py + kArcAt);
    })) << "the colour pod opened no picker";
    session.Drag(px + kArcAt + 6, py + kArcAt - 6, px + kArcAt, py + kArcAt);
    session.Drag(px + kCurveAt + 4, py + kCurveAt - 4, px + kCurveAt, py + kCurveAt);
    session.ShootWhenStill(canvas).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-pod-colour-picker.png");
    session.Click(px + kTitleX, py + kTitleY);
    ASSERT_TRUE(session.WaitUntil([&] { return Cyan(session.Shoot().Pixel(colourX, colourY)); }))
        << "the colour pod does not show the cyan picked";

    session.ParkPointer();
    const Screenshot beforeThin = session.ShootWhenStill(canvas);
    session.Drag(x0, thinY, x1, thinY, 24);
    session.ParkPointer();
    const Screenshot afterThin = session.ShootWhenStill(canvas);
    afterThin.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-pod-strokes.png");
    const SStroke thin = Measure(beforeThin, afterThin, x0 + 40, x1 - 40, thinY);
    ASSERT_GT(thin.rows, 0) << "the smaller pencil painted nothing";
    EXPECT_LT(thin.rows, wide.rows) << "the stroke after the drag to the left is not thinner";
    EXPECT_GT(thin.cyan * 2, thin.painted) << "the stroke is not cyan";
    EXPECT_LT(wide.cyan * 4, wide.painted) << "the first stroke was cyan already";
}
