// Stencils as a user reaches them from the Stencils menu: a ruler guides a
// stroke along its edge and keeps paint off itself, a stencil made from
// a layer's paint keeps a new stroke off the margin round that paint, one
// made from a selection keeps it inside the selected rectangle, a ruler's
// menu puts it into the toolbox, whose panel then shows it, a stencil's
// image goes into the stencil library under the name typed, the stencil
// pane lists the painting's own stencils (their tiles' buttons coming under
// the pointer), a stencil dragged out of the library has the other panels
// stand aside, the move tool hands a stencil to the transform overlay,
// whose handles move and scale it, a stencil keeps its place on the
// paint when the painting is resized, and the library's rulers' category
// makes a ruler from its first tile and guiding stencils from its images.
#include "support/ScratchFolder.h"
#include "window/FoundFile.h"
#include "window/LibraryCategories.h"
#include "window/PaintingSizePane.h"
#include "window/ShotKeeping.h"
#include "window/StencilPicture.h"
#include "window/StickerColours.h"
#include "window/ToolPod.h"
#include "window/WindowDesktop.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Create Ruler and Make Stencil From Layer end the View menu (the keys
// pass over its separators). Stencil From Selection follows them, greyed
// without a selection: the keys pass over it then, so the items after it
// are reached with the same keys whenever nothing is selected.
constexpr int kEditMenu = 1, kToolsMenu = 4, kMoveItem = 3;
// In the preferences, under the 30 high title bar, the second of the
// sections' headers (28 high, one unit apart) is Advanced's; unfolded and
// scrolled to the end of the list, its last toggle (the turn key's) lies
// 191 down the pane.
constexpr int kAdvancedHeaderY = 30 + 28 + 1 + 14, kTurnToggleX = 23, kTurnToggleY = 191;
using stencilpicture::BoxWhere, stencilpicture::ChangedBox,
    stencilpicture::kShownDistance, stencilpicture::kViewMenu, stencilpicture::LoadSquare;
constexpr int kCreateRulerItem = 16, kFromLayerItem = 17, kFromSelectionItem = 18, kStencilPanelItem = 19,
              kToggleToolboxItem = 28;
// In a ruler's menu the keys pass over the greyed Invert and Add to
// Library: Add to Toolbox is the ninth they reach.
constexpr int kRulerAddToToolbox = 9;
// In an image stencil's menu Add to Library… is the tenth.
constexpr int kAddToLibrary = 10;
// In the stencil library's window, the middle of the first tile of the
// page: in the first category, "Rulers", the entry that makes a ruler.
constexpr int kFirstTileX = 220, kFirstTileY = 92;
// The category "Shapes", below "Rulers" in the list under the Library and
// Received tabs of live painting; its first tile is a circle.
constexpr int kShapesGroupX = 80, kShapesGroupY = 168 + librarycategories::kTabsHeight;
// The pane's group of the painting's own stencils, the first of its fixed groups.
constexpr int kStencilsGroupX = 80, kStencilsGroupY = 77;
// That group's page: its first tile's corner, the step to the next tile,
// and where a tile's shown and menu buttons lie in it.
constexpr int kTileLeft = 175, kTileTop = 29, kTileStep = 80, kShownButtonX = 44, kOptionsButtonX = 67,
              kTileButtonY = 11;
// A ruler is 65 pixels thick at the view's zoom.
constexpr int kRulerThickness = 65;
// A change of colour that paint makes.
constexpr int kPaintedDistance = 40;
// The zoom-out button on the bar over the canvas, from the canvas's
// top-right corner: right of the zoom read-out and its zoom-in button.
constexpr int kZoomOutFromRight = 55, kBarMiddle = 10 + 17;

// How many pixels of the box differ by more than the distance.
int Changed(const Screenshot& a, const Screenshot& b, const ScreenBox& box, int distance)
{
    int n = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            n += ColourDistance(a.Pixel(x, y), b.Pixel(x, y)) > distance ? 1 : 0;
    return n;
}

// Chooses a Stencils item and waits until the canvas shows what it made.
bool Choose(const WindowSession& session, int item, Screenshot& before, Screenshot& after)
{
    const ScreenBox canvas = session.Canvas();
    before = session.ShootWhenStill(canvas);
    session.ChooseMenuItem(kViewMenu, item);
    session.ParkPointer();
    if (!session.WaitUntil([&] { return session.Shoot(canvas) != before; }))
        return false;
    after = session.ShootWhenStill(canvas);
    return true;
}

// View ▸ Create Ruler: the view before and with the new ruler, and the box
// where it shows.
void CreateRuler(const WindowSession& session, Screenshot& plain, Screenshot& withRuler, ScreenBox& shown)
{
    ASSERT_TRUE(Choose(session, kCreateRulerItem, plain, withRuler)) << "Stencils ▸ Create Ruler showed nothing";
    shown = ChangedBox(plain, withRuler, session.Painting(), kShownDistance);
    ASSERT_GT(shown.width, 100) << "no ruler across the view";
}

// Opens a panel from the View menu: where it settled, or nothing.
std::optional<WindowInfo> OpenFromView(const WindowSession& session, int item)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, item);
    return session.WaitForNewSettledWindow(known);
}

// The stencil pane opened at its group of the painting's own stencils.
void ShowPaintingsStencils(const WindowSession& session, WindowInfo& pane)
{
    const std::optional<WindowInfo> shown = OpenFromView(session, kStencilPanelItem);
    ASSERT_TRUE(shown) << "View ▸ Toggle Stencil Panel showed no pane";
    pane = *shown;
    const ScreenBox box = pane.box;
    const Screenshot library = session.ShootWhenStill(box);
    session.Click(box.x + kStencilsGroupX, box.y + kStencilsGroupY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(box) != library; })) << "the group showed nothing";
}

// The red of a stencil in its first mode, against paper and shadow greys.
bool Reddish(uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF) - int((pixel >> 8) & 0xFF) > 50;
}

int Brightness(uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
}

// The smallest box of the area holding every reddish pixel.
ScreenBox RedBox(const Screenshot& shot, const ScreenBox& area)
{
    return BoxWhere(area, [&shot](int x, int y) { return Reddish(shot.Pixel(x, y)); });
}

// The mean green of the column's pixels within the rows either side of
// row y, when nearly all of them are reddish; a large value otherwise.
int ColumnGreen(const Screenshot& shot, int x, int y, int rows)
{
    int sum = 0, red = 0;
    for (int r = y - rows; r <= y + rows; ++r) {
        sum += int((shot.Pixel(x, r) >> 8) & 0xFF);
        red += Reddish(shot.Pixel(x, r)) ? 1 : 0;
    }
    return red * 10 >= (2 * rows + 1) * 9 ? sum / (2 * rows + 1) : 1000;
}

