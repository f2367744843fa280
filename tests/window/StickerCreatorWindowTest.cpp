// Making a sticker sheet as a user does: Window ▸ Stickers, the browser's
// New Sheet button opens the sheet creator for the category shown; Load…
// of the upper colour entry takes a picture from a file chooser, the name
// typed and Return write the sheet into the category, where the browser
// shows it as a tile.
#include "window/ShotKeeping.h"
#include "window/StickerLibrary.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>

#include "support/SourceRoot.h"

namespace {

namespace fs = std::filesystem;

// Inside the browser's window: the first category's button (Shapes, under
// the Library and Received tabs of live painting) and the top bar's New
// Sheet button.
constexpr int kShapesX = 80, kShapesY = 113 + 35, kNewSheetX = 86, kNewSheetY = 47;
// Inside the creator's window: Load… of the first entry, and the name field.
constexpr int kLoadX = 168, kLoadY = 84, kNameX = 420, kNameY = 371;

// A window of at least the width that comes up after the action and settles.
std::optional<WindowInfo> AfterAction(const WindowSession& session, int width, const std::function<void()>& action)
{
    const std::vector<WindowInfo> known = session.Windows();
    action();
    std::optional<WindowInfo> shown;
    if (!session.WaitUntil([&] { return (shown = session.NewWindowAtLeast(known, width)).has_value(); }))
        return std::nullopt;
    return session.WaitForWindowSettled(shown->id);
}

} // namespace

TEST(StickerCreatorWindow, TheBrowsersNewSheetButtonMakesASheetFromAPictureIntoTheCategory)
{
    WindowSession session;
    const fs::path category = WriteSquaresSheet(session);
    ASSERT_FALSE(category.empty());
    fs::create_directories(session.HomeFolder());
    fs::copy_file(fs::path(PICTOVA_SOURCE_ROOT) / "resources/images/splash/splash-x1.png",
                  fs::path(session.HomeFolder()) / "sheet.png");
    ASSERT_TRUE(session.Start({}, "Untitled"));

    const std::optional<WindowInfo> browser = OpenStickerBrowser(session);
    ASSERT_TRUE(browser) << "Window ▸ Stickers showed no browser";
    session.Click(browser->box.x + kShapesX, browser->box.y + kShapesY);
    KeepShot(session.ShootWhenStill(browser->box), "sticker-creator-browser.png");

    const std::optional<WindowInfo> creator =
        AfterAction(session, 500, [&] { session.Click(browser->box.x + kNewSheetX, browser->box.y + kNewSheetY); });
    ASSERT_TRUE(creator) << "New Sheet opened no sheet creator";
    ASSERT_TRUE(session.WaitForFocus(creator->id));
    KeepShot(session.ShootWhenStill(creator->box), "sticker-creator-empty.png");

    session.Click(creator->box.x + kLoadX, creator->box.y + kLoadY);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "Load… asked for no picture";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/sheet.png"));
    ASSERT_TRUE(session.WaitForFocus(creator->id));
    KeepShot(session.ShootWhenStill(creator->box), "sticker-creator-loaded.png");

    session.Click(creator->box.x + kNameX, creator->box.y + kNameY);
    session.Key("ctrl+a");
    session.Type("Splash");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(creator->id)) << "Return did not close the creator";
    const fs::path written = category / "Splash.pvsk";
    ASSERT_TRUE(session.WaitUntil([&] { return fs::exists(written) && fs::file_size(written) > 0; }))
        << "no sheet was written into the category";
    KeepShot(session.ShootWhenStill(browser->box), "sticker-creator-tile.png");
    EXPECT_TRUE(session.Running());
}
