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
#include <functional>
#include <optional>
#include <string>

namespace {

// File ▸ Record Script… and Load Script… among the items the keys reach;
// View ▸ Toggle Symmetry.
constexpr int kRecordScriptItem = 9, kLoadScriptItem = 10, kViewMenu = 5, kSymmetryItem = 2;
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

// Stops the recording and saves it where the chooser is told.
bool SaveRecording(WindowSession& session, const std::string& script)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(0, kRecordScriptItem);
    const std::optional<WindowInfo> chooser = session.WaitForNewWindow(known);
    if (!chooser || !session.WaitForFocus(chooser->id))
        return false;
    session.Key("ctrl+a");
    session.Type(script);
    session.Key("Return");
    return session.WaitForWindowGone(chooser->id) &&
           session.WaitUntil([&] { return std::filesystem::exists(script); });
}

// File ▸ Load Script… in a new program; done tells, from the painting and
// the blank one before, when the replay has painted what it should. It may
// take as long as the recording did.
bool ReplaysInto(const std::string& script, const std::function<bool(const Screenshot&, const Screenshot&)>& done,
                 const char* shot)
{
    WindowSession player;
    if (!player.Start({}, "Untitled"))
        return false;
    const Screenshot blank = player.ShootWhenStill(player.Canvas());
    player.ChooseMenuItem(0, kLoadScriptItem);
    const std::optional<WindowInfo> chooser = player.WaitForWindow("Open");
    if (!chooser || !player.WaitForFocus(chooser->id) || !player.ChooseInFileChooser(*chooser, script))
        return false;
    player.ParkPointer();
    const bool same = player.WaitUntil([&] { return done(player.ShootWhenStill(player.Canvas()), blank); },
                                       std::chrono::seconds(180));
    KeepShot(player.ShootWhenStill(player.Canvas()), shot);
    return same;
}

// Paint in each quarter of the box about its centre, against the blank picture.
bool PaintInEveryQuarter(const Screenshot& shot, const Screenshot& blank, const ScreenBox& box)
{
    int painted[4] = {};
    for (int y = box.y; y < box.y + box.height; y += 2)
        for (int x = box.x; x < box.x + box.width; x += 2)
            if (ColourDistance(shot.Pixel(x, y), blank.Pixel(x, y)) > 60)
                ++painted[(y >= box.CentreY() ? 2 : 0) + (x >= box.CentreX() ? 1 : 0)];
    return painted[0] > 50 && painted[1] > 50 && painted[2] > 50 && painted[3] > 50;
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
        ASSERT_TRUE(SaveRecording(session, script)) << "stopping the recording did not save it";
    }
    const auto same = [&](const Screenshot& shot, const Screenshot& blank) {
        EXPECT_FALSE(blank == recorded) << "the recorded strokes left no paint";
        return shot.SamePixels(recorded);
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-replayed.png")) << "the replayed painting differs from the recorded one";
}

// Symmetry turned on while recording is turned on again by the replay: the
// recorded stroke above the centre comes back in every quarter. (The copies
// take the recorded samples of the stroke, not every pointer position the
// live copies took, so their edges may differ by a pixel.)
TEST(ReplayWindow, SymmetryTurnedOnWhileRecordingReplays)
{
    ScratchFolder files;
    const std::string script = files / "symmetry.pvscript";
    Screenshot recorded;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        session.ChooseMenuItem(0, kRecordScriptItem);
        const Screenshot plain = session.ShootWhenStill(session.Canvas());
        session.ChooseMenuItem(kViewMenu, kSymmetryItem);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(session.Canvas()) != plain; }))
            << "View ▸ Toggle Symmetry showed no axes";
        Stroke(session, -90);
        recorded = session.ShootWhenStill(session.Canvas());
        KeepShot(recorded, "replay-symmetry-recorded.png");
        ASSERT_TRUE(PaintInEveryQuarter(recorded, plain, session.Canvas())) << "symmetry painted no copies";
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    const auto everyQuarter = [](const Screenshot& shot, const Screenshot& blank) {
        return PaintInEveryQuarter(shot, blank, shot.Box());
    };
    EXPECT_TRUE(ReplaysInto(script, everyQuarter, "replay-symmetry-replayed.png"))
        << "the replay did not paint the stroke into every quarter";
}