// How many rows from the first one below a stencil the paper is darker
// than it was without it, down the column.
int ShadowReach(const Screenshot& plain, const Screenshot& shot, int x, int below)
{
    int rows = 0;
    while (rows < 40 && Brightness(shot.Pixel(x, below + rows)) < Brightness(plain.Pixel(x, below + rows)) - 6)
        ++rows;
    return rows;
}


// A stroke along the row y from `beyond` pixels left of the stencil to as
// far right of it, kept `margin` in from the painting's sides: its ends,
// once the row shows it changed from the shot before (x1 below x0 when it
// never did).
struct SStrokeEnds {
    int x0 = 0, x1 = -1;
};

SStrokeEnds StrokeAcross(const WindowSession& session, const ScreenBox& stencil, int y, const Screenshot& before,
                         int beyond = 60, int margin = 5)
{
    const ScreenBox painting = session.Painting();
    const int x0 = std::max(painting.x + margin, stencil.x - beyond);
    const int x1 = std::min(painting.x + painting.width - margin, stencil.x + stencil.width + beyond);
    session.Drag(x0, y, x1, y, 24);
    session.ParkPointer();
    const ScreenBox row{x0, y - 3, x1 - x0, 7};
    if (!session.WaitUntil([&] { return session.Shoot(row) != before.Crop(row); }))
        return {};
    return {x0, x1};
}

// A white stencil's light on the paper, and the default paint.
bool IsStencilLight(uint32_t p)
{
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > g + 60 && std::abs(g - b) < 40;
}

bool IsPaint(uint32_t p)
{
    const int g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return g > b + 60;
}

// Where a stencil and a stroke across it show: the stencil's box, the
// stroke's, and the gap the stencil left in the stroke along its middle row.
struct SStencilOnStroke {
    ScreenBox stencil, stroke;
    int gapLeft = 0, gapRight = 0;
};

SStencilOnStroke StencilOnStroke(const Screenshot& shot, const ScreenBox& area)
{
    SStencilOnStroke s{Find(shot, area, IsStencilLight), Find(shot, area, IsPaint)};
    const int y = s.stroke.CentreY(), middle = s.stencil.CentreX();
    s.gapLeft = s.gapRight = middle;
    while (s.gapLeft > s.stroke.x && !IsPaint(shot.Pixel(s.gapLeft - 1, y)))
        --s.gapLeft;
    while (s.gapRight < s.stroke.x + s.stroke.width - 1 && !IsPaint(shot.Pixel(s.gapRight + 1, y)))
        ++s.gapRight;
    return s;
}
} // namespace

TEST(StencilWindow, ARulerGuidesAStrokeAlongItsEdgeAndKeepsPaintOffItself)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withRuler;
    ASSERT_TRUE(Choose(session, kCreateRulerItem, plain, withRuler)) << "Stencils ▸ Create Ruler showed nothing";
    KeepShot(withRuler, "stencil-ruler.png");
    const ScreenBox shown = ChangedBox(plain, withRuler, session.Canvas(), kShownDistance);
    ASSERT_GT(shown.width, 100) << "no ruler across the view";
    // The ruler lies level; its light darkens downwards, so its lowest row shows best.
    const int bottom = shown.y + shown.height, top = bottom - kRulerThickness, middle = bottom - kRulerThickness / 2;
    const ScreenBox painting = session.Painting();
    const int x0 = std::max(shown.x, painting.x) + 30;
    const int x1 = std::min(shown.x + shown.width, painting.x + painting.width) - 30;
    ASSERT_GT(x1 - x0, 100) << "the ruler lies off the painting";
    ASSERT_GT(top - 30, painting.y) << "no room above the ruler";

    // From above the ruler to a point inside its far end: the stroke comes
    // down to the top edge and slides along it.
    session.Drag(x0, top - 25, x1, middle, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != withRuler.Crop(painting); }));
    const Screenshot stroke = session.ShootWhenStill(session.Canvas());
    KeepShot(stroke, "stencil-ruler-stroke.png");
    const ScreenBox along{x0 + 40, top - 14, x1 - 20 - (x0 + 40), 16};
    const ScreenBox inside{x0, top + 10, x1 - x0, kRulerThickness - 20};
    EXPECT_GT(Changed(withRuler, stroke, along, kPaintedDistance), along.width)
        << "no paint along the ruler's top edge";
    EXPECT_EQ(Changed(withRuler, stroke, inside, kPaintedDistance), 0) << "paint landed on the ruler";
}

namespace {

// A stroke on the painting made into a stencil (Stencils ▸ Make Stencil
// From Layer); a second stroke across the stencil's margin paints left of
// it and nothing under it. The shots are kept under the prefix.
void LayerStencilMasksAStroke(const WindowSession& session, const std::string& shots)
{
    const ScreenBox painting = session.Painting();
    const int cx = painting.CentreX(), cy = painting.CentreY();
    const Screenshot blank = session.ShootWhenStill(painting);
    session.Drag(cx - 60, cy, cx + 60, cy, 16);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != blank; }))
        << "the first stroke painted nothing";

    Screenshot painted, withStencil;
    ASSERT_TRUE(Choose(session, kFromLayerItem, painted, withStencil))
        << "Stencils ▸ Make Stencil From Layer showed nothing";
    KeepShot(withStencil, shots + ".png");
    const ScreenBox stencil = ChangedBox(painted, withStencil, painting, kShownDistance);
    ASSERT_GT(stencil.width, 150) << "no stencil round the stroke";

    // Across the stencil's margin above the first stroke, from well left of it to well right.
    const int y = stencil.y + 12;
    session.Drag(stencil.x - 60, y, stencil.x + stencil.width + 60, y, 24);
    session.ParkPointer();
    const ScreenBox row{stencil.x - 50, y - 3, stencil.width + 100, 7};
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(row) != withStencil.Crop(row); }));
    const Screenshot after = session.ShootWhenStill(painting);
    KeepShot(after, shots + "-stroke.png");
    const ScreenBox left{stencil.x - 40, y - 3, 30, 7};
    const ScreenBox masked{stencil.x + 20, y - 3, stencil.width - 40, 7};
    EXPECT_GT(Changed(withStencil, after, left, kPaintedDistance), 30) << "no paint left of the stencil";
    EXPECT_EQ(Changed(withStencil, after, masked, kPaintedDistance), 0) << "paint landed under the stencil";
}

} // namespace

TEST(StencilWindow, AStencilFromALayerMasksPaintAroundTheLayersPaint)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    LayerStencilMasksAStroke(session, "stencil-from-layer");
}

