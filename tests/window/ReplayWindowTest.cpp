// Record and replay as a user meets them in the real program: File ▸ Record
// Script…, whose pane's Record starts the recording, records strokes, a
// change of colour and Edit ▸ Undo taking the second stroke back; chosen
// again it asks where to save the script, and File ▸ Load Script… plays the script into
// a new painting, which then shows the same picture.
#include "support/ScratchFolder.h"
#include "window/LayerStack.h"
#include "window/ReferencePicture.h"
#include "window/ShotKeeping.h"
#include "window/ToolPod.h"
#include "window/ScriptFiles.h"
#include "window/WindowDesktop.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>

namespace {

// File ▸ Record Script… and Load Script… among the items the keys reach;
// View ▸ Toggle Symmetry.
constexpr int kRecordScriptItem = 9, kLoadScriptItem = 10, kViewMenu = 5, kSymmetryItem = 2;
// Window ▸ Toggle Settings Panel and Toggle Layer Panel, three and two up
// from the menu's end; Tools ▸ Oil Brush.
constexpr int kWindowMenu = 3, kSettingsPanelUp = 3, kLayerPanelUp = 2, kToolsMenu = 4, kOilBrushItem = 0;
// The settings panel's first row, the oil brush's pressure slider, and the
// layer panel's top row, as their own window tests find them.
constexpr int kPanelTitle = 30, kSliderRowY = 44 + 11 + 13, kSliderLeft = 10 + 110, kSliderRight = 10 + 280 - 56 - 8;
constexpr int kTopRowX = 30, kTopRowY = 30 + 1 + 17;
// The colour picker's outer arc and main curve, as its own window test finds them.
constexpr int kArcAt = 253 - 162, kCurveAt = 253 - 141;
// Tools ▸ Edit Gradient…; Layer ▸ Filters, the last item, whose
// Blur… stands fourth from its end.
constexpr int kEditGradientItem = 7, kLayerMenu = 2, kBlurFromEnd = 4;
// The gradient editor's colour track, as its own window test finds it: its
// middle row, and where a place x (0..1) lies along it.
constexpr int kColourTrackY = 83;
constexpr int TrackX(double x) { return 20 + int(x * 320 + 0.5); }
// How far in from the canvas's edges the pods and the view's buttons reach.
constexpr int kPodsAside = 170;

void Stroke(const WindowSession& session, int dy)
{
    const ScreenBox canvas = session.Canvas();
    session.Drag(canvas.CentreX() - 150, canvas.CentreY() + dy - 20, canvas.CentreX() + 150, canvas.CentreY() + dy + 20);
    session.ParkPointer();
}

// File ▸ Record Script… and Record in its pane: the recording strip that
// then shows, once the painting's window has the keys again.
std::optional<WindowInfo> StartRecording(WindowSession& session)
{
    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(0, kRecordScriptItem);
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    if (!pane || !session.WaitForFocus(pane->id))
        return std::nullopt;
    known = session.Windows();
    session.Key("Return");
    if (!session.WaitForWindowGone(pane->id))
        return std::nullopt;
    const std::optional<WindowInfo> strip = session.WaitForNewSettledWindow(known);
    if (!strip || !session.WaitForFocus(session.Main().id))
        return std::nullopt;
    return strip;
}

// The part of the box above the recording strip (at the window's bottom),
// which the replay does not show.
ScreenBox AboveStrip(const ScreenBox& box, const WindowInfo& strip)
{
    const int bottom = std::min(box.y + box.height, strip.box.y);
    return {box.x, box.y, box.width, bottom - box.y};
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
    return ChooseScriptFile(session, known, script);
}

// File ▸ Load Script… in a new program; done tells, from the painting and
// the blank one before, when the replay has painted what it should. It may
// take as long as the recording did.
bool ReplaysInto(const std::string& script, const std::function<bool(const Screenshot&, const Screenshot&)>& done,
                 const char* shot, std::chrono::seconds within = std::chrono::seconds(180),
                 const std::function<void(WindowSession&)>& then = {})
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
    const bool same = player.WaitUntil([&] { return done(player.ShootWhenStill(player.Canvas()), blank); }, within);
    KeepShot(player.ShootWhenStill(player.Canvas()), shot);
    if (same && then)
        then(player);
    return same;
}

