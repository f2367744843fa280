// The library the program ships, as a new user meets it: with an empty home
// folder, a shipped oil brush preset picked in Window ▸ Presets changes the
// brush's stroke; a shipped custom brush preset paints with its shipped
// brush head, and so does a shipped head picked in the bitmap brush
// designer; New Category… in View ▸ Brush Heads… and View ▸ Paper
// Grains… makes a category the pane shows; Add… in View ▸ Brush Heads…
// adds a chosen picture to the category on the page.
#include "window/LibraryCategories.h"
#include "window/ShotKeeping.h"
#include "window/StrokeMeasure.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ShippedLibrary.h"

namespace {

namespace fs = std::filesystem;

// The menus: Window is three right of File, Tools four, View five.
// Window ▸ Presets (the keys skip the separators); Tools ▸ Custom Brush;
// View ▸ Paper Grains… and Brush Heads….
constexpr int kWindowMenu = 3, kPresetsItem = 9;
constexpr int kToolsMenu = 4, kCustomBrushItem = 1;
constexpr int kViewMenu = 5, kPaperGrainsItem = 9, kBrushHeadsItem = 11;
// Inside a library's window: the Add… button, the New Category… button
// from the bottom, the group column's buttons, the page's first tile.
constexpr int kAddX = 45, kAddY = 47, kNewCategoryX = 87, kNewCategoryFromBottom = 77;
constexpr int kGroupColumnX = 5, kGroupColumnY = 62, kGroupColumnWidth = 152, kGroupColumnHeight = 220;
constexpr int kPageX = 175, kPageY = 32, kPageWidth = 255, kPageHeight = 260;
// Inside a library's window: the group buttons' middles (the categories
// by name, under the Library and Received tabs of live painting) and the
// first tile's middle.
constexpr int kGroupX = 80, kFirstGroupY = 76 + librarycategories::kTabsHeight, kGroupStep = 27;
constexpr int kTileX = 220, kTileY = 92;
// Inside the bitmap brush designer's window: the head's button, its
// thumbnail, the OK button from the bottom right.
constexpr int kHeadButtonX = 290, kHeadButtonY = 190, kThumbX = 258, kThumbY = 137, kThumbSide = 64;
constexpr int kDesignerOKFromRight = 58, kDesignerOKFromBottom = 24;
// The head button's menu: Load from File…, Brush Bitmaps…
constexpr int kBrushBitmapsItem = 1;
// Inside the presets pane's window: the first tile, the step to the next.
constexpr int kPresetTileX = 275, kPresetTileY = 58, kPresetTileStep = 56;
// A change of colour that no redraw of the same pixels makes; the custom
// brush lays thin paint.
constexpr int kPaintedDistance = 12;

// The window a menu item opened, settled.
std::optional<WindowInfo> OpenFromMenu(WindowSession& session, int menu, int item)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(menu, item);
    return session.WaitForNewSettledWindow(known);
}

// A level stroke across the canvas at the height (a share of it): how
// thick it shows.
int StrokeWidth(WindowSession& session, double at)
{
    const ScreenBox canvas = session.Canvas();
    const int y = canvas.y + int(canvas.height * at);
    const ScreenBox band{canvas.x, y - 80, canvas.width, 160};
    session.Drag(canvas.CentreX() - 120, y, canvas.CentreX() + 120, y);
    session.ParkPointer();
    session.WaitUntil([&] { return StrokeThickness(session.Shoot(band), band) > 4; });
    return StrokeThickness(session.ShootWhenStill(band), band);
}

// The presets pane of the current tool: its tile at the index clicked, the
// pane closed again.
void PickPreset(WindowSession& session, int index, const std::string& shot)
{
    const std::optional<WindowInfo> pane = OpenFromMenu(session, kWindowMenu, kPresetsItem);
    ASSERT_TRUE(pane) << "Window ▸ Presets showed no pane";
    KeepShot(session.ShootWhenStill(pane->box), shot);
    session.Click(pane->box.x + kPresetTileX, pane->box.y + kPresetTileY + index * kPresetTileStep);
    KeepShot(session.ShootWhenStill(pane->box), shot + "-picked");
    session.CloseByWindowManager(pane->id);
    ASSERT_TRUE(session.WaitForWindowGone(pane->id));
}