// Zoomed out, the stencil's coverage in the painting's mask is computed
// from its image rather than copied from what shows: it masks all the same.
TEST(StencilWindow, AStencilFromALayerMasksPaintZoomedOut)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const Screenshot before = session.ShootWhenStill(canvas);
    session.Click(canvas.x + canvas.width - kZoomOutFromRight, canvas.y + kBarMiddle);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != before; })) << "the view did not zoom out";
    KeepShot(session.ShootWhenStill(canvas), "stencil-zoomed-out.png");
    LayerStencilMasksAStroke(session, "stencil-from-layer-zoomed-out");
}

// A rectangle selected with the selection tool becomes a stencil that masks
// the margin round it: once the selection is gone, a stroke across paints
// inside the rectangle and beyond the margin, and nothing in the margin.
TEST(StencilWindow, AStencilFromASelectionKeepsPaintInsideTheSelection)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const std::optional<toolpod::SToolPod> pod = toolpod::FindToolPod(session);
    ASSERT_TRUE(pod) << "no tool pod in the bottom-left corner";
    ASSERT_TRUE(toolpod::PickTool(session, *pod, toolpod::kSelectionX, toolpod::kSelectionY));
    const Screenshot blank = session.ShootWhenStill(painting);
    const ScreenBox sel{painting.CentreX() - 80, painting.CentreY() - 50, 160, 100};
    session.Drag(sel.x, sel.y, sel.x + sel.width, sel.y + sel.height, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != blank; })) << "no selection showed";

    // The stencil shows in the margin just above the rectangle (the
    // selection's moving outline keeps the view from settling meanwhile).
    session.ChooseMenuItem(kViewMenu, kFromSelectionItem);
    session.ParkPointer();
    const ScreenBox margin{sel.x + 10, sel.y - 10, sel.width - 20, 5};
    ASSERT_TRUE(session.WaitUntil([&] {
        return Changed(blank, session.Shoot(painting), margin, kShownDistance) > margin.width;
    })) << "View ▸ Stencil From Selection showed no stencil round the selection";
    // A click of the selection tool away from it takes the selection away.
    session.Click(painting.CentreX(), painting.y + 30);
    session.ParkPointer();
    const Screenshot withStencil = session.ShootWhenStill(painting);
    ASSERT_FALSE(withStencil.Empty()) << "the selection's outline did not go";
    KeepShot(withStencil, "stencil-from-selection.png");
    // Looked for round the selection only: the pods change as tools are picked.
    const ScreenBox round{sel.x - 100, sel.y - 100, sel.width + 200, sel.height + 200};
    const ScreenBox stencil = ChangedBox(blank, withStencil, round, kShownDistance);
    ASSERT_LT(stencil.x, sel.x - 6) << "no stencil margin left of the selection";
    ASSERT_GT(stencil.x + stencil.width, sel.x + sel.width + 6) << "no stencil margin right of the selection";

    ASSERT_TRUE(toolpod::PickTool(session, *pod, toolpod::kPencilX, toolpod::kPencilY));
    const int y = sel.CentreY();
    const auto [x0, x1] = StrokeAcross(session, stencil, y, withStencil);
    ASSERT_LT(x0, x1) << "the stroke painted nothing";
    const Screenshot after = session.ShootWhenStill(painting);
    KeepShot(after, "stencil-from-selection-stroke.png");
    struct SBand {
        ScreenBox box;
        bool painted;
        const char* what;
    };
    const SBand bands[] = {
        {{x0 + 5, y - 3, std::max(stencil.x - x0 - 15, 1), 7}, true, "beyond the stencil"},
        {{stencil.x + 3, y - 3, std::max(sel.x - stencil.x - 8, 1), 7}, false, "in the margin left of the selection"},
        {{sel.x + 10, y - 3, sel.width - 20, 7}, true, "inside the selection"},
        {{sel.x + sel.width + 5, y - 3, std::max(stencil.x + stencil.width - sel.x - sel.width - 8, 1), 7}, false,
         "in the margin right of the selection"},
    };
    for (const SBand& band : bands) {
        const int changed = Changed(withStencil, after, band.box, kPaintedDistance);
        if (band.painted)
            EXPECT_GT(changed, band.box.width) << "no paint " << band.what;
        else
            EXPECT_EQ(changed, 0) << "paint landed " << band.what;
    }
}

TEST(StencilWindow, AStencilLoadedFromDiskMasksPaintAndComesBackWithThePainting)
{
    ScratchFolder files;
    const std::string path = files / "stencilled.ptg";
    Screenshot plain, withStencil, painted;
    ScreenBox stencil;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_NO_FATAL_FAILURE(LoadSquare(session, plain, withStencil, stencil));
        const ScreenBox canvas = session.Canvas();
        KeepShot(withStencil, "stencil-loaded.png");
        // A third of the mean window side across, with its picture's proportions.
        ASSERT_NEAR(double(stencil.height) / stencil.width, 80.0 / 120.0, 0.15);

        // A stroke across the stencil's middle paints on both sides, not under it.
        const int y = stencil.CentreY();
        const auto [x0, x1] = StrokeAcross(session, stencil, y, withStencil);
        ASSERT_LT(x0, x1) << "the stroke painted nothing";
        painted = session.ShootWhenStill(canvas);
        KeepShot(painted, "stencil-loaded-stroke.png");
        const ScreenBox under{stencil.x + 10, y - 3, stencil.width - 20, 7};
        EXPECT_EQ(Changed(withStencil, painted, under, kPaintedDistance), 0) << "paint landed under the stencil";
        const ScreenBox left{x0 + 5, y - 3, std::max(stencil.x - x0 - 15, 1), 7};
        EXPECT_GT(Changed(withStencil, painted, left, kPaintedDistance), left.width) << "no paint beside the stencil";

        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("stencilled")) << "the window is not titled after the saved file";
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    // File ▸ Open brings the painting back with its stencil where it was.
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({}, "Untitled"));
    ASSERT_TRUE(reopened.OpenPainting(path, "stencilled")) << "File ▸ Open did not open the painting";
    reopened.ParkPointer();
    const ScreenBox inner{stencil.x + 10, stencil.y + 10, stencil.width - 20, stencil.height - 20};
    ASSERT_TRUE(reopened.WaitUntil([&] {
        return Changed(plain, reopened.Shoot(reopened.Canvas()), inner, kShownDistance) > inner.width * inner.height / 2;
    })) << "the reopened painting shows no stencil where it was saved";
    const Screenshot again = reopened.ShootWhenStill(reopened.Canvas());
    KeepShot(again, "stencil-reopened.png");
    EXPECT_LT(Changed(painted, again, inner, kShownDistance), inner.width * inner.height / 10)
        << "the stencil came back looking otherwise";
}

