// Scripts as a user meets them in the real program: File ▸ Load Script…
// plays a script file, and a fault in it is shown in a box that names the
// file, the line and its text; once the box is closed the script has stopped.
// A script asks its user for values in an input box: what is typed there
// reaches the script, and Escape stops it; a note box that waits holds the
// script until it is clicked, and so does a wait for a click on the painting,
// whose highlighted spot then darkens the canvas around the clicked point.
// A note typed into a recording through the recording strip shows when the
// saved script is played, and a highlight placed there goes into the script.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/ScriptFile.h"
#include "window/ShotKeeping.h"
#include "window/ScriptFiles.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <optional>
#include <string>

namespace {

// File ▸ Record Script… and Load Script… among the items the keys reach (Close is disabled).
constexpr int kRecordScriptItem = 9, kLoadScriptItem = 10;
// The recording strip's Save… button and the save pane's name, under their
// panes' title bars.
constexpr int kPaneTitle = 30, kStripSaveX = 300 - 10 - 40, kStripSaveY = kPaneTitle + 10 + 4 + 14;
constexpr int kNameFieldX = 12 + 40, kNameFieldY = kPaneTitle + 12 + 13;
// The strip's Note… and Highlight… buttons, second and third of the row right of Save….
constexpr int kStripNoteX = 300 + 84 + 4 + 42, kStripHighlightX = kStripNoteX + 84 + 4;

// Plays the script file of the home folder through File ▸ Load Script….
bool PlayScript(WindowSession& session, const std::string& name)
{
    session.ChooseMenuItem(0, kLoadScriptItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    return chooser && session.WaitForFocus(chooser->id) && session.ChooseInFileChooser(*chooser, "~/" + name);
}

// The text of a message box, selected and copied as a user would: Tab
// moves between its text and its button. Empty when needle never shows.
std::string CopiedText(WindowSession& session, const std::string& needle)
{
    std::string copied;
    session.WaitUntil(
        [&] {
            session.Key("Tab");
            session.Key("ctrl+a");
            session.Key("ctrl+c");
            copied.clear();
            return RunProgram({"xclip", "-o", "-selection", "clipboard"}, &copied, std::chrono::seconds(10)) == 0 &&
                   copied.find(needle) != std::string::npos;
        },
        std::chrono::seconds(30));
    return copied;
}

// File ▸ Record Script… and Record in its pane (shot as paneShot when
// given): the recording strip.
std::optional<WindowInfo> StartRecording(WindowSession& session, const char* paneShot = nullptr)
{
    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(0, kRecordScriptItem);
    const std::optional<WindowInfo> start = session.WaitForNewSettledWindow(known);
    if (!start || !session.WaitForFocus(start->id))
        return std::nullopt;
    if (paneShot)
        KeepShot(session.ShootWhenStill(start->box), paneShot);
    known = session.Windows();
    session.Key("Return");
    if (!session.WaitForWindowGone(start->id))
        return std::nullopt;
    return session.WaitForNewSettledWindow(known);
}

// The save pane's OK, and the path typed into the chooser it opens: true
// once the script is written.
bool SaveFromPane(WindowSession& session, const std::string& script)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    return ChooseScriptFile(session, known, script);
}


TEST(ScriptsWindow, AnInputBoxHandsTheTypedValueToTheScriptAndEscapeStopsIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    WriteScript(session.HomeFolder() + "/ask.pvscript",
                "int size = 12;\nInputBox(\"Size $$size\");\nMessageBox(\"The size is %%size.\");\n");

    std::vector<WindowInfo> known = session.Windows();
    ASSERT_TRUE(PlayScript(session, "ask.pvscript"));
    std::optional<WindowInfo> box = session.WaitForNewWindow(known);
    ASSERT_TRUE(box) << "InputBox showed nothing";
    ASSERT_TRUE(session.WaitForFocus(box->id));
    (void)session.ShootWhenStill(box->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/tests/script-input-window.png");
    // The field shows the variable's value, all of it selected: typing replaces it.
    session.Type("42");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(box->id)) << "Return did not close the input box";
    const std::optional<WindowInfo> message = session.WaitForWindow("Script Message");
    ASSERT_TRUE(message) << "the script did not go on after OK";
    ASSERT_TRUE(session.WaitForFocus(message->id));
    const std::string copied = CopiedText(session, "The size is");
    EXPECT_NE(copied.find("The size is 42."), std::string::npos) << "the box said: " << copied;
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(message->id));