// The box of the picture's red and blue pixels in the area, those under the pane left out; empty for none.
ScreenBox PictureBox(const Screenshot& shot, const ScreenBox& area, const ScreenBox& pane = {})
{
    int left = area.x + area.width, top = area.y + area.height, right = -1, bottom = -1;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (!pane.Contains(x, y) && refpicture::IsPicture(shot.Pixel(x, y))) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

// File ▸ Export… of the painting as the named PNG in the home folder: the picture, empty when none was written.
Screenshot Exported(WindowSession& session, const std::string& name)
{
    Screenshot picture;
    if (session.ExportedSize(name))
        (void)picture.Load(session.HomeFolder() + "/" + name);
    return picture;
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

// Window ▸ Toggle … Panel: the panel it shows, or none. The panels are put
// away again through the window manager.
std::optional<WindowInfo> TogglePanel(WindowSession& session, int up)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.OpenMenu(kWindowMenu);
    session.MenuKey("Up", up);
    session.Key("Return");
    return session.WaitForNewSettledWindow(known);
}

bool ClosePanel(WindowSession& session, const WindowInfo& panel)
{
    session.CloseByWindowManager(panel.id);
    return session.WaitForWindowGone(panel.id);
}

// The pressure slider of the settings panel dragged past its right end.
bool FullPressure(WindowSession& session)
{
    const std::optional<WindowInfo> panel = TogglePanel(session, kSettingsPanelUp);
    if (!panel)
        return false;
    const Screenshot shown = session.ShootWhenStill(panel->box);
    const int y = panel->box.y + kPanelTitle + kSliderRowY;
    session.Press(panel->box.x + (kSliderLeft + kSliderRight) / 2, y);
    session.MoveTo(panel->box.x + kSliderRight - 10, y);
    session.MoveTo(panel->box.x + kSliderRight + 30, y);
    session.Release();
    return session.WaitUntil([&] { return !session.Shoot(panel->box).SamePixels(shown); }) &&
           ClosePanel(session, *panel);
}

// The top row of the layer panel renamed through the prompt its double click opens.
bool RenameTopLayer(WindowSession& session, const std::string& name)
{
    const std::optional<WindowInfo> panel = TogglePanel(session, kLayerPanelUp);
    if (!panel)
        return false;
    const std::vector<WindowInfo> known = session.Windows();
    session.DoubleClick(panel->box.x + kTopRowX, panel->box.y + kPanelTitle + kTopRowY);
    const std::optional<WindowInfo> prompt = session.WaitForNewSettledWindow(known);
    if (!prompt || !session.WaitForFocus(prompt->id))
        return false;
    session.Key("ctrl+a");
    session.Type(name);
    session.Key("Return");
    return session.WaitForWindowGone(prompt->id) && ClosePanel(session, *panel);
}

// A window that the action opens, once it stands still.
std::optional<WindowInfo> Opened(WindowSession& session, const std::function<void()>& action)
{
    const std::vector<WindowInfo> known = session.Windows();
    action();
    return session.WaitForNewSettledWindow(known);
}

// Layer ▸ Filters ▸ Blur… accepted at its radius: Return on the pane.
bool BlurActiveLayer(WindowSession& session)
{
    const std::optional<WindowInfo> pane = Opened(session, [&] {
        session.OpenMenu(kLayerMenu);
        session.MenuKey("Up");
        session.MenuKey("Right");
        // The screen rests between moves inside a submenu (GTK's focus tracking).
        session.ShootWhenStill(session.Shoot().Box());
        for (int i = 0; i < kBlurFromEnd; ++i) {
            session.MenuKey("Up");
            session.ShootWhenStill(session.Shoot().Box());
        }
        session.Key("Return");
    });
    if (!pane || !session.WaitForFocus(pane->id))
        return false;
    session.Key("Return");
    return session.WaitForWindowGone(pane->id);
}

// Tools ▸ Edit Gradient…: a colour point added at 0.3, and OK.
bool AddGradientPoint(WindowSession& session)
{
    const std::optional<WindowInfo> editor =
        Opened(session, [&] { session.ChooseMenuItem(kToolsMenu, kEditGradientItem); });
    if (!editor)
        return false;
    session.Click(editor->box.x + TrackX(0.3), editor->box.y + kColourTrackY);
    session.ParkPointer();
    if (!session.WaitForFocus(editor->id))
        return false;
    session.Key("Return");
    return session.WaitForWindowGone(editor->id);
}

// The guide buttons under the bar at the canvas's top left: the second of
// three drags a guide across, as the drawing aids' window test finds it.
constexpr int kGuideButtonX = 10 + 46, kGuideButtonY = 52 + 15;
// Away from a selection's edges, where its outline moves.
constexpr int kOutlineBand = 6;

bool IsGuideBlue(uint32_t pixel)
{
    return int(pixel & 0xFF) - int((pixel >> 16) & 0xFF) > 60;
}

// The same picture on a grid of points of the box, the band round the
// selection's edges left out.
bool SameAwayFromOutline(const Screenshot& shot, const Screenshot& recorded, const ScreenBox& box, const ScreenBox& sel)
{
    const auto nearEdge = [&](int x, int y) {
        const bool inX = x > sel.x - kOutlineBand && x < sel.x + sel.width + kOutlineBand;
        const bool inY = y > sel.y - kOutlineBand && y < sel.y + sel.height + kOutlineBand;
        return (inX && (std::abs(y - sel.y) < kOutlineBand || std::abs(y - sel.y - sel.height) < kOutlineBand)) ||
               (inY && (std::abs(x - sel.x) < kOutlineBand || std::abs(x - sel.x - sel.width) < kOutlineBand));
    };
    for (int y = box.y; y < box.y + box.height; y += 3)
        for (int x = box.x; x < box.x + box.width; x += 3)
            if (!nearEdge(x, y) && ColourDistance(shot.Pixel(x, y), recorded.Pixel(x, y)) > 8)
                return false;
    return true;
}


} // namespace

