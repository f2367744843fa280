// The size entries as a user meets them in the real program: in the new
// painting pane the Units tab, millimetres chosen from the units menu and
// 210 × 297 typed at 300 pixels per inch make a painting of 2480 × 3508
// pixels, as its export shows; Edit ▸ Painting Size… resizes the painting,
// its proportions kept.
#include "window/PaintingSizePane.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/BuildRoot.h"

namespace {

// The pane: title bar 30, margin 12 round the size entry.
constexpr int kTitle = 30, kMargin = 12, kButton = 26;
// In the size entry: the tabs along its top (Pixels, then Units, 90 wide
// each), the size presets' button at the left of the row under them, and
// the pages under that; on the unit page the units button stands 232 in
// on the width's row, the resolution's field 70 in on the third row.
constexpr int kTabY = 12, kUnitsTabX = 135;
constexpr int kPresetButtonX = 0, kPresetRowY = 32;
constexpr int kPagesY = 64, kRowStep = 32, kUnitsButtonX = 232, kFieldX = 70;
// Millimetres are the units menu's third item.
constexpr int kMillimetresItem = 2;
// 800 × 600 is the size presets' third item.
constexpr int k800Item = 2;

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

// A point of the pane's size entry, from the entry's top-left corner.
void ClickInEntry(WindowSession& session, const WindowInfo& pane, int x, int y)
{
    session.Click(pane.box.x + kMargin + x, pane.box.y + kTitle + kMargin + y);
}

// A menu button of the pane's size entry (its top-left corner from the
// entry's) clicked and the menu's item taken by the keys: whether the pane
// changed and has the keyboard again.
bool ChooseFromButtonMenu(WindowSession& session, const WindowInfo& pane, int buttonX, int buttonY, int item)
{
    const Screenshot before = session.ShootWhenStill(pane.box);
    session.ClickForMenu(pane.box.x + kMargin + buttonX + kButton / 2, pane.box.y + kTitle + kMargin + buttonY + kButton / 2);
    session.MenuKey("Down", item + 1);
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
    // The Units tab slides the unit page in, with its units button.
    const Screenshot pixelPage = session.ShootWhenStill(pane->box);
    pixelPage.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-size-entry-pixels.png");
    ClickInEntry(session, *pane, kUnitsTabX, kTabY);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != pixelPage; })) << "the tab changed nothing";
    const Screenshot unitPage = session.ShootWhenStill(pane->box);
    unitPage.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-size-entry-units.png");
    ASSERT_TRUE(ChooseFromButtonMenu(session, *pane, kUnitsButtonX, kPagesY, kMillimetresItem))
        << "choosing millimetres changed nothing";
    // The resolution clicked and its text replaced, then Tab round to the width and the height.
    ClickInEntry(session, *pane, kFieldX + 20, kPagesY + 2 * kRowStep + kButton / 2);
    session.Key("ctrl+a");
    session.Type("300");
    session.Key("Tab");
    session.Type("210");
    session.Key("Tab");
    session.Type("297");
    session.Key("Tab");
    session.ShootWhenStill(pane->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-size-entry.png");
    ASSERT_TRUE(ConfirmNewPainting(session, *pane));

    const std::optional<ScreenBox> exported = session.ExportedSize("a4.png");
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
    ASSERT_TRUE(ChooseFromButtonMenu(session, *pane, kPresetButtonX, kPresetRowY, k800Item))
        << "the preset changed nothing";
    ASSERT_TRUE(ConfirmNewPainting(session, *pane));
    const std::optional<ScreenBox> exported = session.ExportedSize("preset.png");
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
    const std::optional<ScreenBox> before = session.ExportedSize("before.png");
    ASSERT_TRUE(before) << "the painting could not be exported";

    const std::optional<WindowInfo> pane = OpenPaintingSizePane(session);
    ASSERT_TRUE(pane) << "Edit ▸ Painting Size… showed no pane with the keyboard";
    session.Type("1000");
    session.Key("Tab");
    session.ShootWhenStill(pane->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-point-input.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not close the pane";

    const std::optional<ScreenBox> after = session.ExportedSize("after.png");
    ASSERT_TRUE(after) << "the resized painting could not be exported";
    EXPECT_EQ(after->width, 1000);
    EXPECT_NEAR(after->height, 1000.0 * before->height / before->width, 0.51);
}

// The size saved as a preset (Save Size Preset…, named in the dialog that
// follows) is listed in the presets' menu of the next new painting, in the
// submenu of its category, and makes a painting of its size.
TEST(SizeEntryWindow, ASavedSizePresetIsListedAndMakesAPaintingOfItsSize)
{
    // The presets' menu: the window's size, three sizes, Save Size Preset…,
    // then a submenu a category.
    constexpr int kSaveItem = 4, kFirstCategory = 5;
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    std::optional<WindowInfo> pane = OpenNewPainting(session);
    ASSERT_TRUE(pane) << "File ▸ New showed no pane";
    // The pane opens with the width's field taking the keys.
    session.Key("ctrl+a");
    session.Type("1234");
    session.Key("Tab");
    session.Type("567");
    session.Key("Tab");
    const std::vector<WindowInfo> known = session.Windows();
    session.ClickForMenu(pane->box.x + kMargin + kPresetButtonX + kButton / 2,
                         pane->box.y + kTitle + kMargin + kPresetRowY + kButton / 2);
    session.MenuKey("Down", kSaveItem + 1);
    session.Key("Return");
    const std::optional<WindowInfo> naming = session.WaitForNewWindow(known);
    ASSERT_TRUE(naming) << "Save Size Preset… asked for no name";
    ASSERT_TRUE(session.WaitForFocus(naming->id));
    session.ShootWhenStill(naming->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-size-preset-name.png");
    session.Key("ctrl+a");
    session.Type("Banner");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(naming->id)) << "the name was not taken";
    ASSERT_TRUE(session.WaitForFocus(pane->id));
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Escape did not put the pane away";

    ASSERT_TRUE(session.WaitForFocus(session.Main().id));
    pane = OpenNewPainting(session);
    ASSERT_TRUE(pane) << "File ▸ New showed no pane the second time";
    const Screenshot before = session.ShootWhenStill(pane->box);
    session.ClickForMenu(pane->box.x + kMargin + kPresetButtonX + kButton / 2,
                         pane->box.y + kTitle + kMargin + kPresetRowY + kButton / 2);
    session.MenuKey("Down", kFirstCategory + 1);
    session.MenuKey("Right");
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != before; }) &&
                session.WaitForFocus(pane->id))
        << "the saved preset changed nothing";
    session.ShootWhenStill(pane->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-size-preset-chosen.png");
    ASSERT_TRUE(ConfirmNewPainting(session, *pane));
    const std::optional<ScreenBox> exported = session.ExportedSize("banner.png");
    ASSERT_TRUE(exported) << "the painting could not be exported";
    EXPECT_EQ(exported->width, 1234);
    EXPECT_EQ(exported->height, 567);
}
