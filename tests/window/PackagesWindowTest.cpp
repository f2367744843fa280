// Resource packages as a user passes presets on: two oil brush presets are
// saved with Tools ▸ Create New Preset…, packed with File ▸ Create Package
// File… (a group of oil brush presets, each preset chosen with the group's
// add-file button), and the package is installed into another user's fresh
// data folder with File ▸ Install Package File…, after which the presets
// pane shows the group with the two presets. And a package dragged onto
// the window, as from a file manager, opens the installer too; File ▸ Show
// Installed Packages then lists it and uninstalls it.
#include "window/FileDragSource.h"
#include "window/FoundFile.h"
#include "window/LibraryCategories.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The menus: File's items (separators skipped by the keys), Window's
// Presets and Tools' Create New Preset….
constexpr int kFileMenu = 0, kInstallPackageItem = 11, kCreatePackageItem = 12, kInstalledPackagesItem = 13;
constexpr int kWindowMenu = 3, kPresetsItem = 9;
constexpr int kToolsMenu = 4, kCreatePresetItem = 6;
// Inside the package creator's window: its Add Group button, the first
// group row's add-file button (from the window's right edge) and the
// confirming button (from the bottom right corner).
constexpr int kAddGroupX = 70, kAddGroupY = 256;
constexpr int kAddFileFromRight = 56, kFirstRowY = 290;
constexpr int kCreateFromRight = 58, kCreateFromBottom = 36;
// The creator's name line.
constexpr int kNameX = 60, kNameY = 176;
// Inside the presets pane's window: the second category of the list (the
// first is the tool's own; both under the Library and Received tabs of
// live painting), and the page of its tiles.
constexpr int kSecondCategoryX = 80, kSecondCategoryY = 104 + librarycategories::kTabsHeight;
constexpr int kPageX = 170, kPageY = 64, kPageWidth = 250, kPageHeight = 220;
// The installed packages pane's Uninstall button, from its window's bottom right corner.
constexpr int kUninstallFromRight = 164, kUninstallFromBottom = 22;

const std::string kGroup = "Wet Brushes";

// A window that has come up, settled and taken the keys.
std::optional<WindowInfo> NewDialog(WindowSession& session, const std::vector<WindowInfo>& known)
{
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    if (!shown)
        return std::nullopt;
    const std::optional<WindowInfo> settled = session.WaitForWindowSettled(shown->id);
    if (!settled || !session.WaitForFocus(settled->id))
        return std::nullopt;
    return settled;
}

// Tools ▸ Create New Preset… under the name: the preset file saved.
std::optional<fs::path> SavePreset(WindowSession& session, const std::string& name)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kToolsMenu, kCreatePresetItem);
    const std::optional<WindowInfo> dialog = NewDialog(session, known);
    if (!dialog)
        return std::nullopt;
    session.Key("ctrl+a");
    session.Type(name);
    session.Key("Return");
    if (!session.WaitForWindowGone(dialog->id))
        return std::nullopt;
    std::optional<fs::path> saved;
    session.WaitUntil([&] { return bool(saved = FindFile(session.DataFolder(), name + ".pvtp")); });
    return saved;
}

// The group's add-file button, then its first item: the chooser takes the path.
bool AddFileThroughChooser(WindowSession& session, const WindowInfo& creator, const std::string& path)
{
    session.ClickForMenu(creator.box.x + creator.box.width - kAddFileFromRight, creator.box.y + kFirstRowY);
    session.MenuKey("Down");
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    return chooser && session.WaitForFocus(chooser->id) && session.ChooseInFileChooser(*chooser, path);
}

// A package's block: tag, length and payload.
std::string Block(uint32_t tag, const std::string& payload)
{
    const int64_t length = int64_t(payload.size());
    return std::string(reinterpret_cast<const char*>(&tag), 4) + std::string(reinterpret_cast<const char*>(&length), 8) +
           payload;
}

std::string Text(const std::string& ascii)
{
    std::string units;
    for (char c : ascii + "\r\n")
        units += std::string{c, '\0'};
    return units + std::string(2, '\0');
}

