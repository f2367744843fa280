// The playback strip as a user meets it: a script recorded in the program
// with a pause between two strokes opens in the script player; its Play
// makes a new painting and shows the strip, whose button pauses the
// playback in the recorded pause (the second stroke does not come) and
// resumes it; at the end the strip goes and the painting is the recorded one.
#include "support/ScratchFolder.h"
#include "window/ScriptRecording.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace scriptrecording;
using namespace std::chrono_literals;

// The recorded pause between the strokes: long enough to press pause in.
constexpr auto kRecordedPause = 10s;
// The play/pause button's centre in the strip's window: under the title
// bar, at the left of the content.
constexpr int kPlayButtonX = 10 + 18, kPlayButtonY = 30 + 10 + 18;

// Whether the two pictures agree over the box, leaving out what lies under the strip.
bool SameAround(const Screenshot& a, const Screenshot& b, const ScreenBox& box, const ScreenBox& strip)
{
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (!strip.Contains(x, y) && a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

TEST(PlaybackWindow, TheStripPausesAndResumesAScriptThatEndsAsRecorded)
{
    ScratchFolder files;
    const std::string script = files / "pause.pvscript";
    Screenshot first, recorded;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        session.ChooseMenuItem(0, kRecordScriptItem);
        Stroke(session, -60);
        first = session.ShootWhenStill(session.Canvas());
        std::this_thread::sleep_for(kRecordedPause);
        Stroke(session, 60);
        recorded = session.ShootWhenStill(session.Canvas());
        ASSERT_FALSE(first.SamePixels(recorded)) << "the second stroke left no paint";
        ASSERT_TRUE(SaveRecording(session, script)) << "stopping the recording did not save it";
    }

    WindowSession player;
    ASSERT_TRUE(player.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = OpenInPlayer(player, script);
    ASSERT_TRUE(pane) << "File ▸ Load Script… showed no script player";
    KeepShot(player.Shoot(pane->box), "playback-player.png");
    const std::optional<WindowInfo> strip = PlayFromPlayer(player, *pane);
    ASSERT_TRUE(strip) << "Play showed no playback strip";
    const ScreenBox canvas = player.Canvas();
    const ScreenBox under = strip->box.Inset(-12, -12, -12, -12);

    // The first stroke comes; pause in the recorded pause before the second.
    ASSERT_TRUE(player.WaitUntil([&] { return SameAround(player.Shoot(), first, canvas, under); }, 60s))
        << "the first stroke was not replayed";
    const Screenshot playing = player.Shoot(strip->box);
    player.Click(strip->box.x + kPlayButtonX, strip->box.y + kPlayButtonY);
    ASSERT_TRUE(player.WaitUntil([&] { return player.Shoot(strip->box) != playing; }))
        << "the strip did not show the pause";
    KeepShot(player.ShootWhenStill(strip->box), "playback-paused.png");
    // Paused past the rest of the recorded pause, the second stroke stays away.
    std::this_thread::sleep_for(kRecordedPause);
    EXPECT_TRUE(SameAround(player.Shoot(), first, canvas, under)) << "the paused script went on";

    player.Click(strip->box.x + kPlayButtonX, strip->box.y + kPlayButtonY);
    EXPECT_TRUE(player.WaitForWindowGone(strip->id)) << "the strip stayed after the end of the script";
    player.ParkPointer();
    const Screenshot replayed = player.ShootWhenStill(canvas);
    KeepShot(replayed, "playback-replayed.png");
    EXPECT_TRUE(replayed.SamePixels(recorded)) << "the resumed script did not end as recorded";
}

} // namespace
