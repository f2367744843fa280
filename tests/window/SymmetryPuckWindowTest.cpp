// The symmetry puck as a user meets it: View ▸ Toggle Symmetry puts it on
// the canvas's centre, and dragging it takes the mirror along, so that a
// stroke painted afterwards is mirrored about the place it was let go.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// View stands fifth right of File; Toggle Symmetry is its third item.
constexpr int kViewMenu = 5, kSymmetryItem = 2;
// The puck is 40 across; the drag takes it this far right.
constexpr int kPuckHalf = 20, kMove = 140;
// A change of colour that no redraw of the same pixels makes.
constexpr int kChanged = 40;

// How many pixels of the box round the point differ between the shots.
int ChangedAround(const Screenshot& a, const Screenshot& b, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y < cy + half; ++y)
        for (int x = cx - half; x < cx + half; ++x)
            n += ColourDistance(a.Pixel(x, y), b.Pixel(x, y)) > kChanged ? 1 : 0;
    return n;
}

} // namespace

TEST(SymmetryPuckWindow, ThePuckDraggedTakesTheMirrorAlong)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const int cx = painting.x + painting.width / 2, cy = painting.y + painting.height / 2;
    const Screenshot plain = session.ShootWhenStill(painting);
    // The puck comes over the centre, where the axes cross; a menu walk that
    // went astray on a loaded machine is tried once more.
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
        if (attempt > 0) {
            session.Key("Escape");
            session.Key("Escape");
        }
        session.ChooseMenuItem(kViewMenu, kSymmetryItem);
        session.ParkPointer();
        shown = session.WaitUntil(
            [&] { return ChangedAround(plain, session.Shoot(painting), cx, cy, kPuckHalf) > 60; },
            std::chrono::seconds(20));
    }
    ASSERT_TRUE(shown) << "no puck over the symmetry centre";
    const Screenshot on = session.ShootWhenStill(painting);
    KeepShot(on, "symmetry-puck.png");

    session.Drag(cx, cy, cx + kMove, cy, 20);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] {
        const Screenshot now = session.Shoot(painting);
        return ChangedAround(on, now, cx + kMove, cy, kPuckHalf) > 60;
    })) << "the puck did not follow the drag";
    const Screenshot moved = session.ShootWhenStill(painting);
    KeepShot(moved, "symmetry-puck-moved.png");

    // A stroke up and right of the old centre is mirrored about the new one.
    session.Drag(cx - 60, cy - 60, cx, cy - 120, 24);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != moved; }));
    const Screenshot after = session.ShootWhenStill(painting);
    KeepShot(after, "symmetry-puck-stroke.png");
    const ScreenBox changed = after.Difference(moved);
    ASSERT_FALSE(changed.Empty());
    EXPECT_NEAR(changed.x + changed.width / 2, cx + kMove, 30)
        << "the stroke was not mirrored about the puck's new place";
}
