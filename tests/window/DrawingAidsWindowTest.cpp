// The drawing aids as a user reaches them from the View menu: paint
// symmetry turned on paints one drag into every segment, and the canvas
// grid shows its lines over the painting.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"

namespace {

// View stands fifth right of File; after the navigator, the canvas size and
// a separator (which the keys pass over) come the three switches.
constexpr int kViewMenu = 5, kSymmetryItem = 2, kGridItem = 3, kAxisDragItem = 5;
// A change of colour that no redraw of the same pixels makes.
constexpr int kPaintedDistance = 40;

std::string Shot(const std::string& name) { return std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + name + ".png"; }

// Turns a switch of the View menu and waits until the painting shows it.
bool TurnOn(const WindowSession& session, int item, Screenshot& shown)
{
    const ScreenBox painting = session.Painting();
    const Screenshot before = session.ShootWhenStill(painting);
    session.ChooseMenuItem(kViewMenu, item);
    session.ParkPointer();
    if (!session.WaitUntil([&] { return session.Shoot(painting) != before; }))
        return false;
    shown = session.ShootWhenStill(painting);
    return true;
}

// The guide buttons stand under the bar at the canvas area's top left: the
// one that drags a guide across the canvas is the second of three.
constexpr int kButtonsLeft = 10, kButtonsTop = 52, kAcrossButtonX = 46, kButtonY = 15;

// A guide's blue: clearly more blue than red.
bool IsGuide(uint32_t pixel)
{
    return int(pixel & 0xFF) - int((pixel >> 16) & 0xFF) > 60;
}

// How many pixels of the row across the painting show a guide.
int GuidePixels(const Screenshot& shot, const ScreenBox& painting, int y)
{
    int n = 0;
    for (int x = painting.x + 60; x < painting.x + painting.width - 60; ++x)
        n += IsGuide(shot.Pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace

// Symmetry's default is a kaleidoscope of four segments about the canvas
// centre: a drag in the top-left quarter paints its mirror image in the
// top-right, its half turn in the bottom-right and both in the bottom-left.
TEST(DrawingAidsWindow, SymmetryPaintsOneDragIntoEverySegment)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot before;
    ASSERT_TRUE(TurnOn(session, kSymmetryItem, before)) << "View ▸ Toggle Symmetry showed no axes";
    before.Save(Shot("symmetry-axes"));
    const ScreenBox painting = session.Painting();
    const int cx = painting.x + painting.width / 2, cy = painting.y + painting.height / 2;
    // From 150 left and 60 up of the centre to 60 left and 120 up.
    session.Drag(cx - 150, cy - 60, cx - 60, cy - 120, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitForWindow("*Untitled"));
    const Screenshot after = session.ShootWhenStill(painting);
    after.Save(Shot("symmetry-stroke"));
    // The painted pixels lie about equally in the four quarters round the
    // middle of what changed, and that middle is the painting's centre.
    const ScreenBox changed = after.Difference(before);
    ASSERT_FALSE(changed.Empty());
    const int mx = changed.x + changed.width / 2, my = changed.y + changed.height / 2;
    EXPECT_NEAR(mx, painting.x + painting.width / 2, 40);
    int quarters[4] = {};
    for (int y = changed.y; y < changed.y + changed.height; ++y)
        for (int x = changed.x; x < changed.x + changed.width; ++x)
            if (ColourDistance(after.Pixel(x, y), before.Pixel(x, y)) > kPaintedDistance)
                ++quarters[(x >= mx ? 1 : 0) + (y >= my ? 2 : 0)];
    const int total = quarters[0] + quarters[1] + quarters[2] + quarters[3];
    static const char* const kWhere[] = {"top left", "top right", "bottom left", "bottom right"};
    for (int q = 0; q < 4; ++q)
        EXPECT_GT(quarters[q] * 5, total) << "too little paint in the " << kWhere[q] << " quarter";
}

// With the axes made draggable, the symmetry's centre dragged 120 pixels
// right takes the mirror there: a stroke's paint lies about the new centre.
TEST(DrawingAidsWindow, TheSymmetryCentreDraggedMovesTheMirror)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    Screenshot axes;
    ASSERT_TRUE(TurnOn(session, kSymmetryItem, axes));
    const ScreenBox painting = session.Painting();
    const int cx = painting.x + painting.width / 2, cy = painting.y + painting.height / 2;
    // The switch shows nothing until the centre (where the axes cross) is
    // dragged; a menu walk that went astray on a loaded machine is tried
    // once more, with the painting as it was.
    bool movedAxes = false;
    for (int attempt = 0; attempt < 2 && !movedAxes; ++attempt) {
        if (attempt > 0) {
            session.Key("Escape");
            session.Key("Escape");
            ASSERT_TRUE(session.ShootWhenStill(painting).SamePixels(axes)) << "a stray key changed the painting";
        }
        session.ChooseMenuItem(kViewMenu, kAxisDragItem);
        session.ParkPointer();
        session.Drag(cx, cy, cx + 120, cy, 16);
        session.ParkPointer();
        movedAxes = session.WaitUntil([&] { return session.Shoot(painting) != axes; });
    }
    ASSERT_TRUE(movedAxes) << "the axes did not move";
    const Screenshot moved = session.ShootWhenStill(painting);
    moved.Save(Shot("symmetry-moved"));
    session.Drag(cx - 60, cy - 60, cx, cy - 120, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != moved; }));
    const Screenshot after = session.ShootWhenStill(painting);
    after.Save(Shot("symmetry-moved-stroke"));
    const ScreenBox changed = after.Difference(moved);
    ASSERT_FALSE(changed.Empty());
    EXPECT_NEAR(changed.x + changed.width / 2, cx + 120, 30) << "the stroke was not mirrored about the moved centre";
}

