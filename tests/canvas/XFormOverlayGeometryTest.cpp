// The transform overlay's geometry: which part of the outline lies under a
// point (handles turned with the object and the view), the cursors, and
// what dragging each part does to the parameters.
#include "canvas/XFormOverlayGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace xformgeometry;

// The two sets share 0x27; the layer's adds 0x08 and the free corners' adds 0x40. Tests below
// leave bits out to see a part refuse: 0x06 lacks 0x01 and will not move, 0x03 lacks 0x04 and will
// not scale.
constexpr int32_t kLayerFlags = 0x2F, kFreeCornerFlags = 0x67;

// A box 200 wide and 100 high, corners clockwise from the top-left with y growing downwards. The
// turn is merely recorded: the corners stay level whatever rTurns says, so a test sees what the
// turn alone does to handles and cursors.
SOutline Box(float turns = 0, float zoom = 1, int32_t flags = kLayerFlags, bool free = false)
{
    SOutline o;
    o.aCorners[0] = {100, 100};
    o.aCorners[1] = {300, 100};
    o.aCorners[2] = {300, 200};
    o.aCorners[3] = {100, 200};
    o.rTurns = turns;
    o.rZoom = zoom;
    o.nFlags = flags;
    o.fFreeCorners = free;
    return o;
}

// The kept corners are filled in to agree with the bounds, because a drag carries them along from
// where they start. Scale, offset and pivot keep their defaults, which puts the pin at the centre,
// (50, 50).
CXFormParams Square(int32_t flags = kLayerFlags)
{
    CXFormParams p;
    p.m_nFlags = flags;
    p.m_rcBounds = {0, 0, 100, 100};
    const gCRPoint corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::copy(corners, corners + 4, p.m_aCorners);
    return p;
}