// Edit ▸ Painting Size… scales the painting: a stencil scales with it and
// keeps its place on the paint, still lying over the gap it left in a
// stroke painted across it.
TEST(StencilWindow, AStencilKeepsItsPlaceOnThePaintWhenThePaintingIsResized)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withStencil;
    ScreenBox square;
    ASSERT_NO_FATAL_FAILURE(LoadSquare(session, plain, withStencil, square));
    const ScreenBox painting = session.Painting();
    // Clear of the pods at the painting's sides.
    const SStrokeEnds ends = StrokeAcross(session, square, square.CentreY(), withStencil, 80, 100);
    ASSERT_LT(ends.x0, ends.x1) << "the stroke painted nothing";
    const Screenshot painted = session.ShootWhenStill(painting);
    KeepShot(painted, "stencil-before-resize.png");
    // Clear of the pods in the painting's corners.
    const ScreenBox area = painting.Inset(90, 0, 90, 60);
    const SStencilOnStroke before = StencilOnStroke(painted, area);
    ASSERT_GT(before.stroke.width, square.width + 60) << "the stroke does not cross the stencil";
    ASSERT_NEAR(before.gapLeft, before.stencil.x, 3) << "the stroke's paint reaches under the stencil";

    const std::optional<WindowInfo> pane = OpenPaintingSizePane(session);
    ASSERT_TRUE(pane) << "Edit ▸ Painting Size… showed no pane with the keyboard";
    session.Type("800");
    session.Key("Tab");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not close the pane";
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] {
        const ScreenBox stroke = StencilOnStroke(session.Shoot(painting), area).stroke;
        return !stroke.Empty() && stroke != before.stroke;
    })) << "the resized painting shows no stroke";
    const Screenshot resized = session.ShootWhenStill(painting);
    KeepShot(resized, "stencil-after-resize.png");
    const SStencilOnStroke after = StencilOnStroke(resized, area);
    // The stroke is smaller by the painting's scale; the stencil by the same.
    const double scale = double(after.stroke.width) / before.stroke.width;
    ASSERT_LT(scale, 0.95) << "the painting was not made smaller";
    EXPECT_NEAR(after.stencil.width, before.stencil.width * scale, 4) << "the stencil did not scale with the painting";
    EXPECT_NEAR(after.stencil.height, before.stencil.height * scale, 4);
    EXPECT_NEAR(after.gapLeft, after.stencil.x, 3) << "the stencil's left edge left the gap it made in the stroke";
    EXPECT_NEAR(after.gapRight, after.stencil.x + after.stencil.width - 1, 3)
        << "the stencil's right edge left the gap it made in the stroke";
    EXPECT_GT(after.stroke.CentreY(), after.stencil.y + after.stencil.height / 4) << "the stencil moved off the stroke";
    EXPECT_LT(after.stroke.CentreY(), after.stencil.y + after.stencil.height * 3 / 4)
        << "the stencil moved off the stroke";
}

TEST(StencilWindow, AStencilDraggedOutOfTheLibraryMasksPaint)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const Screenshot plain = session.ShootWhenStill(painting);
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kStencilPanelItem);
    const std::optional<WindowInfo> library = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(library) << "View ▸ Toggle Stencil Panel showed no library";
    const ScreenBox box = library->box;
    KeepShot(session.ShootWhenStill(box), "stencil-library.png");
    const Screenshot rulers = session.ShootWhenStill(box);
    session.Click(box.x + kShapesGroupX, box.y + kShapesGroupY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(box) != rulers; })) << "Shapes showed nothing";
    KeepShot(session.ShootWhenStill(box), "stencil-library-shapes.png");

    // Out of the library onto the painting's left part, which the library leaves free.
    const int dropX = painting.x + painting.width / 5, dropY = painting.CentreY();
    // Quickly: the pointer is over the painting long before the stencil is
    // made, and the held button is still the library's.
    const int fromX = box.x + kFirstTileX, fromY = box.y + kFirstTileY;
    session.Drag(fromX, fromY, dropX, dropY, 12);
    session.ParkPointer();
    // The library closes again from the menu, so that nothing stands over the painting.
    session.ChooseMenuItem(kViewMenu, kStencilPanelItem);
    ASSERT_TRUE(session.WaitForWindowGone(library->id)) << "the library stayed up";
    session.ParkPointer();
    const Screenshot dropped = session.ShootWhenStill(painting);
    KeepShot(dropped, "stencil-dragged-out.png");
    const ScreenBox stencil = ChangedBox(plain, dropped, painting, kShownDistance);
    ASSERT_GT(stencil.width, 80) << "no stencil was dragged out";
    EXPECT_NEAR(stencil.CentreX(), dropX, stencil.width / 4) << "the stencil is not where it was dropped";
    EXPECT_NEAR(stencil.CentreY(), dropY, stencil.height / 4);
    // Nothing was painted on the way from the library to the drop.
    const int wayX = stencil.x + stencil.width + 30;
    ASSERT_LT(wayX + 10, fromX) << "no way between the stencil and the library's tile to look at";
    const int wayY = fromY + (dropY - fromY) * (wayX - fromX) / (dropX - fromX);
    const ScreenBox way{wayX - 10, wayY - 10, 20, 20};
    EXPECT_EQ(Changed(plain, dropped, way, kPaintedDistance), 0) << "the drag painted on its way";

    // A stroke across the circle's middle paints round it, not in it.
    const int y = stencil.CentreY();
    ASSERT_LT(StrokeAcross(session, stencil, y, dropped).x0, stencil.x) << "the stroke painted nothing";
    const Screenshot painted = session.ShootWhenStill(painting);
    KeepShot(painted, "stencil-dragged-out-stroke.png");
    const ScreenBox under{stencil.x + stencil.width / 4, y - 3, stencil.width / 2, 7};
    EXPECT_EQ(Changed(dropped, painted, under, kPaintedDistance), 0) << "paint landed under the stencil";
    const ScreenBox beside{stencil.x + stencil.width + 10, y - 3, 40, 7};
    EXPECT_GT(Changed(dropped, painted, beside, kPaintedDistance), 20) << "no paint beside the stencil";
}

