// The bar of the tray interface as a user meets it from a fresh home:
// Window ▸ Docking Trays shows it with the current colour in its colour
// button and a glyph on every button (where a picture was missing, a
// button showed a dark square); a colour picked in Window ▸ Colour Picker
// shows in the colour button at once.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The Window menu is the fourth; Colour Picker is its second item and
// Docking Trays its twentieth (the keys pass over separators and greyed items).
constexpr int kWindowMenu = 3, kPickerItem = 1, kTraysItem = 18;
// The bar stands 10 in from the canvas's edges and is 34 high. From its
// left end: the colour button, 26 across and 4 down, its middle 13 in; the
// swatches button (34 wide) after it; then past a separator the tool's
// section, whose size read-out (48), tool button and settings button
// (34 each) follow one another.
constexpr int kBarInset = 10, kBarHeight = 34, kColourMiddle = 13, kColourTop = 4 + 13;
constexpr int kSwatchesMiddle = 26 + 17, kSettingsMiddle = 26 + 34 + 1 + 48 + 34 + 17;
// Where a picture was missing, its place showed a dark square this large.
constexpr int kSquare = 16;
// The picker's parts (interface scale 1): the quarter rings turn around its
// content's point (253, 253); half a right angle from it lie the outer
// arc's middle and the main curve near its rim.
constexpr int kCorner = 253, kArcAt = kCorner - 162, kCurveAt = kCorner - 141;
// The picker's grip, in its top-left corner.
constexpr int kGripX = 26, kGripY = 12;

bool Dark(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 60 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
}

// The colour the program starts with: a yellowish green.
bool StartGreen(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return g > 220 && r > 160 && r < 230 && b < 60;
}

bool Cyan(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return g > r + 60 && b > r + 60 && std::abs(g - b) < 50;
}

// Where the picture holds a square of dark pixels kSquare on a side: the
// top-left corner of the first found, or nothing.
std::optional<std::pair<int, int>> DarkSquare(const Screenshot& shot)
{
    const ScreenBox& box = shot.Box();
    // Dark pixels in a row from each one rightwards, then squares from those runs.
    std::vector<int> run(size_t(box.width) * size_t(box.height), 0);
    for (int y = 0; y < box.height; ++y)
        for (int x = box.width - 1; x >= 0; --x)
            if (Dark(shot.Pixel(box.x + x, box.y + y)))
                run[size_t(y) * size_t(box.width) + size_t(x)] =
                    1 + (x + 1 < box.width ? run[size_t(y) * size_t(box.width) + size_t(x) + 1] : 0);
    for (int x = 0; x < box.width; ++x) {
        int tall = 0;
        for (int y = 0; y < box.height; ++y) {
            tall = run[size_t(y) * size_t(box.width) + size_t(x)] >= kSquare ? tall + 1 : 0;
            if (tall >= kSquare)
                return std::pair{box.x + x, box.y + y - kSquare + 1};
        }
    }
    return std::nullopt;
}

// Whether the 20 square glyph place about the point shows a drawing: some
// dark pixels, yet not all of them.
bool ShowsGlyph(const Screenshot& shot, int x, int y)
{
    const ScreenBox place{x - 10, y - 10, 20, 20};
    const int dark = shot.CountWhere(place, &Dark), all = 10 * 10;
    return dark > 4 && dark < all * 3 / 4;
}

} // namespace

TEST(TrayBarWindow, EveryButtonShowsItsGlyphAndTheColourButtonFollowsThePickedColour)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox bar{canvas.x + kBarInset, canvas.y + kBarInset, canvas.width - 2 * kBarInset, kBarHeight};
    const Screenshot pods = session.ShootWhenStill(bar);
    session.ChooseMenuItem(kWindowMenu, kTraysItem);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(bar).SamePixels(pods); })) << "the bar did not show";
    const Screenshot shown = session.ShootWhenStill(bar);
    KeepShot(shown, "tray-bar.png");

    const std::optional<std::pair<int, int>> square = DarkSquare(shown);
    EXPECT_FALSE(square) << "a dark square at (" << square->first - bar.x << ", " << square->second - bar.y
                         << ") of the bar, where a button's picture is missing";
    const int middle = bar.y + kColourTop;
    EXPECT_TRUE(StartGreen(shown.Pixel(bar.x + kColourMiddle, middle)))
        << std::hex << shown.Pixel(bar.x + kColourMiddle, middle) << ": the colour button does not show the colour";
    EXPECT_TRUE(ShowsGlyph(shown, bar.x + kSwatchesMiddle, middle)) << "the swatches button shows no glyph";
    EXPECT_TRUE(ShowsGlyph(shown, bar.x + kSettingsMiddle, middle)) << "the settings button shows no glyph";

    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kPickerItem);
    const std::optional<WindowInfo> picker = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(picker) << "Window ▸ Colour Picker showed no picker";
    // Off the bar by the grip along its top edge.
    session.Drag(picker->box.x + kGripX, picker->box.y + kGripY, canvas.CentreX(), canvas.CentreY());
    const std::optional<WindowInfo> moved = session.WaitForWindowSettled(picker->id);
    ASSERT_TRUE(moved && moved->box.y > bar.y + bar.height) << "the picker did not move off the bar";
    const int px = moved->box.x, py = moved->box.y;
    session.Drag(px + kArcAt + 6, py + kArcAt - 6, px + kArcAt, py + kArcAt);
    session.Drag(px + kCurveAt + 4, py + kCurveAt - 4, px + kCurveAt, py + kCurveAt);
    session.ParkPointer();
    EXPECT_TRUE(session.WaitUntil([&] { return Cyan(session.Shoot(bar).Pixel(bar.x + kColourMiddle, middle)); }))
        << "the colour button did not follow the picked colour";
    KeepShot(session.ShootWhenStill(bar), "tray-bar-picked.png");
}
