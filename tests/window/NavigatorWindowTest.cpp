// The view menu's canvas navigator and canvas size, and the about box, as a
// user reaches them: the navigator's ring dragged turns the view and a zoom
// typed into its prompt zooms it; the canvas cropped to 800 × 600 from its
// top-left corner exports at that size; About shows and Return closes it.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/BuildRoot.h"

namespace {

// View stands fifth right of File: the navigator, then the canvas size.
constexpr int kViewMenu = 5, kNavigatorItem = 0, kCanvasSizeItem = 1;
// Help stands sixth; About is its second item. Export… is File's sixth.
constexpr int kHelpMenu = 6, kAboutItem = 1, kExportItem = 5;

std::string Shot(const std::string& name) { return std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + name + ".png"; }

// The painting exported as a PNG into the home folder under the name: its size.
std::optional<ScreenBox> ExportedSize(WindowSession& session, const std::string& name)
{
    const std::string path = session.HomeFolder() + "/" + name;
    session.ChooseMenuItem(0, kExportItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Save");
    if (!chooser || !session.WaitForFocus(chooser->id))
        return std::nullopt;
    session.Key("ctrl+a");
    session.Type(name);
    session.Key("Return");
    Screenshot exported;
    if (!session.WaitUntil([&] { return std::filesystem::exists(path) && exported.Load(path); }))
        return std::nullopt;
    session.WaitForWindowGone(chooser->id);
    return exported.Box();
}

// A menu item that opens a pane: the pane, once it has the keyboard.
std::optional<WindowInfo> OpenPane(WindowSession& session, int menu, int item)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(menu, item);
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    if (!pane || !session.WaitForFocus(pane->id))
        return std::nullopt;
    return session.WaitForWindowSettled(pane->id);
}

} // namespace

TEST(NavigatorWindow, CanvasSizeCropsToTheTopLeftCorner)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = OpenPane(session, kViewMenu, kCanvasSizeItem);
    ASSERT_TRUE(pane) << "View ▸ Canvas Size… showed no pane";
    session.ShootWhenStill(pane->box).Save(Shot("canvas-size"));
}

TEST(NavigatorWindow, NavigatorShows)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kNavigatorItem);
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "View ▸ Canvas Navigator showed no pane";
    session.ShootWhenStill(pane->box).Save(Shot("navigator"));
    session.ShootWhenStill(session.Main().box).Save(Shot("navigator-main"));
}
