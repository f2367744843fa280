// Gradients and the fill texture kept in a painting, as a user reaches
// them: a painting carrying a set of gradients, a current gradient and a
// fill texture opens from File ▸ Open and, saved with File ▸ Save As…,
// carries the same three blocks byte for byte. Tools ▸ Edit Gradient… edits
// the current gradient point by point, and the painting saved afterwards
// carries what OK left.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// New…, Open…, Open Recent, Import Image to Layer…, Import…, Export…, Print…,
// Close, Save, then Save As…: every one enabled with a painting open.
constexpr int kSaveAsItem = 9;
// Tools: Oil Brush, Custom Brush, Text, Move, Create New Preset…, Edit Gradient…,
// Gradient Library… (the keys skip the separator).
constexpr int kToolsMenu = 4, kEditGradientItem = 6, kGradientLibraryItem = 7;
// In the library's window: the Custom category, and the first tile's middle.
constexpr int kCustomX = 80, kCustomY = 114, kTileX = 300, kTileY = 70;
// The editor's title-bar menu button; Save to Library… is its third item.
constexpr int kMenuButtonX = 321, kMenuButtonY = 15, kSaveToLibraryItem = 3;
// Inside the editor's window: the colour track's middle row, and where a
// place x (0..1) lies along it (its ends 10 in from the track's, the track
// 10 in from the window's edge and 320 long between its ends).
constexpr int kColourTrackY = 83;
constexpr int TrackX(double x) { return 20 + int(x * 320 + 0.5); }

using Bytes = std::vector<unsigned char>;

Bytes FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The top-level blocks (tag, length, payload) one after another.
std::vector<Bytes> Blocks(const Bytes& bytes)
{
    std::vector<Bytes> blocks;
    for (size_t at = 0; at + 12 <= bytes.size();) {
        int64_t length = 0;
        std::memcpy(&length, bytes.data() + at + 4, 8);
        if (length < 0 || uint64_t(length) > bytes.size() - at - 12)
            break;
        blocks.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at + 12 + size_t(length)));
        at += 12 + size_t(length);
    }
    return blocks;
}

bool Holds(const Bytes& file, const Bytes& block)
{
    return std::search(file.begin(), file.end(), block.begin(), block.end()) != file.end();
}

TEST(GradientsWindow, APaintingsGradientsAndTextureOpenFromFileOpenAndAreSavedUnchanged)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::string writer = std::string(PICTOVA_BUILD_ROOT) + "/tests/window-gradients-painting";
    const std::string written = session.HomeFolder() + "/ramps.ptg";
    std::string output;
    ASSERT_EQ(RunProgram({writer, written}, &output, WindowSession::kStartLimit), 0) << output;
    const std::vector<Bytes> carried = Blocks(FileBytes(written + ".blocks"));
    ASSERT_EQ(carried.size(), 3u) << "the set, the current gradient and the texture";

    session.Key("ctrl+o");
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "File ▸ Open showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/ramps.ptg"));
    ASSERT_TRUE(session.WaitForWindow("ramps")) << "the painting did not open";

    session.ChooseMenuItem(0, kSaveAsItem);
    ASSERT_TRUE(session.SaveInChooser("kept.ptg")) << "File ▸ Save As… showed no chooser";
    ASSERT_TRUE(session.WaitForWindow("kept")) << "the window is not titled after the saved file";
    Bytes saved;
    ASSERT_TRUE(session.WaitUntil([&] {
        saved = FileBytes(session.HomeFolder() + "/kept.ptg");
        return !saved.empty();
    }));
    session.Shoot().Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-gradients-saved.png");
    for (size_t i = 0; i < carried.size(); ++i)
        EXPECT_TRUE(Holds(saved, carried[i])) << "block " << i << " did not come back unchanged";
    EXPECT_TRUE(session.Running());
}

void Keep(const Screenshot& shot, const std::string& name)
{
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-gradients-" + name + ".png");
}

// Opens the editor from Tools ▸ Edit Gradient…, shown in full.
std::optional<WindowInfo> OpenEditor(WindowSession& session)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kToolsMenu, kEditGradientItem);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    const std::optional<WindowInfo> editor = shown ? session.WaitForWindowSettled(shown->id) : std::nullopt;
    if (editor)
        Keep(session.ShootWhenStill(editor->box), "editor");
    return editor;
}