    // Escape leaves the value alone and stops the script: no message comes.
    known = session.Windows();
    ASSERT_TRUE(PlayScript(session, "ask.pvscript"));
    box = session.WaitForNewWindow(known);
    ASSERT_TRUE(box) << "InputBox showed nothing the second time";
    ASSERT_TRUE(session.WaitForFocus(box->id));
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(box->id)) << "Escape did not close the input box";
    EXPECT_FALSE(session.WaitUntil([&] { return WindowTitled(session, "Script Message"); }, std::chrono::seconds(4)))
        << "the script went on after Escape";
    EXPECT_TRUE(session.Running());
}

// A note box that waits stands over the painting's window until it is
// clicked; then its script goes on.
TEST(ScriptsWindow, AWaitingNoteBoxHoldsTheScriptUntilItIsClicked)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    WriteScript(session.HomeFolder() + "/note.pvscript",
                "NoteBox(\"Paint the sky first.\", 220, 60, 200, 150, 1, 0.5, -1);\nMessageBox(\"After the note.\");\n");
    const std::vector<WindowInfo> known = session.Windows();
    ASSERT_TRUE(PlayScript(session, "note.pvscript"));
    const std::optional<WindowInfo> note = session.WaitForNewWindow(known);
    ASSERT_TRUE(note) << "NoteBox showed nothing";
    const std::optional<WindowInfo> settled = session.WaitForWindowSettled(note->id);
    ASSERT_TRUE(settled);
    (void)session.ShootWhenStill(settled->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/tests/script-note-window.png");
    EXPECT_TRUE(session.Main().box.Contains(settled->box.CentreX(), settled->box.CentreY()))
        << "the note is not over the painting's window";
    // The script waits while the note is up.
    EXPECT_FALSE(session.WaitUntil([&] { return WindowTitled(session, "Script Message"); }, std::chrono::seconds(3)))
        << "the script went on while the note was up";
    session.Click(settled->box.CentreX(), settled->box.CentreY());
    ASSERT_TRUE(session.WaitForWindowGone(note->id)) << "a click did not close the note";
    const std::optional<WindowInfo> message = session.WaitForWindow("Script Message");
    ASSERT_TRUE(message) << "the script did not go on after the note";
    ASSERT_TRUE(session.WaitForFocus(message->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(message->id));
    EXPECT_TRUE(session.Running());
}

TEST(ScriptsWindow, AClickOnThePaintingResumesAScriptWaitingForIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    WriteScript(session.HomeFolder() + "/click.pvscript",
                "WaitSampleMouse();\nint x = MouseX();\nCanvasHighlight(MouseX(), MouseY(), 5, 0xFF000000);\n"
                "MessageBox(\"Clicked at %%x.\");\n");
    const ScreenBox canvas = session.Canvas();
    const int cx = canvas.CentreX(), cy = canvas.CentreY();
    const Screenshot before = session.ShootWhenStill(canvas);
    ASSERT_TRUE(PlayScript(session, "click.pvscript"));
    EXPECT_FALSE(session.WaitUntil([&] { return WindowTitled(session, "Script Message"); }, std::chrono::seconds(3)))
        << "the script went on without a click";
    session.Click(cx, cy);
    const std::optional<WindowInfo> message = session.WaitForWindow("Script Message");
    ASSERT_TRUE(message) << "a click on the painting did not resume the script";
    ASSERT_TRUE(session.WaitForFocus(message->id));
    const std::string copied = CopiedText(session, "Clicked at");
    const size_t at = copied.find("Clicked at ");
    ASSERT_NE(at, std::string::npos) << "the box said: " << copied;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(copied[at + 11]))) << "no canvas point: " << copied;
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(message->id));

    // The spot stays lit at the clicked point; the view around it is darker.
    session.ParkPointer();
    const Screenshot after = session.ShootWhenStill(canvas);
    (void)after.Save(std::string(PICTOVA_BUILD_ROOT) + "/tests/script-highlight-window.png");
    EXPECT_LT(ColourDistance(before.Pixel(cx, cy), after.Pixel(cx, cy)), 8) << "the spot itself is not clear";
    EXPECT_GT(ColourDistance(before.Pixel(cx + 60, cy), after.Pixel(cx + 60, cy)), 20) << "no halo around the spot";
    EXPECT_TRUE(session.Running());
}

