// The symmetry puck as a user meets it: View ▸ Toggle Symmetry puts it on
// the canvas's centre, and dragging it takes the mirror along, so that a
// stroke painted afterwards is mirrored about the place it was let go. The
// puck belongs to its painting: another painting on the screen, without
// symmetry, shows none, and the first one's comes back with it.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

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

// View ▸ Toggle Symmetry, until the puck shows over the painting's centre:
// a menu walk that went astray on a loaded machine is tried once more.
bool TurnSymmetryOn(const WindowSession& session, const ScreenBox& painting, int cx, int cy)
{
    const Screenshot plain = session.ShootWhenStill(painting);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            session.Key("Escape");
            session.Key("Escape");
        }
        session.ChooseMenuItem(kViewMenu, kSymmetryItem);
        session.ParkPointer();
        if (session.WaitUntil([&] { return ChangedAround(plain, session.Shoot(painting), cx, cy, kPuckHalf) > 60; },
                              std::chrono::seconds(20)))
            return true;
    }
    return false;
}

// File ▸ Close is the eighth item of the File menu.
constexpr int kFileMenu = 0, kCloseItem = 7;
// The middle of the puck, inside its round.
constexpr int kCoreHalf = 8;

} // namespace

TEST(SymmetryPuckWindow, ThePuckDraggedTakesTheMirrorAlong)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const int cx = painting.x + painting.width / 2, cy = painting.y + painting.height / 2;
    // The puck comes over the centre, where the axes cross.
    ASSERT_TRUE(TurnSymmetryOn(session, painting, cx, cy)) << "no puck over the symmetry centre";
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

// A new painting has no symmetry: the puck goes from the screen. Closing it
// brings the first painting back, and its puck with it, over its centre.
TEST(SymmetryPuckWindow, ThePuckGoesAndComesBackWithItsPainting)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox painting = session.Painting();
    const int cx = painting.x + painting.width / 2, cy = painting.y + painting.height / 2;
    ASSERT_TRUE(TurnSymmetryOn(session, painting, cx, cy)) << "no puck over the symmetry centre";
    const ScreenBox core{cx - kCoreHalf, cy - kCoreHalf, 2 * kCoreHalf, 2 * kCoreHalf};
    const Screenshot puck = session.ShootWhenStill(core);

    const std::vector<WindowInfo> known = session.Windows();
    session.Shortcut("ctrl+n");
    const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
    ASSERT_TRUE(pane) << "Ctrl+N showed no new painting pane";
    ASSERT_TRUE(session.WaitForFocus(pane->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id));
    ASSERT_TRUE(session.WaitForWindow("Untitled-2")) << "no new painting";
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(core).SamePixels(puck); }))
        << "the puck stayed over the new painting";
    KeepShot(session.ShootWhenStill(painting), "symmetry-puck-other-painting.png");

    session.ChooseMenuItem(kFileMenu, kCloseItem);
    ASSERT_TRUE(session.WaitForWindow("Untitled")) << "File Close left the new painting";
    session.ParkPointer();
    EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(core).SamePixels(puck); }))
        << "the first painting's puck did not come back";
    KeepShot(session.ShootWhenStill(painting), "symmetry-puck-back.png");
}
