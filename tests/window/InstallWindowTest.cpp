// Pictova installed into a prefix as a painter installs it, and met from
// the desktop: its menu entry is valid, GIO knows the painting file type,
// its icons and the program for it, and `gio open` of a painting starts the
// installed program with it; a second painting opened while the program
// runs opens in that program, as a second document, with no second program,
// and the menu entry chosen again brings that program forward.
#include "window/RunningPrograms.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "support/ProgramOnPath.h"
#include "support/ScratchFolder.h"

namespace {

// The files the desktop reads from the prefix, beside the program.
const char* const kDesktopFiles[] = {
    "share/applications/pictova.desktop",
    "share/icons/hicolor/16x16/apps/pictova.png",
    "share/icons/hicolor/48x48/apps/pictova.png",
    "share/icons/hicolor/256x256/apps/pictova.png",
    "share/icons/hicolor/48x48/mimetypes/application-x-pictova-painting.png",
    "share/thumbnailers/pictova.thumbnailer",
    "share/mime/packages/pictova.xml",
    "share/pictova/Resources/system.trf",
    "share/pictova/Resources/Library",
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(InstallWindow, TheDesktopOpensPaintingsInOneInstalledProgram)
{
    for (const char* program : {"cmake", "desktop-file-validate", "update-mime-database", "gio"})
        ASSERT_TRUE(OnPath(program)) << program << " is missing: run scripts/setup";
    ScratchFolder folder;
    const std::string prefix = folder / "prefix";
    std::string output;
    ASSERT_EQ(RunProgram({"cmake", "--install", PICTOVA_BUILD_ROOT, "--prefix", prefix}, &output,
                         WindowSession::kStartLimit),
              0)
        << output;
    for (const char* file : kDesktopFiles)
        EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file << " was not installed";
    output.clear();
    EXPECT_EQ(RunProgram({"desktop-file-validate", prefix + "/share/applications/pictova.desktop"}, &output,
                         WindowSession::kActionLimit),
              0);
    EXPECT_EQ(output, "") << "the menu entry is not valid";

    WindowSession session;
    session.AddEnvironment("XDG_DATA_DIRS=" + prefix + "/share:/usr/share");
    session.AddEnvironment("PATH=" + prefix + "/bin:/usr/bin:/bin");
    session.SetLauncher({"gio", "open"}, prefix + "/bin/pictova");
    std::filesystem::create_directories(session.HomeFolder());
    const std::string first = session.HomeFolder() + "/first.ptg", second = session.HomeFolder() + "/second.ptg";
    ASSERT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-effects-painting", first}, &output,
                         WindowSession::kStartLimit),
              0)
        << output;
    std::filesystem::copy_file(first, second);

    // GIO tells the painting's type and icon from the installed prefix, and
    // names the installed program as the one that opens it.
    ASSERT_EQ(session.RunInProgramEnvironment(
                  {"gio", "info", "-a", "standard::content-type,standard::icon", first}, &output),
              0);
    EXPECT_TRUE(Has(output, "standard::content-type: application/x-pictova-painting")) << output;
    EXPECT_TRUE(Has(output, "application-x-pictova-painting")) << "the type has no icon of its own:\n" << output;
    ASSERT_EQ(session.RunInProgramEnvironment({"gio", "mime", "application/x-pictova-painting"}, &output), 0);
    EXPECT_TRUE(Has(output, "Default application for") && Has(output, "pictova.desktop")) << output;

    // A painting opened from the desktop starts the installed program with it.
    ASSERT_TRUE(session.Start({first}, "first"));
    const pid_t program = session.ProgramPid();

    // A second one, opened while it runs, opens in it.
    ASSERT_EQ(session.Launch({second}), 0);
    EXPECT_TRUE(session.WaitForWindow("second")) << "the running program did not open the second painting";
    // The later launch hands the painting over and ends.
    const auto onlyTheFirstProgram = [&] {
        return ProcessesRunning(prefix + "/bin/pictova") == std::vector<pid_t>{program};
    };
    EXPECT_TRUE(session.WaitUntil(onlyTheFirstProgram)) << "a second program runs";
    KeepShot(session.Shoot(session.Main().box), "install-second-painting.png");
    // The first painting is still open there: closing the second shows it.
    session.Shortcut("ctrl+w");
    const std::optional<WindowInfo> main = session.WaitForWindow("first");
    ASSERT_TRUE(main) << "the running program did not keep the first painting";

    // The menu entry chosen while the program runs, its window minimised,
    // brings that window back, with no second program.
    ASSERT_EQ(session.RunInProgramEnvironment({"xdotool", "windowminimize", std::to_string(main->id)}), 0);
    ASSERT_TRUE(session.WaitForWindowGone(main->id));
    ASSERT_EQ(session.RunInProgramEnvironment({"gio", "launch", prefix + "/share/applications/pictova.desktop"}), 0);
    EXPECT_TRUE(session.WaitForWindow("first")) << "the menu entry did not bring the program forward";
    EXPECT_TRUE(session.WaitUntil(onlyTheFirstProgram)) << "a second program runs";
}
