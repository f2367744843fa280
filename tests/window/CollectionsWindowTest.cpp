// Resource collections as the user meets them: a category folder added to
// the user's canvas preset library shows as a submenu of the new painting
// pane's Presets button, and a preset chosen there gives the new painting
// its paper; the canvas saved with View ▸ Add Canvas Preset into that
// library is such a preset.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
// View: Canvas Presets… and Add Canvas Preset (the keys skip the separators).
constexpr int kViewMenu = 5, kCanvasPresetsItem = 7, kAddCanvasPresetItem = 8;
// In the canvas presets' window, the middles of the first two tiles of a row.
constexpr int kPresetTileX = 248, kPresetTileY = 101, kTileStep = 137;
// The whole canvas is painted again with the new paper, which takes long
// under the sanitizers on a busy machine.
constexpr std::chrono::seconds kRepaintLimit{90};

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

// The library's Blue Canvas.
bool Bluish(uint32_t pixel)
{
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return b > r + 60 && b > g + 30;
}

int BluishIn(const Screenshot& shot)
{
    return shot.CountWhere(shot.Box(), &Bluish);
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

// The new painting pane from File ▸ New, its size typed in.
std::optional<WindowInfo> OpenNewPaintingPane(WindowSession& session)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(0, 0);
    std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    if (!pane || !session.WaitForFocus(pane->id))
        return std::nullopt;
    session.Type(std::to_string(kWidth));
    session.Key("Tab");
    session.Type(std::to_string(kHeight));
    return pane;
}

// The Presets button's menu: the canvas settings, a divider, the library's
// own category, then the user's first category, whose first preset is chosen.
void ChooseUsersFirstPreset(WindowSession& session, const WindowInfo& pane, const std::string& shot)
{
    const Screenshot before = session.ShootWhenStill(session.Shoot().Box());
    session.Click(pane.box.x + kPresetsX, pane.box.y + kPresetsY);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot() != before; })) << "the Presets button showed no menu";
    for (const char* key : {"Down", "Down", "Down", "Right"})
        KeyWhenDrawn(session, key);
    Keep(session.ShootWhenStill(session.Shoot().Box()), shot);
    session.Key("Return");
}

// OK on the pane: the new painting, with the pointer off its canvas.
bool MakeThePainting(WindowSession& session, const WindowInfo& pane)
{
    session.Click(pane.box.x + pane.box.width - kOKFromRight, pane.box.y + pane.box.height - kOKFromBottom);
    if (!session.WaitForWindowGone(pane.id) || !session.WaitForWindow("Untitled-2"))
        return false;
    session.ParkPointer();
    return true;
}

// Double-clicks a tile of View ▸ Canvas Presets…: whether the window went with the choice.
bool PickPreset(WindowSession& session, int tileX)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kCanvasPresetsItem);
    const std::optional<WindowInfo> library = session.WaitForNewSettledWindow(known);
    if (!library)
        return false;
    (void)session.ShootWhenStill(library->box);
    session.DoubleClick(library->box.x + tileX, library->box.y + kPresetTileY);
    return session.WaitForWindowGone(library->id);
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

    const std::optional<WindowInfo> pane = OpenNewPaintingPane(session);
    ASSERT_TRUE(pane) << "File New showed no pane";
    const ScreenBox preview{pane->box.x + kPreviewX - 40, pane->box.y + kPreviewY - 30, 80, 60};
    const Screenshot white = session.ShootWhenStill(preview);
    EXPECT_EQ(RedBox(white).width, 0) << "the paper is red before any preset";

    ASSERT_NO_FATAL_FAILURE(ChooseUsersFirstPreset(session, *pane, "collections-presets-menu"));
    ASSERT_TRUE(session.WaitUntil([&] { return RedBox(session.Shoot(preview)).width > 0; }))
        << "the preset chosen did not reach the pane's paper";
    Keep(session.ShootWhenStill(pane->box), "collections-preset-chosen");

    ASSERT_TRUE(MakeThePainting(session, *pane)) << "OK made no new painting";
    const Screenshot canvas = session.ShootWhenStill(session.Canvas());
    Keep(canvas, "collections-new-painting");
    const ScreenBox paper = RedBox(canvas);
    EXPECT_NEAR(paper.width, kWidth, 2) << "the new painting's paper is not " << kWidth << " wide";
    EXPECT_NEAR(paper.height, kHeight, 2) << "the new painting's paper is not " << kHeight << " high";
}

// The canvas saved as a preset from the View menu into a category of the
// user's library is offered by File ▸ New's Presets and gives the new
// painting its paper, though the canvas shows another preset by then.
TEST(CollectionsWindow, TheCanvasSavedAsAPresetFromTheMenuIsANewPaintingsPaper)
{
    WindowSession session;
    const fs::path mine = fs::path(session.DataFolder()) / "pictova/Library/Canvas Presets/Mine";
    fs::create_directories(mine);
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const int half = painting.width * painting.height / 8; // CountWhere samples a quarter
    ASSERT_LT(BluishIn(session.ShootWhenStill(painting)), 100) << "the paper is blue already";

    ASSERT_TRUE(PickPreset(session, kPresetTileX)) << "View ▸ Canvas Presets… showed no library to pick from";
    ASSERT_TRUE(session.WaitUntil([&] { return BluishIn(session.Shoot(painting)) > half; }, kRepaintLimit))
        << "the library's Blue Canvas does not show";
    const fs::path saved = mine / "Saved Blue.pvcp";
    session.ChooseMenuItem(kViewMenu, kAddCanvasPresetItem);
    ASSERT_TRUE(session.SaveInChooser(saved.string())) << "View ▸ Add Canvas Preset asked for no file";
    ASSERT_TRUE(session.WaitUntil([&] { return fs::exists(saved); })) << "no preset was written";

    // The second preset of the row (Cream Paper) on the canvas: the blue can
    // only come from the saved preset now.
    ASSERT_TRUE(PickPreset(session, kPresetTileX + kTileStep)) << "the second preset was not picked";
    ASSERT_TRUE(session.WaitUntil([&] { return BluishIn(session.Shoot(painting)) < 100; }, kRepaintLimit))
        << "the canvas kept the blue paper";

    const std::optional<WindowInfo> pane = OpenNewPaintingPane(session);
    ASSERT_TRUE(pane) << "File New showed no pane";
    const ScreenBox preview{pane->box.x + kPreviewX - 40, pane->box.y + kPreviewY - 30, 80, 60};
    ASSERT_NO_FATAL_FAILURE(ChooseUsersFirstPreset(session, *pane, "collections-saved-preset-menu"));
    ASSERT_TRUE(session.WaitUntil([&] { return BluishIn(session.Shoot(preview)) > 80 * 60 / 8; }))
        << "the saved preset did not reach the pane's paper";
    ASSERT_TRUE(MakeThePainting(session, *pane)) << "OK made no new painting";
    const Screenshot canvas = session.ShootWhenStill(session.Canvas());
    Keep(canvas, "collections-saved-preset-painting");
    EXPECT_GT(BluishIn(canvas), kWidth * kHeight / 8) << "the new painting's paper is not the saved blue";
}