std::string Int(int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// A package of one stencil group holding Comet.png, laid out as the format has it.
void WritePackage(const fs::path& path)
{
    const std::string file = Block(0, Text("/elsewhere/Comet.png")) + Block(1, "the comet's bytes");
    const std::string group = Block(0, Int(3)) + Block(1, Text("Dropped Shapes")) + Block(2, Int(-1)) + Block(3, file);
    std::ofstream(path, std::ios::binary) << Block(0, Text("PICTOVA 4 RESOURCE PACKAGE FILE")) + Block(1, Int(2)) +
                                                 Block(2, Text("Shapes")) + Block(6, group) +
                                                 Block(7, std::string(16, '\x2A'));
}

} // namespace

TEST(PackagesWindow, APackageDraggedOntoTheWindowInstallsAndIsUninstalledFromTheInstalledPackages)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const fs::path package = fs::path(session.HomeFolder()) / "Shapes.pvpkg";
    WritePackage(package);
    std::vector<WindowInfo> known = session.Windows();
    std::optional<WindowInfo> installer;
    {
        FileDragSource source(session, {package.string()});
        ASSERT_TRUE(source.Shown());
        known = session.Windows();
        const ScreenBox canvas = session.Canvas();
        // The installer is the new window that takes the keys.
        ASSERT_TRUE(source.DropUntil(canvas.x + canvas.width / 3, canvas.CentreY(),
                                     [&] { return (installer = session.NewFocusedWindow(known)).has_value(); }))
            << "the dropped package opened no installer that took the keys";
        installer = session.WaitForWindowSettled(installer->id);
        ASSERT_TRUE(installer);
    }
    KeepShot(session.ShootWhenStill(installer->box), "packages-dropped.png");
    known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> question = NewDialog(session, known);
    ASSERT_TRUE(question) << "the folders were not shown before installing";
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(question->id));
    std::optional<fs::path> installed;
    ASSERT_TRUE(session.WaitUntil([&] { return bool(installed = FindFile(session.DataFolder(), "Comet.png")); }));
    EXPECT_NE(installed->string().find("Stencils/Dropped Shapes/"), std::string::npos) << *installed;
    ASSERT_TRUE(session.WaitForFocus(installer->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(installer->id));

    // The installed packages list it, the first chosen; Uninstall asks, then takes its file away.
    known = session.Windows();
    session.ChooseMenuItem(kFileMenu, kInstalledPackagesItem);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "File ▸ Show Installed Packages showed no pane";
    const std::optional<WindowInfo> pane = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(pane);
    KeepShot(session.ShootWhenStill(pane->box), "packages-installed-list.png");
    known = session.Windows();
    session.Click(pane->box.x + pane->box.width - kUninstallFromRight,
                  pane->box.y + pane->box.height - kUninstallFromBottom);
    const std::optional<WindowInfo> ask = NewDialog(session, known);
    ASSERT_TRUE(ask) << "Uninstall did not ask first";
    KeepShot(session.ShootWhenStill(ask->box), "packages-uninstall-question.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(ask->id));
    EXPECT_TRUE(session.WaitUntil([&] { return !fs::exists(*installed); })) << "the installed file is still there";
    KeepShot(session.ShootWhenStill(pane->box), "packages-uninstalled.png");
}

TEST(PackagesWindow, TwoPresetsPackedInOneDataFolderInstallIntoAnotherAndShowInThePresetsPane)
{
    // Packed where the presets were made: one user's program.
    const fs::path package = fs::temp_directory_path() / ("pictova-presets-" + std::to_string(getpid()) + ".pvpkg");
    std::error_code error;
    fs::remove(package, error);
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<fs::path> soft = SavePreset(session, "Soft");
        ASSERT_TRUE(soft) << "the first preset was not saved";
        const std::optional<fs::path> broad = SavePreset(session, "Broad");
        ASSERT_TRUE(broad) << "the second preset was not saved";

        std::vector<WindowInfo> known = session.Windows();
        session.ChooseMenuItem(kFileMenu, kCreatePackageItem);
        const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
        ASSERT_TRUE(shown) << "File ▸ Create Package File… showed no creator";
        const std::optional<WindowInfo> creator = session.WaitForWindowSettled(shown->id);
        ASSERT_TRUE(creator);
        KeepShot(session.ShootWhenStill(creator->box), "packages-creator-empty.png");

        // The package's name, asked for by a click on its line.
        known = session.Windows();
        session.Click(creator->box.x + kNameX, creator->box.y + kNameY);
        const std::optional<WindowInfo> namePrompt = NewDialog(session, known);
        ASSERT_TRUE(namePrompt) << "the package's name was not asked for";
        session.Key("ctrl+a");
        session.Type("Wet Brushes Package");
        session.Key("Return");
        ASSERT_TRUE(session.WaitForWindowGone(namePrompt->id));

        // A group of oil brush presets: the kinds menu's last item is the
        // tools' submenu, whose first tool is the oil brush.
        session.ClickForMenu(creator->box.x + kAddGroupX, creator->box.y + kAddGroupY);
        session.MenuKey("Up");
        session.MenuKey("Right");
        known = session.Windows();
        session.Key("Return");
        const std::optional<WindowInfo> prompt = NewDialog(session, known);
        ASSERT_TRUE(prompt) << "the new group's name was not asked for";
        session.Key("ctrl+a");
        session.Type(kGroup);
        session.Key("Return");
        ASSERT_TRUE(session.WaitForWindowGone(prompt->id));
        ASSERT_TRUE(AddFileThroughChooser(session, *creator, soft->string()));
        ASSERT_TRUE(AddFileThroughChooser(session, *creator, broad->string()));
        KeepShot(session.ShootWhenStill(creator->box), "packages-creator-filled.png");

        // Create Package… asks where the package goes.
        session.Click(creator->box.x + creator->box.width - kCreateFromRight,
                      creator->box.y + creator->box.height - kCreateFromBottom);
        ASSERT_TRUE(session.SaveInChooser(package.string())) << "the package's file was not asked for";
        ASSERT_TRUE(session.WaitUntil([&] { return fs::exists(package); })) << "no package was written";
    }

    // Installed by another user, whose data folder has never held them.
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    ASSERT_FALSE(FindFile(session.DataFolder(), "Soft.pvtp"));
    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kFileMenu, kInstallPackageItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "File ▸ Install Package File… showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, package.string()));
    const std::optional<WindowInfo> installer = NewDialog(session, known);
    ASSERT_TRUE(installer) << "the package installer did not come up";
    KeepShot(session.ShootWhenStill(installer->box), "packages-installer.png");

    // Install, and agree to the folders it names.
    known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> question = NewDialog(session, known);
    ASSERT_TRUE(question) << "the folders were not shown before installing";
    KeepShot(session.ShootWhenStill(question->box), "packages-folders.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(question->id));
    std::optional<fs::path> installed;
    ASSERT_TRUE(session.WaitUntil([&] { return bool(installed = FindFile(session.DataFolder(), "Broad.pvtp")); }))
        << "nothing was installed";
    EXPECT_NE(installed->string().find("Oil Brush/" + kGroup + "/"), std::string::npos) << *installed;
    EXPECT_TRUE(FindFile(session.DataFolder(), "Soft.pvtp"));
    KeepShot(session.ShootWhenStill(installer->box), "packages-installed.png");
    ASSERT_TRUE(session.WaitForFocus(installer->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(installer->id)) << "Done did not close the installer";

    // The presets pane lists the group with its two presets.
    known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kPresetsItem);
    const std::optional<WindowInfo> shownPane = session.WaitForNewWindow(known);
    ASSERT_TRUE(shownPane) << "Window ▸ Presets showed no pane";
    const std::optional<WindowInfo> pane = session.WaitForWindowSettled(shownPane->id);
    ASSERT_TRUE(pane);
    KeepShot(session.ShootWhenStill(pane->box), "packages-presets-pane.png");
    const ScreenBox page{pane->box.x + kPageX, pane->box.y + kPageY, kPageWidth, kPageHeight};
    const Screenshot empty = session.ShootWhenStill(page);
    session.Click(pane->box.x + kSecondCategoryX, pane->box.y + kSecondCategoryY);
    EXPECT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(page) != empty; }))
        << "the installed group shows no presets";
    KeepShot(session.ShootWhenStill(pane->box), "packages-presets-group.png");
    fs::remove(package, error);
}