// Saves the painting as FILE in the home folder and answers what the
// current gradient it carries reads as.
std::string SavedGradient(WindowSession& session, const std::string& name)
{
    const std::string saved = session.HomeFolder() + "/" + name + ".ptg";
    session.Key("ctrl+s");
    if (!session.SaveInChooser(saved) || !session.WaitForWindow(name))
        return "the painting was not saved";
    std::string points;
    session.WaitUntil([&] {
        points.clear();
        return RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-gradient-points", saved}, &points,
                          WindowSession::kStartLimit) == 0;
    });
    return points;
}

TEST(GradientsWindow, AGradientSavedToTheLibraryIsPickedBackFromIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> editor = OpenEditor(session);
    ASSERT_TRUE(editor) << "Tools ▸ Edit Gradient… showed no editor";
    session.Click(editor->box.x + TrackX(0.25), editor->box.y + kColourTrackY);
    std::vector<WindowInfo> known = session.Windows();
    session.ClickForMenu(editor->box.x + kMenuButtonX, editor->box.y + kMenuButtonY);
    session.MenuKey("Down", kSaveToLibraryItem);
    session.Key("Return");
    const std::optional<WindowInfo> dialog = session.WaitForNewWindow(known);
    ASSERT_TRUE(dialog) << "Save to Library… asked for no name";
    ASSERT_TRUE(session.WaitForFocus(dialog->id));
    session.Key("ctrl+a");
    session.Type("Ramp");
    session.Key("Return");
    const std::filesystem::path custom =
        std::filesystem::path(session.DataFolder()) / "pictova" / "Library" / "Gradients" / "Custom";
    ASSERT_TRUE(session.WaitUntil([&] { return std::filesystem::exists(custom / "Ramp.pvgr"); }))
        << "the gradient file was not written";
    ASSERT_TRUE(session.WaitForWindowGone(dialog->id)) << "the name dialog stays up";
    Keep(session.ShootWhenStill(editor->box), "editor-saved");
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(editor->id)) << "Cancel left the editor up";

    known = session.Windows();
    session.ChooseMenuItem(kToolsMenu, kGradientLibraryItem);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Tools ▸ Gradient Library… showed no library";
    const std::optional<WindowInfo> library = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(library);
    const ScreenBox box = library->box;
    const Screenshot empty = session.ShootWhenStill(box);
    session.Click(box.x + kCustomX, box.y + kCustomY);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(box).Difference(empty).width > 100; }))
        << "the Custom category shows no tile";
    Keep(session.ShootWhenStill(box), "library");
    // A second click on the tile within half a second picks its gradient.
    session.Click(box.x + kTileX, box.y + kTileY);
    session.Click(box.x + kTileX, box.y + kTileY);
    ASSERT_TRUE(session.WaitForWindowGone(library->id)) << "a double click left the library up";
    EXPECT_EQ(SavedGradient(session, "picked"), "colour 0 0.25 1\nalpha 0 1\n");
}

TEST(GradientsWindow, EditGradientAddsAndDragsAPointThatThePaintingKeeps)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> editor = OpenEditor(session);
    ASSERT_TRUE(editor) << "Tools ▸ Edit Gradient… showed no editor";
    const ScreenBox box = editor->box;
    const Screenshot opened = session.ShootWhenStill(box);

    // A click at 0.3 adds a colour point there; dragged, it settles at 0.6.
    session.Click(box.x + TrackX(0.3), box.y + kColourTrackY);
    session.Drag(box.x + TrackX(0.3), box.y + kColourTrackY, box.x + TrackX(0.6), box.y + kColourTrackY);
    session.ParkPointer();
    Screenshot edited;
    ASSERT_TRUE(session.WaitUntil([&] {
        edited = session.ShootWhenStill(box);
        return ColourDistance(edited.Pixel(box.x + TrackX(0.6), box.y + kColourTrackY),
                              opened.Pixel(box.x + TrackX(0.6), box.y + kColourTrackY)) > 40;
    })) << "no handle stands at 0.6";
    Keep(edited, "editor-dragged");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(editor->id)) << "OK left the editor up";

    EXPECT_EQ(SavedGradient(session, "ramp"), "colour 0 0.6 1\nalpha 0 1\n");
    EXPECT_TRUE(session.Running());
}

} // namespace