// While a stencil is dragged out of the library the other panels stand
// aside, and come back once it is dropped.
TEST(StencilWindow, OtherPanelsStandAsideWhileAStencilIsDraggedOutOfTheLibrary)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const std::optional<WindowInfo> toolbox = OpenFromView(session, kToggleToolboxItem);
    ASSERT_TRUE(toolbox) << "View ▸ Toggle Toolbox showed no panel";
    const std::optional<WindowInfo> library = OpenFromView(session, kStencilPanelItem);
    ASSERT_TRUE(library) << "View ▸ Toggle Stencil Panel showed no library";
    const auto shown = [&](unsigned long id) {
        const std::vector<WindowInfo> now = session.Windows();
        return std::any_of(now.begin(), now.end(), [id](const WindowInfo& w) { return w.id == id; });
    };
    ASSERT_TRUE(shown(toolbox->id)) << "the library hid the toolbox";

    // The press held on the library's first tile and taken out onto the painting.
    const int fromX = library->box.x + kFirstTileX, fromY = library->box.y + kFirstTileY;
    const int dropX = painting.x + painting.width / 5, dropY = painting.CentreY();
    session.Press(fromX, fromY);
    for (int i = 1; i <= 10; ++i)
        session.MoveTo(fromX + (dropX - fromX) * i / 10, fromY + (dropY - fromY) * i / 10);
    const bool aside = session.WaitUntil([&] { return !shown(toolbox->id) && !shown(library->id); });
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-drag-out-solo.png");
    session.Release();
    EXPECT_TRUE(aside) << "the toolbox stayed up while the stencil was dragged out";
    EXPECT_TRUE(session.WaitUntil([&] { return shown(toolbox->id) && shown(library->id); }))
        << "the panels did not come back once the stencil was dropped";
    session.ParkPointer();
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-drag-out-dropped.png");
}

// The library opens at its rulers' category: its first tile dragged out
// lays a ruler under the pointer, its next (an ellipse) a stencil that
// guides, white where a masking one is red, and a press and release on the
// first tile makes a ruler at random.
TEST(StencilWindow, TheLibrarysRulersMakeARulerFromTheFirstTileAndGuidingStencils)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const std::optional<WindowInfo> library = OpenFromView(session, kStencilPanelItem);
    ASSERT_TRUE(library) << "View ▸ Toggle Stencil Panel showed no library";
    const ScreenBox box = library->box;
    KeepShot(session.ShootWhenStill(box), "stencil-library-rulers.png");
    const int dropX = painting.x + painting.width / 5;
    // Drags the tile out to the point: the box where what it made shows.
    const auto dragOut = [&](int tile, int dropY, const char* shot) {
        const Screenshot before = session.ShootWhenStill(painting);
        session.Drag(box.x + kFirstTileX + tile * kTileStep, box.y + kFirstTileY, dropX, dropY, 12);
        session.ParkPointer();
        EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != before; })) << shot;
        const Screenshot after = session.ShootWhenStill(painting, 10);
        KeepShot(after, shot);
        return std::make_pair(ChangedBox(before, after, painting, kShownDistance), after);
    };

    const int rulerY = painting.y + painting.height / 4;
    const auto [ruler, withRuler] = dragOut(0, rulerY, "stencil-library-ruler.png");
    EXPECT_GT(ruler.width, 100) << "no ruler was dragged out";
    EXPECT_LT(ruler.height, 2 * kRulerThickness) << "what was dragged out is no level ruler";
    EXPECT_NEAR(ruler.CentreY(), rulerY, kRulerThickness) << "the ruler is not where it was dropped";

    const int ellipseY = painting.y + painting.height * 3 / 4;
    const auto [ellipse, withEllipse] = dragOut(1, ellipseY, "stencil-library-ellipse.png");
    ASSERT_GT(ellipse.width, 60) << "no ellipse was dragged out";
    EXPECT_NEAR(ellipse.CentreX(), dropX, ellipse.width / 4) << "the ellipse is not where it was dropped";
    EXPECT_NEAR(ellipse.CentreY(), ellipseY, ellipse.height / 4);
    const ScreenBox middle{ellipse.CentreX() - 10, ellipse.CentreY() - 5, 20, 10};
    EXPECT_EQ(withEllipse.CountWhere(middle, &Reddish), 0) << "the rulers' ellipse masks like a shape";

    // Pressed and let go, the first tile makes a ruler somewhere over the view.
    const Screenshot before = session.ShootWhenStill(painting);
    session.Click(box.x + kFirstTileX, box.y + kFirstTileY);
    session.ParkPointer();
    EXPECT_TRUE(session.WaitUntil([&] { return ChangedBox(before, session.Shoot(painting), painting, kShownDistance).width > 60; }))
        << "a press on the ruler's tile made no ruler";
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-library-ruler-pressed.png");
}

// A stencil's tile in the pane shows its buttons only while the pointer is over it.
TEST(StencilWindow, AStencilsTileShowsItsButtonsWhileThePointerIsOverIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withRuler;
    ScreenBox ruler;
    ASSERT_NO_FATAL_FAILURE(CreateRuler(session, plain, withRuler, ruler));
    WindowInfo pane;
    ASSERT_NO_FATAL_FAILURE(ShowPaintingsStencils(session, pane));
    const ScreenBox box = pane.box;
    const ScreenBox buttons{box.x + kTileLeft + kShownButtonX - 10, box.y + kTileTop, 46, 22};
    const Screenshot away = session.ShootWhenStill(box);
    KeepShot(away, "stencil-tile-away.png");

    // Over the tile's picture, not its buttons: they fade in.
    session.MoveTo(box.x + kTileLeft + 40, box.y + kTileTop + 60);
    ASSERT_TRUE(session.WaitUntil([&] { return Changed(away, session.Shoot(box), buttons, kShownDistance) > 60; }))
        << "the tile's buttons did not come under the pointer";
    const Screenshot over = session.ShootWhenStill(box);
    KeepShot(over, "stencil-tile-hovered.png");
    // And go again once the pointer has left.
    session.MoveTo(box.x + box.width / 2, box.y + 10);
    EXPECT_TRUE(session.WaitUntil([&] { return Changed(away, session.Shoot(box), buttons, kShownDistance) < 10; }))
        << "the tile's buttons stayed after the pointer left";
}

TEST(StencilWindow, TheSpaceBarDragsARulerUpTheView)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withRuler;
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(CreateRuler(session, plain, withRuler, shown));
    const ScreenBox painting = session.Painting();
    const int cx = shown.CentreX(), cy = shown.CentreY();
    // Up by 120 pixels (the painting's upper part is free), the space bar held.
    const int up = std::min(120, cy - painting.y - kRulerThickness);
    ASSERT_GT(up, 40) << "no room above the ruler";
    session.Hold("space", true);
    session.Drag(cx, cy, cx, cy - up, 20);
    session.Hold("space", false);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != withRuler.Crop(painting); }))
        << "the ruler did not move";
    const Screenshot moved = session.ShootWhenStill(painting);
    KeepShot(moved, "stencil-ruler-moved.png");
    const ScreenBox after = ChangedBox(plain, moved, painting, kShownDistance);
    EXPECT_NEAR(after.CentreY(), cy - up, 6) << "the ruler is not where the pointer took it";
    EXPECT_NEAR(after.CentreX(), cx, 6) << "the ruler moved sideways";

    // Undo puts it back where it was.
    session.Shortcut("ctrl+z");
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != moved; })) << "undo left the ruler";
    const Screenshot undone = session.ShootWhenStill(painting);
    KeepShot(undone, "stencil-ruler-move-undone.png");
    const ScreenBox back = ChangedBox(plain, undone, painting, kShownDistance);
    EXPECT_NEAR(back.CentreY(), cy, 6) << "undo did not bring the ruler back";
}

