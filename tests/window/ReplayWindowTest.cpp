// Record and replay as a user meets them in the real program: File ▸ Record
// Script… records strokes, a change of colour and Edit ▸ Undo taking the
// second stroke back, chosen again it asks
// where to save the script, and File ▸ Load Script… plays the script into
// a new painting, which then shows the same picture.
#include "support/ScratchFolder.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// File ▸ Record Script… and Load Script… among the items the keys reach.
constexpr int kRecordScriptItem = 9, kLoadScriptItem = 10;
// The colour picker's outer arc and main curve, as its own window test finds them.
constexpr int kArcAt = 253 - 162, kCurveAt = 253 - 141;

void Stroke(const WindowSession& session, int dy)
{
    const ScreenBox canvas = session.Canvas();
    session.Drag(canvas.CentreX() - 150, canvas.CentreY() + dy - 20, canvas.CentreX() + 150, canvas.CentreY() + dy + 20);
    session.ParkPointer();
}

// Window ▸ Colour Picker, a drag across its hue arc and its curve, and the picker closed again.
bool ChangeColour(WindowSession& session)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(3, 1);
    const std::optional<WindowInfo> picker = session.WaitForNewSettledWindow(known);
    if (!picker)
        return false;
    const int px = picker->box.x, py = picker->box.y;
    session.Drag(px + kArcAt + 6, py + kArcAt - 6, px + kArcAt, py + kArcAt);
    session.Drag(px + kCurveAt + 4, py + kCurveAt - 4, px + kCurveAt, py + kCurveAt);
    session.CloseByWindowManager(picker->id);
    return session.WaitForWindowGone(picker->id);
}

} // namespace

TEST(ReplayWindow, ARecordedSessionReplaysIntoTheSamePicture)
{
    ScratchFolder files;
    const std::string script = files / "session.pvscript";
    Screenshot recorded;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        session.ChooseMenuItem(0, kRecordScriptItem);
        Stroke(session, -60);
        ASSERT_TRUE(ChangeColour(session)) << "the colour picker did not show";
        Stroke(session, 60);
        const Screenshot withSecond = session.ShootWhenStill(session.Canvas());
        // A command of the command table: the replay must take the stroke back too.
        session.ChooseMenuItem(1, 0);
        ASSERT_TRUE(session.WaitUntil([&] { return !session.ShootWhenStill(session.Canvas()).SamePixels(withSecond); }))
            << "Edit ▸ Undo left the second stroke";
        Stroke(session, 0);
        recorded = session.ShootWhenStill(session.Canvas());
        KeepShot(recorded, "replay-recorded.png");
        const std::vector<WindowInfo> known = session.Windows();
        session.ChooseMenuItem(0, kRecordScriptItem);
        const std::optional<WindowInfo> chooser = session.WaitForNewWindow(known);
        ASSERT_TRUE(chooser) << "stopping the recording did not ask where to save it";
        ASSERT_TRUE(session.WaitForFocus(chooser->id));
        session.Key("ctrl+a");
        session.Type(script);
        session.Key("Return");
        ASSERT_TRUE(session.WaitForWindowGone(chooser->id));
        ASSERT_TRUE(session.WaitUntil([&] { return std::filesystem::exists(script); })) << "no script was saved";
    }
    WindowSession player;
    ASSERT_TRUE(player.Start({}, "Untitled"));
    const Screenshot blank = player.ShootWhenStill(player.Canvas());
    ASSERT_FALSE(blank == recorded) << "the recorded strokes left no paint";
    player.ChooseMenuItem(0, kLoadScriptItem);
    const std::optional<WindowInfo> chooser = player.WaitForWindow("Open");
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(player.WaitForFocus(chooser->id));
    ASSERT_TRUE(player.ChooseInFileChooser(*chooser, script));
    player.ParkPointer();
    // The script keeps the recording's pace: it may take as long as the recording did.
    const bool same = player.WaitUntil([&] { return player.ShootWhenStill(player.Canvas()).SamePixels(recorded); },
                                       std::chrono::seconds(180));
    KeepShot(player.ShootWhenStill(player.Canvas()), "replay-replayed.png");
    if (!same) {
        player.ShootWhenStill(player.Canvas()).Save("/tmp/replay-replayed.png");
        recorded.Save("/tmp/replay-recorded.png");
    }
    EXPECT_TRUE(same) << "the replayed painting differs from the recorded one";
}