TEST(ScriptsWindow, AFaultOnLineThreeIsShownAndStopsTheScript)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    // Line 5 holds a second fault: a script that went on would report it too.
    WriteScript(session.HomeFolder() + "/fault.pvscript",
                "int a = 1;\nint b = 2;\nint c = a +;\nWait: 0.5\tEvType: Command\tCommandID: Nothing\nint d = b +;\n");
    ASSERT_TRUE(PlayScript(session, "fault.pvscript")) << "File ▸ Load Script… did not open the script";

    const std::optional<WindowInfo> box = session.WaitForWindow("ScriptError");
    ASSERT_TRUE(box) << "the fault was not shown";
    ASSERT_TRUE(session.WaitForFocus(box->id));
    // Kept beside the build for a look.
    (void)session.ShootWhenStill(box->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/tests/script-error-window.png");
    const std::string copied = CopiedText(session, "Line: 3");
    EXPECT_NE(copied.find("Line: 3"), std::string::npos) << "the box said: " << copied;
    EXPECT_NE(copied.find("fault.pvscript"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Line: 3  String: int c = a +;"), std::string::npos) << copied;

    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(box->id)) << "the box did not close";
    // The script stopped: no report of its later fault comes.
    EXPECT_FALSE(session.WaitUntil([&] { return WindowTitled(session, "ScriptError"); }, std::chrono::seconds(4)))
        << "the script went on after its fault";
    EXPECT_TRUE(session.Running());
}

// File ▸ Record Script… shows its pane, whose Record starts the recording
// and shows the recording strip; a stroke is painted; the strip's Save…
// opens the save pane, whose name field opens a prompt; OK there asks where
// to save: the script holds the name and the stroke.
TEST(ScriptsWindow, ARecordingStartedFromItsPaneIsNamedAndSavedFromTheStrip)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> strip = StartRecording(session, "record-start-pane.png");
    ASSERT_TRUE(strip) << "File ▸ Record Script… and Record showed no recording strip";
    KeepShot(session.ShootWhenStill(strip->box), "record-strip.png");

    const ScreenBox canvas = session.Canvas();
    const Screenshot blank = session.ShootWhenStill(canvas);
    session.Drag(canvas.CentreX() - 150, canvas.CentreY() - 20, canvas.CentreX() + 150, canvas.CentreY() + 20);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(canvas) != blank; })) << "the stroke left no paint";
    const ScreenBox middle{canvas.CentreX() - 200, canvas.CentreY() - 100, 400, 200};
    const Screenshot stroke = session.ShootWhenStill(middle);
    KeepShot(session.ShootWhenStill(canvas), "record-stroke.png");

    std::vector<WindowInfo> known = session.Windows();
    session.Click(strip->box.x + kStripSaveX, strip->box.y + kStripSaveY);
    const std::optional<WindowInfo> saver = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(saver && session.WaitForFocus(saver->id)) << "the strip's Save… showed no pane";
    known = session.Windows();
    session.Click(saver->box.x + kNameFieldX, saver->box.y + kNameFieldY);
    const std::optional<WindowInfo> prompt = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(prompt && session.WaitForFocus(prompt->id)) << "the name field opened no prompt";
    session.Key("ctrl+a");
    session.Type("Harbour");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id));
    ASSERT_TRUE(session.WaitForFocus(saver->id));
    KeepShot(session.ShootWhenStill(saver->box), "record-save-pane.png");

    const std::string script = session.HomeFolder() + "/harbour.pvscript";
    ASSERT_TRUE(SaveFromPane(session, script)) << "OK wrote no script";
    EXPECT_TRUE(session.WaitForWindowGone(saver->id)) << "the save pane stayed after the save";
    session.ParkPointer();
    EXPECT_TRUE(session.ShootWhenStill(middle).SamePixels(stroke)) << "the stroke did not stay in the painting";
    KeepShot(session.ShootWhenStill(session.Main().box), "record-saved.png");

    const std::string text = ScriptText(script);
    for (const char* part : {"Script Name: \"Harbour\"", "<StrokeEvent>", "</Events>"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " is not in the script";
    EXPECT_TRUE(session.Running());
}

// The strip's Note… pauses the recording and opens the note editor; the
// note typed there is shown at once and goes into the script, and playing
// the saved script shows it again, as large, over the new painting.
TEST(ScriptsWindow, ANoteTypedWhileRecordingShowsWhenTheScriptIsPlayed)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> strip = StartRecording(session);
    ASSERT_TRUE(strip) << "no recording strip";
    KeepShot(session.ShootWhenStill(strip->box), "note-strip.png");
    std::vector<WindowInfo> known = session.Windows();
    session.Click(strip->box.x + kStripNoteX, strip->box.y + kStripSaveY);
    const std::optional<WindowInfo> editor = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(editor && session.WaitForFocus(editor->id)) << "Note… opened no editor";
    session.Type("Harbour lights");
    KeepShot(session.ShootWhenStill(editor->box), "note-editor.png");
    known = session.Windows();
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(editor->id)) << "Return did not close the editor";
    const std::optional<WindowInfo> note = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(note) << "the note was not shown while recording";
    KeepShot(session.ShootWhenStill(session.Main().box), "note-recorded.png");
    session.Click(note->box.CentreX(), note->box.CentreY());
    ASSERT_TRUE(session.WaitForWindowGone(note->id)) << "a click did not close the note";

    known = session.Windows();
    session.Click(strip->box.x + kStripSaveX, strip->box.y + kStripSaveY);
    const std::optional<WindowInfo> saver = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(saver && session.WaitForFocus(saver->id)) << "the strip's Save… showed no pane";
    const std::string script = session.HomeFolder() + "/lights.pvscript";
    ASSERT_TRUE(SaveFromPane(session, script)) << "OK wrote no script";
    EXPECT_NE(ScriptText(script).find("NoteBox(\"Harbour lights\""), std::string::npos)
        << "the note is not in the script";

    WindowSession player;
    ASSERT_TRUE(player.Start({}, "Untitled"));
    std::filesystem::copy_file(script, player.HomeFolder() + "/lights.pvscript");
    ASSERT_TRUE(PlayScript(player, "lights.pvscript"));
    // The played note: a window of the recorded note's size.
    std::optional<WindowInfo> played;
    ASSERT_TRUE(player.WaitUntil(
        [&] {
            for (const WindowInfo& window : player.Windows())
                if (std::abs(window.box.width - note->box.width) <= 2 &&
                    std::abs(window.box.height - note->box.height) <= 2)
                    played = window;
            return played.has_value();
        },
        std::chrono::seconds(60)))
        << "playing the script showed no note";
    KeepShot(player.ShootWhenStill(player.Main().box), "note-replayed.png");
    EXPECT_TRUE(player.Main().box.Contains(played->box.CentreX(), played->box.CentreY()))
        << "the note is not over the painting's window";
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(player.Running());
}

