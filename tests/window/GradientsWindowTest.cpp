// Gradients and the fill texture kept in a painting, as a user reaches
// them: a painting carrying a set of gradients, a current gradient and a
// fill texture opens from File ▸ Open and, saved with File ▸ Save As…,
// carries the same three blocks byte for byte. Tools ▸ Edit Gradient… edits
// the current gradient point by point, and the painting saved afterwards
// carries what OK left. Gradient files reach the editor from its menu's
// Load from File…, of the program's own kind at once and of the other
// program's kind through the import pane, and the library's Import… button
// adds the gradients chosen from such a file to the category shown.
#include "support/BuildRoot.h"
#include "gradients/PhotoshopGradientBytes.h"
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
// Tools: Oil Brush, Custom Brush, Text, Move, Sticker Spray, Sampler, Create New
// Preset…, Edit Gradient…, Gradient Library… (the keys skip the separator).
constexpr int kToolsMenu = 4, kEditGradientItem = 7, kGradientLibraryItem = 8;
// In the library's window: the Custom category (under the Library and
// Received tabs of live painting), and the first tile's middle.
constexpr int kCustomX = 80, kCustomY = 114 + 35, kTileX = 300, kTileY = 70;
// The editor's title-bar menu button: Revert, Load from File…, Gradient
// Library…, Save to Library….
constexpr int kMenuButtonX = 321, kMenuButtonY = 15, kLoadFromFileItem = 2, kSaveToLibraryItem = 4;
// The library's Import… button on its top bar.
constexpr int kImportX = 45, kImportY = 47;
// The middle of the import pane's row n (0 the first), each row a strip and
// a name.
constexpr int kImportRowX = 170;
constexpr int ImportRowY(int n) { return 66 + 53 * n; }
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

    session.Shortcut("ctrl+o");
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
// current gradient it carries reads as (with its colour points' midpoints
// when asked).
std::string SavedGradient(WindowSession& session, const std::string& name, bool midpoints = false)
{
    const std::string saved = session.HomeFolder() + "/" + name + ".ptg";
    session.Shortcut("ctrl+s");
    if (!session.SaveInChooser(saved) || !session.WaitForWindow(name))
        return "the painting was not saved";
    std::string points;
    session.WaitUntil([&] {
        points.clear();
        std::vector<std::string> command{std::string(PICTOVA_BUILD_ROOT) + "/tests/window-gradient-points", saved};
        if (midpoints)
            command.push_back("midpoints");
        return RunProgram(command, &points, WindowSession::kStartLimit) == 0;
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

TEST(GradientsWindow, AMidpointHandleDraggedShapesTheSegmentThePaintingKeeps)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> editor = OpenEditor(session);
    ASSERT_TRUE(editor) << "Tools ▸ Edit Gradient… showed no editor";
    const ScreenBox box = editor->box;
    const Screenshot opened = session.ShootWhenStill(box);
    // With the first point selected, the second point's midpoint handle
    // stands half-way between the two; dragged to a quarter, the segment
    // reaches its half-way colour there.
    session.Drag(box.x + TrackX(0.5), box.y + kColourTrackY, box.x + TrackX(0.25), box.y + kColourTrackY);
    session.ParkPointer();
    Screenshot edited;
    ASSERT_TRUE(session.WaitUntil([&] {
        edited = session.ShootWhenStill(box);
        return ColourDistance(edited.Pixel(box.x + TrackX(0.25), box.y + kColourTrackY),
                              opened.Pixel(box.x + TrackX(0.25), box.y + kColourTrackY)) > 40;
    })) << "no midpoint handle stands at a quarter";
    Keep(edited, "editor-midpoint");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(editor->id)) << "OK left the editor up";
    EXPECT_EQ(SavedGradient(session, "midpoint", true), "colour 0 1\nalpha 0 1\nmidpoints 0.5 0.25\n");
}

// Chooses the file in the chooser that the last action asked for.
bool ChooseFile(WindowSession& session, const std::vector<WindowInfo>& known, const std::string& path)
{
    const std::optional<WindowInfo> chooser = session.WaitForNewWindow(known);
    return chooser && session.WaitForFocus(chooser->id) && session.ChooseInFileChooser(*chooser, path);
}

// Load from File… in the editor's title-bar menu, answered with the file.
bool LoadIntoEditor(WindowSession& session, const WindowInfo& editor, const std::string& path)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ClickForMenu(editor.box.x + kMenuButtonX, editor.box.y + kMenuButtonY);
    session.MenuKey("Down", kLoadFromFileItem);
    session.Key("Return");
    return ChooseFile(session, known, path);
}

std::string WriteTwoGradientsFile(const WindowSession& session)
{
    return gradient_test::WriteV3File(session.HomeFolder() + "/two.grd", {"Rust", "Sea"});
}

