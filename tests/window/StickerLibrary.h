#pragma once
// The user's sticker library as the sticker window tests set it up, and the
// sticker browser opened from Window ▸ Stickers.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/LibraryCategories.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A sheet file of a red and a blue square, of an identifier of its own, at
// the path: whether it was written.
inline bool WriteSquaresSheetFile(const std::filesystem::path& file)
{
    std::string output;
    const int rc = RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-sticker-sheet", file.string()},
                              &output, WindowSession::kActionLimit);
    EXPECT_EQ(rc, 0) << output;
    return rc == 0;
}

// The category "Shapes" of the user's sticker library holding the sheet
// "Squares.pvsk" (a red and a blue square): the category's folder, or an
// empty path when the sheet could not be written.
inline std::filesystem::path WriteSquaresSheet(const WindowSession& session)
{
    const std::filesystem::path category =
        std::filesystem::path(session.DataFolder()) / "pictova" / "Library" / "Stickers" / "Shapes";
    std::filesystem::create_directories(category);
    return WriteSquaresSheetFile(category / "Squares.pvsk") ? category : std::filesystem::path();
}

// Inside the browser's window: the middle of the button of the category
// "Shapes" among the shipped categories.
inline int ShapesButtonY() { return librarycategories::ButtonY("Stickers", {"Shapes"}, "Shapes"); }

// Window ▸ Stickers (Window is three right of File; Stickers its
// thirteenth item, after the swatch items), again when a busy desktop lost
// the menu's keys (Escape puts the half-open menu away): the browser's
// window once settled, or none.
inline std::optional<WindowInfo> OpenStickerBrowser(const WindowSession& session)
{
    constexpr int kWindowMenu = 3, kStickersItem = 12, kBrowserWidth = 400;
    const std::vector<WindowInfo> known = session.Windows();
    std::optional<WindowInfo> browser;
    for (int attempt = 0; attempt < 3 && !browser; ++attempt) {
        session.ChooseMenuItem(kWindowMenu, kStickersItem);
        if (!session.WaitUntil([&] { return (browser = session.NewWindowAtLeast(known, kBrowserWidth)).has_value(); },
                               std::chrono::seconds(20))) {
            session.Key("Escape");
            session.Key("Escape");
        }
    }
    return browser ? session.WaitForWindowSettled(browser->id) : std::nullopt;
}
