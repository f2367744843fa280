// A reference image as a user meets it: Window ▸ References, its Load
// Reference Image button and the chooser bring a small picture up in a
// window of its own; Shift-dragging pans it, Ctrl-dragging zooms it, the
// sampler takes a colour from it that a stroke then paints with, and the
// window comes back, zoomed as it was, when the saved painting reopens.
#include "support/ScratchFolder.h"
#include "window/ReferencePicture.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace refpicture;

// Load Reference Image…, Show All and Hide All References follow References
// in the Window menu; Tools stands fourth, with the oil brush first and the
// sampler sixth.
constexpr int kLoadItem = kReferencesItem + 1, kShowAllItem = kReferencesItem + 2,
              kHideAllItem = kReferencesItem + 3, kToolsMenu = 4, kOilBrushItem = 0, kSamplerItem = 5;
// View stands fifth; Toggle Toolbox is its twenty-ninth item.
constexpr int kViewMenu = 5, kToggleToolboxItem = 28;
// A window's menu: Make Tracing Image is its fifth item and Add to Toolbox
// its sixth (the keys pass over separators).
constexpr int kDefaultSizeDowns = 1, kMakeTracingDowns = 5, kAddToToolboxDowns = 6;
// The picture's halves seen through the tracing veil: paler, one hue still ahead.
bool IsVeiledRed(uint32_t p)
{
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return g > 80 && r > g + 40 && r > b + 40;
}
bool IsVeiledBlue(uint32_t p)
{
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return g > 80 && b > g + 40 && b > r + 40;
}
// What a reference window shows where its picture ends.
bool IsOutside(uint32_t p) { return ColourDistance(p, 0xF0F0F8) < 6; }