TEST(ReplayWindow, ARecordedSessionReplaysIntoTheSamePicture)
{
    ScratchFolder files;
    const std::string script = files / "session.pvscript";
    Screenshot recorded;
    ScreenBox kept;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> strip = StartRecording(session);
        ASSERT_TRUE(strip) << "File ▸ Record Script… started no recording";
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
        kept = AboveStrip(recorded.Box(), *strip);
        KeepShot(recorded, "replay-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "stopping the recording did not save it";
    }
    const auto same = [&](const Screenshot& shot, const Screenshot& blank) {
        EXPECT_FALSE(blank == recorded) << "the recorded strokes left no paint";
        return shot.Crop(kept).SamePixels(recorded.Crop(kept));
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-replayed.png")) << "the replayed painting differs from the recorded one";
}

// The airbrush and the gloop pen, chosen in the tool pod's picker, let the
// clock decide where the pen rests long enough for a dot and where a render
// loop gives the program its time back; the replay follows what the
// recording decided and shows the same picture.
TEST(ReplayWindow, AirbrushAndGloopPenStrokesReplayIntoTheSamePicture)
{
    ScratchFolder files;
    const std::string script = files / "airbrush.pvscript";
    Screenshot recorded;
    ScreenBox kept;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> strip = StartRecording(session);
        ASSERT_TRUE(strip) << "File ▸ Record Script… started no recording";
        const std::optional<toolpod::SToolPod> pod = toolpod::FindToolPod(session);
        ASSERT_TRUE(pod) << "no tool pod in the bottom-left corner";
        ASSERT_TRUE(toolpod::PickTool(session, *pod, toolpod::kAirbrushX, toolpod::kAirbrushY));
        Stroke(session, -60);
        ASSERT_TRUE(toolpod::PickTool(session, *pod, toolpod::kGloopX, toolpod::kGloopY));
        Stroke(session, 40);
        recorded = session.ShootWhenStill(session.Canvas());
        kept = AboveStrip(recorded.Box(), *strip);
        KeepShot(recorded, "replay-airbrush-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "stopping the recording did not save it";
    }
    const auto same = [&](const Screenshot& shot, const Screenshot& blank) {
        EXPECT_FALSE(blank.Crop(kept).SamePixels(recorded.Crop(kept))) << "the recorded strokes left no paint";
        return shot.Crop(kept).SamePixels(recorded.Crop(kept));
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-airbrush-replayed.png"))
        << "the replayed airbrush or gloop stroke differs from the recorded one";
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
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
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

// A tool setting changed in the settings panel and the layer renamed in the
// layer panel while recording: the replay paints the same wider stroke into
// a new painting, and its layer, saved, carries the same name.
TEST(ReplayWindow, ToolSettingsAndALayerNameReplay)
{
    ScratchFolder files;
    const std::string script = files / "settings.pvscript";
    const std::string saved = files / "replayed.ptg";
    const std::string name = "Sky \"blue\" \\ 50%";
    Screenshot recorded;
    ScreenBox kept;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> strip = StartRecording(session);
        ASSERT_TRUE(strip) << "File ▸ Record Script… started no recording";
        session.ChooseMenuItem(kToolsMenu, kOilBrushItem);
        ASSERT_TRUE(FullPressure(session)) << "the settings panel's pressure slider did not move";
        ASSERT_TRUE(RenameTopLayer(session, name)) << "the layer panel's name prompt did not show";
        ASSERT_TRUE(session.WaitForFocus(session.Main().id));
        Stroke(session, 0);
        recorded = session.ShootWhenStill(session.Canvas());
        kept = AboveStrip(recorded.Box(), *strip);
        KeepShot(recorded, "replay-settings-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }

    WindowSession player;
    ASSERT_TRUE(player.Start({}, "Untitled"));
    player.ChooseMenuItem(0, kLoadScriptItem);
    const std::optional<WindowInfo> chooser = player.WaitForWindow("Open");
    ASSERT_TRUE(chooser && player.WaitForFocus(chooser->id) && player.ChooseInFileChooser(*chooser, script));
    player.ParkPointer();
    const bool same = player.WaitUntil([&] { return player.ShootWhenStill(player.Canvas()).Crop(kept).SamePixels(recorded.Crop(kept)); },
                                       std::chrono::seconds(180));
    KeepShot(player.ShootWhenStill(player.Canvas()), "replay-settings-replayed.png");
    EXPECT_TRUE(same) << "the replayed stroke differs from the recorded one";
    ASSERT_TRUE(player.WaitForFocus(player.Main().id));
    player.Shortcut("ctrl+shift+s");
    ASSERT_TRUE(player.SaveInChooser(saved)) << "Save As showed no chooser";
    ASSERT_TRUE(player.WaitForWindow("replayed")) << "the window is not titled after the saved file";
    const std::vector<SLayerLine> stack = LayerStackOf(saved);
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.front().name, name) << "the replayed layer did not take the recorded name";
}

// A stroke blurred with Layer ▸ Filters ▸ Blur… and a gradient edited with
// Tools ▸ Edit Gradient… while recording: the script holds the adjustment
// and the gradient with its new point, and its replay shows the same picture.
TEST(ReplayWindow, GradientAndAdjustmentReplay)
{
    ScratchFolder files;
    const std::string script = files / "adjusted.pvscript";
    Screenshot recorded;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
        Stroke(session, 40);
        const Screenshot sharp = session.ShootWhenStill(session.Canvas());
        ASSERT_TRUE(BlurActiveLayer(session)) << "Layer ▸ Filters ▸ Blur… showed no pane";
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return !session.ShootWhenStill(session.Canvas()).SamePixels(sharp); }))
            << "the blur left the stroke as it was";
        ASSERT_TRUE(AddGradientPoint(session)) << "Tools ▸ Edit Gradient… showed no editor";
        ASSERT_TRUE(session.WaitForFocus(session.Main().id));
        recorded = session.ShootWhenStill(session.Canvas());
        KeepShot(recorded, "replay-adjusted-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    const std::string text = ScriptText(script);
    for (const char* event : {"CommandID: LayerAdjustment", "CommandID: CurrentGradient", "ColourPointCount: 3"})
        EXPECT_NE(text.find(event), std::string::npos) << event << " is not in the script";
    // The painting away from the pods, which show the tool that is current.
    const ScreenBox box = recorded.Box();
    const ScreenBox painting{box.x + kPodsAside, box.y + kPodsAside, box.width - 2 * kPodsAside,
                             box.height - 2 * kPodsAside};
    const auto same = [&](const Screenshot& shot, const Screenshot&) {
        return shot.Crop(painting).SamePixels(recorded.Crop(painting));
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-adjusted-replayed.png"))
        << "the replayed painting differs from the recorded one";
}

// Tools ▸ Text, a click at the place, the word typed a key at a time and
// Ctrl+Return, which ends the editing: the words on the canvas, or none.
constexpr int kTextToolItem = 2;

bool TypeTextLayer(WindowSession& session, int x, int y, const std::string& word)
{
    const ScreenBox canvas = session.Canvas();
    session.ChooseMenuItem(kToolsMenu, kTextToolItem);
    const Screenshot before = session.ShootWhenStill(canvas);
    session.Click(x, y);
    session.ParkPointer();
    if (!session.WaitUntil([&] { return session.Shoot(canvas) != before; }))
        return false;
    session.TypeSteadily(word);
    session.Key("ctrl+Return");
    return session.WaitUntil([&] { return !session.ShootWhenStill(canvas).Difference(before).Empty(); });
}

// A word typed with the text tool while recording: the saved script holds
// the text layer with the word, and its replay into a new painting shows
// the same word in the same place.
TEST(ReplayWindow, TextTypedWhileRecordingReplays)
{
    ScratchFolder files;
    const std::string script = files / "text.pvscript";
    Screenshot recorded;
    ScreenBox painting;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> strip = StartRecording(session);
        ASSERT_TRUE(strip) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        painting = AboveStrip({canvas.x + kPodsAside, canvas.y + kPodsAside, canvas.width - 2 * kPodsAside,
                               canvas.height - 2 * kPodsAside},
                              *strip);
        ASSERT_GT(painting.height, 120) << "the window is too small for the test";
        ASSERT_TRUE(TypeTextLayer(session, painting.x + 40, painting.CentreY(), "Wet ink"))
            << "the text tool showed no words";
        recorded = session.ShootWhenStill(canvas);
        KeepShot(recorded, "replay-text-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    const std::string text = ScriptText(script);
    for (const char* event : {"CommandID: TextLayerAutoAdded", "CommandID: TextLayer\t", "Wet ink"})
        EXPECT_NE(text.find(event), std::string::npos) << event << " is not in the script";
    const auto same = [&](const Screenshot& shot, const Screenshot&) {
        return shot.Crop(painting).SamePixels(recorded.Crop(painting));
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-text-replayed.png"))
        << "the replayed words differ from the recorded ones";
}

// File ▸ Import Image to Layer…, after New…, Open… and Open Recent.
constexpr int kImportToLayerItem = 3;
// The Transform pane's Done button, from the pane's bottom-right corner.
constexpr int kDoneFromRight = 58, kDoneFromBottom = 22;

// An image file imported with File ▸ Import Image to Layer… and placed where
// it lands (Done in the Transform pane) while recording: the script
// carries the file, and its replay into a new painting shows the same
// picture.
TEST(ReplayWindow, AnImportedLayerReplays)
{
    ScratchFolder files;
    const std::string script = files / "import.pvscript";
    Screenshot recorded;
    ScreenBox painting;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/halves.png", 160, 90));
        const std::optional<WindowInfo> strip = StartRecording(session);
        ASSERT_TRUE(strip) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        painting = AboveStrip({canvas.x + kPodsAside, canvas.y + kPodsAside, canvas.width - 2 * kPodsAside,
                               canvas.height - 2 * kPodsAside},
                              *strip);
        const Screenshot blank = session.ShootWhenStill(canvas);
        session.ChooseMenuItem(0, kImportToLayerItem);
        const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
        ASSERT_TRUE(chooser && session.WaitForFocus(chooser->id)) << "File ▸ Import Image to Layer… showed no chooser";
        const std::vector<WindowInfo> known = session.Windows();
        ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/halves.png"));
        // The Transform pane places the new layer; Done keeps it where it landed.
        const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
        ASSERT_TRUE(pane) << "the imported layer showed no Transform pane";
        session.Click(pane->box.x + pane->box.width - kDoneFromRight, pane->box.y + pane->box.height - kDoneFromBottom);
        ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Done did not end the placing";
        ASSERT_TRUE(session.WaitForFocus(session.Main().id));
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != blank; })) << "no imported image showed";
        recorded = session.ShootWhenStill(canvas);
        KeepShot(recorded, "replay-import-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    const std::string text = ScriptText(script);
    for (const char* event : {"CommandID: ImportLayer\tIdx: 0\tName: \"halves\"\tImage: {"})
        EXPECT_NE(text.find(event), std::string::npos) << event << " is not in the script";
    const auto same = [&](const Screenshot& shot, const Screenshot&) {
        return shot.Crop(painting).SamePixels(recorded.Crop(painting));
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-import-replayed.png"))
        << "the replayed imported layer differs from the recorded one";
}

// An imported picture placed in the Transform pane while recording: dragged
// to a new place, grown by its corner handle and applied with Return. The
// replay into a new painting puts the layer where the user left it, not
// where it landed: both paintings export the same picture.
TEST(ReplayWindow, AnImportedLayerReplaysWhereTheTransformPanePutIt)
{
    constexpr int kRight = 70, kDown = 40, kGrowBy = 30;
    ScratchFolder files;
    const std::string script = files / "placed.pvscript";
    Screenshot recorded, exported;
    ScreenBox painting;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/halves.png", 120, 60));
        const std::optional<WindowInfo> strip = StartRecording(session);
        ASSERT_TRUE(strip) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        painting = AboveStrip(canvas.Inset(kPodsAside, kPodsAside, kPodsAside, kPodsAside), *strip);
        session.ChooseMenuItem(0, kImportToLayerItem);
        const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
        ASSERT_TRUE(chooser && session.WaitForFocus(chooser->id)) << "File ▸ Import Image to Layer… showed no chooser";
        const std::vector<WindowInfo> known = session.Windows();
        ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/halves.png"));
        std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
        ASSERT_TRUE(pane) << "the imported layer showed no Transform pane";
        // The pane opens over the painting's middle: at the screen's left
        // edge it leaves the picture and its handles free to grab.
        WindowDesktop::Shared()->Tool(
            {"xdotool", "windowmove", "--sync", std::to_string(pane->id), "0", std::to_string(pane->box.y)});
        pane = session.WaitForWindowSettled(pane->id);
        ASSERT_TRUE(pane);
        session.ParkPointer();
        const ScreenBox landed = PictureBox(session.ShootWhenStill(painting), painting, pane->box);
        ASSERT_GT(landed.width, 40) << "the imported picture is not on the screen";
        session.Drag(landed.CentreX(), landed.CentreY(), landed.CentreX() + kRight, landed.CentreY() + kDown);
        ScreenBox moved = landed;
        moved.x += kRight;
        moved.y += kDown;
        const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
        ASSERT_TRUE(session.WaitUntil([&] {
            session.ParkPointer();
            const ScreenBox now = PictureBox(session.ShootWhenStill(painting), painting, pane->box);
            return near(now.x, moved.x) && near(now.y, moved.y);
        })) << "the drag did not move the imported picture";
        const int cornerX = moved.x + moved.width, cornerY = moved.y + moved.height;
        session.Drag(cornerX, cornerY, cornerX + kGrowBy, cornerY + kGrowBy * moved.height / moved.width);
        KeepShot(session.ShootWhenStill(canvas), "replay-placing.png");
        session.Key("Return");
        ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not end the placing";
        // The window manager may hand the keys to the recording strip.
        ASSERT_TRUE(session.Activate());
        session.ParkPointer();
        recorded = session.ShootWhenStill(canvas);
        KeepShot(recorded, "replay-placed-recorded.png");
        const ScreenBox placed = PictureBox(recorded, painting);
        EXPECT_GT(placed.width, moved.width + kGrowBy / 2) << "the corner drag did not grow the picture";
        exported = Exported(session, "recorded.png");
        ASSERT_FALSE(exported.Empty()) << "File ▸ Export… wrote no picture";
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    const std::string text = ScriptText(script);
    const size_t import = text.find("CommandID: ImportLayer");
    ASSERT_NE(import, std::string::npos) << "no import in the script";
    EXPECT_NE(text.find("CommandID: LayerXForm\tMode: 0 (Normal)\tIdx: 1\tScale: (", import), std::string::npos)
        << "the placing is not in the script after the import";
    Screenshot replayed;
    const auto same = [&](const Screenshot& shot, const Screenshot&) {
        return shot.Crop(painting).SamePixels(recorded.Crop(painting));
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-placed-replayed.png", std::chrono::seconds(180),
                            [&](WindowSession& player) { replayed = Exported(player, "replayed.png"); }))
        << "the replayed layer does not stand where the user put it";
    EXPECT_TRUE(!replayed.Empty() && replayed.SamePixels(exported)) << "the replayed painting exports another picture";
}

// A guide dragged out of its button, a rectangle selected with the selection
// tool and filled with the fill tool, both picked from the tool pod, while
// recording: the script holds the guide and the selection, and its replay
// into a new painting shows the guide and the same filled rectangle.
TEST(ReplayWindow, AGuideAndAFilledSelectionReplay)
{
    ScratchFolder files;
    const std::string script = files / "aids.pvscript";
    Screenshot recorded;
    ScreenBox centre, sel;
    int row = 0;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        centre = {canvas.x + kPodsAside, canvas.y + kPodsAside, canvas.width - 2 * kPodsAside,
                  canvas.height - 2 * kPodsAside};
        ASSERT_GT(centre.height, 200) << "the window is too small for the test";
        row = centre.y + 30;
        session.Drag(canvas.x + kGuideButtonX, canvas.y + kGuideButtonY, centre.CentreX(), row, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return IsGuideBlue(session.Shoot(canvas).Pixel(centre.CentreX() + 40, row)); }))
            << "no guide where it was let go";
        // The pod is found once: while a selection shows, its outline moves.
        const std::optional<toolpod::SToolPod> pod = toolpod::FindToolPod(session);
        ASSERT_TRUE(pod) << "no tool pod in the bottom-left corner";
        ASSERT_TRUE(toolpod::PickTool(session, *pod, toolpod::kSelectionX, toolpod::kSelectionY));
        sel = {centre.CentreX() - 80, row + 40, 160, 100};
        const uint32_t paper = session.Shoot(canvas).Pixel(sel.CentreX(), sel.CentreY());
        session.Drag(sel.x, sel.y, sel.x + sel.width, sel.y + sel.height, 24);
        session.ParkPointer();
        ASSERT_TRUE(toolpod::PickTool(session, *pod, toolpod::kFillX, toolpod::kFillY));
        session.Click(sel.CentreX(), sel.CentreY());
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] {
            return ColourDistance(session.Shoot(canvas).Pixel(sel.CentreX(), sel.CentreY()), paper) > 60;
        })) << "the fill left the selection as it was";
        // A click of the selection tool takes the selection away again.
        ASSERT_TRUE(toolpod::PickTool(session, *pod, toolpod::kSelectionX, toolpod::kSelectionY));
        session.Click(centre.x + 20, centre.y + centre.height - 20);
        session.ParkPointer();
        recorded = session.ShootWhenStill(canvas);
        ASSERT_FALSE(recorded.Empty()) << "the selection's outline did not go";
        KeepShot(recorded, "replay-aids-recorded.png");
        EXPECT_LT(ColourDistance(recorded.Pixel(sel.x - 20, sel.CentreY()), paper), 8) << "the fill went past the selection";
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    const std::string text = ScriptText(script);
    for (const char* event : {"CommandID: CustomGuideAdd", "CommandID: SelectionQuad", "CommandID: Deselect All"})
        EXPECT_NE(text.find(event), std::string::npos) << event << " is not in the script";
    const auto same = [&](const Screenshot& shot, const Screenshot&) {
        return SameAwayFromOutline(shot, recorded, centre, sel);
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-aids-replayed.png"))
        << "the replayed guide or filled selection differs from the recorded one";
}

