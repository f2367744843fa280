// The custom colour picker library as a user meets it: an image put in a
// category of the user's pickers shows as a tile in Window ▸ Custom Colour
// Pickers, the tile's menu renames its file, and a click on the tile makes
// the image the colour picker's picture, from which a click picks the
// painting colour that the picker's sample then shows.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "support/BuildRoot.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// Window is three right of File; Colour Picker its second item, Custom
// Colour Pickers its ninth (separators are skipped by the keys).
constexpr int kWindowMenu = 3, kColourPickerItem = 1, kPickerPaneItem = 8;
// Inside the pane's window: the button of the second category (Greens,
// after the user library's own root, under the Library and Received tabs
// of live painting).
constexpr int kGreensX = 80, kGreensY = 140 + 35;
// Inside the colour picker's window: the main curve turns around the
// content's point (253, 253) out to radius 200; a point of it half a right
// angle from the corner at radius 150, and the middle of the colour sample.
constexpr int kCurveAt = 253 - 106, kSampleAt = 244;

bool Leaf(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return g > 140 && r < 90 && b < 110;
}

// The smallest box around the leaf-green pixels of the shot.
ScreenBox LeafBox(const Screenshot& shot)
{
    const ScreenBox all = shot.Box();
    int left = all.x + all.width, top = all.y + all.height, right = all.x - 1, bottom = all.y - 1;
    for (int y = all.y; y < all.y + all.height; ++y)
        for (int x = all.x; x < all.x + all.width; ++x)
            if (Leaf(shot.Pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

void Keep(const Screenshot& shot, const std::string& name)
{
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + name + ".png");
}

} // namespace

TEST(CustomPickerPaneWindow, ATileIsRenamedFromItsMenuAndPicksTheColourOfItsImage)
{
    WindowSession session;
    const fs::path category = fs::path(session.DataFolder()) / "pictova" / "Library" / "Colour Pickers" / "Greens";
    fs::create_directories(category);
    std::string output;
    ASSERT_EQ(RunProgram({"convert", "-size", "48x32", "xc:#20C040", (category / "Leaf.png").string()}, &output,
                         WindowSession::kActionLimit),
              0)
        << output;
    ASSERT_TRUE(session.Start({}, "Untitled"));

    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kPickerPaneItem);
    const std::optional<WindowInfo> paneShown = session.WaitForNewWindow(known);
    ASSERT_TRUE(paneShown) << "Window Custom Colour Pickers showed no pane";
    const std::optional<WindowInfo> pane = session.WaitForWindowSettled(paneShown->id);
    ASSERT_TRUE(pane);
    session.Click(pane->box.x + kGreensX, pane->box.y + kGreensY);
    ScreenBox tile;
    ASSERT_TRUE(session.WaitUntil([&] { return (tile = LeafBox(session.Shoot(pane->box))).width > 10; }))
        << "the pane shows no tile with the image";
    Keep(session.ShootWhenStill(pane->box), "custom-picker-pane");

    // The tile's menu: Rename… is its first item.
    known = session.Windows();
    session.ClickForMenu(tile.CentreX(), tile.CentreY(), 3);
    session.MenuKey("Down");
    session.Key("Return");
    const std::optional<WindowInfo> prompt = session.WaitForNewWindow(known);
    ASSERT_TRUE(prompt) << "Rename… asked for no name";
    ASSERT_TRUE(session.WaitForFocus(prompt->id));
    session.Key("ctrl+a");
    session.Type("Fern");
    Keep(session.ShootWhenStill(session.Main().box), "custom-picker-rename");
    session.Key("Return");
    EXPECT_TRUE(session.WaitUntil([&] { return fs::exists(category / "Fern.png"); })) << "the file was not renamed";
    EXPECT_FALSE(fs::exists(category / "Leaf.png"));

    // The colour picker, then the renamed tile makes the image its picture.
    known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kColourPickerItem);
    // The picker is the new window of its size (a tooltip can show first),
    // looked up again at every read, as a pane may still be moved onto the
    // screen after it seemed to settle.
    const auto pickerBox = [&]() -> std::optional<ScreenBox> {
        const std::optional<WindowInfo> window = session.NewWindowAtLeast(known, kSampleAt + 1, kSampleAt + 1);
        return window ? std::optional<ScreenBox>(window->box) : std::nullopt;
    };
    ASSERT_TRUE(session.WaitUntil([&] { return pickerBox().has_value(); })) << "Window Colour Picker showed no picker";
    ASSERT_TRUE(session.WaitUntil([&] { return (tile = LeafBox(session.Shoot(pane->box))).width > 10; }));
    session.Click(tile.CentreX(), tile.CentreY());
    ScreenBox picker;
    ASSERT_TRUE(session.WaitUntil([&] {
        const std::optional<ScreenBox> box = pickerBox();
        if (!box)
            return false;
        picker = *box;
        return Leaf(session.Shoot().Pixel(picker.x + kCurveAt, picker.y + kCurveAt));
    })) << "the picker at " << picker.x << "," << picker.y << " does not show the image";
    const int px = picker.x, py = picker.y;
    session.Click(px + kCurveAt, py + kCurveAt);
    EXPECT_TRUE(session.WaitUntil([&] { return Leaf(session.Shoot().Pixel(px + kSampleAt, py + kSampleAt)); }))
        << "the picked colour is not the image's: " << std::hex
        << session.Shoot().Pixel(px + kSampleAt, py + kSampleAt);
    Keep(session.Shoot(), "custom-picker-picked");
}
