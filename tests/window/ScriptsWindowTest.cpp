// Scripts as a user meets them in the real program: File ▸ Load Script…
// plays a script file, and a fault in it is shown in a box that names the
// file, the line and its text; once the box is closed the script has stopped.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

namespace {

// File ▸ Load Script… among the items the keys reach (Close is disabled).
constexpr int kLoadScriptItem = 9;

// A script as the program writes them: UTF-16 little-endian after its
// byte-order mark, lines ending in CR LF.
void WriteScript(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out.put(char(0xFF)).put(char(0xFE));
    for (char c : text) {
        if (c == '\n')
            out.put('\r').put('\0');
        out.put(c).put('\0');
    }
}

TEST(ScriptsWindow, AFaultOnLineThreeIsShownAndStopsTheScript)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    // Line 5 holds a second fault: a script that went on would report it too.
    WriteScript(session.HomeFolder() + "/fault.pvscript",
                "int a = 1;\nint b = 2;\nint c = a +;\nWait: 0.5\tEvType: Command\tID: 3001000021\nint d = b +;\n");
    session.ChooseMenuItem(0, kLoadScriptItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "File ▸ Load Script… showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/fault.pvscript"));

    const std::optional<WindowInfo> box = session.WaitForWindow("ScriptError");
    ASSERT_TRUE(box) << "the fault was not shown";
    ASSERT_TRUE(session.WaitForFocus(box->id));
    // Kept beside the build for a look.
    (void)session.ShootWhenStill(box->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/tests/script-error-window.png");
    // The box's text, selected and copied as a user would: Tab moves
    // between its text and its button.
    std::string copied;
    const bool gotText = session.WaitUntil(
        [&] {
            session.Key("Tab");
            session.Key("ctrl+a");
            session.Key("ctrl+c");
            copied.clear();
            return RunProgram({"xclip", "-o", "-selection", "clipboard"}, &copied, std::chrono::seconds(10)) == 0 &&
                   copied.find("Line: 3") != std::string::npos;
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(gotText) << "the box said: " << copied;
    EXPECT_NE(copied.find("fault.pvscript"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Line: 3  String: int c = a +;"), std::string::npos) << copied;

    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(box->id)) << "the box did not close";
    // The script stopped: no report of its later fault comes.
    EXPECT_FALSE(session.WaitUntil(
        [&] {
            for (const WindowInfo& w : session.Windows())
                if (w.title == "ScriptError")
                    return true;
            return false;
        },
        std::chrono::seconds(4)))
        << "the script went on after its fault";
    EXPECT_TRUE(session.Running());
}

} // namespace
