// The questions and the progress of long work as a user meets them in the
// real program: a layer renamed through Layer ▸ Rename… (Escape keeps the
// name, Return takes the one typed), and the progress pane on the screen
// while a large painting opens.
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The Layer menu stands after File and Edit.
constexpr int kLayerMenu = 2;
// File: New…, Open…, Open Recent, Import Image to Layer…, Import…, Export…,
// Print…, then Close.
constexpr int kCloseItem = 7;

// Opens the menu that is `right` menus to the right of File and chooses its
// item at `down` (0 the first); the new window that shows then.
std::optional<WindowInfo> ChooseFromMenu(const WindowSession& session, int right, int down)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(right, down);
    return session.WaitForNewWindow(known);
}

// Layer ▸ Rename…: the prompt's window once it has the focus, and its look.
std::optional<WindowInfo> AskForLayerName(const WindowSession& session, Screenshot& look)
{
    std::optional<WindowInfo> prompt = ChooseFromMenu(session, kLayerMenu, 0);
    if (!prompt || !session.WaitForFocus(prompt->id))
        return std::nullopt;
    look = session.ShootWhenStill(prompt->box);
    return prompt;
}

// Keeps a picture of what the case saw under <build>/window-shots.
void Keep(const Screenshot& shot, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PICTOVA_BUILD_ROOT) / "window-shots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    shot.Save((folder / name).string());
}

// Whether the pane in the box shows its texts and bar: enough pixels much
// darker than the background at the top of its middle.
bool Drawn(const Screenshot& shot, const ScreenBox& box)
{
    const uint32_t background = shot.Pixel(box.x + box.width / 2, box.y + 2);
    int dark = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            dark += (shot.Pixel(x, y) & 0xFF) + 0x60 < (background & 0xFF) ? 1 : 0;
    return dark > 40;
}

} // namespace

TEST(QuestionsWindow, RenamingALayerEscapeKeepsTheNameAndReturnTakesTheOneTyped)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot first, afterEscape, afterReturn;
    std::optional<WindowInfo> prompt = AskForLayerName(session, first);
    ASSERT_TRUE(prompt) << "Layer Rename showed no prompt";
    EXPECT_TRUE(session.Main().box.Contains(prompt->box.CentreX(), prompt->box.CentreY()))
        << "the prompt is not over the painting's window";
    session.Type("Sky");
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id)) << "Escape did not close the prompt";

    prompt = AskForLayerName(session, afterEscape);
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(afterEscape.SamePixels(first)) << "Escape changed the layer's name";
    session.Type("Sky");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id)) << "Return did not close the prompt";

    prompt = AskForLayerName(session, afterReturn);
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(afterReturn.SamePixels(first)) << "Return did not take the name typed";
    const ScreenBox changed = afterReturn.Difference(first);
    EXPECT_GT(changed.height, 0);
    EXPECT_LT(changed.y + changed.height - prompt->box.y, prompt->box.height - 40)
        << "something below the field changed";
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id));
    Keep(first, "rename-prompt-first.png");
    Keep(afterReturn, "rename-prompt-renamed.png");
}

TEST(QuestionsWindow, TheProgressPaneShowsWhileALargePaintingOpens)
{
    ScratchFolder files;
    const std::string path = files / "large.ptg";
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    // A large painting from File ▸ New…, saved.
    std::optional<WindowInfo> pane = ChooseFromMenu(session, 0, 0);
    ASSERT_TRUE(pane) << "File New showed no pane";
    ASSERT_TRUE(session.WaitForFocus(pane->id));
    session.Type("3600");
    session.Key("Tab");
    session.Type("2700");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindow("Untitled-2")) << "no large painting";
    session.Shortcut("ctrl+s");
    std::optional<WindowInfo> chooser = session.SaveInChooser(path);
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(session.WaitForWindow("large")) << "the large painting was not saved";
    session.Shortcut("ctrl+w");
    ASSERT_TRUE(session.WaitForWindow("Untitled"));

    // Opened again: the progress pane comes up over the window while it reads.
    session.Shortcut("ctrl+o");
    chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    const std::vector<WindowInfo> known = session.Windows();
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, path));
    // The pane is a small new window whose title and bar stand out from its background.
    std::optional<WindowInfo> progress;
    Screenshot shown;
    ASSERT_TRUE(session.WaitUntil([&] {
        const std::vector<WindowInfo> windows = session.Windows();
        for (const WindowInfo& window : windows) {
            const bool isNew = std::none_of(known.begin(), known.end(),
                                            [&](const WindowInfo& old) { return old.id == window.id; });
            if (!isNew || window.id == chooser->id || window.box.width > 400 || window.box.height > 120)
                continue;
            shown = session.Shoot(window.box);
            if (Drawn(shown, window.box)) {
                progress = window;
                return true;
            }
        }
        return false;
    })) << "no progress pane while the painting opened";
    Keep(shown, "progress-pane.png");
    // File ▸ Close chosen while the painting is read waits for the work:
    // run inside it, it would close the painting under the reader.
    session.ChooseMenuItem(0, kCloseItem);
    EXPECT_TRUE(session.Main().box.Contains(progress->box.CentreX(), progress->box.CentreY()))
        << "the progress pane is not over the painting's window";
    EXPECT_TRUE(session.WaitForWindowGone(progress->id)) << "the progress pane stayed after the work";
    EXPECT_TRUE(session.WaitForWindow("Untitled")) << "the close chosen while the painting was read was lost";
    EXPECT_TRUE(session.Running());
}
