// The sticker spray as a user meets it: with a sheet in the user's sticker
// library, Tools ▸ Sticker Spray and a drag across the painting scatter
// stickers along the drag. File ▸ Save… keeps them on a sticker layer of
// the saved painting, and Edit ▸ Undo takes the whole stroke back. In a
// fresh home the spray paints the stickers the program ships.
#include "window/ShotKeeping.h"
#include "window/StickerLibrary.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/BuildRoot.h"
#include "support/ChildProcess.h"

namespace {


// Tools is four right of File; the sticker spray follows the move tool.
constexpr int kToolsMenu = 4, kStickerSprayItem = 4;

// How many pixels of the earlier picture's box differ clearly in the later one.
int ChangedPixels(const Screenshot& before, const Screenshot& after)
{
    const ScreenBox& box = before.Box();
    int changed = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const uint32_t a = before.Pixel(x, y), b = after.Pixel(x, y);
            int d = 0;
            for (int shift = 0; shift < 24; shift += 8)
                d += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
            changed += d > 60;
        }
    return changed;
}

// The sticker counts of the saved painting's sticker layers.
std::vector<int> StickerCounts(const std::string& path)
{
    std::string output;
    EXPECT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-sticker-count", path}, &output,
                         WindowSession::kActionLimit),
              0)
        << output;
    std::vector<int> counts;
    std::istringstream lines(output);
    for (int n = 0; lines >> n;)
        counts.push_back(n);
    return counts;
}

} // namespace

TEST(StickerSprayWindow, ADragSpraysStickersOntoAStickerLayerAndUndoTakesThemBack)
{
    WindowSession session;
    ASSERT_FALSE(WriteSquaresSheet(session).empty());
    ASSERT_TRUE(session.Start({}, "Untitled"));
    session.ChooseMenuItem(kToolsMenu, kStickerSprayItem);
    const ScreenBox canvas = session.Canvas();
    const ScreenBox painting = session.Painting();
    session.ParkPointer();
    const Screenshot bare = session.ShootWhenStill(painting);

    const int y = painting.y + painting.height / 2;
    const int x0 = painting.x + painting.width / 5, x1 = painting.x + painting.width * 4 / 5;
    session.Drag(x0, y, x1, y, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return ChangedPixels(bare, session.Shoot(painting)) > 400; }))
        << "the drag sprayed nothing";
    const Screenshot sprayed = session.ShootWhenStill(painting);
    KeepShot(sprayed, "sticker-spray-stroke");
    // The stickers lie along the drag: the rows far above it are untouched.
    const ScreenBox above{painting.x, painting.y, painting.width, painting.height / 6};
    EXPECT_EQ(ChangedPixels(bare.Crop(above), sprayed), 0);

    const std::string saved = session.HomeFolder() + "/sprayed.ptg";
    session.Shortcut("ctrl+s");
    ASSERT_TRUE(session.SaveInChooser(saved)) << "File ▸ Save… showed no chooser";
    ASSERT_TRUE(session.WaitForWindow("sprayed")) << "the window is not titled after the saved file";
    std::vector<int> counts;
    ASSERT_TRUE(session.WaitUntil([&] { return !(counts = StickerCounts(saved)).empty(); }))
        << "the saved painting has no sticker layer";
    ASSERT_EQ(counts.size(), 1u);
    // Stickers along the drag at spacing 0.5: a few, not one per pointer step.
    EXPECT_GE(counts[0], 3) << x1 - x0 << " pixels dragged";
    EXPECT_LE(counts[0], 200) << x1 - x0 << " pixels dragged";

    session.Shortcut("ctrl+z");
    ASSERT_TRUE(session.WaitUntil([&] { return ChangedPixels(bare, session.Shoot(painting)) < 50; }))
        << "Undo left sprayed stickers";
    KeepShot(session.ShootWhenStill(canvas), "sticker-spray-undone");
    EXPECT_TRUE(session.Running());
}

TEST(StickerSprayWindow, InAFreshHomeADragSpraysTheShippedStickers)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    session.ChooseMenuItem(kToolsMenu, kStickerSprayItem);
    const ScreenBox painting = session.Painting();
    session.ParkPointer();
    const Screenshot bare = session.ShootWhenStill(painting);
    const int y = painting.y + painting.height / 2;
    session.Drag(painting.x + painting.width / 5, y, painting.x + painting.width * 4 / 5, y, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return ChangedPixels(bare, session.Shoot(painting)) > 400; }))
        << "the drag sprayed nothing";
    KeepShot(session.ShootWhenStill(painting), "sticker-spray-shipped");

    const std::string saved = session.HomeFolder() + "/shipped.ptg";
    session.Shortcut("ctrl+s");
    ASSERT_TRUE(session.SaveInChooser(saved)) << "File ▸ Save… showed no chooser";
    ASSERT_TRUE(session.WaitForWindow("shipped")) << "the window is not titled after the saved file";
    std::vector<int> counts;
    ASSERT_TRUE(session.WaitUntil([&] { return !(counts = StickerCounts(saved)).empty(); }))
        << "the saved painting has no sticker layer";
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_GE(counts[0], 3) << "the sticker layer holds too few stickers";
}