// View ▸ Load Tracing Image, and View ▸ Create Ruler (the keys pass over the
// menu's separators), as their own window tests choose them.
constexpr int kLoadTracingItem = 20, kCreateRulerItem = 16;

// A tracing image loaded with View ▸ Load Tracing Image and a ruler made
// with View ▸ Create Ruler, then dragged to the middle with the space bar
// held, while recording: the script carries the tracing image's file, the
// ruler and its new place, and its replay into a new painting shows the
// same veiled picture with the ruler where it was left.
TEST(ReplayWindow, ATracingImageAndAMovedRulerReplay)
{
    ScratchFolder files;
    const std::string script = files / "stencil.pvscript";
    Screenshot recorded;
    ScreenBox centre;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/trace.png", 200, 100));
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        centre = {canvas.x + kPodsAside, canvas.y + kPodsAside, canvas.width - 2 * kPodsAside,
                  canvas.height - 2 * kPodsAside};
        ASSERT_GT(centre.height, 200) << "the window is too small for the test";
        const Screenshot blank = session.ShootWhenStill(canvas);
        session.ChooseMenuItem(kViewMenu, kLoadTracingItem);
        const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
        ASSERT_TRUE(chooser && session.WaitForFocus(chooser->id) && session.ChooseInFileChooser(*chooser, "~/trace.png"))
            << "View ▸ Load Tracing Image showed no chooser";
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != blank; })) << "no tracing image showed";
        const Screenshot traced = session.ShootWhenStill(canvas);
        session.ChooseMenuItem(kViewMenu, kCreateRulerItem);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != traced; })) << "no ruler showed";
        const Screenshot ruled = session.ShootWhenStill(canvas);
        const ScreenBox ruler = traced.Difference(ruled);
        ASSERT_GT(ruler.width, 100) << "no ruler across the view";
        session.Hold("space", true);
        session.Drag(ruler.CentreX(), ruler.CentreY(), centre.CentreX(), centre.CentreY(), 20);
        session.Hold("space", false);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != ruled; })) << "the ruler did not move";
        recorded = session.ShootWhenStill(canvas);
        KeepShot(recorded, "replay-stencil-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    const std::string text = ScriptText(script);
    for (const char* event : {"CommandID: LoadTraceImage", "CommandID: FrisketLoaded", "CommandID: FrisketXForm"})
        EXPECT_NE(text.find(event), std::string::npos) << event << " is not in the script";
    const auto same = [&](const Screenshot& shot, const Screenshot&) {
        return shot.Crop(centre).SamePixels(recorded.Crop(centre));
    };
    // The replay keeps the recording's pace, which a busy machine slows down.
    EXPECT_TRUE(ReplaysInto(script, same, "replay-stencil-replayed.png", std::chrono::seconds(600)))
        << "the replayed tracing image or ruler differs from the recorded one";
}