// With Edit ▸ Preferences… ▸ Advanced telling the R key to turn stencils
// (the window manager keeps Alt-drags), a drag with R held turns a ruler,
// and the pane's tile pictures it turned.
TEST(StencilWindow, ThePreferencesLetTheRKeyTurnARulerWhoseTilePicturesItTurned)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withRuler;
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(CreateRuler(session, plain, withRuler, shown));

    const std::vector<WindowInfo> known = session.Windows();
    session.OpenMenu(kEditMenu);
    session.MenuKey("Up", 2);
    session.Key("Return");
    const std::optional<WindowInfo> shownPrefs = session.WaitForNewWindow(known);
    ASSERT_TRUE(shownPrefs && session.WaitForFocus(shownPrefs->id)) << "Edit ▸ Preferences… showed nothing";
    const std::optional<WindowInfo> prefs = session.WaitForWindowSettled(shownPrefs->id);
    ASSERT_TRUE(prefs);
    const Screenshot folded = session.ShootWhenStill(prefs->box);
    session.Click(prefs->box.x + prefs->box.width / 2, prefs->box.y + kAdvancedHeaderY);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(prefs->box) != folded; })) << "Advanced did not unfold";
    // Down to the list's end, where the turn key's toggle ends the section
    // (the notches are more than the list needs).
    session.AfterRest([&] { session.Wheel(prefs->box.CentreX(), prefs->box.CentreY(), 20); });
    session.MoveTo(prefs->box.CentreX(), prefs->box.y + 10);
    const Screenshot unfolded = session.ShootWhenStill(prefs->box);
    KeepShot(unfolded, "stencil-prefs-advanced.png");
    const ScreenBox toggle{prefs->box.x + kTurnToggleX - 8, prefs->box.y + kTurnToggleY - 8, 16, 16};
    session.Click(prefs->box.x + kTurnToggleX, prefs->box.y + kTurnToggleY);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(toggle) != unfolded.Crop(toggle); }))
        << "the turn key's toggle did not take the click";
    KeepShot(session.ShootWhenStill(prefs->box), "stencil-prefs-turn-key.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prefs->id)) << "Return did not confirm the preferences";
    ASSERT_TRUE(session.WaitForFocus(session.Main().id));

    // From right of the ruler's middle upwards: a turn against the clock about its middle.
    const int cx = shown.CentreX(), cy = shown.CentreY();
    session.Hold("r", true);
    session.Drag(cx + 150, cy, cx + 110, cy - 110, 20);
    session.Hold("r", false);
    session.ParkPointer();
    const ScreenBox painting = session.Painting();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != withRuler.Crop(painting); }))
        << "the ruler did not turn";
    const Screenshot turned = session.ShootWhenStill(painting);
    KeepShot(turned, "stencil-ruler-turned-by-r.png");
    const ScreenBox after = ChangedBox(plain, turned, painting, kShownDistance);
    EXPECT_GT(after.height, shown.height + 100) << "the ruler did not turn";
    EXPECT_NEAR(after.CentreX(), cx, 12) << "the ruler did not turn about its middle";

    // The pane's tile of the ruler pictures it turned: taller than the flat bar it was.
    WindowInfo pane;
    ASSERT_NO_FATAL_FAILURE(ShowPaintingsStencils(session, pane));
    const ScreenBox box = pane.box;
    const Screenshot tiles = session.ShootWhenStill(box);
    KeepShot(tiles, "stencil-pane-turned-ruler.png");
    const ScreenBox picture{box.x + kTileLeft + 4, box.y + kTileTop + 12, 72, 60};
    const auto dark = [](uint32_t p) { return int(p >> 16 & 0xFF) < 80 && int(p >> 8 & 0xFF) < 80; };
    int top = picture.y + picture.height, bottom = picture.y - 1;
    for (int y = picture.y; y < picture.y + picture.height; ++y)
        for (int x = picture.x; x < picture.x + picture.width; ++x)
            if (dark(tiles.Pixel(x, y)))
                top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GT(bottom - top, 30) << "the tile pictures the ruler flat";
}

TEST(StencilWindow, ARulersMenuTurnsItToAGuideAndItsEndGripShortensIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withRuler;
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(CreateRuler(session, plain, withRuler, shown));
    const ScreenBox painting = session.Painting();
    const auto bluish = [](uint32_t p) { return int(p & 0xFF) > int(p >> 16 & 0xFF) + 30; };
    const int blueBefore = withRuler.CountWhere(shown, bluish);

    // A right click without a drag opens the ruler's menu; Guide is its third item.
    session.ClickForMenu(shown.CentreX(), shown.CentreY(), 3);
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-ruler-menu.png");
    session.MenuKey("Down", 3);
    session.Key("Return");
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(shown).CountWhere(shown, bluish) > blueBefore + 1000; }))
        << "choosing Guide did not turn the ruler blue";
    const Screenshot guide = session.ShootWhenStill(painting);
    KeepShot(guide, "stencil-ruler-guide.png");
    const ScreenBox after = ChangedBox(plain, guide, painting, kShownDistance);
    EXPECT_NEAR(after.CentreX(), shown.CentreX(), 6) << "the ruler moved";
    EXPECT_NEAR(after.CentreY(), shown.CentreY(), 6) << "the ruler moved";

    // Its right end's grip drawn 80 pixels in shortens it; the left end stays.
    const int end = after.x + after.width - 6;
    session.Drag(end, after.CentreY(), end - 80, after.CentreY(), 16);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != guide; })) << "the grip drag did nothing";
    const Screenshot shorter = session.ShootWhenStill(painting);
    KeepShot(shorter, "stencil-ruler-shorter.png");
    const ScreenBox cut = ChangedBox(plain, shorter, painting, kShownDistance);
    EXPECT_NEAR(cut.x, after.x, 4) << "the ruler's left end moved";
    EXPECT_NEAR(cut.width, after.width - 80, 6) << "the ruler's right end did not follow the grip";
}

