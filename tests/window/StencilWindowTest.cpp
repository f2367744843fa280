// Stencils as a user reaches them from the Stencils menu: a ruler guides a
// stroke along its edge and keeps paint off itself, and a stencil made from
// a layer's paint keeps a new stroke off the margin round that paint.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Create Ruler and Make Stencil From Layer end the View menu (the keys
// pass over its separators).
constexpr int kViewMenu = 5, kCreateRulerItem = 16, kFromLayerItem = 17;
// A ruler is 65 pixels thick at the view's zoom.
constexpr int kRulerThickness = 65;
// A change of colour that paint makes and a stencil's light does.
constexpr int kPaintedDistance = 40, kShownDistance = 12;

// The smallest box of the area holding every pixel that differs by more than the distance.
ScreenBox ChangedBox(const Screenshot& a, const Screenshot& b, const ScreenBox& area, int distance)
{
    int left = area.x + area.width, top = area.y + area.height, right = area.x - 1, bottom = area.y - 1;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (ColourDistance(a.Pixel(x, y), b.Pixel(x, y)) > distance) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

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

TEST(StencilWindow, AStencilFromALayerMasksPaintAroundTheLayersPaint)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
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
    KeepShot(withStencil, "stencil-from-layer.png");
    const ScreenBox stencil = ChangedBox(painted, withStencil, painting, kShownDistance);
    ASSERT_GT(stencil.width, 150) << "no stencil round the stroke";

    // Across the stencil's margin above the first stroke, from well left of it to well right.
    const int y = stencil.y + 12;
    session.Drag(stencil.x - 60, y, stencil.x + stencil.width + 60, y, 24);
    session.ParkPointer();
    const ScreenBox row{stencil.x - 50, y - 3, stencil.width + 100, 7};
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(row) != withStencil.Crop(row); }));
    const Screenshot after = session.ShootWhenStill(painting);
    KeepShot(after, "stencil-from-layer-stroke.png");
    const ScreenBox left{stencil.x - 40, y - 3, 30, 7};
    const ScreenBox masked{stencil.x + 20, y - 3, stencil.width - 40, 7};
    EXPECT_GT(Changed(withStencil, after, left, kPaintedDistance), 30) << "no paint left of the stencil";
    EXPECT_EQ(Changed(withStencil, after, masked, kPaintedDistance), 0) << "paint landed under the stencil";
}