// The strip's Highlight… darkens the painting around a spot in its middle;
// Return keeps the spot and records it into the script.
TEST(ScriptsWindow, AHighlightPlacedWhileRecordingGoesIntoTheScript)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> strip = StartRecording(session);
    ASSERT_TRUE(strip) << "no recording strip";
    // The painting above the strip, whose look follows the recording's state.
    const ScreenBox canvas = session.Canvas();
    const ScreenBox above{canvas.x, canvas.y, canvas.width, strip->box.y - canvas.y};
    const Screenshot before = session.ShootWhenStill(above);
    session.Click(strip->box.x + kStripHighlightX, strip->box.y + kStripSaveY);
    // The halo about the spot (radius 100, falloff 200) changes a square about 600 wide.
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(above).Difference(before).width > 400; }))
        << "Highlight… did not darken the painting around a spot";
    const Screenshot lit = session.ShootWhenStill(above);
    // The strip's light pulses while the recording is paused: the window is never still.
    KeepShot(session.Shoot(session.Main().box), "highlight-editor.png");
    const ScreenBox halo = lit.Difference(before);
    const int x = halo.CentreX(), y = halo.CentreY();
    EXPECT_LT(ColourDistance(lit.Pixel(x - 50, y), before.Pixel(x - 50, y)), 20) << "the spot itself is darkened";
    EXPECT_GT(ColourDistance(lit.Pixel(x - 150, y), before.Pixel(x - 150, y)), 20) << "its surroundings are not";
    session.Key("Return");

    std::vector<WindowInfo> known = session.Windows();
    session.Click(strip->box.x + kStripSaveX, strip->box.y + kStripSaveY);
    const std::optional<WindowInfo> saver = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(saver && session.WaitForFocus(saver->id)) << "the strip's Save… showed no pane";
    const std::string script = session.HomeFolder() + "/spot.pvscript";
    ASSERT_TRUE(SaveFromPane(session, script)) << "OK wrote no script";
    EXPECT_NE(ScriptText(script).find("\tCanvasHighlight("), std::string::npos) << "the highlight is not in the script";
    KeepShot(session.ShootWhenStill(session.Main().box), "highlight-recorded.png");
    EXPECT_TRUE(session.Running());
}

} // namespace
