// The toolbox as a user reaches it: a tool preset made with "Add to
// toolbox" ticked and the tracing image added from the View menu (named in
// its prompt) are written by View ▸ Save Toolbox through the chooser;
// Clear Toolbox leaves nothing to save and Load Toolbox brings both back in
// their order, as saving again shows byte for byte; the toolbox panel then
// shows them. A painting saved keeps its toolbox, layer entries too, and
// brings it back when it is opened again; an entry's right-click menu
// removes it from the toolbox; an entry dragged down by a row in the panel
// moves one place later, and a click on a block's title folds it.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// View stands fifth right of File, Tools fourth. View ends with Load
// Tracing Image (20), Toggle Trace Panel, then the toolbox's items (the
// keys pass over separators). Tools' Create New Preset… is its sixth.
constexpr int kViewMenu = 5, kLoadTracingItem = 20, kAddTraceItem = 22, kAddLayerItem = 24, kSaveItem = 25,
              kLoadItem = 26, kClearItem = 27, kToggleItem = 28;
constexpr int kToolsMenu = 4, kCreatePresetItem = 6;
// In the toolbox panel's window (its title bar 30 high): the first block's
// first entry, under the block's title.
constexpr int kFirstEntryX = 113, kFirstEntryY = 81, kRowStep = 41, kFirstTitleY = 48;
// Inside the add-preset dialog's window: the Add to toolbox toggle's box,
// two rows under Apply size.
constexpr int kAddToToolboxX = 23, kAddToToolboxY = 212;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text as the file stores it: UTF-16 little-endian.
std::string Utf16(const std::string& ascii)
{
    std::string units;
    for (char c : ascii)
        units += std::string{c, '\0'};
    return units;
}

// The panel's pixels that are not the light greys and white of its list.
int Marks(const Screenshot& shot, const ScreenBox& box)
{
    return shot.CountWhere(box, [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return r < 150 || g < 150 || b < 150;
    });
}

// Adds to the toolbox by the View menu's item, naming the entry in the prompt.
void NameNewEntry(WindowSession& session, int item, const std::string& name)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, item);
    const std::optional<WindowInfo> prompt = session.WaitForNewWindow(known);
    ASSERT_TRUE(prompt) << "the View menu's item " << item << " asked for no name";
    ASSERT_TRUE(session.WaitForFocus(prompt->id));
    session.Key("ctrl+a");
    session.Type(name);
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id));
}

// Loads the picture as the tracing image and adds it to the toolbox under
// the name typed into its prompt.
void AddTracingImage(WindowSession& session, const std::string& picture, const std::string& name)
{
    session.ChooseMenuItem(kViewMenu, kLoadTracingItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "View ▸ Load Tracing Image showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, picture));
    ASSERT_TRUE(session.WaitForWindowGone(chooser->id));
    NameNewEntry(session, kAddTraceItem, name);
}

// The painting's toolbox block tag as the file stores it.
const std::string kToolboxTag("\x80\x45\x00\xFF", 4);

// Saves the painting as the name in the home folder by Save As's shortcut:
// its bytes once they hold the toolbox (a file still being written may not
// yet), or as they stand when they never do.
std::string SavePaintingAs(WindowSession& session, const std::string& name)
{
    session.Shortcut("ctrl+shift+s");
    if (!session.SaveInChooser(name + ".ptg") || !session.WaitForWindow(name))
        return {};
    std::string saved;
    session.WaitUntil([&] {
        saved = Contents(session.HomeFolder() + "/" + name + ".ptg");
        return saved.find(kToolboxTag) != std::string::npos;
    });
    return saved;
}

// Saves the toolbox under the path through View ▸ Save Toolbox.
bool SaveToolbox(WindowSession& session, const std::string& path)
{
    session.ChooseMenuItem(kViewMenu, kSaveItem);
    const std::optional<WindowInfo> chooser = session.SaveInChooser(path);
    return chooser && session.WaitUntil([&] { return fs::exists(path) && fs::file_size(path) > 72; }) &&
           session.WaitForWindowGone(chooser->id);
}

} // namespace

