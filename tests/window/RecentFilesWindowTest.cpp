// File ▸ Open Recent as a user reaches it: a painting opened once comes
// back from the recent files by the keyboard while another one is shown.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Open Recent stands below New… and Open… in the File menu.
constexpr int kOpenRecentItem = 2;

TEST(RecentFilesWindow, APaintingOpenedOnceOpensAgainFromFileOpenRecent)
{
    ScratchFolder files;
    const std::string path = files / "recent.ptg";
    std::string output;
    ASSERT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-effects-painting", path}, &output,
                         WindowSession::kStartLimit),
              0)
        << output;
    WindowSession session;
    ASSERT_TRUE(session.Start({path}, "recent"));

    // A new painting takes the window: File ▸ New…, the pane's sizes as they come.
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(0, 0);
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "File ▸ New… showed no pane";
    ASSERT_TRUE(session.WaitForFocus(pane->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return session.MainTitle().rfind("Untitled", 0) == 0; }))
        << "no new painting; the window is titled " << session.MainTitle();

    // File, down to Open Recent, into it: the painting is its first item.
    session.OpenMenu(0);
    session.MenuKey("Down", kOpenRecentItem + 1);
    session.MenuKey("Right");
    const Screenshot shown = session.Shoot();
    session.Key("Return");
    EXPECT_TRUE(session.WaitUntil([&] { return session.MainTitle() == "recent"; }))
        << "File ▸ Open Recent did not show the painting; the window is titled " << session.MainTitle();
    shown.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-open-recent.png");
}

} // namespace