void ExpectPoint(gCRPoint got, gCRPoint want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST(XFormOverlayGeometry, HitComponentsOfAnUnturnedBox)
{
    // A handle reaches at least 9 units along both axes, as (309, 91) shows, but less than 11,
    // since (311, 100) is merely near. The near band ends between 24 and 30 units out at zoom 1
    // and between 11 and 20 at zoom 4, so it narrows in canvas units as the view is enlarged.
    struct SCase {
        gCRPoint point;
        int32_t expected;
        float zoom;
        bool free;
    } cases[] = {
        {{100, 100}, kTopLeft, 1, false},    {{309, 91}, kTopRight, 1, false},  {{300, 200}, kBottomRight, 1, false},
        {{92, 208}, kBottomLeft, 1, false},  {{200, 100}, kTop, 1, false},      {{300, 150}, kRight, 1, false},
        {{200, 205}, kBottom, 1, false},     {{95, 150}, kLeft, 1, false},      {{200, 150}, kInside, 1, false},
        {{200, 80}, kNear, 1, false},        {{200, 76}, kNear, 1, false},      {{200, 70}, kNone, 1, false},
        {{200, 80}, kNone, 4, false},        {{200, 89}, kNear, 4, false},      {{311, 100}, kNear, 1, false},
        // Free corners have no side handles: the top's middle is only near.
        {{200, 95}, kNear, 1, true},         {{300, 200}, kBottomRight, 1, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(HitComponent(Box(0, c.zoom, kLayerFlags, c.free), c.point), c.expected)
            << c.point.x << "," << c.point.y << " zoom " << c.zoom;
}

TEST(XFormOverlayGeometry, HandleBoxesTurnWithTheObjectAndTheView)
{
    // An eighth of a turn makes the handle's box a diamond about the corner.
    struct SCase {
        // With a half side between 9 and 11, (9, 9) is inside a level box, but at 12.7 from the
        // corner it is past the side of one turned an eighth. (13, 0) is the reverse: along the
        // turned axes it is about 9.2 on both. Turns of 0.375 and 0.625 are an eighth plus
        // quarters and give the same diamond.
        gCRPoint offset;
        float turns;
        bool hit;
    } cases[] = {
        {{9, 9}, 0, true}, {{9, 9}, 0.125f, false}, {{13, 0}, 0, false}, {{13, 0}, 0.125f, true},
        {{13, 0}, 0.375f, true}, {{0, -13}, 0.625f, true},
    };
    for (const SCase& c : cases) {
        SOutline o = Box(c.turns);
        const gCRPoint at{o.aCorners[0].x + c.offset.x, o.aCorners[0].y + c.offset.y};
        // A miss may come back as another part, such as inside or near, so the check is just
        // whether the corner's own handle was hit.
        EXPECT_EQ(HitComponent(o, at) == kTopLeft, c.hit) << c.offset.x << "," << c.offset.y << " at " << c.turns;
    }
}

TEST(XFormOverlayGeometry, CursorsFollowThePartAndTheTurn)
{
    // Opposite handles share a cursor, so half a turn changes nothing. An eighth clockwise brings
    // the top-left round to the top's 30, an eighth the other way to the left's 31. Near the
    // outline the flags decide: 40 with the layer's set, while 0x05 gives the 41 also used for no
    // part at all.
    struct SCase {
        int32_t component;
        float turns;
        int32_t flags;
        int32_t cursor;
    } cases[] = {
        {kTopLeft, 0, kLayerFlags, 32},     {kTop, 0, kLayerFlags, 30},     {kTopRight, 0, kLayerFlags, 33},
        {kRight, 0, kLayerFlags, 31},       {kBottomRight, 0, kLayerFlags, 32}, {kLeft, 0, kLayerFlags, 31},
        {kTopLeft, 0.125f, kLayerFlags, 30}, {kTopLeft, -0.125f, kLayerFlags, 31}, {kTopLeft, 0.5f, kLayerFlags, 32},
        {kInside, 0, kLayerFlags, 35},      {kNear, 0, kLayerFlags, 40},    {kNear, 0, 0x05, 41},
        {kNone, 0, kLayerFlags, 41},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CursorFor(Box(c.turns, 1, c.flags), c.component), c.cursor) << c.component << " " << c.turns;
}

TEST(XFormOverlayGeometry, CornerHandlesScaleBothWaysAboutThePin)
{
    // The press is 50 from the pin on both axes and the first drag ends 100 away, so both scales
    // are 100 / 50 = 2. One SDrag serves both calls: DragTo works from the state kept at the
    // press, so moves do not build on each other.
    const SDrag drag = BeginDrag(Square(), kBottomRight, {100, 100}, false);
    CXFormParams p;
    ASSERT_TRUE(DragTo(drag, {150, 150}, false, p));
    EXPECT_FLOAT_EQ(p.m_rScaleX, 2);
    EXPECT_FLOAT_EQ(p.m_rScaleY, 2);
    ExpectPoint(p.m_ptOffset, {0, 0}, "the centre stays");
    gCRPoint corners[4];
    Corners(p, 1, corners);
    ExpectPoint(corners[0], {-50, -50}, "top-left");
    ExpectPoint(corners[2], {150, 150}, "bottom-right");
    ExpectPoint(p.m_aCorners[2], {150, 150}, "the kept corners scale too");

    // Toward the pin the scale stops at its least.
    ASSERT_TRUE(DragTo(drag, {50.5f, 50.5f}, false, p));
    // 0.5 / 50 would be 0.01, which is under the least scale.
    EXPECT_FLOAT_EQ(p.m_rScaleX, kMinScale);
    EXPECT_FLOAT_EQ(p.m_rScaleY, kMinScale);
}

TEST(XFormOverlayGeometry, SideHandlesScaleOneAxisAndPinnedObjectsKeepThePin)
{
    CXFormParams p;
    // 75 / 50 gives 1.5 across, and the top handle below gives 25 / 50 = 0.5 down; the other axis
    // keeps its 1.
    ASSERT_TRUE(DragTo(BeginDrag(Square(), kRight, {100, 50}, false), {125, 50}, false, p));
    EXPECT_FLOAT_EQ(p.m_rScaleX, 1.5f);
    EXPECT_FLOAT_EQ(p.m_rScaleY, 1);
    ASSERT_TRUE(DragTo(BeginDrag(Square(), kTop, {50, 0}, false), {50, 25}, false, p));
    EXPECT_FLOAT_EQ(p.m_rScaleX, 1);
    EXPECT_FLOAT_EQ(p.m_rScaleY, 0.5f);

    // The pin on the right edge: the left edge moves out, the right one stays.
    CXFormParams pinned = Square();
    // The pivot is measured from the centre, so the pin is at (50 + 50, 50 + 0). The press is 100
    // left of it and 50 above, the end 200 and 100, which doubles both scales; the centre must
    // shift to (0, 50) for the pin to keep its place.
    pinned.m_ptPivot = {50, 0};
    ASSERT_TRUE(DragTo(BeginDrag(pinned, kTopLeft, {0, 0}, false), {-100, -50}, false, p));
    EXPECT_NEAR(p.m_rScaleX, 2, 1e-5);
    ExpectPoint(Pin(p), {100, 50}, "the pin stays put");
    gCRPoint corners[4];
    Corners(p, 1, corners);
    ExpectPoint(corners[1], {100, -50}, "top-right on the pin's side");
    ExpectPoint(corners[0], {-100, -50}, "top-left twice as far");

    // Without the scale bit a handle does nothing.
    EXPECT_FALSE(DragTo(BeginDrag(Square(0x03), kTopLeft, {0, 0}, false), {-10, -10}, false, p));
}

TEST(XFormOverlayGeometry, NearTheOutlineTurnsAboutThePinAndShiftSnapsTo24ths)
{
    // The turn is the angle at the pin between the press and the pointer. The press is straight
    // above the pin, so its direction counts as zero.
    const SDrag drag = BeginDrag(Square(), kNear, {50, -20}, false);
    CXFormParams p;
    ASSERT_TRUE(DragTo(drag, {120, 50}, false, p));
    EXPECT_NEAR(p.m_rRotation, 0.25f, 1e-5) << "from above the pin to its right is a quarter turn clockwise";
    ExpectPoint(p.m_aCorners[0], {100, 0}, "the top-left corner turns to the top-right");
    ASSERT_TRUE(DragTo(drag, {120, 45}, false, p));
    // The pointer is 70 right of the pin and 5 above it, about 4.1 degrees short of the quarter.
    // With shift, 0.2387 * 24 = 5.7 goes to 6, and 6 / 24 is 0.25 again.
    EXPECT_NEAR(p.m_rRotation, 0.2387f, 1e-3);
    ASSERT_TRUE(DragTo(drag, {120, 45}, true, p));
    EXPECT_FLOAT_EQ(p.m_rRotation, 0.25f);
    ASSERT_TRUE(DragTo(drag, {-20, 50}, false, p));
    EXPECT_NEAR(p.m_rRotation, 0.75f, 1e-5) << "turns stay within a whole turn";

    // A pin away from the centre: the object swings about it.
    CXFormParams pinned = Square();
    pinned.m_ptPivot = {50, 0};
    // With y downwards a quarter turn clockwise takes (x, y) to (-y, x). The centre, (-50, 0) from
    // the pin, goes to (0, -50) from it, which is (100, 0), an offset of (50, -50).
    ASSERT_TRUE(DragTo(BeginDrag(pinned, kNear, {100, -20}, false), {170, 50}, false, p));
    ExpectPoint(p.m_ptOffset, {50, -50}, "the centre swings");
    ExpectPoint(p.m_ptPivot, {0, 50}, "the pivot turns");
    ExpectPoint(Pin(p), {100, 50}, "the pin stays put");
}

TEST(XFormOverlayGeometry, InsideMovesAndShiftKeepsTheLargerComponent)
{
    const SDrag drag = BeginDrag(Square(), kInside, {50, 50}, false);
    CXFormParams p;
    ASSERT_TRUE(DragTo(drag, {80, 60}, false, p));
    ExpectPoint(p.m_ptOffset, {30, 10}, "free move");
    ExpectPoint(p.m_aCorners[2], {130, 110}, "the corners follow");
    ASSERT_TRUE(DragTo(drag, {80, 60}, true, p));
    ExpectPoint(p.m_ptOffset, {30, 0}, "shift");
    EXPECT_FALSE(DragTo(BeginDrag(Square(0x06), kInside, {50, 50}, false), {80, 60}, false, p));
}

TEST(XFormOverlayGeometry, FreeCornersMoveAloneOrWithTheOppositeAndStayConvex)
{
    // With free corners a corner handle moves its point instead of scaling. The pointer goes (20,
    // 5), cut by shift to (20, 0), and the neighbours take (-20, 0): the square becomes a
    // trapezium 60 wide at the top and 140 at the bottom.
    const SDrag drag = BeginDrag(Square(kFreeCornerFlags), kBottomRight, {100, 100}, true);
    CXFormParams p;
    ASSERT_TRUE(DragTo(drag, {120, 105}, false, p));
    ExpectPoint(p.m_aCorners[2], {120, 105}, "the corner alone");
    ExpectPoint(p.m_aCorners[0], {0, 0}, "the others stay");
    ASSERT_TRUE(DragTo(drag, {120, 105}, true, p));
    ExpectPoint(p.m_aCorners[2], {120, 100}, "shift keeps the larger component");
    ExpectPoint(p.m_aCorners[0], {20, 0}, "the opposite corner moves with it");
    ExpectPoint(p.m_aCorners[1], {80, 0}, "the neighbours move the other way");
    ExpectPoint(p.m_aCorners[3], {-20, 100}, "both of them");
    EXPECT_FALSE(DragTo(drag, {-50, -50}, false, p)) << "a corner across the others would fold the outline";
    // (50, 50) lies on the line between the two neighbours, (100, 0) and (0, 100).
    EXPECT_FALSE(DragTo(drag, {50, 50}, false, p)) << "nor may three corners line up";
}

// A pinch scales (within the drags' limits) and turns about the pin, which
// stays put unless the fingers pan; each only as the flags allow.
TEST(XFormOverlayGeometry, APinchScalesAndTurnsAboutThePinAndPansItsStart)
{
    const struct {
        int32_t flags;
        // The magnification is a factor, and the turns run against the rotation: 0.25 gives 1 -
        // 0.25 = 0.75.
        float magnification, turns;
        gCRPoint pan;
        float scale, rotation;
        gCRPoint pinMoved;
        bool changed;
    } cases[] = {
        {kLayerFlags, 2, 0, {0, 0}, 2, 0, {0, 0}, true},
        {kLayerFlags, 1, 0.25f, {0, 0}, 1, 0.75f, {0, 0}, true},
        {kLayerFlags, 1000, -0.5f, {0, 0}, kMaxScale, 0.5f, {0, 0}, true},
        {kLayerFlags, 0.0001f, 0, {7, -3}, kMinScale, 0, {7, -3}, true},
        {0x01, 3, 0.25f, {5, 5}, 1, 0, {5, 5}, true},
        {0x06, 1, 0, {5, 5}, 1, 0, {0, 0}, false},
        {kLayerFlags, std::nanf(""), std::nanf(""), {0, 0}, 1, 0, {0, 0}, false},
    };
    for (const auto& c : cases) {
        CXFormParams start = Square(c.flags);
        // The pin lies off the centre, at (70, 60), so that turning or scaling about the centre
        // instead would move it and show.
        start.m_ptPivot = {20, 10};
        SPinch pinch = BeginPinch(start, {0, 0});
        CXFormParams out;
        // The result has to be filled in even when nothing changed, since the checks below read
        // its pin and corners in those rows too.
        EXPECT_EQ(PinchTo(pinch, c.magnification, c.turns, c.pan, false, start, out), c.changed) << c.flags;
        EXPECT_FLOAT_EQ(out.m_rScaleX, c.scale);
        EXPECT_FLOAT_EQ(out.m_rScaleY, c.scale);
        EXPECT_NEAR(out.m_rRotation, c.rotation, 1e-6);
        const gCRPoint was = Pin(start);
        ExpectPoint(Pin(out), {was.x + c.pinMoved.x, was.y + c.pinMoved.y}, "the pin");
        gCRPoint corners[4];
        Corners(out, 1, corners);
        for (int k = 0; k < 4; ++k)
            ExpectPoint(out.m_aCorners[k], corners[k], "the corners follow the outline");
    }
}

} // namespace