// Layer ▸ Layer Effects…, counted up from the menu's end; in its dialog
// (title bar 30) the drop shadow's On switch, as its own window test finds it.
constexpr int kEffectsFromEnd = 4, kEffectsTitle = 30, kShadowOnX = 174 + 10, kShadowOnY = 12 + 13;

// A stroke given a drop shadow in the Layer Effects dialog while recording:
// the script holds the effect list, and its replay into a new painting
// shows the same shadowed stroke.
TEST(ReplayWindow, ALayerEffectReplays)
{
    ScratchFolder files;
    const std::string script = files / "effects.pvscript";
    Screenshot recorded;
    ScreenBox painting;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> strip = StartRecording(session);
        ASSERT_TRUE(strip) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        painting = AboveStrip({canvas.x + kPodsAside, canvas.y + kPodsAside, canvas.width - 2 * kPodsAside,
                               canvas.height - 2 * kPodsAside},
                              *strip);
        Stroke(session, 0);
        const Screenshot plain = session.ShootWhenStill(canvas);
        const std::optional<WindowInfo> pane = Opened(session, [&] {
            session.OpenMenu(kLayerMenu);
            session.MenuKey("Up", kEffectsFromEnd);
            session.Key("Return");
        });
        ASSERT_TRUE(pane && session.WaitForFocus(pane->id)) << "Layer ▸ Layer Effects… showed no dialog";
        session.Click(pane->box.x + kShadowOnX, pane->box.y + kEffectsTitle + kShadowOnY);
        session.Key("Return");
        ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not close the dialog";
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return !session.ShootWhenStill(canvas).SamePixels(plain); }))
            << "the drop shadow did not show";
        recorded = session.ShootWhenStill(canvas);
        KeepShot(recorded, "replay-effects-recorded.png");
        ASSERT_TRUE(session.WaitForFocus(session.Main().id));
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    const std::string text = ScriptText(script);
    for (const char* event : {"CommandID: LayerEffect", "Type: 0 (", "Visible: YES"})
        EXPECT_NE(text.find(event), std::string::npos) << event << " is not in the script";
    const auto same = [&](const Screenshot& shot, const Screenshot&) {
        return shot.Crop(painting).SamePixels(recorded.Crop(painting));
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-effects-replayed.png"))
        << "the replayed shadowed stroke differs from the recorded one";
}