// The smallest box round the picture's pixels in the shot: empty when none.
ScreenBox PictureIn(const Screenshot& shot)
{
    const ScreenBox box = shot.Box();
    int left = box.x + box.width, top = box.y + box.height, right = box.x - 1, bottom = box.y - 1;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (IsPicture(shot.Pixel(x, y)))
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

// Window ▸ Load Reference Image… and the chooser: the window that shows the picture.
std::optional<WindowInfo> LoadThroughWindowMenu(const WindowSession& session, const std::string& path)
{
    session.ChooseMenuItem(kWindowMenu, kLoadItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    if (!chooser || !session.WaitForFocus(chooser->id) || !session.ChooseInFileChooser(*chooser, path))
        return std::nullopt;
    std::optional<WindowInfo> reference;
    if (!session.WaitUntil([&] { return (reference = ReferenceWindow(session)).has_value(); }))
        return std::nullopt;
    return session.WaitForWindowSettled(reference->id);
}

// A right click on the picture opens the window's menu; the item `downs` keys down is taken.
void ChooseFromWindowMenu(const WindowSession& session, const WindowInfo& window, int downs)
{
    session.ClickForMenu(window.box.CentreX(), window.box.CentreY(), 3);
    session.MenuKey("Down", downs);
    session.Key("Return");
}

} // namespace

TEST(ReferenceWindow, ALoadedImageFloatsZoomsGivesAColourAndIsSaved)
{
    ScratchFolder files;
    const std::string path = files / "refs.ptg";
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/halves.png", kWidth, kHeight));

        // Window ▸ References opens the pane.
        const std::optional<WindowInfo> pane = OpenReferencesPane(session);
        ASSERT_TRUE(pane) << "Window ▸ References showed no pane";
        KeepShot(session.ShootWhenStill(pane->box), "references-pane.png");

        // Its button asks for the picture.
        ASSERT_TRUE(LoadFromPane(session, *pane, "~/halves.png")) << "the picture came up in no window";
        std::optional<WindowInfo> reference;
        ASSERT_TRUE(session.WaitUntil([&] { return (reference = ReferenceWindow(session)).has_value(); }))
            << "no window shows the picture";
        const Screenshot first = session.ShootWhenStill(reference->box);
        KeepShot(first, "reference-window.png");
        const ScreenBox image = PictureIn(first);
        // A new window is tilted by up to 0.05 radians: a few pixels more round the picture.
        ASSERT_NEAR(image.width, kWidth, 6) << "the picture is not shown at its own size";
        ASSERT_NEAR(image.height, kHeight, 12);
        const int cy = image.CentreY();
        EXPECT_TRUE(IsRed(first.Pixel(image.x + 45, cy)));
        EXPECT_TRUE(IsBlue(first.Pixel(image.x + 150, cy)));

        // Shift-dragged 60 to the left, the picture pans: blue reaches
        // 45 in, and past its right edge the window shows its blank.
        session.Hold("shift", true);
        session.Drag(image.x + 150, cy, image.x + 90, cy, 12);
        session.Hold("shift", false);
        ASSERT_TRUE(session.WaitUntil([&] { return IsBlue(session.Shoot(reference->box).Pixel(image.x + 45, cy)); }))
            << "Shift-dragging did not pan the picture";
        const Screenshot panned = session.ShootWhenStill(reference->box);
        KeepShot(panned, "reference-panned.png");
        EXPECT_TRUE(IsOutside(panned.Pixel(image.x + 170, cy)));

        // Ctrl-dragged 50 to the right, it zooms in twice about its centre:
        // 150 in now shows the picture's blue.
        session.Hold("ctrl", true);
        session.Drag(image.x + 100, cy, image.x + 150, cy, 10);
        session.Hold("ctrl", false);
        ASSERT_TRUE(session.WaitUntil([&] { return IsBlue(session.Shoot(reference->box).Pixel(image.x + 150, cy)); }))
            << "Ctrl-dragging did not zoom the picture";
        const Screenshot zoomed = session.ShootWhenStill(reference->box);
        KeepShot(zoomed, "reference-zoomed.png");
        EXPECT_TRUE(IsOutside(zoomed.Pixel(image.x + 195, cy)));
        EXPECT_EQ(Count(zoomed, &IsRed), 0) << "zoomed in on the blue half, no red is left";

        // Tools ▸ Sampler, a click on the picture, then a stroke with the oil brush paints blue.
        session.ChooseMenuItem(kToolsMenu, kSamplerItem);
        session.Click(image.x + 100, cy);
        session.ChooseMenuItem(kToolsMenu, kOilBrushItem);
        session.ParkPointer();
        const ScreenBox painting = session.Painting();
        const Screenshot blank = session.ShootWhenStill(painting);
        // Below the references pane, which stands in the middle of the window.
        const int sy = painting.y + painting.height - 70, sx = painting.x + painting.width / 2;
        session.Drag(sx - 100, sy, sx + 100, sy, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != blank; })) << "the stroke painted nothing";
        const Screenshot stroked = session.ShootWhenStill(painting);
        KeepShot(stroked, "reference-sampled-stroke.png");
        const uint32_t paint = stroked.Pixel(sx, sy);
        EXPECT_GT(int(paint & 0xFF), int(paint >> 16 & 0xFF) + 80) << "the stroke is not the picture's blue";

        // Saved, the painting keeps the window.
        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("refs")) << "the window is not titled after the saved file";
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    // File ▸ Open brings the painting back with its window.
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({}, "Untitled"));
    ASSERT_TRUE(reopened.OpenPainting(path, "refs")) << "File ▸ Open did not open the painting";
    std::optional<WindowInfo> again;
    ASSERT_TRUE(reopened.WaitUntil([&] { return (again = ReferenceWindow(reopened)).has_value(); }))
        << "the reopened painting brought no reference window";
    const Screenshot kept = reopened.ShootWhenStill(again->box);
    KeepShot(kept, "reference-reopened.png");
    EXPECT_TRUE(reopened.WaitForFocus(reopened.Main().id)) << "the restored window took the keyboard";
    EXPECT_EQ(Count(kept, &IsRed), 0) << "the window did not keep its zoom on the blue half";
    EXPECT_GT(Count(kept, &IsBlue), 5000);
}