// How much of the box around a dab at (x, y) its paint fills: the painted
// pixels over their bounding box's area (0 when nothing was painted).
double DabFill(const Screenshot& after, const Screenshot& before, int x, int y, int reach)
{
    int left = x + reach, right = x - reach, top = y + reach, bottom = y - reach, painted = 0;
    for (int py = y - reach; py <= y + reach; ++py)
        for (int px = x - reach; px <= x + reach; ++px)
            if (ColourDistance(after.Pixel(px, py), before.Pixel(px, py)) > kPaintedDistance) {
                ++painted;
                left = std::min(left, px), right = std::max(right, px);
                top = std::min(top, py), bottom = std::max(bottom, py);
            }
    return painted ? double(painted) / double((right - left + 1) * (bottom - top + 1)) : 0;
}

// A dab of the current brush at (x, y), the pen moved a pixel: how much of
// its box it fills.
double Dab(WindowSession& session, int x, int y, int reach)
{
    const ScreenBox canvas = session.Canvas();
    const Screenshot before = session.ShootWhenStill(canvas);
    session.Drag(x, y, x + 1, y, 2);
    session.ParkPointer();
    Screenshot after;
    session.WaitUntil([&] { return (after = session.ShootWhenStill(canvas)) != before; });
    return DabFill(after, before, x, y, reach);
}

ScreenBox GroupColumn(const WindowInfo& pane)
{
    return {pane.box.x + kGroupColumnX, pane.box.y + kGroupColumnY, kGroupColumnWidth, kGroupColumnHeight};
}

ScreenBox Page(const WindowInfo& pane)
{
    return {pane.box.x + kPageX, pane.box.y + kPageY, kPageWidth, kPageHeight};
}

} // namespace

TEST(ShippedLibraryWindow, AShippedPresetNarrowsTheOilBrush)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const int before = StrokeWidth(session, 0.3);
    ASSERT_GT(before, 10) << "the oil brush painted no stroke";
    // The oil brush's shipped presets: Dry Bristle first, a smaller brush.
    ASSERT_NO_FATAL_FAILURE(PickPreset(session, 0, "shipped-oil-presets"));
    const int after = StrokeWidth(session, 0.7);
    KeepShot(session.ShootWhenStill(session.Canvas()), "shipped-oil-strokes");
    EXPECT_LT(after * 4, before * 3) << "the preset left the brush's size: " << before << " then " << after;
    EXPECT_GT(after, 5) << "the preset's brush paints nothing";
}

TEST(ShippedLibraryWindow, AShippedCustomBrushPresetStampsItsStarHead)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    session.ChooseMenuItem(kToolsMenu, kCustomBrushItem);
    const ScreenBox canvas = session.Canvas();
    const int y = canvas.CentreY(), reach = std::min(canvas.height / 2 - 10, 120);
    const double round = Dab(session, canvas.CentreX() - canvas.width / 4, y, reach);
    KeepShot(session.ShootWhenStill(canvas), "shipped-custom-round-dab");
    ASSERT_GT(round, 0.5) << "the custom brush's own round head painted no round dab";
    // The custom brush's shipped presets: Chalky Round, Dry Bristle, Sponge
    // Dabber, Star Stamp.
    ASSERT_NO_FATAL_FAILURE(PickPreset(session, 3, "shipped-custom-presets"));
    const double star = Dab(session, canvas.CentreX() + canvas.width / 4, y, reach);
    KeepShot(session.ShootWhenStill(canvas), "shipped-custom-dabs");
    EXPECT_GT(star, 0.1) << "the star stamp painted nothing";
    EXPECT_LT(star, round - 0.2) << "the dab is not star-shaped: it fills " << star << " of its box, the round "
                                 << round;
}

