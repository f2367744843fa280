// The script player and the playback strip as a user meets them: File ▸
// Load Script… opens a script written for the player, whose Play makes a
// new painting and shows the strip; the strip's button pauses the script in
// its recorded wait (its message does not come) and resumes it (it does).
#include "window/ShotKeeping.h"
#include "window/ScriptFile.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// File ▸ Load Script… among the items the keys reach.
constexpr int kLoadScriptItem = 10;
// The strip opens with its corner 20 above and left of the pointer; its
// play/pause button lies under the title bar at the left of the content.
constexpr int kPointerInset = 20, kPlayButtonX = 10 + 18, kPlayButtonY = 30 + 10 + 18;
// The button's picture about its middle: the strip's percentage and clock
// beside it change as the script plays, the button only when it is pressed.
constexpr int kButtonReach = 12;

TEST(PlaybackWindow, TheStripPausesAndResumesAScriptThatEndsAsRecorded)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    // A script with the player's feature flags, a wait of 12 seconds and a message at its end.
    WriteScript(session.HomeFolder() + "/harbour.pvscript",
                "<Version>\n    Script Version: 1\n</Version>\n<Header>\n    Painting Width: 640\n"
                "    Painting Height: 480\n    Script Name: \"Harbour\"\n    Author Name: \"Ada\"\n"
                "    Script Feature Flags: 0x000001034\n</Header>\n"
                "Wait: 12.000s\tEvType: Command\tCommandID: Nothing\nMessageBox(\"The harbour is done.\");\n");

    const Screenshot before = session.ShootWhenStill(session.Main().box);
    session.ChooseMenuItem(0, kLoadScriptItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser && session.WaitForFocus(chooser->id) && session.ChooseInFileChooser(*chooser, "~/harbour.pvscript"));
    ASSERT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(session.Main().box) != before; }))
        << "the script player did not show";
    KeepShot(session.ShootWhenStill(session.Main().box), "playback-player.png");

    // Play, with the pointer where the strip is to open.
    const ScreenBox canvas = session.Canvas();
    const int px = canvas.x + 200, py = canvas.y + 200;
    session.MoveTo(px, py);
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return session.MainTitle().find("Harbour") != std::string::npos; }))
        << "Play made no painting named after the script: " << session.MainTitle();
    const ScreenBox strip{px - kPointerInset, py - kPointerInset, 300, 86};
    const int bx = strip.x + kPlayButtonX, by = strip.y + kPlayButtonY;
    const ScreenBox button{bx - kButtonReach, by - kButtonReach, 2 * kButtonReach, 2 * kButtonReach};
    const Screenshot playing = session.ShootWhenStill(button);
    KeepShot(session.Shoot(strip), "playback-playing.png");

    session.Click(bx, by);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(button) != playing; })) << "the strip did not show the pause";
    const Screenshot paused = session.ShootWhenStill(button);
    KeepShot(session.Shoot(strip), "playback-paused.png");
    // Paused past the end of the wait, the script does not reach its message.
    EXPECT_FALSE(session.WaitUntil([&] { return WindowTitled(session, "Script Message"); }, 16s))
        << "the paused script went on";

    session.Click(bx, by);
    const std::optional<WindowInfo> message = session.WaitForWindow("Script Message");
    ASSERT_TRUE(message) << "the resumed script did not reach its end";
    session.Key("Return");
    EXPECT_TRUE(session.WaitForWindowGone(message->id));
    // At the end the strip goes, and its button with it.
    EXPECT_TRUE(session.WaitUntil([&] {
        const Screenshot now = session.ShootWhenStill(button);
        return now != playing && now != paused;
    })) << "the strip stayed";
    KeepShot(session.ShootWhenStill(session.Main().box), "playback-ended.png");
}

} // namespace