// From the Window menu a picture is loaded, hidden with every other window
// and shown again; its own menu makes it the tracing image, which veils the
// painting with its halves, and adds it to the toolbox, whose panel shows it.
TEST(ReferenceWindow, ItsMenuTracesItAndAddsItToTheToolboxAndTheWindowMenuHidesAndShowsAll)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/halves.png", kWidth, kHeight));
    const std::optional<WindowInfo> reference = LoadThroughWindowMenu(session, "~/halves.png");
    ASSERT_TRUE(reference) << "Window ▸ Load Reference Image… brought up no window with the picture";
    EXPECT_TRUE(session.WaitForFocus(session.Main().id)) << "the new window took the keyboard";
    KeepShot(session.ShootWhenStill(session.Main().box), "reference-from-window-menu.png");

    // Dragged with the right button, the window moves and no menu opens.
    const std::vector<WindowInfo> loaded = session.Windows();
    const ScreenBox at = reference->box;
    session.Drag(at.CentreX(), at.y + 60, at.CentreX() + 80, at.y + 100, 12, 3);
    std::optional<WindowInfo> moved;
    ASSERT_TRUE(session.WaitUntil([&] {
        moved = session.WaitForWindowSettled(reference->id);
        return moved && moved->box.x - at.x > 70 && moved->box.y - at.y > 30;
    })) << "a right-drag did not move the window";
    // A menu would have come with the release, before the window settled.
    EXPECT_EQ(session.Windows().size(), loaded.size()) << "a right-drag opened the menu";

    session.ChooseMenuItem(kWindowMenu, kHideAllItem);
    ASSERT_TRUE(session.WaitUntil([&] { return !ReferenceWindow(session).has_value(); }))
        << "Hide All References left the window up";
    session.ChooseMenuItem(kWindowMenu, kShowAllItem);
    std::optional<WindowInfo> shown;
    ASSERT_TRUE(session.WaitUntil([&] { return (shown = ReferenceWindow(session)).has_value(); }))
        << "Show All References did not bring the window back";
    shown = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(shown);

    // Dragged round by its top edge, the window turns; Default Size turns it back.
    const ScreenBox straight = PictureIn(session.ShootWhenStill(shown->box));
    // (Left of the pin, which moves the window.)
    const int edgeX = shown->box.CentreX() - 40;
    session.Drag(edgeX, shown->box.y + 7, edgeX + 160, shown->box.y + 7, 16);
    std::optional<WindowInfo> turned;
    ASSERT_TRUE(session.WaitUntil([&] {
        turned = ReferenceWindow(session);
        return turned && PictureIn(session.Shoot(turned->box)).height > straight.height + 40;
    })) << "a drag on the top edge did not turn the window";
    turned = session.WaitForWindowSettled(turned->id);
    ASSERT_TRUE(turned);
    KeepShot(session.ShootWhenStill(turned->box), "reference-turned.png");
    ChooseFromWindowMenu(session, *turned, kDefaultSizeDowns);
    ASSERT_TRUE(session.WaitUntil([&] {
        shown = ReferenceWindow(session);
        return shown && std::abs(PictureIn(session.Shoot(shown->box)).height - kHeight) <= 2;
    })) << "Default Size did not turn the window back";
    shown = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(shown);
    KeepShot(session.ShootWhenStill(shown->box), "reference-straightened.png");

    // Make Tracing Image: the painting shows both halves through the veil.
    const ScreenBox painting = session.Painting();
    ChooseFromWindowMenu(session, *shown, kMakeTracingDowns);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] {
        const Screenshot shot = session.Shoot(painting);
        return Count(shot, &IsVeiledRed) > 2000 && Count(shot, &IsVeiledBlue) > 2000;
    })) << "the painting shows no tracing image of the picture";
    KeepShot(session.ShootWhenStill(painting), "reference-traced.png");

    // Add to Toolbox asks for a name; the toolbox panel then shows the picture.
    std::vector<WindowInfo> known = session.Windows();
    ChooseFromWindowMenu(session, *shown, kAddToToolboxDowns);
    const std::optional<WindowInfo> prompt = session.WaitForNewWindow(known);
    ASSERT_TRUE(prompt) << "Add to Toolbox asked for no name";
    ASSERT_TRUE(session.WaitForFocus(prompt->id));
    session.Key("ctrl+a");
    session.Type("Halves");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id));
    // Hidden, the window cannot stand in front of the panel in the pictures.
    session.ChooseMenuItem(kWindowMenu, kHideAllItem);
    ASSERT_TRUE(session.WaitUntil([&] { return !ReferenceWindow(session).has_value(); }));
    known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kToggleToolboxItem);
    const std::optional<WindowInfo> panel = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(panel) << "View ▸ Toggle Toolbox showed no panel";
    const Screenshot toolbox = session.ShootWhenStill(panel->box);
    KeepShot(toolbox, "reference-in-toolbox.png");
    EXPECT_GT(Count(toolbox, &IsRed), 100) << "the toolbox shows no red half";
    EXPECT_GT(Count(toolbox, &IsBlue), 100) << "the toolbox shows no blue half";
    EXPECT_TRUE(session.Running());
}
