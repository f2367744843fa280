// The pods as a user meets them in the real program: the tool pod opens the
// tool picker docked in the bottom-left corner, where the pencil is picked;
// sideways drags on the tool pod make the pencil larger and then smaller;
// the colour pod opens the colour picker in the bottom-right corner, where
// cyan is picked; and the two strokes painted show both changes. The same
// picker's custom brush paints a softer stroke than the oil brush, and its
// text tool types a word where the canvas is clicked, which File ▸ Save As…
// keeps and the reopened painting shows again.
#include "window/ToolPod.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/BuildRoot.h"

namespace {

using namespace toolpod;

// Save As… is the File menu's tenth item, the ninth the keys reach while
// Close is greyed (one painting open): item 8 counted from 0.
constexpr int kSaveAsItem = 8;
// The band along the canvas's bottom where the pods stand.
constexpr int kPodFreeBand = 60;
// In the colour picker (260 × 260), as in the colour picker's own test:
// its title handle, the hue arc's middle and the main curve near its rim.
constexpr int kColourPickerSide = 260, kTitleX = 28, kTitleY = 13;
constexpr int kCorner = 253, kArcAt = kCorner - 162, kCurveAt = kCorner - 141;

bool Cyan(uint32_t pixel)
{
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return g > r + 60 && b > r + 60 && std::abs(g - b) < 50;
}

bool Painted(uint32_t before, uint32_t after)
{
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(before, shift) - Channel(after, shift)) > 40)
            return true;
    return false;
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

} // namespace

TEST(PodsWindow, ThePencilFromTheToolPodSizedByDragsPaintsInTheColourFromTheColourPod)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<SToolPod> pod = FindToolPod(session);
    ASSERT_TRUE(pod) << "no tool pod in the bottom-left corner";
    const ScreenBox canvas = pod->canvas;
    const Screenshot& first = pod->first;
    const int toolX = pod->x, toolY = pod->y;
    const int colourX = canvas.x + canvas.width - kPodMargin - kColourPodHalfWidth;
    const std::optional<int> colourBottom = PodBottom(first, canvas, colourX);
    ASSERT_TRUE(colourBottom) << "no colour pod in the bottom-right corner";
    first.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-pods.png");
    const int colourY = *colourBottom - kPodHalfHeight;
    const int cornerY = pod->cornerY;

    // The tool pod opens the tool picker in its corner; the pencil is picked
    // there, and the picker's grip puts it away again.
    ASSERT_TRUE(PickTool(session, *pod, kPencilX, kPencilY, "window-shots-tool-picker.png"));

    // A drag to the right makes the pencil larger, and it paints a stroke.
    const int x0 = canvas.CentreX() - 200, x1 = canvas.CentreX() + 200;
    const int wideY = canvas.y + canvas.height / 3, thinY = canvas.y + canvas.height / 2;
    DragPod(session, toolX, toolY, 60, std::chrono::milliseconds(30));
    session.ParkPointer();
    const Screenshot beforeWide = session.ShootWhenStill(canvas);
    session.Drag(x0, wideY, x1, wideY, 24);
    session.ParkPointer();
    const Screenshot afterWide = session.ShootWhenStill(canvas);
    const SStroke wide = Measure(beforeWide, afterWide, x0 + 40, x1 - 40, wideY);
    ASSERT_GT(wide.rows, 0) << "the pencil painted nothing";

    // A drag to the left makes it smaller: the pod's size read-out shows
    // it. The pod follows the pointer on the heartbeat, so a synthetic drag
    // that a busy desktop delivers all at once can pass unseen; it is tried
    // once more, slower, before the strokes are compared.
    const ScreenBox podBox{toolX - 60, toolY - 20, 120, 40};
    const Screenshot podWide = session.ShootWhenStill(podBox);
    DragPod(session, toolX, toolY, -60, std::chrono::milliseconds(30));
    session.ParkPointer();
    if (!session.WaitUntil([&] { return session.Shoot(podBox) != podWide; })) {
        DragPod(session, toolX, toolY, -60, std::chrono::milliseconds(150));
        session.ParkPointer();
    }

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

namespace {

// The largest colour change along the row y from x0 to x1.
int StrongestChange(const Screenshot& before, const Screenshot& after, int x0, int x1, int y)
{
    int strongest = 0;
    for (int x = x0; x <= x1; x += 4)
        strongest = std::max(strongest, ColourDistance(after.Pixel(x, y), before.Pixel(x, y)));
    return strongest;
}

} // namespace

