// The pointer over the real program's canvas: the ring of the brush's head
// drawn at its size where the pointer is, in place of the desktop's arrow,
// which comes back over the menu bar; with Window ▸ Cursors ▸ Precise the
// small precise cursor in place of the ring.
#include "support/BuildRoot.h"
#include "window/PointerImage.h"
#include "window/WindowDesktop.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The new painting's oil brush at its first size (half of the largest) and
// the pressure its outline is shown at (0.75 with the default weights) has
// a head of 1.6 + 118.4 x 0.8 x 0.75 x 0.5 = 37.12 pixels at full size, and
// its ring is drawn at 0.9 of the head's radius.
constexpr double kRingRadius = 0.9 * 37.12 / 2;

class CursorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Session.Start({}, "Untitled"));
        m_Canvas = m_Session.Canvas();
        m_nMenuBarY = (m_Session.Main().box.y + m_Canvas.y) / 2;
    }
    // The picture the X server shows as the pointer now.
    static PointerImage Pointer()
    {
        const std::optional<PointerImage> image = ReadPointerImage(WindowDesktop::Shared()->Display());
        EXPECT_TRUE(image) << "the X server does not tell the pointer's picture";
        return image.value_or(PointerImage{});
    }
    // Moves the pointer over the menu bar and waits for the arrow.
    bool PointAtTheMenuBar()
    {
        m_Session.MoveTo(m_Canvas.CentreX(), m_nMenuBarY);
        return m_Session.WaitUntil([] { return !Pointer().Blank(); });
    }
    // Moves the pointer over the canvas and waits until the canvas has
    // changed from `before` and settled.
    Screenshot PointAt(int x, int y, const Screenshot& before)
    {
        m_Session.MoveTo(x, y);
        if (!m_Session.WaitUntil([&] { return m_Session.Shoot(m_Canvas) != before; }))
            return Screenshot{};
        return m_Session.ShootWhenStill(m_Canvas);
    }
    // Checks that what differs between the two pictures is the ring around (x, y).
    static void ExpectRingAround(const Screenshot& bare, const Screenshot& ring, int x, int y)
    {
        const ScreenBox box = bare.Difference(ring);
        ASSERT_FALSE(box.Empty()) << "no ring drawn";
        const double radius = double(box.width + box.height) / 4;
        EXPECT_NEAR(box.x + box.width / 2.0, x + 0.5, 1.5) << "the ring is not centred on the pointer";
        EXPECT_NEAR(box.y + box.height / 2.0, y + 0.5, 1.5) << "the ring is not centred on the pointer";
        EXPECT_NEAR(box.width, box.height, 1) << "the ring is not round";
        // The ring's two tones and soft edge spread it by about 2 pixels.
        EXPECT_NEAR(radius, kRingRadius + 2, 2) << "the ring is not the brush's size";
        EXPECT_EQ(ring.Pixel(x, y), bare.Pixel(x, y)) << "the ring's inside is drawn over";
        // Along the row through the centre the ring darkens the paper.
        int darkest = 255;
        for (int px = box.x; px < box.x + box.width; ++px)
            darkest = std::min(darkest, int(ring.Pixel(px, y) & 0xFF));
        EXPECT_LT(darkest, 0x80) << "the ring does not show on white paper";
    }

    WindowSession m_Session;
    ScreenBox m_Canvas;
    int m_nMenuBarY = 0;
};

TEST_F(CursorWindow, OverTheCanvasThePointerIsTheBrushsRingAndNotTheArrow)
{
    ASSERT_TRUE(PointAtTheMenuBar()) << "no arrow over the menu bar";
    const Screenshot bare = m_Session.ShootWhenStill(m_Canvas);
    const int x = m_Canvas.CentreX(), y = m_Canvas.CentreY();
    const Screenshot ring = PointAt(x, y, bare);
    ASSERT_FALSE(ring.Empty()) << "nothing drawn under the pointer";
    ExpectRingAround(bare, ring, x, y);
    EXPECT_TRUE(m_Session.WaitUntil([] { return Pointer().Blank(); })) << "the desktop's pointer shows over the ring";

    // Moved, the ring follows and leaves no trace behind.
    const int x2 = x - 200, y2 = y + 120;
    const Screenshot moved = PointAt(x2, y2, ring);
    ASSERT_FALSE(moved.Empty());
    ExpectRingAround(bare, moved, x2, y2);

    // Over the menu bar the arrow comes back and the ring goes.
    ASSERT_TRUE(PointAtTheMenuBar()) << "the arrow does not come back";
    EXPECT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(m_Canvas) == bare; }))
        << "the ring stays on the canvas";
}

