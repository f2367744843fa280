// The layer panel as a user reaches it: Window ▸ Toggle Layer Panel shows
// it; its New Layer button adds three layers over the painting's first;
// a double click renames the top layer through the name prompt; a drag
// takes that row to the bottom of the list; a click on the eye of the row
// now on top hides its layer. The painting saved, its stack read back with
// the program's own reader holds every change.
#include "support/ScratchFolder.h"
#include "window/LayerStack.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The Window menu is the fourth; Toggle Layer Panel its last item but one.
constexpr int kWindowMenu = 3, kLayerPanelUp = 2;
// The panel's frame and content (units of the default scale): the title
// bar, the New Layer button, the list below the buttons, each row 34 high
// one apart, the thumbnail at the row's left, the eye under the name.
constexpr int kTitle = 30, kNewLayerX = 46, kNewLayerY = 15, kListTop = 30, kRowStep = 35, kRowHeight = 34;
constexpr int kThumbX = 30, kEyeX = 78, kEyeY = 25;
// The row's menu button stands right of the eye; Layer Effects… is the
// fifth item of the row's menu counted up from its end, below it stand
// Transform Layer…, Edit Paper Settings… and the Lock and Blend Mode
// submenus (the items above may be disabled, which the keys pass over).
// The effects dialog is wider than any other the menu opens.
constexpr int kMenuButtonX = kEyeX + 21, kEffectsFromEnd = 5, kEffectsDialogWidth = 450;

// Window ▸ Toggle Layer Panel: the panel it shows.
std::optional<WindowInfo> ToggleLayerPanel(WindowSession& session)
{
    session.OpenMenu(kWindowMenu);
    session.MenuKey("Up", kLayerPanelUp);
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    return session.WaitForNewSettledWindow(known);
}

// The top row's menu from its menu button, the pointer over the row first
// so that its buttons have faded in.
void OpenTopRowMenu(WindowSession& session, const ScreenBox& panel)
{
    const int x = panel.x + kMenuButtonX, y = panel.y + kTitle + kListTop + 1 + kEyeY;
    session.MoveTo(x, y);
    session.ShootWhenStill(panel);
    session.Click(x, y);
    session.ShootWhenStill(session.Shoot().Box());
}

// The y of the middle of the row at the place (0 the top) in the panel.
int RowMiddle(const WindowInfo& panel, int place)
{
    return panel.box.y + kTitle + kListTop + 1 + place * kRowStep + kRowHeight / 2;
}

TEST(LayerPanelWindow, RowsAreRenamedDraggedAndHiddenAndTheSavedStackKeepsIt)
{
    ScratchFolder files;
    const std::string path = files / "stack.ptg";
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> shown = ToggleLayerPanel(session);
    ASSERT_TRUE(shown) << "Window ▸ Toggle Layer Panel showed no panel";
    const WindowInfo panel = *shown;
    const ScreenBox list{panel.box.x, panel.box.y + kTitle + kListTop, panel.box.width - 14, 5 * kRowStep};

    const int x = panel.box.x;
    for (int i = 0; i < 3; ++i) {
        const Screenshot before = session.ShootWhenStill(list);
        session.Click(x + kNewLayerX, panel.box.y + kTitle + kNewLayerY);
        ASSERT_TRUE(session.WaitUntil([&] { return !session.ShootWhenStill(list).SamePixels(before); }))
            << "New Layer added no row (" << i << ")";
    }
    KeepShot(session.ShootWhenStill(list), "layer-panel-four-rows.png");

    // The top row's name through the prompt a double click opens.
    const std::vector<WindowInfo> beforePrompt = session.Windows();
    session.DoubleClick(x + kThumbX, RowMiddle(panel, 0));
    const std::optional<WindowInfo> prompt = session.WaitForNewSettledWindow(beforePrompt);
    ASSERT_TRUE(prompt) << "a double click on a row opened no name prompt";
    ASSERT_TRUE(session.WaitForFocus(prompt->id));
    session.Key("ctrl+a");
    session.Type("Moved");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id));

    // The renamed top row dragged down onto the lower half of the bottom row.
    const Screenshot beforeDrag = session.ShootWhenStill(list);
    session.Drag(x + kThumbX, RowMiddle(panel, 0), x + kThumbX, RowMiddle(panel, 3) + kRowHeight / 4, 24);
    ASSERT_TRUE(session.WaitUntil([&] { return !session.ShootWhenStill(list).SamePixels(beforeDrag); }))
        << "the dragged row did not move";
    KeepShot(session.ShootWhenStill(list), "layer-panel-dragged.png");

    // The eye of the row now on top: the pointer over it first, so that the
    // indicators have faded in.
    session.MoveTo(x + kEyeX, panel.box.y + kTitle + kListTop + 1 + kEyeY);
    const Screenshot beforeHide = session.ShootWhenStill(list);
    session.Click(x + kEyeX, panel.box.y + kTitle + kListTop + 1 + kEyeY);
    ASSERT_TRUE(session.WaitUntil([&] { return !session.ShootWhenStill(list).SamePixels(beforeHide); }))
        << "the eye click changed nothing";
    KeepShot(session.ShootWhenStill(list), "layer-panel-hidden.png");

    // The panel put away by the same menu item, and the painting saved.
    session.OpenMenu(kWindowMenu);
    session.MenuKey("Up", kLayerPanelUp);
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(panel.id)) << "Toggle Layer Panel left the panel up";
    ASSERT_TRUE(session.WaitForFocus(session.Main().id));
    session.Shortcut("ctrl+shift+s");
    ASSERT_TRUE(session.SaveInChooser(path)) << "Save As showed no chooser";
    ASSERT_TRUE(session.WaitForWindow("stack")) << "the window is not titled after the saved file";

    const std::vector<SLayerLine> stack = LayerStackOf(path);
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack.back().name, "Moved") << "the dragged layer is not at the bottom";
    EXPECT_EQ(stack.back().shown, 1);
    EXPECT_EQ(stack.front().shown, 0) << "the top layer was not hidden";
    for (size_t i = 1; i + 1 < stack.size(); ++i)
        EXPECT_EQ(stack[i].shown, 1) << stack[i].name;
}

