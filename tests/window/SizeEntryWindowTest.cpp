// The size entries as a user meets them in the real program: in the new
// painting pane millimetres chosen from the units menu, 210 × 297 typed at
// 300 pixels per inch make a painting of 2480 × 3508 pixels, as its export
// shows; Edit ▸ Painting Size… resizes the painting, its proportions kept.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/BuildRoot.h"

namespace {

// The pane: title bar 30, margin 12; the units button (26 square) at 250
// from the size entry's left edge on the width's row.
constexpr int kTitle = 30, kMargin = 12, kUnitsButtonX = 250, kButton = 26;
// The fields: 70 from the size entry's left edge, rows 32 apart (width, height, resolution).
constexpr int kFieldX = 70, kRowStep = 32;
// Millimetres are the units menu's third item; Export… the File menu's sixth.
constexpr int kMillimetresItem = 2, kExportItem = 5;
// Where Edit's title lies on the menu bar.
constexpr int kEditMenuX = 59, kMenuBarY = 12;
// The size presets' button: 114 right of the tracing size button (188 from
// the size entry's left edge), on the height's row; 800 × 600 its third item.
constexpr int kSizePresetX = 302, kSizePresetRow = 1, k800Item = 2;

// The painting exported as a PNG into the home folder under the name: its size.
std::optional<ScreenBox> ExportedSize(WindowSession& session, const std::string& name)
{
    const std::string path = session.HomeFolder() + "/" + name;
    session.ChooseMenuItem(0, kExportItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Save");
    if (!chooser || !session.WaitForFocus(chooser->id))
        return std::nullopt;
    session.Key("ctrl+a");
    session.Type(name);
    session.Key("Return");
    Screenshot exported;
    if (!session.WaitUntil([&] { return std::filesystem::exists(path) && exported.Load(path); }))
        return std::nullopt;
    session.WaitForWindowGone(chooser->id);
    return exported.Box();
}


// File ▸ New's pane, once it has the keyboard.
std::optional<WindowInfo> OpenNewPainting(WindowSession& session)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(0, 0);
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    return pane && session.WaitForFocus(pane->id) ? pane : std::nullopt;
}

// Return takes the pane's OK: it goes and the new painting comes.
bool ConfirmNewPainting(WindowSession& session, const WindowInfo& pane)
{
    session.Key("Return");
    return session.WaitForWindowGone(pane.id) && session.WaitForWindow("Untitled-2");
}

// A menu button of the pane's size entry (its left edge from the entry's,
// its row) clicked and the menu's item taken by the keys: whether the pane
// changed and has the keyboard again.
bool ChooseFromButtonMenu(WindowSession& session, const WindowInfo& pane, int buttonX, int row, int item)
{
    const Screenshot before = session.ShootWhenStill(pane.box);
    session.Click(pane.box.x + kMargin + buttonX + kButton / 2,
                  pane.box.y + kTitle + kMargin + row * kRowStep + kButton / 2);
    for (int i = 0; i <= item; ++i)
        session.Key("Down");
    session.Key("Return");
    return session.WaitUntil([&] { return session.Shoot(pane.box) != before; }) && session.WaitForFocus(pane.id);
}

} // namespace

TEST(SizeEntryWindow, MillimetresAtThreeHundredMakeAnA4Painting)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = OpenNewPainting(session);
    ASSERT_TRUE(pane) << "File ▸ New showed no pane";
    ASSERT_TRUE(ChooseFromButtonMenu(session, *pane, kUnitsButtonX, 0, kMillimetresItem))
        << "choosing millimetres changed nothing";
    // The resolution clicked and its text replaced, then Tab round to the width and the height.
    session.Click(pane->box.x + kMargin + kFieldX + 20, pane->box.y + kTitle + kMargin + 2 * kRowStep + kButton / 2);
    session.Key("ctrl+a");
    session.Type("300");
    session.Key("Tab");
    session.Type("210");
    session.Key("Tab");
    session.Type("297");
    session.Key("Tab");
    session.ShootWhenStill(pane->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-size-entry.png");
    ASSERT_TRUE(ConfirmNewPainting(session, *pane));

    const std::optional<ScreenBox> exported = ExportedSize(session, "a4.png");
    ASSERT_TRUE(exported) << "the painting could not be exported";
    EXPECT_EQ(exported->width, 2480);
    EXPECT_EQ(exported->height, 3508);
}

// The size presets' menu: 800 × 600 chosen, OK makes a painting of that size.
TEST(SizeEntryWindow, ASizePresetMakesAPaintingOfItsSize)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = OpenNewPainting(session);
    ASSERT_TRUE(pane) << "File ▸ New showed no pane";
    ASSERT_TRUE(ChooseFromButtonMenu(session, *pane, kSizePresetX, kSizePresetRow, k800Item))
        << "the preset changed nothing";
    ASSERT_TRUE(ConfirmNewPainting(session, *pane));
    const std::optional<ScreenBox> exported = ExportedSize(session, "preset.png");
    ASSERT_TRUE(exported) << "the painting could not be exported";
    EXPECT_EQ(exported->width, 800);
    EXPECT_EQ(exported->height, 600);
}

// Edit ▸ Painting Size… asks for the size with the proportions locked: a
// width typed gives the height that keeps them, and OK resizes the painting.
TEST(SizeEntryWindow, PaintingSizeKeepsTheProportionsAndResizes)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<ScreenBox> before = ExportedSize(session, "before.png");
    ASSERT_TRUE(before) << "the painting could not be exported";

    const std::vector<WindowInfo> known = session.Windows();
    // Edit, then its last item: Up from the menu's top wraps round to it.
    const ScreenBox main = session.Main().box;
    session.Click(main.x + kEditMenuX, main.y + kMenuBarY);
    session.Key("Up");
    session.Key("Return");
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "Edit ▸ Painting Size… showed no pane";
    ASSERT_TRUE(session.WaitForFocus(pane->id));
    session.Type("1000");
    session.Key("Tab");
    session.ShootWhenStill(pane->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-point-input.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not close the pane";

    const std::optional<ScreenBox> after = ExportedSize(session, "after.png");
    ASSERT_TRUE(after) << "the resized painting could not be exported";
    EXPECT_EQ(after->width, 1000);
    EXPECT_NEAR(after->height, 1000.0 * before->height / before->width, 0.51);
}