// Tools ▸ Move, as the sticker window tests choose it.
constexpr int kMoveItem = 3;

// The canvas away from the pods and the view's buttons.
ScreenBox AwayFromPods(const ScreenBox& canvas)
{
    return {canvas.x + kPodsAside, canvas.y + kPodsAside, canvas.width - 2 * kPodsAside, canvas.height - 2 * kPodsAside};
}

// Each event is in the saved script.
void ExpectEvents(const std::string& script, std::initializer_list<const char*> events)
{
    const std::string text = ScriptText(script);
    for (const char* event : events)
        EXPECT_NE(text.find(event), std::string::npos) << event << " is not in the script";
}

// The replay into a new painting shows the box as recorded.
bool ReplaysTheBox(const std::string& script, const Screenshot& recorded, const ScreenBox& box, const char* shot,
                   std::chrono::seconds within = std::chrono::seconds(180))
{
    const auto same = [&](const Screenshot& replayed, const Screenshot&) {
        return replayed.Crop(box).SamePixels(recorded.Crop(box));
    };
    return ReplaysInto(script, same, shot, within);
}

// A guide dragged out of its button and then taken up with the move tool
// and moved further down while recording: the script holds the move, and
// the replay into a new painting shows the guide only where it was left.
TEST(ReplayWindow, AGuideMovedWithTheMoveToolReplaysWhereItWasLeft)
{
    ScratchFolder files;
    const std::string script = files / "guide.pvscript";
    Screenshot recorded;
    ScreenBox centre;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        centre = AwayFromPods(canvas);
        ASSERT_GT(centre.height, 200) << "the window is too small for the test";
        const int row = centre.y + 30, moved = row + 90, x = centre.CentreX() + 40;
        session.Drag(canvas.x + kGuideButtonX, canvas.y + kGuideButtonY, centre.CentreX(), row, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return IsGuideBlue(session.Shoot(canvas).Pixel(x, row)); }))
            << "no guide where it was let go";
        session.ChooseMenuItem(kToolsMenu, kMoveItem);
        session.Drag(centre.CentreX() - 60, row, centre.CentreX() - 60, moved, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] {
            const Screenshot shot = session.Shoot(canvas);
            return IsGuideBlue(shot.Pixel(x, moved)) && !IsGuideBlue(shot.Pixel(x, row));
        })) << "the move tool did not take the guide along";
        recorded = session.ShootWhenStill(canvas);
        KeepShot(recorded, "replay-guide-moved-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    ExpectEvents(script, {"CommandID: CustomGuideAdd", "CommandID: CustomGuideMove\tIdx: 0\tHoriz: YES"});
    EXPECT_TRUE(ReplaysTheBox(script, recorded, centre, "replay-guide-moved-replayed.png"))
        << "the replayed guide is not where the recording left it";
}

// View ▸ Make Stencil From Layer, as the stencil window tests choose it.
constexpr int kStencilFromLayerItem = 17;

// A stroke made into a stencil with View ▸ Make Stencil From Layer, and the
// stencil then dragged down with the space bar held, while recording: the
// script carries the stencil with its mask and the move of that stencil,
// and its replay into a new painting shows the stencil where it was left.
TEST(ReplayWindow, AStencilFromALayerAndItsMoveReplay)
{
    ScratchFolder files;
    const std::string script = files / "layer-stencil.pvscript";
    Screenshot recorded;
    ScreenBox centre;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        centre = AwayFromPods(canvas);
        ASSERT_GT(centre.height, 200) << "the window is too small for the test";
        const int cx = centre.CentreX(), cy = centre.y + 50;
        const Screenshot blank = session.ShootWhenStill(canvas);
        session.Drag(cx - 60, cy, cx + 60, cy, 16);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != blank; })) << "the stroke painted nothing";
        const Screenshot painted = session.ShootWhenStill(canvas);
        session.ChooseMenuItem(kViewMenu, kStencilFromLayerItem);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != painted; })) << "no stencil showed";
        const Screenshot stencilled = session.ShootWhenStill(canvas);
        const ScreenBox stencil = painted.Difference(stencilled);
        ASSERT_GT(stencil.width, 120) << "no stencil round the stroke";
        // Taken by its margin, which the stencil covers.
        const int grip = stencil.x + 6;
        session.Hold("space", true);
        session.Drag(grip, stencil.CentreY(), grip, stencil.CentreY() + 100, 20);
        session.Hold("space", false);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != stencilled; })) << "the stencil did not move";
        recorded = session.ShootWhenStill(canvas);
        KeepShot(recorded, "replay-layer-stencil-recorded.png");
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    EXPECT_EQ(ScriptText(script).find("StencilFromSpecificLayer"), std::string::npos) << "the layer command was recorded";
    ExpectEvents(script, {"CommandID: FrisketLoaded", "Frisket Image: {", "CommandID: FrisketXForm"});
    EXPECT_TRUE(ReplaysTheBox(script, recorded, centre, "replay-layer-stencil-replayed.png", std::chrono::seconds(600)))
        << "the replayed stencil is not where the recording left it";
}

