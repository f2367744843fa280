// Canvas presets, paper grains, patterns and brush heads as a user reaches
// them from the View menu: a preset double-clicked in View ▸ Canvas
// Presets… colours the canvas, and View ▸ Add Canvas Preset saves that
// canvas as a preset file; a grain picked in View ▸ Paper Grains… and a
// pattern in View ▸ Patterns… change the paper the canvas shows; View ▸
// Brush Heads… shows each head as a mask in black on its tile.
#include "window/LibraryCategories.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// View: Canvas Navigator, Canvas Size…, the five drawing aids' switches,
// then Canvas Presets…, Add Canvas Preset, Paper Grains…, Patterns… (the
// keys skip the separators).
constexpr int kViewMenu = 5, kCanvasPresetsItem = 7, kAddCanvasPresetItem = 8, kPaperGrainsItem = 9,
              kPatternsItem = 10, kBrushHeadsItem = 11;
// In a library's window, the middle of the first tile of the page: the
// canvas presets' tiles are larger than the image tiles.
constexpr int kPresetTileX = 248, kPresetTileY = 101, kImageTileX = 220, kImageTileY = 92;

// The whole canvas is painted again with the new paper, which takes long
// under the sanitizers on a busy machine.
constexpr std::chrono::seconds kRepaintLimit{90};

// The first preset of the library's Traditional category, "Blue Canvas".
constexpr uint32_t kBlueCanvas = 0xFF3050B0u;

int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
int Blue(uint32_t p) { return int(p & 0xFF); }

// CountWhere looks at every other pixel of every other row: a quarter.
int Sampled(const ScreenBox& box) { return box.width * box.height / 4; }

bool Bluish(uint32_t p) { return Blue(p) > Red(p) + 60 && Blue(p) > Green(p) + 30; }
// The red squares of the "Checks" pattern.
bool Reddish(uint32_t p) { return Red(p) > Green(p) + 60 && Red(p) > Blue(p) + 60; }

// Opens the library from the View menu and double-clicks the first tile of
// its first page: whether the library went away with the choice.
bool PickFirstTile(WindowSession& session, int item, int tileX, int tileY, const std::string& shot)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, item);
    const std::optional<WindowInfo> library = session.WaitForNewSettledWindow(known);
    if (!library)
        return false;
    const ScreenBox box = library->box;
    // The tiles are drawn once the page is filled: wait for the first one.
    const Screenshot first = session.ShootWhenStill(box);
    KeepShot(first, shot);
    session.DoubleClick(box.x + tileX, box.y + tileY);
    return session.WaitForWindowGone(library->id);
}

// In a library's window, the middle of the group column's first button
// (under the Library and Received tabs of live painting) and the step to the
// next (the categories by name).
constexpr int kGroupX = 80, kFirstGroupY = 76 + librarycategories::kTabsHeight, kGroupStep = 27;

// The first image tile's square picture (80 by 100 tiles): 8 in from the
// tile's left, centred above the name.
constexpr int kTileImageX = kImageTileX - 32, kTileImageY = kImageTileY - 37, kTileImageSide = 64;

bool Dark(uint32_t p) { return Red(p) < 60 && Green(p) < 60 && Blue(p) < 60; }
bool Light(uint32_t p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) > 200; }

