// Resource collections as the user meets them: a category folder added to
// the user's canvas preset library shows as a submenu of the new painting
// pane's Presets button, and a preset chosen there gives the new painting
// its paper.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "support/BuildRoot.h"
#include "support/SourceRoot.h"

namespace {

namespace fs = std::filesystem;

// Inside the new painting pane's window: the middle of its Presets button,
// the paper preview's middle and its OK button's middle from the bottom
// right.
constexpr int kPresetsX = 292, kPresetsY = 345;
constexpr int kPreviewX = 70, kPreviewY = 345;
constexpr int kOKFromRight = 58, kOKFromBottom = 22;
// The new painting's size, typed into the pane.
constexpr int kWidth = 300, kHeight = 200;

int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// The preset's paper is a brick red; the program's own paper is white.
bool BrickRed(uint32_t pixel)
{
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return r > 120 && r > g + 60 && r > b + 60;
}

// The smallest box holding every brick-red pixel of the picture.
ScreenBox RedBox(const Screenshot& shot)
{
    const ScreenBox all = shot.Box();
    int left = all.x + all.width, top = all.y + all.height, right = all.x - 1, bottom = all.y - 1;
    for (int y = all.y; y < all.y + all.height; ++y)
        for (int x = all.x; x < all.x + all.width; ++x)
            if (BrickRed(shot.Pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

void Keep(const Screenshot& shot, const std::string& name)
{
    const fs::path folder = fs::path(PICTOVA_BUILD_ROOT) / "window-shots";
    fs::create_directories(folder);
    shot.Save((folder / (name + ".png")).string());
}

// Presses the key once what is on the screen has stopped changing, and
// waits until the key has changed it (a menu opened or moved on).
void KeyWhenDrawn(const WindowSession& session, const std::string& key)
{
    const Screenshot before = session.ShootWhenStill(session.Shoot().Box());
    session.Key(key);
    session.WaitUntil([&] { return session.Shoot() != before; });
}

} // namespace

TEST(CollectionsWindow, APresetFromANewCategoryFolderGivesTheNewPaintingItsPaper)
{
    WindowSession session;
    // The user's library lies in the program's data folder; the category is
    // a folder made there, as a user or a package would.
    const fs::path library = fs::path(session.ConfigFolder()).parent_path() / "data/pictova/Library/Canvas Presets";
    fs::create_directories(library / "Brick Papers");
    fs::copy_file(fs::path(PICTOVA_SOURCE_ROOT) / "tests/window/presets/Brick.pvcp",
                  library / "Brick Papers/Red Brick.pvcp");
    ASSERT_TRUE(session.Start({}, "Untitled"));

    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(0, 0);
    std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "File New showed no pane";
    ASSERT_TRUE(session.WaitForFocus(pane->id));
    session.Type(std::to_string(kWidth));
    session.Key("Tab");
    session.Type(std::to_string(kHeight));
    const ScreenBox preview{pane->box.x + kPreviewX - 40, pane->box.y + kPreviewY - 30, 80, 60};
    const Screenshot white = session.ShootWhenStill(preview);
    EXPECT_EQ(RedBox(white).width, 0) << "the paper is red before any preset";

    // The Presets button's menu: the canvas settings, a divider, the
    // library's own category, then the user's with its preset.
    const Screenshot before = session.ShootWhenStill(session.Shoot().Box());
    session.Click(pane->box.x + kPresetsX, pane->box.y + kPresetsY);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot() != before; })) << "the Presets button showed no menu";
    for (const char* key : {"Down", "Down", "Down", "Right"})
        KeyWhenDrawn(session, key);
    Keep(session.ShootWhenStill(session.Shoot().Box()), "collections-presets-menu");
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return RedBox(session.Shoot(preview)).width > 0; }))
        << "the preset chosen did not reach the pane's paper";
    Keep(session.ShootWhenStill(pane->box), "collections-preset-chosen");

    session.Click(pane->box.x + pane->box.width - kOKFromRight, pane->box.y + pane->box.height - kOKFromBottom);
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "OK did not close the pane";
    ASSERT_TRUE(session.WaitForWindow("Untitled-2")) << "OK made no new painting";
    session.ParkPointer();
    const Screenshot canvas = session.ShootWhenStill(session.Canvas());
    Keep(canvas, "collections-new-painting");
    const ScreenBox paper = RedBox(canvas);
    EXPECT_NEAR(paper.width, kWidth, 2) << "the new painting's paper is not " << kWidth << " wide";
    EXPECT_NEAR(paper.height, kHeight, 2) << "the new painting's paper is not " << kHeight << " high";
}
