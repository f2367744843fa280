// Actions as a user meets them: Window ▸ Actions ▸ Record New Action… names
// an action and starts recording it; a stroke painted and the strip's Save…
// store it in its category, and the actions pane that then shows plays it
// into a new painting, which gets the stroke. A painting saved while a
// script records opens recording again.
#include "support/ScratchFolder.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Window ▸ Actions is the item after Spray Variations; Record New Action… is
// the second of its submenu.
// Show All and Hide All References are greyed while the painting has no
// reference windows, and the menu keys pass over greyed items.
constexpr int kWindowMenu = 3, kActionsItem = 16;
// File ▸ Record Script… and Save As… among the items the keys reach with one
// painting (Close is disabled).
constexpr int kRecordScriptItem = 9, kSaveAsItem = 8;
// The recording strip's Save… button under its title bar.
constexpr int kPaneTitle = 30, kStripSaveX = 300 - 10 - 40, kStripSaveY = kPaneTitle + 10 + 4 + 14;
// The first tile's play button in the actions pane: the page starts 175
// right of the content's left, the button 23 into the tile and 36 down.
constexpr int kPlayX = 175 + 23 + 40, kPlayY = kPaneTitle + 36 + 13;

// The file of that name anywhere under the folder, or empty.
std::string FoundFile(const std::string& folder, const std::string& name)
{
    std::error_code error;
    for (fs::recursive_directory_iterator at(folder, error), end; !error && at != end; at.increment(error))
        if (at->path().filename() == name)
            return at->path().string();
    return std::string();
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the stroke goes: across the painting's upper part, clear of the
// panes that open over its middle.
ScreenBox StrokeBand(const ScreenBox& painting)
{
    return ScreenBox{painting.CentreX() - 200, painting.y + 40, 400, 120};
}

// A stroke across the band: true once it shows.
bool PaintStroke(WindowSession& session, const ScreenBox& painting)
{
    const Screenshot blank = session.ShootWhenStill(painting);
    const ScreenBox band = StrokeBand(painting);
    const int x = band.CentreX(), y = band.CentreY();
    session.Drag(x - 150, y - 20, x + 150, y + 20);
    session.ParkPointer();
    return session.WaitUntil([&] { return session.ShootWhenStill(painting) != blank; });
}

TEST(ActionsWindow, AnActionRecordedFromTheMenuPlaysFromTheActionsPaneIntoANewPainting)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    std::vector<WindowInfo> known = session.Windows();
    session.OpenMenu(kWindowMenu);
    session.MenuKey("Down", kActionsItem + 1);
    session.MenuKey("Right");
    session.MenuKey("Down");
    KeepShot(session.Shoot(), "actions-menu.png");
    session.Key("Return");
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane && session.WaitForFocus(pane->id)) << "Record New Action… showed no pane";
    KeepShot(session.ShootWhenStill(pane->box), "actions-record-pane.png");
    known = session.Windows();
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Record did not close the pane";
    const std::optional<WindowInfo> strip = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(strip) << "Record showed no recording strip";
    KeepShot(session.ShootWhenStill(strip->box), "actions-record-strip.png");

    const ScreenBox painting = session.Painting();
    ASSERT_TRUE(PaintStroke(session, painting)) << "the stroke left no paint";
    const ScreenBox middle = StrokeBand(painting);
    const Screenshot stroke = session.ShootWhenStill(middle);

    known = session.Windows();
    session.Click(strip->box.x + kStripSaveX, strip->box.y + kStripSaveY);
    ASSERT_TRUE(session.WaitForWindowGone(strip->id)) << "Save… did not store the action";
    std::string action;
    ASSERT_TRUE(session.WaitUntil([&] { return !(action = FoundFile(session.DataFolder(), "Untitled.pvscript")).empty(); }))
        << "no action file in the actions folder";
    EXPECT_NE(FileBytes(action).find(std::string("<\0S\0t\0r\0o\0k\0e\0E\0v\0e\0n\0t\0>", 24)), std::string::npos)
        << "the action holds no stroke";
    const std::optional<WindowInfo> actions = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(actions) << "the actions pane did not show the stored action";
    KeepShot(session.ShootWhenStill(actions->box), "actions-pane.png");

    // A new painting, and the action's play button.
    known = session.Windows();
    session.Shortcut("ctrl+n");
    const std::optional<WindowInfo> fresh = session.WaitForNewWindow(known);
    ASSERT_TRUE(fresh && session.WaitForFocus(fresh->id)) << "Ctrl+N showed no new painting pane";
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(fresh->id));
    ASSERT_TRUE(session.WaitUntil([&] { return session.MainTitle() == "Untitled-2"; })) << "no new painting";
    session.ParkPointer();
    const Screenshot blank = session.ShootWhenStill(middle);
    ASSERT_FALSE(blank.SamePixels(stroke)) << "the new painting already shows the stroke";
    session.Click(actions->box.x + kPlayX, actions->box.y + kPlayY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(middle) != blank; }))
        << "the action painted nothing into the new painting";
    const Screenshot played = session.ShootWhenStill(middle);
    KeepShot(session.ShootWhenStill(painting), "actions-played.png");
    // The stroke lies where it was painted: most of its paint comes back.
    const ScreenBox recorded = blank.Difference(stroke), replayed = blank.Difference(played);
    EXPECT_NEAR(replayed.CentreX(), recorded.CentreX(), 12) << "the stroke landed elsewhere";
    EXPECT_NEAR(replayed.CentreY(), recorded.CentreY(), 12) << "the stroke landed elsewhere";
    EXPECT_NEAR(replayed.width, recorded.width, 24) << "the stroke came back of another length";
    EXPECT_TRUE(session.Running());
}

