// Brush files as sticker-spray presets, as a user meets them: with the
// sticker spray chosen, the presets pane's title-bar menu offers Import PS
// Brush…, which asks for a brush file and lists its brushes; the first row
// clicked and OK pressed, that brush is written as a spray preset named
// after the file.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tools ▸ Sticker Spray; Window ▸ Presets (separators are skipped by the keys).
constexpr int kToolsMenu = 4, kSprayItem = 4;
constexpr int kWindowMenu = 3, kPresetsItem = 9;
// A pane's title-bar menu button: 15 down, 39 in from the right.
constexpr int kTitleMiddle = 15, kMenuButtonInset = 39, kImportBrushDowns = 3;
// The import pane: under its 30-point title bar, rows 52 high start 10 in.
constexpr int kFirstRowX = 120, kFirstRowY = 30 + 10 + 26;

// A version 1 brush file of two unnamed computed tips.
void WriteBrushFile(const std::string& path)
{
    std::string b;
    auto u16 = [&](unsigned v) { b.push_back(char(v >> 8 & 0xFF)), b.push_back(char(v & 0xFF)); };
    u16(1), u16(2);
    for (unsigned diameter : {40u, 60u}) {
        u16(1), u16(0), u16(14);
        u16(0), u16(0), u16(25);
        u16(diameter), u16(100), u16(0), u16(50);
    }
    std::ofstream(path, std::ios::binary) << b;
}

std::vector<fs::path> FindFiles(const fs::path& root, const std::string& prefix)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(it->path());
    return found;
}

} // namespace

TEST(BrushImportWindow, ABrushChosenFromABrushFileBecomesASprayPreset)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    WriteBrushFile(session.HomeFolder() + "/Leaves.abr");
    session.ChooseMenuItem(kToolsMenu, kSprayItem);

    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kPresetsItem);
    const std::optional<WindowInfo> paneShown = session.WaitForNewWindow(known);
    ASSERT_TRUE(paneShown) << "Window ▸ Presets showed no pane";
    const std::optional<WindowInfo> pane = session.WaitForWindowSettled(paneShown->id);
    ASSERT_TRUE(pane);
    KeepShot(session.ShootWhenStill(pane->box), "brush-import-presets.png");

    // Import PS Brush… is the menu's third item while the spray is chosen,
    // after Manage Presets and Import Preset….
    known = session.Windows();
    session.Click(pane->box.x + pane->box.width - kMenuButtonInset, pane->box.y + kTitleMiddle);
    ASSERT_TRUE(session.WaitForNewWindow(known)) << "the title-bar button opened no menu";
    KeepShot(session.ShootWhenStill(session.Main().box), "brush-import-menu.png");
    session.MenuKey("Down", kImportBrushDowns);
    session.Key("Return");
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "Import PS Brush… asked for no file";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    known = session.Windows();
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/Leaves.abr"));
    const std::optional<WindowInfo> importShown = session.WaitForNewWindow(known);
    ASSERT_TRUE(importShown) << "the brush file's brushes were not listed";
    const std::optional<WindowInfo> import = session.WaitForWindowSettled(importShown->id);
    ASSERT_TRUE(import);
    ASSERT_TRUE(session.WaitForFocus(import->id));
    const Screenshot rows = session.ShootWhenStill(import->box);
    KeepShot(rows, "brush-import-rows.png");

    session.Click(import->box.x + kFirstRowX, import->box.y + kFirstRowY);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(import->box) != rows; })) << "the row shows no selection";
    KeepShot(session.ShootWhenStill(import->box), "brush-import-selected.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(import->id)) << "OK did not close the list";
    std::vector<fs::path> written;
    ASSERT_TRUE(session.WaitUntil([&] { return !(written = FindFiles(session.DataFolder(), "Leaves00")).empty(); }))
        << "no preset was written";
    ASSERT_EQ(written.size(), 1u) << "only the selected brush becomes a preset";
    EXPECT_EQ(written[0].filename().string(), "Leaves001.pvtp");
    EXPECT_NE(written[0].string().find("Sticker Spray"), std::string::npos) << written[0];
    EXPECT_TRUE(session.Running());
}