TEST(StencilWindow, ARulersMenuPutsItIntoTheToolboxWhosePanelShowsIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withRuler;
    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(CreateRuler(session, plain, withRuler, shown));

    std::vector<WindowInfo> known = session.Windows();
    session.ClickForMenu(shown.CentreX(), shown.CentreY(), 3);
    session.MenuKey("Down", kRulerAddToToolbox);
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-menu-add-to-toolbox.png");
    session.Key("Return");
    // The toolbox asks for the entry's name.
    const std::optional<WindowInfo> prompt = session.WaitForNewWindow(known);
    ASSERT_TRUE(prompt) << "Add to Toolbox asked for no name";
    ASSERT_TRUE(session.WaitForFocus(prompt->id));
    session.Key("ctrl+a");
    session.Type("Edge");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id));

    known = session.Windows();
    session.ChooseMenuItem(kViewMenu, kToggleToolboxItem);
    const std::optional<WindowInfo> panel = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(panel) << "View ▸ Toggle Toolbox showed no panel";
    const Screenshot shot = session.ShootWhenStill(panel->box);
    KeepShot(shot, "stencil-in-toolbox.png");
    // Under the panel's title bar, the stencils' block: its title and the
    // ruler's entry, named (an empty list has no dark pixels; these about 70).
    const ScreenBox list{panel->box.x, panel->box.y + 30, panel->box.width, panel->box.height - 30};
    const int marks = shot.CountWhere(list, [](uint32_t p) {
        return int(p >> 16 & 0xFF) < 150 || int(p >> 8 & 0xFF) < 150 || int(p & 0xFF) < 150;
    });
    EXPECT_GT(marks, 40) << "the toolbox panel shows no entry";
    EXPECT_TRUE(session.Running());
}

TEST(StencilWindow, AStencilsImageGoesIntoTheLibraryUnderTheNameTyped)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withStencil;
    ScreenBox stencil;
    ASSERT_NO_FATAL_FAILURE(LoadSquare(session, plain, withStencil, stencil));

    std::vector<WindowInfo> known = session.Windows();
    session.ClickForMenu(stencil.CentreX(), stencil.CentreY(), 3);
    session.MenuKey("Down", kAddToLibrary);
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-menu-add-to-library.png");
    session.Key("Return");
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Add to Library… showed no dialog";
    const std::optional<WindowInfo> dialog = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(session.WaitForFocus(dialog->id));
    session.Key("ctrl+a");
    session.Type("Block");
    KeepShot(session.ShootWhenStill(dialog->box), "stencil-add-to-library-dialog.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(dialog->id)) << "the dialog stays up";
    std::optional<std::filesystem::path> saved;
    ASSERT_TRUE(session.WaitUntil([&] { return bool(saved = FindFile(session.DataFolder(), "Block.png")); }))
        << "no image was written into the library";
    // Into the category the dialog offered first: the library's first, Rulers.
    EXPECT_EQ(saved->parent_path().filename(), "Rulers") << *saved;
    EXPECT_GT(std::filesystem::file_size(*saved), 60u);
    EXPECT_TRUE(session.Running());
}

TEST(StencilWindow, ThePanesTilesOfThePaintingsStencilsHideOneAndOpenTheOthersMenu)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withSquare, withBoth;
    ScreenBox square, ruler;
    ASSERT_NO_FATAL_FAILURE(LoadSquare(session, plain, withSquare, square));
    ASSERT_NO_FATAL_FAILURE(CreateRuler(session, withSquare, withBoth, ruler));
    const ScreenBox painting = session.Painting();
    // The square's part below the ruler, which the pane leaves free.
    const int below = std::max(ruler.y + ruler.height, square.y) + 5;
    const ScreenBox bare{square.x + 10, below, square.width - 20, square.y + square.height - 5 - below};
    ASSERT_GT(bare.height, 20) << "the ruler covers the square";
    const auto bluish = [](uint32_t p) { return int(p & 0xFF) > int(p >> 16 & 0xFF) + 30; };
    const int blueBefore = withBoth.CountWhere(ruler, bluish);

    WindowInfo pane;
    ASSERT_NO_FATAL_FAILURE(ShowPaintingsStencils(session, pane));
    const ScreenBox box = pane.box;
    KeepShot(session.ShootWhenStill(box), "stencil-pane-painting.png");

    // The first tile's shown button hides the square, the first stencil made.
    session.Click(box.x + kTileLeft + kShownButtonX, box.y + kTileTop + kTileButtonY);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] {
        return Changed(plain, session.Shoot(painting), bare, kShownDistance) < bare.width * bare.height / 20;
    })) << "the tile's shown button left the square on the painting";
    KeepShot(session.ShootWhenStill(box), "stencil-pane-hidden.png");

    // The second tile's menu acts on the ruler: Guide turns it blue.
    session.ClickForMenu(box.x + kTileLeft + kTileStep + kOptionsButtonX, box.y + kTileTop + kTileButtonY);
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-pane-menu.png");
    session.MenuKey("Down", 3);
    session.Key("Return");
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(ruler).CountWhere(ruler, bluish) > blueBefore + 1000; }))
        << "the tile's menu did not make the ruler a guide";

    session.ChooseMenuItem(kViewMenu, kStencilPanelItem);
    ASSERT_TRUE(session.WaitForWindowGone(pane.id)) << "the pane stayed up";
    session.ParkPointer();
    const Screenshot before = session.ShootWhenStill(painting);
    KeepShot(before, "stencil-pane-square-hidden.png");
    // Paint goes where the hidden square lay.
    const int y = bare.CentreY();
    session.Drag(square.x - 40, y, square.x + square.width + 40, y, 24);
    session.ParkPointer();
    const ScreenBox row{square.x + 10, y - 3, square.width - 20, 7};
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(row) != before.Crop(row); }));
    const Screenshot painted = session.ShootWhenStill(painting);
    KeepShot(painted, "stencil-pane-painted-through.png");
    EXPECT_GT(Changed(before, painted, row, kPaintedDistance), row.width * 3) << "the hidden square still masks";
}