// The grid lies over the whole painting: its lines change pixels from one
// side of the painting to the other, and the paper between them stays.
TEST(DrawingAidsWindow, TheGridShowsOverThePainting)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const Screenshot before = session.ShootWhenStill(painting);
    Screenshot grid;
    ASSERT_TRUE(TurnOn(session, kGridItem, grid)) << "View ▸ Toggle Grid Visibility showed nothing";
    grid.Save(Shot("grid"));
    const ScreenBox canvas = session.Canvas();
    const int y = canvas.CentreY();
    int lines = 0, paper = 0;
    for (int x = canvas.x + 2; x < canvas.x + canvas.width - 2; ++x)
        (ColourDistance(grid.Pixel(x, y), before.Pixel(x, y)) > 8 ? lines : paper) += 1;
    EXPECT_GT(lines, canvas.width / 40) << "too few grid lines across the painting";
    EXPECT_GT(paper, canvas.width / 2) << "the grid covers the paper";
}

// A guide dragged out of its button onto the painting stays where it was
// let go, a stroke beside it keeps to it, and the guide is saved with the
// painting and is there again when it reopens.
TEST(DrawingAidsWindow, AGuideDraggedOutIsSavedAndComesBack)
{
    ScratchFolder files;
    const std::string path = files / "guide.ptg";
    int row = 0;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const ScreenBox canvas = session.Canvas();
        const ScreenBox painting = session.Painting();
        const int bx = canvas.x + kButtonsLeft + kAcrossButtonX, by = canvas.y + kButtonsTop + kButtonY;
        session.ShootWhenStill(session.Main().box).Save(Shot("guide-buttons"));
        row = painting.y + painting.height / 2;
        session.Drag(bx, by, painting.x + painting.width / 2, row, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return GuidePixels(session.Shoot(painting), painting, row) > painting.width / 2; }))
            << "no guide across the painting where it was let go";
        ASSERT_TRUE(session.WaitForWindow("*Untitled")) << "the painting is not marked as changed";
        const Screenshot dropped = session.ShootWhenStill(painting);
        dropped.Save(Shot("guide-dropped"));
        // A stroke drawn 4 pixels below the guide snaps onto it: its paint
        // is centred on the guide's row.
        const int x0 = painting.x + painting.width / 4, x1 = x0 + 200;
        session.Drag(x0, row + 4, x1, row + 4, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != dropped; }));
        const Screenshot stroked = session.ShootWhenStill(painting);
        stroked.Save(Shot("guide-stroke"));
        for (int x = x0 + 50; x <= x1 - 50; x += 50) {
            int painted = 0, sum = 0;
            for (int y = row - 40; y <= row + 40; ++y)
                if (ColourDistance(stroked.Pixel(x, y), dropped.Pixel(x, y)) > kPaintedDistance)
                    ++painted, sum += y;
            ASSERT_GT(painted, 2) << "no paint at " << x;
            EXPECT_NEAR(double(sum) / painted, double(row), 1.5) << "the stroke did not keep to the guide at " << x;
        }
        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("guide")) << "the window is not titled after the saved file";
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({path}, "guide"));
    const ScreenBox painting = reopened.Painting();
    EXPECT_TRUE(reopened.WaitUntil([&] { return GuidePixels(reopened.Shoot(painting), painting, row) > painting.width / 2; }))
        << "the reopened painting has no guide where it was saved";
    reopened.ShootWhenStill(painting).Save(Shot("guide-reopened"));
}

// A guide dragged out across the painting shows its position in a small
// label at the view's left edge: dark digits, centred on the guide's row.
TEST(DrawingAidsWindow, AGuideShowsItsPositionBesideTheViewsEdge)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox painting = session.Painting();
    const int row = painting.y + painting.height / 2;
    const ScreenBox edge{canvas.x, row - 10, 50, 21};
    const auto count = [&](const Screenshot& shot, bool (*match)(uint32_t)) {
        int n = 0;
        for (int y = edge.y; y < edge.y + edge.height; ++y)
            for (int x = edge.x; x < edge.x + edge.width; ++x)
                n += match(shot.Pixel(x, y)) ? 1 : 0;
        return n;
    };
    const auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) < 90 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90; };
    const Screenshot before = session.ShootWhenStill(session.Main().box);
    const int bx = canvas.x + kButtonsLeft + kAcrossButtonX, by = canvas.y + kButtonsTop + kButtonY;
    session.Drag(bx, by, painting.x + painting.width / 2, row, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return GuidePixels(session.Shoot(painting), painting, row) > painting.width / 2; }))
        << "no guide across the painting where it was let go";
    const Screenshot shown = session.ShootWhenStill(session.Main().box);
    shown.Save(Shot("guide-label"));
    EXPECT_GT(count(shown, dark), count(before, dark) + 8) << "no digits at the left edge beside the guide";
    // The digits stand across the guide's row: as many above it as below.
    int above = 0, below = 0;
    for (int y = edge.y; y < edge.y + edge.height; ++y)
        for (int x = edge.x; x < edge.x + edge.width; ++x)
            if (dark(shown.Pixel(x, y)) && !dark(before.Pixel(x, y)))
                (y < row ? above : below) += 1;
    EXPECT_GT(above, 2) << "the label is not centred on its guide";
    EXPECT_GT(below, 2) << "the label is not centred on its guide";
}