TEST(ShippedLibraryWindow, AShippedHeadPickedInTheDesignerPaintsItsShape)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    session.ChooseMenuItem(kToolsMenu, kCustomBrushItem);
    const ScreenBox canvas = session.Canvas();
    const int y = canvas.CentreY(), reach = std::min(canvas.height / 2 - 10, 120);
    const double round = Dab(session, canvas.CentreX() - canvas.width / 4, y, reach);
    ASSERT_GT(round, 0.5) << "the custom brush's own round head painted no round dab";

    // Tools ▸ Bitmap Brush Designer… is the Tools menu's last item.
    std::vector<WindowInfo> known = session.Windows();
    session.OpenMenu(kToolsMenu);
    session.MenuKey("Up");
    session.Key("Return");
    const std::optional<WindowInfo> designer = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(designer) << "Tools ▸ Bitmap Brush Designer… showed no dialog";
    const ScreenBox thumb{designer->box.x + kThumbX, designer->box.y + kThumbY, kThumbSide, kThumbSide};
    const Screenshot roundThumb = session.ShootWhenStill(thumb);
    known = session.Windows();
    ASSERT_TRUE(session.ClickForMenu(designer->box.x + kHeadButtonX, designer->box.y + kHeadButtonY))
        << "the head's button showed no menu";
    session.MenuKey("Down", kBrushBitmapsItem + 1);
    session.Key("Return");
    const std::optional<WindowInfo> picker = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(picker) << "Brush Bitmaps… showed no brush heads";
    // The shipped "Shapes", the third category; its first head, the crescent.
    const Screenshot opened = session.ShootWhenStill(Page(*picker));
    session.Click(picker->box.x + kGroupX, picker->box.y + kFirstGroupY + 2 * kGroupStep);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(Page(*picker)) != opened; }))
        << "the Shapes category did not open";
    KeepShot(session.ShootWhenStill(picker->box), "shipped-designer-heads");
    session.DoubleClick(picker->box.x + kTileX, picker->box.y + kTileY);
    ASSERT_TRUE(session.WaitForWindowGone(picker->id)) << "the double click did not pick the head";
    EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(thumb) != roundThumb; }))
        << "the designer's head did not change";
    KeepShot(session.ShootWhenStill(designer->box), "shipped-designer-crescent");
    session.Click(designer->box.x + designer->box.width - kDesignerOKFromRight,
                  designer->box.y + designer->box.height - kDesignerOKFromBottom);
    ASSERT_TRUE(session.WaitForWindowGone(designer->id)) << "OK did not close the designer";

    const double crescent = Dab(session, canvas.CentreX() + canvas.width / 4, y, reach);
    KeepShot(session.ShootWhenStill(canvas), "shipped-designer-dabs");
    EXPECT_GT(crescent, 0.1) << "the crescent head painted nothing";
    EXPECT_LT(crescent, round - 0.15) << "the dab is not the crescent: it fills " << crescent
                                      << " of its box, the round " << round;
}

TEST(ShippedLibraryWindow, NewCategoryAddsACategoryToTheLibraryPane)
{
    struct Library {
        int item;
        const char* folder;
    };
    for (const Library library : {Library{kBrushHeadsItem, "Brush Heads"}, Library{kPaperGrainsItem, "Paper Grains"}}) {
        SCOPED_TRACE(library.folder);
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> pane = OpenFromMenu(session, kViewMenu, library.item);
        ASSERT_TRUE(pane) << "the View menu showed no library";
        const Screenshot groups = session.ShootWhenStill(GroupColumn(*pane));
        const std::vector<WindowInfo> known = session.Windows();
        session.Click(pane->box.x + kNewCategoryX, pane->box.y + pane->box.height - kNewCategoryFromBottom);
        const std::optional<WindowInfo> prompt = session.WaitForNewWindow(known);
        ASSERT_TRUE(prompt) << "New Category… asked for no name";
        ASSERT_TRUE(session.WaitForFocus(prompt->id));
        session.Key("ctrl+a");
        session.Type("Sketchbook");
        session.Key("Return");
        ASSERT_TRUE(session.WaitForWindowGone(prompt->id)) << "the name prompt stays up";
        const fs::path made = fs::path(session.DataFolder()) / "pictova/Library" / library.folder / "Sketchbook";
        EXPECT_TRUE(session.WaitUntil([&] { return fs::is_directory(made); })) << "no category folder " << made;
        EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(GroupColumn(*pane)) != groups; }))
            << "the pane does not show the new category";
        KeepShot(session.ShootWhenStill(pane->box), std::string("shipped-new-category-") + library.folder);
    }
}

TEST(ShippedLibraryWindow, AddPutsAChosenPictureIntoTheBrushHeadsOnThePage)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = OpenFromMenu(session, kViewMenu, kBrushHeadsItem);
    ASSERT_TRUE(pane) << "View ▸ Brush Heads… showed no library";
    const Screenshot page = session.ShootWhenStill(Page(*pane));
    const std::vector<WindowInfo> known = session.Windows();
    session.Click(pane->box.x + kAddX, pane->box.y + kAddY);
    const std::optional<WindowInfo> chooser = session.WaitForNewWindow(known);
    ASSERT_TRUE(chooser) << "Add… showed no file chooser";
    // A picture the user has: one of the shipped heads of another category.
    const fs::path picture = shippedlibrary::Folder() / "Brush Heads/Shapes/Heart.png";
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, picture.string())) << "the chooser did not take the file";
    // The first category, "Bristle", is on the page.
    const fs::path added = fs::path(session.DataFolder()) / "pictova/Library/Brush Heads/Bristle/Heart.png";
    EXPECT_TRUE(session.WaitUntil([&] { return fs::exists(added); })) << "no head was added at " << added;
    EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(Page(*pane)) != page; }))
        << "the page does not show the added head";
    KeepShot(session.ShootWhenStill(pane->box), "shipped-head-added");
}
