// Filters from the plug-in folders, as a user reaches them, on a painting
// of a blue square layer over a red band:
// - Layer ▸ Filters ▸ Test ▸ Invert (the sample plug-in in the program's
//   plug-in folder) turns the blue square yellow, and Ctrl+Z brings the
//   blue back;
// - Layer ▸ Filters ▸ Probe ▸ Abort (the tests' plug-in, put in the user's
//   plug-in folder) works on until it is stopped, showing its progress and
//   its preview; Escape stops it and the square stays blue.
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "window/LayersPainting.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The Layer menu is two right of File; Filters is its last item.
constexpr int kLayerMenu = 2;
// The probe's filter that runs until stopped, after six others, and where
// it draws its 32-pixel preview in the window's content.
constexpr int kAbortItem = 6;
constexpr int kPreviewColumn = 200, kPreviewRow = 60, kPreviewSide = 32;

int Red(uint32_t rgb) { return int(rgb >> 16 & 0xFF); }
int Green(uint32_t rgb) { return int(rgb >> 8 & 0xFF); }
int Blue(uint32_t rgb) { return int(rgb & 0xFF); }

// The two-layer painting, open in the program; a plug-in file of the
// build, when named, goes into the user's plug-in folder first.
bool StartWithLayers(WindowSession& session, const ScratchFolder& files, const std::string& plugin = {})
{
    const std::string path = WriteLayersPainting(files);
    if (!plugin.empty()) {
        const std::filesystem::path folder = session.DataFolder() + "/pictova/Library/Plug-ins";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::string(PICTOVA_BUILD_ROOT) + "/" + plugin,
                                   folder / std::filesystem::path(plugin).filename());
    }
    return !path.empty() && session.Start({path}, "layers");
}

TEST(FiltersWindow, InvertFromTheLayerMenuTurnsTheLayerAndUndoBringsItBack)
{
    ScratchFolder files;
    WindowSession session;
    ASSERT_TRUE(StartWithLayers(session, files));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox middle{canvas.CentreX() - 10, canvas.CentreY() - 10, 20, 20};
    const Screenshot blue = session.ShootWhenStill(middle);
    const uint32_t before = blue.Pixel(canvas.CentreX(), canvas.CentreY());
    ASSERT_GT(Blue(before), Red(before) + 60) << "the blue layer is not on top in the middle";

    session.OpenMenu(kLayerMenu);
    session.MenuKey("Up");    // from no item up to the last: Filters
    session.MenuKey("Right"); // its first item: the category Test
    session.MenuKey("Right"); // its first filter: Invert
    KeepShot(session.Shoot(), "filters-menu.png");
    session.Key("Return");

    uint32_t after = 0;
    EXPECT_TRUE(session.WaitUntil([&] {
        after = session.ShootWhenStill(middle).Pixel(canvas.CentreX(), canvas.CentreY());
        return Red(after) > Blue(after) + 60 && Green(after) > Blue(after) + 60;
    })) << "Invert left the blue square as it was: " << std::hex << after;
    KeepShot(session.Shoot(), "filters-inverted.png");

    session.Shortcut("ctrl+z");
    EXPECT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(middle).SamePixels(blue); }))
        << "Undo did not bring the blue square back";
}

TEST(FiltersWindow, EscapeDuringProgressKeepsTheLayer)
{
    ScratchFolder files;
    WindowSession session;
    ASSERT_TRUE(StartWithLayers(session, files, "test-plugins/Probe.so"));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox middle{canvas.CentreX() - 10, canvas.CentreY() - 10, 20, 20};
    const Screenshot blue = session.ShootWhenStill(middle);
    const int previewX = canvas.x + kPreviewColumn + kPreviewSide / 2, previewY = canvas.y + kPreviewRow + kPreviewSide / 2;
    const auto previewShown = [&] {
        const uint32_t c = session.Shoot(ScreenBox{previewX, previewY, 1, 1}).Pixel(previewX, previewY);
        return Green(c) > 200 && Red(c) < 60 && Blue(c) < 60;
    };
    ASSERT_FALSE(previewShown()) << "the window shows green where the preview goes before the filter runs";
    const std::vector<WindowInfo> known = session.Windows();

    session.OpenMenu(kLayerMenu);
    session.MenuKey("Up");    // Filters
    session.MenuKey("Right"); // the category Test
    session.MenuKey("Down");  // the category Probe
    session.MenuKey("Right"); // its first filter
    session.MenuKey("Down", kAbortItem);
    KeepShot(session.Shoot(), "filters-probe-menu.png");
    session.Key("Return");

    ASSERT_TRUE(session.WaitUntil(previewShown)) << "the running filter's preview never showed";
    const std::optional<WindowInfo> progress = session.WaitForNewWindow(known);
    ASSERT_TRUE(progress) << "no progress showed while the filter ran";
    KeepShot(session.Shoot(), "filters-running.png");
    session.Key("Escape");
    // The run's end takes the progress away and draws the window afresh,
    // without the preview.
    EXPECT_TRUE(session.WaitForWindowGone(progress->id)) << "the filter did not stop";
    EXPECT_TRUE(session.WaitUntil([&] { return !previewShown(); })) << "the preview stayed";
    EXPECT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(middle).SamePixels(blue); }))
        << "the stopped filter changed the layer";
    KeepShot(session.Shoot(), "filters-stopped.png");
}

} // namespace