// Window is three right of File; Cursors is its fifth item (after
// Documents, Colour Picker, Font… and Tool Picker), Precise its first.
constexpr int kWindowMenu = 3, kCursorsItem = 5;

TEST_F(CursorWindow, PreciseChosenInWindowCursorsDrawsTheSmallPreciseCursorInPlaceOfTheRing)
{
    ASSERT_TRUE(PointAtTheMenuBar()) << "no arrow over the menu bar";
    const Screenshot bare = m_Session.ShootWhenStill(m_Canvas);
    m_Session.OpenMenu(kWindowMenu);
    m_Session.MenuKey("Down", kCursorsItem);
    m_Session.MenuKey("Right");
    m_Session.Shoot().Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-cursors-menu.png");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.Shoot(m_Canvas) == bare; })) << "the menu stays open";

    // The precise cursor is a picture the program draws on the canvas where
    // the pointer is, smaller than the ring of the brush (its diameter and more).
    const int x = m_Canvas.CentreX(), y = m_Canvas.CentreY();
    const Screenshot precise = PointAt(x, y, bare);
    ASSERT_FALSE(precise.Empty()) << "nothing drawn under the pointer";
    const ScreenBox box = bare.Difference(precise);
    EXPECT_NEAR(box.x + box.width / 2.0, x + 0.5, 3) << "the cursor is not on the pointer";
    EXPECT_NEAR(box.y + box.height / 2.0, y + 0.5, 3) << "the cursor is not on the pointer";
    EXPECT_LT(box.width, 2 * kRingRadius) << "a ring is drawn with the precise cursor chosen";
    EXPECT_LT(box.height, 2 * kRingRadius) << "a ring is drawn with the precise cursor chosen";
    EXPECT_TRUE(m_Session.WaitUntil([] { return Pointer().Blank(); })) << "the desktop's pointer shows over the cursor";
}

} // namespace

namespace {

// View stands fifth right of File: Toggle Perspective and, after Snap to
// Perspective, Edit Perspective.
constexpr int kViewMenu = 5, kPerspectiveItem = 12, kEditPerspectiveItem = 14;

// Which pixels of the box around the point differ from the bare canvas: the
// shape of what is drawn there.
std::vector<bool> ShapeAround(const Screenshot& bare, const Screenshot& shot, int x, int y)
{
    std::vector<bool> shape;
    for (int dy = -24; dy <= 24; ++dy)
        for (int dx = -24; dx <= 24; ++dx)
            shape.push_back(ColourDistance(bare.Pixel(x + dx, y + dy), shot.Pixel(x + dx, y + dy)) > 40);
    return shape;
}

} // namespace

// With Edit Perspective's panel up, the pointer over the room's horizon
// shows the arrow a drag would move it by, not the tool's own cursor that
// it shows below, where a press finds nothing.
TEST_F(CursorWindow, OverTheHorizonThePerspectiveToolShowsItsArrow)
{
    m_Session.ChooseMenuItem(kViewMenu, kPerspectiveItem);
    std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.ChooseMenuItem(kViewMenu, kEditPerspectiveItem);
    ASSERT_TRUE(m_Session.WaitForNewSettledWindow(known)) << "View ▸ Edit Perspective showed no panel";
    ASSERT_TRUE(PointAtTheMenuBar()) << "no arrow over the menu bar";
    const Screenshot bare = m_Session.ShootWhenStill(m_Canvas);
    // The horizon runs across the painting a third of the way down, out to
    // its edges beside the room (the panel stands over the room's middle).
    const ScreenBox painting = m_Session.Painting();
    const int vx = painting.x + 60, vy = painting.y + painting.height / 3, fx = vx,
              fy = painting.y + painting.height * 3 / 4;
    const Screenshot floor = PointAt(fx, fy, bare);
    ASSERT_FALSE(floor.Empty()) << "nothing drawn under the pointer below the horizon";
    const Screenshot point = PointAt(vx, vy, floor);
    ASSERT_FALSE(point.Empty()) << "nothing drawn under the pointer over the horizon";
    m_Session.Shoot(m_Canvas).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-perspective-cursor.png");
    EXPECT_NE(ShapeAround(bare, floor, fx, fy), ShapeAround(bare, point, vx, vy))
        << "the pointer over the horizon is the tool's own";
}