TEST(GradientsWindow, LoadFromFileInTheEditorTakesAGradientFileOfItsOwn)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    std::string output;
    ASSERT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-gradient-file",
                          session.HomeFolder() + "/dawn.pvgr"},
                         &output, WindowSession::kStartLimit),
              0)
        << output;
    const std::optional<WindowInfo> editor = OpenEditor(session);
    ASSERT_TRUE(editor) << "Tools ▸ Edit Gradient… showed no editor";
    const Screenshot opened = session.ShootWhenStill(editor->box);
    ASSERT_TRUE(LoadIntoEditor(session, *editor, "~/dawn.pvgr")) << "Load from File… showed no chooser";
    // The point at 0.4 shows its handle on the colour track.
    ASSERT_TRUE(session.WaitUntil([&] {
        return ColourDistance(session.Shoot().Pixel(editor->box.x + TrackX(0.4), editor->box.y + kColourTrackY),
                              opened.Pixel(editor->box.x + TrackX(0.4), editor->box.y + kColourTrackY)) > 40;
    })) << "the editor does not show the file's gradient";
    Keep(session.ShootWhenStill(editor->box), "editor-loaded");
    ASSERT_TRUE(session.WaitForFocus(editor->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(editor->id)) << "OK left the editor up";
    EXPECT_EQ(SavedGradient(session, "dawn"), "colour 0 0.4 1\nalpha 0 1\n");
}

TEST(GradientsWindow, AGradientChosenFromAnotherProgramsFileIsEditedAndKept)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    WriteTwoGradientsFile(session);
    const std::optional<WindowInfo> editor = OpenEditor(session);
    ASSERT_TRUE(editor) << "Tools ▸ Edit Gradient… showed no editor";
    std::vector<WindowInfo> known = session.Windows();
    ASSERT_TRUE(LoadIntoEditor(session, *editor, "~/two.grd")) << "Load from File… showed no chooser";
    const std::optional<WindowInfo> picker = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(picker) << "the other program's file showed no import pane";
    const ScreenBox box = picker->box;
    const Screenshot listed = session.ShootWhenStill(box);
    Keep(listed, "import-one");
    // The second row, Sea, is chosen; OK hands it to the editor.
    session.Click(box.x + kImportRowX, box.y + ImportRowY(1));
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(box).Difference(listed).width > 100; }))
        << "the row did not show itself chosen";
    Keep(session.ShootWhenStill(box), "import-one-chosen");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(picker->id)) << "OK left the import pane up";
    ASSERT_TRUE(session.WaitForFocus(editor->id));
    Keep(session.ShootWhenStill(editor->box), "editor-imported");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(editor->id)) << "OK left the editor up";
    EXPECT_EQ(SavedGradient(session, "sea"), "colour 0 0.5\nalpha 0 1\n");
}

TEST(GradientsWindow, TheLibrarysImportButtonAddsTheChosenGradientsToTheCategory)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    WriteTwoGradientsFile(session);
    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kToolsMenu, kGradientLibraryItem);
    const std::optional<WindowInfo> library = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(library) << "Tools ▸ Gradient Library… showed no library";
    const ScreenBox box = library->box;
    // The import goes into the category shown (a fresh library shows its
    // own root's first category).
    const Screenshot custom = session.ShootWhenStill(box);
    known = session.Windows();
    session.Click(box.x + kImportX, box.y + kImportY);
    ASSERT_TRUE(ChooseFile(session, known, "~/two.grd")) << "Import… showed no chooser";
    const std::optional<WindowInfo> picker = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(picker) << "the other program's file showed no import pane";
    ASSERT_TRUE(session.WaitForFocus(picker->id));
    const Screenshot listed = session.ShootWhenStill(picker->box);
    session.Key("ctrl+a");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(picker->box).Difference(listed).width > 100; }))
        << "Ctrl+A did not choose the rows";
    Keep(session.ShootWhenStill(picker->box), "import-all");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(picker->id)) << "OK left the import pane up";
    const std::filesystem::path gradients = std::filesystem::path(session.DataFolder()) / "pictova" / "Library" / "Gradients";
    const auto inLibrary = [&](const char* name) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(gradients, error))
            if (entry.path().filename() == name)
                return true;
        return false;
    };
    for (const char* name : {"Rust.pvgr", "Sea.pvgr"})
        EXPECT_TRUE(session.WaitUntil([&] { return inLibrary(name); })) << name;
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(box).Difference(custom).width > 100; }))
        << "the category shows no new tiles";
    Keep(session.ShootWhenStill(box), "library-imported");
    EXPECT_TRUE(session.Running());
}

} // namespace
