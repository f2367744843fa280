// Files brought in as a user brings them, and the interface coming back
// as it was left: files dragged from a window that offers them (as a file
// manager does) onto the real program open as paintings, several images at
// once ask what they become; and after a quit the program starts again
// with its panel open, its tool and its window's size as they were.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/FileDragSource.h"
#include "window/WindowDesktop.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The Window menu is the fourth, the Tools menu the fifth; their items in order.
constexpr int kWindowMenu = 3, kToolsMenu = 4, kDocumentsItem = 0, kCustomBrushItem = 1;
// File ▸ Import… and Export…
constexpr int kFileMenu = 0, kImportItem = 4, kExportItem = 5;
// The documents panel docks at the main window's right edge, 8 in from it
// and from the bar, 240 wide;
// its rounded corners and shadow show what lies behind it.
constexpr int kPanelGap = 8, kPanelWidth = 240, kPanelHeight = 280, kPanelCorner = 6;
// The tool pod at the canvas's bottom left: 10 in from its edges, 70 by 34.
constexpr int kPodInsetX = 14, kPodInsetBottom = 41, kPodInsideWidth = 62, kPodInsideHeight = 26;
// The stored current tool and the custom brush's tool id.
constexpr uint32_t kToolRecord = 0xFF003004u;
constexpr int32_t kCustomBrushTool = 4925;
// How long a key may take to close a dialog before it is typed again.
constexpr std::chrono::milliseconds kKeyAnswer{5000};

void Keep(const Screenshot& shot, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PICTOVA_BUILD_ROOT) / "window-shots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    shot.Save((folder / name).string());
}

// The int32 of the first record of the id in the settings files under the folder.
std::optional<int32_t> StoredInt(const std::string& folder, uint32_t id)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".prs")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = 0; at + 12 <= bytes.size();) {
            uint32_t record = 0;
            int64_t length = 0;
            std::memcpy(&record, bytes.data() + at, 4);
            std::memcpy(&length, bytes.data() + at + 4, 8);
            if (length < 0 || uint64_t(length) > bytes.size() - at - 12)
                break;
            if (record == id && length >= 4) {
                int32_t value = 0;
                std::memcpy(&value, bytes.data() + at + 12, 4);
                return value;
            }
            at += 12 + size_t(length);
        }
    }
    return std::nullopt;
}

ScreenBox PanelBox(const ScreenBox& canvas)
{
    return {canvas.x + canvas.width - kPanelGap - kPanelWidth + kPanelCorner, canvas.y + kPanelGap + kPanelCorner,
            kPanelWidth - 2 * kPanelCorner, kPanelHeight - 2 * kPanelCorner};
}

// Inside the tool pod, clear of the paper around its rounded corners.
ScreenBox ToolPodBox(const ScreenBox& canvas)
{
    return {canvas.x + kPodInsetX, canvas.y + canvas.height - kPodInsetBottom, kPodInsideWidth, kPodInsideHeight};
}

} // namespace

TEST(FilesWindow, ADroppedPaintingOpensAndThreeDroppedImagesAskWhatTheyBecome)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const std::string painting = session.HomeFolder() + "/dropped.ptg";
    std::string output;
    ASSERT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-effects-painting", painting}, &output,
                         WindowSession::kStartLimit),
              0)
        << output;
    // Three small images, cut from what the screen shows.
    std::vector<std::string> images;
    for (int i = 1; i <= 3; ++i) {
        images.push_back(session.HomeFolder() + "/image-" + std::to_string(i) + ".png");
        ASSERT_TRUE(session.Shoot({canvas.x + 40 * i, canvas.y + 40, 20 + 10 * i, 30}).Save(images.back()));
    }
    std::optional<WindowInfo> dropped;
    {
        FileDragSource source(session, {painting});
        ASSERT_TRUE(source.Shown()) << "the drag source did not show";
        ASSERT_TRUE(source.DropUntil(canvas.x + canvas.width / 3, canvas.CentreY(),
                                     [&] { return (dropped = session.FindWindow("dropped")).has_value(); }))
            << "the dropped painting did not open";
    }
    std::vector<WindowInfo> known = session.Windows();
    known.push_back(*dropped);
    {
        FileDragSource source(session, images);
        ASSERT_TRUE(source.Shown()) << "the drag source did not show";
        // The dialog is the new window that takes the keys.
        std::optional<WindowInfo> dialog;
        ASSERT_TRUE(source.DropUntil(canvas.x + canvas.width / 3, canvas.CentreY(),
                                     [&] { return (dialog = session.NewFocusedWindow(known)).has_value(); }))
            << "three dropped images brought no dialog that took the keys";
        const Screenshot look = session.ShootWhenStill(dialog->box);
        Keep(look, "files-drop-dialog.png");
        EXPECT_GT(dialog->box.width, 300) << "the dialog has no room for its four choices";
        // Escape chooses nothing: the dialog goes and no painting is made. A
        // key that arrives while the dialog is still coming up is typed again.
        const auto shown = [&] {
            const std::vector<WindowInfo> windows = session.Windows();
            return std::any_of(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.id == dialog->id; });
        };
        EXPECT_TRUE(session.WaitUntil([&] {
            session.Key("Escape");
            return session.WaitUntil([&] { return !shown(); }, kKeyAnswer);
        })) << "Escape did not close the dialog";
        EXPECT_TRUE(session.WaitForWindow("dropped"));
    }
}