// A picture loaded from Window ▸ References and panned in its window with
// Shift held while recording: the script carries the picture and the
// window's place, and its replay opens a window that shows the picture
// panned the same way.
TEST(ReplayWindow, AReferenceImageAndItsPanReplay)
{
    using namespace refpicture;
    ScratchFolder files;
    const std::string script = files / "reference.pvscript";
    int red = 0, blue = 0;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/halves.png", kWidth, kHeight));
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
        const std::optional<WindowInfo> pane = OpenReferencesPane(session);
        ASSERT_TRUE(pane) << "Window ▸ References showed no pane";
        ASSERT_TRUE(LoadFromPane(session, *pane, "~/halves.png")) << "the picture came up in no window";
        std::optional<WindowInfo> reference;
        ASSERT_TRUE(session.WaitUntil([&] { return (reference = ReferenceWindow(session)).has_value(); }))
            << "no window shows the picture";
        const Screenshot first = session.ShootWhenStill(reference->box);
        const int cy = reference->box.CentreY(), cx = reference->box.CentreX();
        session.Hold("shift", true);
        session.Drag(cx + 40, cy, cx - 20, cy, 12);
        session.Hold("shift", false);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(reference->box).SamePixels(first); }))
            << "Shift-dragging did not pan the picture";
        const Screenshot panned = session.ShootWhenStill(reference->box);
        KeepShot(panned, "replay-reference-recorded.png");
        red = Count(panned, &IsRed), blue = Count(panned, &IsBlue);
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    ExpectEvents(script, {"CommandID: LoadReferenceImage", "Reference Image: {", "CommandID: ReferenceImageXForm"});

    WindowSession player;
    ASSERT_TRUE(player.Start({}, "Untitled"));
    player.ChooseMenuItem(0, kLoadScriptItem);
    const std::optional<WindowInfo> chooser = player.WaitForWindow("Open");
    ASSERT_TRUE(chooser && player.WaitForFocus(chooser->id) && player.ChooseInFileChooser(*chooser, script));
    player.ParkPointer();
    // The same share of each half, give or take the window's edges.
    const auto near = [](int a, int b) { return std::abs(a - b) <= std::max(a, b) / 20 + 50; };
    std::optional<WindowInfo> replayed;
    const bool same = player.WaitUntil(
        [&] {
            if (!(replayed = ReferenceWindow(player)))
                return false;
            const Screenshot shot = player.ShootWhenStill(replayed->box);
            return near(Count(shot, &IsRed), red) && near(Count(shot, &IsBlue), blue);
        },
        std::chrono::seconds(180));
    if (replayed)
        KeepShot(player.ShootWhenStill(replayed->box), "replay-reference-replayed.png");
    EXPECT_TRUE(same) << "the replay shows the picture in no window, or not panned as recorded";
}

// Window ▸ Canvas Settings, four up from the menu's end; on its panel the
// grain scale slider's row and its track's ends, as its own window test
// finds them.
constexpr int kCanvasSettingsUp = 4, kGrainScaleRowY = 30 + 352 + 13, kGrainTrackLeft = 12 + 110,
              kGrainTrackRight = 12 + 376 - 56 - 4;
// The painting is painted again with the new paper, which takes long under
// the sanitizers on a busy machine.
constexpr std::chrono::seconds kRepaintLimit{180};

// The canvas settings panel's grain scale slider dragged to its right end
// and let go: the painting's paper changes; the panel is put away again.
bool WidenTheGrain(WindowSession& session)
{
    const std::optional<WindowInfo> panel = TogglePanel(session, kCanvasSettingsUp);
    if (!panel)
        return false;
    const ScreenBox canvas = session.Canvas();
    const ScreenBox left{canvas.x, canvas.y, std::max(panel->box.x - canvas.x - 8, 40), canvas.height};
    const Screenshot before = session.ShootWhenStill(left);
    const int y = panel->box.y + kGrainScaleRowY, x0 = panel->box.x + kGrainTrackLeft,
              x1 = panel->box.x + kGrainTrackRight;
    session.Press(x0 + 2, y);
    session.MoveTo((x0 + x1) / 2, y);
    session.MoveTo(x1 - 2, y);
    session.Release();
    return session.WaitUntil([&] { return !session.Shoot(left).SamePixels(before); }, kRepaintLimit) &&
           ClosePanel(session, *panel);
}

// The paper's grain widened in the canvas settings panel after a stroke,
// while recording: the script holds the paper change, and its replay into
// a new painting shows the same stroke on the same paper.
TEST(ReplayWindow, APaperChangeReplays)
{
    ScratchFolder files;
    const std::string script = files / "paper.pvscript";
    Screenshot recorded;
    ScreenBox centre;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> strip = StartRecording(session);
        ASSERT_TRUE(strip) << "File ▸ Record Script… started no recording";
        const ScreenBox canvas = session.Canvas();
        centre = AboveStrip(AwayFromPods(canvas), *strip);
        Stroke(session, 0);
        ASSERT_TRUE(WidenTheGrain(session)) << "the grain scale slider left the paper as it was";
        session.ParkPointer();
        recorded = session.ShootWhenStill(canvas);
        KeepShot(recorded, "replay-paper-recorded.png");
        ASSERT_TRUE(session.WaitForFocus(session.Main().id));
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    ExpectEvents(script, {"CommandID: PaperChange"});
    EXPECT_TRUE(ReplaysTheBox(script, recorded, centre, "replay-paper-replayed.png"))
        << "the replayed stroke or paper differs from the recorded one";
}

namespace {

// The settings panel's first row for the fill tool: its three mode tabs,
// moved up 10, the Gradient tab in the middle, as the panel's own window
// test finds them.
constexpr int kFillModeTabsY = kSliderRowY - 10, kGradientTabX = 10 + 280 / 2;

// The fill tool picked from the tool pod and put in its gradient mode with
// the Gradient tab of the settings panel, which is put away again.
bool PickGradientFill(WindowSession& session)
{
    const std::optional<toolpod::SToolPod> pod = toolpod::FindToolPod(session);
    if (!pod || !toolpod::PickTool(session, *pod, toolpod::kFillX, toolpod::kFillY))
        return false;
    const std::optional<WindowInfo> panel = TogglePanel(session, kSettingsPanelUp);
    if (!panel)
        return false;
    const Screenshot flood = session.ShootWhenStill(panel->box);
    session.Click(panel->box.x + kGradientTabX, panel->box.y + kPanelTitle + kFillModeTabsY);
    if (!session.WaitUntil([&] { return !session.Shoot(panel->box).SamePixels(flood); }))
        return false;
    const std::optional<WindowInfo> shown = session.WaitForWindowSettled(panel->id);
    if (!shown)
        return false;
    KeepShot(session.ShootWhenStill(shown->box), "replay-gradient-fill-panel.png");
    return ClosePanel(session, *shown);
}

} // namespace