// A white disc on black: the head's mask is the disc.
void WriteDiscHead(const std::filesystem::path& path)
{
    constexpr int kSide = 64, kRadius = 24;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - kSide / 2, dy = y - kSide / 2;
            pixels.push_back(dx * dx + dy * dy <= kRadius * kRadius ? 0xFFFFFFFFu : 0xFF000000u);
        }
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(Screenshot(ScreenBox{0, 0, kSide, kSide}, std::move(pixels)).Save(path.string()));
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CanvasPresetsWindow, APresetPickedColoursTheCanvasWhichIsSavedAsAPreset)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const ScreenBox middle{painting.CentreX() - 60, painting.CentreY() - 40, 120, 80};
    ASSERT_LT(session.ShootWhenStill(painting).CountWhere(middle, &Bluish), 100) << "the paper is blue already";

    ASSERT_TRUE(PickFirstTile(session, kCanvasPresetsItem, kPresetTileX, kPresetTileY, "canvas-presets"))
        << "View ▸ Canvas Presets… showed no library, or a double click left it up";
    ASSERT_TRUE(session.WaitUntil([&] {
        return session.Shoot(painting).CountWhere(middle, &Bluish) > Sampled(middle) / 2;
    }, kRepaintLimit)) << "the preset's blue paper does not show";
    KeepShot(session.ShootWhenStill(painting), "canvas-preset-applied");

    const std::filesystem::path saved = std::filesystem::path(session.HomeFolder()) / "Saved Blue.pvcp";
    session.ChooseMenuItem(kViewMenu, kAddCanvasPresetItem);
    ASSERT_TRUE(session.SaveInChooser(saved.string())) << "View ▸ Add Canvas Preset asked for no file";
    ASSERT_TRUE(session.WaitUntil([&] { return std::filesystem::exists(saved); })) << "no preset was written";
    // The file holds the blue paper's colour record (tag 3, 4 bytes).
    const std::string colour{'\x03', 0, 0, 0, '\x04', 0, 0, 0, 0, 0, 0, 0, char(kBlueCanvas & 0xFF),
                             char((kBlueCanvas >> 8) & 0xFF), char((kBlueCanvas >> 16) & 0xFF), char(0xFF)};
    ASSERT_TRUE(session.WaitUntil([&] { return FileBytes(saved).find(colour) != std::string::npos; }))
        << "the saved preset does not carry the canvas's colour";
}

TEST(CanvasPresetsWindow, AGrainAndAPatternPickedChangeThePaper)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const Screenshot before = session.ShootWhenStill(painting);

    ASSERT_TRUE(PickFirstTile(session, kPaperGrainsItem, kImageTileX, kImageTileY, "paper-grains"))
        << "View ▸ Paper Grains… showed no library, or a double click left it up";
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(painting).SamePixels(before); }, kRepaintLimit))
        << "the grain picked does not change the paper";
    KeepShot(session.ShootWhenStill(painting), "grain-applied");

    ASSERT_TRUE(PickFirstTile(session, kPatternsItem, kImageTileX, kImageTileY, "patterns"))
        << "View ▸ Patterns… showed no library, or a double click left it up";
    const ScreenBox middle{painting.CentreX() - 100, painting.CentreY() - 60, 200, 120};
    ASSERT_TRUE(session.WaitUntil([&] {
        return session.Shoot(painting).CountWhere(middle, &Reddish) > Sampled(middle) / 8;
    }, kRepaintLimit)) << "the pattern's red checks do not show";
    KeepShot(session.ShootWhenStill(painting), "pattern-applied");
}

} // namespace

TEST(CanvasPresetsWindow, ABrushHeadShowsAsAMaskInBlackOnItsTile)
{
    WindowSession session;
    ASSERT_NO_FATAL_FAILURE(
        WriteDiscHead(std::filesystem::path(session.DataFolder()) / "pictova/Library/Brush Heads/Mine/Disc.png"));
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kBrushHeadsItem);
    const std::optional<WindowInfo> library = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(library) << "View ▸ Brush Heads… showed no library";
    const ScreenBox box = library->box;
    // The user's category comes after the shipped "Bristle".
    const Screenshot opened = session.ShootWhenStill(box);
    session.Click(box.x + kGroupX, box.y + kFirstGroupY + kGroupStep);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(box) != opened; })) << "the category did not open";
    const Screenshot shot = session.ShootWhenStill(box);
    KeepShot(shot, "brush-heads");
    // The disc's middle is black; the image's corners, outside the disc, are the tile's white.
    const ScreenBox image{box.x + kTileImageX, box.y + kTileImageY, kTileImageSide, kTileImageSide};
    const ScreenBox middle{image.CentreX() - 8, image.CentreY() - 8, 16, 16};
    EXPECT_EQ(shot.CountWhere(middle, &Dark), Sampled(middle)) << "the head's disc is not black";
    const ScreenBox corner{image.x + 1, image.y + 1, 6, 6};
    EXPECT_EQ(shot.CountWhere(corner, &Light), Sampled(corner)) << "the head is shown as a picture, not a mask";
}