TEST(PodsWindow, TheCustomBrushFromTheToolPickerPaintsASofterStrokeThanTheOilBrush)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<SToolPod> pod = FindToolPod(session);
    ASSERT_TRUE(pod) << "no tool pod in the bottom-left corner";
    const ScreenBox& canvas = pod->canvas;
    const int x0 = canvas.CentreX() - 150, x1 = canvas.CentreX() + 150;
    const int oilY = canvas.CentreY() - 80, customY = canvas.CentreY() + 40;

    // The program starts with the oil brush: its stroke, for comparison.
    session.Drag(x0, oilY, x1, oilY, 24);
    session.ParkPointer();
    const Screenshot oil = session.ShootWhenStill(canvas);
    const int oilChange = StrongestChange(pod->first, oil, x0 + 20, x1 - 20, oilY);
    ASSERT_GT(oilChange, 40) << "the oil brush painted nothing";

    ASSERT_TRUE(PickTool(session, *pod, kCustomBrushX, kCustomBrushY));
    session.Drag(x0, customY, x1, customY, 24);
    session.ParkPointer();
    const Screenshot both = session.ShootWhenStill(canvas);
    both.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-pod-custom-brush.png");

    // Paint lies along the whole new path, the oil stroke is untouched, and
    // the custom brush's light load lays thinner paint than the oil brush.
    for (int x : {x0 + 20, canvas.CentreX(), x1 - 20})
        EXPECT_GT(ColourDistance(both.Pixel(x, customY), oil.Pixel(x, customY)), 12) << x;
    EXPECT_EQ(StrongestChange(oil, both, x0, x1, oilY), 0);
    const int custom = StrongestChange(oil, both, x0 + 20, x1 - 20, customY);
    EXPECT_LT(custom * 10, oilChange * 8) << "the stroke looks like the oil brush's: " << custom << " vs " << oilChange;
}

namespace {

// The typed word's ink: the starting colour, a yellow green, far from the
// grey paper.
bool YellowGreen(uint32_t pixel)
{
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return g > b + 80 && r > b + 50;
}

// The box around the ink on the canvas; empty when there is none.
ScreenBox InkBox(const Screenshot& shot, const ScreenBox& canvas)
{
    int left = canvas.x + canvas.width, top = canvas.y + canvas.height, right = canvas.x - 1, bottom = canvas.y - 1;
    for (int y = canvas.y; y < canvas.y + canvas.height - kPodFreeBand; ++y)
        for (int x = canvas.x; x < canvas.x + canvas.width; ++x)
            if (YellowGreen(shot.Pixel(x, y))) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

} // namespace

TEST(PodsWindow, TheTextToolFromTheToolPickerTypesAWordThatIsSavedAndReopens)
{
    // The session's home goes with it: the saved painting is kept here.
    ScratchFolder kept;
    const std::string path = kept / "typed.ptg";
    Screenshot typed;
    ScreenBox word;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<SToolPod> pod = FindToolPod(session);
        ASSERT_TRUE(pod) << "no tool pod in the bottom-left corner";
        ASSERT_TRUE(InkBox(pod->first, pod->canvas).Empty());
        ASSERT_TRUE(PickTool(session, *pod, kTextToolX, kTextToolY));

        // A click places the text; the keypad's Enter ends the editing.
        const int atX = pod->canvas.CentreX() - 100, atY = pod->canvas.CentreY();
        session.Click(atX, atY);
        session.Type("Ink");
        session.Key("KP_Enter");
        session.ParkPointer();
        typed = session.ShootWhenStill(pod->canvas);
        typed.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-pod-text.png");
        word = InkBox(typed, pod->canvas);
        ASSERT_FALSE(word.Empty()) << "no word on the canvas";
        // Three letters of the starting size beside the click, not a dab under it.
        EXPECT_GT(word.width, 20);
        EXPECT_LT(word.width, 200);
        EXPECT_GT(word.height, 8);
        EXPECT_LT(word.height, 60);
        EXPECT_LT(std::abs(word.x - atX), 30);
        EXPECT_LT(std::abs(word.CentreY() - atY), 40);
        int ink = 0;
        for (int y = word.y; y < word.y + word.height; ++y)
            for (int x = word.x; x < word.x + word.width; ++x)
                ink += YellowGreen(typed.Pixel(x, y)) ? 1 : 0;
        EXPECT_GT(ink, 40);
        EXPECT_LT(ink * 2, word.width * word.height) << "a filled block, not letters";

        // File ▸ Save As… into the home folder.
        session.ChooseMenuItem(0, kSaveAsItem);
        ASSERT_TRUE(session.SaveInChooser("typed.ptg")) << "File ▸ Save As… showed no chooser";
        ASSERT_TRUE(session.WaitForWindow("typed")) << "the window is not titled after the saved file";
        std::error_code error;
        ASSERT_TRUE(std::filesystem::copy_file(session.HomeFolder() + "/typed.ptg", path, error)) << error.message();
    }
    // The program's own reader lays the word out again where it was typed.
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({path}, "typed"));
    const ScreenBox canvas = reopened.Canvas();
    const Screenshot shot = reopened.ShootWhenStill(canvas);
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-pod-text-reopened.png");
    const ScreenBox again = InkBox(shot, canvas);
    ASSERT_FALSE(again.Empty()) << "the reopened painting shows no word";
    EXPECT_LE(std::abs(again.x - word.x), 2);
    EXPECT_LE(std::abs(again.y - word.y), 2);
    EXPECT_LE(std::abs(again.width - word.width), 2);
    EXPECT_LE(std::abs(again.height - word.height), 2);
}
