// Adding a sheet file to the sticker library as a user does: Window ▸
// Stickers, the category chosen, the browser's add button asks for a sheet
// file, which is copied into the category and shown there as a tile.
#include "window/ShotKeeping.h"
#include "window/StickerLibrary.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Inside the browser's window: the first category's button (Shapes, under
// the Library and Received tabs of live painting) and the top bar's add
// button, left of Create….
constexpr int kShapesX = 80, kShapesY = 113 + 35, kAddX = 31, kAddY = 47;

} // namespace

TEST(StickerAddWindow, TheBrowsersAddButtonCopiesAChosenSheetFileIntoTheCategory)
{
    WindowSession session;
    const fs::path category = WriteSquaresSheet(session);
    ASSERT_FALSE(category.empty());
    fs::create_directories(session.HomeFolder());
    ASSERT_TRUE(WriteSquaresSheetFile(fs::path(session.HomeFolder()) / "Dots.pvsk"));
    ASSERT_TRUE(session.Start({}, "Untitled"));

    const std::optional<WindowInfo> browser = OpenStickerBrowser(session);
    ASSERT_TRUE(browser) << "Window ▸ Stickers showed no browser";
    session.Click(browser->box.x + kShapesX, browser->box.y + kShapesY);
    const Screenshot before = session.ShootWhenStill(browser->box);
    KeepShot(before, "sticker-add-browser.png");

    session.Click(browser->box.x + kAddX, browser->box.y + kAddY);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "the add button asked for no sheet file";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/Dots.pvsk"));
    const fs::path copied = category / "Dots.pvsk";
    ASSERT_TRUE(session.WaitUntil([&] { return fs::exists(copied) && fs::file_size(copied) > 0; }))
        << "the chosen sheet was not copied into the category";
    EXPECT_EQ(fs::file_size(copied), fs::file_size(fs::path(session.HomeFolder()) / "Dots.pvsk"));
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(browser->box) != before; }))
        << "the browser shows no new tile";
    KeepShot(session.ShootWhenStill(browser->box), "sticker-add-tile.png");
    EXPECT_TRUE(session.Running());
}
