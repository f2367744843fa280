// The commands as a user reaches them in the real program: a new painting
// from Ctrl+N, a stroke on it taken back with Ctrl+Z and brought back with
// Ctrl+Shift+Z, and the painting written as a PNG from File ▸ Export….
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// A change of colour that no redraw of the same pixels makes.
constexpr int kPaintedDistance = 40;

TEST(CommandsWindow, ANewPaintingTakesAStrokeUndoRedoAndAnExport)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    // The export chooser opens in the home folder: a bare name is typed,
    // which the chooser's completion of folder names cannot interrupt.
    const std::string path = session.HomeFolder() + "/stroke.png";

    // Ctrl+N: the new painting pane; Return takes its OK.
    const std::vector<WindowInfo> known = session.Windows();
    session.Shortcut("ctrl+n");
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "Ctrl+N showed no new painting pane";
    ASSERT_TRUE(session.WaitForFocus(pane->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id));
    ASSERT_TRUE(session.WaitUntil([&] { return session.MainTitle() != "Untitled" && !session.MainTitle().empty(); }))
        << "no new painting";
    const std::string name = session.MainTitle();

    // A stroke across the middle of the new painting, which lies below the
    // bar over the canvas; the pictures leave out the bar, whose undo
    // buttons change too.
    const ScreenBox painting = session.Painting();
    const int x = painting.CentreX(), y = painting.CentreY();
    const Screenshot blank = session.ShootWhenStill(painting);
    session.Drag(x - 150, y - 30, x + 150, y + 30);
    // The brush's ring follows the pointer: over the menu bar it is in no
    // screenshot, and the shortcuts' modifiers find the arrow there.
    const ScreenBox main = session.Main().box;
    session.MoveTo(main.x + 20, main.y + 12);
    ASSERT_TRUE(session.WaitForWindow("*" + name));
    const Screenshot painted = session.ShootWhenStill(painting);
    ASSERT_GT(ColourDistance(painted.Pixel(x, y), blank.Pixel(x, y)), kPaintedDistance);

    // Edit ▸ Undo and Redo by their shortcuts.
    session.Shortcut("ctrl+z");
    ASSERT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(painting).SamePixels(blank); }))
        << "Ctrl+Z left the stroke";
    session.Shortcut("ctrl+shift+z");
    ASSERT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(painting).SamePixels(painted); }))
        << "Ctrl+Shift+Z did not bring the stroke back";

    // File ▸ Export… through the menu bar: a click opens the File menu,
    // Export… is its sixth item.
    session.ChooseMenuItem(0, 5);
    const std::optional<WindowInfo> chooser = session.SaveInChooser("stroke.png");
    ASSERT_TRUE(chooser) << "File ▸ Export… showed no chooser";
    ASSERT_TRUE(session.WaitUntil([&] { return std::filesystem::exists(path); })) << "no PNG was written";
    ASSERT_TRUE(session.WaitForWindowGone(chooser->id));

    // The PNG holds the painting: the stroke through its middle, paper at its corners.
    Screenshot exported;
    ASSERT_TRUE(session.WaitUntil([&] { return exported.Load(path); }));
    const ScreenBox image = exported.Box();
    const uint32_t middle = exported.Pixel(image.CentreX(), image.CentreY());
    const uint32_t corner = exported.Pixel(image.x + 2, image.y + 2);
    EXPECT_GT(ColourDistance(middle, corner), kPaintedDistance)
        << std::hex << "middle " << middle << " corner " << corner;
    EXPECT_GT(corner & 0xFF, 0xC0u) << "the paper is not white";
    EXPECT_TRUE(session.Running());
}

} // namespace