TEST(ToolboxWindow, APresetAndATracingImageComeBackInOrderFromASavedToolbox)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::string home = session.HomeFolder();
    ASSERT_TRUE(WriteHalvesPicture(home + "/trace.png", 200, 100));

    // The tracing image, then into the toolbox under a typed name.
    ASSERT_NO_FATAL_FAILURE(AddTracingImage(session, "~/trace.png", "Halves"));

    // The oil brush as the preset "Broad", added to the toolbox by the dialog.
    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kToolsMenu, kCreatePresetItem);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Create New Preset… showed no dialog";
    const std::optional<WindowInfo> dialog = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(dialog && session.WaitForFocus(dialog->id));
    session.Key("ctrl+a");
    session.Type("Broad");
    session.Click(dialog->box.x + kAddToToolboxX, dialog->box.y + kAddToToolboxY);
    KeepShot(session.ShootWhenStill(dialog->box), "toolbox-preset-dialog.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(dialog->id)) << "the dialog stays up";

    const std::string first = home + "/first.pvtb", second = home + "/second.pvtb";
    ASSERT_TRUE(SaveToolbox(session, first)) << "View ▸ Save Toolbox wrote no file";
    const std::string saved = Contents(first);
    const size_t preset = saved.find(Utf16("Broad")), tracing = saved.find(Utf16("Halves"));
    ASSERT_NE(preset, std::string::npos) << "the preset is not in the file";
    ASSERT_NE(tracing, std::string::npos) << "the tracing image is not in the file";
    EXPECT_LT(tracing, preset) << "the tracing image came first";

    // Cleared, the toolbox has nothing to save: no chooser comes.
    session.ChooseMenuItem(kViewMenu, kClearItem);
    session.ChooseMenuItem(kViewMenu, kSaveItem);
    EXPECT_FALSE(session.WaitUntil(
        [&] {
            for (const WindowInfo& window : session.Windows())
                if (window.title == "Save")
                    return true;
            return false;
        },
        std::chrono::seconds(5)))
        << "Clear Toolbox left something to save";

    session.ChooseMenuItem(kViewMenu, kLoadItem);
    const std::optional<WindowInfo> open = session.WaitForWindow("Open");
    ASSERT_TRUE(open) << "View ▸ Load Toolbox showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(open->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*open, first));
    ASSERT_TRUE(session.WaitForWindowGone(open->id));
    ASSERT_TRUE(SaveToolbox(session, second));
    EXPECT_EQ(Contents(second), saved) << "the loaded toolbox differs from the saved one";

    // The panel shows both entries, each block under its title.
    known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kToggleItem);
    const std::optional<WindowInfo> panel = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(panel) << "View ▸ Toggle Toolbox showed no panel";
    const Screenshot shot = session.ShootWhenStill(panel->box);
    KeepShot(shot, "toolbox-panel.png");
    EXPECT_GT(Marks(shot, panel->box), 250) << "the panel shows no entries";
    EXPECT_TRUE(session.Running());
}