TEST(StencilWindow, TheMoveToolHandsAStencilToTheOverlayWhoseEscapeLetsItGoAsItWas)
{
    // How far the drag inside the outline takes the stencil up, and how
    // far its corner is then drawn out from its middle.
    constexpr int kUp = 40;
    constexpr double kGrow = 1.25;
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withSquare;
    ScreenBox square;
    ASSERT_NO_FATAL_FAILURE(LoadSquare(session, plain, withSquare, square));
    const ScreenBox painting = session.Painting();
    session.ChooseMenuItem(kToolsMenu, kMoveItem);

    // A click with the move tool picks the stencil up: the Transform pane
    // comes and the overlay's handles stand round the stencil.
    const std::vector<WindowInfo> known = session.Windows();
    session.Press(square.CentreX(), square.CentreY());
    session.Release();
    std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "the move tool's click on the stencil showed no Transform pane";
    WindowDesktop::Shared()->Tool(
        {"xdotool", "windowmove", "--sync", std::to_string(pane->id), "0", std::to_string(pane->box.y)});
    pane = session.WaitForWindowSettled(pane->id);
    ASSERT_TRUE(pane);
    session.ParkPointer();
    // Round the stencil, away from the tool pod that now shows the move tool
    // and from the pane; room for it moved up and grown.
    const int left = std::max(square.x - 60, pane->box.x + pane->box.width + 1);
    const ScreenBox around{left, square.y - kUp - 60, square.x + square.width + 60 - left, square.height + kUp + 120};
    ASSERT_GT(square.x, around.x + 12) << "the pane stands over the stencil";
    ASSERT_GE(around.y, painting.y) << "no room above the stencil";
    ASSERT_LE(around.y + around.height, painting.y + painting.height) << "no room below the stencil";
    // What differs from the painting as it was before and with the stencil.
    const auto shownAt = [&](const Screenshot& was) {
        return ChangedBox(was, session.Shoot(around), around, kShownDistance);
    };
    ScreenBox held;
    ASSERT_TRUE(session.WaitUntil([&] {
        const ScreenBox handles = shownAt(withSquare);
        held = shownAt(plain);
        return handles.width >= square.width && handles.x <= square.x - 2 && handles.y <= square.y - 2;
    })) << "no handles round the stencil";
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-overlay-attached.png");

    // A drag from inside the outline takes the stencil and its handles up.
    session.Drag(square.CentreX(), square.CentreY(), square.CentreX(), square.CentreY() - kUp, 16);
    session.ParkPointer();
    const auto movedBy = [&](const ScreenBox& now) {
        return std::abs(now.x - held.x) <= 2 && std::abs(now.y - held.y + kUp) <= 2 &&
               std::abs(now.width - held.width) <= 2 && std::abs(now.height - held.height) <= 2;
    };
    ScreenBox moved;
    EXPECT_TRUE(session.WaitUntil([&] { return movedBy(moved = shownAt(plain)); }))
        << "the drag inside the overlay did not move the stencil: it shows at " << moved.x << "," << moved.y
        << ", was at " << held.x << "," << held.y;
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-overlay-moved.png");

    // Its bottom-right corner drawn out from its middle grows it about its middle.
    const int mx = square.CentreX(), my = square.CentreY() - kUp;
    const int cx = square.x + square.width, cy = square.y + square.height - kUp;
    session.Drag(cx, cy, mx + int(std::lround((cx - mx) * kGrow)), my + int(std::lround((cy - my) * kGrow)), 20);
    session.ParkPointer();
    const auto grown = [&](const ScreenBox& now) {
        return std::abs(now.width - held.width - int(std::lround(square.width * (kGrow - 1)))) <= 6 &&
               std::abs(now.CentreX() - moved.CentreX()) <= 3 && std::abs(now.CentreY() - moved.CentreY()) <= 3;
    };
    ScreenBox larger;
    EXPECT_TRUE(session.WaitUntil([&] { return grown(larger = shownAt(plain)); }))
        << "the corner drag did not grow the stencil: it shows " << larger.width << " wide at " << larger.CentreX()
        << "," << larger.CentreY() << ", was " << moved.width << " at " << moved.CentreX() << "," << moved.CentreY();
    KeepShot(session.ShootWhenStill(session.Main().box), "stencil-overlay-grown.png");

    // Escape lets it go as it was before the drags.
    session.Key("Escape");
    EXPECT_TRUE(session.WaitForWindowGone(pane->id)) << "Escape did not close the Transform pane";
    session.ParkPointer();
    EXPECT_TRUE(session.WaitUntil([&] { return shownAt(withSquare).Empty(); }))
        << "the stencil did not come back as it was";
    KeepShot(session.ShootWhenStill(painting), "stencil-overlay-cancelled.png");
}

// A stencil loaded from the View menu shows lit from the upper left and
// casts a soft shadow down and right onto the painting, a wider one while
// it is dragged.
TEST(StencilWindow, AStencilCastsAShadowAndShowsItsEdgesLit)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot plain, withStencil;
    ScreenBox shown;
    // About as large as a loaded stencil shows, so that its edges stay sharp.
    ASSERT_NO_FATAL_FAILURE(LoadSquare(session, plain, withStencil, shown, 330, 220));
    KeepShot(withStencil, "stencil-shadow.png");
    const ScreenBox painting = session.Painting();
    const ScreenBox stencil = RedBox(withStencil, painting);
    ASSERT_GT(stencil.width, 80) << "the stencil does not show in its mode's red";
    const int cx = stencil.CentreX(), cy = stencil.CentreY();
    ASSERT_TRUE(painting.Contains(cx, stencil.y + stencil.height + 12)) << "no room below the stencil";

    // Below and right of it the paper is darker; above and left it is untouched.
    const int restReach = ShadowReach(plain, withStencil, cx, stencil.y + stencil.height);
    EXPECT_GE(restReach, 2) << "no shadow under the stencil";
    // (The lit top edge, paler than red, lies just above the red box.)
    const ScreenBox above{stencil.x + 10, stencil.y - 9, stencil.width - 20, 4};
    EXPECT_EQ(Changed(plain, withStencil, above, kShownDistance), 0) << "a shadow above the stencil";
    // Its right edge is in shade inside the shape: a column of red with
    // less green than the middle's. Red laid over the paper or the shadow
    // beyond it, both greys lighter than that green, would only add green.
    const int rows = std::min(40, stencil.height / 3), middle = ColumnGreen(withStencil, cx, cy, rows);
    int shaded = middle;
    for (int x = cx; x < stencil.x + stencil.width; ++x)
        shaded = std::min(shaded, ColumnGreen(withStencil, x, cy, rows));
    EXPECT_LT(shaded, middle - 5) << "no shade along the stencil's right edge";

    // Held with the space bar and dragged up and left, it casts the wider shadow.
    session.Hold("space", true);
    session.Press(cx, cy);
    session.MoveTo(cx - 20, cy - 20);
    session.MoveTo(cx - 40, cy - 40);
    const ScreenBox canvas = session.Canvas();
    const bool moved = session.WaitUntil([&] { return session.Shoot(canvas) != withStencil; });
    const Screenshot dragged = session.ShootWhenStill(canvas);
    session.Release();
    session.Hold("space", false);
    ASSERT_TRUE(moved) << "the stencil did not follow the drag";
    KeepShot(dragged, "stencil-shadow-dragged.png");
    const ScreenBox held = RedBox(dragged, painting);
    EXPECT_GT(ShadowReach(plain, dragged, held.CentreX(), held.y + held.height), restReach)
        << "the shadow of a dragged stencil reaches no further";
}
