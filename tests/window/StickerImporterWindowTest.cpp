// Importing stickers as a user does: Window ▸ Stickers, the browser's
// Import button lays the sticker importer over the main window; the upper
// colour's load button takes a picture from a file chooser, two columns are
// typed into the X field, and OK writes the sheet where the save chooser
// says. Opened again, the importer still holds the picture.
#include "window/ShotKeeping.h"
#include "window/StickerLibrary.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "support/SourceRoot.h"

namespace {

namespace fs = std::filesystem;

// Inside the browser's window: the top bar's Import button.
constexpr int kImportX = 141, kImportY = 47;
// The importer's size, and places inside it: the middle of the upper
// colour's load button, of OK, of the preview, and the row of the count
// fields.
constexpr int kWidth = 660, kHeight = 380;
constexpr int kCancelX = 602, kLoadX = 597, kLoadY = 72, kOKX = 524, kOKY = 329, kPreviewX = 100, kPreviewY = 190, kCountsY = 360;

bool IsGreen(uint32_t rgb)
{
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return g > 150 && g > r + 40 && g > b + 40;
}

bool IsFieldWhite(uint32_t rgb)
{
    return (rgb >> 16 & 0xFF) > 225 && (rgb >> 8 & 0xFF) > 225 && (rgb & 0xFF) > 225;
}

bool Overlap(const ScreenBox& a, const ScreenBox& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool IsCancelRed(uint32_t rgb)
{
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r > 180 && r > g + 60 && r > b + 60;
}

// The importer, found by its red Cancel button in the main window: the
// place of the window, or an empty box.
ScreenBox ImporterBox(const WindowSession& session)
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    const Screenshot shot = session.Shoot();
    const ScreenBox& main = session.Main().box;
    for (int y = main.y; y < main.y + main.height; ++y)
        for (int x = main.x; x < main.x + main.width; ++x)
            if (IsCancelRed(shot.Pixel(x, y)))
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    if (right - left < 40)
        return ScreenBox{};
    return ScreenBox{(left + right) / 2 - kCancelX, (top + bottom) / 2 - kOKY, kWidth, kHeight};
}

} // namespace

TEST(StickerImporterWindow, APictureLoadedAndCutIntoTwoColumnsIsSavedAsASheetFile)
{
    WindowSession session;
    const fs::path category = WriteSquaresSheet(session);
    ASSERT_FALSE(category.empty());
    fs::create_directories(session.HomeFolder());
    fs::copy_file(fs::path(PICTOVA_SOURCE_ROOT) / "resources/images/splash/splash-x1.png",
                  fs::path(session.HomeFolder()) / "halves.png");
    ASSERT_TRUE(session.Start({}, "Untitled"));

    ScreenBox box;
    // The browser's Import button lays the importer over the main window.
    // The browser's window stays above the main window: where it covers
    // the importer, it goes.
    std::optional<WindowInfo> browser;
    const auto openImporter = [&] {
        if (!browser && !(browser = OpenStickerBrowser(session)))
            return false;
        session.Click(browser->box.x + kImportX, browser->box.y + kImportY);
        if (!session.WaitUntil([&] { return !(box = ImporterBox(session)).Empty(); }))
            return false;
        if (Overlap(browser->box, box)) {
            session.CloseByWindowManager(browser->id);
            const unsigned long gone = browser->id;
            browser.reset();
            if (!session.WaitForWindowGone(gone))
                return false;
        }
        return session.WaitUntil([&] { return IsGreen(session.Shoot().Pixel(box.x + kOKX, box.y + kOKY)); });
    };
    ASSERT_TRUE(openImporter()) << "Window ▸ Stickers, Import showed no importer over the main window";
    const Screenshot empty = session.ShootWhenStill(box);
    KeepShot(empty, "sticker-importer-empty.png");

    session.Click(box.x + kLoadX, box.y + kLoadY);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "the load button asked for no picture";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/halves.png"));
    ASSERT_TRUE(session.WaitForFocus(session.Main().id));
    ASSERT_TRUE(session.WaitUntil([&] {
        return session.Shoot().Pixel(box.x + kPreviewX, box.y + kPreviewY) != empty.Pixel(box.x + kPreviewX, box.y + kPreviewY);
    })) << "the preview does not show the picture";
    const Screenshot loaded = session.ShootWhenStill(box);
    KeepShot(loaded, "sticker-importer-loaded.png");

    // The X field: the first near-white box along the row of the counts.
    int fieldX = -1;
    for (int x = box.x + 22; x < box.x + 330 && fieldX < 0; ++x)
        if (IsFieldWhite(loaded.Pixel(x, box.y + kCountsY)) && IsFieldWhite(loaded.Pixel(x + 10, box.y + kCountsY)))
            fieldX = x + 15;
    ASSERT_GT(fieldX, 0) << "no count field below the preview";
    session.Click(fieldX, box.y + kCountsY);
    // The field holds one or two digits; emptied from its end, it takes 2.
    for (const char* key : {"End", "BackSpace", "BackSpace"})
        session.Key(key);
    session.Type("2");
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(box) != loaded; })) << "two columns drew no grid line";
    // The field's caret blinks: the importer never keeps still now.
    KeepShot(session.Shoot(box), "sticker-importer-columns.png");

    session.Click(box.x + kOKX, box.y + kOKY);
    const fs::path written = category / "Halves.pvsk";
    ASSERT_TRUE(session.SaveInChooser((category / "Halves").string())) << "OK showed no save chooser";
    ASSERT_TRUE(session.WaitUntil([&] { return fs::exists(written) && fs::file_size(written) > 0; }))
        << "no sheet file was written";
    ASSERT_TRUE(session.WaitUntil([&] { return !IsGreen(session.Shoot().Pixel(box.x + kOKX, box.y + kOKY)); }))
        << "the importer stayed up after the sheet was written";
    KeepShot(session.ShootWhenStill(session.Main().box), "sticker-importer-closed.png");

    // Opened again, it shows the same picture.
    ASSERT_TRUE(openImporter()) << "the importer did not open again";
    const Screenshot again = session.ShootWhenStill(box);
    KeepShot(again, "sticker-importer-again.png");
    EXPECT_EQ(again.Pixel(box.x + kPreviewX, box.y + kPreviewY), loaded.Pixel(box.x + kPreviewX, box.y + kPreviewY));
    EXPECT_TRUE(session.Running());
}