TEST(ToolboxWindow, APaintingSavedAndOpenedAgainKeepsItsToolboxAndAnEntrysMenuRemovesIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::string home = session.HomeFolder();
    ASSERT_TRUE(WriteHalvesPicture(home + "/trace.png", 200, 100));
    ASSERT_NO_FATAL_FAILURE(AddTracingImage(session, "~/trace.png", "Halves"));
    ASSERT_NO_FATAL_FAILURE(NameNewEntry(session, kAddLayerItem, "Ground"));

    const std::string saved = SavePaintingAs(session, "kept");
    ASSERT_FALSE(saved.empty()) << "Save As wrote no painting";
    const size_t block = saved.find(kToolboxTag);
    ASSERT_NE(block, std::string::npos) << "the painting holds no toolbox";
    EXPECT_LT(saved.find(Utf16("Halves"), block), saved.find(Utf16("Ground"), block));

    // Cleared, then the painting's copy opened: its toolbox comes back.
    session.ChooseMenuItem(kViewMenu, kClearItem);
    fs::copy_file(home + "/kept.ptg", home + "/again.ptg");
    ASSERT_TRUE(session.OpenPainting("~/again.ptg", "again")) << "the saved painting did not open";
    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kToggleItem);
    const std::optional<WindowInfo> panel = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(panel) << "View ▸ Toggle Toolbox showed no panel";
    const Screenshot shot = session.ShootWhenStill(panel->box);
    KeepShot(shot, "toolbox-reopened-panel.png");
    EXPECT_GT(Marks(shot, panel->box), 250) << "the panel shows no entries";

    // Saved again, the reopened painting carries both entries in their order.
    const std::string resaved = SavePaintingAs(session, "third");
    ASSERT_FALSE(resaved.empty()) << "Save As wrote no painting";
    const size_t again = resaved.find(kToolboxTag);
    ASSERT_NE(again, std::string::npos) << "the reopened painting's toolbox did not come back";
    const size_t tracing = resaved.find(Utf16("Halves"), again), layer = resaved.find(Utf16("Ground"), again);
    ASSERT_NE(tracing, std::string::npos);
    ASSERT_NE(layer, std::string::npos) << "the layer's entry did not come back";
    EXPECT_LT(tracing, layer);

    // The layer's entry (its block, Layers, comes first) taken out of the
    // toolbox by the first item of its menu: saved, the painting keeps only
    // the tracing image's.
    session.ClickForMenu(panel->box.x + kFirstEntryX, panel->box.y + kFirstEntryY, 3);
    session.MenuKey("Down");
    session.Key("Return");
    KeepShot(session.ShootWhenStill(panel->box), "toolbox-entry-removed.png");
    const std::string fourth = SavePaintingAs(session, "fourth");
    const size_t kept = fourth.find(kToolboxTag);
    ASSERT_NE(kept, std::string::npos);
    EXPECT_NE(fourth.find(Utf16("Halves"), kept), std::string::npos);
    EXPECT_EQ(fourth.find(Utf16("Ground"), kept), std::string::npos) << "Remove from Toolbox left the layer's entry";
    EXPECT_TRUE(session.Running());
}

TEST(ToolboxWindow, AnEntryDraggedDownARowMovesOnePlaceAndAClickedTitleFoldsItsBlock)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::string home = session.HomeFolder();
    ASSERT_TRUE(WriteHalvesPicture(home + "/trace.png", 200, 100));
    ASSERT_TRUE(WriteHalvesPicture(home + "/tall.png", 100, 200));
    ASSERT_NO_FATAL_FAILURE(AddTracingImage(session, "~/trace.png", "wide"));
    ASSERT_NO_FATAL_FAILURE(AddTracingImage(session, "~/tall.png", "tall"));

    std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kToggleItem);
    const std::optional<WindowInfo> panel = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(panel) << "View ▸ Toggle Toolbox showed no panel";
    const int x = panel->box.x + kFirstEntryX, y = panel->box.y + kFirstEntryY;
    // The first entry, wide, dragged to past the middle of the row under tall's.
    session.Drag(x, y, x, y + kRowStep + kRowStep / 2 + 4);
    KeepShot(session.ShootWhenStill(panel->box), "toolbox-dragged.png");
    const std::string saved = SavePaintingAs(session, "moved");
    const size_t block = saved.find(kToolboxTag);
    ASSERT_NE(block, std::string::npos) << "the painting holds no toolbox";
    const size_t wide = saved.find(Utf16("wide"), block), tall = saved.find(Utf16("tall"), block);
    ASSERT_NE(wide, std::string::npos);
    ASSERT_NE(tall, std::string::npos);
    EXPECT_LT(tall, wide) << "the dragged entry did not move one place later";

    // The block folds to its title: the entries' pictures leave the panel.
    session.Click(x, panel->box.y + kFirstTitleY);
    ScreenBox rows = panel->box;
    rows.y += kFirstEntryY - kRowStep / 2;
    rows.height = 2 * kRowStep;
    const Screenshot folded = session.ShootWhenStill(panel->box);
    KeepShot(folded, "toolbox-folded.png");
    EXPECT_LT(Marks(folded, rows), 40) << "the folded block still shows its entries";
    EXPECT_TRUE(session.Running());
}