TEST(FilesWindow, AfterAQuitThePanelTheToolAndTheWindowSizeComeBack)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const Screenshot freshPanel = session.ShootWhenStill(PanelBox(session.BelowBar()));
    const Screenshot freshPods = session.Shoot(ToolPodBox(session.BelowBar()));

    // A smaller window, the documents panel open, the custom brush chosen.
    WindowDesktop::Shared()->Tool(
        {"xdotool", "windowsize", "--sync", std::to_string(session.Main().id), "1000", "720"});
    ASSERT_TRUE(session.WaitUntil([&] {
        return session.RefreshMain() && session.Main().box.width == 1000 && session.Main().box.height == 720;
    })) << "the window manager did not resize the window";
    const ScreenBox canvas = session.BelowBar();
    session.ChooseMenuItem(kWindowMenu, kDocumentsItem);
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(PanelBox(canvas)).SamePixels(freshPanel); }))
        << "Window Documents showed no panel";
    session.ChooseMenuItem(kToolsMenu, kCustomBrushItem);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(ToolPodBox(canvas)).SamePixels(freshPods); }))
        << "the tool pod does not show the custom brush";
    const Screenshot panel = session.ShootWhenStill(PanelBox(canvas));
    const Screenshot pods = session.ShootWhenStill(ToolPodBox(canvas));
    Keep(session.Shoot(session.Main().box), "files-before-quit.png");
    Keep(pods, "files-pods-before-quit.png");
    Keep(freshPods, "files-pods-fresh.png");
    const WindowInfo before = session.Main();

    session.Shortcut("ctrl+q");
    int exitCode = -1;
    ASSERT_TRUE(session.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(StoredInt(session.ConfigFolder(), kToolRecord), kCustomBrushTool);

    // Started again with the same settings.
    ASSERT_TRUE(session.Start({}, "Untitled"));
    EXPECT_EQ(session.Main().box.width, before.box.width);
    EXPECT_EQ(session.Main().box.height, before.box.height);
    EXPECT_EQ(session.Main().box.x, before.box.x);
    EXPECT_EQ(session.Main().box.y, before.box.y);
    const ScreenBox again = session.BelowBar();
    Keep(session.ShootWhenStill(session.Main().box), "files-after-restart.png");
    EXPECT_TRUE(session.ShootWhenStill(PanelBox(again)).SamePixels(panel)) << "the documents panel did not come back";
    const Screenshot podsAgain = session.ShootWhenStill(ToolPodBox(again));
    Keep(podsAgain, "files-pods-after-restart.png");
    EXPECT_TRUE(podsAgain.SamePixels(pods)) << "the tool did not come back";
}

TEST(FilesWindow, AnImportedSmallImageBecomesAPaintingOfFiftyByFifty)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    // An image of 20 by 30, cut from the top of the main window.
    const ScreenBox main = session.Main().box;
    const Screenshot cut = session.ShootWhenStill({main.x + 4, main.y + 2, 20, 30});
    ASSERT_TRUE(cut.Save(session.HomeFolder() + "/small.png"));

    // File ▸ Import…, its chooser given the path in its location field
    // ("~/": the shared temporary folder makes the completion crawl).
    session.ChooseMenuItem(kFileMenu, kImportItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "File ▸ Import… showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/small.png"));
    ASSERT_TRUE(session.WaitForWindow("*small")) << "the image did not become a painting";
    session.ParkPointer();
    Keep(session.ShootWhenStill(session.Canvas()), "files-imported-image.png");

    // Written out, the painting is 50 by 50, the image stretched over it.
    const std::string path = session.HomeFolder() + "/imported.png";
    session.ChooseMenuItem(kFileMenu, kExportItem);
    ASSERT_TRUE(session.SaveInChooser("imported.png")) << "File ▸ Export… showed no chooser";
    Screenshot exported;
    ASSERT_TRUE(session.WaitUntil([&] { return exported.Load(path); })) << "no PNG was written";
    EXPECT_EQ(exported.Box().width, 50);
    EXPECT_EQ(exported.Box().height, 50);
    Keep(exported, "files-imported-export.png");
    const uint32_t corner = exported.Pixel(1, 1), source = cut.Pixel(cut.Box().x, cut.Box().y);
    EXPECT_LT(ColourDistance(corner, source), 24) << std::hex << corner << " " << source;
    EXPECT_TRUE(session.Running());
}