// The fill tool in its gradient mode, reached from the tool pod and the
// settings panel, and a gradient given a third colour point in the gradient
// editor, then a fill dragged across the painting while recording: the
// script holds the gradient and the fill's stroke, and the replay into a
// new painting lays the same gradient.
TEST(ReplayWindow, AGradientFillDraggedAcrossThePaintingReplays)
{
    ScratchFolder files;
    const std::string script = files / "gradient-fill.pvscript";
    Screenshot recorded;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
        ASSERT_TRUE(PickGradientFill(session)) << "the settings panel's Gradient tab did not take";
        ASSERT_TRUE(AddGradientPoint(session)) << "Tools ▸ Edit Gradient… showed no editor";
        ASSERT_TRUE(session.WaitForFocus(session.Main().id));
        const Screenshot blank = session.ShootWhenStill(session.Canvas());
        Stroke(session, 0);
        const ScreenBox painting = AwayFromPods(session.Canvas());
        ASSERT_TRUE(session.WaitUntil([&] {
            const Screenshot shot = session.ShootWhenStill(session.Canvas());
            return !shot.Crop(painting).SamePixels(blank.Crop(painting));
        })) << "the gradient fill left the painting as it was";
        recorded = session.ShootWhenStill(session.Canvas());
        KeepShot(recorded, "replay-gradient-fill-recorded.png");
        // A gradient, not one colour: its two ends along the drag differ.
        const int y = painting.CentreY();
        EXPECT_GT(ColourDistance(recorded.Pixel(painting.x + 4, y), recorded.Pixel(painting.x + painting.width - 4, y)),
                  60)
            << "the fill laid one colour, not a gradient";
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    ExpectEvents(script, {"CommandID: CurrentGradient", "ColourPointCount: 3", "<StrokeEvent>"});
    EXPECT_TRUE(ReplaysTheBox(script, recorded, AwayFromPods(recorded.Box()), "replay-gradient-fill-replayed.png"))
        << "the replayed gradient fill differs from the recorded one";
}

// In the tool picker, the cloner's button: the fourth row's second.
constexpr int kClonerX = 74, kClonerY = 178;

// The clone brush's source picked with Alt held on a reference window, then
// a stroke of it across the painting, while recording: the script carries
// the picture, the source on it and the stroke; its replay into a new
// painting opens the picture again, clones from it and exports the same
// picture.
TEST(ReplayWindow, ACloneSourcePickedOnAReferenceWindowReplays)
{
    using namespace refpicture;
    ScratchFolder files;
    const std::string script = files / "clone.pvscript";
    Screenshot recorded, exported;
    ScreenBox stroke;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/halves.png", kWidth, kHeight));
        const std::optional<toolpod::SToolPod> pod = toolpod::FindToolPod(session);
        ASSERT_TRUE(pod) << "no tool pod in the bottom-left corner";
        ASSERT_TRUE(StartRecording(session)) << "File ▸ Record Script… started no recording";
        const std::optional<WindowInfo> pane = OpenReferencesPane(session);
        ASSERT_TRUE(pane) << "Window ▸ References showed no pane";
        ASSERT_TRUE(LoadFromPane(session, *pane, "~/halves.png")) << "the picture came up in no window";
        std::optional<WindowInfo> reference;
        ASSERT_TRUE(session.WaitUntil([&] { return (reference = ReferenceWindow(session)).has_value(); }))
            << "no window shows the picture";
        // The pane is put away: it stands over the painting.
        session.CloseByWindowManager(pane->id);
        ASSERT_TRUE(session.WaitForWindowGone(pane->id));
        ASSERT_TRUE(toolpod::PickTool(session, *pod, kClonerX, kClonerY));
        // Alt held: the press on the picture's red half picks the source there.
        session.Hold("alt", true);
        session.Click(reference->box.x + reference->box.width / 4, reference->box.CentreY());
        session.Hold("alt", false);
        // The stroke runs across the painting's middle, clear of the pods and the picture's window.
        const ScreenBox canvas = AwayFromPods(session.Canvas());
        const int y = reference->box.y > canvas.CentreY() ? canvas.y + 40 : canvas.y + canvas.height - 40;
        stroke = {canvas.CentreX() - 80, y - 30, 160, 60};
        const ScreenBox& r = reference->box;
        ASSERT_TRUE(r.x >= stroke.x + stroke.width || r.x + r.width <= stroke.x || r.y >= stroke.y + stroke.height ||
                    r.y + r.height <= stroke.y)
            << "the picture's window covers the painting";
        const Screenshot blank = session.ShootWhenStill(stroke);
        session.Drag(stroke.x + 20, y, stroke.x + stroke.width - 20, y, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return Count(session.ShootWhenStill(stroke), &IsPicture) > 200; }))
            << "the clone brush painted nothing of the picture";
        recorded = session.ShootWhenStill(stroke);
        KeepShot(session.ShootWhenStill(session.Shoot().Box()), "replay-clone-recorded.png");
        EXPECT_FALSE(recorded.SamePixels(blank));
        exported = Exported(session, "recorded.png");
        ASSERT_FALSE(exported.Empty()) << "File ▸ Export… wrote no picture";
        ASSERT_TRUE(SaveRecording(session, script)) << "the recording was not saved";
    }
    ExpectEvents(script, {"CommandID: LoadReferenceImage", "CommandID: CloneSourceChange\tSrcLoc: (", "\tRefID: 0",
                          "<StrokeEvent>"});
    Screenshot replayed;
    const auto same = [&](const Screenshot& shot, const Screenshot&) {
        return shot.Crop(stroke).SamePixels(recorded);
    };
    EXPECT_TRUE(ReplaysInto(script, same, "replay-clone-replayed.png", std::chrono::seconds(180),
                            [&](WindowSession& player) { replayed = Exported(player, "replayed.png"); }))
        << "the replayed clone stroke differs from the recorded one";
    EXPECT_TRUE(!replayed.Empty() && replayed.SamePixels(exported)) << "the replayed painting exports another picture";
}