TEST(ActionsWindow, APaintingSavedWhileRecordingOpensRecordingAgain)
{
    // The session's home goes with it: the saved painting is kept here.
    ScratchFolder kept;
    const std::string path = kept / "recording.ptg";
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        std::vector<WindowInfo> known = session.Windows();
        session.ChooseMenuItem(0, kRecordScriptItem);
        const std::optional<WindowInfo> start = session.WaitForNewSettledWindow(known);
        ASSERT_TRUE(start && session.WaitForFocus(start->id)) << "Record Script… showed no pane";
        known = session.Windows();
        session.Key("Return");
        ASSERT_TRUE(session.WaitForWindowGone(start->id));
        ASSERT_TRUE(session.WaitForNewSettledWindow(known)) << "no recording strip";
        ASSERT_TRUE(PaintStroke(session, session.Painting())) << "the stroke left no paint";
        session.ChooseMenuItem(0, kSaveAsItem);
        ASSERT_TRUE(session.SaveInChooser("recording.ptg")) << "File ▸ Save As… showed no chooser";
        ASSERT_TRUE(session.WaitForWindow("recording")) << "the window is not titled after the saved file";
        const std::string saved = FileBytes(session.HomeFolder() + "/recording.ptg");
        // The recording group's tag, little-endian.
        EXPECT_NE(saved.find(std::string("\x80\x42\x00\xFF", 4)), std::string::npos) << "the painting holds no recording";
        std::error_code error;
        ASSERT_TRUE(fs::copy_file(session.HomeFolder() + "/recording.ptg", path, error)) << error.message();
    }
    // Opened through File ▸ Open into a new painting.
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({}, "Untitled"));
    std::error_code error;
    ASSERT_TRUE(fs::copy_file(path, reopened.HomeFolder() + "/recording.ptg", error)) << error.message();
    reopened.Shortcut("ctrl+o");
    const std::optional<WindowInfo> chooser = reopened.WaitForWindow("Open");
    ASSERT_TRUE(chooser && reopened.WaitForFocus(chooser->id)) << "File ▸ Open showed no chooser";
    ASSERT_TRUE(reopened.ChooseInFileChooser(*chooser, "~/recording.ptg"));
    ASSERT_TRUE(reopened.WaitForWindow("recording")) << "the painting did not open";
    // The recording strip comes back over the painting, and its Save… (which
    // only a recording offers) leads to the save pane.
    std::optional<WindowInfo> strip;
    ASSERT_TRUE(reopened.WaitUntil([&] {
        for (const WindowInfo& window : reopened.Windows())
            if (window.title != "recording" && window.box.width >= 280 && window.box.height < 200)
                strip = window;
        return strip.has_value();
    })) << "the painting opened without its recording strip";
    ASSERT_TRUE(strip = reopened.WaitForWindowSettled(strip->id));
    KeepShot(reopened.ShootWhenStill(reopened.Main().box), "actions-reopened-recording.png");
    const std::vector<WindowInfo> known = reopened.Windows();
    reopened.Click(strip->box.x + kStripSaveX, strip->box.y + kStripSaveY);
    const std::optional<WindowInfo> saver = reopened.WaitForNewSettledWindow(known);
    ASSERT_TRUE(saver) << "the reopened recording offers no save";
    KeepShot(reopened.ShootWhenStill(saver->box), "actions-reopened-save-pane.png");
    EXPECT_TRUE(reopened.Running());
}

} // namespace