// The menu button of a row opens the row's menu; its Layer Effects… opens
// the layer effects dialog.
TEST(LayerPanelWindow, ARowsMenuOpensTheLayerEffects)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> shown = ToggleLayerPanel(session);
    ASSERT_TRUE(shown) << "Window ▸ Toggle Layer Panel showed no panel";
    OpenTopRowMenu(session, shown->box);
    // GTK wants the screen to rest between moves inside a menu.
    for (int i = 0; i < kEffectsFromEnd; ++i) {
        session.Key("Up");
        session.ShootWhenStill(session.Shoot().Box());
    }
    KeepShot(session.Shoot(), "layer-panel-row-menu.png");
    const std::vector<WindowInfo> beforeDialog = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> dialog = session.WaitForNewSettledWindow(beforeDialog);
    ASSERT_TRUE(dialog) << "the row menu's Layer Effects… opened no dialog";
    EXPECT_GT(dialog->box.width, kEffectsDialogWidth) << "the dialog opened is not the layer effects";
    KeepShot(session.ShootWhenStill(dialog->box), "layer-panel-row-effects.png");
    ASSERT_TRUE(session.WaitForFocus(dialog->id));
    session.Key("Escape");
    EXPECT_TRUE(session.WaitForWindowGone(dialog->id)) << "Escape did not close the dialog";
}

// The Blend Mode submenu at the end of a row's menu sets the row's layer's
// mode, which the saved painting keeps.
TEST(LayerPanelWindow, ARowsBlendModeSubmenuSetsTheModeTheFileKeeps)
{
    ScratchFolder files;
    const std::string path = files / "blend.ptg";
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> shown = ToggleLayerPanel(session);
    ASSERT_TRUE(shown) << "Window ▸ Toggle Layer Panel showed no panel";
    const WindowInfo panel = *shown;
    OpenTopRowMenu(session, panel.box);
    // Blend Mode is the menu's last item; Right opens it on Normal, and the
    // next mode down is the one taken.
    for (const char* key : {"Up", "Right", "Down"}) {
        session.Key(key);
        session.ShootWhenStill(session.Shoot().Box());
    }
    KeepShot(session.Shoot(), "layer-panel-row-blend.png");
    session.Key("Return");
    session.ShootWhenStill(panel.box);

    session.OpenMenu(kWindowMenu);
    session.MenuKey("Up", kLayerPanelUp);
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(panel.id)) << "Toggle Layer Panel left the panel up";
    ASSERT_TRUE(session.WaitForFocus(session.Main().id));
    session.Shortcut("ctrl+shift+s");
    ASSERT_TRUE(session.SaveInChooser(path)) << "Save As showed no chooser";
    ASSERT_TRUE(session.WaitForWindow("blend")) << "the window is not titled after the saved file";
    const std::vector<SLayerLine> stack = LayerStackOf(path);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_GT(stack[0].blend, 0) << "the layer kept the Normal mode";
}

} // namespace
